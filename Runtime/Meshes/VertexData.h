#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The layout of a mesh's vertex data: up to four streams, each interleaving some of the six shader channels.
enum ShaderChannel
{
    kShaderChannelVertex = 0,
    kShaderChannelNormal = 1,
    kShaderChannelColor = 2,
    kShaderChannelTexCoord0 = 3,
    kShaderChannelTexCoord1 = 4,
    kShaderChannelTangent = 5,
    kShaderChannelCount = 6,
};

enum
{
    kMaxVertexStreams = 4,
};

// Channel formats (bytes per component: 4, 2, 4, 1).
enum VertexChannelFormat
{
    kChannelFormatFloat = 0,
    kChannelFormatFloat16 = 1,
    kChannelFormatColor = 2, // one packed colour, bytes R, G, B, A; dimension 1
    kChannelFormatByte = 3,  // read as value / 255 * 2 - 1
    kChannelFormatCount = 4,
};

struct ChannelInfo
{
    uint8_t stream = 0;
    uint8_t offset = 0;
    uint8_t format = 0;
    uint8_t dimension = 0; // 0: the channel is absent (and all four fields are 0)

    bool IsValid() const { return dimension != 0; }
    bool operator==(const ChannelInfo& o) const
    {
        return stream == o.stream && offset == o.offset && format == o.format && dimension == o.dimension;
    }
    bool operator!=(const ChannelInfo& o) const { return !(*this == o); }

    static const char* GetTypeString() { return "ChannelInfo"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(stream, "stream");
        transfer.Transfer(offset, "offset");
        transfer.Transfer(format, "format");
        transfer.Transfer(dimension, "dimension");
    }
};

struct StreamInfo
{
    uint32_t channelMask = 0;
    uint32_t offset = 0; // of the stream's first vertex in the data block; a multiple of 16
    uint16_t frequency = 0;
    uint8_t stride = 0;
    uint8_t dividerOp = 0;

    bool operator==(const StreamInfo& o) const
    {
        return channelMask == o.channelMask && offset == o.offset && frequency == o.frequency &&
               stride == o.stride && dividerOp == o.dividerOp;
    }
    bool operator!=(const StreamInfo& o) const { return !(*this == o); }

    static const char* GetTypeString() { return "StreamInfo"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(channelMask, "channelMask");
        transfer.Transfer(offset, "offset");
        transfer.Transfer(stride, "stride");
        transfer.Transfer(dividerOp, "dividerOp");
        transfer.Transfer(frequency, "frequency");
    }
};
static_assert(sizeof(StreamInfo) == 12, "StreamInfo is 12 bytes");

// The description of vertex data handed to a device vertex buffer.
struct VertexBufferData
{
    ChannelInfo channels[kShaderChannelCount];
    StreamInfo streams[kMaxVertexStreams];
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    int vertexCount = 0;
};

// Which channels go to which stream.
struct VertexStreamsLayout
{
    uint32_t channelMasks[kMaxVertexStreams];
};
// Format and dimension of each channel.
struct VertexChannelsLayout
{
    struct Channel
    {
        uint8_t format;
        uint8_t dimension;
    };
    Channel channels[kShaderChannelCount];
};

extern const VertexStreamsLayout kSingleStreamLayout; // everything in stream 0
extern const VertexStreamsLayout kSplitStreamLayout;  // Vertex, Normal, Tangent | Color, TexCoord0, TexCoord1
extern const VertexChannelsLayout kFloatChannelsLayout;
extern const VertexChannelsLayout kHalfChannelsLayout;
extern const VertexChannelsLayout kCompactChannelsLayout;

int GetVertexFormatSize(int format);

// Byte size and component count of a channel in the float layout, and the float-layout stride of a mask.
inline int VertexChannelSize(int channel)
{
    static const int kSizes[kShaderChannelCount] = {12, 12, 4, 8, 8, 16};
    return kSizes[channel];
}
inline int VertexChannelComponents(int channel)
{
    static const int kCounts[kShaderChannelCount] = {3, 3, 1, 2, 2, 4};
    return kCounts[channel];
}
inline int VertexStrideForMask(uint32_t mask)
{
    int stride = 0;
    for (int i = 0; i < kShaderChannelCount; ++i)
        if (mask & (1u << i))
            stride += VertexChannelSize(i);
    return stride;
}

// A pointer that walks one channel of interleaved vertices.
template<class T> class StrideIterator
{
public:
    StrideIterator() = default;
    StrideIterator(void* data, int stride) : m_Data(static_cast<uint8_t*>(data)), m_Stride(stride) {}
    T& operator*() const { return *reinterpret_cast<T*>(m_Data); }
    T* operator->() const { return reinterpret_cast<T*>(m_Data); }
    T& operator[](size_t i) const { return *reinterpret_cast<T*>(m_Data + i * size_t(m_Stride)); }
    StrideIterator& operator++()
    {
        m_Data += m_Stride;
        return *this;
    }
    bool operator!=(const StrideIterator& o) const { return m_Data != o.m_Data; }
    bool operator==(const StrideIterator& o) const { return m_Data == o.m_Data; }
    bool IsNull() const { return m_Data == nullptr; }
    uint8_t* GetPointer() const { return m_Data; }
    int GetStride() const { return m_Stride; }

private:
    uint8_t* m_Data = nullptr;
    int m_Stride = 0;
};

struct Vector2f;
struct Vector3f;
struct Vector4f;
struct ColorRGBA32;

