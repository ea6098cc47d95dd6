#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/BatchKernels.h"
#include "Runtime/GfxDevice/DeviceBatchState.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/VBO.h"

namespace
{
// A vertex buffer that records the custom-indexed draws it is asked for.
class RangeRecordingVBO : public VBO
{
public:
    void UploadVertexData(const VertexBufferData&) override {}
    void UploadIndexData(const uint16_t*, int) override {}
    void DrawWithOwnIndices(const ShaderChannelBindings&, size_t, int, int, int) override {}
    void DrawWithIndices(const ShaderChannelBindings&, const uint16_t*, int, int, int) override {}
    void DrawCustomIndexed(const ShaderChannelBindings&, const uint16_t* indices, int indexCount, int topology,
                           uint32_t firstVertex, uint32_t vertexEnd, int vertexCount) override
    {
        drawn.assign(indices, indices + indexCount);
        this->topology = topology;
        rangeBegin = firstVertex;
        rangeEnd = vertexEnd;
        ++draws;
    }
    bool MapStream(VertexStreamMapping&, int) override { return false; }
    void UnmapStream(int) override {}
    bool VertexBufferNeedsRestore() const override { return false; }
    size_t GetMemorySize() const override { return 0; }

    std::vector<uint16_t> drawn;
    int topology = -1;
    uint32_t rangeBegin = 0, rangeEnd = 0;
    int draws = 0;
};

// A dynamic buffer in plain memory that remembers what each chunk asked for and held.
class MemoryDynamicVBO : public DynamicVBO
{
public:
    bool GetChunk(uint32_t channelMask, int maxVertices, int maxIndices, int renderMode, void** outVertices,
                  void** outIndices) override
    {
        requestedMask = channelMask;
        requestedVertices = maxVertices;
        requestedIndices = maxIndices;
        requestedMode = renderMode;
        if (refuse)
            return false;
        vertices.assign(size_t(VertexStrideForMask(channelMask)) * size_t(maxVertices), 0);
        indices.assign(size_t(maxIndices), 0);
        *outVertices = vertices.data();
        *outIndices = indices.data();
        return true;
    }
    void ReleaseChunk(int actualVertices, int actualIndices) override
    {
        usedVertices = actualVertices;
        usedIndices = actualIndices;
    }
    void DrawChunk(const ShaderChannelBindings&) override { ++draws; }

    bool refuse = false;
    uint32_t requestedMask = 0;
    int requestedVertices = 0, requestedIndices = 0, requestedMode = -1;
    int usedVertices = 0, usedIndices = 0, draws = 0;
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
};

class BatchingDevice : public GfxDevice
{
public:
    DynamicVBO* GetDynamicVBO() override { return &dynamic; }
    MemoryDynamicVBO dynamic;
};

// Positions only, in one stream.
struct PositionMesh
{
    std::vector<float> positions;
    VertexBufferData layout;
    explicit PositionMesh(std::vector<float> xyz) : positions(std::move(xyz))
    {
        layout.channels[kShaderChannelVertex].dimension = 3;
        layout.streams[0].channelMask = 1;
        layout.streams[0].stride = 12;
        layout.data = reinterpret_cast<const uint8_t*>(positions.data());
        layout.vertexCount = int(positions.size() / 3);
        layout.dataSize = positions.size() * 4;
    }
};
} // namespace

