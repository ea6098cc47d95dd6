#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleCreateRequest.h"
#include "Runtime/Misc/AssetBundleCreation.h"
#include "Runtime/Download/DownloadCache.h"
#include "Runtime/Download/Tests/TestHttpServer.h"
#include "Runtime/Misc/WWWCached.h"
#include "Runtime/Download/iPhoneWWW.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Streams/Tests/StreamTestSupport.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Tools/DataBuilder/DataBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <unistd.h>

using namespace streamtest;

namespace
{
    // An asset class for the bundle tests (class ID 10 is free in this program).
    class BundleTestAsset : public EditorExtension
    {
        VEXIL_DECLARE_OBJECT(BundleTestAsset, EditorExtension, 10)
    public:
        BundleTestAsset(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
        DECLARE_OBJECT_SERIALIZE()
        std::string m_Text;
    };

    template <class TransferFunction> void BundleTestAsset::Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        TRANSFER(m_Text);
    }

    VEXIL_IMPLEMENT_OBJECT(BundleTestAsset)
    IMPLEMENT_OBJECT_SERIALIZE(BundleTestAsset)

    void EnsureEnvironment()
    {
        static bool done = false;
        if (done)
            return;
        done = true;
        // The data builder's classes (asset bundles among them) and the test asset, which the builder can make too.
        AddClassRegistration(BundleTestAsset::kClassID, &BundleTestAsset::RegisterClass, nullptr, nullptr, nullptr);
        InitializeDataBuilderEngine();
    }

    PersistentManager& PM() { return *GetPersistentManager(); }

    // Forgets every object and file, as a new process would.
    void ResetObjects()
    {
        std::vector<Object*> objects;
        Object::FindAllDerivedObjectPtrs(kClassObject, objects, false);
        for (Object* object : objects)
            DeleteObjectLocked(object);
        ReleasePersistentManager();
        CreatePathNamePersistentManager();
    }

    template <class T> T* Make(const std::string& path, int32_t pathID)
    {
        int32_t id = PM().GetInstanceIDFromPathAndPathID(path, pathID);
        return static_cast<T*>(CreateObjectOfClass(T::kClassID, id, kMemBaseObject, kCreateObjectDefault));
    }

    struct StreamRef
    {
        VexilWebStream* stream;
        explicit StreamRef(uint32_t crc = 0) : stream(new VexilWebStream(nullptr, 0, crc)) { stream->Retain(); }
        ~StreamRef() { stream->Release(); }
        VexilWebStream* operator->() { return stream; }
    };

    uint32_t CrcOf(const std::vector<WebStreamArchiveFile>& files)
    {
        uint32_t crc = 0xFFFFFFFFu;
        for (const auto& f : files)
            crc = Crc32Update(crc, f.data.data(), f.data.size());
        return ~crc;
    }

