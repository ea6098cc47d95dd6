#include "Runtime/Utilities/UTF8.h"

#include <cstring>

namespace
{
    const uint32_t kReplacementCharacter = 0xFFFD;
    const uint32_t kMaxBMP = 0xFFFF;
    const uint32_t kMaxUTF16 = 0x10FFFF;

    int TrailingBytesForLead(uint8_t lead)
    {
        if (lead < 0xC0)
            return 0;
        if (lead < 0xE0)
            return 1;
        if (lead < 0xF0)
            return 2;
        if (lead < 0xF8)
            return 3;
        if (lead < 0xFC)
            return 4;
        return 5;
    }

    // The well-formedness rules of Unicode 3.2 and later for one sequence of 1 + trailing bytes.
    bool IsLegalUTF8(const uint8_t* source, int trailing)
    {
        const uint8_t lead = source[0];
        if ((lead >= 0x80 && lead <= 0xC1) || lead > 0xF4)
            return false;
        for (int i = 1; i <= trailing; ++i)
        {
            if (source[i] < 0x80 || source[i] > 0xBF)
                return false;
        }
        if (trailing > 0)
        {
            const uint8_t second = source[1];
            switch (lead)
            {
            case 0xE0: if (second < 0xA0) return false; break;
            case 0xED: if (second > 0x9F) return false; break;
            case 0xF0: if (second < 0x90) return false; break;
            case 0xF4: if (second > 0x8F) return false; break;
            default: break;
            }
        }
        return true;
    }
}

UTF8ConversionResult ConvertUTF8ToUTF16(const uint8_t** sourceStart, const uint8_t* sourceEnd, uint16_t** targetStart,
                                        uint16_t* targetEnd, bool lenient)
{
    UTF8ConversionResult result = kUTF8ConversionOK;
    const uint8_t* source = *sourceStart;
    uint16_t* target = *targetStart;

    while (source < sourceEnd)
    {
        const int trailing = TrailingBytesForLead(*source);
        if (trailing >= sourceEnd - source)
        {
            result = kUTF8SourceExhausted;
            break;
        }
        if (!IsLegalUTF8(source, trailing))
        {
            result = kUTF8SourceIllegal;
            break;
        }

        uint32_t c;
        if (trailing == 0)
            c = source[0];
        else
        {
            // The lead byte keeps 6 - trailing payload bits, each trailing byte 6.
            c = source[0] & (0x3Fu >> trailing);
            for (int i = 1; i <= trailing; ++i)
                c = (c << 6) | (source[i] & 0x3Fu);
        }

        if (c <= kMaxBMP)
        {
            if (target >= targetEnd)
            {
                result = kUTF8TargetExhausted;
                break;
            }
            if (c >= 0xD800 && c <= 0xDFFF)
            {
                if (!lenient)
                {
                    result = kUTF8SourceIllegal;
                    break;
                }
                c = kReplacementCharacter;
            }
            *target++ = static_cast<uint16_t>(c);
        }
        else if (c <= kMaxUTF16)
        {
            if (targetEnd - target < 2)
            {
                result = kUTF8TargetExhausted;
                break;
            }
            c -= 0x10000;
            *target++ = static_cast<uint16_t>(0xD800 + (c >> 10));
            *target++ = static_cast<uint16_t>(0xDC00 + (c & 0x3FF));
        }
        else
        {
            if (!lenient)
            {
                result = kUTF8SourceIllegal;
                break;
            }
            if (target >= targetEnd)
            {
                result = kUTF8TargetExhausted;
                break;
            }
            *target++ = static_cast<uint16_t>(kReplacementCharacter);
        }
        source += trailing + 1;
    }

    *sourceStart = source;
    *targetStart = target;
    return result;
}

bool UTF8ToUTF16(const char* bytes, size_t length, uint16_t* target, int& unitCount)
{
    const uint8_t* source = reinterpret_cast<const uint8_t*>(bytes);
    uint16_t* out = target;
    const UTF8ConversionResult result = ConvertUTF8ToUTF16(&source, source + length, &out, target + length, true);
    if (result == kUTF8SourceIllegal)
    {
        unitCount = 0;
        return false;
    }
    unitCount = static_cast<int>(out - target);
    return true;
}

bool IsValidUTF8(const char* text, size_t length)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < length)
    {
        const unsigned char c = p[i];
        size_t extra;
        uint32_t code;
        if (c < 0x80)
        {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0)
            extra = 1, code = c & 0x1F;
        else if ((c & 0xF0) == 0xE0)
            extra = 2, code = c & 0x0F;
        else if ((c & 0xF8) == 0xF0)
            extra = 3, code = c & 0x07;
        else
            return false;
        if (length - i <= extra)
            return false;
        for (size_t k = 1; k <= extra; ++k)
        {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i + k] & 0x3F);
        }
        static const uint32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
        if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}
