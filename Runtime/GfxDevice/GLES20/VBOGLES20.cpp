#include "Runtime/GfxDevice/GLES20/VBOGLES20.h"
#include "Runtime/Allocator/MemoryManager.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/GlesFunctions.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Vertex input of each channel (the channel it reads by default), and the GL location of each input.
const int kInputOfChannel[6] = {1, 3, 2, 5, 6, 7};

int LocationOfInput(int input)
{
    if (input == 1)
        return 0;
    if (input == 2)
        return 1;
    if (input == 3)
        return 2;
    if (input >= 5 && input <= 12)
        return input - 2;
    return -1;
}

int64_t NowTicks()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

GfxDeviceGLES20& Device()
{
    return *GetGLES20DevicePtr();
}

size_t RoundUp(size_t value, size_t multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

uint8_t* AlignedAlloc(size_t size)
{
    return static_cast<uint8_t*>(std::aligned_alloc(32, RoundUp(std::max<size_t>(size, 1), 32)));
}

const GLenum kTopologyModes[6] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLES, GL_LINES, GL_LINE_STRIP, GL_POINTS};

int PrimitiveCount(int topology, int n)
{
    switch (topology)
    {
    case 0: return n / 3;
    case 1: return n - 2;
    case 2: return n / 4 * 2;
    case 3: return n / 2;
    case 4: return n - 1;
    case 5: return n;
    default: return 0;
    }
}
} // namespace

void SetupVertexAttributes(const ShaderChannelBindings& channels, const GlesChannelArrays& arrays,
                           uint32_t missingChannels)
{
    GfxDeviceGLES20& device = Device();
    uint32_t wanted = channels.GetTargetMask();
    for (int c = 0; c < 6; ++c)
        if (missingChannels & (1u << c))
            wanted &= ~(1u << kInputOfChannel[c]);
    uint32_t& enabled = device.EnabledVertexInputs();
    for (int input : {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12})
    {
        const uint32_t bit = 1u << input;
        const int location = LocationOfInput(input);
        if (wanted & bit)
        {
            const int source = channels.GetSource(input);
            if (source < 0 || source >= 6)
                continue;
            if (!(enabled & bit))
                gGles.glEnableVertexAttribArray((GLuint)location);
            const bool normalized = input == 2 || (input != 1 && arrays.types[source] == GL_BYTE);
            gGles.glVertexAttribPointer((GLuint)location, arrays.components[source], arrays.types[source],
                                        normalized ? GL_TRUE : GL_FALSE, arrays.strides[source],
                                        arrays.pointers[source]);
        }
        else if (enabled & bit)
            gGles.glDisableVertexAttribArray((GLuint)location);
    }
    enabled = wanted;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const uint32_t sourceMask = channels.GetSourceMask();
    if (device.TexGenNeedsPositions() && (sourceMask & 1u))
        for (int i = 0; i < caps.maxTexUnits && i < 8; ++i)
            if (device.UnitTexGenNeedsPositions(i))
            {
                gGles.glEnableVertexAttribArray((GLuint)(i + 3));
                gGles.glVertexAttribPointer((GLuint)(i + 3), arrays.components[0], arrays.types[0], GL_FALSE,
                                            arrays.strides[0], arrays.pointers[0]);
                enabled |= 1u << (5 + i);
            }
    if (device.TexGenNeedsNormals() && (sourceMask & 2u))
        for (int i = 0; i < caps.maxTexUnits && i < 8; ++i)
            if (device.UnitTexGenNeedsNormals(i))
            {
                gGles.glEnableVertexAttribArray((GLuint)(i + 3));
                gGles.glVertexAttribPointer((GLuint)(i + 3), arrays.components[1], arrays.types[1], GL_FALSE,
                                            arrays.strides[1], arrays.pointers[1]);
                enabled |= 1u << (5 + i);
            }
}

// ------------------------------------------------------------------------------------------------ GlBufferRing