    class AssetBundleTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            EnsureEnvironment();
            ResetObjects();
        }
        void TearDown() override { ResetObjects(); }

        // A serialized file holding an AssetBundle (local ID 1, when withBundle) and one asset (local ID 2).
        std::vector<uint8_t> BundleFile(const std::string& name, bool withBundle, uint32_t runtimeCompatibility = 1)
        {
            std::vector<Object*> objects;
            auto* asset = Make<BundleTestAsset>(name, 2);
            asset->m_Text = "hero data of " + name;
            if (withBundle)
            {
                auto* bundle = Make<AssetBundle>(name, 1);
                AssetInfo info;
                info.preloadIndex = 0;
                info.preloadSize = 1;
                info.asset = PPtr<Object>(asset);
                bundle->m_PreloadTable = {PPtr<Object>(asset)};
                bundle->m_Container.insert({"assets/hero.prefab", info});
                bundle->m_Container.insert({"Assets/Upper.prefab", info});
                bundle->m_MainAsset = info;
                bundle->m_RuntimeCompatibility = runtimeCompatibility;
                objects.push_back(bundle);
            }
            objects.push_back(asset);
            std::vector<uint8_t> bytes;
            EXPECT_TRUE(PM().WriteFileToMemory(name, bytes, objects));
            ResetObjects();
            return bytes;
        }

        std::vector<WebStreamArchiveFile> BundleArchiveFiles(bool withBundle = true)
        {
            // Every member is a serialized file; the second one, big enough to span several storage blocks, makes
            // a second level.
            std::vector<uint8_t> second = BundleFile("CAB-second", false);
            second.resize(second.size() + 250000, 0);
            return {{"CAB-hero", BundleFile("CAB-hero", withBundle), 0}, {"CAB-second", second, 1}};
        }

        // Feeds the archive in 1 KB pieces and waits for the stream, as a download would.
        void Feed(StreamRef& stream, const std::vector<uint8_t>& archive, std::vector<int>* levels = nullptr,
                  std::vector<float>* progress = nullptr)
        {
            FeedInPieces(*stream.stream, archive, 1024, levels, progress);
            ASSERT_TRUE(WaitDone(*stream.stream));
        }
        void Feed(StreamRef& stream, const std::vector<WebStreamArchiveFile>& files, bool compressed = true)
        {
            WebStreamArchiveOptions options;
            options.compressed = compressed;
            Feed(stream, BuildWebStreamArchive(files, options));
        }
    };

    std::vector<uint8_t> ReadWholeFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // A bundle made by the data builder: "CAB-hero" with the bundle object and the hero asset (level 0), and
    // "CAB-second", big enough to span several storage blocks (level 1), packed compressed and raw.
    struct BuiltBundle
    {
        std::vector<uint8_t> compressed, raw;
        uint32_t crc = 0;
    };

    BuiltBundle BuildBundleWithTheDataBuilder()
    {
        const std::string text = R"(
file "CAB-hero"
object 1 "AssetBundle"
  m_Name: "hero"
  m_PreloadTable: [ref(2)]
  m_Container: [["assets/hero.prefab", {preloadIndex: 0, preloadSize: 1, asset: ref(2)}],
                ["Assets/Upper.prefab", {preloadIndex: 0, preloadSize: 1, asset: ref(2)}]]
  m_MainAsset: {preloadIndex: 0, preloadSize: 1, asset: ref(2)}
  m_RuntimeCompatibility: 1
object 2 "BundleTestAsset"
  m_Text: "hero data of CAB-hero"
file "CAB-second"
object 1 "BundleTestAsset"
  m_Text: ")" + std::string(250000, 'x') + R"("

archive "hero.vexil3d"
level "CAB-hero"
level "CAB-second"
archive "hero-raw.vexil3d" raw
level "CAB-hero"
level "CAB-second"
)";
        const std::string folder =
            std::string(::testing::TempDir()) + "/vexil_bundle_builder_" + std::to_string(::getpid());
        BuiltBundle built;
        DataDescription description;
        std::string error;
        EXPECT_TRUE(ParseDescription(text, description, error)) << error;
        EXPECT_TRUE(BuildData(description, folder, error)) << error;
        built.compressed = ReadWholeFile(folder + "/hero.vexil3d");
        built.raw = ReadWholeFile(folder + "/hero-raw.vexil3d");
        uint32_t crc = 0xFFFFFFFFu;
        for (const char* member : {"CAB-hero", "CAB-second"})
        {
            std::vector<uint8_t> bytes = ReadWholeFile(folder + "/" + member);
            crc = Crc32Update(crc, bytes.data(), bytes.size());
        }
        built.crc = ~crc;
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        // The builder's objects are forgotten: the bundle's files come from the archive alone.
        ResetObjects();
        return built;
    }
}

