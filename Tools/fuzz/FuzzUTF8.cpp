// Converts arbitrary bytes from UTF-8 to UTF-16 and checks the result against an independent decoder: a
// well-formed prefix re-encoded from the units must give back exactly the bytes that were consumed.

#include "Runtime/Utilities/UTF8.h"
#include "Runtime/Utilities/VersionNumber.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
    void AppendUTF8(std::string& out, uint32_t c)
    {
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x800)
        {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    void Check(bool condition)
    {
        if (!condition)
            abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint8_t* source = data;
    std::vector<uint16_t> target(size);
    uint16_t* out = target.data();
    const UTF8ConversionResult result = ConvertUTF8ToUTF16(&source, data + size, &out, target.data() + size, false);
    Check(result != kUTF8TargetExhausted);
    Check(source >= data && source <= data + size);
    Check(result != kUTF8ConversionOK || source == data + size);

    std::string reencoded;
    for (const uint16_t* u = target.data(); u < out; ++u)
    {
        uint32_t c = *u;
        if (c >= 0xD800 && c <= 0xDBFF)
        {
            Check(u + 1 < out && u[1] >= 0xDC00 && u[1] <= 0xDFFF);
            c = 0x10000 + ((c - 0xD800) << 10) + (u[1] - 0xDC00);
            ++u;
        }
        else
            Check(c < 0xDC00 || c > 0xDFFF);
        AppendUTF8(reencoded, c);
    }
    Check(reencoded == std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(source - data)));

    int count = -1;
    const bool ok = UTF8ToUTF16(reinterpret_cast<const char*>(data), size, target.data(), count);
    Check(ok == (result != kUTF8SourceIllegal));
    Check(count >= 0 && static_cast<size_t>(count) <= size);

    const std::string text(reinterpret_cast<const char*>(data), size);
    ParseVersionNumber(text.c_str());
    return 0;
}
