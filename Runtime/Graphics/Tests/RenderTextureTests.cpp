#include "Runtime/Graphics/Tests/GraphicsTestSupport.h"

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"

namespace
{
RenderTexture* NewRenderTexture(int width, int height)
{
    RenderTexture* t = CreateObjectFromCode<RenderTexture>(kMemRenderer);
    t->Reset();
    t->SetWidth(width);
    t->SetHeight(height);
    t->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return t;
}
} // namespace

typedef TextureDrawTest RenderTextureTest;

TEST_F(RenderTextureTest, SizesAboveTheMaximum)
{
    GetGraphicsCaps().maxRenderTextureSize = 256;
    RenderTexture* npot = NewRenderTexture(300, 300);
    GlesLog log;
    EXPECT_FALSE(npot->Create());
    EXPECT_TRUE(log.Contains("RenderTexture.Create failed: requested size is too large."));
    RenderTexture* halved = NewRenderTexture(1024, 512);
    EXPECT_TRUE(halved->Create());
    EXPECT_EQ(halved->GetWidth(), 256);
    EXPECT_EQ(halved->GetHeight(), 128);
    DeleteObjectNow(npot);
    DeleteObjectNow(halved);
}

TEST_F(RenderTextureTest, ActivationClearAndReadBack)
{
    RenderTexture* t = NewRenderTexture(16, 8);
    EXPECT_TRUE(RenderTexture::SetActive(t));
    EXPECT_EQ(GetActiveRenderTexture(), t);
    EXPECT_FALSE(RenderTexture::SetActive(t)); // nothing changed
    int viewport[4];
    m_Device->GetViewport(viewport);
    EXPECT_EQ(viewport[2], 16);
    EXPECT_EQ(viewport[3], 8);
    ClearTo(1, 0, 0, 1);
    Image image(16, 8, kTexFormatRGBA32);
    ASSERT_TRUE(m_Device->ReadbackImage(image, 0, 0, 16, 8, 0, 0));
    EXPECT_TRUE(PixelNear(image.GetRowPtr(7) + 15 * 4, 255, 0, 0, 255, 0));
    // Releasing the active texture reports and leaves the back buffer active.
    GlesLog log;
    t->Release();
    EXPECT_TRUE(log.Contains("Releasing render texture that is set to be RenderTexture.active!"));
    EXPECT_EQ(GetActiveRenderTexture(), nullptr);
    EXPECT_FALSE(t->IsCreated());
    // Drawn as a texture after rendering into it; the back buffer gets the installed window viewport back.
    EXPECT_TRUE(RenderTexture::SetActive(t));
    ClearTo(0, 1, 0, 1);
    SetBackBufferViewportQuery([](int rect[4]) {
        rect[0] = rect[1] = 0;
        rect[2] = rect[3] = 64;
        return true;
    });
    RenderTexture::SetActive(nullptr);
    SetBackBufferViewportQuery(nullptr);
    m_Device->GetViewport(viewport);
    EXPECT_EQ(viewport[2], 64);
    t->SetFilterMode(kTexFilterNearest);
    DrawTexture(t->GetTextureID());
    EXPECT_TRUE(PixelNear(Pixel(32, 32).data(), 0, 255, 0, 255, 0));
    DeleteObjectNow(t);
}

TEST_F(RenderTextureTest, SettersAndMemory)
{
    RenderTexture* t = NewRenderTexture(256, 256);
    EXPECT_EQ(t->GetRuntimeMemorySize(), 256 * 256 * 8);
    GlesLog log;
    t->SetAntiAliasing(3);
    EXPECT_TRUE(log.Contains("Invalid antiAliasing value (must be 1, 2, 4 or 8)"));
    ASSERT_TRUE(t->Create());
    t->SetWidth(128);
    EXPECT_TRUE(log.Contains("Resizing of render texture that is loaded not supported!"));
    EXPECT_EQ(t->GetWidth(), 256);
    DeleteObjectNow(t);
    RenderTexture* npot = CreateObjectFromCode<RenderTexture>(kMemRenderer);
    npot->SetWidth(300);
    npot->SetHeight(200);
    npot->GetSettings().m_WrapMode = kTexWrapRepeat;
    npot->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
    EXPECT_EQ(npot->GetWrapMode(), kTexWrapClamp);
    DeleteObjectNow(npot);
}

TEST_F(RenderTextureTest, TemporaryPool)
{
    CreateTempBufferPool();
    TempBufferPool& pool = *GetTempBufferPool();
    RenderTexture* a = pool.GetTempBuffer(64, 64, 2, 0, 0, 0, 1);
    ASSERT_TRUE(a);
    EXPECT_STREQ(a->GetName(), "TempBuffer 1");
    pool.ReleaseTempBuffer(a);
    EXPECT_EQ(pool.GetTempBuffer(64, 64, 2, 0, 0, 0, 1), a);
    RenderTexture* b = pool.GetTempBuffer(64, 64, 2, 0, 0, 0, 2);
    ASSERT_TRUE(b);
    EXPECT_STREQ(b->GetName(), "TempBuffer 2");
    EXPECT_EQ(pool.GetTempBuffer(64, 64, 2, 0, 0, 0, 3), nullptr);
    EXPECT_EQ(pool.GetTempBuffer(0, 64, 2, 0, TempBufferPool::kCubemap, 0, 1), nullptr);
    EXPECT_EQ(pool.GetTempBuffer(0, 0, 2, 0, 0, 0, 1), nullptr); // no current camera
    pool.ReleaseTempBuffer(a);
    GlesLog log;
    pool.ReleaseTempBuffer(a);
    EXPECT_TRUE(log.Contains("Attempting to release RenderTexture that were not gotten as a temp buffer"));
    const int id = a->GetInstanceID();
    for (int i = 0; i < 15; ++i)
        pool.GarbageCollect(15);
    EXPECT_NE(FindLoadedObject(id), nullptr);
    pool.GarbageCollect(15);
    EXPECT_EQ(FindLoadedObject(id), nullptr);
    pool.ReleaseAll();
    EXPECT_EQ(pool.GetTakenCount(), 0);
    DestroyTempBufferPool();
}
