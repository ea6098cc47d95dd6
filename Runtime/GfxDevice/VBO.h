#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Meshes/VertexData.h"

class ShaderChannelBindings;

// Stream modes.
enum VBOStreamMode
{
    kStreamModeStatic = 0,   // written once; cannot be mapped
    kStreamModeDynamic = 1,  // modifiable
    kStreamModeChanging = 2, // written every frame
};

struct VertexStreamMapping
{
    uint8_t* data = nullptr;
    uint32_t channelMask = 0;
    int stride = 0;
    int vertexCount = 0;
};

// The device-side home of one mesh's vertex and index data. The device creates and deletes them and keeps every
// one in its list.
class VBO
{
public:
    VBO();
    virtual ~VBO();

    virtual void UploadVertexData(const VertexBufferData& data) = 0;
    virtual void UploadIndexData(const uint16_t* indices, int count) = 0;
    // Draws a range of the own indices; quads are converted to triangles.
    virtual void DrawWithOwnIndices(const ShaderChannelBindings& channels, size_t firstIndexByte, int indexCount,
                                    int topology, int vertexCount) = 0;
    virtual void DrawWithIndices(const ShaderChannelBindings& channels, const uint16_t* indices, int indexCount,
                                 int topology, int vertexCount) = 0;
    // Draws indices kept by the caller that reach only vertices firstVertex .. vertexEnd - 1.
    virtual void DrawCustomIndexed(const ShaderChannelBindings& channels, const uint16_t* indices, int indexCount,
                                   int topology, uint32_t firstVertex, uint32_t vertexEnd, int vertexCount)
    {
        DrawWithIndices(channels, indices, indexCount, topology, vertexCount);
    }
    // Recreates the device buffers after a context loss from the CPU copy and the indices.
    virtual void RestoreAfterLoss() {}
    virtual bool MapStream(VertexStreamMapping& out, int stream) = 0;
    virtual void UnmapStream(int stream) = 0;
    virtual bool IsStreamMapped(int stream) const { return m_Mapped[stream]; }
    virtual bool VertexBufferNeedsRestore() const = 0;
    virtual bool IndexBufferNeedsRestore() const { return false; }
    virtual bool HasNoVertexBufferObject() const { return false; }
    virtual bool HasNoIndexBufferObject() const { return false; }
    virtual void ReleaseCpuCopy() {}
    virtual void SetStreamMode(int stream, int mode) { m_StreamModes[stream] = (uint8_t)mode; }
    virtual void SetIndicesDynamic(bool dynamic) { m_IndicesDynamic = dynamic; }
    virtual size_t GetMemorySize() const = 0;
    // Drops the device buffer names after a context loss, so that RestoreAfterLoss recreates them.
    virtual void ForgetDeviceBuffers() {}

    int GetStreamMode(int stream) const { return m_StreamModes[stream]; }
    const StreamInfo& GetStream(int stream) const { return m_Streams[stream]; }

    // Device list links.
    VBO* m_ListPrev = nullptr;
    VBO* m_ListNext = nullptr;

protected:
    StreamInfo m_Streams[kMaxVertexStreams];
    uint8_t m_StreamModes[kMaxVertexStreams] = {0, 0, 0, 0};
    bool m_Mapped[kMaxVertexStreams] = {false, false, false, false};
    bool m_IndicesDynamic = false;
};

// A VBO that keeps a CPU copy of its vertex data: every stream on a 16-byte boundary.
class BufferedVBO : public VBO
{
public:
    ~BufferedVBO() override;

    // Copies the streams whose mode has its copy flag set (index = mode), all three by default.
    void CopyVertexData(const VertexBufferData& data, const bool copyModes[3] = nullptr);
    bool MapStream(VertexStreamMapping& out, int stream) override;
    void UnmapStream(int stream) override { m_Mapped[stream] = false; }
    void ReleaseCpuCopy() override;
    size_t GetMemorySize() const override { return m_Allocated; }
    // Address and stride of a channel in the copy; null and 0 for an absent channel.
    void GetChannelDataAndStride(int channel, const uint8_t*& data, int& stride) const;
    // Whether any stream with channels has the mode.
    bool HasStreamWithMode(int mode) const;

    const uint8_t* GetCpuData() const { return m_Data; }
    size_t GetCpuDataSize() const { return m_Size; }
    int GetVertexCount() const { return m_VertexCount; }
    const ChannelInfo& GetChannel(int channel) const { return m_Channels[channel]; }
    const StreamInfo& GetPackedStream(int stream) const { return m_Packed[stream]; }

protected:
    ChannelInfo m_Channels[kShaderChannelCount];
    StreamInfo m_Packed[kMaxVertexStreams];
    uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    size_t m_Allocated = 0;
    int m_VertexCount = 0;
};

// Chunk render modes of the per-frame dynamic buffer.
enum DynamicChunkMode
{
    kDrawIndexedTriangles = 0,
    kDrawTriangleStrip = 1,
    kDrawQuads = 2,
    kDrawIndexedTriangleStrip = 3,
    kDrawIndexedLines = 4,
    kDrawIndexedPoints = 5,
};

// The per-frame buffer for geometry built on the CPU: open a chunk, write, release it with the real counts, draw.
class DynamicVBO
{
public:
    virtual ~DynamicVBO() = default;
    virtual bool GetChunk(uint32_t channelMask, int maxVertices, int maxIndices, int renderMode, void** outVertices,
                          void** outIndices) = 0;
    virtual void ReleaseChunk(int actualVertices, int actualIndices) = 0;
    virtual void DrawChunk(const ShaderChannelBindings& channels) = 0;
    virtual void RestoreAfterLoss() {}

    uint32_t GetChannelMask() const { return m_LastChunkChannels; }
    int GetStride() const { return m_LastChunkStride; }

protected:
    uint32_t m_LastChunkChannels = 0;
    int m_LastChunkStride = 0;
    int m_LastChunkVertices = 0;
    int m_LastChunkIndices = 0;
    bool m_LendedChunk = false;
};

// Writes each quad (a, b, c, d) as triangles (a, b, c) and (a, c, d): at most destinationBytes / 12 quads.
// Returns the number of quads written.
int ConvertQuadsToTriangles(uint16_t* destination, size_t destinationBytes, const uint16_t* quads, int quadCount);
