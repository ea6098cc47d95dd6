#include "Runtime/Utilities/GUID.h"

#include "Platform/Foundation/Foundation.h"

#include <cstring>

void CreateGUID(VexilGUID& guid)
{
    uint8_t bytes[kUUIDLength];
    PlatformCreateUUID(bytes);
    static_assert(sizeof(bytes) == sizeof(guid.data), "a GUID is 16 bytes");
    memcpy(guid.data, bytes, sizeof(guid.data));
}

std::string GUIDToString(const VexilGUID& guid)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text(32, '0');
    for (int word = 0; word < 4; ++word)
    {
        uint32_t value = guid.data[word];
        for (int nibble = 0; nibble < 8; ++nibble)
        {
            text[word * 8 + nibble] = kDigits[value & 15];
            value >>= 4;
        }
    }
    return text;
}
