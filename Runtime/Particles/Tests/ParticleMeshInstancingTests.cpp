#include "Runtime/GfxDevice/GLES20/Tests/GlesTestSupport.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Cameras/RendererScene.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/IMGUI/Tests/VirtualClock.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Particles/ParticleMeshInstancing.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"

#include <cstring>
#include <vector>

namespace
{
ParticleMeshSource TriangleSource(int vertexCount, bool normals)
{
    ParticleMeshSource s;
    s.vertexCount = vertexCount;
    for (int i = 0; i < vertexCount; ++i)
        s.positions.push_back(Vector3f(float(i % 2), float(i / 2 % 2), 0.0f));
    if (normals)
        s.normals.assign(size_t(vertexCount), Vector3f(0, 0, 1));
    s.indices = {0, 1, 2};
    return s;
}
} // namespace

TEST(ParticleMeshInstancing, MeshChoiceTakesTheFirstRangeHoldingTheValue)
{
    struct Case
    {
        float value;
        int meshes, expected;
    } cases[] = {{0.5f, 2, 0}, {0.50001f, 2, 1}, {0.0f, 4, 0}, {1.0f, 4, 3}, {0.25f, 4, 0}, {0.3f, 4, 1}, {0.9f, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ChooseParticleMeshForValue(c.value, c.meshes)) << c.value;
    // A particle keeps its mesh: the choice depends on its seed alone.
    EXPECT_EQ(ChooseParticleMesh(1234u, 3), ChooseParticleMesh(1234u, 3));
}

TEST(ParticleMeshInstancing, BatchesNeverPassTheSixteenBitIndexRange)
{
    // Two meshes of 40,000 vertices would need indices up to 79,999: the second starts a new batch.
    std::vector<ParticleMeshSource> big = {TriangleSource(40000, false)};
    std::vector<int> meshOf(3, 0);
    std::vector<ParticleMeshBatch> batches;
    PlanParticleMeshBatches(big.data(), meshOf.data(), 3, batches);
    ASSERT_EQ(3u, batches.size());
    for (const ParticleMeshBatch& b : batches)
        EXPECT_LE(b.vertices, kMaxParticleMeshBatchVertices);
    // Exactly 65,536 vertices fit: 16 meshes of 4,096.
    std::vector<ParticleMeshSource> exact = {TriangleSource(4096, false)};
    meshOf.assign(17, 0);
    PlanParticleMeshBatches(exact.data(), meshOf.data(), 17, batches);
    ASSERT_EQ(2u, batches.size());
    EXPECT_EQ(65536, batches[0].vertices);
    EXPECT_EQ(16u, batches[0].end);
    // Small meshes: a batch closes once its index total reaches 32,000 (a triangle each: 10,667 particles).
    std::vector<ParticleMeshSource> small = {TriangleSource(3, false)};
    meshOf.assign(20000, 0);
    PlanParticleMeshBatches(small.data(), meshOf.data(), 20000, batches);
    ASSERT_EQ(2u, batches.size());
    EXPECT_EQ(10667u, batches[0].end);
    EXPECT_EQ(20000u, batches[1].end);
}

TEST(ParticleMeshInstancing, InstancesScaleRotateAndTint)
{
    ParticleMeshSource mesh = TriangleSource(3, true);
    mesh.colors = {ColorRGBA32(255, 255, 255, 255), ColorRGBA32(127, 0, 255, 255), ColorRGBA32(0, 0, 0, 0)};
    Matrix4x4f t, s;
    ParticleInstanceMatrices(Vector3f(10, 0, 0), Vector3f(0, 0, 0), 0.0f, 2.0f, t, s);
    std::vector<uint8_t> bytes(3 * 52);
    uint8_t* out = bytes.data();
    FillParticleMeshInstance(mesh, kParticleMeshNormalsAndTangents, ColorRGBA32(255, 128, 64, 255), s, t, out);
    EXPECT_EQ(bytes.data() + 3 * 52, out);
    float f[13];
    std::memcpy(f, bytes.data() + 52, sizeof(f)); // vertex 1 at (1, 0, 0)
    EXPECT_FLOAT_EQ(12.0f, f[0]); // size 2 doubles the mesh
    EXPECT_FLOAT_EQ(0.0f, f[1]);
    EXPECT_FLOAT_EQ(1.0f, f[5]); // the normal keeps its length
    const uint8_t* c = bytes.data() + 52 + 24;
    EXPECT_EQ((128 * 255) >> 8, c[0]);
    EXPECT_EQ(0, c[1]);
    EXPECT_EQ((256 * 64) >> 8, c[2]);
    EXPECT_EQ(0.0f, f[9]); // no tangents: zero
    EXPECT_EQ(0.0f, f[12]);

    // A mesh without normals gets zero normals; a rotation of 180 degrees about z turns positions.
    ParticleMeshSource bare = TriangleSource(3, false);
    ParticleInstanceMatrices(Vector3f(0, 0, 0), Vector3f(0, 0, 5), 3.1415927f, 1.0f, t, s);
    std::vector<uint8_t> plain(3 * 36);
    out = plain.data();
    FillParticleMeshInstance(bare, kParticleMeshNormals, ColorRGBA32(255, 255, 255, 255), s, t, out);
    std::memcpy(f, plain.data() + 36, 6 * sizeof(float));
    EXPECT_NEAR(-1.0f, f[0], 1e-5f);
    EXPECT_EQ(0.0f, f[3]);
    EXPECT_EQ(0.0f, f[5]);

    // Layouts by the pass's needs: tangents bring normals.
    EXPECT_EQ(kParticleMeshNormalsAndTangents, ChooseParticleMeshLayout(0x20));
    EXPECT_EQ(kParticleMeshNormals, ChooseParticleMeshLayout(0x02 | 0x01));
    EXPECT_EQ(kParticleMeshPlain, ChooseParticleMeshLayout(0x0D));
    EXPECT_EQ(24u, ParticleMeshVertexSize(kParticleMeshPlain));
}

namespace
{
// A camera at the origin looking along +z on a 64 x 64 screen.
class ParticleMeshDrawing : public GlesDeviceTest
{
protected:
    VirtualClock clock{10.0};
    TimeManager* time = nullptr;
    GameObject* cameraObject = nullptr;
    GameObject* systemObject = nullptr;
    Camera* camera = nullptr;
    Mesh* mesh = nullptr;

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
        if (systemObject != nullptr)
            DestroyGameObjectHierarchy(*systemObject);
        DestroyGameObjectHierarchy(*cameraObject);
        if (mesh != nullptr)
            DeleteObjectNow(mesh);
        Renderer::UpdatePendingRenderers();
        GetRendererScene().EndFrame();
        GetRenderManager().SetCurrentCamera(nullptr);
        SetManagerSlot(kTimeManager, nullptr);
        DeleteObjectNow(time);
        GlesDeviceTest::TearDown();
    }
};
} // namespace

