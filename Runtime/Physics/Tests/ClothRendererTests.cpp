#include "Runtime/GfxDevice/GLES20/Tests/GlesTestSupport.h"
#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/ClothRenderer.h"

using namespace physicstest;

namespace
{
::testing::Environment* const gClothScreen = ::testing::AddGlobalTestEnvironment(new GlesScreenEnvironment());

// Cloths drawn on the headless screen with identity matrices: world x and y are clip coordinates.
class ClothDrawing : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        ResetGraphicsCaps();
        glBindFramebuffer(GL_FRAMEBUFFER, GetMainScreenFramebuffer());
        GlesLog quiet;
        m_Device = CreateGLES20Device();
        SetGfxDevice(m_Device);
        m_Device->SetViewport(0, 0, 64, 64);
        m_Device->DisableScissor();
        const Matrix4x4f identity = Matrix4x4f::Identity();
        m_Device->SetProjectionMatrix(identity);
        m_Device->SetViewMatrix(identity.GetPtr());
        m_Device->SetWorldMatrix(identity.GetPtr());
        GfxDepthState depth;
        depth.depthWrite = 0;
        depth.depthFunc = kFuncAlways;
        m_Device->SetDepthState(m_Device->CreateDepthState(depth));
        GfxRasterState raster;
        raster.cullMode = 0;
        m_Device->SetRasterState(m_Device->CreateRasterState(raster));
        m_Device->SetBlendState(m_Device->CreateBlendState(GfxBlendState()), 0.0f);
        TextureCombinersHandle none;
        m_Device->SetTextureCombinersThreadable(&none, nullptr, nullptr);
    }
    void TearDown() override
    {
        PhysicsTest::TearDown();
        for (int id : m_Meshes)
            if (Object* mesh = FindLoadedObject(id))
                DeleteObjectNow(mesh);
        SetGfxDevice(nullptr);
    }
    // A square of cells × cells quads, `size` wide, in the XY plane hanging down from its origin.
    Mesh* Sheet(int cells, float size)
    {
        std::vector<Vector3f> vertices;
        std::vector<Vector2f> uvs;
        std::vector<uint32_t> indices;
        const int row = cells + 1;
        for (int y = 0; y < row; ++y)
            for (int x = 0; x < row; ++x)
            {
                vertices.push_back(Vector3f(size * x / cells, -size * y / cells, 0));
                uvs.push_back(Vector2f(float(x) / cells, float(y) / cells));
            }
        for (int y = 0; y < cells; ++y)
            for (int x = 0; x < cells; ++x)
            {
                const uint32_t a = y * row + x;
                indices.insert(indices.end(), {a, a + 1, a + row, a + 1, a + row + 1, a + row});
            }
        Mesh* mesh = CreateObjectFromCode<Mesh>(kMemGeometry);
        mesh->Reset();
        mesh->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
        mesh->SetVertices(vertices.data(), vertices.size());
        mesh->SetNormals(std::vector<Vector3f>(vertices.size(), Vector3f(0, 0, -1)).data(), vertices.size());
        mesh->SetUV(0, uvs.data(), uvs.size());
        mesh->SetSubMeshCount(1);
        mesh->SetIndices(indices.data(), indices.size(), 0, kPrimitiveTriangles);
        m_Meshes.push_back(mesh->GetInstanceID());
        return mesh;
    }
    void FixedSteps(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            GetFixedBehaviourManager().Update();
            Step();
        }
    }
    static ShaderChannelBindings PositionAndColor(bool uv1 = false)
    {
        ShaderChannelBindings channels;
        channels.Bind(kShaderChannelVertex, kVertexInputVertex);
        channels.Bind(kShaderChannelColor, kVertexInputColor);
        if (uv1)
            channels.Bind(kShaderChannelTexCoord1, kVertexInputTexCoord0 + 1);
        return channels;
    }
    Image Draw(ClothRenderer& renderer, const char* file)
    {
        const float black[4] = {0, 0, 0, 1};
        m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
        const ShaderChannelBindings channels = PositionAndColor();
        renderer.Render(0, &channels);
        Image image(64, 64, kImageFormatRGBA32);
        m_Device->CaptureScreenshot(0, 0, 64, 64, image.GetImageData());
        EncodeImageToPNGFile(image, TestOutputPath(file));
        return image;
    }
    static int Lit(Image& image, const Vector3f& clip)
    {
        const int x = std::min(63, std::max(0, int((clip.x * 0.5f + 0.5f) * 64.0f)));
        const int y = std::min(63, std::max(0, int((clip.y * 0.5f + 0.5f) * 64.0f)));
        return image.GetImageData()[(y * 64 + x) * 4];
    }

    GfxDeviceGLES20* m_Device = nullptr;
    std::vector<int> m_Meshes;
};
} // namespace

