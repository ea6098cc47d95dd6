#include "Runtime/Download/DownloadCache.h"
#include "Runtime/Download/Tests/TestHttpServer.h"
#include "Runtime/Download/iPhoneWWW.h"
#include "Runtime/Download/ArchiveFileStreamDiskCache.h"
#include "Runtime/Streams/Tests/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>

using namespace streamtest;
namespace fs = std::filesystem;

namespace
{
    std::string ReadText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void WriteText(const std::string& path, const std::string& text)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // Holds an advisory lock on a file, as a reader of a loaded bundle does.
    struct HeldLock
    {
        int fd;
        explicit HeldLock(const std::string& path) : fd(open(path.c_str(), O_RDONLY | O_CLOEXEC))
        {
            flock(fd, LOCK_EX);
        }
        ~HeldLock() { close(fd); }
    };

    class DownloadCacheTest : public ::testing::Test
    {
    protected:
        void SetUp() override { Restart(); }
        void TearDown() override { GetCachingManager().GetCurrentCache()->StopScan(); }

        // Initialises the cache again and waits for its start-up scan.
        DownloadCache& Restart()
        {
            GetCachingManager().Initialize();
            DownloadCache& cache = *GetCachingManager().GetCurrentCache();
            for (int i = 0; i < 2000 && !cache.IsReady(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            EXPECT_TRUE(cache.IsReady());
            return cache;
        }
        std::string Shared(const std::string& name = "") { return home.path + "/Library/VexilCache/Shared" + (name.empty() ? "" : "/" + name); }
        std::string Temp() { return home.path + "/Library/VexilCache/Temp"; }

        TempHome home;
    };

    std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        size_t pos = 0;
        while (pos < text.size())
        {
            size_t nl = text.find('\n', pos);
            lines.push_back(text.substr(pos, nl - pos));
            pos = nl + 1;
        }
        return lines;
    }
}

TEST(CacheFolderName, UsesTheFileNameAndVersion)
{
    std::string plain = CacheFolderName("http://a.example/x/bundle.vexil3d", 0);
    EXPECT_EQ(Sha1Hex("bundle.vexil3d", 14), plain);
    EXPECT_EQ(plain, CacheFolderName("https://b.example/y/z/bundle.vexil3d?token=1", 0));
    EXPECT_EQ(Sha1Hex("bundle.vexil3d@5", 16), CacheFolderName("http://a.example/bundle.vexil3d", 5));
    EXPECT_EQ(Sha1Hex("bundle.vexil3d@-3", 17), CacheFolderName("http://a.example/bundle.vexil3d", -3));
    EXPECT_EQ(40u, plain.size());
}

TEST_F(DownloadCacheTest, InfoFilesHaveTheirFixedFormat)
{
    std::string folder = Shared("f");
    fs::create_directories(folder);
    EXPECT_EQ(std::string("-1\n1234\n2\nCAB-a\nCAB-b\n").size(), WriteCacheInfo(folder, {"CAB-a", "CAB-b"}, 1234));
    EXPECT_EQ("-1\n1234\n2\nCAB-a\nCAB-b\n", ReadText(folder + "/__info"));

    struct Case
    {
        const char* what;
        std::string text;
        bool validWithNames;
        bool validWithoutNames;
    };
    std::vector<Case> cases = {
        {"written form", "-1\n77\n2\nA\nB\n", true, true},
        {"empty lines dropped", "-1\n\n77\n\n1\nA\n", true, true},
        {"three names, two lines", "-1\n77\n3\nA\nB\n", false, true},
        {"extra names ignored", "-1\n77\n1\nA\nB\n", true, true},
        {"first line not negative", "1\n77\n1\nA\n", false, false},
        {"two lines", "-1\n77\n", false, false},
        {"garbage count", "-1\n77\nmany\nA\n", false, false},
        {"negative count", "-1\n77\n-2\n", false, true},
    };
    for (const Case& c : cases)
    {
        WriteText(folder + "/__info", c.text);
        int32_t time = 0;
        std::vector<std::string> names;
        EXPECT_EQ(c.validWithNames, ReadCacheInfo(folder, &time, &names)) << c.what;
        EXPECT_EQ(c.validWithoutNames, ReadCacheInfo(folder, &time, nullptr)) << c.what;
        if (c.validWithNames)
        {
            EXPECT_EQ(77, time) << c.what;
            EXPECT_EQ("A", names.at(0)) << c.what;
        }
    }
    EXPECT_FALSE(ReadCacheInfo(Shared("missing"), nullptr, nullptr));
}

TEST_F(DownloadCacheTest, StartUpScanExpiresOldFoldersAndCountsTheRest)
{
    int32_t now = CacheTimeNow();
    WriteText(Shared("expired") + "/data", std::string(100, 'x'));
    WriteCacheInfo(Shared("expired"), {"data"}, now - kCacheExpirationPeriod - 1);
    WriteText(Shared("recent") + "/data", std::string(200, 'x'));
    WriteCacheInfo(Shared("recent"), {"data"}, now - kCacheExpirationPeriod + 60);
    WriteText(Shared("zero") + "/data", std::string(300, 'x'));
    WriteCacheInfo(Shared("zero"), {"data"}, 0);
    WriteText(Shared("noinfo") + "/data", std::string(400, 'x'));

    DownloadCache& cache = Restart();
    EXPECT_FALSE(fs::exists(Shared("expired")));
    EXPECT_TRUE(fs::exists(Shared("recent")));
    EXPECT_TRUE(fs::exists(Shared("zero")));
    EXPECT_TRUE(fs::exists(Shared("noinfo")));
    std::vector<CacheEntry> entries = cache.CopyEntries();
    ASSERT_EQ(3u, entries.size());
    // Oldest first: the two without a time, then the recent one.
    EXPECT_EQ(0, entries[0].lastUsed);
    EXPECT_EQ(Shared("recent"), entries[2].path);
    uint64_t infoSize = fs::file_size(Shared("recent") + "/__info") + fs::file_size(Shared("zero") + "/__info");
    EXPECT_EQ(200u + 300u + 400u + infoSize, cache.GetUsedBytes());

    std::vector<std::string> state = Lines(ReadText(Shared() + "/__info"));
    ASSERT_EQ(3u, state.size());
    EXPECT_EQ(std::to_string(cache.GetExpirationTime()), state[0]);
    EXPECT_EQ("1", state[1]);
    EXPECT_EQ("0", state[2]);
}

TEST_F(DownloadCacheTest, FreeSpaceDeletesOldestUnusedFolders)
{
    int32_t now = CacheTimeNow();
    for (int i = 0; i < 3; ++i)
    {
        std::string folder = Shared("b" + std::to_string(i));
        WriteText(folder + "/data", std::string(1000, 'x'));
        WriteCacheInfo(folder, {"data"}, now - 100 + i);
    }
    DownloadCache& cache = Restart();
    uint64_t used = cache.GetUsedBytes();
    cache.SetMaximumBytes(used);

    {
        // Every folder in use: nothing is deleted.
        HeldLock a(Shared("b0") + "/data"), b(Shared("b1") + "/data"), c(Shared("b2") + "/data");
        EXPECT_FALSE(FreeSpace(cache, 10));
        EXPECT_EQ(used, cache.GetUsedBytes());
        EXPECT_EQ(3u, cache.CopyEntries().size());
    }
    {
        // The oldest is in use; the next oldest makes the room.
        HeldLock a(Shared("b0") + "/data");
        EXPECT_TRUE(FreeSpace(cache, 10));
        EXPECT_TRUE(fs::exists(Shared("b0")));
        EXPECT_FALSE(fs::exists(Shared("b1")));
        EXPECT_TRUE(fs::exists(Shared("b2")));
    }
    // A folder deleted behind the cache's back leaves the entries too.
    fs::remove_all(Shared("b2"));
    EXPECT_FALSE(FreeSpace(cache, cache.GetMaximumBytes() + 1));
    EXPECT_FALSE(fs::exists(Shared("b0")));
    EXPECT_TRUE(cache.CopyEntries().empty());
}

TEST_F(DownloadCacheTest, CleanCacheRefusesWhileABundleIsInUse)
{
    WriteText(Shared("b") + "/data", "x");
    WriteCacheInfo(Shared("b"), {"data"}, CacheTimeNow());
    Restart();
    {
        HeldLock lock(Shared("b") + "/data");
        EXPECT_FALSE(CleanCache());
        EXPECT_TRUE(fs::exists(Shared("b")));
    }
    EXPECT_TRUE(CleanCache());
    EXPECT_FALSE(fs::exists(Shared()));
    EXPECT_EQ(0u, GetCachingManager().GetCurrentCache()->GetUsedBytes());
}

TEST_F(DownloadCacheTest, CleanCacheStopsARunningScan)
{
    for (int i = 0; i < 200; ++i)
    {
        std::string folder = Shared("bundle" + std::to_string(i));
        WriteText(folder + "/data", std::string(100, 'x'));
        WriteCacheInfo(folder, {"data"}, CacheTimeNow());
    }
    // No wait for the scan: the clean stops it and then removes everything.
    GetCachingManager().Initialize();
    EXPECT_TRUE(CleanCache());
    EXPECT_FALSE(fs::exists(Shared()));
    EXPECT_TRUE(GetCachingManager().GetCurrentCache()->IsReady());
    EXPECT_EQ(0u, GetCachingManager().GetCurrentCache()->GetUsedBytes());
    EXPECT_TRUE(GetCachingManager().GetCurrentCache()->CopyEntries().empty());
}

TEST_F(DownloadCacheTest, StartUpRemovesAbandonedTemporaryFolders)
{
    WriteText(Temp() + "/nolock/data", "x");
    WriteText(Temp() + "/stale/__lock", "");
    WriteText(Temp() + "/live/__lock", "");
    HeldLock live(Temp() + "/live/__lock");
    Restart();
    EXPECT_FALSE(fs::exists(Temp() + "/nolock"));
    EXPECT_FALSE(fs::exists(Temp() + "/stale"));
    EXPECT_TRUE(fs::exists(Temp() + "/live"));
}

class DiskCacheStreamTest : public DownloadCacheTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(DiskCacheStreamTest, ArchiveIsWrittenIntoTheCache)
{
    const std::string url = "http://cdn.example/path/bundle.vexil3d?sig=secret";
    std::vector<WebStreamArchiveFile> files = MakeBundleFiles();
    WebStreamArchiveOptions options;
    options.compressed = GetParam();
    std::vector<uint8_t> archive = BuildWebStreamArchive(files, options);

