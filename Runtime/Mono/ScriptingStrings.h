#pragma once
// Managed strings from and to UTF-8 (and UTF-16 units). A string the runtime cannot make becomes the empty string.

#include "Runtime/Mono/ScriptingTypes.h"

#include <cstddef>
#include <string>

std::string ScriptingStringToString(ScriptingStringPtr string);
bool IsUTF16Ascii(const ScriptingChar16* units, size_t count);
bool CopyUTF16ToAscii(char* dst, const ScriptingChar16* units, size_t count);
ScriptingStringPtr ScriptingStringFromCString(const char* text);
ScriptingStringPtr ScriptingStringFromString(const std::string& text);
ScriptingStringPtr ScriptingStringFromUTF16(const ScriptingChar16* units, int count);
ScriptingStringPtr ScriptingStringFromChars(const char* chars, size_t length);
