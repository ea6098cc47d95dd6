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

namespace
{
// The display's main surface for the multisampling tests: a 64 x 64 renderbuffer of 4 samples.
RenderSurfaceBase s_MainSurface;
bool s_MainMultisampled = true;
RenderSurfaceHandle MainSurface()
{
    return &s_MainSurface;
}
bool MainMultisampled()
{
    return s_MainMultisampled;
}

// The position of the first call to the function at or after `from` (the call count when there is none).
size_t Find(const GlesCallRecorder& recorder, const char* function, size_t from = 0)
{
    const std::vector<GlesCall>& calls = recorder.Calls();
    for (size_t i = from; i < calls.size(); ++i)
        if (calls[i].Is(function))
            return i;
    return calls.size();
}

struct MainDisplayScope
{
    MainDisplayScope()
    {
        s_MainSurface = RenderSurfaceBase();
        s_MainSurface.colorSurface = true;
        s_MainSurface.width = s_MainSurface.height = 64;
        s_MainSurface.samples = 4;
        s_MainSurface.renderBuffer = 77;
        s_MainMultisampled = true;
        GfxDeviceGLES20::SetMainDisplayFunctions(&MainSurface, &MainMultisampled);
    }
    ~MainDisplayScope() { GfxDeviceGLES20::SetMainDisplayFunctions(nullptr, nullptr); }
};

// Mesa has no Apple multisampling: while this lives, the capability detection sees a GPU with it (extension,
// entry points, 4 samples) and no call reaches GL.
struct FakeAppleMultisampling
{
    GlesCallRecorder recorder{false};
    FakeAppleMultisampling()
    {
        recorder.FakeString(GL_RENDERER, "llvmpipe");
        recorder.FakeString(GL_VERSION, "OpenGL ES 2.0");
        recorder.FakeString(GL_EXTENSIONS, "GL_APPLE_framebuffer_multisample GL_EXT_discard_framebuffer");
        recorder.FakeInteger(GL_MAX_SAMPLES_APPLE, 4);
        recorder.FakeInteger(GL_FRAMEBUFFER_BINDING, 5);
        GlesLog quiet;
        InitGLES20Caps();
        recorder.Clear();
    }
};

// The real GPU's capabilities again, once the fake is gone.
void RestoreCaps()
{
    GlesLog quiet;
    ResetGraphicsCaps();
    InitGLES20Caps();
}
} // namespace

TEST_F(GLES20Surfaces, MultisampledScreenIsResolvedBeforeAGrab)
{
    MainDisplayScope display;
    const int destID = m_Device->CreateTextureID();
    RenderSurfaceHandle dest = m_Device->CreateRenderColorSurface(destID, 64, 64, 1, 1, kTexDim2D, 0, 0);
    ASSERT_TRUE(dest);
    const double destTexture = m_Device->GetNativeTextureID(destID);
    {
        FakeAppleMultisampling fake;
        GlesCallRecorder& recorder = fake.recorder;
        GraphicsCaps& caps = GetGraphicsCaps();
        ASSERT_TRUE(caps.hasAppleMSAA);
        ASSERT_EQ(caps.maxSamples, 4);
        RenderSurfaceHandle msaaTexture = m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), 8, 8, 4, 1,
                                                                             kTexDim2D, 0, 0);
        ASSERT_TRUE(msaaTexture);
        EXPECT_EQ(msaaTexture->samples, 4);

        struct Case
        {
            const char* name;
            bool appleMSAA;
            bool screenMultisampled;
            bool renderTextureBound;
            int rect[4];
            int resolves;
            int copies;
        } cases[] = {
            {"whole screen: straight into the texture", true, true, false, {0, 0, 64, 64}, 1, 0},
            {"part of the screen: through a temporary", true, true, false, {8, 8, 16, 16}, 1, 1},
            {"single-sampled screen", true, false, false, {8, 8, 16, 16}, 0, 1},
            {"no Apple multisampling", false, true, false, {0, 0, 64, 64}, 0, 1},
            {"a render texture with samples is copied from", true, true, true, {0, 0, 8, 8}, 0, 1},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            caps.hasAppleMSAA = c.appleMSAA;
            s_MainMultisampled = c.screenMultisampled;
            if (c.renderTextureBound)
                m_Device->SetRenderTarget(msaaTexture, nullptr);
            EXPECT_EQ(m_Device->CurrentTargetMultisampled(), c.renderTextureBound || c.screenMultisampled);
            recorder.Clear();
            m_Device->GrabIntoRenderTexture(dest, nullptr, c.rect[0], c.rect[1], c.rect[2], c.rect[3]);
            EXPECT_EQ(recorder.Count("glResolveMultisampleFramebufferAPPLE"), (size_t)c.resolves) << recorder.Describe();
            EXPECT_EQ(recorder.Count("glCopyTexSubImage2D"), (size_t)c.copies) << recorder.Describe();
            const size_t copy = Find(recorder, "glCopyTexSubImage2D");
            if (c.copies)
            {
                const GlesCall& call = recorder.Calls()[copy];
                EXPECT_EQ(call.Arg(4), c.rect[0]);
                EXPECT_EQ(call.Arg(5), c.rect[1]);
                EXPECT_EQ(call.Arg(6), c.rect[2]);
                EXPECT_EQ(call.Arg(7), c.rect[3]);
            }
            if (c.resolves)
            {
                // The main renderbuffer is read; the resolved texture is the destination's or a main-sized temporary
                // that is deleted after the copy, and the framebuffer bound before is bound again.
                bool readsMain = false;
                for (const GlesCall& call : recorder.Calls())
                    if (call.Is("glFramebufferRenderbuffer") && call.Arg(0) == GL_READ_FRAMEBUFFER_APPLE &&
                        call.Arg(1) == GL_COLOR_ATTACHMENT0 && call.Arg(3) == 77)
                        readsMain = true;
                EXPECT_TRUE(readsMain);
                const GlesCall& attach = recorder.Calls()[Find(recorder, "glFramebufferTexture2D")];
                EXPECT_EQ(attach.Arg(0), GL_DRAW_FRAMEBUFFER_APPLE);
                if (c.copies)
                {
                    EXPECT_NE(attach.Arg(3), destTexture);
                    EXPECT_EQ(recorder.Count("glGenTextures"), 1u);
                    EXPECT_EQ(recorder.Count("glDeleteTextures"), 1u);
                    EXPECT_LT(Find(recorder, "glResolveMultisampleFramebufferAPPLE"), copy);
                    EXPECT_LT(copy, Find(recorder, "glDeleteTextures"));
                }
                else
                    EXPECT_EQ(attach.Arg(3), destTexture);
                const GlesCall& last = recorder.Calls().back();
                EXPECT_TRUE(last.Is("glBindFramebuffer") && last.Arg(0) == GL_FRAMEBUFFER && last.Arg(1) == 5)
                    << recorder.Describe();
            }
            if (c.renderTextureBound)
                m_Device->BindBackbuffer();
        }
        m_Device->DestroyRenderSurface(msaaTexture);
    }
    RestoreCaps();
    m_Device->DestroyRenderSurface(dest);
}

