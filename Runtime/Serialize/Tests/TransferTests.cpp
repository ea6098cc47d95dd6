#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/ResourceImage.h"
#include <cstdio>
#include <unistd.h>
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Serialize/Tests/LogCapture.h"

namespace
{
struct Inner
{
    DECLARE_SERIALIZE(Inner)
    int32_t a = 0;
    std::string s;
    bool operator==(const Inner& o) const { return a == o.a && s == o.s; }
};
template <class TransferFunction> void Inner::Transfer(TransferFunction& transfer)
{
    TRANSFER(a);
    TRANSFER(s);
}

struct Reference
{
    static std::string GetTypeString() { return "PPtr<Texture2D>"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(instanceID, GetTypeString());
    }
    int32_t instanceID = 0;
};

// One of every stored field kind.
struct Everything
{
    DECLARE_SERIALIZE(Everything)
    int32_t m_Int = 0;
    float m_Float = 0;
    bool m_A = false;
    bool m_B = false;
    std::string m_Name;
    std::vector<int32_t> m_Ints;
    std::vector<Inner> m_Inners;
    std::map<std::string, int32_t> m_Map;
    std::pair<int32_t, std::string> m_Pair;
    Reference m_Ref;
    std::vector<uint8_t> m_Blob;
    dynamic_array<float> m_Floats;
    uint8_t m_Byte = 0;
};
template <class TransferFunction> void Everything::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Int);
    TRANSFER(m_Float);
    TRANSFER(m_A);
    TRANSFER(m_B);
    transfer.Align();
    TRANSFER(m_Name);
    TRANSFER(m_Ints);
    TRANSFER(m_Inners);
    TRANSFER(m_Map);
    TRANSFER(m_Pair);
    TRANSFER_WITH_FLAGS(m_Ref, kStrongPPtrMask);
    uint32_t size = uint32_t(m_Blob.size());
    transfer.TransferTypeless(&size, "m_Blob");
    if (transfer.IsReading())
        m_Blob.resize(size);
    transfer.TransferTypelessData(size, m_Blob.empty() ? nullptr : &m_Blob[0]);
    TRANSFER(m_Floats);
    TRANSFER(m_Byte);
    transfer.Align();
}

struct StringAndRef
{
    std::string s = "abcde";
    Reference r;
    template <class TF> void Transfer(TF& transfer)
    {
        TRANSFER(s);
        TRANSFER(r);
    }
};
struct VectorThenString
{
    std::vector<int32_t> v;
    std::string after;
    template <class TF> void Transfer(TF& transfer)
    {
        TRANSFER(v);
        TRANSFER(after);
    }
};
struct OneBool
{
    bool b = false;
    template <class TF> void Transfer(TF& transfer) { TRANSFER(b); }
};

Everything MakeSample()
{
    Everything e;
    e.m_Int = -7;
    e.m_Float = 2.5f;
    e.m_A = true;
    e.m_Name = "hello";
    e.m_Ints = {1, 2, 3};
    e.m_Inners = {{5, "x"}, {6, "long enough to cross"}};
    e.m_Map = {{"b", 2}, {"a", 1}};
    e.m_Pair = {9, "nine"};
    e.m_Ref.instanceID = -44;
    e.m_Blob = {1, 2, 3, 4, 5};
    e.m_Floats.push_back(1.5f);
    e.m_Byte = 200;
    return e;
}

template <class T> void Write(T& value, SerializeByteArray& out, uint32_t flags = 0)
{
    MemoryCacheWriter writer(out);
    StreamWriteTransfer transfer(flags);
    transfer.GetCachedWriter().InitWrite(writer);
    value.Transfer(transfer);
    ASSERT_TRUE(transfer.GetCachedWriter().CompleteWriting());
}

template <class T> size_t Read(T& value, SerializeByteArray& in, uint32_t flags = 0)
{
    MemoryCacheReader reader(in);
    StreamReadTransfer transfer(flags);
    transfer.GetCachedReader().InitRead(reader, 0, in.size());
    value.Transfer(transfer);
    return transfer.GetCachedReader().End();
}
} // namespace

TEST(StreamTransfer, RoundTripsEveryFieldKind)
{
    Everything source = MakeSample();
    SerializeByteArray bytes;
    Write(source, bytes);
    EXPECT_EQ(bytes.size() % 4, 0u);

    Everything copy;
    EXPECT_EQ(Read(copy, bytes), bytes.size());
    EXPECT_EQ(copy.m_Int, -7);
    EXPECT_EQ(copy.m_Float, 2.5f);
    EXPECT_TRUE(copy.m_A);
    EXPECT_FALSE(copy.m_B);
    EXPECT_EQ(copy.m_Name, "hello");
    EXPECT_EQ(copy.m_Ints, source.m_Ints);
    EXPECT_EQ(copy.m_Inners, source.m_Inners);
    EXPECT_EQ(copy.m_Map, source.m_Map);
    EXPECT_EQ(copy.m_Pair, source.m_Pair);
    EXPECT_EQ(copy.m_Ref.instanceID, -44);
    EXPECT_EQ(copy.m_Blob, source.m_Blob);
    ASSERT_EQ(copy.m_Floats.size(), 1u);
    EXPECT_EQ(copy.m_Floats[0], 1.5f);
    EXPECT_EQ(copy.m_Byte, 200);
}

