#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GLES20/ImageBlitter.h"
#include "Runtime/GfxDevice/GLES20/Tests/GlesTestSupport.h"
#include "Runtime/GfxDevice/TextureFormat.h"

namespace
{
const uint32_t kInt = PixelFormatDesc::kNormalizedInteger;
PixelFormatDesc F8888()
{
    return MakeMaskedPixelFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, kInt);
}
PixelFormatDesc F565()
{
    return MakeMaskedPixelFormat(16, 0xF800, 0x07E0, 0x001F, 0, kInt);
}
PixelFormatDesc F4444()
{
    return MakeMaskedPixelFormat(16, 0x0F00, 0x00F0, 0x000F, 0xF000, kInt);
}
PixelFormatDesc F1555()
{
    return MakeMaskedPixelFormat(16, 0x7C00, 0x03E0, 0x001F, 0x8000, kInt);
}
PixelFormatDesc FL8()
{
    return MakeAlphaPixelFormat(8, 0xFF, 0, kInt);
}
PixelFormatDesc F332()
{
    return MakeMaskedPixelFormat(8, 0xE0, 0x1C, 0x03, 0, kInt);
}

// Converts one pixel of the source format into the destination format (pixels as little-endian words).
uint32_t ConvertOne(const PixelFormatDesc& dst, const PixelFormatDesc& src, uint32_t pixel)
{
    uint8_t in[4], out[4] = {0, 0, 0, 0};
    std::memcpy(in, &pixel, 4);
    BlitImagePixels(BlitSurface(1, 1, 4, dst, out), BlitSurface(1, 1, 4, src, in), kBlitNoScale);
    uint32_t result = 0;
    std::memcpy(&result, out, (size_t)dst.BytesPerPixel());
    return result;
}
} // namespace

TEST(Blitter, ConversionKnownAnswers)
{
    struct Case
    {
        const char* what;
        PixelFormatDesc dst, src;
        uint32_t in, out;
    } cases[] = {
        {"8888 -> 565", F565(), F8888(), 0xFF123456u, 0x11AA},
        {"4444 -> 8888 (alpha nibble repeated)", F8888(), F4444(), 0xA123, 0xAA102030u},
        {"1555 -> 4444", F4444(), F1555(), 0x8000, 0xF000},
        {"1555 -> 8888", F8888(), F1555(), 0x8000, 0xFF000000u},
        {"8888 -> 4444", F4444(), F8888(), 0x80FF7F01u, 0x8F70},
        {"565 -> 8888 (no replication)", F8888(), F565(), 0xFFFF, 0xFFF8FCF8u},
        {"white 8888 -> luminance", FL8(), F8888(), 0xFFFFFFFFu, 254},
        {"white 565 -> luminance", FL8(), F565(), 0xFFFF, 249},
        {"565 -> RGBA in the low byte", BlitterFormatForTexture(kTexFormatRGBA32), F565(), 0xF800, 0xFF0000F8u},
        {"332 -> 8888 (generic path)", F8888(), F332(), 0xFF, 0xFFE0E0C0u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertOne(c.dst, c.src, c.in), c.out) << c.what;
}

TEST(Blitter, LongSpansConvertLikeSinglePixels)
{
    // Every pair of layouts: rows of 37 pixels at odd pitches and an odd destination start convert exactly as each
    // pixel converted alone, and the bytes between the rows stay untouched.
    const PixelFormatDesc formats[] = {F8888(), F565(), F4444(), F1555(), FL8(), F332(),
                                       MakeMaskedPixelFormat(24, 0xFF0000, 0xFF00, 0xFF, 0, kInt),
                                       BlitterFormatForTexture(kTexFormatRGBA32),
                                       BlitterFormatForTexture(kTexFormatARGB32),
                                       BlitterFormatForTexture(kTexFormatRGB24),
                                       BlitterFormatForTexture(kTexFormatAlpha8),
                                       BlitterFormatForTexture(kTexFormatRGBA4444)};
    const int width = 37, rows = 2;
    uint32_t seed = 12345;
    for (const PixelFormatDesc& src : formats)
        for (const PixelFormatDesc& dst : formats)
        {
            if (src == dst)
                continue;
            const int sb = src.BytesPerPixel(), db = dst.BytesPerPixel();
            const int srcPitch = width * sb + 3, dstPitch = width * db + 1;
            std::vector<uint8_t> from((size_t)srcPitch * rows), whole((size_t)dstPitch * rows + 1, 0xCD),
                single(whole);
            for (uint8_t& byte : from)
                byte = (uint8_t)((seed = seed * 1103515245u + 12345u) >> 16);
            BlitImagePixels(BlitSurface(width, rows, dstPitch, dst, whole.data() + 1),
                            BlitSurface(width, rows, srcPitch, src, from.data()), kBlitNoScale);
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < width; ++x)
                    BlitImagePixels(BlitSurface(1, 1, db, dst, single.data() + 1 + y * dstPitch + x * db),
                                    BlitSurface(1, 1, sb, src, from.data() + y * srcPitch + x * sb), kBlitNoScale);
            ASSERT_EQ(single, whole) << "bits " << src.BitsPerPixel() << " masks " << std::hex << src.redMask << " "
                                     << src.alphaMask << " -> bits " << std::dec << dst.BitsPerPixel() << " masks "
                                     << std::hex << dst.redMask << " " << dst.alphaMask;
            EXPECT_EQ(0xCD, whole[0]);
            EXPECT_EQ(0xCD, whole[(size_t)dstPitch]); // the pitch's spare byte after the first row
        }
}

