#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Animation/Kinetra/BlobWriting.h"
#include "Runtime/Animation/Kinetra/ClipConstant.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

using namespace kinetra;

namespace
{
template<class T>
SerializeByteArray Write(T& value, memory::Allocator& allocator)
{
    SerializeByteArray bytes;
    MemoryCacheWriter writer(bytes);
    StreamWriteTransfer transfer;
    transfer.SetAllocator(&allocator);
    transfer.GetCachedWriter().InitWrite(writer);
    value.Transfer(transfer);
    EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    return bytes;
}

template<class T>
bool Read(T& value, SerializeByteArray& bytes, memory::Allocator& allocator)
{
    MemoryCacheReader reader(bytes);
    StreamReadTransfer transfer;
    transfer.SetAllocator(&allocator);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    value.Transfer(transfer);
    const bool ok = !transfer.HasFailed();
    transfer.GetCachedReader().End();
    return ok;
}

int32_t Word(const SerializeByteArray& bytes, size_t offset)
{
    int32_t value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}
} // namespace

TEST(OffsetPtr, SurvivesARawCopy)
{
    struct Holder
    {
        kinetra::OffsetPtr<int> pointer;
        int value = 42;
    };
    Holder a;
    a.pointer.Set(&a.value);
    alignas(Holder) unsigned char copy[sizeof(Holder)];
    std::memcpy(copy, &a, sizeof(Holder));
    Holder* b = reinterpret_cast<Holder*>(copy);
    EXPECT_EQ(b->pointer.Get(), &b->value);
    EXPECT_EQ(*b->pointer, 42);
}

TEST(MuscleClipConstant, FreshConstantHasItsInitialValues)
{
    ClipMuscleConstant constant;
    EXPECT_TRUE(constant.m_KeepOriginalPositionY);
    EXPECT_FALSE(constant.m_KeepOriginalPositionXZ);
    EXPECT_EQ(constant.m_StopTime, 1.0f);
    for (size_t i = 0; i < ClipMuscleConstant::kIndexArrayCapacity; ++i)
        ASSERT_EQ(constant.m_IndexArray[i], -1);
    EXPECT_EQ(constant.m_DeltaPose.m_RootX.q, float4(0, 0, 0, 1));
    EXPECT_EQ(constant.m_DeltaPose.m_GoalArray[3].m_X.s, float4(1, 1, 1, 1));
    EXPECT_EQ(ValueConstant().m_Type, 10u);
}

TEST(MuscleClipConstant, WritingAnEmptyConstantFillsEveryPointerAndReadsBack)
{
    memory::ChainedAllocator allocator;
    ClipMuscleConstant* constant = allocator.Construct<ClipMuscleConstant>();
    SerializeByteArray bytes = Write(*constant, allocator);
    ASSERT_FALSE(constant->m_Clip.IsNull());
    ASSERT_FALSE(constant->m_Clip->m_Binding.IsNull());
    EXPECT_EQ(bytes.size() % 4, 0u);

    memory::ChainedAllocator other;
    ClipMuscleConstant* copy = other.Construct<ClipMuscleConstant>();
    ASSERT_TRUE(Read(*copy, bytes, other));
    ASSERT_FALSE(copy->m_Clip.IsNull());
    ASSERT_FALSE(copy->m_Clip->m_Binding.IsNull());
    EXPECT_EQ(copy->m_Clip->m_Binding->m_Count, 0u);
    EXPECT_TRUE(copy->m_Clip->m_Binding->m_ValueArray.IsNull());
    EXPECT_EQ(copy->m_Clip->m_DenseClip.m_FrameCount, 0);
    EXPECT_TRUE(copy->m_KeepOriginalPositionY);
    EXPECT_EQ(copy->m_IndexArray[133], -1);
    EXPECT_EQ(Write(*copy, other), bytes);
}

