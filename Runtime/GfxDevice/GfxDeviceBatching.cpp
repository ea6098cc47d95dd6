#include <chrono>
#include <cstring>

#include "Runtime/GfxDevice/BatchKernels.h"
#include "Runtime/GfxDevice/DeviceBatchState.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"

namespace
{
int64_t BatchClockTicks()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

const size_t kStaticBatchIndexBytes = 0x18000;

// The dynamic buffer's chunk kind for a topology. Quads reach the chunk already split into triangles.
int DynamicChunkModeForTopology(int topology)
{
    switch (topology)
    {
    case kPrimitiveTriangleStrip:
        return kDrawIndexedTriangleStrip;
    case kPrimitiveLines:
        return kDrawIndexedLines;
    case kPrimitivePoints:
        return kDrawIndexedPoints;
    default:
        return kDrawIndexedTriangles;
    }
}

void AddBatchDrawStats(GfxDeviceStats& stats, int meshCount, int triangles, int vertices, int64_t ticks)
{
    GfxDeviceStats::FrameCounters& f = stats.Frame();
    ++f.batches;
    f.batchedObjects += meshCount;
    f.batchedTriangles += triangles;
    f.batchedVertices += vertices;
    f.batchTicks += ticks;
}
} // namespace

void DestroyDeviceBatchState(DeviceBatchState*& state)
{
    if (state)
    {
        VEXIL_FREE(kMemGfxDevice, state->staticBatch.indices);
        VEXIL_DELETE(state, kMemGfxDevice);
    }
    state = nullptr;
}

bool GfxDevice::BeginStaticBatching(const ShaderChannelBindings& channels, int topology)
{
    if (m_Batching == nullptr)
        m_Batching = VEXIL_NEW(DeviceBatchState, kMemGfxDevice)();
    DeviceBatchState::Static& batch = m_Batching->staticBatch;
    if (batch.indices == nullptr)
        batch.indices = static_cast<uint16_t*>(VEXIL_MALLOC_ALIGNED(kMemGfxDevice, kStaticBatchIndexBytes, 32));
    batch.startTicks = BatchClockTicks();
    batch.channels = channels;
    batch.indexCount = 0;
    batch.vertexCount = 0;
    batch.meshCount = 0;
    batch.topology = topology;
    batch.firstVertex = 0xFFFFFFFFu;
    batch.vertexEnd = 0;
    batch.active = true;
    return true;
}

int GfxDevice::StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indexData,
                               size_t firstIndexByte, int indexCount)
{
    if (m_Batching == nullptr || !m_Batching->staticBatch.active)
        return 0;
    DeviceBatchState::Static& batch = m_Batching->staticBatch;
    batch.vertexCount += int(vertexCount);
    if (firstVertex < batch.firstVertex)
        batch.firstVertex = firstVertex;
    if (firstVertex + vertexCount > batch.vertexEnd)
        batch.vertexEnd = firstVertex + vertexCount;
    // The drivers keep batches within the capacity; a caller that does not gets its mesh dropped, not an overrun.
    const int extra = batch.topology == kPrimitiveTriangleStrip ? 3 : 0;
    if (indexData != nullptr && indexCount > 0 && batch.indexCount + indexCount + extra <= GetStaticBatchIndexCapacity())
    {
        const uint16_t* source =
            reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(indexData) + firstIndexByte);
        AppendStripIndices(batch.indices, batch.indexCount, source, indexCount, batch.topology);
    }
    return ++batch.meshCount;
}

void GfxDevice::EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, int transformType)
{
    if (m_Batching == nullptr || !m_Batching->staticBatch.active)
        return;
    DeviceBatchState::Static& batch = m_Batching->staticBatch;
    SetWorldMatrixAndType(matrix.GetPtr(), transformType);
    vbo.DrawCustomIndexed(batch.channels, batch.indices, batch.indexCount, batch.topology, batch.firstVertex,
                          batch.vertexEnd, batch.vertexCount);
    AddBatchDrawStats(m_Stats, batch.meshCount, TrianglesOfIndexCount(batch.topology, batch.indexCount),
                      batch.vertexCount, BatchClockTicks() - batch.startTicks);
    batch.active = false;
}

