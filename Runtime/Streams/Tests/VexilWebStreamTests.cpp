#include "Runtime/Streams/Tests/StreamTestSupport.h"

#include <gtest/gtest.h>

using namespace streamtest;

namespace
{
    struct StreamRef
    {
        VexilWebStream* stream;
        explicit StreamRef(uint32_t crc = 0) : stream(new VexilWebStream(nullptr, 0, crc)) { stream->Retain(); }
        ~StreamRef() { stream->Release(); }
        VexilWebStream* operator->() { return stream; }
        VexilWebStream& operator*() { return *stream; }
    };

    uint32_t CrcOfFiles(const std::vector<WebStreamArchiveFile>& files)
    {
        uint32_t crc = 0xFFFFFFFFu;
        for (const auto& f : files)
            crc = Crc32Update(crc, f.data.data(), f.data.size());
        return ~crc;
    }

    void PutBigEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
    }

    // An archive whose data section is replaced by `section` (header fields fixed up to match).
    std::vector<uint8_t> WithSection(bool compressed, const std::vector<uint8_t>& section, uint32_t uncompressedEnd)
    {
        WebStreamArchiveOptions options;
        options.compressed = compressed;
        std::vector<uint8_t> archive = BuildWebStreamArchive({{"CAB-a", {1, 2, 3}, 0}}, options);
        WebStreamHeader header;
        EXPECT_EQ(0, ReadWebStreamHeader(header, archive.data(), archive.data() + archive.size()));
        archive.resize(header.headerSize);
        archive.insert(archive.end(), section.begin(), section.end());
        // One level: compressed end, uncompressed end, then the complete file size.
        size_t complete = header.headerSize - 4;
        PutBigEndian(archive, complete - 8, uint32_t(section.size()));
        PutBigEndian(archive, complete - 4, uncompressedEnd);
        PutBigEndian(archive, complete, uint32_t(archive.size()));
        return archive;
    }

    // Bytes of decoded archive the stream's in-memory file stream still holds.
    size_t HeldBytes(VexilWebStream& stream)
    {
        FileStream* files = stream.GetFileStream();
        if (files == nullptr)
            return 0;
        if (files->GetKind() == kFileStreamCompressedMemory)
            return static_cast<CompressedFileStreamMemory*>(files)->GetStorage().GetAllocatedBytes();
        if (files->GetKind() == kFileStreamUncompressedMemory)
            return static_cast<UncompressedFileStream*>(files)->GetStorage().GetAllocatedBytes();
        return 0;
    }
}

class VexilWebStreamTest : public ::testing::TestWithParam<bool>
{
};

TEST_P(VexilWebStreamTest, FedInSmallPiecesCompletesLevelsInOrder)
{
    std::vector<WebStreamArchiveFile> files = MakeBundleFiles();
    WebStreamArchiveOptions options;
    options.compressed = GetParam();
    std::vector<uint8_t> archive = BuildWebStreamArchive(files, options);
    ASSERT_FALSE(archive.empty());

    StreamRef stream;
    std::vector<int> levels;
    std::vector<float> progress;
    FeedInPieces(*stream, archive, 1024, &levels, &progress);
    ASSERT_TRUE(WaitDone(*stream)) << stream->GetError();
    ASSERT_FALSE(stream->HasError()) << stream->GetError();
    levels.push_back(stream->GetCompleteLevels());
    progress.push_back(stream->GetProgress());

    EXPECT_EQ(2, levels.back());
    for (size_t i = 1; i < levels.size(); ++i)
        ASSERT_LE(levels[i - 1], levels[i]);
    for (size_t i = 1; i < progress.size(); ++i)
        ASSERT_LE(progress[i - 1], progress[i]) << i;
    EXPECT_FLOAT_EQ(1.0f, progress.back());
    EXPECT_FALSE(stream->IsInActiveList());

    std::vector<ArchiveFileEntry> entries = stream->GetFileStream()->CopyFileEntries();
    ASSERT_EQ(files.size(), entries.size());
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(files[i].data, ReadEntry(entries[i])) << files[i].name;
}

INSTANTIATE_TEST_SUITE_P(CompressedAndRaw, VexilWebStreamTest, ::testing::Values(true, false));

