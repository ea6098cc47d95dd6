#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Meshes/Renderers/MeshFilter.h"
#include "Runtime/Meshes/Renderers/MeshRenderer.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// A device whose buffers keep their vertices and record the index ranges drawn.
class DrawRecorder : public GfxDevice
{
public:
    VBO* CreateVBO() override;
    struct Draw
    {
        size_t firstByte;
        int indexCount;
    };
    std::vector<Draw> draws;
};
class RecordedVBO : public BufferedVBO
{
public:
    explicit RecordedVBO(DrawRecorder& device) : m_Device(device) {}
    void UploadVertexData(const VertexBufferData& data) override { CopyVertexData(data); }
    void UploadIndexData(const uint16_t*, int) override {}
    void DrawWithOwnIndices(const ShaderChannelBindings&, size_t firstIndexByte, int indexCount, int, int) override
    {
        m_Device.draws.push_back({firstIndexByte, indexCount});
    }
    void DrawWithIndices(const ShaderChannelBindings&, const uint16_t*, int, int, int) override {}
    bool VertexBufferNeedsRestore() const override { return false; }

private:
    DrawRecorder& m_Device;
};
VBO* DrawRecorder::CreateVBO()
{
    VBO* vbo = VEXIL_NEW(RecordedVBO, kMemGfxDevice)(*this);
    RegisterVBO(vbo);
    return vbo;
}

// Two sub-meshes: a triangle near the origin and a triangle out at x = 10.
Mesh* MakeTwoPartMesh(const char* name)
{
    Mesh* mesh = CreateObjectFromCode<Mesh>(kMemGeometry);
    mesh->Reset();
    mesh->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
    mesh->SetName(name);
    const Vector3f p[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {10, 0, 0}, {11, 0, 0}, {10, 2, 1}};
    const Vector3f n[] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    mesh->SetVertices(p, 6);
    mesh->SetNormals(n, 6);
    mesh->SetSubMeshCount(2);
    const uint32_t a[] = {0, 1, 2}, b[] = {3, 4, 5};
    mesh->SetIndices(a, 3, 0, kPrimitiveTriangles);
    mesh->SetIndices(b, 3, 1, kPrimitiveTriangles);
    mesh->RecalculateBounds();
    return mesh;
}

struct MeshRendererFixture : ::testing::Test
{
    GameObject* go = nullptr;
    MeshFilter* filter = nullptr;
    MeshRenderer* renderer = nullptr;
    Mesh* mesh = nullptr;

    void SetUp() override
    {
        go = CreateGameObjectWithComponents("Drawn", true, 0, {"Transform", "MeshFilter", "MeshRenderer"});
        filter = static_cast<MeshFilter*>(go->FindComponentByClass(kClassMeshFilter));
        renderer = static_cast<MeshRenderer*>(go->FindComponentByClass(kClassMeshRenderer));
        mesh = MakeTwoPartMesh("Part");
    }
    void TearDown() override
    {
        DestroyGameObjectHierarchy(*go);
        Renderer::UpdatePendingRenderers();
        GetRendererScene().EndFrame();
        if (mesh)
            DeleteObjectNow(mesh);
    }
};
} // namespace

TEST_F(MeshRendererFixture, TheFilterHandsItsMeshToTheRendererWhichFollowsTheMeshMessages)
{
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(renderer, nullptr);
    // Loaded as part of a static batch: a first mesh keeps the subset indices, a different one clears them.
    renderer->SetMaterialCount(1);
    renderer->SetSubsetIndices({1});
    filter->SetSharedMesh(mesh->GetInstanceID());
    EXPECT_EQ(renderer->GetSharedMesh(), mesh->GetInstanceID());
    EXPECT_EQ(renderer->GetCachedMesh(), mesh);
    EXPECT_EQ(renderer->GetSubsetIndices().size(), 1u);
    EXPECT_EQ(renderer->GetStaticBatchKey(), mesh->GetInstanceID());
    EXPECT_EQ(renderer->GetMeshKey(), mesh->GetInternalID());
    EXPECT_NE(renderer->GetMeshKey(), 0);

    // The same mesh again changes nothing.
    filter->PushMeshToRenderers();
    filter->SetSharedMesh(mesh->GetInstanceID());
    EXPECT_EQ(renderer->GetSubsetIndices().size(), 1u);

    Mesh* other = MakeTwoPartMesh("Other");
    filter->SetSharedMesh(other->GetInstanceID());
    EXPECT_TRUE(renderer->GetSubsetIndices().empty());
    EXPECT_EQ(renderer->GetStaticBatchKey(), 0);

    // Deleting the mesh leaves the renderer without one: no bounds, nothing drawn.
    DeleteObjectNow(other);
    EXPECT_EQ(renderer->GetCachedMesh(), nullptr);
    EXPECT_EQ(renderer->GetDrawMesh(), nullptr);
    renderer->RecomputeLocalBounds();
    EXPECT_EQ(renderer->GetLocalAABB().GetMax() - renderer->GetLocalAABB().GetMin(), Vector3f(0, 0, 0));
}

