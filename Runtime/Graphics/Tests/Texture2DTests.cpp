#include "Runtime/Graphics/Tests/GraphicsTestSupport.h"

#include <cmath>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImagePixels.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"

namespace
{
Texture2D* NewTexture()
{
    return CreateTexture2DFromCode(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemTexture);
}

void Destroy(Object* object)
{
    DeleteObjectNow(object);
}
} // namespace

typedef TextureDrawTest Texture2DTest;

TEST_F(Texture2DTest, InitTextureChecksSizeAndFormat)
{
    Texture2D* t = NewTexture();
    struct Case
    {
        int w, h, format;
        const char* error;
    } cases[] = {{10001, 16, kTexFormatRGBA32, "Texture has out of range width / height"},
                 {-1, 16, kTexFormatRGBA32, "Texture has out of range width / height"},
                 {16, 16, 14, "TextureFormat is invalid!"},
                 {16, 16, 0, "TextureFormat is invalid!"}};
    for (const Case& c : cases)
    {
        GlesLog log;
        EXPECT_FALSE(t->InitTexture(c.w, c.h, c.format, 0, 1, 0));
        EXPECT_TRUE(log.Contains(c.error)) << c.w << " " << c.format;
    }
    EXPECT_TRUE(t->InitTexture(32, 32, kTexFormatRGBA32, Texture2D::kMipmapMask, 1, 0));
    EXPECT_EQ(t->GetImageSize(), CalculateMipChainSize(32, 32, kTexFormatRGBA32));
    EXPECT_EQ(t->GetRawImageData()[0], 205);
    Destroy(t);
}