TEST_F(GLES20Surfaces, ResolvingAColourSurface)
{
    RenderSurfaceHandle dest = m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), 8, 8, 1, 1, kTexDim2D,
                                                                  0, 0);
    RenderSurfaceHandle depth = m_Device->CreateRenderDepthSurface(0, 8, 8, 1, kTexDim2D, 0, 2);
    {
        FakeAppleMultisampling fake;
        GlesCallRecorder& recorder = fake.recorder;
        GlesLog log;
        GraphicsCaps& caps = GetGraphicsCaps();
        RenderSurfaceBase samples; // a multisampled colour renderbuffer
        samples.colorSurface = true;
        samples.renderBuffer = 33;
        RenderSurfaceBase empty; // a colour surface without a renderbuffer
        empty.colorSurface = true;
        ASSERT_TRUE(dest && depth);
        struct Case
        {
            const char* name;
            bool appleMSAA;
            RenderSurfaceHandle source, destination;
            const char* warning;
            int resolves;
        } cases[] = {
            {"without Apple multisampling nothing happens", false, depth, dest, nullptr, 0},
            {"depth source", true, depth, dest, "RenderTexture: Resolving non-color surfaces.", 0},
            {"no source renderbuffer", true, &empty, dest, "RenderTexture: Resolving NULL buffers.", 0},
            {"no destination texture", true, &samples, &empty, "RenderTexture: Resolving NULL buffers.", 0},
            {"resolved", true, &samples, dest, nullptr, 1},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            caps.hasAppleMSAA = c.appleMSAA;
            caps.hasDiscardFramebuffer = true;
            caps.clearRenderTargetsOnBind = true;
            log.Clear();
            recorder.Clear();
            m_Device->ResolveColorSurface(c.source, c.destination);
            EXPECT_EQ(recorder.Count("glResolveMultisampleFramebufferAPPLE"), (size_t)c.resolves);
            if (c.warning)
                EXPECT_TRUE(log.Contains(c.warning));
            else
                EXPECT_TRUE(log.All().empty());
            if (c.resolves)
            {
                // The destination is cleared before the resolve on GPUs that want targets cleared; afterwards only
                // the samples are discarded, never the resolved colour.
                const size_t resolve = Find(recorder, "glResolveMultisampleFramebufferAPPLE");
                EXPECT_LT(Find(recorder, "glClear"), resolve);
                const size_t discard = Find(recorder, "glDiscardFramebufferEXT");
                ASSERT_LT(discard, recorder.Calls().size());
                EXPECT_GT(discard, resolve);
                EXPECT_EQ(recorder.Calls()[discard].Arg(0), GL_READ_FRAMEBUFFER_APPLE);
                EXPECT_EQ(recorder.Calls()[discard].Arg(2), GL_COLOR_ATTACHMENT0);
            }
            else
                EXPECT_TRUE(recorder.Calls().empty()) << recorder.Describe();
        }
    }
    RestoreCaps();
    m_Device->DestroyRenderSurface(dest);
    m_Device->DestroyRenderSurface(depth);
}