TEST_F(MeshRendererFixture, LocalBoundsComeFromTheMeshOrFromTheSubMeshesTheSlotsUse)
{
    filter->SetSharedMesh(mesh->GetInstanceID());
    renderer->RecomputeLocalBounds();
    EXPECT_EQ(renderer->GetLocalAABB().GetMin(), Vector3f(0, 0, 0));
    EXPECT_EQ(renderer->GetLocalAABB().GetMax(), Vector3f(11, 2, 1));

    renderer->SetMaterialCount(1);
    renderer->SetSubsetIndices({1});
    renderer->RecomputeLocalBounds();
    EXPECT_EQ(renderer->GetLocalAABB().GetMin(), Vector3f(10, 0, 0));
    EXPECT_EQ(renderer->GetLocalAABB().GetMax(), Vector3f(11, 2, 1));

    renderer->SetMaterialCount(2);
    renderer->SetSubsetIndices({1, 0});
    renderer->RecomputeLocalBounds();
    EXPECT_EQ(renderer->GetLocalAABB().GetMin(), Vector3f(0, 0, 0));
    EXPECT_EQ(renderer->GetLocalAABB().GetMax(), Vector3f(11, 2, 1));

    // Outside input: an index past the sub-meshes bounds the last one, as drawing clamps.
    renderer->SetSubsetIndices({1, 7});
    renderer->RecomputeLocalBounds();
    EXPECT_EQ(renderer->GetLocalAABB().GetMin(), Vector3f(10, 0, 0));

    // Changed mesh bounds reach the renderer's world bounds.
    renderer->SetSubsetIndices({});
    renderer->SetMaterialCount(1);
    go->GetTransform().SetPosition(Vector3f(100, 0, 0));
    EXPECT_EQ(renderer->GetWorldAABB().GetMax().x, 111.0f);
    mesh->SetBounds(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)));
    EXPECT_EQ(renderer->GetWorldAABB().GetMax().x, 101.0f);
}

TEST_F(MeshRendererFixture, NonUniformScaleDrawsAPrivateScaledCopyThatUniformScaleDrops)
{
    filter->SetSharedMesh(mesh->GetInstanceID());
    Transform& transform = go->GetTransform();
    transform.SetLocalScale(Vector3f(2, 2, 2));
    EXPECT_EQ(renderer->GetDrawMesh(), mesh);
    EXPECT_FALSE(renderer->HasScaledMesh());

    transform.SetLocalScale(Vector3f(2, 1, 1));
    Mesh* scaled = renderer->GetDrawMesh();
    ASSERT_NE(scaled, mesh);
    ASSERT_TRUE(renderer->HasScaledMesh());
    EXPECT_EQ(scaled->GetHideFlags(), 13);
    std::vector<Vector3f> positions(6);
    scaled->ExtractVertices(positions.data());
    EXPECT_EQ(positions[1], Vector3f(2, 0, 0));
    EXPECT_EQ(positions[5], Vector3f(20, 2, 1));
    std::vector<Vector3f> normals(6);
    scaled->ExtractNormals(normals.data());
    EXPECT_EQ(normals[3], Vector3f(1, 0, 0));
    // Unchanged scale and mesh: the same copy.
    EXPECT_EQ(renderer->GetDrawMesh(), scaled);

    // Back to uniform: the copy goes on the next draw.
    transform.SetLocalScale(Vector3f(3, 3, 3));
    EXPECT_EQ(renderer->GetDrawMesh(), mesh);
    EXPECT_FALSE(renderer->HasScaledMesh());
}

TEST_F(MeshRendererFixture, RenderDrawsTheSubMeshClampedToTheLast)
{
    DrawRecorder* device = VEXIL_NEW(DrawRecorder, kMemGfxDevice)();
    SetGfxDevice(device);
    filter->SetSharedMesh(mesh->GetInstanceID());
    ShaderChannelBindings channels;
    channels.Bind(kShaderChannelVertex, kVertexInputVertex);
    renderer->Render(0, &channels);
    renderer->Render(5, &channels);
    ASSERT_EQ(device->draws.size(), 2u);
    EXPECT_EQ(device->draws[0].firstByte, 0u);
    EXPECT_EQ(device->draws[1].firstByte, 6u);
    EXPECT_EQ(device->draws[1].indexCount, 3);
    DeleteObjectNow(mesh);
    mesh = nullptr;
    renderer->Render(0, &channels);
    EXPECT_EQ(device->draws.size(), 2u);
    SetGfxDevice(nullptr);
}

TEST_F(MeshRendererFixture, TheFiltersOwnMeshIsACopyMadeOnceAndNamedAsAnInstance)
{
    filter->SetSharedMesh(mesh->GetInstanceID());
    Mesh* own = filter->GetOwnMesh();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own, mesh);
    EXPECT_STREQ(own->GetName(), "Part Instance");
    EXPECT_EQ(own->GetOwnerID(), filter->GetInstanceID());
    EXPECT_EQ(own->GetVertexCount(), 6);
    EXPECT_EQ(own->GetSubMeshCount(), 2);
    EXPECT_EQ(filter->GetSharedMesh(), own->GetInstanceID());
    EXPECT_EQ(renderer->GetCachedMesh(), own);
    EXPECT_EQ(filter->GetOwnMesh(), own);

    // Without a mesh the filter gets a new empty one named after it.
    filter->SetSharedMesh(0);
    Mesh* fresh = filter->GetOwnMesh();
    ASSERT_NE(fresh, nullptr);
    EXPECT_STREQ(fresh->GetName(), "Drawn");
    EXPECT_EQ(fresh->GetVertexCount(), 0);
    DeleteObjectNow(own);
    DeleteObjectNow(fresh);
}
