#include "Runtime/Utilities/GUID.h"
#include "Runtime/Utilities/Hash.h"
#include "Runtime/Utilities/VersionNumber.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace
{
    TEST(VersionNumber, Packing)
    {
        struct Case
        {
            const char* text;
            uint32_t packed;
        };
        const Case cases[] = {
            {"4.3.4f1", 0x04348001u}, {"4.3.4b12", 0x04346012u}, {"19.1.0a3", 0x19104003u},
            {"4.3", 0x04308000u},     {"", 0u},                  {"4", 0x04008000u},
            {"4.3.4", 0x04348000u},   {"4.3.4R2", 0x04348002u},  {"4.3.4d1", 0x04342001u},
            {"4.3.4x9", 0x04340009u}, {"4.3.4f1234", 0x04348123u}, {"4.3.4f", 0x04348000u},
            {"4.3.", 0x04308000u},    {"5.0.0p2", 0x05000002u},
        };
        for (const Case& c : cases)
            EXPECT_EQ(c.packed, ParseVersionNumber(c.text)) << c.text;
    }

    TEST(VersionNumber, OddCharactersStayInsideTheirField)
    {
        // A non-digit where a digit belongs counts as 0 instead of spilling into the neighbouring nibbles.
        EXPECT_EQ(0x00308000u, ParseVersionNumber("x.3"));
        EXPECT_EQ(0x04008000u, ParseVersionNumber("4.~"));
    }

    TEST(GUID, TextReadsEachWordLeastSignificantNibbleFirst)
    {
        EXPECT_EQ("10000000" "0000000000000000" "21fedcba",
                  GUIDToString(VexilGUID(0x00000001u, 0, 0, 0xABCDEF12u)));
        EXPECT_EQ("87654321" "00000000" "00000000" "00000000", GUIDToString(VexilGUID(0x12345678u, 0, 0, 0)));
    }

    TEST(GUID, CreatedGUIDsAreDistinctAndValid)
    {
        std::set<std::string> seen;
        for (int i = 0; i < 64; ++i)
        {
            VexilGUID guid;
            CreateGUID(guid);
            EXPECT_TRUE(guid.IsValid());
            seen.insert(GUIDToString(guid));
        }
        EXPECT_EQ(64u, seen.size());
    }

    // The verification value of the SMHasher suite: hashes of the keys {}, {0}, {0,1}, ... {0..254} with seeds
    // 256 - length, concatenated and hashed again with seed 0; the first four bytes little-endian.
    template <typename HashOf>
    uint32_t Verification(size_t hashBytes, HashOf hashOf)
    {
        uint8_t key[256];
        std::vector<uint8_t> hashes(hashBytes * 256);
        for (int i = 0; i < 256; ++i)
        {
            key[i] = static_cast<uint8_t>(i);
            hashOf(key, i, 256 - i, &hashes[i * hashBytes]);
        }
        uint8_t final[8] = {};
        hashOf(hashes.data(), hashes.size(), 0, final);
        return final[0] | (final[1] << 8) | (final[2] << 16) | (uint32_t(final[3]) << 24);
    }

    TEST(Hash, PublishedVerificationValues)
    {
        EXPECT_EQ(0x7FBD4396u, Verification(4, [](const void* data, size_t length, uint32_t seed, uint8_t* out) {
                      uint32_t h = MurmurHash2A(data, length, seed);
                      memcpy(out, &h, 4);
                  }));
        EXPECT_EQ(0x1F0D3804u, Verification(8, [](const void* data, size_t length, uint32_t seed, uint8_t* out) {
                      uint64_t h = MurmurHash64A(data, length, seed);
                      memcpy(out, &h, 8);
                  }));
    }

    TEST(Hash, UnalignedInputHashesLikeAligned)
    {
        alignas(8) uint8_t buffer[40];
        for (int i = 0; i < 40; ++i)
            buffer[i] = static_cast<uint8_t>(i * 7);
        alignas(8) uint8_t copy[32];
        memcpy(copy, buffer + 3, 32);
        EXPECT_EQ(MurmurHash64A(copy, 29, 5), MurmurHash64A(buffer + 3, 29, 5));
        EXPECT_EQ(MurmurHash2A(copy, 31, 5), MurmurHash2A(buffer + 3, 31, 5));
    }
}
