#include "Runtime/GfxDevice/GLES20/Tests/GlesTestSupport.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Cameras/RendererScene.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Graphics/DrawBatchCollector.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/IMGUI/Tests/VirtualClock.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Meshes/VertexData.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace
{
ParticleArrays OneParticle(const Vector3f& position, const Vector3f& velocity, float rotation = 0.0f)
{
    ParticleArrays p;
    p.Resize(1);
    p.position[0] = position;
    p.velocity[0] = velocity;
    p.animatedVelocity[0] = Vector3f(0, 0, 0);
    p.rotation[0] = rotation;
    p.size[0] = 1.0f;
    p.color[0] = ColorRGBA32(255, 0, 0, 255);
    p.lifetime[0] = p.startLifetime[0] = 1.0f;
    p.randomSeed[0] = 0;
    return p;
}

struct QuadCase
{
    ParticleQuadSettings settings;
    ParticleCameraData camera;
    Matrix4x4f view = Matrix4x4f::Identity();
    ParticleRenderSetup setup;
    Matrix4x4f toView, toWorld;
    ParticleQuadVertex v[4];

    void Fill(const ParticleArrays& p, float size, const float* frames = nullptr, int tiles = 1)
    {
        BuildParticleRenderSetup(settings, camera, view, Matrix4x4f::Identity(), tiles, tiles, frames != nullptr,
                                 setup, toView, toWorld);
        const ColorRGBA32 color(255, 0, 0, 255);
        FillParticleQuads(settings, setup, p, &color, &size, frames, 0, 1, toView, toWorld, v);
    }
    float Side(int a, int b) const { return Magnitude(v[a].position - v[b].position); }
};
} // namespace

TEST(ParticleQuads, BillboardSizeIsLimitedOnScreen)
{
    QuadCase q;
    q.camera.nearPlaneWidth = 1.0f; // a 1 wide view at the near distance 1: 10 wide at depth 10
    q.camera.nearClip = 1.0f;
    q.settings.maxParticleSize = 0.5f;
    q.Fill(OneParticle(Vector3f(0, 0, -10), Vector3f(0, 0, 0)), 1.0f);
    EXPECT_NEAR(1.0f, q.Side(0, 1), 1e-5f);
    // Size 8 at depth 10 exceeds half the visible width (5).
    q.Fill(OneParticle(Vector3f(0, 0, -10), Vector3f(0, 0, 0)), 8.0f);
    EXPECT_NEAR(5.0f, q.Side(0, 1), 1e-4f);
    // Orthographic: the same limit at every depth.
    q.camera.orthographic = true;
    q.camera.nearPlaneWidth = 4.0f;
    q.Fill(OneParticle(Vector3f(0, 0, -100), Vector3f(0, 0, 0)), 8.0f);
    EXPECT_NEAR(2.0f, q.Side(0, 1), 1e-4f);
    // Corners at rotation 0: top-left, top-right, bottom-right, bottom-left; normals face the viewer.
    EXPECT_LT(q.v[0].position.x, q.v[1].position.x);
    EXPECT_GT(q.v[0].position.y, q.v[3].position.y);
    EXPECT_NEAR(1.0f, q.v[0].normal.z, 1e-5f);
    EXPECT_EQ(0.0f, q.v[0].uv[0]);
    EXPECT_EQ(1.0f, q.v[0].uv[1]);
}

TEST(ParticleQuads, StretchedAndHorizontalForms)
{
    QuadCase q;
    q.camera.nearPlaneWidth = 100.0f;
    q.camera.nearClip = 1.0f;
    q.settings.renderMode = kParticleStretched;
    q.settings.velocityScale = 0.0f;
    q.settings.lengthScale = 2.0f;
    q.Fill(OneParticle(Vector3f(0, 0, -10), Vector3f(3, 0, 0)), 1.0f);
    EXPECT_NEAR(2.0f, q.Side(0, 1), 1e-4f); // head to tail
    EXPECT_NEAR(1.0f, q.Side(1, 2), 1e-4f); // width
    // A resting particle: head and tail coincide.
    q.Fill(OneParticle(Vector3f(0, 0, -10), Vector3f(0, 0, 0)), 1.0f);
    EXPECT_NEAR(0.0f, q.Side(0, 1), 1e-6f);

    q.settings.renderMode = kParticleHorizontal;
    // A camera looking down: the quad lies in the world XZ plane, a square of side size / sqrt(2).
    Matrix4x4f lookDown;
    lookDown.SetTR(Vector3f(0, 0, 0), AxisAngleToQuaternion(Vector3f(1, 0, 0), -1.5707964f));
    Matrix4x4f view;
    lookDown.InvertAffine(view);
    q.view = view;
    q.Fill(OneParticle(Vector3f(0, -10, 0), Vector3f(0, 0, 0)), 1.0f);
    EXPECT_NEAR(0.70710677f, q.Side(0, 1), 1e-4f);
    EXPECT_NEAR(0.70710677f, q.Side(1, 2), 1e-4f);
    for (const ParticleQuadVertex& v : q.v)
        EXPECT_NEAR(-10.0f, q.toWorld.MultiplyPoint3(v.position).y, 1e-4f);
}

