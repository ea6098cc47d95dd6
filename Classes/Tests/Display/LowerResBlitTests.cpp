#include "Runtime/GfxDevice/GLES20/Tests/GlesTestSupport.h"

#include "Classes/ScreenManagerIPhone.h"
#include "Classes/Vexil/DisplayGlue.h"
#include "Classes/Vexil/DisplayManager.h"
#include "Platform/AppKit/DeviceProfile.h"
#include "Classes/Vexil/LowerResBlit.h"
#include "Platform/CoreVideo/CoreVideo.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/ImageBlit.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Tests/SceneTestClasses.h"
#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Shaders/Asset/Shader.h"

namespace
{
class DisplayEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        InitializeObjectSystem();
        RegisterSceneClassesForTests();
        if (!IsClassDeclared(kClassCamera))
            AddClassRegistration(kClassCamera, &Camera::RegisterClass, nullptr, nullptr, nullptr);
        RegisterShaderClasses();
        AddClassRegistration(kClassTexture, &Texture::RegisterClass, nullptr, nullptr, nullptr);
        AddClassRegistration(kClassTexture2D, &Texture2D::RegisterClass, nullptr, nullptr, nullptr);
        RegisterMaterialClass();
        InitializeClassTable();
        InitializeManagerClassIds();
        InitializeMessageRegistry();
        RunClassStaticInits();
        CreateRenderManager();
    }
};
::testing::Environment* const s_Screen = ::testing::AddGlobalTestEnvironment(new GlesScreenEnvironment());
::testing::Environment* const s_Objects = ::testing::AddGlobalTestEnvironment(new DisplayEnvironment());

const char* const kBlitCopy = "Shader \"Hidden/BlitCopy\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } "
                              "SubShader { Pass { Cull Off ZWrite Off ZTest Always "
                              "SetTexture [_MainTex] { combine texture } } } }";

// A colour framebuffer of its own, standing in for a display's system buffer.
struct Framebuffer
{
    GLuint fbo = 0, rb = 0;
    Framebuffer(int w, int h)
    {
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, w, h);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
    }
    ~Framebuffer()
    {
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &rb);
    }
};

