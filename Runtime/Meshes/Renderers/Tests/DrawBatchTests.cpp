#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/DrawBatchCollector.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Meshes/Renderers/MeshFilter.h"
#include "Runtime/Meshes/Renderers/MeshRenderer.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// A device that counts single draws, static-batch draws and dynamic chunks.
class BatchCountingDevice : public GfxDevice
{
public:
    VBO* CreateVBO() override;
    DynamicVBO* GetDynamicVBO() override { return &dynamic; }

    struct Chunk : DynamicVBO
    {
        bool GetChunk(uint32_t mask, int maxVertices, int maxIndices, int, void** v, void** i) override
        {
            channelMask = mask;
            vertices.assign(size_t(VertexStrideForMask(mask)) * size_t(maxVertices), 0);
            indices.assign(size_t(maxIndices), 0);
            *v = vertices.data();
            *i = indices.data();
            return true;
        }
        void ReleaseChunk(int v, int i) override
        {
            usedVertices = v;
            usedIndices = i;
        }
        void DrawChunk(const ShaderChannelBindings&) override { ++draws; }
        uint32_t channelMask = 0;
        int usedVertices = 0, usedIndices = 0, draws = 0;
        std::vector<uint8_t> vertices;
        std::vector<uint16_t> indices;
    } dynamic;
    int singleDraws = 0;
    int staticDraws = 0;
    std::vector<uint16_t> staticIndices;
};

class CountingVBO : public BufferedVBO
{
public:
    explicit CountingVBO(BatchCountingDevice& device) : m_Device(device) {}
    void UploadVertexData(const VertexBufferData& data) override
    {
        CopyVertexData(data);
        for (int s = 0; s < kMaxVertexStreams; ++s)
            m_Streams[s] = data.streams[s];
    }
    void UploadIndexData(const uint16_t*, int) override {}
    void DrawWithOwnIndices(const ShaderChannelBindings&, size_t, int, int, int) override { ++m_Device.singleDraws; }
    void DrawWithIndices(const ShaderChannelBindings&, const uint16_t* indices, int count, int, int) override
    {
        ++m_Device.staticDraws;
        m_Device.staticIndices.assign(indices, indices + count);
    }
    bool VertexBufferNeedsRestore() const override { return false; }

private:
    BatchCountingDevice& m_Device;
};

VBO* BatchCountingDevice::CreateVBO()
{
    VBO* vbo = VEXIL_NEW(CountingVBO, kMemGfxDevice)(*this);
    RegisterVBO(vbo);
    return vbo;
}

// A grid of vertexCount vertices (positions, normals, uv) whose triangles reach the first and last vertex.
Mesh* MakeSmallMesh(int vertexCount, int triangles = 1)
{
    Mesh* mesh = CreateObjectFromCode<Mesh>(kMemGeometry);
    mesh->Reset();
    mesh->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
    const size_t count = size_t(vertexCount);
    std::vector<Vector3f> p(count), n(count, Vector3f(0, 0, 1));
    std::vector<Vector2f> uv(count);
    for (int i = 0; i < vertexCount; ++i)
        p[size_t(i)] = Vector3f(float(i % 10), float(i / 10), 0);
    mesh->SetVertices(p.data(), p.size());
    mesh->SetNormals(n.data(), n.size());
    mesh->SetUV(0, uv.data(), uv.size());
    std::vector<uint32_t> indices;
    for (int t = 0; t < triangles; ++t)
        indices.insert(indices.end(), {0, 1, uint32_t(vertexCount - 1)});
    mesh->SetIndices(indices.data(), indices.size(), 0, kPrimitiveTriangles);
    return mesh;
}

ShaderChannelBindings Channels(int count)
{
    const int sources[] = {kShaderChannelVertex, kShaderChannelNormal, kShaderChannelTexCoord0, kShaderChannelColor};
    const int targets[] = {kVertexInputVertex, kVertexInputNormal, kVertexInputTexCoord0, kVertexInputColor};
    ShaderChannelBindings channels;
    for (int i = 0; i < count; ++i)
        channels.Bind(sources[i], targets[i]);
    return channels;
}

struct DrawBatchFixture : ::testing::Test
{
    BatchCountingDevice* device = nullptr;
    std::vector<GameObject*> objects;
    std::vector<Mesh*> meshes;

    void SetUp() override
    {
        device = VEXIL_NEW(BatchCountingDevice, kMemGfxDevice)();
        SetGfxDevice(device);
        SetDynamicBatchingEnabled(true);
    }
    void TearDown() override
    {
        for (GameObject* go : objects)
            DestroyGameObjectHierarchy(*go);
        Renderer::UpdatePendingRenderers();
        GetRendererScene().EndFrame();
        for (Mesh* mesh : meshes)
            DeleteObjectNow(mesh);
        SetGfxDevice(nullptr);
        SetDynamicBatchingEnabled(true);
    }
    MeshRenderer* AddRenderer(Mesh* mesh, const Vector3f& position)
    {
        GameObject* go = CreateGameObjectWithComponents("Batched", true, 0, {"Transform", "MeshFilter", "MeshRenderer"});
        objects.push_back(go);
        go->GetTransform().SetPosition(position);
        static_cast<MeshFilter*>(go->FindComponentByClass(kClassMeshFilter))->SetSharedMesh(mesh->GetInstanceID());
        return static_cast<MeshRenderer*>(go->FindComponentByClass(kClassMeshRenderer));
    }
    Mesh* Keep(Mesh* mesh)
    {
        meshes.push_back(mesh);
        return mesh;
    }
    void Collect(DrawBatchCollector& collector, MeshRenderer* renderer, const ShaderChannelBindings* channels,
                 int subMesh = 0, int transformType = 0)
    {
        collector.Add(renderer, subMesh, channels, renderer->GetWorldMatrix(), transformType);
    }
};
} // namespace

