#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Tools/DataBuilder/DataValue.h"

class Object;

// A Font's "source" field: the bytes of a font file (TrueType, OpenType or a collection) embedded as the font's data.
// The file lies inside the description's folder, or else is one of the system font folder's files (a plain name).
bool ApplyFontSource(Object* object, std::vector<std::pair<std::string, DataValue>>& fields, const std::string& folder,
                     std::string& error);
