#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Meshes/PackedBitVector.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"

namespace
{
template<class T> SerializeByteArray Write(T& value)
{
    SerializeByteArray bytes;
    MemoryCacheWriter writer(bytes);
    StreamWriteTransfer transfer(0);
    transfer.GetCachedWriter().InitWrite(writer);
    value.Transfer(transfer);
    EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    return bytes;
}

template<class T> void Read(T& value, SerializeByteArray& bytes)
{
    MemoryCacheReader reader(bytes);
    StreamReadTransfer transfer(0);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    value.Transfer(transfer);
    EXPECT_EQ(transfer.GetCachedReader().End(), bytes.size());
}
} // namespace

TEST(PackedBitVector, BitStreamLayoutIsLowestBitFirst)
{
    // 3-bit values 5, 2, 7: bits 101 010 111 from stream bit 0 up.
    const uint32_t values[] = {5, 2, 7};
    PackedIntVector v;
    PackBitsInt(v, values, 3);
    EXPECT_EQ(v.m_BitSize, 3);
    ASSERT_EQ(v.m_Data.size(), 2u);
    EXPECT_EQ(v.m_Data[0], uint8_t(5 | (2 << 3) | ((7 & 3) << 6)));
    EXPECT_EQ(v.m_Data[1], 1);
    uint32_t back[3] = {};
    UnpackBitsInt(v, back);
    EXPECT_EQ(back[0], 5u);
    EXPECT_EQ(back[1], 2u);
    EXPECT_EQ(back[2], 7u);
}

TEST(PackedBitVector, IntegerBitSizeFollowsTheLargestValue)
{
    struct Case
    {
        std::vector<uint32_t> values;
        int bits;
    } cases[] = {
        {{}, 0},          {{0, 0}, 0},           {{1}, 1},
        {{255, 3}, 8},    {{256}, 9},            {{0xFFFFFFFFu, 1}, 32},
        {{16777216}, 25}, {{(1u << 31) + 5}, 32},
    };
    for (const Case& c : cases)
    {
        PackedIntVector v;
        PackBitsInt(v, c.values.data(), c.values.size());
        EXPECT_EQ(v.m_BitSize, c.bits) << c.values.size();
        EXPECT_EQ(v.m_Data.size(), (c.values.size() * c.bits + 7) / 8);
        std::vector<uint32_t> back(c.values.size());
        UnpackBitsInt(v, back.data());
        EXPECT_EQ(back, c.values);
    }
    const uint16_t indices[] = {0, 65535, 12};
    PackedIntVector v;
    PackBitsIndex16(v, indices, 3);
    EXPECT_EQ(v.m_BitSize, 16);
    uint16_t back[3];
    UnpackBitsIndex16(v, back);
    EXPECT_EQ(back[1], 65535);
    EXPECT_EQ(back[2], 12);
}

TEST(PackedBitVector, FloatsComeBackWithinOneStep)
{
    // Interleaved with a stride: the second float of each 12-byte chunk is left out.
    const float data[] = {-1.0f, 99.0f, 0.25f, 3.0f, 99.0f, 2.0f, 0.5f, 99.0f, -0.75f};
    PackedFloatVector v;
    PackBitsFloat(v, data, 1, 12, 3, 10, false);
    EXPECT_EQ(v.m_NumItems, 3u);
    EXPECT_EQ(v.m_Start, -1.0f);
    EXPECT_EQ(v.m_Range, 4.0f);
    EXPECT_EQ(v.m_Data.size(), 4u);
    float back[3];
    UnpackBitsFloat(v, back, 1, 4);
    const float step = 4.0f / 1023.0f;
    EXPECT_FLOAT_EQ(back[0], -1.0f);
    EXPECT_FLOAT_EQ(back[1], 3.0f);
    EXPECT_NEAR(back[2], 0.5f, step);
    // From item 1 on, one chunk.
    float one = 0;
    UnpackBitsFloat(v, &one, 1, 4, 1, 1);
    EXPECT_FLOAT_EQ(one, 3.0f);
}

TEST(PackedBitVector, EqualValuesHaveZeroRangeAndDecodeToStart)
{
    const float data[] = {2.5f, 2.5f, 2.5f, 2.5f};
    PackedFloatVector v;
    PackBitsFloat(v, data, 2, 8, 2, 8, false);
    EXPECT_EQ(v.m_Range, 0.0f);
    float back[4] = {1, 1, 1, 1};
    UnpackBitsFloat(v, back, 2, 8);
    for (float x : back)
        EXPECT_EQ(x, 2.5f);
}

TEST(PackedBitVector, RangeAdjustsTheBitSize)
{
    struct Case
    {
        float low, high;
        int bits, expected;
    } cases[] = {
        {0.0f, 4.0f, 8, 10},   // level 3 UVs over 0..4: 8 + 2
        {0.0f, 1.0f, 16, 16},  // log2(1) = 0
        {0.0f, 0.001f, 8, 1},  // 8 - 9 would leave nothing: clamped to 1
        {0.0f, 1e9f, 20, 32},  // clamped to 32
        {3.0f, 3.0f, 10, 10},  // a zero range adjusts nothing
    };
    for (const Case& c : cases)
    {
        const float data[] = {c.low, c.high};
        PackedFloatVector v;
        PackBitsFloat(v, data, 1, 4, 2, c.bits, true);
        EXPECT_EQ(v.m_BitSize, c.expected) << c.high;
        float back[2];
        UnpackBitsFloat(v, back, 1, 4);
        EXPECT_FLOAT_EQ(back[0], c.low);
        EXPECT_FLOAT_EQ(back[1], c.high);
    }
    const float inf[] = {0.0f, INFINITY};
    PackedFloatVector v;
    PackBitsFloat(v, inf, 1, 4, 2, 10, true);
    EXPECT_EQ(v.m_BitSize, 10);
}