TEST_F(ClothDrawing, AHangingClothDrawsWhereItsParticlesAreAndRefillsOnlyAfterASimulationStep)
{
    // Pinned along its top edge at y = 0.5, from x = -0.4 to 0.4; it swings down under gravity.
    GameObject* pin = Make("Pin", {"BoxCollider"}, Vector3f(0, 0.5f, 0));
    pin->GetComponent<BoxCollider>().SetSize(Vector3f(1.0f, 0.02f, 0.02f));
    GameObject* go = Make("Sheet", {"InteractiveCloth", "ClothRenderer"}, Vector3f(-0.4f, 0.5f, 0));
    Vexil::InteractiveCloth& cloth = go->GetComponent<Vexil::InteractiveCloth>();
    ClothRenderer& renderer = go->GetComponent<ClothRenderer>();
    cloth.SetMesh(Sheet(8, 0.8f)->GetInstanceID());
    cloth.SetThickness(0.005f);
    Vexil::ClothAttachment attachment;
    attachment.collider = pin->GetComponent<BoxCollider>().GetInstanceID();
    cloth.m_AttachedColliders.push_back(attachment);
    cloth.Create();
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    EXPECT_EQ(cloth.GetKitCloth()->GetAttachmentCount(), 9);
    FixedSteps(20);

    Image image = Draw(renderer, "cloth-hanging.png");
    EXPECT_EQ(renderer.GetFillCount(), 1);
    const PhysicsKit::Cloth& kit = *cloth.GetKitCloth();
    // Interior particles land on lit pixels; far from the cloth the screen stays dark.
    for (int i : {20, 31, 40, 58, 67})
        EXPECT_EQ(Lit(image, kit.GetParticlePosition(i)), 255) << i;
    EXPECT_EQ(Lit(image, Vector3f(-0.9f, 0.9f, 0)), 0);
    EXPECT_EQ(Lit(image, Vector3f(0.9f, -0.9f, 0)), 0);
    EXPECT_LT(kit.GetParticlePosition(76).y, 0.5f - 0.6f);
    // The bounds enclose the particles.
    renderer.UpdateTransformInfo();
    EXPECT_LE(renderer.GetClothBounds().GetMin().y, kit.GetParticlePosition(76).y + 1e-5f);

    // Drawn again without a step: no refill; after a step: one more.
    Draw(renderer, "cloth-hanging.png");
    EXPECT_EQ(renderer.GetFillCount(), 1);
    FixedSteps(1);
    Draw(renderer, "cloth-hanging.png");
    EXPECT_EQ(renderer.GetFillCount(), 2);

    // A channel the cloth lacks is listed as missing; the others are filled.
    const ShaderChannelBindings withUV1 = PositionAndColor(true);
    renderer.Render(0, &withUV1);
    EXPECT_EQ(renderer.GetMissingChannels(), 1u << kShaderChannelTexCoord1);
    EXPECT_EQ(renderer.GetBufferChannels(), (1u << kShaderChannelVertex) | (1u << kShaderChannelColor));
}

TEST_F(ClothDrawing, AClothNeverMadeDrawsNothingAndAnInvisibleOnePausesUntilSeenAgain)
{
    GameObject* empty = Make("Empty", {"InteractiveCloth", "ClothRenderer"}, Vector3f(0, 0, 0));
    Image image = Draw(empty->GetComponent<ClothRenderer>(), "cloth-never-made.png");
    EXPECT_EQ(empty->GetComponent<ClothRenderer>().GetFillCount(), 0);
    EXPECT_EQ(Lit(image, Vector3f(0, 0, 0)), 0);

    GameObject* go = Make("Falling", {"InteractiveCloth", "ClothRenderer"}, Vector3f(-0.4f, 0.5f, 0));
    Vexil::InteractiveCloth& cloth = go->GetComponent<Vexil::InteractiveCloth>();
    ClothRenderer& renderer = go->GetComponent<ClothRenderer>();
    cloth.SetMesh(Sheet(2, 0.8f)->GetInstanceID());
    cloth.Create();
    renderer.RendererBecameInvisible();
    const uint32_t still = PhysicsKit::kClothStatic | PhysicsKit::kClothDisableCollision;
    EXPECT_EQ(cloth.GetKitCloth()->GetFlags() & still, still);
    const Vector3f before = cloth.GetKitCloth()->GetParticlePosition(0);
    FixedSteps(5);
    EXPECT_EQ(cloth.GetKitCloth()->GetParticlePosition(0), before);
    // Turning the option off while paused still resumes when seen again.
    renderer.SetPauseWhenNotVisible(false);
    renderer.RendererBecameVisible();
    EXPECT_EQ(cloth.GetPauseRequestCount(), 0);
    FixedSteps(5);
    EXPECT_LT(cloth.GetKitCloth()->GetParticlePosition(0).y, before.y);
    // With the option off, becoming invisible leaves the cloth simulating.
    renderer.RendererBecameInvisible();
    EXPECT_EQ(cloth.GetPauseRequestCount(), 0);
}