GlBufferRing::GlBufferRing(unsigned target, size_t size, int count, bool mapped)
    : m_Target(target), m_Mapped(mapped), m_InitialSize(RoundUp(size, 8))
{
    if (!(mapped && GetGraphicsCaps().hasMapBuffer))
    {
        m_StagingCapacity = m_InitialSize;
        m_Staging = AlignedAlloc(m_StagingCapacity);
        std::memset(m_Staging, 0, m_StagingCapacity);
    }
    m_Names.assign((size_t)count, 0);
    m_Sizes.assign((size_t)count, m_InitialSize);
    CreateBuffers();
}

void GlBufferRing::CreateBuffers()
{
    std::fill(m_Sizes.begin(), m_Sizes.end(), m_InitialSize);
    gGles.glGenBuffers((GLsizei)m_Names.size(), m_Names.data());
    if (!m_Mapped)
    {
        for (unsigned name : m_Names)
        {
            gGles.glBindBuffer(m_Target, name);
            gGles.glBufferData(m_Target, (GLsizeiptr)m_InitialSize, m_Staging, GL_STREAM_DRAW);
        }
        gGles.glBindBuffer(m_Target, 0);
    }
    m_Next = 0;
    m_Last = -1;
}

GlBufferRing::~GlBufferRing()
{
    if (!m_Names.empty())
        gGles.glDeleteBuffers((GLsizei)m_Names.size(), m_Names.data());
    std::free(m_Staging);
}

void* GlBufferRing::Reserve(size_t size)
{
    m_Pending = size;
    if (m_Staging && m_StagingCapacity < size)
    {
        std::free(m_Staging);
        m_StagingCapacity = RoundUp(size, 8);
        m_Staging = AlignedAlloc(m_StagingCapacity);
    }
    if (m_Mapped)
    {
        gGles.glBindBuffer(m_Target, m_Names[0]);
        if (GetGraphicsCaps().hasMapBuffer)
        {
            gGles.glBufferData(m_Target, (GLsizeiptr)size, nullptr, GL_STREAM_DRAW);
            return gGles.glMapBufferOES(m_Target, GL_WRITE_ONLY_OES);
        }
        gGles.glBufferData(m_Target, 0, nullptr, GL_STREAM_DRAW);
    }
    return m_Staging;
}

void GlBufferRing::CommitFrom(const void* data, size_t size)
{
    if (m_Mapped)
    {
        void* memory = Reserve(size);
        if (memory)
            std::memcpy(memory, data, size);
        Commit(size);
        return;
    }
    // The staging copy would only be handed to GL: the data goes instead.
    m_Pending = size;
    CommitBytes(static_cast<const uint8_t*>(data), size);
}

void GlBufferRing::Commit(size_t size)
{
    if (size == 0)
        size = m_Pending;
    CommitBytes(m_Staging, size);
}

void GlBufferRing::CommitBytes(const uint8_t* bytes, size_t size)
{
    if (m_Mapped)
    {
        gGles.glBindBuffer(m_Target, m_Names[0]);
        if (GetGraphicsCaps().hasMapBuffer)
            gGles.glUnmapBufferOES(m_Target);
        else
            gGles.glBufferData(m_Target, (GLsizeiptr)size, m_Staging, GL_STREAM_DRAW);
        gGles.glBindBuffer(m_Target, 0);
        m_Next = 0;
        m_Last = 0;
    }
    else
    {
        const int i = m_Next;
        m_Last = i;
        m_Next = i + 1 >= (int)m_Names.size() ? 0 : i + 1;
        gGles.glBindBuffer(m_Target, m_Names[(size_t)i]);
        if (m_Sizes[(size_t)i] < size)
        {
            gGles.glBufferData(m_Target, (GLsizeiptr)size, bytes, GL_STREAM_DRAW);
            m_Sizes[(size_t)i] = size;
        }
        else
            gGles.glBufferSubData(m_Target, 0, (GLsizeiptr)size, bytes);
        gGles.glBindBuffer(m_Target, 0);
    }
    m_Pending = 0;
}

