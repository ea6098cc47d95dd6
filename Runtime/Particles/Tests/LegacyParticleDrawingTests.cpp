#include "Runtime/GfxDevice/GLES20/Tests/GlesTestSupport.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Cameras/RendererScene.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/IMGUI/Tests/VirtualClock.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Particles/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/Particles/Legacy/ParticleRenderer.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
std::vector<std::string>& DrawingLog()
{
    static std::vector<std::string> messages;
    return messages;
}

void RecordDrawingMessage(const std::string& message, const std::string&, LogType)
{
    DrawingLog().push_back(message);
}

// A camera at the origin looking along +z (near 1, far 100) on a 64 x 64 screen, and legacy emitters whose
// particles the tests place by hand.
class LegacyParticleDrawing : public GlesDeviceTest
{
protected:
    VirtualClock clock{10.0};
    TimeManager* time = nullptr;
    GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    std::vector<GameObject*> objects;
    Matrix4x4f view;

    void SetUp() override
    {
        GlesDeviceTest::SetUp();
        time = CreateObjectFromCode<TimeManager>();
        time->RestartClocks();
        SetManagerSlot(kTimeManager, time);
        time->AdvanceFrame();
        time->AdvanceFrame();
        CreateRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 64, 64));
        cameraObject = CreateGameObjectWithComponents("Camera", true, 0, {"Transform", "Camera"});
        camera = static_cast<Camera*>(cameraObject->FindComponentByClass(kClassCamera));
        camera->SetNear(1.0f);
        camera->SetFar(100.0f);
        GetRenderManager().SetCurrentCamera(camera);
        Matrix4x4f projection = camera->GetProjectionMatrix();
        m_Device->SetProjectionMatrix(projection);
        view = camera->GetWorldToCameraMatrix();
        m_Device->SetViewMatrix(view.GetPtr());
        DrawingLog().clear();
    }
    void TearDown() override
    {
        SetLogMessageHook(nullptr);
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            DestroyGameObjectHierarchy(**it);
        DestroyGameObjectHierarchy(*cameraObject);
        Renderer::UpdatePendingRenderers();
        GetRendererScene().EndFrame();
        GetRenderManager().SetCurrentCamera(nullptr);
        SetManagerSlot(kTimeManager, nullptr);
        DeleteObjectNow(time);
        GlesDeviceTest::TearDown();
    }
    // An emitter that emits nothing by itself, with a renderer.
    ParticleEmitter* MakeEmitter(const Vector3f& position = Vector3f(0, 0, 0))
    {
        GameObject* go =
            CreateGameObjectWithComponents("Legacy", true, 0, {"Transform", "EllipsoidParticleEmitter", "ParticleRenderer"});
        objects.push_back(go);
        go->QueryTransform()->SetPosition(position);
        ParticleEmitter* e = static_cast<ParticleEmitter*>(go->FindComponentDerivedFrom(kClassParticleEmitter));
        e->emit = false;
        e->GetInfo().worldSpace = true;
        return e;
    }
    static ParticleRenderer* RendererOf(ParticleEmitter* e)
    {
        return static_cast<ParticleRenderer*>(e->GetGameObjectPtr()->FindComponentByClass(kClassParticleRenderer));
    }
    static void Add(ParticleEmitter* e, const Vector3f& p, float size, ColorRGBA32 color, float energy = 1.0f,
                    float startEnergy = 1.0f)
    {
        LegacyParticle particle = {};
        particle.position = p;
        particle.size = size;
        particle.color = color;
        particle.energy = energy;
        particle.startEnergy = startEnergy;
        e->GetParticles().push_back(particle);
        e->GetInfo().Encapsulate(p);
    }
    Image Capture(const char* file)
    {
        Image image(64, 64, kImageFormatRGBA32);
        m_Device->CaptureScreenshot(0, 0, 64, 64, image.GetImageData());
        EncodeImageToPNGFile(image, TestOutputPath(file));
        return image;
    }
    static const uint8_t* At(Image& image, int x, int y) { return image.GetImageData() + (y * 64 + x) * 4; }
    // The screen pixel of a world point.
    std::pair<float, float> Project(const Vector3f& world) const
    {
        const Matrix4x4f worldToClip = camera->GetWorldToClipMatrix();
        Vector3f clip = worldToClip.MultiplyPoint3(world);
        const float w = worldToClip.m_Data[3] * world.x + worldToClip.m_Data[7] * world.y +
                        worldToClip.m_Data[11] * world.z + worldToClip.m_Data[15];
        clip = clip / w;
        return std::make_pair((clip.x * 0.5f + 0.5f) * 64.0f, (clip.y * 0.5f + 0.5f) * 64.0f);
    }
};
} // namespace