    for (int round = 0; round < 2; ++round)
    {
        CapturedMessages messages;
        VexilWebStream* stream = new VexilWebStream(url.c_str(), 7, 0);
        stream->Retain();
        FeedInPieces(*stream, archive, 1024);
        ASSERT_TRUE(WaitDone(*stream));
        ASSERT_FALSE(stream->HasError()) << stream->GetError();
        EXPECT_EQ(GetParam() ? kFileStreamCompressedDiskCache : kFileStreamUncompressedDiskCache,
                  stream->GetFileStream()->GetKind());
        EXPECT_EQ(2, stream->GetCompleteLevels());
        stream->Release();
        // The log names the URL without its query.
        EXPECT_TRUE(messages.Contains("http://cdn.example/path/bundle.vexil3d cached to "));
        EXPECT_FALSE(messages.Contains("secret"));
    }

    std::string folder = Shared(CacheFolderName(url, 7));
    ASSERT_TRUE(fs::is_directory(folder));
    for (const auto& f : files)
    {
        std::string text = ReadText(folder + "/" + f.name);
        EXPECT_EQ(std::string(f.data.begin(), f.data.end()), text) << f.name;
    }
    std::vector<std::string> info = Lines(ReadText(folder + "/__info"));
    ASSERT_EQ(6u, info.size());
    EXPECT_EQ("-1", info[0]);
    EXPECT_NEAR(double(CacheTimeNow()), std::stod(info[1]), 5.0);
    EXPECT_EQ("3", info[2]);
    EXPECT_EQ("CAB-main", info[3]);
    EXPECT_EQ("CAB-second", info[5]);
    EXPECT_FALSE(fs::exists(folder + "/__lock"));
    EXPECT_TRUE(fs::is_empty(Temp()));
    EXPECT_TRUE(IsVersionCached(url, 7));
    EXPECT_FALSE(IsVersionCached(url, 8));

