#include "Runtime/Graphics/Tests/GraphicsTestSupport.h"

#include "Runtime/Audio/VideoTexture.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Image.h"

namespace
{
class ObjectEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { InitializeObjectSystem(); }
};
::testing::Environment* const s_Screen = ::testing::AddGlobalTestEnvironment(new GlesScreenEnvironment());
::testing::Environment* const s_Objects = ::testing::AddGlobalTestEnvironment(new ObjectEnvironment());

// A video texture whose frames the test writes; counts its updates.
class TestVideoTexture : public BaseVideoTexture
{
public:
    TestVideoTexture() : BaseVideoTexture(kMemTexture, kCreateObjectDefault) {}
    void Update() override { ++updates; }
    int updates = 0;
};

class VideoTexture : public TextureDeviceTest
{
};

TEST_F(VideoTexture, SizesFollowTheDevicesPowerOfTwoSupport)
{
    struct Case
    {
        int npot, width, height, textureWidth, textureHeight, paddedWidth, paddedHeight;
        float uvX, uvY;
    } cases[] = {
        {0, 640, 480, 1024, 512, 641, 481, 0.625f, 0.9375f},
        {1, 640, 480, 640, 480, 640, 480, 1.0f, 1.0f},
        {0, 16, 16, 16, 16, 16, 16, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        GetGraphicsCaps().npotTextures = c.npot;
        TestVideoTexture texture;
        texture.InitVideoMemory(c.width, c.height);
        EXPECT_EQ(texture.GetGLWidth(), c.textureWidth);
        EXPECT_EQ(texture.GetGLHeight(), c.textureHeight);
        EXPECT_EQ(texture.GetPaddedWidth(), c.paddedWidth);
        EXPECT_EQ(texture.GetPaddedHeight(), c.paddedHeight);
        EXPECT_FLOAT_EQ(texture.GetUVScaleX(), c.uvX);
        EXPECT_FLOAT_EQ(texture.GetUVScaleY(), c.uvY);
        EXPECT_TRUE(texture.GetUpdatedThisFrame());
    }
}

TEST_F(VideoTexture, FramesAreUploadedWithTheirEdgesRepeated)
{
    GetGraphicsCaps().npotTextures = 0;
    TestVideoTexture texture;
    texture.InitVideoMemory(3, 3); // texture 4 x 4, padded 4 x 4
    uint32_t* image = texture.GetImageBuffer();
    ASSERT_NE(image, nullptr);
    // ARGB32 bytes in memory: A, R, G, B.
    auto argb = [](uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
        return (uint32_t)a | (uint32_t)r << 8 | (uint32_t)g << 16 | (uint32_t)b << 24;
    };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            image[y * 4 + x] = argb(255, (uint8_t)(x * 100), (uint8_t)(y * 100), 7);
    texture.UploadTextureData();
    std::vector<uint8_t> pixels = ReadGLTexture(GLNameOf(texture.GetTextureID()), 4, 4);
    // Read back as RGBA: the pixel right of the image repeats its row's last pixel, the row above the last row.
    EXPECT_TRUE(PixelNear(&pixels[(0 * 4 + 2) * 4], 200, 0, 7, 255));
    EXPECT_TRUE(PixelNear(&pixels[(0 * 4 + 3) * 4], 200, 0, 7, 255));
    EXPECT_TRUE(PixelNear(&pixels[(3 * 4 + 1) * 4], 100, 200, 7, 255));
    EXPECT_TRUE(PixelNear(&pixels[(3 * 4 + 3) * 4], 200, 200, 7, 255));
    Image extracted(3, 3, kTexFormatRGBA32);
    ASSERT_TRUE(texture.ExtractImage(extracted));
    const uint8_t* p = extracted.GetImageData() + (1 * 3 + 2) * 4;
    EXPECT_TRUE(PixelNear(p, 200, 100, 7, 255));
}

TEST_F(VideoTexture, ModuleWideOperationsReachEveryTexture)
{
    TestVideoTexture a, b;
    a.Play();
    BaseVideoTexture::UpdateVideoTextures();
    EXPECT_EQ(a.updates, 1);
    EXPECT_EQ(b.updates, 0);
    BaseVideoTexture::PauseVideoTextures();
    EXPECT_FALSE(a.IsPlaying());
    a.Play();
    BaseVideoTexture::StopVideoTextures();
    EXPECT_FALSE(a.IsPlaying());
}

TEST(VideoPixelBufferCopy, RowsAreFlippedAndPaddedWithoutPowerOfTwoSupport)
{
    GetGraphicsCaps().npotTextures = 0;
    std::vector<uint32_t> frame = {1, 2, 3, 4, 5, 6}; // 3 x 2, rows top first
    VideoPixelBuffer buffer;
    buffer.width = 3;
    buffer.height = 2;
    buffer.bytesPerRow = 12;
    buffer.baseAddress = reinterpret_cast<const uint8_t*>(frame.data());
    std::vector<uint32_t> out(8, 0);
    int width = 0, height = 0;
    CopyPixelBuffer(buffer, width, height, out.data());
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(out, (std::vector<uint32_t>{4, 5, 6, 0, 1, 2, 3, 0}));
}
} // namespace
