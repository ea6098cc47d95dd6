#pragma once

// Old shader names and the names of the shaders that replaced them (compared exactly; some old names start with a
// space). Shader lookups by name try the current name when the old one finds nothing.
const char* LookupShaderNameAlias(const char* name);
