#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/CachedReader.h"
#include "Runtime/Serialize/CachedWriter.h"
#include "Runtime/Serialize/Tests/LogCapture.h"

namespace
{
SerializeByteArray Counting(size_t n)
{
    SerializeByteArray bytes;
    for (size_t i = 0; i < n; ++i)
        bytes.push_back(uint8_t(i));
    return bytes;
}
} // namespace

TEST(CachedStreamReader, ValueAcrossBlockBoundaryAndExactBlockEnd)
{
    SerializeByteArray bytes = Counting(600);
    MemoryCacheReader source(bytes);
    CachedStreamReader reader;
    reader.InitRead(source, 0, bytes.size());
    reader.SetPosition(254);
    uint32_t value = 0;
    reader.Read(value);
    EXPECT_EQ(value, uint32_t(254 | (255 << 8) | (0 << 16) | (1 << 24)));
    EXPECT_EQ(reader.GetPosition(), 258u);

    // A read that ends exactly at the block end stays in the block.
    reader.SetPosition(508);
    reader.Read(value);
    EXPECT_EQ(reader.GetPosition(), 512u);
    EXPECT_EQ(reader.End(), 512u);
}

TEST(CachedStreamReader, ReadingPastRangeReportsOnceAndZeroFills)
{
    SerializeByteArray bytes = Counting(64);
    MemoryCacheReader source(bytes);
    LogCapture log;
    CachedStreamReader reader;
    reader.InitRead(source, 8, 8);
    uint32_t a = 0, b = 0;
    reader.Read(a);
    reader.Read(b);
    uint8_t big[16];
    memset(big, 0xCC, sizeof(big));
    reader.Read(big, sizeof(big));
    uint32_t c = 0xFFFFFFFF;
    reader.Read(c);
    EXPECT_EQ(a, 0x0B0A0908u);
    EXPECT_EQ(b, 0x0F0E0D0Cu);
    for (uint8_t x : big)
        EXPECT_EQ(x, 0);
    EXPECT_EQ(c, 0u);
    EXPECT_TRUE(reader.HasFailed());
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_EQ(log.messages()[0], "The file 'MemoryStream' is corrupted! Remove it and launch vexil again!\n"
                                 "[Position out of bounds! 32 > 16]");
}

TEST(CachedStreamReader, LargeReadsCrossManyBlocks)
{
    SerializeByteArray bytes = Counting(2000);
    MemoryCacheReader source(bytes);
    CachedStreamReader reader;
    reader.InitRead(source, 0, bytes.size());
    reader.SetPosition(3);
    std::vector<uint8_t> out(1500);
    reader.Read(out.data(), out.size());
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], uint8_t(i + 3)) << i;
    EXPECT_EQ(reader.GetPosition(), 1503u);
    uint8_t next;
    reader.Read(next);
    EXPECT_EQ(next, uint8_t(1503));
}

TEST(CachedStreamWriter, BlockEndsAlignmentAndCompletion)
{
    SerializeByteArray bytes;
    MemoryCacheWriter sink(bytes);
    CachedStreamWriter writer;
    writer.InitWrite(sink);
    uint8_t five[5] = {1, 2, 3, 4, 5};
    writer.Write(five, 5);
    writer.Align4();
    EXPECT_EQ(writer.GetPosition(), 8u);
    writer.Align4();
    EXPECT_EQ(writer.GetPosition(), 8u);

    // A write that ends exactly at the block end moves on to the next block.
    std::vector<uint8_t> rest(248, 9);
    writer.Write(rest.data(), rest.size());
    EXPECT_EQ(writer.GetPosition(), 256u);
    EXPECT_EQ(bytes.size(), 512u);
    ASSERT_TRUE(writer.CompleteWriting());
    EXPECT_EQ(bytes.size(), 256u);
    EXPECT_EQ(bytes[5], 0);
    EXPECT_EQ(bytes[255], 9);
}

TEST(CachedStreamWriter, TenBytesLeaveTenBytes)
{
    SerializeByteArray bytes;
    MemoryCacheWriter sink(bytes);
    CachedStreamWriter writer;
    writer.InitWrite(sink);
    uint8_t ten[10] = {};
    writer.Write(ten, 10);
    ASSERT_TRUE(writer.CompleteWriting());
    EXPECT_EQ(bytes.size(), 10u);
    EXPECT_EQ(bytes.capacity(), 10u);
}

TEST(FileCacherRead, GrowsPastMaximumWhileLockedAndShrinksOnUnlock)
{
    std::string path = std::string(::testing::TempDir()) + "/cacher_" + std::to_string(::getpid());
    FILE* f = std::fopen(path.c_str(), "wb");
    for (int i = 0; i < 70; ++i)
        std::fputc(i, f);
    std::fclose(f);
    {
        FileCacherRead cacher(path, 16, 2);
        EXPECT_EQ(cacher.GetFileLength(), 70u);
        uint8_t *begin, *end;
        cacher.LockCacheBlock(0, &begin, &end);
        cacher.LockCacheBlock(1, &begin, &end);
        cacher.LockCacheBlock(4, &begin, &end);
        EXPECT_EQ(end - begin, 6); // the short last block
        EXPECT_EQ(begin[0], 64);
        EXPECT_EQ(cacher.GetCachedBlockCount(), 3u);
        cacher.UnlockCacheBlock(1);
        EXPECT_EQ(cacher.GetCachedBlockCount(), 2u);
        EXPECT_FALSE(cacher.IsBlockCached(1));
        cacher.UnlockCacheBlock(0);
        cacher.UnlockCacheBlock(4);
        // Least recently used goes first.
        cacher.LockCacheBlock(2, &begin, &end);
        cacher.UnlockCacheBlock(2);
        EXPECT_FALSE(cacher.IsBlockCached(0));
        EXPECT_TRUE(cacher.IsBlockCached(4));

        uint8_t direct[32];
        cacher.DirectRead(direct, 16, 32);
        EXPECT_EQ(direct[0], 16);
        EXPECT_EQ(direct[31], 47);
    }
    ::unlink(path.c_str());
}
