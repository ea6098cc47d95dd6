#include <gtest/gtest.h>

#include "Runtime/Serialize/BlobWriter.h"

namespace
{
struct Root
{
    OffsetPtr<uint32_t> values;
    uint32_t count = 3;
    const uint32_t* source = nullptr;
    template <class TF> void Transfer(TF& transfer) { transfer.TransferOffsetArray(values, source, count, "values"); }
};

struct Two
{
    OffsetPtr<uint32_t> a;
    OffsetPtr<uint32_t> b;
    const uint32_t* source = nullptr;
    template <class TF> void Transfer(TF& transfer)
    {
        transfer.TransferOffsetArray(a, source, 2, "a");
        transfer.TransferOffsetArray(b, source, 2, "b");
    }
};

uint32_t Word(const dynamic_array<uint8_t>& out, size_t at)
{
    uint32_t v;
    memcpy(&v, out.data() + at, 4);
    return v;
}
} // namespace

TEST(BlobWriter, ArrayPointerLayoutPerTarget)
{
    const uint32_t values[] = {10, 20, 30};
    struct Case
    {
        int platform;
        size_t size;
        uint32_t pointer;
    } cases[] = {{9, 16, 4}, {kBlobRunningPlatform, 20, 8}, {19, 20, 8}};
    for (const Case& c : cases)
    {
        dynamic_array<uint8_t> out;
        BlobWriter writer(out, c.platform);
        Root root;
        root.source = values;
        writer.Transfer(root);
        ASSERT_EQ(out.size(), c.size) << c.platform;
        EXPECT_EQ(Word(out, 0), c.pointer);
        if (c.size == 20)
            EXPECT_EQ(Word(out, 4), 0u);
        EXPECT_EQ(Word(out, c.pointer), 10u);
        EXPECT_EQ(Word(out, c.pointer + 8), 30u);
    }
    // The running platform's blob reads in place.
    dynamic_array<uint8_t> out;
    BlobWriter writer(out, kBlobRunningPlatform);
    Root root;
    root.source = values;
    writer.Transfer(root);
    const OffsetPtr<uint32_t>* ptr = reinterpret_cast<const OffsetPtr<uint32_t>*>(out.data());
    EXPECT_EQ((*ptr)[2], 30u);
}

TEST(BlobWriter, EmptyArrayLeavesNullPointer)
{
    dynamic_array<uint8_t> out;
    BlobWriter writer(out, 9);
    Root root;
    root.count = 0;
    writer.Transfer(root);
    EXPECT_EQ(out.size(), 4u);
    EXPECT_EQ(Word(out, 0), 0u);
}

TEST(BlobWriter, ReduceCopiesSharesEqualArrays)
{
    const uint32_t values[] = {7, 8};
    dynamic_array<uint8_t> out;
    BlobWriter writer(out, 9);
    writer.SetReduceCopies(true);
    Two two;
    two.source = values;
    writer.Transfer(two);
    EXPECT_EQ(out.size(), 16u); // 8 bytes of pointers, one copy of the array
    EXPECT_EQ(Word(out, 0), 8u);
    EXPECT_EQ(int32_t(Word(out, 4)), 4);
}

TEST(BlobWriter, SwapBytes)
{
    dynamic_array<uint8_t> out;
    BlobWriter writer(out, 9);
    writer.SetSwapBytes(true);
    uint32_t one = 1;
    writer.Transfer(one);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[3], 1);
}
