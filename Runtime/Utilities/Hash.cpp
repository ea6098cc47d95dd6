#include "Runtime/Utilities/Hash.h"

#include <cstring>

uint64_t MurmurHash64A(const void* data, size_t length, uint64_t seed)
{
    const uint64_t m = 0xC6A4A7935BD1E995ull;
    const int r = 47;

    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    uint64_t h = seed ^ (static_cast<uint64_t>(length) * m);

    const size_t blocks = length / 8;
    for (size_t i = 0; i < blocks; ++i)
    {
        uint64_t k;
        memcpy(&k, bytes + i * 8, sizeof(k));
        k *= m;
        k ^= k >> r;
        k *= m;
        h ^= k;
        h *= m;
    }

    const unsigned char* tail = bytes + blocks * 8;
    switch (length & 7)
    {
    case 7: h ^= static_cast<uint64_t>(tail[6]) << 48; [[fallthrough]];
    case 6: h ^= static_cast<uint64_t>(tail[5]) << 40; [[fallthrough]];
    case 5: h ^= static_cast<uint64_t>(tail[4]) << 32; [[fallthrough]];
    case 4: h ^= static_cast<uint64_t>(tail[3]) << 24; [[fallthrough]];
    case 3: h ^= static_cast<uint64_t>(tail[2]) << 16; [[fallthrough]];
    case 2: h ^= static_cast<uint64_t>(tail[1]) << 8; [[fallthrough]];
    case 1:
        h ^= static_cast<uint64_t>(tail[0]);
        h *= m;
    }

    h ^= h >> r;
    h *= m;
    h ^= h >> r;
    return h;
}

namespace
{
    inline void MurmurMix(uint32_t& h, uint32_t k)
    {
        const uint32_t m = 0x5BD1E995u;
        const int r = 24;
        k *= m;
        k ^= k >> r;
        k *= m;
        h *= m;
        h ^= k;
    }
}

uint32_t MurmurHash2A(const void* data, size_t length, uint32_t seed)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    const uint32_t l = static_cast<uint32_t>(length);
    uint32_t h = seed;

    while (length >= 4)
    {
        uint32_t k;
        memcpy(&k, bytes, sizeof(k));
        MurmurMix(h, k);
        bytes += 4;
        length -= 4;
    }

    uint32_t t = 0;
    switch (length)
    {
    case 3: t ^= static_cast<uint32_t>(bytes[2]) << 16; [[fallthrough]];
    case 2: t ^= static_cast<uint32_t>(bytes[1]) << 8; [[fallthrough]];
    case 1: t ^= bytes[0];
    }

    MurmurMix(h, t);
    MurmurMix(h, l);

    const uint32_t m = 0x5BD1E995u;
    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    return h;
}
