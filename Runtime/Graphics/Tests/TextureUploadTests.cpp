#include "Runtime/Graphics/Tests/GraphicsTestSupport.h"

#include "Runtime/GfxDevice/GLES20/TextureUploadGLES20.h"
#include "Runtime/Graphics/Image.h"

namespace
{
// A DXT5 block: opaque alpha, colour 0 = pure red (565 0xF800), colour 1 = blue, every index 0.
std::vector<uint8_t> RedDXT5Block()
{
    return {255, 0, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};
}
} // namespace

typedef TextureDrawTest TextureUpload;

TEST_F(TextureUpload, ARGB32AndBGRA32ReadBackInTheirColours)
{
    // ARGB32 bytes (a, r, g, b): red, green / blue, grey half-transparent.
    const uint8_t argb[16] = {255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128, 100, 100, 100};
    const int id = m_Device->CreateTextureID();
    m_Device->UploadTexture2D(id, kTexDim2D, argb, sizeof(argb), 2, 2, kTexFormatARGB32, 1, 1, 0, 0, 0);
    std::vector<uint8_t> p = ReadGLTexture(GLNameOf(id), 2, 2);
    EXPECT_TRUE(PixelNear(&p[0], 255, 0, 0, 255, 0));
    EXPECT_TRUE(PixelNear(&p[4], 0, 255, 0, 255, 0));
    EXPECT_TRUE(PixelNear(&p[8], 0, 0, 255, 255, 0));
    EXPECT_TRUE(PixelNear(&p[12], 100, 100, 100, 128, 0));
    m_Device->DeleteTexture(id);

    ASSERT_TRUE(GetGraphicsCaps().supportsTextureFormat[kTexFormatBGRA32]);
    const uint8_t bgra[4] = {30, 20, 10, 255};
    const int bgraID = m_Device->CreateTextureID();
    m_Device->UploadTexture2D(bgraID, kTexDim2D, bgra, 4, 1, 1, kTexFormatBGRA32, 1, 1, 0, 0, 0);
    p = ReadGLTexture(GLNameOf(bgraID), 1, 1);
    EXPECT_TRUE(PixelNear(&p[0], 10, 20, 30, 255, 0));
    m_Device->DeleteTexture(bgraID);
}

TEST_F(TextureUpload, DXT5NativeAndSoftwareGiveTheSameColours)
{
    const std::vector<uint8_t> block = RedDXT5Block();
    for (bool software : {false, true})
    {
        GetGraphicsCaps().supportsTextureFormat[kTexFormatDXT5] = !software;
        GlesLog log;
        const int id = m_Device->CreateTextureID();
        m_Device->UploadTexture2D(id, kTexDim2D, block.data(), (int)block.size(), 4, 4, kTexFormatDXT5, 1, 1, 0, 0, 0);
        m_Device->SetTextureParams(id, kTexDim2D, 0, 1, 1, false);
        EXPECT_EQ(log.Contains("WARNING: DXT texture format is not supported, decompressing texture"), software);
        EXPECT_FALSE(log.Contains("swapping DXT channels"));
        DrawTexture(id);
        EXPECT_TRUE(PixelNear(Pixel(32, 32).data(), 255, 0, 0, 255, 0)) << (software ? "software" : "native");
        m_Device->DeleteTexture(id);
    }
}

TEST_F(TextureUpload, PVRTCIsDecodedWithAWarning)
{
    // A 4-bit PVRTC texture of 8 x 8 (2 x 2 blocks): every block opaque white in both colours.
    std::vector<uint8_t> data(32);
    for (int b = 0; b < 4; ++b)
    {
        const uint32_t color = 0xFFFFFFFFu; // A and B opaque white
        std::memset(&data[b * 8], 0, 4);
        std::memcpy(&data[b * 8 + 4], &color, 4);
    }
    GlesLog log;
    const int id = m_Device->CreateTextureID();
    m_Device->UploadTexture2D(id, kTexDim2D, data.data(), (int)data.size(), 8, 8, kTexFormatPVRTC_RGBA4, 1, 1, 0, 0, 0);
    EXPECT_EQ(log.Count("WARNING: PVRTC texture format is not supported, decompressing texture"), 1u);
    const std::vector<uint8_t> p = ReadGLTexture(GLNameOf(id), 8, 8);
    EXPECT_TRUE(PixelNear(&p[(3 * 8 + 3) * 4], 255, 255, 255, 255, 1));
    m_Device->DeleteTexture(id);
}