unsigned GlBufferRing::LastCommittedName() const
{
    return m_Last >= 0 && m_Last < (int)m_Names.size() ? m_Names[(size_t)m_Last] : 0;
}

// ------------------------------------------------------------------------------------------------ GLES2VBO

GLES2VBO::GLES2VBO() : m_VertexUsage(GL_STATIC_DRAW), m_IndexUsage(GL_STATIC_DRAW)
{
}

GLES2VBO::~GLES2VBO()
{
    DeleteGlBuffers();
}

bool GLES2VBO::TripleBuffered() const
{
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if (m_Streams[s].channelMask != 0 && m_StreamModes[s] == kStreamModeChanging)
            return true;
    return false;
}

void GLES2VBO::UploadVertexData(const VertexBufferData& data)
{
    const size_t oldSize = m_Data ? m_Size : 0;
    std::memcpy(m_Streams, data.streams, sizeof(m_Streams));
    CopyVertexData(data);
    UploadVertexBuffers(oldSize < m_Size);
}

void GLES2VBO::UploadVertexBuffers(bool recreate)
{
    const bool triple = TripleBuffered();
    const int count = triple ? 3 : 1;
    if (m_VertexBuffers[0])
    {
        if (triple && m_VertexBuffers[1] == 0)
            recreate = true;
        else if (!triple && m_VertexBuffers[1])
        {
            gGles.glDeleteBuffers(2, &m_VertexBuffers[1]);
            m_VertexBuffers[1] = m_VertexBuffers[2] = 0;
        }
    }
    else
        recreate = true;
    m_VertexUsage = triple ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    m_VerticesInBuffer = true;
    if (triple && GetGraphicsCaps().useClientMemoryForDynamicGeometry)
        m_VerticesInBuffer = m_Size > 1024;
    if (m_VerticesInBuffer)
    {
        GfxDeviceStats::FrameCounters& stats = Device().GetFrameStats().Frame();
        for (int i = 0; i < count; ++i)
        {
            if (recreate && m_VertexBuffers[i] == 0)
                gGles.glGenBuffers(1, &m_VertexBuffers[i]);
            gGles.glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[i]);
            if (recreate)
                gGles.glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)m_Size, m_Data, m_VertexUsage);
            else
                gGles.glBufferSubData(GL_ARRAY_BUFFER, 0, (GLsizeiptr)m_Size, m_Data);
            ++stats.vertexBufferUploads;
            stats.vertexUploadBytes += (int)m_Size;
        }
        if (!HasStreamWithMode(kStreamModeDynamic) && !HasStreamWithMode(kStreamModeChanging))
            ReleaseCpuCopy();
    }
    gGles.glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_CurrentBuffer = 0;
}

void GLES2VBO::UploadIndexData(const uint16_t* indices, int count)
{
    m_Indices.assign(indices, indices + std::max(count, 0));
    UploadIndexBuffer();
}