TEST(VexilWebStream, BadInputEndsWithAnError)
{
    std::vector<WebStreamArchiveFile> files = MakeBundleFiles();
    WebStreamArchiveOptions compressed;
    std::vector<uint8_t> good = BuildWebStreamArchive(files, compressed);
    WebStreamHeader header;
    ReadWebStreamHeader(header, good.data(), good.data() + good.size());

    std::vector<uint8_t> tooManyLevels = good;
    // levels to download sits right after the header size: make it 3 of 2.
    {
        size_t at = 9 + 4 + header.firstVersionText.size() + 1 + header.secondVersionText.size() + 1 + 4 + 4;
        PutBigEndian(tooManyLevels, at, 3);
    }

    std::vector<uint8_t> shortLzma(good.begin() + header.headerSize, good.begin() + header.headerSize + 12);
    std::vector<uint8_t> cutDirectory = {0, 0, 0, 1, 'C', 'A', 'B', '-', 'a', 'b'};
    std::vector<uint8_t> evilDirectory = {0, 0, 0, 1, '.', '.', '/', 'e', 'v', 'i', 'l', 0,
                                          0, 0, 0, 20, 0, 0, 0, 4, 'e', 'v', 'i', 'l'};
    std::vector<uint8_t> hugeClaim(good.begin() + header.headerSize, good.end());
    hugeClaim[5] = hugeClaim[6] = hugeClaim[7] = hugeClaim[8] = 0xFF;
    std::vector<uint8_t> truncated(good.begin(), good.end() - 100);

    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t crc;
        std::string error;
    };
    std::vector<Case> cases = {
        {"LZMA header too short", WithSection(true, shortLzma, 100), 0,
         "Invalid Vexil Web File (LZMA header to short, got 12, needed 13)."},
        {"more levels to download than levels", tooManyLevels, 0, "Invalid Vexil Web File (Can't parse header)."},
        {"not an archive", std::vector<uint8_t>(5000, 'x'), 0, "Invalid Vexil Web File (Can't parse header)."},
        {"directory cut inside a name", WithSection(false, cutDirectory, uint32_t(cutDirectory.size())), 0,
         "Invalid Vexil Web File (Can't read Directory)."},
        {"entry named ../evil", WithSection(false, evilDirectory, uint32_t(evilDirectory.size())), 0,
         "Invalid Vexil Web File (Bad file name in Directory)."},
        {"CRC mismatch", good, CrcOfFiles(files) ^ 0x10u, "CRC Mismatch. Expected"},
        {"huge claimed size", WithSection(true, hugeClaim, 100), 0,
         "Invalid Vexil Web File (Uncompressed size larger than the 100 bytes allowed)."},
        {"truncated download", truncated, 0, "Bad file length."},
    };
    for (const Case& c : cases)
    {
        StreamRef stream(c.crc);
        stream->FeedData(c.bytes.data(), c.bytes.size(), true);
        ASSERT_TRUE(WaitDone(*stream)) << c.what;
        EXPECT_TRUE(stream->HasError()) << c.what;
        EXPECT_TRUE(stream->IsDone()) << c.what;
        EXPECT_EQ(0u, stream->GetError().find(c.error)) << c.what << ": " << stream->GetError();
        // What was decoded before the error is freed.
        EXPECT_EQ(0u, HeldBytes(*stream)) << c.what;
        EXPECT_TRUE(stream->GetFileStream() == nullptr || stream->GetFileStream()->CopyFileEntries().empty()) << c.what;
    }
}

namespace
{
    // An in-memory file stream that notes whether the web stream it belongs to already reported an error when it
    // was finished or freed: a reader that sees the error must find nothing decoded left.
    std::atomic<VexilWebStream*> s_Watched{nullptr};
    std::atomic<int> s_FreedAfterTheError{0};

    template <class Base>
    class WatchingFileStream : public Base
    {
    public:
        void Finish() override
        {
            Note();
            Base::Finish();
        }
        void DiscardOutput() override
        {
            Note();
            Base::DiscardOutput();
        }

    private:
        void Note()
        {
            VexilWebStream* watched = s_Watched.load();
            if (watched != nullptr && watched->HasError())
                s_FreedAfterTheError.fetch_add(1);
        }
    };

    const DiskCacheFileStreams kWatchingStreams = {
        [](const std::string&, int) -> CompressedFileStream* {
            return new WatchingFileStream<CompressedFileStreamMemory>();
        },
        [](const std::string&, int) -> UncompressedFileStream* {
            return new WatchingFileStream<UncompressedFileStream>();
        },
    };
}