TEST_F(Texture2DTest, NonPowerOfTwoSizesGetDeviceSizedCopies)
{
    GetGraphicsCaps().npotTextures = 2;
    Texture2D* t = NewTexture();
    ASSERT_TRUE(t->InitTexture(100, 60, kTexFormatRGB24, Texture2D::kMipmapMask, 1, 0));
    EXPECT_EQ(t->GetGLWidth(), 100);
    EXPECT_EQ(t->GetGLHeight(), 60);

    GetGraphicsCaps().npotTextures = 1;
    ASSERT_TRUE(t->InitTexture(100, 60, kTexFormatRGB24, Texture2D::kMipmapMask, 1, 0));
    EXPECT_EQ(t->GetGLWidth(), 128);
    EXPECT_EQ(t->GetGLHeight(), 64);
    // A picture: red left half, green right half; the top-right pixel blue.
    std::vector<ColorRGBAf> colors(100 * 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
            colors[y * 100 + x] = x < 50 ? ColorRGBAf(1, 0, 0, 1) : ColorRGBAf(0, 1, 0, 1);
    colors[59 * 100 + 99] = ColorRGBAf(0, 0, 1, 1);
    t->SetPixels(0, 0, 100, 60, (int)colors.size(), colors.data(), 0, 0);
    t->Apply(true, false);
    ASSERT_TRUE(t->IsUploaded());
    ASSERT_TRUE(t->IsUnscaledUploaded());
    EXPECT_EQ(t->GetTextureID(), t->GetUnscaledTextureID());
    // The unscaled copy: the picture in the bottom-left corner, its last column and top row repeated.
    std::vector<uint8_t> p = ReadGLTexture(GLNameOf(t->GetUnscaledTextureID()), 128, 64);
    auto at = [&](int x, int y) { return &p[(y * 128 + x) * 4]; };
    EXPECT_TRUE(PixelNear(at(10, 10), 255, 0, 0, 255, 0));
    EXPECT_TRUE(PixelNear(at(120, 10), 0, 255, 0, 255, 0));
    EXPECT_TRUE(PixelNear(at(99, 59), 0, 0, 255, 255, 0));
    EXPECT_TRUE(PixelNear(at(127, 63), 0, 0, 255, 255, 0));
    // The main copy: the picture resampled to 128 x 64.
    p = ReadGLTexture(GLNameOf(t->GetUnscaledOrMainTextureID()), 128, 64);
    EXPECT_TRUE(PixelNear(at(10, 10), 255, 0, 0, 255, 0));
    EXPECT_TRUE(PixelNear(at(120, 10), 0, 255, 0, 255, 0));

    // Without mip maps, level 1 makes such a texture clamp.
    ASSERT_TRUE(t->InitTexture(100, 60, kTexFormatRGB24, 0, 1, 0));
    EXPECT_EQ(t->GetWrapMode(), kTexWrapClamp);
    Destroy(t);
}

TEST_F(Texture2DTest, CompressedSizesThatAreNotWholeBlocks)
{
    Texture2D* t = NewTexture();
    ASSERT_TRUE(t->InitTexture(30, 30, kTexFormatDXT1, 0, 1, 0));
    EXPECT_EQ(t->GetGLWidth(), 32);
    EXPECT_EQ(t->GetGLHeight(), 32);
    std::memset(t->GetRawImageData(), 0x55, (size_t)t->GetImageSize());
    std::vector<uint8_t> blocks((size_t)CalculateImageSize(32, 32, kTexFormatDXT1), 0xAA);
    t->CopyCompressedLevel(blocks.data(), 32, 32, 0);
    EXPECT_EQ(blocks[0], 0x55);
    EXPECT_EQ(blocks.back(), 0x55); // 30 pixels already take 8 whole blocks
    // A smaller source fills the rest with zero blocks.
    const uint8_t one[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<uint8_t> four(32, 0xAA);
    CopyCompressedBlocks(kTexFormatDXT1, one, 4, 4, four.data(), 8, 8, true);
    EXPECT_EQ(std::vector<uint8_t>(four.begin(), four.begin() + 8), std::vector<uint8_t>(one, one + 8));
    EXPECT_EQ(std::vector<uint8_t>(four.begin() + 8, four.end()), std::vector<uint8_t>(24, 0));
    t->UploadTexture(true);
    EXPECT_TRUE(t->IsUnscaledUploaded());
    Destroy(t);
}

TEST_F(Texture2DTest, UnreadableTexturesDropTheirImage)
{
    Texture2D* t = NewTexture();
    t->SetName("stone");
    ASSERT_TRUE(t->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0));
    t->SetIsReadable(false);
    t->UploadTexture(true);
    EXPECT_EQ(t->GetImageSize(), 0);
    EXPECT_FALSE(t->HasImageData());
    GlesLog log;
    ColorRGBAf c;
    EXPECT_FALSE(t->GetPixels(0, 0, 1, 1, 0, &c, 0));
    EXPECT_TRUE(log.Contains("Texture 'stone' is not readable, the texture memory can not be accessed from scripts."));
    EXPECT_TRUE(t->GetPixels(0, 0, 0, 1, 0, &c, 0)); // nothing to read
    Destroy(t);
}

TEST_F(Texture2DTest, PixelCallsCheckImageAndLevel)
{
    Texture2D* t = NewTexture();
    ASSERT_TRUE(t->InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kMipmapMask, 1, 0));
    GlesLog log;
    t->SetPixel(1, 0, 0, ColorRGBAf(1, 1, 1, 1));
    EXPECT_TRUE(log.Contains("SetPixel called on an undefined image (valid values are 0 - 0"));
    ColorRGBAf c;
    EXPECT_FALSE(t->GetPixels(0, 0, 1, 1, t->CountMipmaps(), &c, 0));
    EXPECT_TRUE(log.Contains("Invalid mip level"));
    // Level 2 of a 4 x 4 texture is 1 x 1.
    const ColorRGBAf blue(0, 0, 1, 1);
    t->SetPixels(0, 0, 1, 1, 1, &blue, 2, 0);
    EXPECT_TRUE(t->GetPixels(0, 0, 1, 1, 2, &c, 0));
    EXPECT_EQ(c.b, 1.0f);
    Destroy(t);
}

TEST_F(Texture2DTest, PendingUploadsHoldTheLockAboveHalfAMegabyte)
{
    for (int bytes : {600000, 500000})
    {
        Texture2D* t = NewTexture();
        const int side = (int)std::sqrt(bytes / 4.0);
        ASSERT_TRUE(t->InitTexture(side, bytes / 4 / side, kTexFormatRGBA32, 0, 1, 0));
        t->ThreadAwake();
        Texture2D::UploadPendingTextures();
        EXPECT_EQ(Texture2D::LastPendingUploadHeldLock(), t->GetImageSize() > 524288) << bytes;
        EXPECT_TRUE(t->IsUploaded());
        Destroy(t);
    }
}