TEST_F(TextureUpload, LevelsAboveTheMaximumSizeAndBelowTheBaseAreDropped)
{
    // Each level is filled with its own grey value: level i = 10 * (i + 1).
    auto chain = [](int size, int levels) {
        std::vector<uint8_t> data((size_t)CalculateMipChainOffset(size, size, kTexFormatRGBA32, levels));
        for (int i = 0; i < levels; ++i)
        {
            const int s = std::max(1, size >> i);
            std::memset(data.data() + CalculateMipChainOffset(size, size, kTexFormatRGBA32, i), 10 * (i + 1),
                        (size_t)s * s * 4);
        }
        return data;
    };
    GetGraphicsCaps().maxTextureSize = 1024;
    std::vector<uint8_t> big = chain(2048, 12);
    const int id = m_Device->CreateTextureID();
    m_Device->UploadTexture2D(id, kTexDim2D, big.data(), (int)big.size(), 2048, 2048, kTexFormatRGBA32, 12, 1, 0, 0, 0);
    std::vector<uint8_t> p = ReadGLTexture(GLNameOf(id), 1, 1);
    EXPECT_EQ(p[0], 20); // level 1 became GL level 0
    m_Device->DeleteTexture(id);

    std::vector<uint8_t> small = chain(16, 5);
    const int baseID = m_Device->CreateTextureID();
    m_Device->UploadTexture2D(baseID, kTexDim2D, small.data(), (int)small.size(), 16, 16, kTexFormatRGBA32, 5, 1, 2, 0,
                              0);
    p = ReadGLTexture(GLNameOf(baseID), 1, 1);
    EXPECT_EQ(p[0], 30); // level 2 became GL level 0
    m_Device->DeleteTexture(baseID);
}

TEST_F(TextureUpload, ReadbackIntoImagesOfEachFormat)
{
    ClearTo(1, 0, 0, 1);
    struct Case
    {
        int format;
        std::vector<uint8_t> pixel;
    } cases[] = {{kTexFormatRGBA32, {255, 0, 0, 255}},
                 {kTexFormatARGB32, {255, 255, 0, 0}},
                 {kTexFormatRGB24, {255, 0, 0}},
                 {kTexFormatRGB565, {0x00, 0xF8}},
                 {kTexFormatAlpha8, {255}}};
    for (const Case& c : cases)
    {
        Image image(4, 4, c.format);
        EXPECT_TRUE(m_Device->ReadbackImage(image, 0, 0, 4, 4, 0, 0));
        const int bpp = TextureFormatBytesPerPixel(c.format);
        EXPECT_EQ(std::vector<uint8_t>(image.GetRowPtr(3) + 3 * bpp, image.GetRowPtr(3) + 4 * bpp), c.pixel)
            << "format " << c.format;
    }
    // Rectangles reaching outside the image are clamped to it.
    Image small(2, 2, kTexFormatRGBA32);
    EXPECT_TRUE(m_Device->ReadbackImage(small, 0, 0, 64, 64, 1, 1));
    EXPECT_TRUE(PixelNear(small.GetRowPtr(1) + 4, 255, 0, 0, 255, 0));
    EXPECT_TRUE(PixelNear(small.GetRowPtr(0), 0, 0, 0, 0, 0));
    Image unsupported(2, 2, kTexFormatARGB4444);
    EXPECT_FALSE(m_Device->ReadbackImage(unsupported, 0, 0, 2, 2, 0, 0));
}

TEST_F(TextureUpload, CubeFacesUploadWithTheirOwnColours)
{
    std::vector<uint8_t> faces(6 * 4);
    for (int f = 0; f < 6; ++f)
    {
        faces[f * 4 + 0] = (uint8_t)(40 * f);
        faces[f * 4 + 3] = 255;
    }
    const int id = m_Device->CreateTextureID();
    m_Device->UploadTextureCube(id, faces.data(), (int)faces.size(), 4, 1, kTexFormatRGBA32, 1, 1, 0);
    for (int f = 0; f < 6; ++f)
    {
        const std::vector<uint8_t> p = ReadGLTexture(GLNameOf(id), 1, 1, GL_TEXTURE_CUBE_MAP_POSITIVE_X + f);
        EXPECT_EQ(p[0], 40 * f);
    }
    m_Device->DeleteTexture(id);
}