TEST_F(LegacyParticleDrawing, BillboardsLightTheirProjectedSquares)
{
    ParticleEmitter* e = MakeEmitter();
    ParticleRenderer* renderer = RendererOf(e);
    ASSERT_NE(nullptr, renderer);
    const Vector3f red(-2, 1, 10), green(2, -1, 20);
    Add(e, red, 2.0f, ColorRGBA32(255, 0, 0, 255));
    Add(e, green, 2.0f, ColorRGBA32(0, 255, 0, 255));

    ClearTo(0, 0, 0, 1);
    renderer->Render(0, nullptr);
    Image image = Capture("legacy-billboards.png");

    // A 2-unit square at depth d covers 2/d of the view's width at that depth (the camera sees 2 x tan(30 deg) x d).
    struct Expect
    {
        Vector3f world;
        int channel;
        float depth;
    } expects[] = {{red, 0, 10.0f}, {green, 1, 20.0f}};
    int lit[2] = {0, 0};
    for (const Expect& x : expects)
    {
        const auto c = Project(x.world);
        const uint8_t* p = At(image, int(c.first), int(c.second));
        EXPECT_EQ(255, p[x.channel]) << c.first << "," << c.second;
        EXPECT_EQ(0, p[2]);
    }
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const uint8_t* p = At(image, x, y);
            lit[0] += p[0] == 255 ? 1 : 0;
            lit[1] += p[1] == 255 ? 1 : 0;
        }
    const float widthPerUnit = 64.0f / (2.0f * std::tan(30.0f * 3.1415927f / 180.0f));
    for (int i = 0; i < 2; ++i)
    {
        const float side = 2.0f * widthPerUnit / expects[i].depth;
        EXPECT_NEAR(side * side, float(lit[i]), side * 4.0f + 4.0f) << i;
    }
}

TEST_F(LegacyParticleDrawing, SheetFramesFollowTheParticlesLife)
{
    ParticleEmitter* e = MakeEmitter();
    ParticleRenderer* renderer = RendererOf(e);
    renderer->xTile = 4;
    renderer->yTile = 2;
    renderer->cycles = 1.0f;
    renderer->BuildUVFrames();
    ASSERT_EQ(8, renderer->GetFrameCount());
    const Rectf f0 = renderer->GetFrames()[0];
    EXPECT_EQ(Rectf(0.0f, 0.5f, 0.25f, 0.5f), f0);
    EXPECT_EQ(Rectf(0.0f, 0.0f, 0.25f, 0.5f), renderer->GetFrames()[4]);
    EXPECT_EQ(Rectf(0.75f, 0.0f, 0.25f, 0.5f), renderer->GetFrames()[7]);

    Add(e, Vector3f(0, 0, 10), 1.0f, ColorRGBA32(255, 255, 255, 255), 0.5f, 1.0f); // half its life: frame 4
    Add(e, Vector3f(0, 0, 10), 1.0f, ColorRGBA32(255, 255, 255, 255), 1.0f, 1.0f); // newborn: frame 0
    std::vector<LegacyParticleVertex> v(8);
    ASSERT_TRUE(renderer->BuildVertices(*e, view, v.data()));
    // c0 (x, y + h), c1 (x + w, y + h), c2 (x + w, y), c3 (x, y).
    EXPECT_EQ(0.0f, v[3].uv[0]);
    EXPECT_EQ(0.0f, v[3].uv[1]);
    EXPECT_EQ(0.25f, v[1].uv[0]);
    EXPECT_EQ(0.5f, v[1].uv[1]);
    EXPECT_EQ(0.5f, v[4 + 3].uv[1]);
    EXPECT_EQ(1.0f, v[4 + 1].uv[1]);
    EXPECT_EQ(Vector3f(0, 0, 1), v[0].normal);

    // 2.5 cycles over 4 frames: total 10 steps taken mod 4.
    renderer->xTile = 4;
    renderer->yTile = 1;
    renderer->cycles = 2.5f;
    renderer->BuildUVFrames();
    e->GetParticles()[0].energy = 0.35f; // truncate(0.65 x 10) = 6: frame 2
    ASSERT_TRUE(renderer->BuildVertices(*e, view, v.data()));
    EXPECT_EQ(0.5f, v[3].uv[0]);
}

TEST_F(LegacyParticleDrawing, OversizedSheetIsReportedAndDrawnAsOneTile)
{
    SetLogMessageHook(&RecordDrawingMessage);
    ParticleEmitter* e = MakeEmitter();
    ParticleRenderer* renderer = RendererOf(e);
    renderer->xTile = 100000;
    renderer->yTile = 100000;
    renderer->BuildUVFrames();
    EXPECT_EQ(0, renderer->GetFrameCount());
    ASSERT_EQ(1u, DrawingLog().size());
    EXPECT_NE(std::string::npos, DrawingLog()[0].find("100000 x 100000"));
    Add(e, Vector3f(0, 0, 10), 1.0f, ColorRGBA32(255, 255, 255, 255), 0.5f, 1.0f);
    std::vector<LegacyParticleVertex> v(4);
    ASSERT_TRUE(renderer->BuildVertices(*e, view, v.data()));
    EXPECT_EQ(1.0f, v[1].uv[0]);
    EXPECT_EQ(1.0f, v[1].uv[1]);
    // Negative and zero tiles read as one.
    renderer->xTile = -5;
    renderer->yTile = 0;
    renderer->BuildUVFrames();
    EXPECT_EQ(0, renderer->GetFrameCount());
    EXPECT_EQ(1, renderer->xTile);
}

