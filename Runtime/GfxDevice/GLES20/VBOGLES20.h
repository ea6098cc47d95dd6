#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/VBO.h"

class ShaderChannelBindings;

// Attribute pointers for the six channels of one draw.
struct GlesChannelArrays
{
    const void* pointers[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    int strides[6] = {0, 0, 0, 0, 0, 0};
    int components[6] = {0, 0, 0, 0, 0, 0};
    unsigned types[6] = {0, 0, 0, 0, 0, 0};
};

// Enables and points the vertex attributes the channel bindings ask for (less the missing channels), against the
// set the previous draw enabled; shared by the static and the dynamic buffers.
void SetupVertexAttributes(const ShaderChannelBindings& channels, const GlesChannelArrays& arrays,
                           uint32_t missingChannels);

// A ring of GL buffers used in turn, so a buffer the GPU may still read is not written.
class GlBufferRing
{
public:
    GlBufferRing(unsigned target, size_t size, int count, bool mapped);
    ~GlBufferRing();
    void CreateBuffers();
    void* Reserve(size_t size);
    // Commits the reserved bytes (0: all that was reserved) into the next buffer.
    void Commit(size_t size);
    // Reserve, copy and Commit in one: a ring that stages its bytes uploads them straight from the data.
    void CommitFrom(const void* data, size_t size);
    unsigned LastCommittedName() const;
    size_t NextBufferSize() const { return m_Sizes.empty() ? 0 : m_Sizes[(size_t)m_Next]; }
    int GetNext() const { return m_Next; }
    int GetLast() const { return m_Last; }
    int GetCount() const { return (int)m_Names.size(); }
    unsigned GetName(int i) const { return m_Names[(size_t)i]; }

private:
    void CommitBytes(const uint8_t* bytes, size_t size);

    unsigned m_Target;
    std::vector<unsigned> m_Names;
    std::vector<size_t> m_Sizes;
    bool m_Mapped;
    int m_Next = 0;
    int m_Last = -1;
    uint8_t* m_Staging = nullptr;
    size_t m_StagingCapacity = 0;
    size_t m_Pending = 0;
    size_t m_InitialSize;
};

// A mesh's vertex and index data on the GPU: uploaded into GL buffers, or kept in client memory when small and
// changing on GPUs that prefer that; streams that change every frame use three buffers in turn.
class GLES2VBO : public BufferedVBO
{
public:
    GLES2VBO();
    ~GLES2VBO() override;

    void UploadVertexData(const VertexBufferData& data) override;
    void UploadIndexData(const uint16_t* indices, int count) override;
    void DrawWithOwnIndices(const ShaderChannelBindings& channels, size_t firstIndexByte, int indexCount,
                            int topology, int vertexCount) override;
    void DrawWithIndices(const ShaderChannelBindings& channels, const uint16_t* indices, int indexCount,
                         int topology, int vertexCount) override;
    void RestoreAfterLoss() override;
    bool MapStream(VertexStreamMapping& out, int stream) override;
    void UnmapStream(int stream) override;
    bool VertexBufferNeedsRestore() const override;
    bool IndexBufferNeedsRestore() const override;
    bool HasNoVertexBufferObject() const override { return m_VertexBuffers[0] == 0; }
    bool HasNoIndexBufferObject() const override { return m_IndexBuffer == 0; }
    size_t GetMemorySize() const override { return 0; }
    void ForgetDeviceBuffers() override;
    void DeleteGlBuffers();

    unsigned GetVertexBuffer(int i) const { return m_VertexBuffers[i]; }
    unsigned GetIndexBuffer() const { return m_IndexBuffer; }
    bool VerticesInBuffer() const { return m_VerticesInBuffer; }
    bool IndicesInBuffer() const { return m_IndicesInBuffer; }

private:
    bool TripleBuffered() const;
    void UploadVertexBuffers(bool recreate);
    void UploadIndexBuffer();
    void DrawInternal(unsigned vertexBuffer, unsigned indexBuffer, const ShaderChannelBindings& channels,
                      const void* indices, int indexCount, int topology, int vertexCount);

    std::vector<uint16_t> m_Indices;
    unsigned m_VertexBuffers[3] = {0, 0, 0};
    int m_CurrentBuffer = 0;
    unsigned m_IndexBuffer = 0;
    size_t m_IndexBufferBytes = 0;
    unsigned m_VertexUsage;
    unsigned m_IndexUsage;
    bool m_VerticesInBuffer = false;
    bool m_IndicesInBuffer = false;
};

// The device's per-frame buffer for geometry built on the CPU.
class DynamicGLES2VBO : public DynamicVBO
{
public:
    DynamicGLES2VBO();
    ~DynamicGLES2VBO() override;

    bool GetChunk(uint32_t channelMask, int maxVertices, int maxIndices, int renderMode, void** outVertices,
                  void** outIndices) override;
    void ReleaseChunk(int actualVertices, int actualIndices) override;
    void DrawChunk(const ShaderChannelBindings& channels) override;
    void RestoreAfterLoss() override;

    // Client memory of at least the size (old contents dropped).
    void* ReserveClientVertices(size_t size);
    GlBufferRing* ChooseVertexRing(size_t size);
    GlBufferRing* ChooseIndexRing(size_t size);
    const void* GetChannelPointer(int channel) const { return m_ChannelPointers[channel]; }
    size_t GetReservedVertexBytes() const { return m_ReservedVertexBytes; }

private:
    void CreateQuadIndexBuffer();

    const void* m_ChannelPointers[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    int m_RenderMode = 0;
    GlBufferRing* m_SmallVertexRing = nullptr;
    GlBufferRing* m_LargeVertexRing = nullptr;
    GlBufferRing* m_VertexRing = nullptr;
    GlBufferRing* m_SmallIndexRing = nullptr;
    GlBufferRing* m_LargeIndexRing = nullptr;
    GlBufferRing* m_IndexRing = nullptr;
    std::vector<uint16_t> m_QuadIndices;
    unsigned m_QuadIndexBuffer = 0;
    uint8_t* m_ClientVertices = nullptr;
    size_t m_ClientVertexCapacity = 0;
    uint8_t* m_ClientIndices = nullptr;
    size_t m_ClientIndexCapacity = 0;
    size_t m_ReservedVertexBytes = 0;
    size_t m_ReservedIndexBytes = 0;
};