TEST(StreamTransfer, StoredFormOfStringsAndReferences)
{
    StringAndRef fields;
    fields.r.instanceID = 12;
    SerializeByteArray bytes;
    Write(fields, bytes);
    const uint8_t expected[] = {5, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(bytes.size(), sizeof(expected));
    EXPECT_EQ(0, memcmp(bytes.data(), expected, sizeof(expected)));
}

TEST(StreamTransfer, BadCountsFailWithTheOutOfBoundsMessageOnce)
{
    for (int32_t count : {-1, -2147483647 - 1, 0x7fffffff, 1000})
    {
        LogCapture log;
        SerializeByteArray bytes;
        bytes.resize(16, 0);
        memcpy(bytes.data(), &count, 4);
        VectorThenString value;
        Read(value, bytes);
        EXPECT_TRUE(value.v.empty()) << count;
        EXPECT_EQ(log.Count("is corrupted! Remove it and launch vexil again!"), 1u) << count;
        EXPECT_EQ(log.Count("'MemoryStream'"), 1u);
    }
}

TEST(StreamTransfer, BoolsReadFromAnyByte)
{
    SerializeByteArray bytes;
    bytes.resize(4, 0);
    bytes[0] = 7;
    OneBool value;
    Read(value, bytes);
    EXPECT_TRUE(value.b);
}

TEST(StreamTransfer, TypelessDataWithZeroCountReadsNothingAndDoesNotAlign)
{
    SerializeByteArray bytes;
    bytes.resize(8, 0);
    MemoryCacheReader reader(bytes);
    StreamReadTransfer transfer;
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    uint8_t one;
    transfer.GetCachedReader().Read(one);
    transfer.TransferTypelessData(0, nullptr);
    EXPECT_EQ(transfer.GetCachedReader().End(), 1u);
}

namespace
{
struct RecordingFunctor : GenerateIDFunctor
{
    std::vector<std::pair<int32_t, uint32_t>> seen;
    int32_t GenerateInstanceID(int32_t id, uint32_t flags) override
    {
        seen.push_back({id, flags});
        return id + 1000;
    }
};
} // namespace

TEST(RemapTransfer, VisitsReferencesWithMetaFlagsAndWritesBackOnlyWhenAsked)
{
    for (bool readPPtrs : {false, true})
    {
        Everything e = MakeSample();
        RecordingFunctor functor;
        RemapTransfer remap(0, readPPtrs);
        remap.SetGenerateIDFunctor(&functor);
        e.Transfer(remap);
        ASSERT_EQ(functor.seen.size(), 1u);
        EXPECT_EQ(functor.seen[0].first, -44);
        EXPECT_EQ(functor.seen[0].second, uint32_t(kStrongPPtrMask));
        EXPECT_EQ(e.m_Ref.instanceID, readPPtrs ? 956 : -44);
        EXPECT_EQ(remap.GetMetaFlags(), 0u);
    }
}

TEST(RemapTransfer, PushedFlagsAccumulate)
{
    RemapTransfer remap(0, false);
    remap.PushTransferMetaFlags(1);
    remap.PushTransferMetaFlags(0x40);
    EXPECT_EQ(remap.GetMetaFlags(), 0x41u);
    remap.PopTransferMetaFlags();
    EXPECT_EQ(remap.GetMetaFlags(), 1u);
    remap.PopTransferMetaFlags();
    EXPECT_EQ(remap.GetMetaFlags(), 0u);
}

TEST(StreamTransfer, ResourceImageArraysAreCopiedIntoOwnedStorage)
{
    std::string path = std::string(::testing::TempDir()) + "/image_" + std::to_string(::getpid()) + ".res";
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        for (uint32_t v = 0; v < 8; ++v)
            std::fwrite(&v, 4, 1, f);
        std::fclose(f);
    }
    ResourceImage image(path, kResourceImageNormal);
    ResourceImage* images[kResourceImageKindCount] = {nullptr, &image, nullptr};
    struct Case
    {
        uint32_t count;
        uint32_t offset;
        bool ok;
        size_t size;
    } cases[] = {{2, 8, true, 2}, {0, 0, true, 0}, {3, 24, false, 0}, {0xFFFFFFFFu, 0, false, 0}};
    for (const Case& c : cases)
    {
        SerializeByteArray bytes;
        bytes.resize(8, 0);
        memcpy(bytes.data(), &c.count, 4);
        memcpy(bytes.data() + 4, &c.offset, 4);
        MemoryCacheReader reader(bytes);
        StreamReadTransfer transfer;
        transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
        transfer.GetCachedReader().SetResourceImages(images);
        std::vector<uint32_t> values;
        LogCapture log;
        EXPECT_EQ(transfer.TransferResourceImageArray(values, kResourceImageNormal), c.ok) << c.count;
        EXPECT_EQ(values.size(), c.size);
        if (c.size == 2)
        {
            EXPECT_EQ(values[0], 2u);
            EXPECT_EQ(values[1], 3u);
        }
        EXPECT_EQ(log.Count("Resource image for 'MemoryStream' couldn't be loaded!"), c.ok ? 0u : 1u);
        EXPECT_EQ(transfer.GetCachedReader().GetActiveResourceImage(), nullptr);
    }
    ::unlink(path.c_str());
}
