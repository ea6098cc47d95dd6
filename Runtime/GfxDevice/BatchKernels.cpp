#include "Runtime/GfxDevice/BatchKernels.h"

#include <emmintrin.h>

#include <cstring>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Meshes/Kernels/VertexKernels.h"

int TrianglesOfIndexCount(int topology, int indexCount)
{
    switch (topology)
    {
    case 0:
        return indexCount / 3;
    case 1:
        return indexCount > 2 ? indexCount - 2 : 0;
    case 2:
        return indexCount / 4 * 2;
    case 3:
        return indexCount / 2;
    case 4:
        return indexCount > 1 ? indexCount - 1 : 0;
    case 5:
        return indexCount;
    default:
        return 0;
    }
}

void AppendStripIndices(uint16_t* destination, int& indexCount, const uint16_t* source, int count, int topology)
{
    if (count <= 0)
        return;
    uint16_t* out = destination + indexCount;
    const bool strip = topology == 1;
    if (strip && indexCount > 0)
    {
        *out++ = destination[indexCount - 1];
        *out++ = source[0];
    }
    std::memcpy(out, source, size_t(count) * 2);
    out += count;
    if (strip && (count & 1))
    {
        *out = out[-1];
        ++out;
    }
    indexCount = int(out - destination);
}

int AppendRebasedIndices(uint16_t* destination, const uint16_t* source, size_t firstIndexByte, int count,
                         int firstVertex, int verticesInBatch, bool strip)
{
    if (count <= 0)
        return 0;
    const uint16_t* in = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(source) + firstIndexByte);
    const int delta = verticesInBatch - firstVertex;
    uint16_t* out = destination;
    if (strip && verticesInBatch > 0)
    {
        out[0] = destination[-1];
        out[1] = uint16_t(in[0] + delta);
        out += 2;
    }
    int i = 0;
    // Eight at a time: 16-bit lanes wrap exactly as the stored uint16_t does.
    const __m128i move = _mm_set1_epi16(int16_t(uint16_t(delta)));
    for (; i + 8 <= count; i += 8)
    {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_add_epi16(v, move));
        out += 8;
    }
    for (; i < count; ++i)
        *out++ = uint16_t(in[i] + delta);
    if (strip && (count & 1))
    {
        *out = out[-1];
        ++out;
    }
    return int(out - destination);
}

int AppendTransformedVertices(uint8_t* destination, const VertexBufferData& vertices, const Matrix4x4f& matrix,
                              int firstVertex, int vertexCount, uint32_t channelMask)
{
    uint8_t* sources[kShaderChannelCount] = {};
    int strides[kShaderChannelCount] = {};
    bool multiStream = false;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const ChannelInfo& channel = vertices.channels[c];
        if (!(channelMask & (1u << c)) || !channel.IsValid() || vertices.data == nullptr)
            continue;
        const StreamInfo& stream = vertices.streams[channel.stream];
        sources[c] = const_cast<uint8_t*>(vertices.data) + stream.offset + size_t(firstVertex) * stream.stride +
                     channel.offset;
        strides[c] = stream.stride;
        if (channel.stream != 0)
            multiStream = true;
    }
    if (vertexCount <= 0 || sources[kShaderChannelVertex] == nullptr)
        return vertexCount > 0 ? vertexCount : 0;
    TransformVertices(StrideIterator<Vector3f>(sources[0], strides[0]),
                      StrideIterator<Vector3f>(sources[1], strides[1]),
                      StrideIterator<uint32_t>(sources[2], strides[2]), StrideIterator<float>(sources[3], strides[3]),
                      StrideIterator<float>(sources[4], strides[4]), StrideIterator<float>(sources[5], strides[5]),
                      destination, matrix, size_t(vertexCount), multiStream);
    return vertexCount;
}

void AppendSpriteGeometry(uint8_t* destinationVertices, uint16_t* destinationIndices, const Matrix4x4f* matrix,
                          const SpriteGeometry& sprite, uint32_t packedColor, int indexOffset)
{
    const Matrix4x4f m = matrix ? *matrix : Matrix4x4f::Identity();
    const float* e = m.GetPtr();
    for (int v = 0; v < sprite.vertexCount; ++v)
    {
        float in[5];
        std::memcpy(in, sprite.vertices + size_t(v) * 20, 20);
        const float p[3] = {((e[12] + e[0] * in[0]) + e[4] * in[1]) + e[8] * in[2],
                            ((e[13] + e[1] * in[0]) + e[5] * in[1]) + e[9] * in[2],
                            ((e[14] + e[2] * in[0]) + e[6] * in[1]) + e[10] * in[2]};
        uint8_t* out = destinationVertices + size_t(v) * 24;
        std::memcpy(out, p, 12);
        std::memcpy(out + 12, &packedColor, 4);
        std::memcpy(out + 16, in + 3, 8);
    }
    int i = 0;
    for (; i + 1 < sprite.indexCount; i += 2)
    {
        destinationIndices[i] = uint16_t(sprite.indices[i] + indexOffset);
        destinationIndices[i + 1] = uint16_t(sprite.indices[i + 1] + indexOffset);
    }
    if (i < sprite.indexCount)
        destinationIndices[i] = uint16_t(sprite.indices[i] + indexOffset);
}
