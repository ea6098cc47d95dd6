#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Tools/DataBuilder/DataValue.h"

class Object;

// A SubstanceArchive's "graphs" field describes the graphs of its package; it becomes "m_PackageData", the package
// bytes of the procedural-texture kit.
bool ApplySubstanceSource(Object* object, std::vector<std::pair<std::string, DataValue>>& fields, std::string& error);