TEST_F(AssetBundleTest, BuiltArchiveFedInPiecesYieldsABundleWithItsContainer)
{
    BuiltBundle built = BuildBundleWithTheDataBuilder();
    ASSERT_EQ(0, memcmp(built.compressed.data(), "VexilWeb", 8));
    StreamRef stream(built.crc);
    std::vector<int> levels;
    std::vector<float> progress;
    Feed(stream, built.compressed, &levels, &progress);
    ASSERT_FALSE(stream->HasError()) << stream->GetError();
    ASSERT_FALSE(levels.empty());
    for (size_t i = 1; i < levels.size(); ++i)
        ASSERT_LE(levels[i - 1], levels[i]);
    for (size_t i = 1; i < progress.size(); ++i)
        ASSERT_LE(progress[i - 1], progress[i]);
    EXPECT_EQ(2, stream->GetCompleteLevels());
    EXPECT_FLOAT_EQ(1.0f, stream->GetProgress());

    AssetBundle* bundle = CreateAssetBundleFromFiles(stream.stream, "<unknown>", true);
    ASSERT_NE(nullptr, bundle);
    EXPECT_STREQ("hero", bundle->GetName());
    EXPECT_EQ(1u, bundle->m_RuntimeCompatibility);
    EXPECT_EQ(4, bundle->GetHideFlags());
    EXPECT_EQ(stream->GetBundleInstanceID(), bundle->GetInstanceID());
    EXPECT_EQ(2, stream->GetReferenceCount());

    // Lookups lower-case the name; a stored key with capitals is never found.
    AssetBundle::AssetRange hero = FindContainerRange(*bundle, "Assets/HERO.prefab");
    ASSERT_NE(hero.first, hero.second);
    auto* asset = dynamic_pptr_cast<BundleTestAsset>(ResolveObjectPPtr(hero.first->second.asset.GetInstanceID()));
    ASSERT_NE(nullptr, asset);
    EXPECT_EQ("hero data of CAB-hero", asset->m_Text);
    AssetBundle::AssetRange upper = FindContainerRange(*bundle, "Assets/Upper.prefab");
    EXPECT_EQ(upper.first, upper.second);
    EXPECT_EQ(asset, GetMainAsset(*bundle));

    // The second level's file reads back whole.
    auto* second = dynamic_pptr_cast<BundleTestAsset>(
        ResolveObjectPPtr(PM().GetInstanceIDFromPathAndPathID("CAB-second", 1)));
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(250000u, second->m_Text.size());

    // The same stream gives the same bundle.
    EXPECT_EQ(bundle, CreateAssetBundleFromFiles(stream.stream, "<unknown>", true));

    UnloadAssetBundle(*bundle, true);
    EXPECT_FALSE(PM().IsStreamLoaded("CAB-hero"));
    EXPECT_EQ(1, stream->GetReferenceCount());
}

TEST_F(AssetBundleTest, BuiltRawArchiveAndUnloadKeepingObjects)
{
    BuiltBundle built = BuildBundleWithTheDataBuilder();
    ASSERT_EQ(0, memcmp(built.raw.data(), "VexilRaw", 8));
    StreamRef stream(built.crc);
    Feed(stream, built.raw);
    ASSERT_FALSE(stream->HasError()) << stream->GetError();
    EXPECT_EQ(2, stream->GetCompleteLevels());
    AssetBundle* bundle = CreateAssetBundleFromFiles(stream.stream, "raw", true);
    ASSERT_NE(nullptr, bundle);
    Object* asset = GetMainAsset(*bundle);
    ASSERT_NE(nullptr, asset);
    int assetID = asset->GetInstanceID();

    UnloadAssetBundle(*bundle, false);
    // The asset stays as a run-time object; the files are gone.
    ASSERT_EQ(asset, FindLoadedObject(assetID));
    EXPECT_FALSE(asset->IsPersistent());
    EXPECT_FALSE(PM().IsStreamLoaded("CAB-hero"));
}

TEST_F(AssetBundleTest, SecondBundleWithTheSameFilesIsRefused)
{
    std::vector<WebStreamArchiveFile> files = BundleArchiveFiles();
    StreamRef first, second;
    Feed(first, files);
    Feed(second, files);
    CapturedMessages messages;
    AssetBundle* bundle = CreateAssetBundleFromFiles(first.stream, "one", true);
    ASSERT_NE(nullptr, bundle);
    EXPECT_EQ(nullptr, CreateAssetBundleFromFiles(second.stream, "two", true));
    EXPECT_TRUE(messages.Contains("The asset bundle 'two' can't be loaded because another asset bundle with the same "
                                  "files are already loaded"));
    UnloadAssetBundle(*bundle, true);
    EXPECT_NE(nullptr, CreateAssetBundleFromFiles(second.stream, "two", true));
}