void GLES2VBO::UploadIndexBuffer()
{
    const int count = (int)m_Indices.size();
    m_IndexUsage = m_IndicesDynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    if (m_IndicesDynamic && GetGraphicsCaps().useClientMemoryForDynamicGeometry)
    {
        m_IndicesInBuffer = count * 2 > 1024;
        if (!m_IndicesInBuffer)
        {
            if (m_IndexBuffer)
                gGles.glDeleteBuffers(1, &m_IndexBuffer);
            m_IndexBuffer = 0;
            m_IndexBufferBytes = 0;
            return;
        }
    }
    m_IndicesInBuffer = true;
    if (m_IndexBuffer == 0)
        gGles.glGenBuffers(1, &m_IndexBuffer);
    gGles.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
    gGles.glBufferData(GL_ELEMENT_ARRAY_BUFFER, count * 2, count ? m_Indices.data() : nullptr, m_IndexUsage);
    GfxDeviceStats::FrameCounters& stats = Device().GetFrameStats().Frame();
    ++stats.indexBufferUploads;
    stats.indexUploadBytes += count * 2;
    m_IndexBufferBytes = (size_t)count * 2;
    gGles.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void GLES2VBO::DrawWithOwnIndices(const ShaderChannelBindings& channels, size_t firstIndexByte, int indexCount,
                                  int topology, int vertexCount)
{
    const unsigned vertexBuffer = m_VerticesInBuffer ? m_VertexBuffers[m_CurrentBuffer] : 0;
    const size_t available = m_Indices.size() * 2;
    if (firstIndexByte > available || (size_t)std::max(indexCount, 0) * 2 > available - firstIndexByte)
        return;
    if (topology == kPrimitiveQuads)
    {
        const int quads = indexCount / 4;
        std::vector<uint16_t> triangles((size_t)quads * 6);
        ConvertQuadsToTriangles(triangles.data(), triangles.size() * 2,
                                m_Indices.data() + firstIndexByte / 2, quads);
        DrawInternal(vertexBuffer, 0, channels, triangles.data(), quads * 6, kPrimitiveTriangles, vertexCount);
        return;
    }
    if (m_IndexBuffer)
        DrawInternal(vertexBuffer, m_IndexBuffer, channels, reinterpret_cast<const void*>(firstIndexByte),
                     indexCount, topology, vertexCount);
    else
        DrawInternal(vertexBuffer, 0, channels, m_Indices.data() + firstIndexByte / 2, indexCount, topology,
                     vertexCount);
}

void GLES2VBO::DrawWithIndices(const ShaderChannelBindings& channels, const uint16_t* indices, int indexCount,
                               int topology, int vertexCount)
{
    const unsigned vertexBuffer = m_VerticesInBuffer ? m_VertexBuffers[m_CurrentBuffer] : 0;
    DrawInternal(vertexBuffer, 0, channels, indices, indexCount, topology, vertexCount);
}

void GLES2VBO::DrawInternal(unsigned vertexBuffer, unsigned indexBuffer, const ShaderChannelBindings& channels,
                            const void* indices, int indexCount, int topology, int vertexCount)
{
    GfxDeviceGLES20& device = Device();
    uint32_t streamChannels = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
        streamChannels |= m_Streams[s].channelMask;
    const uint32_t missing = channels.GetSourceMask() & ~streamChannels;
    device.SetHasVertexColors(channels.GetSource(kVertexInputColor) == kShaderChannelColor);
    gGles.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    gGles.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    GlesChannelArrays arrays;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const ChannelInfo& info = m_Channels[c];
        if (info.dimension == 0)
            continue;
        const StreamInfo& stream = m_Packed[info.stream];
        const size_t offset = (size_t)stream.offset + info.offset;
        arrays.pointers[c] = vertexBuffer ? reinterpret_cast<const void*>(offset) : (m_Data ? m_Data + offset : nullptr);
        arrays.strides[c] = stream.stride;
        switch (info.format)
        {
        case kChannelFormatFloat:
            arrays.types[c] = GL_FLOAT;
            arrays.components[c] = info.dimension;
            break;
        case kChannelFormatFloat16:
            arrays.types[c] = GL_HALF_FLOAT_OES;
            arrays.components[c] = info.dimension;
            break;
        case kChannelFormatColor:
            arrays.types[c] = GL_UNSIGNED_BYTE;
            arrays.components[c] = 4;
            break;
        case kChannelFormatByte:
            arrays.types[c] = GL_BYTE;
            arrays.components[c] = info.dimension;
            break;
        default:
            ErrorString("Vertex channel has invalid type for GLES");
            break;
        }
    }
    SetupVertexAttributes(channels, arrays, missing);
    device.SetCurrentPrimitiveType(topology);
    device.PrepareDrawCall();
    const int64_t start = NowTicks();
    gGles.glDrawElements(kTopologyModes[topology < 0 || topology > 5 ? 0 : topology], indexCount, GL_UNSIGNED_SHORT,
                         indices);
    const int primitives = PrimitiveCount(topology, indexCount);
    device.GetFrameStats().AddDrawCall(primitives, vertexCount, NowTicks() - start);
}