TEST(ParticleQuads, SheetFramesPickTilesAndBlend)
{
    QuadCase q;
    q.camera.nearPlaneWidth = 100.0f;
    const float half = 0.5f;
    q.Fill(OneParticle(Vector3f(0, 0, -10), Vector3f(0, 0, 0)), 1.0f, &half, 4);
    // Tile 8: column 0, row 2; next tile 9: column 1, row 2; blend 0.
    EXPECT_FLOAT_EQ(0.0f, q.v[0].uv[0]);
    EXPECT_FLOAT_EQ(0.5f, q.v[0].uv[1]);
    EXPECT_FLOAT_EQ(0.25f, q.v[2].uv[1]);
    EXPECT_FLOAT_EQ(0.25f, q.v[0].tangent[0]);
    EXPECT_FLOAT_EQ(0.5f, q.v[0].tangent[1]);
    EXPECT_FLOAT_EQ(0.0f, q.v[0].tangent[2]);
}

TEST(ParticleQuads, SortModesOrderByDepthAndAge)
{
    ParticleArrays p;
    p.Resize(3);
    const float depths[3] = {-5.0f, -20.0f, -10.0f};
    const float ages[3] = {0.5f, 0.1f, 0.9f};
    for (size_t i = 0; i < 3; ++i)
    {
        p.position[i] = Vector3f(0, 0, depths[i]);
        p.startLifetime[i] = 1.0f;
        p.lifetime[i] = 1.0f - ages[i];
        p.randomSeed[i] = uint32_t(i);
    }
    const Matrix4x4f view = Matrix4x4f::Identity();
    SortParticles(p, ParticleSystemRenderer::kSortByDistance, view, nullptr, nullptr, nullptr);
    EXPECT_EQ(1u, p.randomSeed[0]); // farthest first
    EXPECT_EQ(2u, p.randomSeed[1]);
    EXPECT_EQ(0u, p.randomSeed[2]);
    float sizes[3] = {10.0f, 20.0f, 30.0f};
    for (size_t i = 0; i < 3; ++i)
        sizes[i] = float(p.randomSeed[i]);
    SortParticles(p, ParticleSystemRenderer::kSortYoungestFirst, view, nullptr, sizes, nullptr);
    EXPECT_EQ(1u, p.randomSeed[0]);
    EXPECT_EQ(0u, p.randomSeed[1]);
    EXPECT_EQ(2u, p.randomSeed[2]);
    EXPECT_EQ(2.0f, sizes[2]); // the render values move with their particles
    SortParticles(p, ParticleSystemRenderer::kSortOldestFirst, view, nullptr, nullptr, nullptr);
    EXPECT_EQ(2u, p.randomSeed[0]);
    EXPECT_EQ(1u, p.randomSeed[2]);
}

namespace
{
// A camera at the origin looking along +z, near plane 1, on a 64 x 64 screen.
class ParticleDrawing : public GlesDeviceTest
{
protected:
    VirtualClock clock{10.0};
    TimeManager* time = nullptr;
    GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    std::vector<GameObject*> objects;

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
        const Matrix4x4f view = camera->GetWorldToCameraMatrix();
        m_Device->SetViewMatrix(view.GetPtr());
    }
    void TearDown() override
    {
        // Children (made after their parents) first.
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
    ParticleSystem* MakeSystem(const char* name, const Vector3f& position)
    {
        GameObject* go = CreateGameObjectWithComponents(name, true, 0, {"Transform", "ParticleSystem"});
        objects.push_back(go);
        go->QueryTransform()->SetPosition(position);
        ParticleSystem* system = static_cast<ParticleSystem*>(go->FindComponentByClass(kClassParticleSystem));
        system->Pause();
        system->GetStateForTests().needRestart = true;
        system->GetSettings().randomSeed = 7;
        return system;
    }
    ParticleSystemRenderer* RendererOf(ParticleSystem* system)
    {
        return static_cast<ParticleSystemRenderer*>(
            system->GetGameObjectPtr()->FindComponentByClass(kClassParticleSystemRenderer));
    }
    void Frame(double seconds = 1.0 / 60.0)
    {
        clock.Advance(seconds);
        time->AdvanceFrame();
        ParticleSystem::BeginUpdateAll();
        ParticleSystem::EndUpdateAll();
    }
    Image Capture(const char* file)
    {
        Image image(64, 64, kImageFormatRGBA32);
        m_Device->CaptureScreenshot(0, 0, 64, 64, image.GetImageData());
        EncodeImageToPNGFile(image, TestOutputPath(file));
        return image;
    }
    static const uint8_t* At(Image& image, int x, int y) { return image.GetImageData() + (y * 64 + x) * 4; }
};
} // namespace

