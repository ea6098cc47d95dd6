#pragma once

#include <cstdint>
#include <map>

namespace Vitrel
{
// Tag texts ("Queue", "LightMode", ...) interned as small ids, compared without regard to ASCII letter case.
// Ids are handed out 0, 1, 2, ... in order of first registration.
int ShaderTagId(const char* text);
// The text of the id's first registration, or "<unknown tag>".
const char* ShaderTagName(int id);
void ClearShaderTags();

typedef std::map<int, int> ShaderTagMap;
} // namespace Vitrel