TEST(PackedBitVector, QuaternionsTakeThirtyTwoBitsAndKeepTheLargestSign)
{
    const Quaternionf cases[] = {
        Quaternionf(0, 0, 0, 1),
        Quaternionf(0.5f, -0.5f, 0.5f, -0.5f),
        Quaternionf(0.1f, -0.9f, 0.3f, 0.3f),
        Quaternionf(-0.8f, 0.36f, 0.48f, 0.0f),
        Quaternionf(0.0f, 0.0f, -0.6f, 0.8f),
    };
    const size_t count = sizeof(cases) / sizeof(cases[0]);
    PackedQuatVector v;
    PackBitsQuaternion(v, cases, count);
    EXPECT_EQ(v.m_Data.size(), count * 4);
    std::vector<Quaternionf> back(count);
    UnpackBitsQuaternion(v, back.data());
    for (size_t i = 0; i < count; ++i)
    {
        const Quaternionf& a = cases[i];
        const Quaternionf& b = back[i];
        const float length = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z + a.w * a.w);
        EXPECT_NEAR(b.x, a.x / length, 0.005f) << i;
        EXPECT_NEAR(b.y, a.y / length, 0.005f) << i;
        EXPECT_NEAR(b.z, a.z / length, 0.005f) << i;
        EXPECT_NEAR(b.w, a.w / length, 0.005f) << i;
    }
    // The header of the second: x is largest (ties keep the first), x is positive.
    EXPECT_EQ(v.m_Data[4] & 7, 0);
    // The third: y is largest and negative.
    EXPECT_EQ(v.m_Data[8] & 7, 1 + 4);
}

TEST(PackedBitVector, KeyTimesAreHundredthsDeltaCoded)
{
    const float times[] = {0.0f, 0.5f, 1.0f, 1.234f};
    PackedIntVector v;
    EXPECT_FALSE(EncodeKeyTimes(times, 4, v));
    float back[4];
    DecodeKeyTimes(v, back);
    EXPECT_FLOAT_EQ(back[1], 0.5f);
    EXPECT_FLOAT_EQ(back[2], 1.0f);
    EXPECT_FLOAT_EQ(back[3], 1.23f);

    const float negative[] = {-0.5f, 0.0f, 0.25f};
    EXPECT_TRUE(EncodeKeyTimes(negative, 3, v));
    DecodeKeyTimes(v, back);
    EXPECT_FLOAT_EQ(back[0], 0.0f);
    EXPECT_FLOAT_EQ(back[1], 0.5f);
    EXPECT_FLOAT_EQ(back[2], 0.75f);
}

TEST(PackedBitVector, StoredFormsRoundTripAndShortDataIsInvalid)
{
    const float data[] = {1.0f, 2.0f, 3.0f};
    PackedFloatVector f;
    PackBitsFloat(f, data, 1, 4, 3, 7, false);
    SerializeByteArray bytes = Write(f);
    // items, range, start, data count + 3 bytes + 1 padding, bit size + padding
    EXPECT_EQ(bytes.size(), 4u + 4 + 4 + 4 + 4 + 4);
    PackedFloatVector f2;
    Read(f2, bytes);
    EXPECT_EQ(f2.m_NumItems, 3u);
    EXPECT_EQ(f2.m_Range, 2.0f);
    EXPECT_EQ(f2.m_Data, f.m_Data);
    EXPECT_EQ(f2.m_BitSize, 7);
    EXPECT_TRUE(f2.IsValid());

    const uint32_t ints[] = {1, 2, 3, 4, 5};
    PackedIntVector i;
    PackBitsInt(i, ints, 5);
    bytes = Write(i);
    EXPECT_EQ(bytes.size(), 4u + 4 + 4 + 4);
    PackedIntVector i2;
    Read(i2, bytes);
    EXPECT_EQ(i2.m_Data, i.m_Data);
    EXPECT_TRUE(i2.IsValid());

    const Quaternionf q[] = {Quaternionf(0, 0, 0, 1)};
    PackedQuatVector pq;
    PackBitsQuaternion(pq, q, 1);
    bytes = Write(pq);
    EXPECT_EQ(bytes.size(), 4u + 4 + 4);
    PackedQuatVector pq2;
    Read(pq2, bytes);
    EXPECT_TRUE(pq2.IsValid());

    // Stored data that does not hold its items, or a bit size above 32.
    i2.m_NumItems = 6;
    EXPECT_FALSE(i2.IsValid());
    f2.m_BitSize = 33;
    EXPECT_FALSE(f2.IsValid());
    pq2.m_NumItems = 2;
    EXPECT_FALSE(pq2.IsValid());
    // Unpacking short data writes zero bits, never reads past it.
    uint32_t out[6] = {};
    i2.m_NumItems = 6;
    UnpackBitsInt(i2, out);
    EXPECT_EQ(out[5], 0u);
}