TEST(DeviceBatching, TriangleCountsOfTopologies)
{
    struct Case
    {
        int topology, indices, triangles;
    } cases[] = {{0, 30, 10}, {1, 30, 28}, {2, 8, 4}, {3, 30, 15}, {4, 30, 29}, {5, 30, 30}, {9, 30, 0}, {1, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(TrianglesOfIndexCount(c.topology, c.indices), c.triangles) << c.topology;
}

TEST(DeviceBatching, StripIndicesJoinWithDegenerateTriangles)
{
    uint16_t destination[16] = {0, 1, 2};
    int count = 3;
    const uint16_t strip[] = {4, 5, 6};
    AppendStripIndices(destination, count, strip, 3, kPrimitiveTriangleStrip);
    EXPECT_EQ(std::vector<uint16_t>(destination, destination + count),
              (std::vector<uint16_t>{0, 1, 2, 2, 4, 4, 5, 6, 6}));
    // Other topologies copy as they are.
    count = 3;
    AppendStripIndices(destination, count, strip, 3, kPrimitiveTriangles);
    EXPECT_EQ(std::vector<uint16_t>(destination, destination + count), (std::vector<uint16_t>{0, 1, 2, 4, 5, 6}));
}

TEST(DeviceBatching, RebasedIndicesPointIntoTheBatch)
{
    const uint16_t source[] = {99, 10, 11, 12};
    uint16_t out[8] = {};
    // One index skipped through the byte offset; the range starts at vertex 10 and the batch holds 40 vertices.
    EXPECT_EQ(AppendRebasedIndices(out, source, 2, 3, 10, 40, false), 3);
    EXPECT_EQ(std::vector<uint16_t>(out, out + 3), (std::vector<uint16_t>{40, 41, 42}));
    // A strip after earlier geometry is stitched to it and padded to an even count.
    uint16_t batch[10] = {7};
    EXPECT_EQ(AppendRebasedIndices(batch + 1, source, 2, 3, 10, 40, true), 6);
    EXPECT_EQ(std::vector<uint16_t>(batch, batch + 7), (std::vector<uint16_t>{7, 7, 40, 40, 41, 42, 42}));
}

TEST(DeviceBatching, StaticBatchDrawsTheRangeOfItsMeshesOnce)
{
    GfxDevice device;
    RangeRecordingVBO vbo;
    ShaderChannelBindings channels;
    std::vector<uint16_t> indices(60);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = uint16_t(100 + i % 20);
    ASSERT_TRUE(device.BeginStaticBatching(channels, kPrimitiveTriangles));
    EXPECT_EQ(device.StaticBatchMesh(100, 20, indices.data(), 0, 30), 1);
    device.EndStaticBatching(vbo, Matrix4x4f::Identity(), 0);
    EXPECT_EQ(vbo.draws, 1);
    EXPECT_EQ(vbo.rangeBegin, 100u);
    EXPECT_EQ(vbo.rangeEnd, 120u);
    const GfxDeviceStats::FrameCounters& f = device.GetFrameStats().Frame();
    EXPECT_EQ(f.batches, 1);
    EXPECT_EQ(f.batchedObjects, 1);
    EXPECT_EQ(f.batchedTriangles, 10);
    EXPECT_EQ(f.batchedVertices, 20);

    // Two strips of one buffer: one draw of the joined strip, 28 triangles counted for 30 indices.
    const uint16_t strips[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    device.BeginStaticBatching(channels, kPrimitiveTriangleStrip);
    device.StaticBatchMesh(0, 4, strips, 0, 4);
    EXPECT_EQ(device.StaticBatchMesh(4, 10, strips, 8, 10), 2);
    device.EndStaticBatching(vbo, Matrix4x4f::Identity(), 0);
    EXPECT_EQ(vbo.draws, 2);
    EXPECT_EQ(vbo.drawn, (std::vector<uint16_t>{0, 1, 2, 3, 3, 4, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(vbo.topology, kPrimitiveTriangleStrip);
    EXPECT_EQ(device.GetStaticBatchIndexCapacity(), 49152);
}

TEST(DeviceBatching, DynamicBatchTransformsAndRebasesIntoOneChunk)
{
    BatchingDevice device;
    ShaderChannelBindings channels;
    PositionMesh mesh({0, 0, 0, 1, 0, 0, 0, 1, 0, 9, 9, 9});
    const uint16_t indices[] = {0, 1, 2, 1, 2, 3};
    ASSERT_TRUE(device.BeginDynamicBatching(channels, 1, 8, 12, kPrimitiveTriangles));
    Matrix4x4f a = Matrix4x4f::Identity(), b = Matrix4x4f::Identity();
    a.m_Data[12] = 10;
    b.m_Data[13] = 20;
    EXPECT_EQ(device.DynamicBatchMesh(a, mesh.layout, 0, 3, indices, 0, 3), 1);
    EXPECT_EQ(device.DynamicBatchMesh(b, mesh.layout, 1, 3, indices, 6, 3), 2);
    device.EndDynamicBatching(0);
    EXPECT_EQ(device.dynamic.draws, 1);
    EXPECT_EQ(device.dynamic.usedVertices, 6);
    EXPECT_EQ(device.dynamic.usedIndices, 6);
    EXPECT_EQ(std::vector<uint16_t>(device.dynamic.indices.begin(), device.dynamic.indices.begin() + 6),
              (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));
    float v[18];
    std::memcpy(v, device.dynamic.vertices.data(), sizeof v);
    EXPECT_EQ(v[3], 11.0f);  // second vertex of the first mesh, moved by 10 in x
    EXPECT_EQ(v[9], 1.0f);   // first vertex of the second mesh: source vertex 1
    EXPECT_EQ(v[10], 20.0f); // moved by 20 in y
    EXPECT_EQ(v[15], 9.0f);
    EXPECT_EQ(device.GetFrameStats().Frame().batchedObjects, 2);
    EXPECT_EQ(device.GetFrameStats().Frame().batchedTriangles, 2);
}

TEST(DeviceBatching, DynamicChunkRequestsByTopology)
{
    BatchingDevice device;
    ShaderChannelBindings channels;
    struct Case
    {
        int topology, indexLimit, requestedIndices, mode;
    } cases[] = {{kPrimitiveQuads, 400, 600, kDrawIndexedTriangles},
                 {kPrimitiveLineStrip, 10, 10, 0},
                 {kPrimitiveTriangleStrip, 10, 10, kDrawIndexedTriangleStrip},
                 {kPrimitiveLines, 10, 10, kDrawIndexedLines},
                 {kPrimitivePoints, 10, 10, kDrawIndexedPoints}};
    for (const Case& c : cases)
    {
        ASSERT_TRUE(device.BeginDynamicBatching(channels, 1, 100, c.indexLimit, c.topology));
        EXPECT_EQ(device.dynamic.requestedIndices, c.requestedIndices) << c.topology;
        EXPECT_EQ(device.dynamic.requestedMode, c.mode) << c.topology;
        device.EndDynamicBatching(0);
    }

    // Eight quad indices become twelve triangle indices.
    PositionMesh mesh(std::vector<float>(24, 0.0f));
    const uint16_t quads[] = {0, 1, 2, 3, 4, 5, 6, 7};
    device.BeginDynamicBatching(channels, 1, 100, 400, kPrimitiveQuads);
    device.DynamicBatchMesh(Matrix4x4f::Identity(), mesh.layout, 0, 8, quads, 0, 8);
    device.EndDynamicBatching(0);
    EXPECT_EQ(device.dynamic.usedIndices, 12);
    EXPECT_EQ(std::vector<uint16_t>(device.dynamic.indices.begin(), device.dynamic.indices.begin() + 12),
              (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
}

TEST(DeviceBatching, RefusedChunkDrawsNothing)
{
    BatchingDevice device;
    device.dynamic.refuse = true;
    ShaderChannelBindings channels;
    PositionMesh mesh({0, 0, 0, 1, 0, 0, 0, 1, 0});
    const uint16_t indices[] = {0, 1, 2};
    EXPECT_FALSE(device.BeginDynamicBatching(channels, 1, 3, 3, kPrimitiveTriangles));
    EXPECT_EQ(device.DynamicBatchMesh(Matrix4x4f::Identity(), mesh.layout, 0, 3, indices, 0, 3), 0);
    device.EndDynamicBatching(0);
    EXPECT_EQ(device.dynamic.draws, 0);
    EXPECT_EQ(device.GetFrameStats().Frame().batches, 0);
    // The null device has no dynamic buffer at all.
    GfxDevice null;
    EXPECT_FALSE(null.BeginDynamicBatching(channels, 1, 3, 3, kPrimitiveTriangles));
}

TEST(DeviceBatching, SpritesBecomeColouredBatchVertices)
{
    BatchingDevice device;
    ShaderChannelBindings channels;
    const float sprite[] = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1};
    const uint16_t spriteIndices[] = {0, 1, 2};
    SpriteGeometry geometry;
    geometry.vertices = reinterpret_cast<const uint8_t*>(sprite);
    geometry.vertexCount = 3;
    geometry.indices = spriteIndices;
    geometry.indexCount = 3;
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    ASSERT_TRUE(device.BeginDynamicBatching(channels, mask, 6, 6, kPrimitiveTriangles));
    Matrix4x4f moved = Matrix4x4f::Identity();
    moved.m_Data[12] = 5;
    device.DynamicBatchSprite(nullptr, geometry, 0x11223344u);
    EXPECT_EQ(device.DynamicBatchSprite(&moved, geometry, 0x55667788u), 2);
    device.EndDynamicBatching(0);
    EXPECT_EQ(std::vector<uint16_t>(device.dynamic.indices.begin(), device.dynamic.indices.begin() + 6),
              (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));
    const uint8_t* v = device.dynamic.vertices.data() + 24 * 4; // second vertex of the second sprite
    float x, u;
    uint32_t color;
    std::memcpy(&x, v, 4);
    std::memcpy(&color, v + 12, 4);
    std::memcpy(&u, v + 16, 4);
    EXPECT_EQ(x, 6.0f);
    EXPECT_EQ(color, 0x55667788u);
    EXPECT_EQ(u, 1.0f);
}