// A texture target of w x h whose quadrants are cleared to red, green, blue and white (from the bottom left,
// counter-clockwise).
GLuint QuadrantTarget(int w, int h)
{
    GLuint texture = 0, fbo = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const float colors[4][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    const int corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    glEnable(GL_SCISSOR_TEST);
    for (int i = 0; i < 4; ++i)
    {
        glScissor(corners[i][0] * w / 2, corners[i][1] * h / 2, w / 2, h / 2);
        glClearColor(colors[i][0], colors[i][1], colors[i][2], colors[i][3]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    glDeleteFramebuffers(1, &fbo);
    return texture;
}

std::vector<uint8_t> ReadPixel(int x, int y)
{
    std::vector<uint8_t> rgba(4);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

struct LowerResBlitTest : GlesDeviceTest
{
    Shader* blit = nullptr;
    void SetUp() override
    {
        GlesDeviceTest::SetUp();
        blit = CreateObjectFromCode<Shader>();
        blit->SetScript(kBlitCopy);
        blit->SetName("Hidden/BlitCopy");
    }
    void TearDown() override
    {
        DeleteObjectNow(blit);
        GlesDeviceTest::TearDown();
    }
};

// The bound 640 x 960 framebuffer shows the quadrant target scaled up: red, green, blue and white at the quadrants'
// centres (counter-clockwise from the bottom left).
void ExpectQuadrantsOnScreen()
{
    const struct
    {
        int x, y;
        uint8_t r, g, b;
    } centres[] = {{160, 240, 255, 0, 0}, {480, 240, 0, 255, 0}, {480, 720, 0, 0, 255}, {160, 720, 255, 255, 255}};
    for (const auto& c : centres)
    {
        const std::vector<uint8_t> p = ReadPixel(c.x, c.y);
        EXPECT_NEAR(c.r, p[0], 1) << c.x << "," << c.y << ": " << PixelText(p);
        EXPECT_NEAR(c.g, p[1], 1) << c.x << "," << c.y << ": " << PixelText(p);
        EXPECT_NEAR(c.b, p[2], 1) << c.x << "," << c.y << ": " << PixelText(p);
    }
}
} // namespace

TEST(RectToViewport, RoundsEdgesToTheNearestPixel)
{
    const struct
    {
        Rectf rect;
        RectInt pixels;
    } cases[] = {
        {Rectf(0, 0, 640, 960), RectInt(0, 0, 640, 960)},
        {Rectf(0.4f, 0.6f, 10.2f, 10.2f), RectInt(0, 1, 11, 10)},
        {Rectf(1.5f, 2.5f, 1.0f, 0.9f), RectInt(2, 3, 1, 0)},
        {Rectf(-0.6f, 0, 0.2f, 1), RectInt(-1, 0, 1, 1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.pixels, RectToViewport(c.rect)) << c.rect.x << "," << c.rect.y;
}

TEST_F(LowerResBlitTest, TargetQuadrantsReachTheScreenAtItsSize)
{
    const GLuint target = QuadrantTarget(320, 480);
    Framebuffer screen(640, 960);
    GetRenderManager().SetWindowRect(Rectf(0, 0, 320, 480));
    m_Device->SetViewport(0, 0, 320, 480);
    glBindFramebuffer(GL_FRAMEBUFFER, screen.fbo);

    BlitTargetToSystem(target, 320, 480, 640, 960);

    ExpectQuadrantsOnScreen();
    // The window rectangle and viewport are the caller's again.
    EXPECT_EQ(Rectf(0, 0, 320, 480), GetRenderManager().GetWindowRect());
    int viewport[4];
    m_Device->GetViewport(viewport);
    EXPECT_EQ(320, viewport[2]);
    EXPECT_EQ(480, viewport[3]);
    glBindFramebuffer(GL_FRAMEBUFFER, GetMainScreenFramebuffer());
    glDeleteTextures(1, &target);
}

TEST_F(LowerResBlitTest, BlitsOfTwoSizesShareOneWrapper)
{
    const GLuint small = QuadrantTarget(32, 16);
    const GLuint large = QuadrantTarget(64, 128);
    Framebuffer screen(64, 64);
    glBindFramebuffer(GL_FRAMEBUFFER, screen.fbo);

    BlitTargetToSystem(small, 32, 16, 64, 64);
    LowerResBlitTexture* wrapper = GetLowerResBlitTexture();
    ASSERT_NE(nullptr, wrapper);
    EXPECT_EQ(13, wrapper->GetHideFlags());
    EXPECT_EQ(32, wrapper->GetDataWidth());
    EXPECT_FLOAT_EQ(1.0f / 16, wrapper->GetTexelSizeY());

    BlitTargetToSystem(large, 64, 128, 64, 64);
    EXPECT_EQ(wrapper, GetLowerResBlitTexture());
    EXPECT_EQ(128, wrapper->GetDataHeight());
    EXPECT_FLOAT_EQ(1.0f / 64, wrapper->GetTexelSizeX());
    EXPECT_EQ((int)large, m_Device->GetNativeTextureID(wrapper->GetTextureID()));
    EXPECT_EQ(0, wrapper->CountMipmaps() - 1);
    EXPECT_FALSE(wrapper->HasMipMap());
    glBindFramebuffer(GL_FRAMEBUFFER, GetMainScreenFramebuffer());
    glDeleteTextures(1, &small);
    glDeleteTextures(1, &large);
}

TEST_F(LowerResBlitTest, WithoutTheCopyShaderNothingIsDrawn)
{
    DeleteObjectNow(blit);
    blit = CreateObjectFromCode<Shader>();
    EXPECT_FALSE(BlitWithCopyMaterial(0));
}

TEST(DetachCamerasFromDisplay, ResetsOnlyTheCamerasDrawingIntoThatDisplay)
{
    RenderSurfaceBase color, depth, mainColor;
    GameObject* a = CreateGameObjectWithComponents("A", true, 0, {"Transform", "Camera"});
    GameObject* b = CreateGameObjectWithComponents("B", true, 0, {"Transform", "Camera"});
    GameObject* c = CreateGameObjectWithComponents("C", true, 0, {"Transform", "Camera"});
    Camera* onColor = a->QueryComponent<Camera>();
    Camera* onDepth = b->QueryComponent<Camera>();
    Camera* onMain = c->QueryComponent<Camera>();
    onColor->SetTargetBuffers(&color, nullptr);
    onDepth->SetTargetBuffers(&mainColor, &depth);
    onMain->SetTargetBuffers(&mainColor, nullptr);

    DetachCamerasFromDisplay(&color, &depth);
    EXPECT_EQ(nullptr, onColor->GetTargetColorBuffer());
    EXPECT_EQ(nullptr, onDepth->GetTargetColorBuffer());
    EXPECT_EQ(nullptr, onDepth->GetTargetDepthBuffer());
    EXPECT_EQ(&mainColor, onMain->GetTargetColorBuffer());
    for (GameObject* go : {a, b, c})
        DestroyObjectImmediate(go);
}

namespace
{
// A phone whose main screen is 320 x 480 points at scale 2 (640 x 960 pixels), with its display manager.
struct DisplayTest : LowerResBlitTest
{
    void SetUp() override
    {
        LowerResBlitTest::SetUp();
        DeviceProfile profile;
        profile.screenWidthPoints = 320;
        profile.screenHeightPoints = 480;
        profile.screenScale = 2.0f;
        SetDeviceProfile(profile);
        Screen::ResetForTests();
        QuerySurfaceExtensions();
        DisplayManager::Initialize();
    }
    void TearDown() override
    {
        DisplayManager::Destroy();
        Screen::ResetForTests();
        ResetDeviceProfile();
        MakeGLContextCurrent(GetMainGLContext());
        glBindFramebuffer(GL_FRAMEBUFFER, GetMainScreenFramebuffer());
        m_Device->SetDefaultFramebuffer(GetMainScreenFramebuffer());
        LowerResBlitTest::TearDown();
    }
    DisplayConnection& Main() { return *DisplayManager::Instance().GetMainDisplay(); }
};

RenderingSurfaceParams Params(int msaa, int w, int h)
{
    RenderingSurfaceParams params;
    params.msaaSamples = msaa;
    params.renderW = w;
    params.renderH = h;
    return params;
}

// Clears the four quadrants of the bound w x h framebuffer to red, green, blue and white.
void ClearQuadrants(int w, int h)
{
    const float colors[4][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    const int corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    glEnable(GL_SCISSOR_TEST);
    for (int i = 0; i < 4; ++i)
    {
        glScissor(corners[i][0] * w / 2, corners[i][1] * h / 2, w / 2, h / 2);
        glClearColor(colors[i][0], colors[i][1], colors[i][2], colors[i][3]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
}
} // namespace

TEST_F(DisplayTest, AMainDisplayMadeReadyHasOnlyItsSystemBuffer)
{
    EXPECT_EQ(1u, DisplayManager::Instance().DisplayCount());
    DisplayConnection& main = Main();
    EXPECT_FALSE(main.HasView());
    PrepareDisplay(main);
    const VexilRenderingSurface& s = main.GetSurface();
    EXPECT_NE(nullptr, s.context);
    EXPECT_NE(0u, s.systemFB);
    EXPECT_EQ(0u, s.targetFB);
    EXPECT_EQ(0u, s.msaaFB);
    EXPECT_EQ(640u, s.systemW);
    EXPECT_EQ(960u, s.targetH);
    EXPECT_EQ(0x8058u, s.colorFormat);
    EXPECT_EQ(0x88F0u, s.depthFormat); // 24-bit depth with packed stencil
    ASSERT_NE(nullptr, s.vexilColorBuffer);
    EXPECT_EQ(s.systemColorRB, s.vexilColorBuffer->renderBuffer);
    EXPECT_EQ(s.depthRB, s.vexilDepthBuffer->renderBuffer);

    // This driver has no multisampling extension: a request of two samples stores none.
    main.RecreateSurface(Params(2, -1, -1));
    EXPECT_EQ(0, main.GetSurface().msaaSamples);
    EXPECT_EQ(0u, main.GetSurface().msaaFB);
}

TEST_F(DisplayTest, ALowerRenderingResolutionReachesTheScreenThroughTheBlit)
{
    GlesLog log;
    DisplayConnection& main = Main();
    PrepareDisplay(main);
    main.RecreateSurface(Params(0, 320, 480));
    VexilRenderingSurface& s = main.GetSurface();
    ASSERT_NE(0u, s.targetFB);
    EXPECT_EQ(320u, s.targetW);
    EXPECT_EQ(640u, s.systemW);

    MakeGLContextCurrent(s.context);
    BindMainFramebuffer(s);
    ClearQuadrants(320, 480);
    main.Present();
    EXPECT_EQ(1, main.GetPresentCount());

    MakeGLContextCurrent(s.context);
    glBindFramebuffer(GL_FRAMEBUFFER, s.systemFB);
    ExpectQuadrantsOnScreen();
    EXPECT_FALSE(log.Contains("OpenGLES error")) << (log.All().empty() ? "" : log.All()[0]);
}

TEST_F(DisplayTest, SecondScreensFollowConnectsAndRequestsWaitForTheirPresent)
{
    Screen* external = Screen::Connect(100, 50, 1);
    DisplayManager& manager = DisplayManager::Instance();
    ASSERT_TRUE(manager.DisplayAvailable(external));
    EXPECT_EQ(2u, manager.DisplayCount());
    DisplayConnection& second = *manager.GetDisplay(external);
    PrepareDisplay(second);
    EXPECT_EQ(100u, second.GetSurface().systemW);
    EXPECT_EQ(0u, second.GetSurface().targetFB);

    second.RequestRenderingResolution(50, 20);
    EXPECT_EQ(100u, second.GetSurface().targetW); // waits for the present
    manager.PresentAllButMain();
    EXPECT_EQ(50u, second.GetSurface().targetW);
    EXPECT_NE(0u, second.GetSurface().targetFB);
    EXPECT_EQ(50.0f, second.GetRequestedWidth());

    // (0, 0) and negative sizes stand for the system size.
    const float requests[][2] = {{0, 0}, {-5, -1}};
    for (const auto& r : requests)
    {
        second.RequestRenderingResolution(60, 30);
        manager.PresentAllButMain();
        second.RequestRenderingResolution(r[0], r[1]);
        manager.PresentAllButMain();
        EXPECT_EQ(100u, second.GetSurface().targetW) << r[0];
        EXPECT_EQ(50u, second.GetSurface().targetH) << r[0];
        EXPECT_EQ(0u, second.GetSurface().targetFB) << r[0];
    }
    EXPECT_EQ(0, Main().GetPresentCount());
}

TEST_F(DisplayTest, DisconnectingAScreenResetsOnlyTheCamerasOnItsBuffers)
{
    PrepareDisplay(Main());
    Screen* used = Screen::Connect(200, 100, 1);
    Screen* unused = Screen::Connect(300, 100, 1);
    DisplayManager& manager = DisplayManager::Instance();
    DisplayConnection& second = *manager.GetDisplay(used);
    PrepareDisplay(second);
    EXPECT_EQ(nullptr, manager.GetDisplay(unused)->GetSurface().context);

    GameObject* a = CreateGameObjectWithComponents("OnSecond", true, 0, {"Transform", "Camera"});
    GameObject* b = CreateGameObjectWithComponents("OnMain", true, 0, {"Transform", "Camera"});
    Camera* onSecond = a->QueryComponent<Camera>();
    Camera* onMain = b->QueryComponent<Camera>();
    onSecond->SetTargetBuffers(second.GetSurface().vexilColorBuffer, second.GetSurface().vexilDepthBuffer);
    onMain->SetTargetBuffers(Main().GetSurface().vexilColorBuffer, Main().GetSurface().vexilDepthBuffer);

    Screen::Disconnect(unused);
    EXPECT_EQ(2u, manager.DisplayCount());
    EXPECT_NE(nullptr, onSecond->GetTargetColorBuffer());

    Screen::Disconnect(used);
    EXPECT_EQ(1u, manager.DisplayCount());
    EXPECT_FALSE(manager.DisplayAvailable(used));
    EXPECT_EQ(nullptr, onSecond->GetTargetColorBuffer());
    EXPECT_EQ(nullptr, onSecond->GetTargetDepthBuffer());
    EXPECT_EQ(Main().GetSurface().vexilColorBuffer, onMain->GetTargetColorBuffer());
    for (GameObject* go : {a, b})
        DestroyObjectImmediate(go);
}

namespace
{
int TargetSettingThree()
{
    return 3;
}
int OldGeneration()
{
    return 0;
}
} // namespace

// The player's start-up on the main display: setting 3 renders at three quarters of the 640 x 960 screen into an
// off-screen target, each present draws it onto the screen with one blit, and a resolution request reaches the
// surface at the next frame while scripts keep seeing the screen's size.
TEST_F(DisplayTest, TheMainDisplayStartsAtTheTargetResolutionAndPresentsThroughOneBlit)
{
    GlesLog log;
    DisplaySettingsSource source;
    source.targetResolution = TargetSettingThree;
    source.deviceGeneration = OldGeneration;
    SetDisplaySettingsSource(source);
    InstallPhoneScreenManager();
    CreateScreenManager();
    ASSERT_NE(nullptr, GetPhoneScreenManager());

    int width = 0, height = 0, api = 0;
    ASSERT_TRUE(CreateEngineContext(width, height, api));
    EXPECT_EQ(480, width);
    EXPECT_EQ(720, height);
    EXPECT_EQ(2, api);
    GetPhoneScreenManager()->SetNativeResolution(width, height);
    GetPhoneScreenManager()->SetScreenOrientation(1);
    const bool npot = GetGraphicsCaps().npotRenderTextures;
    GetGraphicsCaps().npotRenderTextures = true;

    EXPECT_FALSE(IsMainDisplayInited());
    RecreateMainDisplaySurfaceIfNeeded(true); // before the main display is initialised: nothing
    EXPECT_EQ(0u, Main().GetSurface().systemFB);
    InitMainDisplay();
    const VexilRenderingSurface& s = Main().GetSurface();
    EXPECT_TRUE(s.allowScreenshot);
    EXPECT_EQ(640u, s.systemW);
    EXPECT_EQ(480u, s.targetW);
    EXPECT_EQ(720u, s.targetH);
    ASSERT_NE(0u, s.targetFB);
    int viewport[4];
    m_Device->GetViewport(viewport);
    EXPECT_EQ(640, viewport[2]);

    // Three frames: one blit draw each.
    for (int frame = 0; frame < 3; ++frame)
    {
        m_Device->GetFrameStats().ResetFrame();
        PresentMainDisplaySurface();
        EXPECT_EQ(1, m_Device->GetFrameStats().Frame().drawCalls) << frame;
    }
    EXPECT_EQ(3, Main().GetPresentCount());

    // Nothing changed: no rebuild. A script's request is applied by the screen manager, then the surface follows.
    const uint32_t target = s.targetFB;
    RecreateMainDisplaySurfaceIfNeeded(false);
    EXPECT_EQ(target, s.targetFB);
    GetScreenManager().RequestResolution(320, 480, 1, -1);
    GetScreenManager().ApplyRequestedResolution();
    RecreateMainDisplaySurfaceIfNeeded(false);
    EXPECT_EQ(320u, s.targetW);
    EXPECT_EQ(480u, s.targetH);
    EXPECT_EQ(640u, s.systemW); // what scripts read as the rendering size
    EXPECT_FALSE(log.Contains("OpenGLES error")) << (log.All().empty() ? "" : log.All()[0]);

    GetGraphicsCaps().npotRenderTextures = npot;
    ResetMainDisplayForTests();
    SetDisplaySettingsSource(DisplaySettingsSource());
    DestroyScreenManager();
    SetScreenManagerFactory(nullptr);
}

// A readable target: with the texture cache the target is a cache texture over a BGRA pixel buffer, also at the
// system size; what is drawn reaches the buffer when the cache is flushed, and the present still blits it.
TEST_F(DisplayTest, AReadableTargetIsReadBackIntoItsPixelBuffer)
{
    GlesLog log;
    DisplayConnection& main = Main();
    PrepareDisplay(main);
    RenderingSurfaceParams params = Params(0, -1, -1);
    params.useCVTextureCache = true;
    main.RecreateSurface(params);
    VexilRenderingSurface& s = main.GetSurface();
    ASSERT_NE(nullptr, s.cvTextureCache);
    ASSERT_NE(nullptr, s.cvPixelBuffer);
    ASSERT_NE(0u, s.targetFB);
    EXPECT_EQ(CacheTextureName(s.cvTextureCacheTexture), s.targetColorRT);
    EXPECT_EQ(640, s.cvPixelBuffer->width);

    MakeGLContextCurrent(s.context);
    BindMainFramebuffer(s);
    ClearQuadrants(640, 960);
    FlushTextureCache(s.cvTextureCache);
    // BGRA, top row first: the top-left quadrant is white, the bottom-left red (B 0, G 0, R 255).
    const std::vector<uint8_t>& bytes = s.cvPixelBuffer->bytes;
    const size_t topLeft = (10 * 640 + 10) * 4, bottomLeft = ((size_t)950 * 640 + 10) * 4;
    EXPECT_EQ(255, bytes[topLeft + 0]);
    EXPECT_EQ(255, bytes[topLeft + 2]);
    EXPECT_EQ(0, bytes[bottomLeft + 0]);
    EXPECT_EQ(255, bytes[bottomLeft + 2]);

    // A pending request keeps the readable target.
    main.RequestRenderingResolution(320, 480);
    main.Present();
    EXPECT_NE(nullptr, s.cvTextureCache);
    EXPECT_EQ(320, s.cvPixelBuffer->width);
    EXPECT_FALSE(log.Contains("OpenGLES error")) << (log.All().empty() ? "" : log.All()[0]);
    EXPECT_FALSE(log.Contains("Error at CVOpenGLES"));
}