// The per-vertex attributes of a mesh in one block (allocated with 16 spare bytes, 32-byte aligned), laid out from a
// channel mask, a vertex count, a streams layout and a channels layout; never by hand.
class VertexData
{
public:
    VertexData() = default;
    ~VertexData();
    VertexData(const VertexData& other);
    VertexData& operator=(const VertexData& other);

    // Rewrites channels, streams, vertex size, current channels, vertex count and data size; not the block.
    void ComputeLayout(uint32_t channelMask, uint32_t vertexCount, const VertexStreamsLayout& streams,
                       const VertexChannelsLayout& channels);
    // ComputeLayout, then fits the block, keeping (and converting) the channels and vertices that survive.
    void Resize(uint32_t vertexCount, uint32_t channelMask, const VertexStreamsLayout& streams,
                const VertexChannelsLayout& channels);
    void Swap(VertexData& other);
    // Frees the block and forgets the layout.
    void Clear();

    VertexStreamsLayout GetStreamsLayout() const;
    VertexChannelsLayout GetChannelsLayout() const;
    bool ConformsToStreamsLayout(const VertexStreamsLayout& layout) const;
    bool ConformsToChannelsLayout(const VertexChannelsLayout& layout) const;

    uint32_t GetChannelMask() const { return m_CurrentChannels; }
    bool HasChannel(int channel) const { return (m_CurrentChannels & (1u << channel)) != 0; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetVertexSize() const { return m_VertexSize; }
    uint32_t GetDataSize() const { return m_DataSize; }
    uint8_t* GetDataPtr() const { return m_Data; }
    const ChannelInfo& GetChannel(int channel) const { return m_Channels[channel]; }
    const ChannelInfo* GetChannels() const { return m_Channels; }
    const StreamInfo& GetStream(int stream) const { return m_Streams[stream]; }
    const StreamInfo* GetStreams() const { return m_Streams; }
    // The bytes the layout needs (64-bit: a stored vertex count may be anything).
    uint64_t GetLayoutSize() const;
    // False after reading stored data whose channel formats or sizes cannot be laid out or whose bytes are fewer
    // than the layout needs.
    bool IsStoredLayoutValid() const { return m_StoredLayoutValid; }

    uint8_t* GetChannelDataPtr(int channel) const;
    int GetChannelStride(int channel) const;
    StrideIterator<Vector3f> GetVector3fChannel(int channel) const;
    StrideIterator<Vector2f> GetVector2fChannel(int channel) const;
    StrideIterator<ColorRGBA32> GetColorChannel(int channel) const;
    StrideIterator<Vector4f> GetVector4fChannel(int channel) const;
    template<class T> StrideIterator<T> GetChannelEnd(int channel) const
    {
        uint8_t* data = GetChannelDataPtr(channel);
        if (!data)
            return StrideIterator<T>();
        const int stride = GetChannelStride(channel);
        return StrideIterator<T>(data + size_t(m_VertexCount) * size_t(stride), stride);
    }

    // The description a device buffer takes.
    VertexBufferData GetBufferData() const;

    static const char* GetTypeString() { return "VertexData"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    void AllocateBlock(size_t size);
    void FreeBlock();
    void AfterStoredRead(const std::vector<ChannelInfo>& channels, const std::vector<StreamInfo>& streams);

    ChannelInfo m_Channels[kShaderChannelCount];
    StreamInfo m_Streams[kMaxVertexStreams];
    uint32_t m_VertexSize = 0;
    uint8_t* m_Data = nullptr;
    uint32_t m_CurrentChannels = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_DataSize = 0;
    bool m_StoredLayoutValid = true;
};

// Copies count vertices of the channels in the mask between two layouts. Float16 and Byte sources convert into
// Float destinations; other format pairs report "Unsupported conversion of vertex formats" and skip the channel.
void CopyChannels(uint32_t vertexCount, uint32_t channelMask, const ChannelInfo* sourceChannels,
                  const StreamInfo* sourceStreams, const uint8_t* sourceData, const ChannelInfo* destinationChannels,
                  const StreamInfo* destinationStreams, uint8_t* destinationData);
void CopyVertexDataChannels(uint32_t vertexCount, uint32_t channelMask, const VertexData& source,
                            VertexData& destination);

float HalfToFloat(uint16_t half);

template<class TransferFunction> void VertexData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_CurrentChannels, "m_CurrentChannels");
    transfer.Transfer(m_VertexCount, "m_VertexCount");
    std::vector<ChannelInfo> channels(m_Channels, m_Channels + kShaderChannelCount);
    std::vector<StreamInfo> streams(m_Streams, m_Streams + kMaxVertexStreams);
    transfer.Transfer(channels, "m_Channels");
    transfer.Transfer(streams, "m_Streams");
    uint32_t dataSize = m_Data ? m_DataSize : 0;
    transfer.TransferTypeless(&dataSize, "m_DataSize");
    if constexpr (TransferFunction::IsReading())
    {
        AfterStoredRead(channels, streams);
        FreeBlock();
        m_DataSize = dataSize;
        if (dataSize != 0)
            AllocateBlock(dataSize);
        transfer.TransferTypelessData(dataSize, m_Data);
        if (uint64_t(m_DataSize) < GetLayoutSize())
            m_StoredLayoutValid = false;
    }
    else
        transfer.TransferTypelessData(dataSize, m_Data);
    transfer.Align();
}
