// Atlas packing: sizes, growth, shrinking, compression modes and the copied pixels.

#include "Runtime/Graphics/Tests/GraphicsTestSupport.h"

#include <cstring>

#include "Runtime/GfxDevice/TextureDecoders.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureAtlas.h"

namespace
{
typedef TextureDrawTest TextureAtlasTest;

Texture2D* Solid(int w, int h, const ColorRGBAf& color, int format = kTexFormatRGBA32, bool mipmap = false)
{
    Texture2D* t = CreateTexture2DFromCode(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemTexture);
    EXPECT_TRUE(t->InitTexture(w, h, format, mipmap ? Texture2D::kMipmapMask : 0, 1, 0));
    if (!IsCompressedTextureFormat(format))
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                t->SetPixel(0, x, y, color);
    return t;
}

// A block-compressed texture whose every block is the given 8 or 16 bytes (mip levels included).
Texture2D* Blocks(int w, int h, int format, const std::vector<uint8_t>& block, bool mipmap = false)
{
    Texture2D* t = CreateTexture2DFromCode(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemTexture);
    EXPECT_TRUE(t->InitTexture(w, h, format, mipmap ? Texture2D::kMipmapMask : 0, 1, 0));
    for (int i = 0; i + (int)block.size() <= t->GetImageSize(); i += (int)block.size())
        std::memcpy(t->GetRawImageData() + i, block.data(), block.size());
    return t;
}

bool SameRect(const TextureAtlasRect& a, const TextureAtlasRect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

const std::vector<uint8_t> kRedDXT1 = {0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0};
const std::vector<uint8_t> kGreenDXT5 = {0x80, 0x80, 0, 0, 0, 0, 0, 0, 0xE0, 0x07, 0x00, 0x00, 0, 0, 0, 0};
} // namespace

TEST_F(TextureAtlasTest, SizesGrowthAndShrinking)
{
    Texture2D* atlas = Solid(1, 1, ColorRGBAf(0, 0, 0, 1));
    struct Case
    {
        const char* what;
        int maximum;
        std::vector<int> sides; // square inputs
        int atlasSide;
        float rectWidth;
    } cases[] = {
        {"one 256 texture fills the atlas", 2048, {256}, 256, 1.0f},
        // 64 + 64 exceeds 64: three-quarter steps 48, 36, 27 until both fit.
        {"shrunk until they fit", 64, {64, 64}, 64, 27.0f / 64},
        // Doubling 64 x 64 would pass 72: the sides stop at 72, then 40 shrinks to 30.
        {"doubled side capped at a maximum that is no power of two", 72, {40, 40}, 72, 30.0f / 72},
    };
    for (const Case& c : cases)
    {
        std::vector<Texture2D*> inputs;
        for (int side : c.sides)
            inputs.push_back(Solid(side, side, ColorRGBAf(1, 0, 0, 1)));
        std::vector<TextureAtlasRect> rects(inputs.size());
        ASSERT_TRUE(PackTextures(*atlas, c.maximum, inputs.data(), (int)inputs.size(), rects.data(), 0, true, false))
            << c.what;
        EXPECT_EQ(atlas->GetDataWidth(), c.atlasSide) << c.what;
        EXPECT_EQ(atlas->GetDataHeight(), c.atlasSide) << c.what;
        for (const TextureAtlasRect& r : rects)
            EXPECT_FLOAT_EQ(r.width, c.rectWidth) << c.what;
        if (c.sides.size() == 1)
            EXPECT_TRUE(SameRect(rects[0], TextureAtlasRect{0, 0, 1, 1})) << c.what;
        // The inputs' colour is in the middle of each rectangle.
        for (const TextureAtlasRect& r : rects)
        {
            const ColorRGBAf p = atlas->GetPixel(0, (int)((r.x + r.width / 2) * c.atlasSide),
                                                 (int)((r.y + r.height / 2) * c.atlasSide));
            EXPECT_NEAR(p.r, 1.0f, 0.01f) << c.what;
            EXPECT_NEAR(p.b, 0.0f, 0.01f) << c.what;
        }
        for (Texture2D* t : inputs)
            DeleteObjectNow(t);
    }
    DeleteObjectNow(atlas);
}

TEST_F(TextureAtlasTest, RepeatsNullsAndCompressionModes)
{
    Texture2D* atlas = Solid(1, 1, ColorRGBAf(0, 0, 0, 1));
    // A repeated texture is packed once and both entries get its rectangle; a null entry gets a zero rectangle.
    Texture2D* a = Solid(16, 16, ColorRGBAf(1, 0, 0, 1));
    Texture2D* b = Solid(16, 16, ColorRGBAf(0, 0, 1, 1));
    Texture2D* list[] = {a, nullptr, b, a};
    TextureAtlasRect rects[4];
    ASSERT_TRUE(PackTextures(*atlas, 256, list, 4, rects, 0, true, false));
    EXPECT_TRUE(SameRect(rects[0], rects[3]));
    EXPECT_TRUE(SameRect(rects[1], TextureAtlasRect()));
    EXPECT_FALSE(SameRect(rects[0], rects[2]));
    EXPECT_EQ(atlas->GetDataWidth() * atlas->GetDataHeight(), 32 * 16);

    struct Case
    {
        const char* what;
        std::vector<Texture2D*> inputs;
        int maximum, format;
    };
    Texture2D* dxt1 = Blocks(4, 4, kTexFormatDXT1, kRedDXT1);
    Texture2D* dxt5 = Blocks(4, 4, kTexFormatDXT5, kGreenDXT5);
    Texture2D* dxt1Mips = Blocks(4, 4, kTexFormatDXT1, kRedDXT1, true);
    Texture2D* wide = Blocks(4096, 4, kTexFormatDXT1, kRedDXT1);
    const Case cases[] = {
        {"DXT1 alone stays DXT1", {dxt1}, 256, kTexFormatDXT1},
        {"DXT1 with DXT5 gives DXT5", {dxt1, dxt5}, 256, kTexFormatDXT5},
        {"with and without mip maps gives 32-bit colour", {dxt1, dxt1Mips}, 256, kTexFormatARGB32},
        {"a halved DXT1 texture gives 32-bit colour", {wide}, 2048, kTexFormatARGB32},
        {"any other format gives 32-bit colour", {dxt1, a}, 256, kTexFormatARGB32},
    };
    for (const Case& c : cases)
    {
        std::vector<TextureAtlasRect> out(c.inputs.size());
        ASSERT_TRUE(PackTextures(*atlas, c.maximum, c.inputs.data(), (int)c.inputs.size(), out.data(), 0, true,
                                 false))
            << c.what;
        EXPECT_EQ(atlas->GetTextureFormat(), c.format) << c.what;
    }
    std::vector<TextureAtlasRect> wideRect(1);
    Texture2D* wideList[] = {wide};
    ASSERT_TRUE(PackTextures(*atlas, 2048, wideList, 1, wideRect.data(), 0, true, false));
    EXPECT_EQ(wideRect[0].width, 1.0f);
    EXPECT_EQ(atlas->GetDataWidth(), 2048);

    // The DXT1 block is widened with an opaque alpha block: the atlas decodes to red (alpha 255) and green (128).
    Texture2D* mixed[] = {dxt1, dxt5};
    TextureAtlasRect mixedRects[2];
    ASSERT_TRUE(PackTextures(*atlas, 256, mixed, 2, mixedRects, 0, true, false));
    ASSERT_EQ(atlas->GetTextureFormat(), kTexFormatDXT5);
    const int w = atlas->GetDataWidth(), h = atlas->GetDataHeight();
    std::vector<uint8_t> pixels((size_t)w * h * 4);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatDXT5, w, h, atlas->GetRawImageData(), w, h, pixels.data()));
    const std::vector<uint8_t> expected[] = {{255, 0, 0, 255}, {0, 255, 0, 128}};
    for (int i = 0; i < 2; ++i)
    {
        const int x = (int)(mixedRects[i].x * w) + 1, y = (int)(mixedRects[i].y * h) + 1;
        const uint8_t* p = &pixels[((size_t)y * w + x) * 4];
        EXPECT_EQ(std::vector<uint8_t>(p, p + 4), expected[i]) << i;
    }

    // Without read access a compressed input is reported and skipped; packing still succeeds.
    dxt5->SetName("sealed");
    dxt5->SetIsReadable(false);
    dxt5->Apply(false, true);
    {
        GlesLog log;
        ASSERT_TRUE(PackTextures(*atlas, 256, mixed, 2, mixedRects, 0, true, false));
        EXPECT_TRUE(log.Contains("Could not read texture data for texture 'sealed'."));
    }
    for (Texture2D* t : {atlas, a, b, dxt1, dxt5, dxt1Mips, wide})
        DeleteObjectNow(t);
}