    // The second round replaced the folder; the cache counts the bytes it wrote.
    std::vector<CacheEntry> entries = GetCachingManager().GetCurrentCache()->CopyEntries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(folder, entries.back().path);
    EXPECT_EQ(GetFolderSize(folder), entries.back().size);

    EXPECT_TRUE(CleanCache());
    EXPECT_FALSE(IsVersionCached(url, 7));
}

TEST_P(DiskCacheStreamTest, AbandonedDownloadLeavesNothingBehind)
{
    std::vector<uint8_t> archive = BuildWebStreamArchive(MakeBundleFiles(), WebStreamArchiveOptions{GetParam()});
    VexilWebStream* stream = new VexilWebStream("http://x/abandoned", 0, 0);
    stream->Retain();
    stream->FeedData(archive.data(), archive.size() * 2 / 3, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stream->Release();
    EXPECT_TRUE(!fs::exists(Temp()) || fs::is_empty(Temp()));
    EXPECT_FALSE(fs::exists(Shared(CacheFolderName("http://x/abandoned", 0))));
}

TEST_P(DiskCacheStreamTest, HostileNamesWriteNothingOutsideTheTemporaryFolder)
{
    // A raw archive whose directory names "../evil": built by hand since the writer takes any name.
    std::vector<WebStreamArchiveFile> files = {{"../evil", {'e', 'v', 'i', 'l'}, 0}};
    std::vector<uint8_t> archive = BuildWebStreamArchive(files, WebStreamArchiveOptions{GetParam()});
    VexilWebStream* stream = new VexilWebStream("http://x/evil.vexil3d", 0, 0);
    stream->Retain();
    stream->FeedData(archive.data(), archive.size(), true);
    ASSERT_TRUE(WaitDone(*stream));
    EXPECT_TRUE(stream->HasError());
    EXPECT_EQ("Invalid Vexil Web File (Bad file name in Directory).", stream->GetError());
    stream->Release();
    for (const auto& entry : fs::recursive_directory_iterator(home.path))
        EXPECT_NE("evil", entry.path().filename().string()) << entry.path();
    EXPECT_TRUE(!fs::exists(Temp()) || fs::is_empty(Temp()));
}

INSTANTIATE_TEST_SUITE_P(CompressedAndRaw, DiskCacheStreamTest, ::testing::Values(true, false));

TEST_F(DownloadCacheTest, ArchiveInflatingPastItsLevelsWritesNothing)
{
    // 4 MiB of zeros in a few kilobytes, whose one level claims to end after 1000 bytes.
    std::vector<uint8_t> archive =
        BuildWebStreamArchive({{"CAB-big", std::vector<uint8_t>(4u << 20, 0), 0}}, WebStreamArchiveOptions());
    WebStreamHeader header;
    ASSERT_EQ(0, ReadWebStreamHeader(header, archive.data(), archive.data() + archive.size()));
    // The level's uncompressed end sits just before the complete file size at the end of the header.
    for (int i = 0; i < 4; ++i)
        archive[header.headerSize - 8 + size_t(i)] = uint8_t(1000u >> (24 - 8 * i));

    const std::string url = "http://cdn.example/bomb.vexil3d";
    VexilWebStream* stream = new VexilWebStream(url.c_str(), 0, 0);
    stream->Retain();
    stream->FeedData(archive.data(), archive.size(), true);
    ASSERT_TRUE(WaitDone(*stream));
    EXPECT_EQ("Invalid Vexil Web File (Uncompressed size larger than the 1000 bytes allowed).", stream->GetError());
    EXPECT_TRUE(!fs::exists(Temp()) || fs::is_empty(Temp()));
    stream->Release();
    EXPECT_FALSE(fs::exists(Shared(CacheFolderName(url, 0))));
    EXPECT_FALSE(IsVersionCached(url, 0));
}

TEST_F(DownloadCacheTest, ArchiveClaimingMoreThanTheCeilingEvictsNothing)
{
    // A cached bundle that room for a new download could evict.
    const std::string kept = "http://cdn.example/kept.vexil3d";
    std::vector<uint8_t> small = BuildWebStreamArchive({{"CAB-a", {1, 2, 3}, 0}}, WebStreamArchiveOptions{false});
    {
        VexilWebStream* stream = new VexilWebStream(kept.c_str(), 0, 0);
        stream->Retain();
        stream->FeedData(small.data(), small.size(), true);
        ASSERT_TRUE(WaitDone(*stream));
        ASSERT_FALSE(stream->HasError()) << stream->GetError();
        stream->Release();
    }
    ASSERT_TRUE(IsVersionCached(kept, 0));
    GetCachingManager().GetCurrentCache()->SetMaximumBytes(1u << 20);

    // A raw archive whose header claims 2 GiB, levels included: making room for it would empty the cache.
    WebStreamHeader header;
    ASSERT_EQ(0, ReadWebStreamHeader(header, small.data(), small.data() + small.size()));
    std::vector<uint8_t> claim = small;
    for (size_t at : {size_t(header.headerSize - 8), size_t(header.headerSize - 4)})
        for (int i = 0; i < 4; ++i)
            claim[at + size_t(i)] = uint8_t(0x7FFFFFF0u >> (24 - 8 * i));
    VexilWebStream* stream = new VexilWebStream("http://cdn.example/claim.vexil3d", 0, 0);
    stream->Retain();
    stream->FeedData(claim.data(), claim.size(), true);
    ASSERT_TRUE(WaitDone(*stream));
    EXPECT_EQ("Invalid Vexil Web File (Uncompressed size larger than the " + std::to_string(kDefaultMaxArchiveSize) +
                  " bytes allowed).",
              stream->GetError());
    stream->Release();
    EXPECT_TRUE(IsVersionCached(kept, 0));
}

TEST_F(DownloadCacheTest, CachedDownloadStoresTheArchive)
{
    std::vector<uint8_t> archive = BuildWebStreamArchive(MakeBundleFiles(), WebStreamArchiveOptions());
    TestHttpServer server([&](const TestHttpRequest&) {
        TestHttpResponse r;
        r.body.assign(archive.begin(), archive.end());
        return r;
    });
    std::string url = server.Url("/bundles/level.vexil3d");
    WWW* www = CreateWWW(url.c_str(), nullptr, 0, {}, true, 3, 0);
    www->BlockUntilDone();
    EXPECT_TRUE(www->IsDone());
    EXPECT_TRUE(www->IsCached());
    EXPECT_FALSE(www->GetWebStream()->HasError()) << www->GetWebStream()->GetError();
    www->Release();
    EXPECT_TRUE(IsVersionCached(url, 3));
    EXPECT_TRUE(CleanCache());
    EXPECT_FALSE(IsVersionCached(url, 3));
}
