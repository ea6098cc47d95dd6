#include "Runtime/Utilities/VersionNumber.h"

namespace
{
    bool IsDigit(char c)
    {
        return c >= '0' && c <= '9';
    }

    // A character that should be a digit; anything else counts as 0 so it cannot spill into other fields.
    uint32_t DigitValue(char c)
    {
        return IsDigit(c) ? static_cast<uint32_t>(c - '0') : 0;
    }

    uint32_t StageValue(char c)
    {
        switch (c)
        {
        case '\0':
        case 'f':
        case 'F':
        case 'r':
        case 'R':
            return 8;
        case 'b':
        case 'B':
            return 6;
        case 'a':
        case 'A':
            return 4;
        case 'd':
        case 'D':
            return 2;
        default:
            return 0;
        }
    }
}

uint32_t ParseVersionNumber(const char* text)
{
    if (text == nullptr || text[0] == '\0')
        return 0;

    const char* p = text;
    uint32_t majorTens = 0;
    uint32_t majorUnits = DigitValue(*p++);
    if (IsDigit(*p))
    {
        majorTens = majorUnits;
        majorUnits = DigitValue(*p++);
    }

    uint32_t minor = 0;
    uint32_t patch = 0;
    if (*p == '.' && p[1] != '\0')
    {
        minor = DigitValue(p[1]);
        p += 2;
        if (*p == '.' && p[1] != '\0')
        {
            patch = DigitValue(p[1]);
            p += 2;
        }
        else if (*p == '.')
            ++p;
    }
    else if (*p == '.')
        ++p;

    const uint32_t stage = StageValue(*p);
    uint32_t build = 0;
    if (*p != '\0')
    {
        ++p;
        for (int i = 0; i < 3 && IsDigit(*p); ++i, ++p)
            build = build * 10 + DigitValue(*p);
    }

    return (majorTens << 28) | (majorUnits << 24) | (minor << 20) | (patch << 16) | (stage << 12) |
           ((build / 100) << 8) | ((build / 10 % 10) << 4) | (build % 10);
}