TEST_F(Texture2DTest, SerializedTexturesRoundTripAndBadDataKeepsNoImage)
{
    Texture2D* t = NewTexture();
    ASSERT_TRUE(t->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 0));
    std::memset(t->GetRawImageData(), 7, 16);
    t->SetFilterMode(kTexFilterNearest);
    SerializeByteArray bytes;
    {
        MemoryCacheWriter sink(bytes);
        StreamWriteTransfer writer;
        writer.GetCachedWriter().InitWrite(sink);
        t->TransferWrite(writer);
        writer.GetCachedWriter().CompleteWriting();
    }
    auto read = [](SerializeByteArray& data) {
        Texture2D* loaded = NewTexture();
        MemoryCacheReader source(data);
        StreamReadTransfer reader;
        reader.GetCachedReader().InitRead(source, 0, data.size());
        loaded->TransferRead(reader);
        return loaded;
    };
    Texture2D* loaded = read(bytes);
    EXPECT_EQ(loaded->GetDataWidth(), 2);
    EXPECT_EQ(loaded->GetFilterMode(), kTexFilterNearest);
    ASSERT_TRUE(loaded->HasImageData());
    EXPECT_EQ(loaded->GetRawImageData()[15], 7);
    Destroy(loaded);

    // "m_CompleteImageSize" (the third int after the name) claims another size than the data holds.
    SerializeByteArray bad = bytes;
    const size_t nameBytes = 4 + 0; // empty name: its length only
    int32_t wrongSize = 20;
    std::memcpy(&bad[nameBytes + 8], &wrongSize, 4);
    GlesLog log;
    loaded = read(bad);
    EXPECT_FALSE(loaded->HasImageData());
    EXPECT_TRUE(log.Contains("Texture2D data does not match"));
    Destroy(loaded);
    Destroy(t);
}

TEST(ImagePixels, ConversionsAndChecks)
{
    uint8_t rgba[4] = {};
    SetPixelInImage(ImageReference(1, 1, 4, kTexFormatRGBA32, rgba), 0, 0, 0, ColorRGBAf(0.5f, 1.2f, -0.1f, NAN));
    EXPECT_EQ(std::vector<uint8_t>(rgba, rgba + 4), (std::vector<uint8_t>{128, 255, 0, 0}));

    uint8_t grid[16] = {};
    SetPixelInImage(ImageReference(4, 4, 4, kTexFormatAlpha8, grid), -1, 5, 0, ColorRGBAf(0, 0, 0, 1));
    EXPECT_EQ(grid[1 * 4 + 3], 255);
    SetPixelInImage(ImageReference(4, 4, 4, kTexFormatAlpha8, grid), -1, 5, 1, ColorRGBAf(0, 0, 0, 1));
    EXPECT_EQ(grid[3 * 4 + 0], 255);

    uint16_t p565 = 0;
    const ColorRGBAf white(1, 1, 1, 1);
    EXPECT_TRUE(SetPixelsToImage(reinterpret_cast<uint8_t*>(&p565), 1, 1, kTexFormatRGB565, 0, 0, 1, 1, 1, &white));
    EXPECT_EQ(p565, 0xFFFF);
    p565 = 0xF800;
    ColorRGBAf c;
    EXPECT_TRUE(GetPixelsFromImage(reinterpret_cast<uint8_t*>(&p565), 1, 1, kTexFormatRGB565, 0, 0, 1, 1, &c));
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 0.0f);
    uint8_t a = 51;
    EXPECT_TRUE(GetPixelsFromImage(&a, 1, 1, kTexFormatAlpha8, 0, 0, 1, 1, &c));
    EXPECT_FLOAT_EQ(c.a, 0.2f);

    GlesLog log;
    EXPECT_FALSE(GetPixelsFromImage(&a, 1, 1, kTexFormatAlpha8, -1, 0, 2, 1, &c));
    EXPECT_TRUE(log.Contains("Texture rectangle is out of bounds (-1 < 0)"));
    EXPECT_FALSE(GetPixelsFromImage(&a, 1, 1, kTexFormatAlpha8, 0, 0, 2, 1, &c));
    EXPECT_TRUE(log.Contains("Texture rectangle is out of bounds (0 + 2 > 1)"));
    EXPECT_FALSE(SetPixelsToImage(grid, 2, 2, kTexFormatAlpha8, 0, 0, 2, 2, 3, &white));
    EXPECT_TRUE(log.Contains("Array size must be at least width*height"));
    uint16_t p4444 = 0;
    SetPixelInImage(ImageReference(1, 1, 2, kTexFormatARGB4444, &p4444), 0, 0, 0, white);
    EXPECT_TRUE(log.Contains("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"));
}