TEST(MuscleClipConstant, ArraysAndFlagsRoundTrip)
{
    memory::ChainedAllocator allocator;
    ClipMuscleConstant* constant = allocator.Construct<ClipMuscleConstant>();
    for (int i = 0; i < 134; ++i)
        constant->m_IndexArray[i] = i * 3;
    ValueDelta* deltas = allocator.ConstructArray<ValueDelta>(2);
    deltas[1].m_Stop = 5.5f;
    constant->m_ValueArrayDelta.Set(deltas);
    constant->m_ValueArrayDeltaCount = 2;
    constant->m_LoopTime = true;
    SerializeByteArray bytes = Write(*constant, allocator);

    memory::ChainedAllocator other;
    ClipMuscleConstant* copy = other.Construct<ClipMuscleConstant>();
    ASSERT_TRUE(Read(*copy, bytes, other));
    EXPECT_EQ(copy->m_IndexArray[133], 399);
    ASSERT_EQ(copy->m_ValueArrayDeltaCount, 2u);
    EXPECT_EQ(copy->m_ValueArrayDelta[1].m_Stop, 5.5f);
    EXPECT_TRUE(copy->m_LoopTime);
}

TEST(MuscleClipConstant, LoopTimeKeepsItsLowestBit)
{
    memory::ChainedAllocator allocator;
    ClipMuscleConstant* constant = allocator.Construct<ClipMuscleConstant>();
    SerializeByteArray bytes = Write(*constant, allocator);
    // The ten flags are the last bytes before the padding: m_Mirror, then m_LoopTime.
    const size_t flags = bytes.size() - 12;
    for (auto [stored, expected] : {std::pair<uint8_t, bool>{3, true}, {2, false}, {1, true}})
    {
        SerializeByteArray changed = bytes;
        changed[flags + 1] = stored;
        memory::ChainedAllocator other;
        ClipMuscleConstant* copy = other.Construct<ClipMuscleConstant>();
        ASSERT_TRUE(Read(*copy, changed, other));
        EXPECT_EQ(copy->m_LoopTime, expected) << int(stored);
    }
}

TEST(MuscleClipConstant, OversizedFixedArrayIsConsumedAndDropped)
{
    // A hand pose whose finger array holds 22 values: the 20 kept, the rest passed, the fields after still read.
    HandPose pose;
    memory::ChainedAllocator allocator;
    SerializeByteArray bytes = Write(pose, allocator);
    const size_t countAt = 48;
    ASSERT_EQ(Word(bytes, countAt), 20);
    SerializeByteArray grown(bytes.begin(), bytes.begin() + countAt);
    const int32_t count = 22;
    grown.insert(grown.end(), reinterpret_cast<const uint8_t*>(&count), reinterpret_cast<const uint8_t*>(&count) + 4);
    for (int i = 0; i < 22; ++i)
    {
        const float v = float(i);
        grown.insert(grown.end(), reinterpret_cast<const uint8_t*>(&v), reinterpret_cast<const uint8_t*>(&v) + 4);
    }
    const float tail[4] = {7, 8, 9, 10};
    grown.insert(grown.end(), reinterpret_cast<const uint8_t*>(tail), reinterpret_cast<const uint8_t*>(tail) + 16);
    HandPose copy;
    ASSERT_TRUE(Read(copy, grown, allocator));
    EXPECT_EQ(copy.m_DoFArray[19], 19.0f);
    EXPECT_EQ(copy.m_Override, 7.0f);
    EXPECT_EQ(copy.m_Grab, 10.0f);
}

TEST(MuscleClipConstant, HugeBlobCountIsRefusedBeforeAllocating)
{
    ValueArrayConstant constant;
    SerializeByteArray bytes(4, 0);
    const int32_t count = 0x7fffffff;
    std::memcpy(bytes.data(), &count, 4);
    memory::ChainedAllocator allocator;
    EXPECT_FALSE(Read(constant, bytes, allocator));
    EXPECT_EQ(constant.m_Count, 0u);
    EXPECT_TRUE(allocator.IsEmpty());
}

