#include "Runtime/Streams/ArchiveFileStream.h"
#include "Runtime/Streams/Tests/StreamTestSupport.h"

#include <gtest/gtest.h>

using namespace streamtest;

namespace
{
    std::vector<uint8_t> CompressedSection(const std::vector<WebStreamArchiveFile>& files)
    {
        std::vector<uint8_t> archive = BuildArchiveData(files);
        return LzmaCompress(archive.data(), archive.size(), 5, 1 << 20);
    }

    void ProcessInPieces(FileStream& stream, const std::vector<uint8_t>& bytes, size_t piece)
    {
        for (size_t pos = 0; pos < bytes.size(); pos += piece)
            stream.Process(bytes.data() + pos, uint32_t(std::min(piece, bytes.size() - pos)));
    }
}

TEST(Crc32, MatchesTheStandardCheckValue)
{
    const char* text = "123456789";
    EXPECT_EQ(0xCBF43926u, ~Crc32Update(0xFFFFFFFFu, reinterpret_cast<const uint8_t*>(text), 9));
    // Any split of the input gives the same value as one pass.
    std::vector<uint8_t> data = MakeBytes(1000, 3);
    uint32_t whole = Crc32Update(0xFFFFFFFFu, data.data(), data.size());
    for (size_t split : {size_t(1), size_t(7), size_t(8), size_t(13), size_t(999)})
        EXPECT_EQ(whole, Crc32Update(Crc32Update(0xFFFFFFFFu, data.data(), split), data.data() + split,
                                     data.size() - split)) << split;
    // A bitwise reference over the same bytes.
    uint32_t reference = 0xFFFFFFFFu;
    for (uint8_t b : data)
    {
        reference ^= b;
        for (int k = 0; k < 8; ++k)
            reference = (reference & 1) ? 0xEDB88320u ^ (reference >> 1) : reference >> 1;
    }
    EXPECT_EQ(reference, whole);
}

TEST(Sha1Hex, GivesFortyLowerCaseDigits)
{
    EXPECT_EQ("a9993e364706816aba3e25717850c26c9cd0d89d", Sha1Hex("abc", 3));
    EXPECT_EQ("da39a3ee5e6b4b0d3255bfef95601890afd80709", Sha1Hex("", 0));
}