TEST_F(ParticleDrawing, BurstOfRedBillboardsLightsTheProjectedPositions)
{
    ParticleSystem* system = MakeSystem("Burst", Vector3f(0, 0, 10));
    system->GetInitialModule().startSpeed.SetScalar(0.0f);
    system->GetInitialModule().startSize.SetScalar(0.3f);
    system->GetInitialModule().startColor.maxColor = ColorRGBA32(255, 0, 0, 255);
    ShapeModule& shape = system->GetShapeModule();
    shape.type = kShapeBox;
    shape.boxX = 2.0f;
    shape.boxY = shape.boxZ = 0.0f;
    EmissionModule& emission = system->GetEmissionModule();
    emission.data.rate.SetScalar(0.0f);
    emission.data.burstCount = 1;
    emission.data.burstParticleCount[0] = 20;
    system->Play();
    Frame();
    ASSERT_EQ(20u, system->GetParticleCount());
    ParticleSystemRenderer* renderer = RendererOf(system);
    ASSERT_NE(nullptr, renderer);

    ClearTo(0, 0, 0, 1);
    renderer->Render(0, nullptr);
    Image image = Capture("particles-burst.png");

    // Every lit pixel lies near one of the 20 projected positions, and each position is lit.
    const Matrix4x4f worldToClip = camera->GetWorldToClipMatrix();
    std::vector<std::pair<float, float>> centres;
    for (size_t i = 0; i < 20; ++i)
    {
        const Vector3f world = system->GetParticles().position[i] + Vector3f(0, 0, 10);
        Vector3f clip = worldToClip.MultiplyPoint3(world);
        const float w = worldToClip.m_Data[3] * world.x + worldToClip.m_Data[7] * world.y +
                        worldToClip.m_Data[11] * world.z + worldToClip.m_Data[15];
        clip = clip / w;
        centres.emplace_back((clip.x * 0.5f + 0.5f) * 64.0f, (clip.y * 0.5f + 0.5f) * 64.0f);
    }
    for (const auto& c : centres)
    {
        const uint8_t* p = At(image, int(c.first), int(c.second));
        EXPECT_EQ(255, p[0]) << c.first << "," << c.second;
        EXPECT_EQ(0, p[1]);
    }
    int stray = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const uint8_t* p = At(image, x, y);
            if (p[0] == 0)
                continue;
            float nearest = 1e9f;
            for (const auto& c : centres)
                nearest = std::min(nearest, std::max(std::fabs(x + 0.5f - c.first), std::fabs(y + 0.5f - c.second)));
            // A 0.3 wide particle at depth 10 is under 2 pixels wide on this screen.
            stray += nearest > 2.5f ? 1 : 0;
        }
    EXPECT_EQ(0, stray);
}

