#include "Runtime/Utilities/CRC32.h"

#include <cstring>

namespace
{
struct CRC32Table
{
    uint32_t entries[256];
    CRC32Table()
    {
        for (uint32_t i = 0; i < 256; ++i)
        {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[i] = c;
        }
    }
};
} // namespace

const uint32_t* GetCRC32Table()
{
    // A function-local static is built once even when several threads ask first.
    static const CRC32Table table;
    return table.entries;
}

uint32_t UpdateCRC32(uint32_t crc, const void* data, size_t length)
{
    const uint32_t* table = GetCRC32Table();
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    uint32_t value = ~crc;
    for (size_t i = 0; i < length; ++i)
        value = table[(value ^ bytes[i]) & 0xFF] ^ (value >> 8);
    return ~value;
}

uint32_t ComputeCRC32(const void* data, size_t length)
{
    return UpdateCRC32(0, data, length);
}

uint32_t ComputeCRC32(const char* text)
{
    return text == nullptr ? 0 : UpdateCRC32(0, text, std::strlen(text));
}
