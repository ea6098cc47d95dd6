#include "Runtime/Meshes/VertexData.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/LogAssert.h"

const VertexStreamsLayout kSingleStreamLayout = {{0x3F, 0, 0, 0}};
const VertexStreamsLayout kSplitStreamLayout = {{0x23, 0x1C, 0, 0}};
const VertexChannelsLayout kFloatChannelsLayout = {{{kChannelFormatFloat, 3},
                                                    {kChannelFormatFloat, 3},
                                                    {kChannelFormatColor, 1},
                                                    {kChannelFormatFloat, 2},
                                                    {kChannelFormatFloat, 2},
                                                    {kChannelFormatFloat, 4}}};
const VertexChannelsLayout kHalfChannelsLayout = {{{kChannelFormatFloat, 3},
                                                   {kChannelFormatFloat16, 4},
                                                   {kChannelFormatColor, 1},
                                                   {kChannelFormatFloat16, 2},
                                                   {kChannelFormatFloat16, 2},
                                                   {kChannelFormatFloat16, 4}}};
const VertexChannelsLayout kCompactChannelsLayout = {{{kChannelFormatFloat, 3},
                                                      {kChannelFormatByte, 4},
                                                      {kChannelFormatColor, 1},
                                                      {kChannelFormatFloat16, 2},
                                                      {kChannelFormatFloat16, 2},
                                                      {kChannelFormatByte, 4}}};

int GetVertexFormatSize(int format)
{
    static const int kSizes[kChannelFormatCount] = {4, 2, 4, 1};
    return format >= 0 && format < kChannelFormatCount ? kSizes[format] : 0;
}

float HalfToFloat(uint16_t half)
{
    const uint32_t sign = uint32_t(half & 0x8000) << 16;
    const uint32_t exponent = (half >> 10) & 0x1F;
    uint32_t mantissa = half & 0x3FF;
    uint32_t bits;
    if (exponent == 0x1F)
        bits = sign | 0x7F800000u | (mantissa << 13); // infinity or NaN
    else if (exponent != 0)
        bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
    else if (mantissa == 0)
        bits = sign;
    else
    {
        // Subnormal half: normalise into a float.
        int e = 113;
        while (!(mantissa & 0x400))
        {
            mantissa <<= 1;
            --e;
        }
        bits = sign | (uint32_t(e) << 23) | ((mantissa & 0x3FF) << 13);
    }
    float f;
    std::memcpy(&f, &bits, sizeof(f));
    return f;
}

VertexData::~VertexData()
{
    FreeBlock();
}

VertexData::VertexData(const VertexData& other)
{
    *this = other;
}

VertexData& VertexData::operator=(const VertexData& other)
{
    if (this == &other)
        return *this;
    FreeBlock();
    std::memcpy(m_Channels, other.m_Channels, sizeof(m_Channels));
    std::memcpy(m_Streams, other.m_Streams, sizeof(m_Streams));
    m_VertexSize = other.m_VertexSize;
    m_CurrentChannels = other.m_CurrentChannels;
    m_VertexCount = other.m_VertexCount;
    m_DataSize = other.m_DataSize;
    m_StoredLayoutValid = other.m_StoredLayoutValid;
    if (other.m_Data)
    {
        AllocateBlock(m_DataSize);
        std::memcpy(m_Data, other.m_Data, m_DataSize);
    }
    return *this;
}

void VertexData::AllocateBlock(size_t size)
{
    m_Data = static_cast<uint8_t*>(VEXIL_MALLOC_ALIGNED(kMemVertexData, size + 16, 32));
    std::memset(m_Data + size, 0, 16);
}

void VertexData::FreeBlock()
{
    if (m_Data)
        VEXIL_FREE(kMemVertexData, m_Data);
    m_Data = nullptr;
}

void VertexData::Clear()
{
    FreeBlock();
    *this = VertexData();
}

void VertexData::ComputeLayout(uint32_t channelMask, uint32_t vertexCount, const VertexStreamsLayout& streams,
                               const VertexChannelsLayout& channels)
{
    m_CurrentChannels = 0;
    m_VertexCount = vertexCount;
    m_VertexSize = 0;
    uint64_t running = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        StreamInfo& stream = m_Streams[s];
        stream = StreamInfo();
        const uint32_t mask = channelMask & streams.channelMasks[s] & ((1u << kShaderChannelCount) - 1);
        if (mask == 0)
            continue;
        m_CurrentChannels |= mask;
        stream.channelMask = mask;
        uint32_t stride = 0;
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            if (!(mask & (1u << c)))
                continue;
            ChannelInfo& info = m_Channels[c];
            info.stream = uint8_t(s);
            info.offset = uint8_t(stride);
            info.format = channels.channels[c].format;
            info.dimension = channels.channels[c].dimension;
            stride += uint32_t(GetVertexFormatSize(info.format)) * info.dimension;
        }
        stream.stride = uint8_t(stride);
        running = (running + 15) & ~uint64_t(15);
        stream.offset = uint32_t(running);
        m_VertexSize += stride;
        running += uint64_t(vertexCount) * stride;
    }
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (!(m_CurrentChannels & (1u << c)))
            m_Channels[c] = ChannelInfo();
    m_DataSize = uint32_t(std::min<uint64_t>(running, 0xFFFFFFFFu));
}

