#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Tools/DataBuilder/DataValue.h"

class Object;

// A Shader's "source" field names a shader text file inside the description's folder; it becomes "m_Script".
bool ApplyShaderSource(Object* object, std::vector<std::pair<std::string, DataValue>>& fields,
                       const std::string& folder, std::string& error);