TEST(MuscleClipConstant, TypeTreeShapes)
{
    ClipMuscleConstant constant;
    TypeTree root;
    TypeTreeBuilder builder(root, 0);
    builder.BeginField("m_MuscleClip", "ClipMuscleConstant", &constant, 0);
    constant.Transfer(builder);
    builder.EndField();
    const TypeTree* node = &root;
    EXPECT_EQ(node->m_Name, "m_MuscleClip");
    EXPECT_EQ(node->m_Version, 2);
    const TypeTree* clip = FindTypeTreeChild(*node, "m_Clip");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->m_Type, "OffsetPtr");
    ASSERT_NE(FindTypeTreeChild(*clip, "data.m_Binding.data.m_ValueArray"), nullptr);
    const TypeTree* indices = FindTypeTreeChild(*node, "m_IndexArray");
    ASSERT_NE(indices, nullptr);
    EXPECT_EQ(indices->m_Type, "staticvector");
    const TypeTree* root_t = FindTypeTreeChild(*node, "m_DeltaPose.m_RootX.t");
    ASSERT_NE(root_t, nullptr);
    EXPECT_EQ(root_t->m_Type, "float4");
    const TypeTree* loop = FindTypeTreeChild(*node, "m_LoopTime");
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->m_Type, "bool");
}

namespace
{
// A scalar followed by a vector: the vector starts on the next multiple of 16.
struct ScalarThenVector
{
    int32_t tag = 7;
    float4 value{1, 2, 3, 4};
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(tag, "tag");
        transfer.Transfer(value, "value");
    }
};

template<class T>
T ReadAt(const dynamic_array<uint8_t>& bytes, size_t position)
{
    T value;
    std::memcpy(&value, bytes.data() + position, sizeof(T));
    return value;
}
} // namespace

TEST(BlobWriting, VectorsStartOnSixteenBytesAndAnXformTakesFortyEight)
{
    dynamic_array<uint8_t> bytes;
    BlobWriter writer(bytes, kBlobRunningPlatform);
    ScalarThenVector record;
    writer.Transfer(record);
    ASSERT_EQ(bytes.size(), 32u);
    EXPECT_EQ(ReadAt<int32_t>(bytes, 0), 7);
    EXPECT_EQ(ReadAt<float>(bytes, 16), 1.0f);
    EXPECT_EQ(ReadAt<float>(bytes, 28), 4.0f);

    dynamic_array<uint8_t> xformBytes;
    BlobWriter xformWriter(xformBytes, kBlobRunningPlatform);
    xform pose;
    pose.t = float4(5, 6, 7, 0);
    xformWriter.Transfer(pose);
    ASSERT_EQ(xformBytes.size(), 48u);
    EXPECT_EQ(ReadAt<float>(xformBytes, 0), 5.0f);
    EXPECT_EQ(ReadAt<float>(xformBytes, 16 + 12), 1.0f) << "q.w";
    EXPECT_EQ(ReadAt<float>(xformBytes, 32), 1.0f) << "s.x";
}

TEST(BlobWriting, ArraysOfFourByteValuesGoToNewElementsAndEqualOnesAreShared)
{
    const float values[3] = {1, 2, 3};
    kinetra::OffsetPtr<const float> full;
    full.Set(values);
    kinetra::OffsetPtr<const float> empty;
    struct Case
    {
        int platform;
        size_t slot;
    };
    // The in-memory layout keeps an 8-byte offset and the cache word; a 32-bit target a 4-byte offset.
    for (const Case& c : {Case{kBlobRunningPlatform, 16}, Case{9, 4}})
    {
        dynamic_array<uint8_t> bytes;
        BlobWriter writer(bytes, c.platform);
        writer.SetReduceCopies(true);
        writer.PushBlock(3 * c.slot, nullptr, 4);
        WriteBlobArray(writer, full, 3);
        WriteBlobArray(writer, full, 3);
        WriteBlobArray(writer, empty, 0);
        writer.PopBlock();
        ASSERT_EQ(bytes.size(), 3 * c.slot + 12) << "the second array shares the first one's element";
        EXPECT_EQ(ReadAt<int32_t>(bytes, 0), int32_t(3 * c.slot));
        EXPECT_EQ(ReadAt<int32_t>(bytes, c.slot), int32_t(3 * c.slot - c.slot));
        EXPECT_EQ(ReadAt<int32_t>(bytes, 2 * c.slot), 0) << "an empty array stores offset 0";
        EXPECT_EQ(ReadAt<float>(bytes, 3 * c.slot + 8), 3.0f);
    }
}