TEST_F(ParticleMeshDrawing, MeshInstancesAppearAtTheParticles)
{
    // A unit square facing the camera, white vertices.
    mesh = CreateObjectFromCode<Mesh>();
    const Vector3f square[4] = {Vector3f(-0.5f, -0.5f, 0), Vector3f(0.5f, -0.5f, 0), Vector3f(0.5f, 0.5f, 0),
                                Vector3f(-0.5f, 0.5f, 0)};
    mesh->SetVertices(square, 4);
    mesh->SetSubMeshCount(1);
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    mesh->SetIndices(indices, 6, 0, 0);

    systemObject = CreateGameObjectWithComponents("Meshes", true, 0, {"Transform", "ParticleSystem"});
    systemObject->QueryTransform()->SetPosition(Vector3f(0, 0, 10));
    ParticleSystem* system = static_cast<ParticleSystem*>(systemObject->FindComponentByClass(kClassParticleSystem));
    system->Pause();
    system->Clear(true);
    ParticleArrays& p = system->GetParticles();
    p.Resize(2);
    const Vector3f places[2] = {Vector3f(-2, 0, 0), Vector3f(2, 1, 5)};
    const float sizes[2] = {1.0f, 2.0f};
    for (size_t i = 0; i < 2; ++i)
    {
        p.position[i] = places[i];
        p.velocity[i] = p.animatedVelocity[i] = Vector3f(0, 0, 0);
        p.rotation[i] = 0.0f;
        p.size[i] = sizes[i];
        p.color[i] = i == 0 ? ColorRGBA32(255, 0, 0, 255) : ColorRGBA32(0, 255, 0, 255);
        p.lifetime[i] = p.startLifetime[i] = 5.0f;
        p.randomSeed[i] = uint32_t(i + 1);
    }
    ParticleSystemRenderer* renderer =
        static_cast<ParticleSystemRenderer*>(systemObject->FindComponentByClass(kClassParticleSystemRenderer));
    ASSERT_NE(nullptr, renderer);
    renderer->GetQuadSettings().renderMode = kParticleMesh;
    renderer->SetMesh(0, mesh->GetInstanceID());

    ClearTo(0, 0, 0, 1);
    renderer->Render(0, nullptr);
    Image image(64, 64, kImageFormatRGBA32);
    m_Device->CaptureScreenshot(0, 0, 64, 64, image.GetImageData());
    EncodeImageToPNGFile(image, TestOutputPath("particle-meshes.png"));

    // Each instance covers its square: size x 64 / (2 tan 30 deg x depth) pixels wide, centred on the projection.
    const float pixelsPerUnit = 64.0f / (2.0f * std::tan(30.0f * 3.1415927f / 180.0f));
    int lit[2] = {0, 0};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const uint8_t* px = image.GetImageData() + (y * 64 + x) * 4;
            lit[0] += px[0] == 255 && px[1] == 0 ? 1 : 0;
            lit[1] += px[1] == 255 && px[0] == 0 ? 1 : 0;
        }
    const float depths[2] = {10.0f, 15.0f};
    for (int i = 0; i < 2; ++i)
    {
        const float side = sizes[i] * pixelsPerUnit / depths[i];
        EXPECT_NEAR(side * side, float(lit[i]), side * 4.0f + 4.0f) << i;
        const Vector3f world = places[i] + Vector3f(0, 0, 10);
        const int cx = int(32.0f + world.x / world.z * pixelsPerUnit);
        const int cy = int(32.0f + world.y / world.z * pixelsPerUnit);
        const uint8_t* centre = image.GetImageData() + (cy * 64 + cx) * 4;
        EXPECT_EQ(255, centre[i]) << i;
    }
}
