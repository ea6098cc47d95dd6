#include "Runtime/GfxDevice/VBO.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

VBO::VBO() = default;

VBO::~VBO()
{
    if (m_ListPrev)
        m_ListPrev->m_ListNext = m_ListNext;
    if (m_ListNext)
        m_ListNext->m_ListPrev = m_ListPrev;
    m_ListPrev = m_ListNext = nullptr;
}

BufferedVBO::~BufferedVBO()
{
    ReleaseCpuCopy();
}

void BufferedVBO::CopyVertexData(const VertexBufferData& data, const bool copyModes[3])
{
    std::memcpy(m_Channels, data.channels, sizeof(m_Channels));
    size_t used = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        const StreamInfo& source = data.streams[s];
        const int mode = m_StreamModes[s] <= 2 ? m_StreamModes[s] : 0;
        const bool take = source.channelMask != 0 && (copyModes == nullptr || copyModes[mode]);
        m_Packed[s] = take ? source : StreamInfo();
        if (!take)
            continue;
        used = (used + 15) & ~(size_t)15;
        m_Packed[s].offset = (uint32_t)used;
        used += (size_t)source.stride * (size_t)data.vertexCount;
    }
    if (used + 16 != m_Allocated)
    {
        std::free(m_Data);
        m_Data = (uint8_t*)std::aligned_alloc(32, ((used + 16) + 31) & ~(size_t)31);
        m_Allocated = used + 16;
    }
    m_Size = used;
    m_VertexCount = data.vertexCount;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        if (m_Packed[s].channelMask == 0)
            continue;
        const size_t bytes = (size_t)m_Packed[s].stride * (size_t)data.vertexCount;
        const size_t from = data.streams[s].offset;
        if (data.data && from + bytes <= data.dataSize)
            std::memcpy(m_Data + m_Packed[s].offset, data.data + from, bytes);
        else
            std::memset(m_Data + m_Packed[s].offset, 0, bytes);
    }
}

bool BufferedVBO::MapStream(VertexStreamMapping& out, int stream)
{
    if (m_StreamModes[stream] == kStreamModeStatic || m_Data == nullptr)
        return false;
    out.data = m_Data + m_Packed[stream].offset;
    out.channelMask = m_Packed[stream].channelMask;
    out.stride = m_Packed[stream].stride;
    out.vertexCount = m_VertexCount;
    m_Mapped[stream] = true;
    return true;
}

void BufferedVBO::ReleaseCpuCopy()
{
    std::free(m_Data);
    m_Data = nullptr;
    m_Allocated = 0;
}

void BufferedVBO::GetChannelDataAndStride(int channel, const uint8_t*& data, int& stride) const
{
    const ChannelInfo& info = m_Channels[channel];
    if (info.dimension == 0)
    {
        data = nullptr;
        stride = 0;
        return;
    }
    const StreamInfo& s = m_Packed[info.stream];
    data = m_Data ? m_Data + s.offset + info.offset : nullptr;
    stride = s.stride;
}

bool BufferedVBO::HasStreamWithMode(int mode) const
{
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if (m_Streams[s].channelMask != 0 && m_StreamModes[s] == mode)
            return true;
    return false;
}

int ConvertQuadsToTriangles(uint16_t* destination, size_t destinationBytes, const uint16_t* quads, int quadCount)
{
    const int n = (int)std::min<size_t>(destinationBytes / 12, quadCount < 0 ? 0 : (size_t)quadCount);
    for (int q = 0; q < n; ++q)
    {
        const uint16_t* s = quads + 4 * q;
        uint16_t* d = destination + 6 * q;
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        d[3] = s[0];
        d[4] = s[2];
        d[5] = s[3];
    }
    return n < 1 ? 0 : n;
}