TEST_F(AssetBundleTest, RefusedArchivesMakeNoBundleAndLeaveNothingRegistered)
{
    struct Case
    {
        const char* what;
        std::vector<WebStreamArchiveFile> files;
        uint32_t crcFlip;
        const char* message;
    };
    std::vector<uint8_t> good = BundleFile("CAB-a", true);
    std::vector<Case> cases = {
        {"names of no bundle", {{"sharedstuff", good, 0}}, 0, "The vexil3d file is not a valid asset bundle."},
        {"a member that is no serialized file", {{"CAB-a", good, 0}, {"CAB-b", MakeBytes(5000, 1), 0}}, 0,
         "can't be loaded because it was not built with the right version or build target."},
        {"CRC mismatch", {{"CAB-a", good, 0}}, 1, "CRC Mismatch. Expected"},
    };
    for (const Case& c : cases)
    {
        StreamRef stream(c.crcFlip ? CrcOf(c.files) ^ c.crcFlip : 0);
        Feed(stream, c.files);
        CapturedMessages messages;
        EXPECT_EQ(nullptr, CreateAssetBundleFromFiles(stream.stream, "x", true)) << c.what;
        EXPECT_TRUE(messages.Contains(c.message)) << c.what;
        EXPECT_FALSE(PM().IsStreamLoaded("CAB-a")) << c.what;
        EXPECT_EQ(0, stream->GetBundleInstanceID()) << c.what;
    }
}

TEST_F(AssetBundleTest, ArchiveWithoutBundleObjectFailsTheRuntimeCheck)
{
    std::vector<WebStreamArchiveFile> files = {{"BuildPlayer-Level", BundleFile("BuildPlayer-Level", false), 0}};
    {
        StreamRef stream;
        Feed(stream, files);
        CapturedMessages messages;
        EXPECT_EQ(nullptr, CreateAssetBundleFromFiles(stream.stream, "level", true));
        EXPECT_TRUE(messages.Contains("The asset bundle 'level' could not be loaded because it is not compatible with "
                                      "this newer version of the Vexil runtime."));
        EXPECT_FALSE(PM().IsStreamLoaded("BuildPlayer-Level"));
    }
    {
        // With the check disabled, the bundle made at run time loads.
        StreamRef stream;
        Feed(stream, files);
        AssetBundle* bundle = CreateAssetBundleFromFiles(stream.stream, "level", false);
        ASSERT_NE(nullptr, bundle);
        EXPECT_EQ(0u, bundle->m_RuntimeCompatibility);
        EXPECT_TRUE(bundle->m_Container.empty());
        UnloadAssetBundle(*bundle, true);
    }
}

TEST_F(AssetBundleTest, CompatibilityCheckCases)
{
    static const AssetBundleCompatibilityHooks hooks = {
        [](const std::string& className, const std::string&, const std::string&, uint32_t* hash) {
            if (className == "Missing")
                return false;
            *hash = 0x1234;
            return true;
        },
        [](int classID) -> uint32_t { return classID == 10 ? 0xAAAA : 0; },
    };
    SetAssetBundleCompatibilityHooks(&hooks);
    struct Case
    {
        const char* what;
        std::vector<AssetBundleScriptInfo> scripts;
        std::vector<std::pair<int32_t, uint32_t>> classes;
        uint32_t runtime;
        const char* error;
    };
    std::vector<Case> cases = {
        {"all match", {{"Hero", "Game", "Assembly-CSharp", 0x1234}}, {{10, 0xAAAA}}, 1, ""},
        {"script not loaded", {{"Missing", "", "Assembly-CSharp", 1}}, {}, 1, ""},
        {"script hash differs", {{"Hero", "Game", "Assembly-CSharp", 1}}, {}, 1,
         "The asset bundle 'b' could not be loaded because it references scripts that are not compatible"},
        {"class unknown to the build", {}, {{99, 5}}, 1, ""},
        {"class hash differs", {}, {{10, 5}}, 1,
         "The asset bundle 'b' could not be loaded because it contains run-time classes of incompatible version."},
        {"old runtime", {}, {}, 0, "The asset bundle 'b' could not be loaded because it is not compatible"},
    };
    for (const Case& c : cases)
    {
        AssetBundle* bundle = CreateObjectFromCode<AssetBundle>();
        bundle->m_ScriptCompatibility = c.scripts;
        bundle->m_ClassCompatibility = c.classes;
        bundle->m_RuntimeCompatibility = c.runtime;
        std::string error;
        CapturedMessages messages;
        EXPECT_EQ(*c.error == '\0', CheckBundleCompatibility(*bundle, "b", error)) << c.what;
        EXPECT_EQ(0u, error.find(c.error)) << c.what << ": " << error;
        DeleteObjectNow(bundle);
    }
    SetAssetBundleCompatibilityHooks(nullptr);
}

TEST_F(AssetBundleTest, BundleWithoutFilesCannotBeUnloaded)
{
    AssetBundle* bundle = CreateObjectFromCode<AssetBundle>();
    CapturedMessages messages;
    UnloadAssetBundle(*bundle, true);
    EXPECT_TRUE(messages.Contains("Resource file has already been unloaded."));
    DeleteObjectNow(bundle);
}