uint64_t VertexData::GetLayoutSize() const
{
    uint64_t end = 0;
    for (const StreamInfo& stream : m_Streams)
        if (stream.channelMask)
            end = std::max(end, uint64_t(stream.offset) + uint64_t(m_VertexCount) * stream.stride);
    return end;
}

void VertexData::Resize(uint32_t vertexCount, uint32_t channelMask, const VertexStreamsLayout& streams,
                        const VertexChannelsLayout& channels)
{
    ChannelInfo oldChannels[kShaderChannelCount];
    StreamInfo oldStreams[kMaxVertexStreams];
    std::memcpy(oldChannels, m_Channels, sizeof(oldChannels));
    std::memcpy(oldStreams, m_Streams, sizeof(oldStreams));
    const uint32_t oldMask = m_CurrentChannels, oldCount = m_VertexCount;
    uint8_t* oldData = m_Data;

    ComputeLayout(channelMask, vertexCount, streams, channels);

    bool sameLayout = oldData != nullptr;
    for (int c = 0; c < kShaderChannelCount && sameLayout; ++c)
        sameLayout = oldChannels[c] == m_Channels[c];
    for (int s = 0; s < kMaxVertexStreams && sameLayout; ++s)
        sameLayout = oldStreams[s] == m_Streams[s];
    if (sameLayout)
    {
        m_Data = static_cast<uint8_t*>(VEXIL_REALLOC_ALIGNED(kMemVertexData, oldData, size_t(m_DataSize) + 16, 32));
        std::memset(m_Data + m_DataSize, 0, 16);
        return;
    }
    m_Data = nullptr;
    AllocateBlock(m_DataSize);
    if (oldData)
    {
        CopyChannels(std::min(oldCount, vertexCount), oldMask & m_CurrentChannels, oldChannels, oldStreams, oldData,
                     m_Channels, m_Streams, m_Data);
        VEXIL_FREE(kMemVertexData, oldData);
    }
}

void VertexData::Swap(VertexData& other)
{
    std::swap(m_Channels, other.m_Channels);
    std::swap(m_Streams, other.m_Streams);
    std::swap(m_VertexSize, other.m_VertexSize);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
    std::swap(m_StoredLayoutValid, other.m_StoredLayoutValid);
}

VertexStreamsLayout VertexData::GetStreamsLayout() const
{
    VertexStreamsLayout layout;
    for (int s = 0; s < kMaxVertexStreams; ++s)
        layout.channelMasks[s] = m_Streams[s].channelMask;
    return layout;
}

VertexChannelsLayout VertexData::GetChannelsLayout() const
{
    VertexChannelsLayout layout;
    for (int c = 0; c < kShaderChannelCount; ++c)
        layout.channels[c] = {m_Channels[c].format, m_Channels[c].dimension};
    return layout;
}

bool VertexData::ConformsToStreamsLayout(const VertexStreamsLayout& layout) const
{
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if (m_Streams[s].channelMask & ~layout.channelMasks[s])
            return false;
    return true;
}

bool VertexData::ConformsToChannelsLayout(const VertexChannelsLayout& layout) const
{
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (m_Channels[c].dimension != 0 && (m_Channels[c].format != layout.channels[c].format ||
                                              m_Channels[c].dimension != layout.channels[c].dimension))
            return false;
    return true;
}

uint8_t* VertexData::GetChannelDataPtr(int channel) const
{
    const ChannelInfo& info = m_Channels[channel];
    if (!m_Data || info.dimension == 0)
        return nullptr;
    return m_Data + m_Streams[info.stream].offset + info.offset;
}

int VertexData::GetChannelStride(int channel) const
{
    return m_Streams[m_Channels[channel].stream].stride;
}

StrideIterator<Vector3f> VertexData::GetVector3fChannel(int channel) const
{
    return StrideIterator<Vector3f>(GetChannelDataPtr(channel), GetChannelStride(channel));
}
StrideIterator<Vector2f> VertexData::GetVector2fChannel(int channel) const
{
    return StrideIterator<Vector2f>(GetChannelDataPtr(channel), GetChannelStride(channel));
}
StrideIterator<ColorRGBA32> VertexData::GetColorChannel(int channel) const
{
    return StrideIterator<ColorRGBA32>(GetChannelDataPtr(channel), GetChannelStride(channel));
}
StrideIterator<Vector4f> VertexData::GetVector4fChannel(int channel) const
{
    return StrideIterator<Vector4f>(GetChannelDataPtr(channel), GetChannelStride(channel));
}

