// Known answers of the software block decoders (ETC2/EAC, PVRTC) on hand-made blocks.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/TextureDecoders.h"
#include "Runtime/GfxDevice/TextureFormat.h"

namespace
{
typedef std::vector<uint8_t> Bytes;

// Decodes through the texture decompressor into a buffer of exactly width x height pixels followed by a guard.
Bytes Decode(int format, int width, int height, const Bytes& data, bool* ok = nullptr, bool* guardKept = nullptr)
{
    const size_t size = (size_t)width * height * 4;
    Bytes out(size + 16, 0xEE);
    const bool result = DecompressTextureImage(format, width, height, data.data(), width, height, out.data());
    if (ok)
        *ok = result;
    bool kept = true;
    for (size_t i = size; i < out.size(); ++i)
        kept = kept && out[i] == 0xEE;
    if (guardKept)
        *guardKept = kept;
    out.resize(size);
    return out;
}

Bytes Repeat(const Bytes& block, int count)
{
    Bytes data;
    for (int i = 0; i < count; ++i)
        data.insert(data.end(), block.begin(), block.end());
    return data;
}
} // namespace

TEST(BlockDecoders, ETC2Blocks)
{
    // A differential block (base grey 16, no delta) whose opaque bit is 0 and whose pixels all take index 2.
    const Bytes transparent = {0x80, 0x80, 0x80, 0x00, 0xFF, 0xFF, 0x00, 0x00};
    EXPECT_EQ(Decode(kTexFormatETC2_RGBA1, 4, 4, transparent), Bytes(64, 0));
    // The same block opaque (bit 1 of the fourth byte): index 2 is a colour, alpha 255.
    Bytes opaque = transparent;
    opaque[3] = 0x02;
    const Bytes opaquePixels = Decode(kTexFormatETC2_RGBA1, 4, 4, opaque);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(opaquePixels[i * 4 + 3], 255) << i;

    // Alpha base 200 with multiplier 0: 200 whatever the table and the indices.
    const Bytes rgba8 = {200, 0x05, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x80, 0x80, 0x80, 0x02, 0x12, 0x34, 0x56, 0x78};
    const Bytes alphaPixels = Decode(kTexFormatETC2_RGBA8, 4, 4, rgba8);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(alphaPixels[i * 4 + 3], 200) << i;

    // Blocks of the ETC1 subset (individual and differential without overflow) decode as ETC1 does.
    const Bytes etc1Blocks[] = {{0x5A, 0xC3, 0x19, 0x68, 0x12, 0x34, 0x56, 0x78},
                                {0x83, 0x45, 0x2A, 0x6E, 0x9A, 0xBC, 0xDE, 0xF0},
                                {0xF8, 0x0F, 0x7F, 0x1B, 0xFF, 0x00, 0x0F, 0xF0}};
    for (const Bytes& block : etc1Blocks)
    {
        Bytes etc1(64, 0xEE);
        ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatETC_RGB4, 4, 4, block.data(), 4, 4, etc1.data()));
        EXPECT_EQ(Decode(kTexFormatETC2_RGB, 4, 4, block), etc1) << (int)block[0];
    }

    // 6 x 6 takes 2 x 2 blocks and writes exactly the 36 visible pixels.
    bool ok = false, guardKept = false;
    const Bytes six = Decode(kTexFormatETC2_RGB, 6, 6, Repeat(opaque, 4), &ok, &guardKept);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(guardKept);
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ(six[i * 4 + 3], 255) << i;
}

TEST(BlockDecoders, PVRTCBlocks)
{
    // Opaque white in both colours: every modulation gives white. The 4 x 4 image still takes a 2 x 2 block grid.
    const Bytes white = {0x00, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF};
    for (int size : {4, 8})
    {
        bool ok = false, guardKept = false;
        const Bytes pixels = Decode(kTexFormatPVRTC_RGB4, size, size, Repeat(white, 4), &ok, &guardKept);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(guardKept);
        EXPECT_EQ(pixels, Bytes((size_t)size * size * 4, 255)) << size;
    }
    // Punch-through blocks (mode bit set) whose modulation values are all 2: alpha 0 everywhere.
    const Bytes punchThrough = {0xAA, 0xAA, 0xAA, 0xAA, 0xFF, 0xFF, 0xFF, 0xFF};
    const Bytes holes = Decode(kTexFormatPVRTC_RGBA4, 8, 8, Repeat(punchThrough, 4));
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(holes[i * 4 + 3], 0) << i;
    // 2 bits per pixel: 8 x 4 blocks, at least 2 x 2 of them for an 8 x 8 image.
    bool ok = false, guardKept = false;
    const Bytes twoBit = Decode(kTexFormatPVRTC_RGB2, 8, 8, Repeat(white, 4), &ok, &guardKept);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(guardKept);
    EXPECT_EQ(twoBit, Bytes(8 * 8 * 4, 255));

    // Formats the decompressor does not handle: false, nothing written.
    for (int format : {kTexFormatDXT1, kTexFormatETC_RGB4, kTexFormatRGBA32})
    {
        const Bytes untouched = Decode(format, 4, 4, Bytes(64, 0), &ok);
        EXPECT_FALSE(ok) << format;
        EXPECT_EQ(untouched, Bytes(64, 0xEE)) << format;
    }
}
