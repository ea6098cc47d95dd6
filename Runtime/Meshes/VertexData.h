#pragma once

#include <cstddef>
#include <cstdint>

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

// Channel formats.
enum VertexChannelFormat
{
    kChannelFormatFloat = 0,
    kChannelFormatFloat16 = 1,
    kChannelFormatColor = 2,
    kChannelFormatByte = 3,
};

struct ChannelInfo
{
    uint8_t stream = 0;
    uint8_t offset = 0;
    uint8_t format = 0;
    uint8_t dimension = 0; // 0: the channel is absent
};

struct StreamInfo
{
    uint32_t channelMask = 0;
    uint32_t offset = 0;
    uint8_t frequency = 0;
    uint8_t stride = 0;
    uint8_t dividerOp = 0;
    uint8_t pad = 0;
};

struct VertexData
{
    ChannelInfo channels[kShaderChannelCount];
    StreamInfo streams[kMaxVertexStreams];
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    int vertexCount = 0;
};

// Default byte size, component count and format of a channel in an interleaved vertex.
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
inline int VertexChannelFormat(int channel)
{
    return channel == kShaderChannelColor ? kChannelFormatColor : kChannelFormatFloat;
}
// The sum of the default sizes of the channels in the mask.
inline int VertexStrideForMask(uint32_t mask)
{
    int stride = 0;
    for (int i = 0; i < kShaderChannelCount; ++i)
        if (mask & (1u << i))
            stride += VertexChannelSize(i);
    return stride;
}