void GLES2VBO::RestoreAfterLoss()
{
    ForgetDeviceBuffers();
    if (m_Data && m_Size > 0)
        UploadVertexBuffers(true);
    if (m_IndexBufferBytes > 0)
        UploadIndexBuffer();
}

bool GLES2VBO::MapStream(VertexStreamMapping& out, int stream)
{
    m_CurrentBuffer = TripleBuffered() ? (m_CurrentBuffer + 1) % 3 : 0;
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!m_VerticesInBuffer || (!caps.hasMapBuffer && !caps.hasMapBufferRange))
        return BufferedVBO::MapStream(out, stream);
    gGles.glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[m_CurrentBuffer]);
    void* mapped = caps.hasMapBufferRange
                       ? gGles.glMapBufferRangeEXT(GL_ARRAY_BUFFER, 0, (GLsizeiptr)m_Size,
                                                   GL_MAP_WRITE_BIT_EXT | GL_MAP_INVALIDATE_BUFFER_BIT_EXT)
                       : gGles.glMapBufferOES(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES);
    if (mapped == nullptr)
        return false;
    out.data = static_cast<uint8_t*>(mapped) + m_Packed[stream].offset;
    out.channelMask = m_Packed[stream].channelMask;
    out.stride = m_Packed[stream].stride;
    out.vertexCount = m_VertexCount;
    ReleaseCpuCopy();
    m_Mapped[stream] = true;
    return true;
}

void GLES2VBO::UnmapStream(int stream)
{
    m_Mapped[stream] = false;
    if (!m_VerticesInBuffer)
        return;
    const GraphicsCaps& caps = GetGraphicsCaps();
    gGles.glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[m_CurrentBuffer]);
    if (caps.hasMapBuffer || caps.hasMapBufferRange)
        gGles.glUnmapBufferOES(GL_ARRAY_BUFFER);
    else if (m_Data)
        gGles.glBufferSubData(GL_ARRAY_BUFFER, 0, (GLsizeiptr)m_Size, m_Data);
    gGles.glBindBuffer(GL_ARRAY_BUFFER, 0);
}

bool GLES2VBO::VertexBufferNeedsRestore() const
{
    return m_VertexBuffers[m_CurrentBuffer] == 0 && m_VerticesInBuffer;
}

bool GLES2VBO::IndexBufferNeedsRestore() const
{
    return m_IndexBuffer == 0 && m_IndicesInBuffer;
}

void GLES2VBO::ForgetDeviceBuffers()
{
    m_VertexBuffers[0] = m_VertexBuffers[1] = m_VertexBuffers[2] = 0;
    m_IndexBuffer = 0;
    // Vertices drawn from client memory keep their copy: it is all the mesh has.
    m_VerticesInBuffer = true;
    m_IndicesInBuffer = true;
}

