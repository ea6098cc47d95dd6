#include "Runtime/Utilities/StringUtility.h"

#include <cstdio>
#include <cstdlib>

bool StrBeginsWith(const char* text, const char* prefix)
{
    while (*prefix != '\0')
    {
        if (*text != *prefix)
            return false;
        ++text;
        ++prefix;
    }
    return true;
}

int StrCaseCompare(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        const signed char ca = static_cast<signed char>(ToLower(*a));
        const signed char cb = static_cast<signed char>(ToLower(*b));
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
}

int StrCompare(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        const signed char ca = static_cast<signed char>(*a);
        const signed char cb = static_cast<signed char>(*b);
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
}

std::string ToLowerCopy(const std::string& text)
{
    std::string result(text);
    for (char& c : result)
        c = ToLower(c);
    return result;
}

std::string FormatToString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = VFormatToString(format, args);
    va_end(args);
    return result;
}

std::string VFormatToString(const char* format, va_list args)
{
    char buffer[kFormatToStringBufferSize];
    int written = vsnprintf(buffer, sizeof(buffer), format, args);
    if (written < 0)
        return std::string();
    return std::string(buffer);
}

std::string IntToString(int value)
{
    char buffer[16];
    snprintf(buffer, sizeof(buffer), "%i", value);
    return buffer;
}

long StringToLong(const char* text)
{
    return strtol(text, nullptr, 10);
}

float StringToFloat(const char* text, int* outLength)
{
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }
    double value = 0.0;
    while (*p >= '0' && *p <= '9')
    {
        value = value * 10.0 + (*p - '0');
        ++p;
    }
    if (*p == '.')
    {
        ++p;
        double factor = 0.1;
        while (*p >= '0' && *p <= '9')
        {
            value += (*p - '0') * factor;
            factor *= 0.1;
            ++p;
        }
    }
    if (negative)
        value = -value;
    if (outLength != nullptr)
        *outLength = static_cast<int>(p - text);
    return static_cast<float>(value);
}

std::string ConcatCStrings(const char* a, const char* b)
{
    std::string result(a);
    result += b;
    return result;
}

std::string BytesToHexString(const void* bytes, size_t count)
{
    static const char kDigits[] = "0123456789abcdef";
    const unsigned char* data = static_cast<const unsigned char*>(bytes);
    std::string result(count * 2, '0');
    for (size_t i = 0; i < count; ++i)
    {
        result[i * 2] = kDigits[data[i] >> 4];
        result[i * 2 + 1] = kDigits[data[i] & 15];
    }
    return result;
}

namespace
{
    int HexDigitValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }
}

bool HexStringToBytes(const char* text, size_t count, void* out)
{
    unsigned char* data = static_cast<unsigned char*>(out);
    for (size_t i = 0; i < count; ++i)
    {
        // A terminating NUL is not a digit, so a short text stops here without reading past it.
        const int high = HexDigitValue(text[i * 2]);
        if (high < 0)
            return false;
        const int low = HexDigitValue(text[i * 2 + 1]);
        if (low < 0)
            return false;
        data[i] = static_cast<unsigned char>((high << 4) | low);
    }
    return true;
}