VertexBufferData VertexData::GetBufferData() const
{
    VertexBufferData out;
    std::memcpy(out.channels, m_Channels, sizeof(m_Channels));
    std::memcpy(out.streams, m_Streams, sizeof(m_Streams));
    out.data = m_Data;
    out.dataSize = m_DataSize;
    out.vertexCount = int(m_VertexCount);
    return out;
}

void VertexData::AfterStoredRead(const std::vector<ChannelInfo>& channels, const std::vector<StreamInfo>& streams)
{
    m_StoredLayoutValid = true;
    if (channels.size() == kShaderChannelCount)
        std::copy(channels.begin(), channels.end(), m_Channels);
    if (streams.size() == kMaxVertexStreams)
        std::copy(streams.begin(), streams.end(), m_Streams);
    else
        std::fill(m_Streams, m_Streams + kMaxVertexStreams, StreamInfo());
    uint32_t mask = 0;
    VertexStreamsLayout streamsLayout;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        streamsLayout.channelMasks[s] = m_Streams[s].channelMask;
        mask |= m_Streams[s].channelMask;
    }
    if (mask == 0)
    {
        ComputeLayout(m_CurrentChannels, m_VertexCount, kSingleStreamLayout, kFloatChannelsLayout);
        return;
    }
    // Stored formats and dimensions are outside input: a channel that cannot be laid out makes the data unusable
    // (the reader reports it) and is left out of the layout.
    VertexChannelsLayout channelsLayout = GetChannelsLayout();
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        VertexChannelsLayout::Channel& ch = channelsLayout.channels[c];
        if (!(mask & (1u << c)))
            continue;
        if (ch.format >= kChannelFormatCount || ch.dimension == 0 || ch.dimension > 4)
        {
            m_StoredLayoutValid = false;
            mask &= ~(1u << c);
        }
    }
    ComputeLayout(mask, m_VertexCount, streamsLayout, channelsLayout);
}

namespace
{
void CopyChannel(uint32_t count, const uint8_t* src, int srcStride, uint8_t* dst, int dstStride, size_t bytes)
{
    if (bytes == 12)
        for (uint32_t i = 0; i < count; ++i, src += srcStride, dst += dstStride)
            std::memcpy(dst, src, 12);
    else if (bytes == 8)
        for (uint32_t i = 0; i < count; ++i, src += srcStride, dst += dstStride)
            std::memcpy(dst, src, 8);
    else if (bytes == 4)
        for (uint32_t i = 0; i < count; ++i, src += srcStride, dst += dstStride)
            std::memcpy(dst, src, 4);
    else
        for (uint32_t i = 0; i < count; ++i, src += srcStride, dst += dstStride)
            std::memcpy(dst, src, bytes);
}
} // namespace

void CopyChannels(uint32_t vertexCount, uint32_t channelMask, const ChannelInfo* sourceChannels,
                  const StreamInfo* sourceStreams, const uint8_t* sourceData, const ChannelInfo* destinationChannels,
                  const StreamInfo* destinationStreams, uint8_t* destinationData)
{
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if (!(channelMask & (1u << c)))
            continue;
        const ChannelInfo& si = sourceChannels[c];
        const ChannelInfo& di = destinationChannels[c];
        if (si.dimension == 0 || di.dimension == 0)
            continue;
        const StreamInfo& ss = sourceStreams[si.stream];
        const StreamInfo& ds = destinationStreams[di.stream];
        const uint8_t* src = sourceData + ss.offset + si.offset;
        uint8_t* dst = destinationData + ds.offset + di.offset;
        const int dimension = std::min(si.dimension, di.dimension);
        if (si.format == di.format)
        {
            CopyChannel(vertexCount, src, ss.stride, dst, ds.stride, size_t(GetVertexFormatSize(si.format)) * dimension);
            continue;
        }
        if (di.format != kChannelFormatFloat ||
            (si.format != kChannelFormatFloat16 && si.format != kChannelFormatByte))
        {
            ErrorString("Unsupported conversion of vertex formats");
            continue;
        }
        for (uint32_t v = 0; v < vertexCount; ++v, src += ss.stride, dst += ds.stride)
        {
            float out[4] = {0, 0, 0, 0};
            for (int k = 0; k < dimension; ++k)
            {
                if (si.format == kChannelFormatFloat16)
                {
                    uint16_t half;
                    std::memcpy(&half, src + 2 * k, 2);
                    out[k] = HalfToFloat(half);
                }
                else
                    out[k] = float(src[k]) / 255.0f * 2.0f - 1.0f;
            }
            std::memcpy(dst, out, sizeof(float) * di.dimension);
        }
    }
}

void CopyVertexDataChannels(uint32_t vertexCount, uint32_t channelMask, const VertexData& source,
                            VertexData& destination)
{
    CopyChannels(vertexCount, channelMask, source.GetChannels(), source.GetStreams(), source.GetDataPtr(),
                 destination.GetChannels(), destination.GetStreams(), destination.GetDataPtr());
}
