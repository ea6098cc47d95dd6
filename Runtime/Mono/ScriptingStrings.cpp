#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/MonoHeaders.h"

#include <mono/utils/mono-error.h>

namespace
{
    std::string OwnedScriptingText(char* text)
    {
        std::string result = text ? text : "";
        if (text)
            mono_free(text);
        return result;
    }
}

bool IsUTF16Ascii(const ScriptingChar16* units, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (units[i] >= 128)
            return false;
    }
    return true;
}

bool CopyUTF16ToAscii(char* dst, const ScriptingChar16* units, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (units[i] >= 128)
            return false;
        dst[i] = (char)units[i];
    }
    return true;
}

std::string ScriptingStringToString(ScriptingStringPtr string)
{
    if (string == nullptr)
        return std::string();
    enum { kFastPathLength = 256 };
    int length = mono_string_length(string);
    const ScriptingChar16* units = mono_string_chars(string);
    if (length <= kFastPathLength)
    {
        char buffer[kFastPathLength];
        if (CopyUTF16ToAscii(buffer, units, (size_t)length))
            return std::string(buffer, (size_t)length);
    }
    MonoError error;
    char* text = mono_string_to_utf8_checked(string, &error);
    if (!mono_error_ok(&error))
    {
        mono_error_cleanup(&error);
        return std::string();
    }
    return OwnedScriptingText(text);
}

ScriptingStringPtr ScriptingStringFromCString(const char* text)
{
    MonoDomain* domain = mono_domain_get();
    ScriptingStringPtr string = text ? mono_string_new_wrapper(text) : nullptr;
    return string ? string : mono_string_empty(domain);
}

ScriptingStringPtr ScriptingStringFromString(const std::string& text)
{
    return ScriptingStringFromChars(text.data(), text.size());
}

ScriptingStringPtr ScriptingStringFromUTF16(const ScriptingChar16* units, int count)
{
    MonoDomain* domain = mono_domain_get();
    ScriptingStringPtr string = units && count >= 0 ? mono_string_new_utf16(domain, units, count) : nullptr;
    return string ? string : mono_string_empty(domain);
}

ScriptingStringPtr ScriptingStringFromChars(const char* chars, size_t length)
{
    MonoDomain* domain = mono_domain_get();
    ScriptingStringPtr string = nullptr;
    if (chars != nullptr && length <= 0x7fffffffu)
    {
        // ASCII text widens unit by unit into a string of its length: what the UTF-8 conversion would give,
        // without its scratch buffer and second copy.
        size_t ascii = 0;
        while (ascii < length && static_cast<unsigned char>(chars[ascii]) < 0x80)
            ++ascii;
        if (ascii == length)
        {
            string = mono_string_new_size(domain, (int32_t)length);
            if (string != nullptr)
            {
                ScriptingChar16* units = mono_string_chars(string);
                for (size_t i = 0; i < length; ++i)
                    units[i] = static_cast<ScriptingChar16>(static_cast<unsigned char>(chars[i]));
            }
        }
        else
            string = mono_string_new_len(domain, chars, (unsigned)length);
    }
    return string ? string : mono_string_empty(domain);
}