TEST_F(Texture2DTest, CubemapsNeedSquarePowerOfTwoFacesAndClamp)
{
    Cubemap* cube = CreateObjectFromCode<Cubemap>(kMemTexture);
    GlesLog log;
    EXPECT_FALSE(cube->InitTexture(64, 32, kTexFormatRGBA32, 0));
    EXPECT_TRUE(log.Contains("Cubemap faces must be square"));
    EXPECT_FALSE(cube->InitTexture(48, 48, kTexFormatRGBA32, 0));
    EXPECT_TRUE(log.Contains("Texture has non-power of two size"));
    ASSERT_TRUE(cube->InitTexture(4, 4, kTexFormatRGBA32, 0));
    EXPECT_EQ(cube->GetSourceTextures().size(), 6u);
    EXPECT_EQ(cube->GetWrapMode(), kTexWrapRepeat);
    cube->UploadTexture(true);
    EXPECT_EQ(cube->GetWrapMode(), kTexWrapClamp);
    Destroy(cube);
}

TEST_F(Texture2DTest, BuiltinTextures)
{
    ResetBuiltinTexturesForTests();
    InitializeBuiltinTextures();
    EXPECT_NE(GetDefaultTextureID(kTexDim2D), 0);
    EXPECT_EQ(GetDefaultTextureID(kTexDimAny), GetDefaultTextureID(kTexDim2D));
    EXPECT_EQ(GetDefaultTextureID(kTexDim3D), 0);
    EXPECT_NE(GetDefaultTextureID(kTexDimCUBE), 0);
    EXPECT_EQ(GetDefaultTextureID(0), 0);
    ASSERT_TRUE(GetWhiteTexture());
    EXPECT_EQ(GetBuiltinTextureID(0), GetWhiteTexture()->GetTextureID());

    // The grey ramp sampled at its middle with clamping (screen pixel 32 samples texel 130 of 256).
    Texture2D* ramp = dynamic_cast<Texture2D*>(FindLoadedObject(GetBuiltinTextureInstanceID(5)));
    ASSERT_TRUE(ramp);
    EXPECT_EQ(ramp->GetWrapMode(), kTexWrapClamp);
    EXPECT_EQ(ramp->GetRawImageData()[128 * 4], 128);
    DrawTexture(GetBuiltinTextureID(5));
    EXPECT_TRUE(PixelNear(Pixel(32, 32).data(), 130, 130, 130, 130, 1));

    struct HaloCase
    {
        int x, y, value;
    } halo[] = {{32, 32, 255}, {0, 32, 0}, {48, 32, 191}};
    for (const HaloCase& c : halo)
        EXPECT_EQ(GetHaloTexture()->GetRawImageData()[c.y * 64 + c.x], c.value) << c.x;
    struct FalloffCase
    {
        int x, value;
    } falloff[] = {{0, 255}, {512, 19}, {700, 12}, {1000, 1}, {1023, 0}};
    for (const FalloffCase& c : falloff)
        EXPECT_EQ(GetLightFalloffTexture()->GetRawImageData()[c.x], c.value) << c.x;
    Texture2D* rotation = dynamic_cast<Texture2D*>(FindLoadedObject(GetBuiltinTextureInstanceID(13)));
    ASSERT_TRUE(rotation);
    EXPECT_EQ(std::vector<uint8_t>(rotation->GetRawImageData(), rotation->GetRawImageData() + 4),
              (std::vector<uint8_t>{17, 192, 63, 17}));
}

// A look at a texture drawn through the device (texture-draw.png beside the test program).
TEST_F(Texture2DTest, DrawnTextureCapture)
{
    Texture2D* t = NewTexture();
    ASSERT_TRUE(t->InitTexture(8, 8, kTexFormatRGBA32, 0, 1, 0));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            t->SetPixel(0, x, y, ((x + y) & 1) ? ColorRGBAf(1, 0.5f, 0, 1) : ColorRGBAf(0, 0.3f, 1, 1));
    t->SetFilterMode(kTexFilterNearest);
    t->Apply(false, false);
    DrawTexture(t->GetTextureID());
    EXPECT_TRUE(PixelNear(Pixel(2, 2).data(), 0, 77, 255, 255, 1));
    EXPECT_TRUE(PixelNear(Pixel(10, 2).data(), 255, 128, 0, 255, 1));
    Image image(64, 64, kTexFormatRGBA32);
    ASSERT_TRUE(m_Device->ReadbackImage(image, 0, 0, 64, 64, 0, 0));
    EXPECT_TRUE(EncodeImageToPNGFile(image, TestOutputPath("texture-draw.png")));
    Destroy(t);
}