bool GfxDevice::BeginDynamicBatching(const ShaderChannelBindings& channels, uint32_t channelMask, int vertexLimit,
                                     int indexLimit, int topology)
{
    if (m_Batching == nullptr)
        m_Batching = VEXIL_NEW(DeviceBatchState, kMemGfxDevice)();
    DeviceBatchState::Dynamic& batch = m_Batching->dynamicBatch;
    batch.startTicks = BatchClockTicks();
    batch.channels = channels;
    batch.channelMask = channelMask;
    batch.vertexLimit = vertexLimit;
    batch.indexLimit = topology == kPrimitiveQuads ? indexLimit / 4 * 6 : indexLimit;
    batch.vertexCount = 0;
    batch.indexCount = 0;
    batch.meshCount = 0;
    batch.topology = topology;
    batch.stride = VertexStrideForMask(channelMask & ((1u << kShaderChannelCount) - 1));
    batch.chunkMode = DynamicChunkModeForTopology(topology);
    batch.vertexWrite = nullptr;
    batch.indexWrite = nullptr;
    batch.active = false;
    DynamicVBO* dynamic = GetDynamicVBO();
    if (dynamic == nullptr)
        return false;
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!dynamic->GetChunk(channelMask, batch.vertexLimit, batch.indexLimit, batch.chunkMode, &vertices, &indices) ||
        vertices == nullptr || indices == nullptr)
    {
        // A chunk that was lent must still be given back, empty.
        dynamic->ReleaseChunk(0, 0);
        return false;
    }
    batch.vertexWrite = static_cast<uint8_t*>(vertices);
    batch.indexWrite = static_cast<uint16_t*>(indices);
    batch.active = true;
    return true;
}

int GfxDevice::DynamicBatchMesh(const Matrix4x4f& matrix, const VertexBufferData& vertices, int firstVertex,
                                int vertexCount, const uint16_t* indexData, size_t firstIndexByte, int indexCount)
{
    if (m_Batching == nullptr || !m_Batching->dynamicBatch.active)
        return 0;
    DeviceBatchState::Dynamic& batch = m_Batching->dynamicBatch;
    const bool strip = batch.topology == kPrimitiveTriangleStrip;
    const int appendedIndices = indexCount + (strip ? 3 : 0);
    // Geometry past the chunk's limits is dropped rather than written past the chunk.
    if (vertexCount < 0 || indexCount < 0 || batch.vertexCount + vertexCount > batch.vertexLimit ||
        batch.indexCount + (batch.topology == kPrimitiveQuads ? indexCount / 4 * 6 : appendedIndices) > batch.indexLimit)
        return batch.meshCount;
    int written;
    if (batch.topology == kPrimitiveQuads)
    {
        const int quads = indexCount / 4;
        uint16_t* triangles =
            static_cast<uint16_t*>(VEXIL_MALLOC_ALIGNED(kMemTempAlloc, size_t(quads > 0 ? quads : 1) * 12, 16));
        const uint16_t* source =
            reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(indexData) + firstIndexByte);
        ConvertQuadsToTriangles(triangles, size_t(quads) * 12, source, quads);
        written = AppendRebasedIndices(batch.indexWrite, triangles, 0, quads * 6, firstVertex, batch.vertexCount,
                                       false);
        VEXIL_FREE(kMemTempAlloc, triangles);
    }
    else
        written = AppendRebasedIndices(batch.indexWrite, indexData, firstIndexByte, indexCount, firstVertex,
                                       batch.vertexCount, strip);
    const int writtenVertices =
        AppendTransformedVertices(batch.vertexWrite, vertices, matrix, firstVertex, vertexCount, batch.channelMask);
    batch.indexWrite += written;
    batch.vertexWrite += size_t(writtenVertices) * size_t(batch.stride);
    batch.indexCount += written;
    batch.vertexCount += writtenVertices;
    return ++batch.meshCount;
}

int GfxDevice::DynamicBatchSprite(const Matrix4x4f* matrix, const SpriteGeometry& sprite, uint32_t packedColor)
{
    if (m_Batching == nullptr || !m_Batching->dynamicBatch.active)
        return 0;
    DeviceBatchState::Dynamic& batch = m_Batching->dynamicBatch;
    if (batch.vertexCount + sprite.vertexCount > batch.vertexLimit ||
        batch.indexCount + sprite.indexCount > batch.indexLimit)
        return batch.meshCount;
    AppendSpriteGeometry(batch.vertexWrite, batch.indexWrite, matrix, sprite, packedColor, batch.vertexCount);
    batch.indexWrite += sprite.indexCount;
    batch.vertexWrite += size_t(sprite.vertexCount) * size_t(batch.stride);
    batch.indexCount += sprite.indexCount;
    batch.vertexCount += sprite.vertexCount;
    return ++batch.meshCount;
}

void GfxDevice::EndDynamicBatching(int transformType)
{
    if (m_Batching == nullptr || !m_Batching->dynamicBatch.active)
        return;
    DeviceBatchState::Dynamic& batch = m_Batching->dynamicBatch;
    DynamicVBO* dynamic = GetDynamicVBO();
    if (dynamic != nullptr)
    {
        dynamic->ReleaseChunk(batch.vertexCount, batch.indexCount);
        const Matrix4x4f identity = Matrix4x4f::Identity();
        SetWorldMatrixAndType(identity.GetPtr(), transformType);
        dynamic->DrawChunk(batch.channels);
    }
    AddBatchDrawStats(m_Stats, batch.meshCount, TrianglesOfIndexCount(batch.topology, batch.indexCount),
                      batch.vertexCount, BatchClockTicks() - batch.startTicks);
    batch.active = false;
}