TEST(Blitter, Bilinear8888FollowsTheChannelFormula)
{
    // Minification by a ratio that is not a whole number, magnification (whose last column has fraction 0) and
    // halving (alone, with other vertical fractions, with a remainder), against the per-channel rule with 8-bit
    // weights.
    const struct
    {
        int sw, sh, dw, dh;
    } sizes[] = {{9, 5, 4, 2}, {5, 3, 11, 7}, {8, 8, 4, 4}, {6, 1, 6, 3}, {16, 5, 8, 3}, {18, 4, 9, 2}};
    uint32_t seed = 777;
    for (const auto& size : sizes)
    {
        std::vector<uint32_t> src((size_t)size.sw * size.sh), dst((size_t)size.dw * size.dh);
        for (uint32_t& p : src)
            p = (seed = seed * 1664525u + 1013904223u);
        BlitImagePixels(BlitSurface(size.dw, size.dh, size.dw * 4, F8888(), dst.data()),
                        BlitSurface(size.sw, size.sh, size.sw * 4, F8888(), src.data()), kBlitBilinear);
        uint32_t xStart, xStep, yStart, yStep;
        BlitAxisSteps(size.sw, size.dw, true, xStart, xStep);
        BlitAxisSteps(size.sh, size.dh, true, yStart, yStep);
        uint32_t y = yStart;
        for (int row = 0; row < size.dh; ++row, y += yStep)
        {
            const int sy = (int)(y >> 16), sy1 = std::min(sy + 1, size.sh - 1);
            const uint32_t fy = (y & 0xFFFF) >> 8;
            uint32_t x = xStart;
            for (int col = 0; col < size.dw; ++col, x += xStep)
            {
                const int sx = (int)(x >> 16), sx1 = (x & 0xFFFF) ? sx + 1 : sx;
                const uint32_t fx = (x >> 8) & 255;
                const uint32_t a = src[sy * size.sw + sx], b = src[sy * size.sw + sx1];
                const uint32_t c = src[sy1 * size.sw + sx], d = src[sy1 * size.sw + sx1];
                uint32_t want = 0;
                for (int shift = 0; shift < 32; shift += 8)
                {
                    auto v = [shift](uint32_t p) { return (p >> shift) & 255; };
                    const uint32_t upper = (v(a) * (256 - fx) + v(b) * fx) >> 8;
                    const uint32_t lower = (v(c) * (256 - fx) + v(d) * fx) >> 8;
                    want |= ((upper * (256 - fy) + lower * fy) >> 8) << shift;
                }
                ASSERT_EQ(want, dst[(size_t)row * size.dw + col])
                    << size.sw << "x" << size.sh << " -> " << size.dw << "x" << size.dh << " at " << col << ", " << row;
            }
        }
    }
}

TEST(Blitter, BilinearKnownAnswers)
{
    // 565: red 31 and 0 blended at half a pixel gives 15.
    uint16_t src565[2] = {0xF800, 0x0000};
    uint16_t dst565[3] = {0, 0, 0};
    // 2 -> 3 pixels: step (1 * 65536) / 2 = 0x8000, so the middle pixel is sampled at fraction one half.
    BlitImagePixels(BlitSurface(3, 1, 6, F565(), dst565), BlitSurface(2, 1, 4, F565(), src565), kBlitBilinear);
    EXPECT_EQ(dst565[0] >> 11, 31);
    EXPECT_EQ(dst565[1] >> 11, 15);
    EXPECT_EQ(dst565[2] >> 11, 0);

    uint8_t srcL[2] = {0, 255}, dstL[3] = {1, 1, 1};
    BlitImagePixels(BlitSurface(3, 1, 3, FL8(), dstL), BlitSurface(2, 1, 2, FL8(), srcL), kBlitBilinear);
    EXPECT_EQ(dstL[1], 127);
}

