#include "Runtime/GfxDevice/GLES20/Tests/GlesTestSupport.h"

typedef GlesDeviceTest GLES20Surfaces;

namespace
{
void UseTexture(GfxDeviceGLES20& device, int textureID, TextureStageDesc& stage, TextureCombinersHandle& combiners)
{
    stage.colorCombiner = stage.alphaCombiner = 0x1010000u; // texture
    combiners.count = 1;
    combiners.stages = &stage;
    TexEnv env;
    env.textureID = textureID;
    env.dimension = kTexDim2D;
    uint8_t record[80];
    env.FillDeviceRecord(record);
    TextureBinding binding;
    std::memcpy(&binding, record, sizeof(binding));
    device.SetTextureCombinersThreadable(&combiners, &binding, nullptr);
}
} // namespace

TEST_F(GLES20Surfaces, RenderIntoATextureThenDrawIt)
{
    const int colorID = m_Device->CreateTextureID();
    RenderSurfaceHandle color = m_Device->CreateRenderColorSurface(colorID, 16, 16, 1, 1, kTexDim2D, 0, 0);
    RenderSurfaceHandle depth = m_Device->CreateRenderDepthSurface(0, 16, 16, 1, kTexDim2D, 0, 2);
    ASSERT_TRUE(color && depth);
    EXPECT_TRUE(m_Device->SetRenderTarget(color, depth));
    {
        GlesCallRecorder recorder;
        EXPECT_FALSE(m_Device->SetRenderTarget(color, depth));
        EXPECT_TRUE(recorder.Calls().empty());
    }
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(0), color);
    EXPECT_EQ(m_Device->GetBackBufferDepthSurface()->format, 2); // the screen has 24 depth bits
    m_Device->SetViewport(0, 0, 16, 16);
    ClearTo(0, 1, 0, 1);

    RenderSurfaceHandle back = m_Device->GetBackBufferColorSurface();
    EXPECT_TRUE(m_Device->SetRenderTarget(back, m_Device->GetBackBufferDepthSurface()));
    m_Device->SetViewport(0, 0, 64, 64);
    ClearTo(0, 0, 1, 1);
    TextureStageDesc stage;
    TextureCombinersHandle combiners;
    UseTexture(*m_Device, colorID, stage, combiners);
    const float white[4] = {1, 1, 1, 1};
    m_Device->SetColor(white);
    Quad(-1, -1, 0, 0);
    EXPECT_EQ(PixelText(Pixel(16, 16)), "0,255,0,255");
    EXPECT_EQ(PixelText(Pixel(48, 48)), "0,0,255,255");

    m_Device->DestroyRenderSurface(color);
    m_Device->DestroyRenderSurface(depth);
    EXPECT_EQ(color, nullptr);
    EXPECT_EQ(m_Device->GetNativeTextureID(colorID), 0);
    EXPECT_EQ(m_Device->GetFramebufferCacheSize(), 0u);
}

TEST_F(GLES20Surfaces, DestroyingASurfaceDeletesEveryFramebufferItWasPartOf)
{
    GlesLog log;
    RenderSurfaceHandle color = m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), 8, 8, 1, 1, kTexDim2D,
                                                                   0, 0);
    RenderSurfaceHandle depthA = m_Device->CreateRenderDepthSurface(0, 8, 8, 1, kTexDim2D, 0, 1);
    RenderSurfaceHandle depthB = m_Device->CreateRenderDepthSurface(0, 8, 8, 1, kTexDim2D, 0, 2);
    m_Device->SetRenderTarget(color, depthA);
    m_Device->SetRenderTarget(color, depthB);
    EXPECT_EQ(m_Device->GetFramebufferCacheSize(), 2u);
    m_Device->DestroyRenderSurface(color); // still bound: reported, and the screen is bound again
    EXPECT_TRUE(log.Contains("RenderTexture warning: Destroying active render texture. Switching to main context."));
    EXPECT_EQ(m_Device->GetFramebufferCacheSize(), 0u);
    EXPECT_TRUE(m_Device->GetActiveRenderColorSurface(0)->backBuffer);
    m_Device->DestroyRenderSurface(depthA);
    m_Device->DestroyRenderSurface(depthB);
    RenderSurfaceHandle none = nullptr;
    m_Device->DestroyRenderSurface(none);
    // Unsupported formats give no surface.
    EXPECT_EQ(m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), 8, 8, 1, 1, kTexDim2D, 3, 0), nullptr);
}

TEST_F(GLES20Surfaces, CubeFacesAndGrab)
{
    const int cubeID = m_Device->CreateTextureID();
    RenderSurfaceHandle cube = m_Device->CreateRenderColorSurface(cubeID, 8, 8, 1, 1, kTexDimCUBE, 0, 0);
    ASSERT_TRUE(cube);
    struct Case
    {
        int face;
        GLenum target;
    } cases[] = {{-1, GL_TEXTURE_CUBE_MAP_POSITIVE_X}, {2, GL_TEXTURE_CUBE_MAP_POSITIVE_Y},
                 {7, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z}};
    for (const Case& c : cases)
    {
        GlesCallRecorder recorder;
        m_Device->SetRenderTargets(1, &cube, nullptr, 0, c.face);
        bool attached = false;
        for (const GlesCall& call : recorder.Calls())
            if (call.Is("glFramebufferTexture2D") && call.Arg(2) == c.target)
                attached = true;
        EXPECT_TRUE(attached) << c.face;
    }
    m_Device->BindBackbuffer();
    m_Device->DestroyRenderSurface(cube);

    // Grab the screen's lower-left corner into a texture and draw it.
    const int grabID = m_Device->CreateTextureID();
    RenderSurfaceHandle grab = m_Device->CreateRenderColorSurface(grabID, 8, 8, 1, 1, kTexDim2D, 0, 0);
    ClearTo(1, 0, 0, 1);
    m_Device->GrabIntoRenderTexture(grab, nullptr, 0, 0, 8, 8);
    ClearTo(0, 0, 0, 1);
    TextureStageDesc stage;
    TextureCombinersHandle combiners;
    UseTexture(*m_Device, grabID, stage, combiners);
    const float white[4] = {1, 1, 1, 1};
    m_Device->SetColor(white);
    Quad(-1, -1, 1, 1);
    EXPECT_EQ(PixelText(Pixel(32, 32)), "255,0,0,255");
    m_Device->DestroyRenderSurface(grab);
}

TEST_F(GLES20Surfaces, SurfacesAroundDisplayBuffers)
{
    GLuint buffers[2];
    glGenRenderbuffers(2, buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, 8, 8);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, 8, 8);
    RenderSurfaceHandle color = m_Device->CreateColorSurfaceFromGL(nullptr, 0, buffers[0], 8, 8, true);
    RenderSurfaceHandle depth = m_Device->CreateDepthSurfaceFromGL(nullptr, 0, buffers[1], 8, 8, true);
    ASSERT_TRUE(color && depth);
    EXPECT_TRUE(m_Device->SetRenderTarget(color, depth));
    m_Device->SetViewport(0, 0, 8, 8);
    ClearTo(1, 0, 1, 1);
    EXPECT_EQ(PixelText(Pixel(4, 4)), "255,0,255,255");
    m_Device->BindBackbuffer();
    m_Device->SetViewport(0, 0, 64, 64);
    GfxDeviceGLES20::ReleaseSurfaceRecord(color);
    GfxDeviceGLES20::ReleaseSurfaceRecord(depth);
    EXPECT_EQ(color, nullptr);
    glDeleteRenderbuffers(2, buffers);
}
