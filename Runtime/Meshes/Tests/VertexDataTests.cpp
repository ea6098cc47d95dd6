#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Meshes/VertexData.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Serialize/Tests/LogCapture.h"

TEST(VertexData, LayoutsFromMaskAndLayouts)
{
    struct Case
    {
        uint32_t mask, count;
        const VertexStreamsLayout* streams;
        uint32_t offsets[kShaderChannelCount];
        uint32_t stride0, stride1, stream1Offset, dataSize, vertexSize;
    } cases[] = {
        {0x3F, 10, &kSingleStreamLayout, {0, 12, 24, 28, 36, 44}, 60, 0, 0, 600, 60},
        {0x3F, 3, &kSplitStreamLayout, {0, 12, 0, 4, 12, 24}, 40, 20, 128, 188, 60},
        {0x09, 5, &kSplitStreamLayout, {0, 0, 0, 0, 0, 0}, 12, 8, 64, 104, 20},
        {0x00, 7, &kSingleStreamLayout, {0, 0, 0, 0, 0, 0}, 0, 0, 0, 0, 0},
        {0x40, 7, &kSingleStreamLayout, {0, 0, 0, 0, 0, 0}, 0, 0, 0, 0, 0}, // no channel of any stream
    };
    for (const Case& c : cases)
    {
        VertexData data;
        data.ComputeLayout(c.mask, c.count, *c.streams, kFloatChannelsLayout);
        EXPECT_EQ(data.GetChannelMask(), c.mask & 0x3F) << c.mask;
        EXPECT_EQ(data.GetStream(0).stride, c.stride0);
        EXPECT_EQ(data.GetStream(1).stride, c.stride1);
        EXPECT_EQ(data.GetStream(1).offset, c.stream1Offset);
        EXPECT_EQ(data.GetDataSize(), c.dataSize);
        EXPECT_EQ(data.GetVertexSize(), c.vertexSize);
        for (int ch = 0; ch < kShaderChannelCount; ++ch)
        {
            EXPECT_EQ(data.GetChannel(ch).offset, c.offsets[ch]) << ch;
            EXPECT_EQ(data.GetChannel(ch).IsValid(), (c.mask & (1u << ch)) != 0) << ch;
        }
    }
}

TEST(VertexData, HalfAndByteConversions)
{
    struct Case
    {
        uint16_t half;
        float value;
    } cases[] = {
        {0x3C00, 1.0f}, {0xC000, -2.0f}, {0x0001, std::ldexp(1.0f, -24)}, {0x8000, -0.0f}, {0x3555, 0.333251953125f},
        {0x7C00, std::numeric_limits<float>::infinity()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HalfToFloat(c.half), c.value) << std::hex << c.half;
    EXPECT_TRUE(std::signbit(HalfToFloat(0x8000)));
    EXPECT_TRUE(std::isnan(HalfToFloat(0x7E00)));

    // A compact mesh (byte normals, half uvs) expanded into floats.
    VertexData compact;
    compact.Resize(2, 0x0B, kSingleStreamLayout, kCompactChannelsLayout);
    uint8_t* normal = compact.GetChannelDataPtr(kShaderChannelNormal);
    const uint8_t bytes[4] = {0, 255, 51, 7};
    std::memcpy(normal, bytes, 4);
    std::memcpy(normal + compact.GetChannelStride(kShaderChannelNormal), bytes, 4);
    uint16_t uv[2] = {0x3C00, 0xC000};
    std::memcpy(compact.GetChannelDataPtr(kShaderChannelTexCoord0), uv, 4);
    compact.Resize(2, 0x0B, kSingleStreamLayout, kFloatChannelsLayout);
    const Vector3f n = *compact.GetVector3fChannel(kShaderChannelNormal);
    EXPECT_EQ(n.x, -1.0f);
    EXPECT_EQ(n.y, 1.0f);
    EXPECT_FLOAT_EQ(n.z, 51.0f / 255.0f * 2.0f - 1.0f);
    const Vector2f t = *compact.GetVector2fChannel(kShaderChannelTexCoord0);
    EXPECT_EQ(t.x, 1.0f);
    EXPECT_EQ(t.y, -2.0f);

    // Float16 x 2 into Float x 4 zero-fills the last two components.
    ChannelInfo src[kShaderChannelCount] = {}, dst[kShaderChannelCount] = {};
    StreamInfo srcStreams[kMaxVertexStreams] = {}, dstStreams[kMaxVertexStreams] = {};
    src[kShaderChannelTangent] = {0, 0, kChannelFormatFloat16, 2};
    dst[kShaderChannelTangent] = {0, 0, kChannelFormatFloat, 4};
    srcStreams[0].stride = 4;
    dstStreams[0].stride = 16;
    float out[4] = {9, 9, 9, 9};
    CopyChannels(1, 1u << kShaderChannelTangent, src, srcStreams, reinterpret_cast<uint8_t*>(uv), dst, dstStreams,
                 reinterpret_cast<uint8_t*>(out));
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], -2.0f);
    EXPECT_EQ(out[2], 0.0f);
    EXPECT_EQ(out[3], 0.0f);

    // Float into Float16: refused, the destination left as it was.
    LogCapture log;
    std::swap(src[kShaderChannelTangent], dst[kShaderChannelTangent]);
    uint16_t target[2] = {5, 6};
    CopyChannels(1, 1u << kShaderChannelTangent, src, dstStreams, reinterpret_cast<uint8_t*>(out), dst, srcStreams,
                 reinterpret_cast<uint8_t*>(target));
    EXPECT_EQ(log.Count("Unsupported conversion of vertex formats"), 1u);
    EXPECT_EQ(target[0], 5);
    EXPECT_EQ(target[1], 6);
}