TEST_F(DrawBatchFixture, SmallMeshesOfOnePassDrawAsOneDynamicBatch)
{
    Mesh* cube = Keep(MakeSmallMesh(24, 12));
    const ShaderChannelBindings channels = Channels(3);
    DrawBatchCollector collector;
    EXPECT_EQ(collector.GetCapacity(), 128);
    for (int i = 0; i < 50; ++i)
        Collect(collector, AddRenderer(cube, Vector3f(float(i), 0, 0)), &channels);
    EXPECT_EQ(collector.GetEntryCount(), 50);
    collector.Flush();
    EXPECT_EQ(collector.GetEntryCount(), 0);
    EXPECT_EQ(device->dynamic.draws, 1);
    EXPECT_EQ(device->singleDraws, 0);
    EXPECT_EQ(device->dynamic.usedVertices, 50 * 24);
    EXPECT_EQ(device->dynamic.usedIndices, 50 * 36);
    EXPECT_EQ(device->GetFrameStats().Frame().batches, 1);
    EXPECT_EQ(device->GetFrameStats().Frame().batchedObjects, 50);
    // The last cube's first vertex is in world space and its indices point at its own vertices.
    const int stride = VertexStrideForMask(device->dynamic.channelMask);
    float x;
    std::memcpy(&x, device->dynamic.vertices.data() + size_t(49 * 24) * size_t(stride), 4);
    EXPECT_EQ(x, 49.0f);
    EXPECT_EQ(device->dynamic.indices[49 * 36], 49 * 24);

    // Dynamic batching off in the build: fifty draws.
    SetDynamicBatchingEnabled(false);
    for (GameObject* go : objects)
        Collect(collector, static_cast<MeshRenderer*>(go->FindComponentByClass(kClassMeshRenderer)), &channels);
    collector.Flush();
    EXPECT_EQ(device->singleDraws, 50);
    EXPECT_EQ(device->dynamic.draws, 1);
}

TEST_F(DrawBatchFixture, VertexAttributeLimitDecidesBatching)
{
    // 300 vertices with three channels make 900 attributes and batch; with four they do not.
    Mesh* mesh = Keep(MakeSmallMesh(300));
    MeshRenderer* a = AddRenderer(mesh, Vector3f(0, 0, 0));
    MeshRenderer* b = AddRenderer(mesh, Vector3f(1, 0, 0));
    DrawBatchCollector collector;
    const ShaderChannelBindings three = Channels(3), four = Channels(4);
    Collect(collector, a, &three);
    Collect(collector, b, &three);
    collector.Flush();
    EXPECT_EQ(device->dynamic.draws, 1);
    EXPECT_EQ(device->singleDraws, 0);
    Collect(collector, a, &four);
    Collect(collector, b, &four);
    collector.Flush();
    EXPECT_EQ(device->dynamic.draws, 1);
    EXPECT_EQ(device->singleDraws, 2);
}

TEST_F(DrawBatchFixture, ChannelChangesFlushAndLoneRenderersDrawDirectly)
{
    Mesh* mesh = Keep(MakeSmallMesh(4));
    MeshRenderer* a = AddRenderer(mesh, Vector3f(0, 0, 0));
    MeshRenderer* b = AddRenderer(mesh, Vector3f(1, 0, 0));
    const ShaderChannelBindings first = Channels(2), second = Channels(3);
    DrawBatchCollector collector;
    Collect(collector, a, &first);
    Collect(collector, b, &second); // flushes a alone
    EXPECT_EQ(device->singleDraws, 1);
    EXPECT_EQ(collector.GetEntryCount(), 1);
    collector.Flush();
    EXPECT_EQ(device->singleDraws, 2);
    EXPECT_EQ(device->dynamic.draws, 0);

    // Without a bound position the renderer cannot be batched and draws at once.
    ShaderChannelBindings noPosition;
    noPosition.Bind(kShaderChannelNormal, kVertexInputNormal);
    Collect(collector, a, &noPosition);
    EXPECT_EQ(collector.GetEntryCount(), 0);
    EXPECT_EQ(device->singleDraws, 3);
}

TEST_F(DrawBatchFixture, StaticBatchRunsDrawOncePerTransformType)
{
    // A combined mesh of four sub-meshes; each renderer draws one through its subset index.
    Mesh* combined = Keep(MakeSmallMesh(12));
    combined->SetSubMeshCount(4);
    for (int s = 0; s < 4; ++s)
    {
        const uint32_t tri[] = {uint32_t(3 * s), uint32_t(3 * s + 1), uint32_t(3 * s + 2)};
        combined->SetIndices(tri, 3, s, kPrimitiveTriangles);
    }
    std::vector<MeshRenderer*> renderers;
    for (int s = 0; s < 4; ++s)
    {
        MeshRenderer* r = AddRenderer(combined, Vector3f(0, 0, 0));
        r->SetMaterialCount(1);
        r->SetSubsetIndices({uint32_t(s)});
        renderers.push_back(r);
    }
    const ShaderChannelBindings channels = Channels(2);
    DrawBatchCollector collector;
    Collect(collector, renderers[0], &channels, 0, 0);
    Collect(collector, renderers[1], &channels, 1, 0);
    Collect(collector, renderers[2], &channels, 2, 4);
    Collect(collector, renderers[3], &channels, 3, 4);
    collector.Flush();
    EXPECT_EQ(device->staticDraws, 2);
    EXPECT_EQ(device->singleDraws, 0);
    EXPECT_EQ(device->staticIndices, (std::vector<uint16_t>{6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(device->GetFrameStats().Frame().batchedObjects, 4);
}