void GLES2VBO::DeleteGlBuffers()
{
    const int count = m_VertexBuffers[1] ? 3 : 1;
    if (m_VertexBuffers[0] || m_VertexBuffers[1])
        gGles.glDeleteBuffers(count, m_VertexBuffers);
    m_VertexBuffers[0] = m_VertexBuffers[1] = m_VertexBuffers[2] = 0;
    if (m_IndexBuffer)
        gGles.glDeleteBuffers(1, &m_IndexBuffer);
    m_IndexBuffer = 0;
    if (GetGLES20DevicePtr())
    {
        gGles.glBindBuffer(GL_ARRAY_BUFFER, 0);
        gGles.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
}

// ------------------------------------------------------------------------------------------------ dynamic

DynamicGLES2VBO::DynamicGLES2VBO()
{
    if (GetGraphicsCaps().useClientMemoryForDynamicGeometry)
    {
        m_ClientVertexCapacity = 8096;
        m_ClientVertices = AlignedAlloc(m_ClientVertexCapacity);
        m_ClientIndexCapacity = 4096;
        m_ClientIndices = AlignedAlloc(m_ClientIndexCapacity);
        return;
    }
    m_SmallVertexRing = VEXIL_NEW(GlBufferRing, kMemGfxDevice)(GL_ARRAY_BUFFER, 8096, 32, false);
    m_SmallIndexRing = VEXIL_NEW(GlBufferRing, kMemGfxDevice)(GL_ELEMENT_ARRAY_BUFFER, 4096, 16, false);
    m_LargeVertexRing = VEXIL_NEW(GlBufferRing, kMemGfxDevice)(GL_ARRAY_BUFFER, 0x8000, 32, false);
    m_LargeIndexRing = VEXIL_NEW(GlBufferRing, kMemGfxDevice)(GL_ELEMENT_ARRAY_BUFFER, 0x4000, 32, false);
}

DynamicGLES2VBO::~DynamicGLES2VBO()
{
    std::free(m_ClientVertices);
    std::free(m_ClientIndices);
    VEXIL_DELETE(m_SmallVertexRing, kMemGfxDevice);
    VEXIL_DELETE(m_SmallIndexRing, kMemGfxDevice);
    VEXIL_DELETE(m_LargeVertexRing, kMemGfxDevice);
    VEXIL_DELETE(m_LargeIndexRing, kMemGfxDevice);
    if (m_QuadIndexBuffer)
        gGles.glDeleteBuffers(1, &m_QuadIndexBuffer);
}

void* DynamicGLES2VBO::ReserveClientVertices(size_t size)
{
    if (m_ClientVertexCapacity < size)
    {
        std::free(m_ClientVertices);
        m_ClientVertexCapacity = size;
        m_ClientVertices = AlignedAlloc(size);
    }
    if (m_ClientVertices == nullptr)
    {
        m_ClientVertexCapacity = std::max<size_t>(size, 8096);
        m_ClientVertices = AlignedAlloc(m_ClientVertexCapacity);
    }
    return m_ClientVertices;
}

namespace
{
GlBufferRing* ChooseRing(GlBufferRing* small, GlBufferRing* large, size_t size)
{
    if (large == nullptr)
        return small;
    const size_t b = 2 * small->NextBufferSize();
    return b < size || b >= large->NextBufferSize() / 2 ? large : small;
}
} // namespace

GlBufferRing* DynamicGLES2VBO::ChooseVertexRing(size_t size)
{
    if (m_SmallVertexRing == nullptr)
        m_SmallVertexRing = VEXIL_NEW(GlBufferRing, kMemGfxDevice)(GL_ARRAY_BUFFER, 8096, 32, false);
    return ChooseRing(m_SmallVertexRing, m_LargeVertexRing, size);
}

GlBufferRing* DynamicGLES2VBO::ChooseIndexRing(size_t size)
{
    return ChooseRing(m_SmallIndexRing, m_LargeIndexRing, size);
}

bool DynamicGLES2VBO::GetChunk(uint32_t channelMask, int maxVertices, int maxIndices, int renderMode,
                               void** outVertices, void** outIndices)
{
    m_LendedChunk = true;
    m_RenderMode = renderMode;
    m_LastChunkChannels = channelMask;
    m_LastChunkStride = VertexStrideForMask(channelMask);
    const size_t vertexBytes = RoundUp((size_t)m_LastChunkStride * (size_t)(maxVertices > 0 ? maxVertices : 8), 1024);
    m_ReservedVertexBytes = vertexBytes;
    m_ReservedIndexBytes = 0;
    m_VertexRing = nullptr;
    m_IndexRing = nullptr;
    if (m_ClientVertices)
    {
        *outVertices = ReserveClientVertices(vertexBytes);
        if (*outVertices == nullptr)
            return false;
    }
    else
    {
        m_VertexRing = ChooseVertexRing(vertexBytes);
        *outVertices = m_VertexRing->Reserve(vertexBytes);
        if (*outVertices == nullptr)
            return false;
    }
    if (outIndices)
        *outIndices = nullptr;
    if (maxIndices > 0 && renderMode != kDrawTriangleStrip && renderMode != kDrawQuads)
    {
        const size_t indexBytes = RoundUp((size_t)maxIndices * 2, 1024);
        m_ReservedIndexBytes = indexBytes;
        void* memory;
        if (m_ClientIndices)
        {
            if (m_ClientIndexCapacity < indexBytes)
            {
                std::free(m_ClientIndices);
                m_ClientIndexCapacity = indexBytes;
                m_ClientIndices = AlignedAlloc(indexBytes);
            }
            memory = m_ClientIndices;
            if (memory == nullptr)
            {
                m_ClientIndexCapacity = 0;
                return false;
            }
        }
        else
        {
            m_IndexRing = ChooseIndexRing(indexBytes);
            memory = m_IndexRing->Reserve(indexBytes);
            if (memory == nullptr)
                return false;
        }
        if (outIndices)
            *outIndices = memory;
    }
    return true;
}

void DynamicGLES2VBO::ReleaseChunk(int actualVertices, int actualIndices)
{
    m_LendedChunk = false;
    // Counts beyond what the chunk reserved are cut to it: nothing is read past the chunk's memory.
    if (m_LastChunkStride > 0)
        actualVertices = std::min<int>(std::max(actualVertices, 0), (int)(m_ReservedVertexBytes / m_LastChunkStride));
    actualIndices = std::min<int>(std::max(actualIndices, 0), (int)(m_ReservedIndexBytes / 2));
    m_LastChunkVertices = actualVertices;
    m_LastChunkIndices = actualIndices;
    if (m_VertexRing)
        m_VertexRing->Commit((size_t)actualVertices * (size_t)m_LastChunkStride);
    if (!m_ClientIndices && m_IndexRing)
        m_IndexRing->Commit((size_t)actualIndices * 2);
    const bool needsIndices = m_RenderMode != kDrawTriangleStrip && m_RenderMode != kDrawQuads;
    if (actualVertices == 0 || (needsIndices && actualIndices == 0))
    {
        m_LastChunkChannels = 0;
        return;
    }
    uintptr_t running = m_ClientVertices ? reinterpret_cast<uintptr_t>(m_ClientVertices) : 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if (m_LastChunkChannels & (1u << c))
        {
            m_ChannelPointers[c] = reinterpret_cast<const void*>(running);
            running += (uintptr_t)VertexChannelSize(c);
        }
        else
            m_ChannelPointers[c] = nullptr;
    }
}