// ---------------------------------------------------------------------------------------------------------------
// Cached downloads

namespace
{
    class CachedDownloadTest : public AssetBundleTest
    {
    protected:
        void SetUp() override
        {
            AssetBundleTest::SetUp();
            GetCachingManager().Initialize();
            for (int i = 0; i < 2000 && !GetCachingManager().GetCurrentCache()->IsReady(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            files = BundleArchiveFiles();
            archive = BuildWebStreamArchive(files, WebStreamArchiveOptions());
            server.reset(new TestHttpServer([this](const TestHttpRequest&) {
                TestHttpResponse r;
                r.body.assign(archive.begin(), archive.end());
                return r;
            }));
            url = server->Url("/bundles/hero.vexil3d?session=secret");
        }
        void TearDown() override
        {
            server.reset();
            GetPreloadManager().WaitForAllAsyncOperationsToComplete();
            AssetBundleTest::TearDown();
        }

        // Drives the frame steps until the download is done (bounded).
        bool Pump(WWW& www)
        {
            for (int i = 0; i < 4000; ++i)
            {
                UpdateWWWConnections();
                UpdateAllWebStreams();
                GetPreloadManager().UpdatePreloading();
                if (www.IsDone())
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            return false;
        }

        TempHome home;
        std::vector<WebStreamArchiveFile> files;
        std::vector<uint8_t> archive;
        std::unique_ptr<TestHttpServer> server;
        std::string url;
    };

    struct CachedRef
    {
        WWWCached* www;
        CachedRef(const std::string& url, int version, uint32_t crc) : www(new WWWCached(url.c_str(), version, crc)) {}
        ~CachedRef() { www->Release(); }
        WWWCached* operator->() { return www; }
    };
}

TEST_F(CachedDownloadTest, SecondRequestLoadsFromTheCacheWithoutATransfer)
{
    {
        CachedRef www(url, 3, CrcOf(files));
        ASSERT_TRUE(Pump(*www.www));
        EXPECT_EQ(nullptr, www->GetError());
        EXPECT_TRUE(www->IsReloadedFromCache());
        EXPECT_FLOAT_EQ(1.0f, www->GetProgress());
        AssetBundle* bundle = GetAssetBundleFromWWW(*www.www);
        ASSERT_NE(nullptr, bundle);
        ASSERT_NE(nullptr, bundle->GetCachedRecord());
        EXPECT_EQ(3, bundle->GetCachedRecord()->version);
        AssetBundle::AssetRange hero = FindContainerRange(*bundle, "assets/hero.prefab");
        ASSERT_NE(hero.first, hero.second);
        UnloadAssetBundle(*bundle, true);
    }
    EXPECT_EQ(1, server->GetRequestCount());
    EXPECT_TRUE(IsVersionCached(url, 3));

    {
        CachedRef www(url, 3, CrcOf(files));
        ASSERT_TRUE(Pump(*www.www));
        EXPECT_EQ(nullptr, www->GetPlatformDownload());
        AssetBundle* bundle = www->GetCachedBundle();
        ASSERT_NE(nullptr, bundle);
        auto* asset = dynamic_pptr_cast<BundleTestAsset>(GetMainAsset(*bundle));
        ASSERT_NE(nullptr, asset);
        EXPECT_EQ("hero data of CAB-hero", asset->m_Text);
        UnloadAssetBundle(*bundle, true);
    }
    EXPECT_EQ(1, server->GetRequestCount());

    EXPECT_TRUE(CleanCache());
    EXPECT_FALSE(IsVersionCached(url, 3));
}

TEST_F(CachedDownloadTest, ACacheHitCountsAsAUseAndANameConflictLeavesNothingOfItRegistered)
{
    {
        CachedRef www(url, 6, 0);
        ASSERT_TRUE(Pump(*www.www));
        AssetBundle* bundle = GetAssetBundleFromWWW(*www.www);
        ASSERT_NE(nullptr, bundle);
        UnloadAssetBundle(*bundle, true);
    }
    const std::string folder = ResolveCachePath("Shared/" + CacheFolderName(url, 6), false);
    std::vector<std::string> names;
    int32_t time = 0;
    ASSERT_TRUE(ReadCacheInfo(folder, &time, &names));
    ASSERT_EQ(names, (std::vector<std::string>{"CAB-hero", "CAB-second"}));
    // The copy was last used long ago.
    const int32_t longAgo = CacheTimeNow() - 100000;
    WriteCacheInfo(folder, names, longAgo);
    DownloadCache& cache = *GetCachingManager().GetCurrentCache();
    TouchCacheEntry(cache, folder, longAgo);
    // Another bundle holds a file of the second name.
    ASSERT_TRUE(PM().LoadExternalStream("CAB-second", folder + "/CAB-second"));
    {
        CachedRef www(url, 6, 0);
        ASSERT_TRUE(Pump(*www.www));
        ASSERT_NE(nullptr, www->GetError());
        EXPECT_STREQ(www->GetError(), "Cannot load cached AssetBundle. A file of the same name is already loaded "
                                      "from another AssetBundle.");
        EXPECT_EQ(nullptr, www->GetCachedBundle());
        // The first name was registered before the conflict showed: it is taken back; the other bundle's stays.
        EXPECT_FALSE(PM().IsStreamLoaded("CAB-hero"));
        EXPECT_TRUE(PM().IsStreamLoaded("CAB-second"));
    }
    EXPECT_EQ(1, server->GetRequestCount()) << "the second request came from the cache";
    // Reading the cached copy counts as a use, in its info file and in the cache's own list.
    ASSERT_TRUE(ReadCacheInfo(folder, &time, nullptr));
    EXPECT_GT(time, longAgo + 50000);
    int32_t listed = 0;
    for (const CacheEntry& entry : cache.CopyEntries())
        if (entry.path == folder)
            listed = entry.lastUsed;
    EXPECT_GT(listed, longAgo + 50000);
    PM().UnloadStream("CAB-second");
}

TEST_F(CachedDownloadTest, CancelUnloadsABundleNotYetTaken)
{
    {
        CachedRef first(url, 4, 0);
        ASSERT_TRUE(Pump(*first.www));
        AssetBundle* bundle = first->GetCachedBundle();
        ASSERT_NE(nullptr, bundle);
        // Cancelling after the bundle was taken leaves it loaded.
        first->Cancel();
        EXPECT_TRUE(PM().IsStreamLoaded("CAB-hero"));
        UnloadAssetBundle(*bundle, true);
    }
    {
        // A cache hit cancelled at once waits for the load and unloads what it made.
        CachedRef second(url, 4, 0);
        second->Cancel();
        EXPECT_TRUE(second->IsDone());
        EXPECT_FALSE(PM().IsStreamLoaded("CAB-hero"));
    }
    EXPECT_EQ(1, server->GetRequestCount());
}

TEST_F(CachedDownloadTest, FailedDiskCachingDownloadsAgainIntoMemory)
{
    // A file where the cache folder belongs: the archive arrives, but cannot be moved into the cache.
    std::string shared = home.path + "/Library/VexilCache/Shared";
    std::filesystem::create_directories(home.path + "/Library/VexilCache");
    { std::ofstream(shared) << "not a folder"; }

    CachedRef www(url, 5, 0);
    ASSERT_TRUE(Pump(*www.www));
    EXPECT_EQ(nullptr, www->GetError());
    EXPECT_FALSE(www->IsReloadedFromCache());
    ASSERT_NE(nullptr, www->GetPlatformDownload());
    EXPECT_FALSE(www->GetPlatformDownload()->IsCached());
    AssetBundle* bundle = GetAssetBundleFromWWW(*www.www);
    ASSERT_NE(nullptr, bundle);
    EXPECT_EQ(2, server->GetRequestCount());
    UnloadAssetBundle(*bundle, true);
}

TEST_F(CachedDownloadTest, DataAccessorsRefuse)
{
    CachedRef www(url, 1, 0);
    CapturedMessages messages;
    EXPECT_EQ(nullptr, www->GetData());
    EXPECT_EQ(0u, www->GetSize());
    EXPECT_TRUE(messages.Contains("WWWCached data can only be accessed using the assetBundle property!"));
    ASSERT_TRUE(Pump(*www.www));
    if (AssetBundle* bundle = www->GetCachedBundle())
        UnloadAssetBundle(*bundle, true);
}

TEST_F(CachedDownloadTest, CrcMismatchEndsWithoutABundle)
{
    CachedRef www(url, 2, CrcOf(files) ^ 0x40u);
    ASSERT_TRUE(Pump(*www.www));
    CapturedMessages messages;
    EXPECT_EQ(nullptr, GetAssetBundleFromWWW(*www.www));
    EXPECT_TRUE(messages.Contains("CRC Mismatch. Expected"));
    EXPECT_FALSE(PM().IsStreamLoaded("CAB-hero"));
    // The mismatching cached copy does not stay.
    EXPECT_FALSE(IsVersionCached(url, 2));
}

TEST_F(CachedDownloadTest, TransferErrorIsTheDownloadsError)
{
    server.reset(new TestHttpServer([](const TestHttpRequest&) {
        TestHttpResponse r;
        r.status = 404;
        return r;
    }));
    CachedRef missing(server->Url("/missing.vexil3d"), 1, 0);
    ASSERT_TRUE(Pump(*missing.www));
    ASSERT_NE(nullptr, missing->GetError());
    EXPECT_STREQ("404: Not Found", missing->GetError());
    CapturedMessages messages;
    EXPECT_EQ(nullptr, GetAssetBundleFromWWW(*missing.www));
    EXPECT_TRUE(messages.Contains("You are trying to load data from a www stream which had the following error"));
}

// ---------------------------------------------------------------------------------------------------------------
// Bundles from bytes in memory

namespace
{
    bool PumpRequest(AssetBundleCreateRequest& request)
    {
        for (int i = 0; i < 4000; ++i)
        {
            GetPreloadManager().UpdatePreloading();
            if (request.IsDone())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
}

TEST_F(AssetBundleTest, CreateRequestFromMemory)
{
    std::vector<WebStreamArchiveFile> files = BundleArchiveFiles();
    std::vector<uint8_t> archive = BuildWebStreamArchive(files, WebStreamArchiveOptions());
    auto* request = new AssetBundleCreateRequest(archive.data(), archive.size());
    archive.assign(archive.size(), 0);  // the request keeps its own copy
    ASSERT_NE(nullptr, request->GetWebStream());
    EXPECT_EQ(nullptr, request->GetAssetBundle());
    ASSERT_TRUE(PumpRequest(*request));
    EXPECT_FLOAT_EQ(1.0f, request->GetProgress());
    AssetBundle* bundle = request->GetAssetBundle();
    ASSERT_NE(nullptr, bundle);
    EXPECT_NE(nullptr, GetMainAsset(*bundle));
    request->Release();
    UnloadAssetBundle(*bundle, true);
}

TEST_F(AssetBundleTest, CreateRequestRefusesBytesThatAreNoArchive)
{
    std::vector<uint8_t> archive = BuildWebStreamArchive(BundleArchiveFiles(), WebStreamArchiveOptions());
    struct Case
    {
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {{'N', 'o', 't', 'A', 'r', 'c', 'h', 'i', 'v', 'e', 0, 1, 2, 3}, "Error parsing asset bundle"},
        {std::vector<uint8_t>(archive.begin(), archive.begin() + 20), "Asset bundle is incomplete"},
    };
    for (const Case& c : cases)
    {
        CapturedMessages messages;
        auto* request = new AssetBundleCreateRequest(c.bytes.data(), c.bytes.size());
        EXPECT_TRUE(request->IsDone());
        EXPECT_FLOAT_EQ(1.0f, request->GetProgress());
        EXPECT_EQ(nullptr, request->GetWebStream());
        EXPECT_EQ(nullptr, request->GetAssetBundle());
        EXPECT_TRUE(messages.Contains(c.message));
        request->Release();
    }
}

TEST_F(AssetBundleTest, CreateRequestWithChecksDisabledLoadsAnOldBundle)
{
    std::vector<WebStreamArchiveFile> files = {{"CAB-old", BundleFile("CAB-old", true, 0), 0}};
    std::vector<uint8_t> archive = BuildWebStreamArchive(files, WebStreamArchiveOptions());
    auto* request = new AssetBundleCreateRequest(archive.data(), archive.size());
    request->DisableCompatibilityChecks();
    ASSERT_TRUE(PumpRequest(*request));
    AssetBundle* bundle = request->GetAssetBundle();
    ASSERT_NE(nullptr, bundle);
    EXPECT_EQ(0u, bundle->m_RuntimeCompatibility);
    request->Release();
    UnloadAssetBundle(*bundle, true);
}