TEST_F(ParticleDrawing, ChunksAndGroups)
{
    ParticleSystem* big = MakeSystem("Big", Vector3f(0, 0, 10));
    big->GetInitialModule().maxNumParticles = 7000;
    big->GetInitialModule().startSpeed.SetScalar(0.0f);
    big->GetInitialModule().startSize.SetScalar(0.01f);
    EmissionModule& emission = big->GetEmissionModule();
    emission.data.rate.SetScalar(0.0f);
    emission.data.burstCount = 1;
    emission.data.burstParticleCount[0] = 6000;
    big->Play();
    Frame();
    ASSERT_EQ(6000u, big->GetParticleCount());
    const int drawsBefore = m_Device->GetFrameStats().Frame().drawCalls;
    RendererOf(big)->Render(0, nullptr);
    EXPECT_EQ(2, m_Device->GetFrameStats().Frame().drawCalls - drawsBefore); // 5333 + 667

    // Three renderers of 1000 particles: one group, one draw, batching statistics for 3 entries.
    big->Clear(true);
    ParticleSystemRenderer* renderers[3];
    for (int i = 0; i < 3; ++i)
    {
        ParticleSystem* s = MakeSystem("Small", Vector3f(float(i), 0, 10));
        s->GetInitialModule().startSpeed.SetScalar(0.0f);
        EmissionModule& e = s->GetEmissionModule();
        e.data.rate.SetScalar(0.0f);
        e.data.burstCount = 1;
        e.data.burstParticleCount[0] = 1000;
        s->Play();
        renderers[i] = RendererOf(s);
    }
    Frame();
    const int draws = m_Device->GetFrameStats().Frame().drawCalls;
    const int batched = m_Device->GetFrameStats().Frame().batchedObjects;
    ParticleSystemRenderer::RenderMultiple(renderers, 3, nullptr);
    EXPECT_EQ(1, m_Device->GetFrameStats().Frame().drawCalls - draws);
    EXPECT_EQ(3, m_Device->GetFrameStats().Frame().batchedObjects - batched);

    // The render loop hands the same run over as one grouped call: again one draw for three renderers.
    ShaderChannelBindings channels;
    channels.Bind(kShaderChannelVertex, kVertexInputVertex);
    channels.Bind(kShaderChannelColor, kVertexInputColor);
    channels.Bind(kShaderChannelTexCoord0, kVertexInputTexCoord0);
    DrawBatchCollector batch(kMemTempAlloc);
    for (ParticleSystemRenderer* r : renderers)
        batch.Add(r, 0, &channels, Matrix4x4f::Identity(), 0);
    EXPECT_EQ(3, batch.GetEntryCount());
    batch.Flush();
    EXPECT_EQ(2, m_Device->GetFrameStats().Frame().drawCalls - draws);
    EXPECT_EQ(6, m_Device->GetFrameStats().Frame().batchedObjects - batched);
    // A renderer drawing mesh particles is not collected: it draws by itself.
    renderers[1]->GetQuadSettings().renderMode = kParticleMesh;
    batch.Add(renderers[1], 0, &channels, Matrix4x4f::Identity(), 0);
    EXPECT_EQ(0, batch.GetEntryCount());
    renderers[1]->GetQuadSettings().renderMode = kParticleBillboard;
}

TEST_F(ParticleDrawing, ChildWithItsOwnRendererIsNotDrawnByItsParent)
{
    ParticleSystem* parent = MakeSystem("Parent", Vector3f(0, 0, 10));
    ParticleSystem* child = MakeSystem("Child", Vector3f(0, 0, 10));
    child->GetGameObjectPtr()->QueryTransform()->SetParent(parent->GetGameObjectPtr()->QueryTransform());
    for (ParticleSystem* s : {parent, child})
    {
        EmissionModule& e = s->GetEmissionModule();
        e.data.rate.SetScalar(0.0f);
        e.data.burstCount = 1;
        e.data.burstParticleCount[0] = 10;
        s->Play();
    }
    Frame();
    EXPECT_EQ(10u, ParticleSystemRenderer::CountParticles(*parent, true));
    // Without its renderer the child's particles are the parent's to draw.
    DestroyObjectImmediate(RendererOf(child));
    EXPECT_EQ(20u, ParticleSystemRenderer::CountParticles(*parent, true));
}

TEST_F(ParticleDrawing, ColourOverLifetimeDarkensFrameByFrame)
{
    ParticleSystem* system = MakeSystem("Fade", Vector3f(0, 0, 10));
    system->GetInitialModule().startSpeed.SetScalar(0.0f);
    system->GetInitialModule().startSize.SetScalar(5.0f);
    system->GetInitialModule().startLifetime.SetScalar(0.5f);
    system->GetShapeModule().enabled = false;
    ColorModule& color = system->GetColorModule();
    color.enabled = true;
    color.gradient.minMaxState = kMMGGradient;
    Gradient::ColorKey keys[2];
    keys[0].r = keys[0].g = keys[0].b = 1.0f;
    keys[1].time = 1.0f;
    Gradient::AlphaKey alpha[2];
    alpha[0].alpha = alpha[1].alpha = 1.0f;
    alpha[1].time = 1.0f;
    color.gradient.maxGradient.SetKeys(keys, 2, alpha, 2);
    EmissionModule& e = system->GetEmissionModule();
    e.data.rate.SetScalar(0.0f);
    e.data.burstCount = 1;
    e.data.burstParticleCount[0] = 1;
    system->Play();
    int previous = 256;
    for (int frame = 0; frame < 6; ++frame)
    {
        Frame(0.05);
        ClearTo(0, 0, 0, 1);
        RendererOf(system)->Render(0, nullptr);
        const int red = Pixel(32, 32)[0];
        EXPECT_LT(red, previous) << frame;
        previous = red;
    }
    Capture("particles-fade.png");
    // After its life the particle is gone.
    for (int i = 0; i < 10; ++i)
        Frame(0.05);
    ClearTo(0, 0, 0, 1);
    RendererOf(system)->Render(0, nullptr);
    EXPECT_EQ("0,0,0,255", PixelText(Pixel(32, 32)));
}