void DynamicGLES2VBO::CreateQuadIndexBuffer()
{
    if (m_QuadIndices.empty())
    {
        m_QuadIndices.resize(16380 * 6);
        for (int q = 0; q < 16380; ++q)
        {
            const uint16_t a = (uint16_t)(4 * q);
            uint16_t* d = &m_QuadIndices[(size_t)q * 6];
            d[0] = a + 1;
            d[1] = a + 2;
            d[2] = a;
            d[3] = a + 2;
            d[4] = a + 3;
            d[5] = a;
        }
    }
    gGles.glGenBuffers(1, &m_QuadIndexBuffer);
    gGles.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
    gGles.glBufferData(GL_ELEMENT_ARRAY_BUFFER, 196560, m_QuadIndices.data(), GL_STATIC_DRAW);
    gGles.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void DynamicGLES2VBO::DrawChunk(const ShaderChannelBindings& channels)
{
    if (m_LastChunkChannels == 0)
        return;
    GfxDeviceGLES20& device = Device();
    const GLuint vertexBuffer = m_ClientVertices ? 0 : (m_VertexRing ? m_VertexRing->LastCommittedName() : 0);
    GLuint indexBuffer = 0;
    const void* indices = nullptr;
    if (m_RenderMode == kDrawQuads)
    {
        if (m_QuadIndexBuffer == 0)
            CreateQuadIndexBuffer();
        indexBuffer = m_QuadIndexBuffer;
    }
    else if (m_IndexRing)
        indexBuffer = m_IndexRing->LastCommittedName();
    else
        indices = m_ClientIndices;
    gGles.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    gGles.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    const int kind = m_RenderMode == kDrawTriangleStrip || m_RenderMode == kDrawIndexedTriangleStrip
                         ? kPrimitiveTriangleStrip
                         : (m_RenderMode == kDrawIndexedLines ? kPrimitiveLines
                                                              : (m_RenderMode == kDrawIndexedPoints ? kPrimitivePoints
                                                                                                    : kPrimitiveTriangles));
    device.SetCurrentPrimitiveType(kind);
    device.SetHasVertexColors((m_LastChunkChannels & (1u << kShaderChannelColor)) != 0);
    device.PrepareDrawCall();
    GlesChannelArrays arrays;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        arrays.pointers[c] = m_ChannelPointers[c];
        arrays.strides[c] = m_LastChunkStride;
        arrays.components[c] = c == kShaderChannelColor ? 4 : VertexChannelComponents(c);
        arrays.types[c] = c == kShaderChannelColor ? GL_UNSIGNED_BYTE : GL_FLOAT;
    }
    SetupVertexAttributes(channels, arrays, channels.GetSourceMask() & ~m_LastChunkChannels);
    const int64_t start = NowTicks();
    const int vertices = m_LastChunkVertices, indexCount = m_LastChunkIndices;
    int primitives = 0;
    switch (m_RenderMode)
    {
    case kDrawTriangleStrip:
        gGles.glDrawArrays(GL_TRIANGLE_STRIP, 0, vertices);
        primitives = vertices - 2;
        break;
    case kDrawQuads:
    {
        // The shared index buffer holds 16380 quads: larger chunks draw in pieces, each from its first vertex on.
        const int quads = vertices / 4;
        for (int first = 0; first < quads; first += 16380)
        {
            const int n = std::min(16380, quads - first);
            if (first > 0)
            {
                GlesChannelArrays shifted = arrays;
                for (int c = 0; c < kShaderChannelCount; ++c)
                    if (shifted.pointers[c] || vertexBuffer)
                        // An offset into the bound buffer is an address number, not a pointer into an object.
                        shifted.pointers[c] = reinterpret_cast<const void*>(
                            reinterpret_cast<uintptr_t>(arrays.pointers[c]) +
                            (uintptr_t)first * 4 * (uintptr_t)m_LastChunkStride);
                SetupVertexAttributes(channels, shifted, channels.GetSourceMask() & ~m_LastChunkChannels);
            }
            gGles.glDrawElements(GL_TRIANGLES, n * 6, GL_UNSIGNED_SHORT, nullptr);
        }
        primitives = vertices / 2;
        break;
    }
    case kDrawIndexedTriangleStrip:
        gGles.glDrawElements(GL_TRIANGLE_STRIP, indexCount, GL_UNSIGNED_SHORT, indices);
        primitives = indexCount - 2;
        break;
    case kDrawIndexedLines:
        gGles.glDrawElements(GL_LINES, indexCount, GL_UNSIGNED_SHORT, indices);
        primitives = indexCount / 2;
        break;
    case kDrawIndexedPoints:
        gGles.glDrawElements(GL_POINTS, indexCount, GL_UNSIGNED_SHORT, indices);
        primitives = indexCount;
        break;
    default:
        gGles.glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, indices);
        primitives = indexCount / 3;
        break;
    }
    device.GetFrameStats().AddDrawCall(primitives, vertices, NowTicks() - start);
}

void DynamicGLES2VBO::RestoreAfterLoss()
{
    m_QuadIndexBuffer = 0;
    for (GlBufferRing* ring : {m_SmallVertexRing, m_LargeVertexRing, m_SmallIndexRing, m_LargeIndexRing})
        if (ring)
            ring->CreateBuffers();
}