TEST(VexilWebStream, AnErrorIsReportedOnlyOnceTheOutputIsFreed)
{
    std::vector<WebStreamArchiveFile> files = MakeBundleFiles();
    WebStreamArchiveOptions compressedOptions, rawOptions;
    rawOptions.compressed = false;
    std::vector<uint8_t> compressed = BuildWebStreamArchive(files, compressedOptions);
    std::vector<uint8_t> raw = BuildWebStreamArchive(files, rawOptions);
    const uint32_t wrongCrc = CrcOfFiles(files) ^ 0x10u;

    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t crc;
        std::string error;
    };
    std::vector<Case> cases = {
        {"compressed, CRC mismatch", compressed, wrongCrc, "CRC Mismatch. Expected"},
        {"raw, CRC mismatch", raw, wrongCrc, "CRC Mismatch. Expected"},
        {"compressed, truncated", std::vector<uint8_t>(compressed.begin(), compressed.end() - 100), 0,
         "Bad file length."},
        {"raw, truncated", std::vector<uint8_t>(raw.begin(), raw.end() - 100), 0, "Bad file length."},
    };
    SetDiskCacheFileStreams(&kWatchingStreams);
    for (const Case& c : cases)
    {
        s_FreedAfterTheError = 0;
        VexilWebStream* stream = new VexilWebStream("http://example.com/a.vexil3d", 1, c.crc);
        stream->Retain();
        s_Watched = stream;
        stream->FeedData(c.bytes.data(), c.bytes.size(), true);
        stream->WaitForThreadAndUpdate();
        EXPECT_EQ(0u, stream->GetError().find(c.error)) << c.what << ": " << stream->GetError();
        EXPECT_EQ(0, s_FreedAfterTheError.load()) << c.what;
        EXPECT_EQ(0u, HeldBytes(*stream)) << c.what;
        s_Watched = nullptr;
        stream->Release();
    }
    SetDiskCacheFileStreams(nullptr);
}

TEST(VexilWebStream, ArchiveSizeIsBoundByTheLevelsAndTheCeiling)
{
    // 4 MiB of zeros packs into a few kilobytes: a stream that inflates far past what its levels declare.
    std::vector<uint8_t> zeros = BuildArchiveData({{"CAB-big", std::vector<uint8_t>(4u << 20, 0), 0}});
    std::vector<uint8_t> section = LzmaCompress(zeros.data(), zeros.size(), 5, 1u << 20);
    ASSERT_LT(section.size(), 8192u);
    std::vector<uint8_t> good = BuildWebStreamArchive(MakeBundleFiles(), WebStreamArchiveOptions());
    const uint32_t goodSize = uint32_t(BuildArchiveData(MakeBundleFiles()).size());
    std::vector<uint8_t> raw = BuildArchiveData(MakeBundleFiles());

    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t ceiling;
        std::string error;  // empty: decodes
    };
    std::vector<Case> cases = {
        {"inflates past its levels", WithSection(true, section, 1000), kDefaultMaxArchiveSize,
         "Invalid Vexil Web File (Uncompressed size larger than the 1000 bytes allowed)."},
        {"levels match the stream", WithSection(true, section, uint32_t(zeros.size())), kDefaultMaxArchiveSize, ""},
        {"past the ceiling", good, goodSize - 1,
         "Invalid Vexil Web File (Uncompressed size larger than the " + std::to_string(goodSize - 1) +
             " bytes allowed)."},
        {"at the ceiling", good, goodSize, ""},
        {"raw archive longer than its levels", WithSection(false, raw, 1000), kDefaultMaxArchiveSize,
         "Invalid Vexil Web File (Uncompressed size larger than the 1000 bytes allowed)."},
        {"raw archive past the ceiling", WithSection(false, raw, uint32_t(raw.size())), uint32_t(raw.size()) - 1,
         "Invalid Vexil Web File (Uncompressed size larger than the " + std::to_string(raw.size() - 1) +
             " bytes allowed)."},
        {"raw archive within its levels", WithSection(false, raw, uint32_t(raw.size())), kDefaultMaxArchiveSize, ""},
    };
    for (const Case& c : cases)
    {
        SetMaxArchiveSize(c.ceiling);
        StreamRef stream;
        stream->FeedData(c.bytes.data(), c.bytes.size(), true);
        ASSERT_TRUE(WaitDone(*stream)) << c.what;
        EXPECT_EQ(c.error, stream->GetError()) << c.what;
        if (!c.error.empty())
        {
            EXPECT_EQ(0u, HeldBytes(*stream)) << c.what;
        }
    }
    SetMaxArchiveSize(kDefaultMaxArchiveSize);
}

TEST(VexilWebStream, GoodCrcPasses)
{
    std::vector<WebStreamArchiveFile> files = MakeBundleFiles();
    std::vector<uint8_t> archive = BuildWebStreamArchive(files, WebStreamArchiveOptions());
    StreamRef stream(CrcOfFiles(files));
    stream->FeedData(archive.data(), archive.size(), true);
    ASSERT_TRUE(WaitDone(*stream));
    EXPECT_FALSE(stream->HasError()) << stream->GetError();
}

TEST(VexilWebStream, PartialChunkWaitsForTheLastPiece)
{
    std::vector<uint8_t> archive = BuildWebStreamArchive({{"CAB-a", MakeBytes(3000, 9), 0}}, WebStreamArchiveOptions());
    ASSERT_LT(archive.size(), size_t(kWebStreamChunkSize));
    StreamRef stream;
    stream->FeedData(archive.data(), archive.size(), false);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(stream->IsHeaderParsed());
    EXPECT_EQ(0, stream->GetBytesReceived());

    stream->FeedData(nullptr, 0, true);
    ASSERT_TRUE(WaitDone(*stream));
    EXPECT_FALSE(stream->HasError()) << stream->GetError();
    EXPECT_EQ(1, stream->GetCompleteLevels());
}