TEST(Texture3DTest, SizesChecksAndFirstSlice)
{
    Object* made = Texture3D::Produce(kMemTexture, kCreateObjectDefault);
    Texture3D* t = static_cast<Texture3D*>(made);
    ASSERT_TRUE(t->InitTexture(4, 4, 16, kTexFormatAlpha8, false));
    EXPECT_EQ(t->GetDataSize(), 256u);
    ASSERT_TRUE(t->InitTexture(4, 4, 16, kTexFormatAlpha8, true));
    EXPECT_EQ(t->GetDataSize(), 295u);
    GlesLog log;
    struct Case
    {
        int w, h, d, format;
        const char* error;
    } cases[] = {{4, 6, 8, kTexFormatAlpha8, "Texture3D has non-power of two size"},
                 {2048, 1, 1, kTexFormatRGBA32, "Texture3D has out of range width / height / depth"},
                 {4, 4, 4, kTexFormatDXT1, "Invalid texture format for Texture3D"}};
    for (const Case& c : cases)
    {
        EXPECT_FALSE(t->InitTexture(c.w, c.h, c.d, c.format, false));
        EXPECT_TRUE(log.Contains(c.error)) << c.error;
    }
    EXPECT_EQ(t->GetDataSize(), 295u); // the failed calls kept the data
    // 4 x 4 x 4 Alpha8: slice 0 all 100, slice 1 all 200: level 1 slice 0 averages them.
    ASSERT_TRUE(t->InitTexture(4, 4, 4, kTexFormatAlpha8, true));
    std::memset(t->GetData(), 100, 16);
    std::memset(t->GetData() + 16, 200, 16);
    t->RebuildMipMap();
    EXPECT_EQ(t->GetData()[64], 150);
    Image first(4, 4, kTexFormatAlpha8);
    EXPECT_TRUE(t->ExtractImage(first));
    EXPECT_EQ(first.GetImageData()[0], 100);
    t->Awake(2); // no 3D textures on this device: nothing uploads
    EXPECT_FALSE(t->IsUploaded());
    t->~Texture3D();
    VEXIL_FREE(kMemTexture, made);
}

TEST(TextureSettingsTest, EffectiveAnisotropyAndConsistency)
{
    GlesLog log;
    auto level = [](int filter, int aniso) {
        GLTextureSettings s;
        s.m_FilterMode = filter;
        s.m_Aniso = aniso;
        return EffectiveAnisoLevel(s);
    };
    SetAnisotropicFilteringModeForced(kAnisotropicEnable, true);
    EXPECT_EQ(level(1, 4), 4);
    EXPECT_EQ(level(1, 20), 16);
    EXPECT_EQ(level(1, 0), 1);
    EXPECT_EQ(level(0, 8), 1);
    SetAnisotropicFilteringMode(kAnisotropicForceEnable);
    EXPECT_EQ(level(1, 1), 9);
    EXPECT_EQ(level(1, 12), 12);
    SetAnisotropicFilteringMode(kAnisotropicDisable);
    EXPECT_EQ(level(2, 12), 1);
    SetGlobalAnisoLimits(0, 20);
    EXPECT_TRUE(log.Contains("gUserMinAniso < 1"));
    EXPECT_TRUE(log.Contains("gUserMaxAniso > 16"));
    EXPECT_EQ(level(1, 5), 5);
    SetAnisotropicFilteringModeForced(kAnisotropicEnable, true);
    GLTextureSettings s;
    s.m_FilterMode = 7;
    s.m_WrapMode = 5;
    TextureSettingsCheckConsistency(s);
    EXPECT_EQ(s.m_FilterMode, 2);
    EXPECT_EQ(s.m_WrapMode, 1);
    s.m_FilterMode = -3;
    TextureSettingsCheckConsistency(s);
    EXPECT_EQ(s.m_FilterMode, 0);
}
