#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Meshes/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Meshes/SkinJob.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Tests/LogCapture.h"

namespace
{
// A device whose buffers keep a copy of their vertices, which skin jobs write through the mapped stream.
class SkinRecorder : public GfxDevice
{
public:
    VBO* CreateVBO() override
    {
        VBO* vbo = VEXIL_NEW(CopyVBO, kMemGfxDevice)();
        RegisterVBO(vbo);
        return vbo;
    }
    class CopyVBO : public BufferedVBO
    {
    public:
        void UploadVertexData(const VertexBufferData& data) override { CopyVertexData(data); }
        void UploadIndexData(const uint16_t*, int) override {}
        void DrawWithOwnIndices(const ShaderChannelBindings&, size_t, int, int, int) override { ++draws; }
        void DrawWithIndices(const ShaderChannelBindings&, const uint16_t*, int, int, int) override {}
        bool VertexBufferNeedsRestore() const override { return false; }
        int draws = 0;
    };
};

Vector3f PositionInBuffer(VBO* vbo, int vertex)
{
    const BufferedVBO* buffered = static_cast<const BufferedVBO*>(vbo);
    const uint8_t* data = nullptr;
    int stride = 0;
    buffered->GetChannelDataAndStride(kShaderChannelVertex, data, stride);
    Vector3f p;
    std::memcpy(&p, data + size_t(vertex) * size_t(stride), sizeof(p));
    return p;
}

// A two-bone bar: four vertices along x, the outer two on bone 1; identity bind poses; one blend-shape channel
// lifting vertex 0 by 1 in z at full weight.
Mesh* MakeBar()
{
    Mesh* mesh = CreateObjectFromCode<Mesh>(kMemGeometry);
    mesh->Reset();
    mesh->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
    mesh->SetName("Bar");
    const Vector3f p[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    const Vector3f n[] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    mesh->SetVertices(p, 4);
    mesh->SetNormals(n, 4);
    const uint32_t triangles[] = {0, 1, 2, 1, 3, 2};
    mesh->SetIndices(triangles, 6, 0, kPrimitiveTriangles);
    BoneInfluence influences[4];
    for (int i = 0; i < 4; ++i)
    {
        influences[i].weight[0] = 1.0f;
        influences[i].boneIndex[0] = i < 2 ? 0 : 1;
    }
    mesh->SetBoneWeights(influences, 4);
    const Matrix4x4f poses[] = {Matrix4x4f::Identity(), Matrix4x4f::Identity()};
    mesh->SetBindposes(poses, 2);
    mesh->RecalculateBounds();
    return mesh;
}

struct SkinnedFixture : ::testing::Test
{
    GameObject* go = nullptr;
    GameObject* bone0 = nullptr;
    GameObject* bone1 = nullptr;
    SkinnedMeshRenderer* renderer = nullptr;
    Mesh* mesh = nullptr;
    SkinRecorder* device = nullptr;

    void SetUp() override
    {
        device = VEXIL_NEW(SkinRecorder, kMemGfxDevice)();
        SetGfxDevice(device);
        go = CreateGameObjectWithComponents("Skinned", true, 0, {"Transform", "SkinnedMeshRenderer"});
        bone0 = CreateGameObjectWithComponents("Bone0", true, 0, {"Transform"});
        bone1 = CreateGameObjectWithComponents("Bone1", true, 0, {"Transform"});
        renderer = static_cast<SkinnedMeshRenderer*>(go->FindComponentByClass(kClassSkinnedMeshRenderer));
        mesh = MakeBar();
        renderer->SetSharedMesh(mesh);
        renderer->SetBones({bone0->GetTransform().GetInstanceID(), bone1->GetTransform().GetInstanceID()});
    }
    void TearDown() override
    {
        DestroyGameObjectHierarchy(*go);
        DestroyGameObjectHierarchy(*bone0);
        DestroyGameObjectHierarchy(*bone1);
        Renderer::UpdatePendingRenderers();
        GetRendererScene().EndFrame();
        if (mesh)
            DeleteObjectNow(mesh);
        SetGfxDevice(nullptr);
    }
};
} // namespace

TEST_F(SkinnedFixture, DrawingStaleVerticesSkinsIntoTheRenderersOwnBuffer)
{
    ASSERT_NE(renderer, nullptr);
    bone1->GetTransform().SetPosition(Vector3f(0, 1, 0));
    ShaderChannelBindings channels;
    channels.Bind(kShaderChannelVertex, kVertexInputVertex);
    renderer->Render(0, &channels);
    VBO* vbo = renderer->GetVertexBuffer();
    ASSERT_NE(vbo, nullptr);
    EXPECT_EQ(vbo->GetStreamMode(0), int(kStreamModeChanging));
    EXPECT_EQ(static_cast<SkinRecorder::CopyVBO*>(vbo)->draws, 1);
    EXPECT_EQ(PositionInBuffer(vbo, 0), Vector3f(0, 0, 0));
    EXPECT_EQ(PositionInBuffer(vbo, 3), Vector3f(3, 1, 0));
    // The mesh itself is unchanged.
    std::vector<Vector3f> source(4);
    mesh->ExtractVertices(source.data());
    EXPECT_EQ(source[3], Vector3f(3, 0, 0));

    // The per-frame pass skins visible renderers with the bones where they are now.
    renderer->RendererBecameVisible();
    EXPECT_TRUE(renderer->IsOnSkinList());
    bone1->GetTransform().SetPosition(Vector3f(0, 2, 0));
    UpdateSkinnedMeshes(true);
    EXPECT_EQ(PositionInBuffer(vbo, 2), Vector3f(2, 2, 0));
    renderer->RendererBecameInvisible();
    EXPECT_FALSE(renderer->IsOnSkinList());
}

TEST_F(SkinnedFixture, InfluencesPastTheBonesAreRefusedAndAMeshWithoutSkinIsNotDrawn)
{
    LogCapture log;
    const Matrix4x4f one[] = {Matrix4x4f::Identity()};
    mesh->SetBindposes(one, 1);
    SkinJob job;
    InitSkinJob(job);
    EXPECT_FALSE(renderer->FillSkinJob(1, SkinnedMeshRenderer::kSkinNoVertexBuffer, job));
    EXPECT_EQ(log.Count("Bone influences do not match bones."), 1u);

    Mesh* plain = CreateObjectFromCode<Mesh>(kMemGeometry);
    const Vector3f p[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    plain->SetVertices(p, 3);
    renderer->SetSharedMesh(plain);
    ShaderChannelBindings channels;
    channels.Bind(kShaderChannelVertex, kVertexInputVertex);
    renderer->Render(0, &channels);
    EXPECT_EQ(log.Count("SkinnedMeshRenderer requires a mesh with skinning or blendshape information."), 1u);
    DeleteObjectNow(plain);
    EXPECT_EQ(renderer->GetCachedMesh(), nullptr);
}

TEST_F(SkinnedFixture, BlendShapeWeightsGrowToTheChannelsAndRefuseIndicesPastThem)
{
    BlendShapeData shapes;
    BlendShapeVertex lift;
    lift.vertex = Vector3f(0, 0, 1);
    lift.index = 0;
    shapes.vertices.push_back(lift);
    MeshBlendShape shape;
    shape.vertexCount = 1;
    shapes.shapes.push_back(shape);
    shapes.channels.push_back(MeshBlendShapeChannel{});
    shapes.channels.back().frameIndex = 0;
    shapes.channels.back().frameCount = 1;
    shapes.channels.back().name = "Lift";
    shapes.fullWeights.push_back(100.0f);
    mesh->SetBlendShapeData(shapes);
    renderer->SetSharedMesh(nullptr);
    renderer->SetSharedMesh(mesh);
    EXPECT_EQ(renderer->GetBlendShapeChannelCount(), 1);
    EXPECT_EQ(FindSkinnedMeshBlendShape(renderer, "Lift"), 0);
    EXPECT_EQ(FindSkinnedMeshBlendShape(renderer, "Other"), -1);

    LogCapture log;
    renderer->SetBlendShapeWeight(1, 5.0f);
    EXPECT_EQ(log.Count("Array index (1) is out of bounds (size=0)"), 1u);
    EXPECT_EQ(renderer->GetBlendShapeWeight(0), 0.0f);
    SetSkinnedMeshBlendShapeWeight(renderer, 0, 50.0f);
    EXPECT_EQ(renderer->GetBlendShapeWeight(0), 50.0f);

    // Half weight lifts vertex 0 by half before skinning.
    ShaderChannelBindings channels;
    channels.Bind(kShaderChannelVertex, kVertexInputVertex);
    renderer->Render(0, &channels);
    ASSERT_NE(renderer->GetVertexBuffer(), nullptr);
    EXPECT_EQ(PositionInBuffer(renderer->GetVertexBuffer(), 0), Vector3f(0, 0, 0.5f));
}

TEST_F(SkinnedFixture, BoundsFollowTheBonesAndStayDirtyWhileTheyDoNotResolve)
{
    bone1->GetTransform().SetPosition(Vector3f(0, 4, 0));
    const AABB local = renderer->GetLocalBounds();
    EXPECT_EQ(local.GetMin(), Vector3f(0, 0, 0));
    EXPECT_EQ(local.GetMax(), Vector3f(3, 4, 0));
    EXPECT_FALSE(renderer->IsAABBDirty());

    renderer->SetBones({});
    renderer->SetUpdateWhenOffscreen(false);
    renderer->SetLocalBounds(AABB(Vector3f(1, 1, 1), Vector3f(1, 1, 1)));
    EXPECT_EQ(renderer->GetLocalBounds().GetMax(), Vector3f(2, 2, 2));
}

TEST_F(SkinnedFixture, BakingWritesThePoseInTheRenderersSpaceAndRestoresTheRootBone)
{
    go->GetTransform().SetPosition(Vector3f(10, 0, 0));
    bone0->GetTransform().SetPosition(Vector3f(10, 0, 0));
    bone1->GetTransform().SetPosition(Vector3f(10, 1, 0));
    renderer->SetRootBone(bone1->GetTransform().GetInstanceID());
    Mesh* baked = CreateObjectFromCode<Mesh>(kMemGeometry);
    renderer->BakeMesh(*baked);
    EXPECT_EQ(renderer->GetRootBone(), bone1->GetTransform().GetInstanceID());
    ASSERT_EQ(baked->GetVertexCount(), 4);
    EXPECT_TRUE(baked->GetSkin().empty());
    EXPECT_EQ(baked->GetSubMeshCount(), 1);
    EXPECT_EQ(baked->GetTotalIndexCount(), 6u);
    std::vector<Vector3f> p(4);
    baked->ExtractVertices(p.data());
    EXPECT_EQ(p[0], Vector3f(0, 0, 0));
    EXPECT_EQ(p[3], Vector3f(3, 1, 0));
    EXPECT_EQ(baked->GetBounds().GetMax(), Vector3f(3, 1, 0));
    DeleteObjectNow(baked);
}

namespace
{
int s_LevelBlendWeights = 4;
int LevelBlendWeights()
{
    return s_LevelBlendWeights;
}
} // namespace

// Bones per vertex from the renderer's own value or, at 0, the quality level's; only 1, 2 and 4 have kernels, so
// any other value skins with all four influences. Anything but one influence renormalizes the blended normals.
TEST_F(SkinnedFixture, BonesPerVertexOtherThanOneTwoOrFourSkinWithFour)
{
    SetSkinQualityBlendWeightsFunc(&LevelBlendWeights);
    const struct
    {
        int quality, level, expected;
    } cases[] = {{1, 4, 1}, {2, 4, 2}, {3, 1, 4}, {4, 1, 4}, {7, 1, 4}, {-1, 1, 4},
                 {0, 1, 1}, {0, 2, 2}, {0, 3, 4}, {0, 0, 4}, {0, 4, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "quality " << c.quality << ", level " << c.level);
        renderer->SetQuality(c.quality);
        s_LevelBlendWeights = c.level;
        EXPECT_EQ(renderer->GetBonesPerVertex(), c.expected);
        SkinJob job;
        InitSkinJob(job);
        ASSERT_TRUE(renderer->FillSkinJob(1, SkinnedMeshRenderer::kSkinNoVertexBuffer, job));
        EXPECT_EQ(job.bonesPerVertex, c.expected);
        EXPECT_NE(job.boneInfluences, nullptr);
        FreeSkinJobMemory(job);
        renderer->SetTransformDirty();
        renderer->GetWorldAABB();
        EXPECT_EQ((renderer->GetTransformType() & kScaleNonUniform) != 0, c.expected != 1);
    }
    SetSkinQualityBlendWeightsFunc(nullptr);
}

// Only weights above 1e-4 count, and the job applies every channel up to the last of them.
TEST_F(SkinnedFixture, ActiveBlendShapesEndAtTheLastWeightAboveTheThreshold)
{
    BlendShapeData shapes;
    BlendShapeVertex lift;
    lift.vertex = Vector3f(0, 0, 1);
    lift.index = 0;
    shapes.vertices.push_back(lift);
    for (int i = 0; i < 4; ++i)
    {
        MeshBlendShape shape;
        shape.firstVertex = 0;
        shape.vertexCount = 1;
        shapes.shapes.push_back(shape);
        MeshBlendShapeChannel channel;
        channel.frameIndex = i;
        channel.frameCount = 1;
        channel.name = "Shape" + std::to_string(i);
        shapes.channels.push_back(channel);
        shapes.fullWeights.push_back(100.0f);
    }
    mesh->SetBlendShapeData(shapes);
    renderer->SetSharedMesh(nullptr);
    renderer->SetSharedMesh(mesh);
    ASSERT_EQ(renderer->GetBlendShapeChannelCount(), 4);
    const struct
    {
        float weights[4];
        int active;
    } cases[] = {{{0, 50, 0.00005f, 0}, 2}, {{0, 0, 0, 0}, 0}, {{0.0001f, 0.00005f, 0, 0.0001f}, 0},
                 {{0, 0, 0, 1}, 4}, {{3, 0, 0, 0}, 1}};
    for (const auto& c : cases)
    {
        for (int i = 0; i < 4; ++i)
            renderer->SetBlendShapeWeight(i, c.weights[i]);
        SkinJob job;
        InitSkinJob(job);
        ASSERT_TRUE(renderer->FillSkinJob(1, SkinnedMeshRenderer::kSkinNoVertexBuffer, job));
        EXPECT_EQ(job.blendShapeCount, c.active);
        FreeSkinJobMemory(job);
    }
}

// Bones that do not resolve skin as identity: the bar still draws, with zero bounds until its bones come back.
TEST_F(SkinnedFixture, UnresolvedBonesDrawAsIdentityWithZeroBounds)
{
    renderer->SetBones({0, 0});
    const AABB bounds = renderer->GetLocalBounds();
    EXPECT_EQ(bounds.m_Center, Vector3f(0, 0, 0));
    EXPECT_EQ(bounds.m_Extent, Vector3f(0, 0, 0));
    EXPECT_TRUE(renderer->IsAABBDirty());
    ShaderChannelBindings channels;
    channels.Bind(kShaderChannelVertex, kVertexInputVertex);
    renderer->Render(0, &channels);
    ASSERT_NE(renderer->GetVertexBuffer(), nullptr);
    EXPECT_EQ(static_cast<SkinRecorder::CopyVBO*>(renderer->GetVertexBuffer())->draws, 1);
    EXPECT_EQ(PositionInBuffer(renderer->GetVertexBuffer(), 3), Vector3f(3, 0, 0));

    renderer->SetBones({bone0->GetTransform().GetInstanceID(), bone1->GetTransform().GetInstanceID()});
    renderer->SetBoundsDirty();
    EXPECT_EQ(renderer->GetLocalBounds().GetMax(), Vector3f(3, 0, 0));
}