TEST(VertexData, ResizeKeepsSurvivingChannelsAndVertices)
{
    VertexData data;
    data.Resize(4, 0x07, kSingleStreamLayout, kFloatChannelsLayout);
    for (uint32_t i = 0; i < 4; ++i)
    {
        data.GetVector3fChannel(kShaderChannelVertex)[i] = Vector3f(float(i), 1, 2);
        data.GetVector3fChannel(kShaderChannelNormal)[i] = Vector3f(0, float(i), 0);
        data.GetColorChannel(kShaderChannelColor)[i] = ColorRGBA32(uint8_t(i), 2, 3, 4);
    }
    // Growing in place: the first four vertices stay.
    data.Resize(6, 0x07, kSingleStreamLayout, kFloatChannelsLayout);
    EXPECT_EQ(data.GetVector3fChannel(kShaderChannelVertex)[3].x, 3.0f);
    // Switching to two streams and dropping the normal: positions and colours move, values kept.
    data.Resize(6, 0x05, kSplitStreamLayout, kFloatChannelsLayout);
    EXPECT_EQ(data.GetStream(1).channelMask, 0x04u);
    EXPECT_FALSE(data.HasChannel(kShaderChannelNormal));
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(data.GetVector3fChannel(kShaderChannelVertex)[i].x, float(i));
        EXPECT_EQ(data.GetColorChannel(kShaderChannelColor)[i].r, i);
    }
    // A strided walk from the start to the end visits every vertex.
    int visited = 0;
    for (auto it = data.GetVector3fChannel(kShaderChannelVertex),
              end = data.GetChannelEnd<Vector3f>(kShaderChannelVertex);
         it != end; ++it)
        ++visited;
    EXPECT_EQ(visited, 6);
    EXPECT_TRUE(data.ConformsToStreamsLayout(kSplitStreamLayout));
    EXPECT_FALSE(data.ConformsToStreamsLayout(kSingleStreamLayout));
    EXPECT_TRUE(data.ConformsToChannelsLayout(kFloatChannelsLayout));
}

namespace
{
SerializeByteArray WriteVertexData(VertexData& data)
{
    SerializeByteArray bytes;
    MemoryCacheWriter writer(bytes);
    StreamWriteTransfer transfer(0);
    transfer.GetCachedWriter().InitWrite(writer);
    data.Transfer(transfer);
    EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    return bytes;
}

void ReadVertexData(VertexData& data, SerializeByteArray& bytes)
{
    MemoryCacheReader reader(bytes);
    StreamReadTransfer transfer(0);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    data.Transfer(transfer);
    transfer.GetCachedReader().End();
}
} // namespace

TEST(VertexData, StoredFormRoundTripsAndRecomputesTheLayout)
{
    VertexData data;
    data.Resize(3, 0x3F, kSplitStreamLayout, kFloatChannelsLayout);
    for (uint32_t i = 0; i < data.GetDataSize(); ++i)
        data.GetDataPtr()[i] = uint8_t(i * 7);
    SerializeByteArray bytes = WriteVertexData(data);
    // 8 + (4 + 24) + (4 + 48) + 4 + 188 bytes, padded.
    EXPECT_EQ(bytes.size(), 8u + 28 + 52 + 4 + 188);
    // stream 1 record: mask, offset, stride, dividerOp, frequency
    EXPECT_EQ(bytes[8 + 28 + 4 + 12 + 8], 20);

    VertexData back;
    ReadVertexData(back, bytes);
    EXPECT_TRUE(back.IsStoredLayoutValid());
    EXPECT_EQ(back.GetDataSize(), 188u);
    EXPECT_EQ(back.GetStream(1).offset, 128u);
    EXPECT_EQ(0, std::memcmp(back.GetDataPtr(), data.GetDataPtr(), 188));

    // Without streams the channels are laid out as floats in one stream.
    SerializeByteArray plain;
    {
        MemoryCacheWriter writer(plain);
        StreamWriteTransfer transfer(0);
        transfer.GetCachedWriter().InitWrite(writer);
        uint32_t channels = 0x09, count = 2;
        transfer.Transfer(channels, "m_CurrentChannels");
        transfer.Transfer(count, "m_VertexCount");
        std::vector<ChannelInfo> none;
        std::vector<StreamInfo> noStreams;
        transfer.Transfer(none, "m_Channels");
        transfer.Transfer(noStreams, "m_Streams");
        uint32_t size = 40;
        transfer.TransferTypeless(&size, "m_DataSize");
        uint8_t zeros[40] = {};
        transfer.TransferTypelessData(size, zeros);
        transfer.GetCachedWriter().CompleteWriting();
    }
    ReadVertexData(back, plain);
    EXPECT_TRUE(back.IsStoredLayoutValid());
    EXPECT_EQ(back.GetStream(0).stride, 20);
    EXPECT_EQ(back.GetChannel(kShaderChannelTexCoord0).offset, 12);

    // Too few bytes for the layout: not usable.
    plain.resize(plain.size() - 4);
    ReadVertexData(back, plain);
    EXPECT_FALSE(back.IsStoredLayoutValid());
}
