#pragma once

#include <cstdint>
#include <string>

// 16 bytes, read as four 32-bit words.
struct VexilGUID
{
    uint32_t data[4];

    VexilGUID() : data{0, 0, 0, 0} {}
    VexilGUID(uint32_t a, uint32_t b, uint32_t c, uint32_t d) : data{a, b, c, d} {}

    bool IsValid() const { return (data[0] | data[1] | data[2] | data[3]) != 0; }
    bool operator==(const VexilGUID& other) const
    {
        return data[0] == other.data[0] && data[1] == other.data[1] && data[2] == other.data[2] &&
               data[3] == other.data[3];
    }
    bool operator!=(const VexilGUID& other) const { return !(*this == other); }
    bool operator<(const VexilGUID& other) const
    {
        for (int i = 0; i < 4; ++i)
        {
            if (data[i] != other.data[i])
                return data[i] < other.data[i];
        }
        return false;
    }
};

// Fills the GUID with the bytes of a new random UUID.
void CreateGUID(VexilGUID& guid);

// 32 lowercase hexadecimal digits, 8 per word in word order; within a word the least significant nibble comes
// first (the word 0x12345678 reads 87654321).
std::string GUIDToString(const VexilGUID& guid);