TEST(Blitter, AxisSteps)
{
    uint32_t start = 0, step = 0;
    BlitAxisSteps(4, 3, true, start, step);
    EXPECT_EQ(step, 87381u);
    EXPECT_EQ(start, 10922u);
    BlitAxisSteps(2, 5, false, start, step);
    EXPECT_EQ(step, 26214u);
    EXPECT_EQ(start, 13107u);
    uint8_t src[2] = {10, 20}, dst[5] = {};
    BlitImagePixels(BlitSurface(5, 1, 5, FL8(), dst), BlitSurface(2, 1, 2, FL8(), src), kBlitNearest);
    const uint8_t want[5] = {10, 10, 10, 20, 20};
    EXPECT_EQ(0, std::memcmp(dst, want, 5));
}

TEST(Blitter, FloatLayoutsAreRefused)
{
    GlesLog log;
    float src[4] = {1, 2, 3, 4};
    uint8_t dst[4] = {7, 7, 7, 7};
    BlitImagePixels(BlitSurface(1, 1, 4, BlitterFormatForTexture(kTexFormatRGBA32), dst),
                    BlitSurface(1, 1, 16, BlitterFormatForTexture(kTexFormatARGBFloat), src), kBlitNoScale);
    EXPECT_TRUE(log.Contains("Float blitting is not supported in the standalone player"));
    EXPECT_EQ(dst[0], 7);
    EXPECT_EQ(dst[3], 7);
}

TEST(Blitter, SameLayoutWithoutScalingCopiesTheOverlap)
{
    uint8_t src[4] = {1, 2, 3, 4}; // 2 x 2
    uint8_t dst[9] = {9, 9, 9, 9, 9, 9, 9, 9, 9}; // 3 x 3
    BlitImagePixels(BlitSurface(3, 3, 3, FL8(), dst), BlitSurface(2, 2, 2, FL8(), src), kBlitNoScale);
    const uint8_t want[9] = {1, 2, 9, 3, 4, 9, 9, 9, 9};
    EXPECT_EQ(0, std::memcmp(dst, want, 9));
}

TEST(TextureFormats, SizesAndMipChains)
{
    struct Case
    {
        int w, h, format, size;
    } cases[] = {{5, 5, kTexFormatDXT1, 32},        {1, 1, kTexFormatDXT5, 16},
                 {8, 8, kTexFormatPVRTC_RGB2, 32},  {8, 8, kTexFormatPVRTC_RGBA4, 32},
                 {2, 2, kTexFormatETC2_RGBA8, 16},  {5, 5, kTexFormatASTC_RGB_4x4, 64},
                 {10, 10, 58 /* ASTC_RGBA_10x10 */, 16}, {16, 16, kTexFormatUnsized39, 0},
                 {3, 2, kTexFormatBGRA32, 24},      {1, 1, kTexFormatPVRTC_RGB4, 32}};
    for (const Case& c : cases)
        EXPECT_EQ(CalculateImageSize(c.w, c.h, c.format), c.size) << c.w << "x" << c.h << " format " << c.format;
    EXPECT_EQ(CalculateMipMapCount(256, 1, 1), 9);
    EXPECT_EQ(CalculateMipMapCount(0, 0, 0), 0);
    EXPECT_EQ(CalculateMipMapCount(1, 1, 1), 1);
    EXPECT_EQ(CalculateMipMapCount(5, 3, 1), 3);
    EXPECT_EQ(CalculateMipChainSize(4, 4, kTexFormatRGBA32), 84);
    uint8_t pixels[64];
    EXPECT_FALSE(ImageReference(4, 4, 16, kTexFormatDXT1, pixels).IsValidImage());
    EXPECT_FALSE(ImageReference(4, 4, 8, kTexFormatAlpha16, pixels).IsValidImage());
    EXPECT_FALSE(ImageReference(0, 4, 0, kTexFormatRGBA32, pixels).IsValidImage());
    const ImageReference sub = ImageReference(4, 4, 4, kTexFormatAlpha8, pixels).GetSubImage(-2, 1, 10, 10);
    EXPECT_EQ(sub.GetWidth(), 4);
    EXPECT_EQ(sub.GetHeight(), 3);
    EXPECT_EQ(sub.GetImageData(), pixels + 4);
    uint8_t bits = 0, top = 0;
    MaskBitsAndTop(0x07E0, bits, top);
    EXPECT_EQ(bits, 6);
    EXPECT_EQ(top, 10);
    MaskBitsAndTop(0, bits, top);
    EXPECT_EQ(bits, 0);
    EXPECT_EQ(top, 255);
}