TEST(ArchiveFileName, OnlyPlainNamesThatShadowNothing)
{
    struct Case
    {
        const char* name;
        bool valid;
    } cases[] = {
        {"CAB-1234abcd", true}, {"CustomAssetBundle-x", true}, {"BuildPlayer-Level.sharedAssets", true},
        {"levels", true},       {"level1x", true},             {"CAB-main.resS", true},
        {"", false},            {".", false},                  {"..", false},
        {"../evil", false},     {"a/b", false},                {"a\\b", false},
        {"bad\nname", false},   {"tab\tname", false},          {"__info", false},
        {"__lock", false},      {"mainData", false},           {"level0", false},
        {"level12", false},     {"sharedassets0.assets", false}, {"sharedassets3.assets.resS", false},
        {"mainData.res", false},    {"MAINDATA", false},         {"Level3", false},
        {"__INFO", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.valid, IsValidArchiveFileName(c.name)) << c.name;
}

TEST(CompressedFileStreamMemory, DecompressesAndListsOnlyCompleteFiles)
{
    std::vector<WebStreamArchiveFile> files = MakeBundleFiles();
    std::vector<uint8_t> section = CompressedSection(files);
    ASSERT_FALSE(section.empty());

    CompressedFileStreamMemory stream;
    // Enough for the start of the archive, not for its last file.
    size_t partial = section.size() / 3;
    stream.Process(section.data(), uint32_t(partial));
    ASSERT_FALSE(stream.HasError()) << stream.GetError();
    ASSERT_TRUE(ReadDirectoryFromFirstBlock(stream, true));
    size_t early = stream.GetFileEntries().size();
    EXPECT_LT(early, files.size());

    stream.Process(section.data() + partial, uint32_t(section.size() - partial));
    ASSERT_FALSE(stream.HasError()) << stream.GetError();
    EXPECT_EQ(stream.GetTotalSize(), stream.GetProcessedSize());
    stream.Finish();
    ASSERT_FALSE(stream.HasError()) << stream.GetError();

    std::vector<ArchiveFileEntry> entries = stream.CopyFileEntries();
    ASSERT_EQ(files.size(), entries.size());
    for (size_t i = 0; i < files.size(); ++i)
    {
        EXPECT_EQ(files[i].name, entries[i].name);
        EXPECT_EQ(files[i].data, ReadEntry(entries[i])) << files[i].name;
    }
    EXPECT_EQ(stream.GetTotalSize() / kArchiveBlockSize + 1, stream.GetStorage().GetBlockCount());
}

TEST(CompressedFileStreamMemory, LzmaHeaderErrors)
{
    std::vector<uint8_t> section = CompressedSection(MakeBundleFiles());
    {
        CompressedFileStreamMemory stream;
        stream.Process(section.data(), 12);
        EXPECT_EQ("Invalid Vexil Web File (LZMA header to short, got 12, needed 13).", stream.GetError());
    }
    {
        std::vector<uint8_t> bad = section;
        bad[0] = 0xFF;  // lc/lp/pb out of range
        CompressedFileStreamMemory stream;
        stream.Process(bad.data(), uint32_t(bad.size()));
        EXPECT_EQ(0u, stream.GetError().find("Invalid Vexil Web File (Couldn't Decode LZMA Header, Error 4, props: ff"))
            << stream.GetError();
    }
    {
        // Bytes after the end of the stream must end the decode loop instead of spinning.
        std::vector<uint8_t> extra = section;
        extra.insert(extra.end(), 64, 0x55);
        CompressedFileStreamMemory stream;
        stream.Process(extra.data(), uint32_t(extra.size()));
        EXPECT_EQ(stream.GetTotalSize(), stream.GetProcessedSize());
        EXPECT_EQ("Invalid Vexil Web File (Decompression Failure).", stream.GetError());
    }
}

TEST(CompressedFileStreamMemory, HugeClaimedSizeAllocatesOnlyWhatArrives)
{
    std::vector<uint8_t> section = CompressedSection(MakeBundleFiles());
    // Claim almost 4 GiB of output.
    section[5] = section[6] = section[7] = 0xFF;
    section[8] = 0xFF;
    CompressedFileStreamMemory stream;
    stream.Process(section.data(), uint32_t(section.size()));
    EXPECT_LT(stream.GetStorage().GetAllocatedBytes(), size_t(2) << 20);
    EXPECT_LT(stream.GetProcessedSize(), stream.GetTotalSize());
}

TEST(UncompressedFileStream, StoresRawDataAndRejectsSurplus)
{
    std::vector<WebStreamArchiveFile> files = MakeBundleFiles();
    std::vector<uint8_t> archive = BuildArchiveData(files);
    CapturedMessages messages;
    UncompressedFileStream stream;
    stream.SetTotalSize(uint32_t(archive.size()));
    ProcessInPieces(stream, archive, 1000);
    stream.Finish();
    ASSERT_FALSE(stream.HasError()) << stream.GetError();
    std::vector<ArchiveFileEntry> entries = stream.CopyFileEntries();
    ASSERT_EQ(files.size(), entries.size());
    EXPECT_EQ(files[2].data, ReadEntry(entries[2]));

    uint8_t more[4] = {1, 2, 3, 4};
    stream.Process(more, 4);
    EXPECT_TRUE(messages.Contains("Processing more than expected"));
}

TEST(UncompressedFileStream, ExactMultipleOfTheBlockSizeGetsAnExtraBlockPointer)
{
    UncompressedFileStream stream;
    stream.SetTotalSize(2 * kArchiveBlockSize);
    uint8_t byte = 0;
    stream.Process(&byte, 1);
    EXPECT_EQ(3u, stream.GetStorage().GetBlockCount());
}

TEST(ArchiveDirectory, BadDirectoriesSetAnError)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    auto dir = [](std::vector<std::pair<std::string, std::pair<uint32_t, uint32_t>>> entries, size_t cut) {
        std::vector<uint8_t> b = {0, 0, 0, uint8_t(entries.size())};
        for (auto& e : entries)
        {
            b.insert(b.end(), e.first.begin(), e.first.end());
            b.push_back(0);
            for (uint32_t v : {e.second.first, e.second.second})
                for (int i = 3; i >= 0; --i)
                    b.push_back(uint8_t(v >> (8 * i)));
        }
        b.resize(b.size() - cut);
        return b;
    };
    const char* cantRead = "Invalid Vexil Web File (Can't read Directory).";
    const char* badName = "Invalid Vexil Web File (Bad file name in Directory).";
    std::vector<Case> cases = {
        {"cut inside a name", dir({{"CAB-abcdef", {100, 10}}}, 12), cantRead},
        {"cut inside a size", dir({{"CAB-a", {100, 10}}}, 2), cantRead},
        {"no count", {0, 0}, cantRead},
        {"parent path", dir({{"../evil", {100, 10}}}, 0), badName},
        {"nested path", dir({{"sub/file", {100, 10}}}, 0), badName},
        {"cache file name", dir({{"__info", {100, 10}}}, 0), badName},
        {"build file name", dir({{"sharedassets0.assets", {100, 10}}}, 0), badName},
        {"duplicate name", dir({{"CAB-a", {100, 1}}, {"CAB-a", {101, 1}}}, 0), badName},
        {"names differing only in case", dir({{"CAB-a", {100, 1}}, {"cab-A", {101, 1}}}, 0), badName},
        {"offset overflow", dir({{"CAB-a", {0xFFFFFFF0u, 0x100}}}, 0), badName},
        {"beyond the archive", dir({{"CAB-a", {100, 5000}}}, 0),
         "Invalid Vexil Web File (File extends beyond the archive)."},
    };
    for (const Case& c : cases)
    {
        UncompressedFileStream stream;
        stream.SetTotalSize(1000);
        EXPECT_FALSE(ReadArchiveDirectory(stream, c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_EQ(c.error, stream.GetError()) << c.what;
        EXPECT_TRUE(stream.GetFileEntries().empty()) << c.what;
    }
}

TEST(ArchiveCrc, CoversOnlyTheFilesInDirectoryOrder)
{
    std::vector<WebStreamArchiveFile> files = MakeBundleFiles();
    std::vector<uint8_t> archive = BuildArchiveData(files);
    uint32_t crc = 0xFFFFFFFFu;
    for (const auto& f : files)
        crc = Crc32Update(crc, f.data.data(), f.data.size());
    crc = ~crc;

    for (uint32_t expected : {crc, crc ^ 1u, 0u})
    {
        UncompressedFileStream stream;
        stream.SetTotalSize(uint32_t(archive.size()));
        stream.SetExpectedCrc(expected);
        stream.Process(archive.data(), uint32_t(archive.size()));
        stream.Finish();
        if (expected == (crc ^ 1u))
        {
            char text[128];
            snprintf(text, sizeof(text), "CRC Mismatch. Expected %lx, got %lx. Will not load AssetBundle",
                     (unsigned long)expected, (unsigned long)crc);
            EXPECT_EQ(text, stream.GetError());
        }
        else
            EXPECT_FALSE(stream.HasError()) << stream.GetError();
    }
}

TEST(LzmaAllocator, SharesOneDictionaryBlock)
{
    void* first = LzmaAlloc(nullptr, kLzmaSharedDictionarySize);
    EXPECT_TRUE(IsLzmaSharedBlockInUse());
    void* second = LzmaAlloc(nullptr, kLzmaSharedDictionarySize);
    EXPECT_NE(first, second);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(second) % 16);
    LzmaFree(nullptr, second);
    LzmaFree(nullptr, first);
    EXPECT_FALSE(IsLzmaSharedBlockInUse());
    void* again = LzmaAlloc(nullptr, kLzmaSharedDictionarySize);
    EXPECT_EQ(first, again);
    LzmaFree(nullptr, again);
    CleanupLzmaSharedBlock();
}