TEST_F(LegacyParticleDrawing, MaxParticleSizeCapsTheOnScreenSize)
{
    ParticleEmitter* e = MakeEmitter();
    ParticleRenderer* renderer = RendererOf(e);
    renderer->maxParticleSize = 0.25f;
    // A 50-unit particle at depth 5: the view is 2 tan(30 deg) x 5 = 5.77 wide there, so the edge is a quarter.
    Add(e, Vector3f(0, 0, 5), 50.0f, ColorRGBA32(255, 255, 255, 255));
    Add(e, Vector3f(0, 0, 50), 0.1f, ColorRGBA32(255, 255, 255, 255)); // small: unchanged
    std::vector<LegacyParticleVertex> v(8);
    ASSERT_TRUE(renderer->BuildVertices(*e, view, v.data()));
    const float width = 2.0f * std::tan(30.0f * 3.1415927f / 180.0f) * 5.0f;
    EXPECT_NEAR(0.25f * width, Magnitude(v[1].position - v[0].position), 1e-3f);
    EXPECT_NEAR(0.1f, Magnitude(v[5].position - v[4].position), 1e-5f);
    // At rotation 0 the corners run top-left, top-right, bottom-right, bottom-left.
    EXPECT_LT(v[0].position.x, v[1].position.x);
    EXPECT_GT(v[0].position.y, v[3].position.y);
}

TEST_F(LegacyParticleDrawing, SortedModeKeepsBackToFrontOrder)
{
    ParticleEmitter* e = MakeEmitter();
    ParticleRenderer* renderer = RendererOf(e);
    renderer->stretchParticles = ParticleRenderer::kSortedBillboard;
    const float depths[] = {5.0f, 30.0f, 10.0f, 20.0f};
    for (float d : depths)
        Add(e, Vector3f(0, 0, d), 1.0f, ColorRGBA32(255, 255, 255, 255));
    std::vector<LegacyParticleVertex> v(16);
    ASSERT_TRUE(renderer->BuildVertices(*e, view, v.data()));
    const float sorted[] = {30.0f, 20.0f, 10.0f, 5.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sorted[i], e->GetParticles()[size_t(i)].position.z);
}

TEST_F(LegacyParticleDrawing, StretchedModesAndBounds)
{
    ParticleEmitter* e = MakeEmitter();
    ParticleRenderer* renderer = RendererOf(e);
    renderer->maxParticleSize = 10.0f;
    Add(e, Vector3f(0, 0, 10), 1.0f, ColorRGBA32(255, 255, 255, 255));
    e->GetParticles()[0].velocity = Vector3f(3, 0, 0);
    std::vector<LegacyParticleVertex> v(4);
    renderer->stretchParticles = ParticleRenderer::kStretched;
    ASSERT_TRUE(renderer->BuildVertices(*e, view, v.data()));
    // Ahead by length scale x size = 2, one unit wide.
    EXPECT_NEAR(2.0f, Magnitude(v[1].position - v[0].position), 1e-4f);
    EXPECT_NEAR(1.0f, Magnitude(v[1].position - v[2].position), 1e-4f);
    renderer->stretchParticles = ParticleRenderer::kStretchedBehind;
    ASSERT_TRUE(renderer->BuildVertices(*e, view, v.data()));
    EXPECT_NEAR(2.0f, Magnitude(v[1].position - v[0].position), 1e-4f);
    EXPECT_LT(v[1].position.x, v[0].position.x); // the tail lies behind the motion

    // Bounds: the info box grown by half the diagonal of the largest size, and by tails in mode 3.
    e->GetInfo().maxGrownSize = 1.0f;
    renderer->UpdateRenderer();
    EXPECT_TRUE(renderer->GetVisibilitySwitch());
    renderer->UpdateTransformInfo();
    const AABB& box = renderer->GetWorldAABB();
    EXPECT_NEAR(-2.0f - 0.70710677f, box.GetMin().x, 1e-4f);
    EXPECT_NEAR(0.70710677f, box.GetMax().x, 1e-4f);
    // No particles: invisible.
    e->GetParticles().clear();
    renderer->UpdateRenderer();
    EXPECT_FALSE(renderer->GetVisibilitySwitch());
}