TEST(VexilWebStream, WithACrcDoneWaitsForTheEnd)
{
    // Level 0 is complete within the first chunk; the CRC can only be known at the end.
    std::vector<WebStreamArchiveFile> files = {{"CAB-a", MakeBytes(10000, 4), 0}, {"CAB-b", MakeBytes(400000, 5), 1}};
    WebStreamArchiveOptions options;
    options.compressed = false;
    options.levelsToDownload = 1;
    std::vector<uint8_t> archive = BuildWebStreamArchive(files, options);

    StreamRef stream(CrcOfFiles(files));
    size_t first = kWebStreamChunkSize + 100;
    stream->FeedData(archive.data(), first, false);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (stream->GetCompleteLevels() < 1 && std::chrono::steady_clock::now() < until)
    {
        stream->UpdateCompleteLevels();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(1, stream->GetCompleteLevels());
    EXPECT_TRUE(stream->HasEnoughLevels());
    EXPECT_FALSE(stream->IsDone());
    EXPECT_FLOAT_EQ(1.0f, stream->GetProgressForLevel(0));

    stream->FeedData(archive.data() + first, archive.size() - first, true);
    ASSERT_TRUE(WaitDone(*stream));
    EXPECT_FALSE(stream->HasError()) << stream->GetError();
    EXPECT_TRUE(stream->IsDone());
}

TEST(VexilWebStream, ProgressIndexOutOfRangeIsReported)
{
    std::vector<uint8_t> archive = BuildWebStreamArchive({{"CAB-a", {1, 2}, 0}}, WebStreamArchiveOptions());
    StreamRef stream;
    CapturedMessages messages;
    EXPECT_EQ(0.0f, stream->GetProgressForLevel(0));
    stream->FeedData(archive.data(), archive.size(), true);
    ASSERT_TRUE(WaitDone(*stream));
    EXPECT_EQ(0.0f, stream->GetProgressForLevel(1));
    EXPECT_EQ(0.0f, stream->GetProgressForLevel(-1));
    EXPECT_TRUE(messages.Contains("GetProgressForLevel level index is out of range"));
    EXPECT_EQ(1.0f, stream->GetProgressForLevel(0));
}

TEST(VexilWebStream, LevelsToDownloadZeroHasNoProgress)
{
    WebStreamArchiveOptions options;
    std::vector<uint8_t> archive = BuildWebStreamArchive({{"CAB-a", {1, 2}, 0}}, options);
    WebStreamHeader header;
    ReadWebStreamHeader(header, archive.data(), archive.data() + archive.size());
    size_t at = 9 + 4 + header.firstVersionText.size() + 1 + header.secondVersionText.size() + 1 + 4 + 4;
    PutBigEndian(archive, at, 0);

    StreamRef stream;
    CapturedMessages messages;
    stream->FeedData(archive.data(), archive.size(), true);
    ASSERT_TRUE(WaitDone(*stream));
    EXPECT_EQ(0.0f, stream->GetProgress());
    EXPECT_TRUE(messages.Contains("GetProgressForLevel level index is out of range"));
}

TEST(VexilWebStream, ChunkPoolKeepsAtMostFourBuffers)
{
    std::vector<uint8_t> archive = BuildWebStreamArchive({{"CAB-a", MakeBytes(1500000, 6), 0}},
                                                         WebStreamArchiveOptions{false});
    {
        StreamRef stream;
        stream->FeedData(archive.data(), archive.size(), true);
        ASSERT_TRUE(WaitDone(*stream));
        EXPECT_FALSE(stream->HasError());
    }
    EXPECT_LE(GetPooledWebStreamChunkCount(), int(kWebStreamMaxPooledChunks));
    CleanupWebStreamChunkPool();
    EXPECT_EQ(0, GetPooledWebStreamChunkCount());
}

TEST(VexilWebStream, AWriterAheadOfTheDecompressionHoldsAtMostTheLimitOfChunks)
{
    // No header: the decompression thread gives up on the first chunk and takes no more, so a writer that does not
    // wait for it would queue everything it is given.
    std::vector<uint8_t> garbage(20 * size_t(kWebStreamChunkSize), 0x5a);
    StreamRef stream;
    EXPECT_FALSE(stream->FeedData(garbage.data(), garbage.size(), false));
    EXPECT_TRUE(stream->HasError());
    EXPECT_LE(stream->GetChunksInFlight(), int(kWebStreamMaxChunksInFlight));
    EXPECT_GE(stream->GetChunksInFlight(), int(kWebStreamMaxChunksInFlight) - 1);
}
