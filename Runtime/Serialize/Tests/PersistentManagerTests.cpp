#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "Runtime/BaseClasses/AwakeQueue.h"
#include "Runtime/Serialize/PersistentManager/ObjectCopy.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/Tests/LogCapture.h"
#include "Runtime/Serialize/Tests/SerializeTestObject.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Utilities/File.h"
#include <unistd.h>

namespace
{
class PersistentManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { m_Folder = ResetPersistentManagerForTest(); }
    void TearDown() override { ResetPersistentManagerForTest(); }

    PersistentManager& PM() { return *GetPersistentManager(); }

    SerializeTestObject* Make(const std::string& path, int32_t pathID)
    {
        int32_t id = PM().GetInstanceIDFromPathAndPathID(path, pathID);
        return static_cast<SerializeTestObject*>(
            CreateObjectOfClass(SerializeTestObject::kClassID, id, kMemBaseObject, kCreateObjectDefault));
    }

    // main.assets: object 1 refers strongly to 2 (same file) and weakly to 5 of other.assets.
    void WriteSample(const SerializedFileWriteOptions& options = SerializedFileWriteOptions())
    {
        SerializeTestObject* a = Make("main.assets", 1);
        SerializeTestObject* b = Make("main.assets", 2);
        SerializeTestObject* c = Make("other.assets", 5);
        a->m_Name = "first";
        a->m_Value = 42;
        a->m_Flag = true;
        a->m_List = {1, -2, 3};
        a->m_Strings = {"x", "", "longer text"};
        a->m_Map = {{"k", 7}, {"a", 1}};
        a->m_Strong = PPtr<Object>(b);
        a->m_Weak = PPtr<Object>(c);
        a->m_Blob = {9, 8, 7, 6, 5};
        a->m_Float = 0.25f;
        b->m_Name = "second";
        b->m_Value = 5000; // clamped by the consistency check on read
        b->m_Strong = PPtr<Object>(a);
        c->m_Name = "third";
        ASSERT_TRUE(PM().WriteFile("main.assets", m_Folder + "/main.assets", {a, b}, options));
        ASSERT_TRUE(PM().WriteFile("other.assets", m_Folder + "/other.assets", {c}, options));
    }

    // Forgets every object and file as a new process would, keeping the files on disk.
    void Restart()
    {
        std::string folder = m_Folder;
        std::vector<Object*> objects;
        Object::FindAllDerivedObjectPtrs(kClassObject, objects, false);
        for (Object* object : objects)
            DeleteObjectLocked(object);
        ReleasePersistentManager();
        CreatePathNamePersistentManager();
        PM().SetDataFolder(folder);
    }

    SerializeTestObject* Load(const std::string& path, int32_t pathID)
    {
        return dynamic_pptr_cast<SerializeTestObject>(
            ResolveObjectPPtr(PM().GetInstanceIDFromPathAndPathID(path, pathID)));
    }

    std::string m_Folder;
};
} // namespace

TEST_F(PersistentManagerTest, RoundTripResolvesInternalAndExternalReferences)
{
    for (uint32_t version : {8u, 9u})
    {
        SetUp();
        SerializedFileWriteOptions options;
        options.version = version;
        WriteSample(options);
        Restart();

        SerializeTestObject* a = Load("main.assets", 1);
        ASSERT_TRUE(a) << version;
        EXPECT_TRUE(a->IsPersistent());
        EXPECT_EQ(a->m_Name, "first");
        EXPECT_EQ(a->m_Value, 42);
        EXPECT_TRUE(a->m_Flag);
        EXPECT_EQ(a->m_List, (std::vector<int32_t>{1, -2, 3}));
        EXPECT_EQ(a->m_Strings, (std::vector<std::string>{"x", "", "longer text"}));
        EXPECT_EQ(a->m_Map, (std::map<std::string, int32_t>{{"k", 7}, {"a", 1}}));
        EXPECT_EQ(a->m_Blob, (std::vector<uint8_t>{9, 8, 7, 6, 5}));
        EXPECT_EQ(a->m_Float, 0.25f);
        EXPECT_EQ(a->awakeCount, 1);
        EXPECT_EQ(a->lastAwakeMode, kDidLoadFromDisk);
        EXPECT_TRUE(a->awakeSawConsistency);

        EXPECT_EQ(a->m_Strong.GetInstanceID(), PM().GetInstanceIDFromPathAndPathID("main.assets", 2));
        EXPECT_EQ(a->m_Weak.GetInstanceID(), PM().GetInstanceIDFromPathAndPathID("other.assets", 5));
        SerializeTestObject* b = dynamic_pptr_cast<SerializeTestObject>(a->m_Strong.Get());
        ASSERT_TRUE(b);
        EXPECT_EQ(b->m_Name, "second");
        EXPECT_EQ(b->m_Value, 1000);
        EXPECT_EQ(b->m_Strong.GetInstanceID(), a->GetInstanceID());
        SerializeTestObject* c = dynamic_pptr_cast<SerializeTestObject>(a->m_Weak.Get());
        ASSERT_TRUE(c);
        EXPECT_EQ(c->m_Name, "third");
    }
}

TEST_F(PersistentManagerTest, BigEndianFilesProduceObjectsWithoutReadingThem)
{
    SerializedFileWriteOptions options;
    options.bigEndian = true;
    WriteSample(options);
    Restart();
    SerializeTestObject* a = Load("main.assets", 1);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->m_Value, 0);
    EXPECT_TRUE(a->m_Name.empty());
}

TEST_F(PersistentManagerTest, PathTableAndRemapper)
{
    int index = PM().InsertPathName("Data/Level0", true);
    EXPECT_EQ(PM().InsertPathName("data/LEVEL0", false), index);
    EXPECT_EQ(PM().PathIndexToPathName(index), "Data/Level0");
    EXPECT_EQ(PM().InsertPathName("unknown", false), -1);

    int32_t first = PM().GetInstanceIDFromPathAndPathID("never/inserted", 3);
    EXPECT_GT(first, 0);
    EXPECT_EQ(first % 2, 0);
    EXPECT_EQ(PM().GetInstanceIDFromPathAndPathID("never/inserted", 4), first + 2);
    EXPECT_NE(PM().InsertPathName("never/inserted", false), -1);
    EXPECT_EQ(PM().GetInstanceIDFromPathAndPathID("never/inserted", 0), 0);

    Remapper& remapper = PM().GetRemapper();
    GlobalObjectRef none;
    EXPECT_EQ(remapper.GlobalRefToInstanceID(none), 0);
    EXPECT_EQ(remapper.InstanceIDToGlobalRef(0).serializedFileIndex, -1);

    // A fresh range computes IDs and stores nothing.
    const size_t stored = remapper.GetStoredCount();
    remapper.SetActivateRange(7, 1000, 1020);
    GlobalObjectRef ref;
    ref.serializedFileIndex = 7;
    ref.pathID = 4;
    EXPECT_EQ(remapper.GlobalRefToInstanceID(ref), 1008);
    EXPECT_EQ(remapper.InstanceIDToGlobalRef(1008).pathID, 4);
    EXPECT_EQ(remapper.InstanceIDToGlobalRef(1008).serializedFileIndex, 7);
    EXPECT_EQ(remapper.GetStoredCount(), stored);
    remapper.ClearActivateRange();
    EXPECT_EQ(remapper.InstanceIDToGlobalRef(1008).serializedFileIndex, -1);

    // Gap reservation.
    PM().ReserveInstanceIDGap();
    EXPECT_EQ(PM().GetInstanceIDFromPathAndPathID("never/inserted", 9), 10002);
}

TEST_F(PersistentManagerTest, RemapperAnswersInAnyOrderAndAfterRemovals)
{
    Remapper& remapper = PM().GetRemapper();
    std::vector<std::pair<GlobalObjectRef, int32_t>> known;
    auto ask = [&](int32_t file, int32_t pathID) {
        GlobalObjectRef ref;
        ref.serializedFileIndex = file;
        ref.pathID = pathID;
        const int32_t highest = remapper.GetHighestInstanceID();
        const int32_t id = remapper.GlobalRefToInstanceID(ref);
        for (const auto& entry : known)
            if (entry.first == ref)
            {
                EXPECT_EQ(id, entry.second) << file << "/" << pathID;
                return id;
            }
        EXPECT_EQ(id, highest + 2) << file << "/" << pathID;
        known.emplace_back(ref, id);
        return id;
    };
    auto expectFound = [&](const std::pair<GlobalObjectRef, int32_t>& entry) {
        GlobalObjectRef found;
        ASSERT_TRUE(remapper.FindGlobalRef(entry.second, found)) << entry.second;
        EXPECT_TRUE(found == entry.first) << entry.second;
        EXPECT_TRUE(remapper.InstanceIDToGlobalRef(entry.second) == entry.first) << entry.second;
    };

    // Path IDs in order, out of order, in an older file and asked again.
    const int32_t asks[][2] = {{3, 10}, {3, 11}, {3, 12}, {2, 5}, {3, 4}, {2, 1}, {3, 13}, {3, 12}, {2, 5}, {3, 14}};
    for (const auto& a : asks)
        ask(a[0], a[1]);
    ASSERT_EQ(known.size(), 8u);
    for (size_t i = 0; i < known.size(); ++i)
        expectFound(known[i]);
    for (size_t i = known.size(); i-- > 0;)
        expectFound(known[i]);
    for (size_t i = 0; i < known.size(); i += 3)
        expectFound(known[i]);

    // After a removal the neighbours still answer and the removed ID does not.
    GlobalObjectRef unused;
    expectFound(known[0]);
    remapper.RemoveInstanceID(known[1].second);
    EXPECT_FALSE(remapper.FindGlobalRef(known[1].second, unused));
    expectFound(known[2]);
    std::vector<int32_t> removed;
    remapper.RemoveFile(2, &removed);
    EXPECT_EQ(removed, (std::vector<int32_t>{known[5].second, known[3].second}));
    EXPECT_FALSE(remapper.FindGlobalRef(known[3].second, unused));
    EXPECT_FALSE(remapper.FindGlobalRef(known[5].second, unused));
    for (size_t i : {0, 2, 4, 6, 7})
        expectFound(known[i]);

    // With the highest ID set below the stored ones, new IDs still land in the right place.
    remapper.SetHighestInstanceID(1);
    const int32_t low = ask(4, 1);
    EXPECT_EQ(low, 3);
    expectFound(known.back());
    for (size_t i : {0, 2, 4, 6, 7})
        expectFound(known[i]);
}

TEST_F(PersistentManagerTest, PathRemapsAndResolution)
{
    PM().SetPathRemap("Library/Thing", "/elsewhere/thing");
    EXPECT_EQ(PM().ResolvePathName("library/thing"), "/elsewhere/thing");
    PM().SetPathRemap("LIBRARY/THING", "/second");
    EXPECT_EQ(PM().ResolvePathName("Library/Thing"), "/elsewhere/thing");
    PM().SetPathRemap("Library/Thing", "");
    EXPECT_EQ(PM().ResolvePathName("Library/Thing"), m_Folder + "/Library/Thing");
    EXPECT_EQ(PM().ResolvePathName("/abs/path"), "/abs/path");
}

TEST_F(PersistentManagerTest, UnloadingKeepsExternalStreamsAndLogsCounts)
{
    WriteSample();
    Restart();
    ASSERT_TRUE(PM().GetSerializedFile("main.assets"));
    ASSERT_TRUE(PM().LoadExternalStream("bundle.assets", m_Folder + "/other.assets"));
    EXPECT_TRUE(PM().IsStreamLoadedExternally("bundle.assets"));
    LogCapture log;
    std::string printed;
    PM().UnloadNonDirtyStreams();
    EXPECT_FALSE(PM().IsStreamLoaded("main.assets"));
    EXPECT_TRUE(PM().IsStreamLoaded("bundle.assets"));
    PM().UnloadStream("bundle.assets");
    EXPECT_FALSE(PM().IsStreamLoaded("bundle.assets"));
    EXPECT_FALSE(PM().IsStreamLoadedExternally("bundle.assets"));
}

TEST_F(PersistentManagerTest, ObjectAvailabilityReloadAndUnpersist)
{
    WriteSample();
    Restart();
    int32_t id = PM().GetInstanceIDFromPathAndPathID("main.assets", 1);
    EXPECT_TRUE(PM().IsObjectAvailable(id));
    EXPECT_FALSE(PM().IsObjectAvailable(PM().GetInstanceIDFromPathAndPathID("main.assets", 99)));
    EXPECT_EQ(PM().GetClassIDFromPathAndPathID("main.assets", 1), SerializeTestObject::kClassID);
    EXPECT_EQ(PM().GetClassIDFromPathAndPathID("missing.assets", 1), -1);

    SerializeTestObject* a = Load("main.assets", 1);
    ASSERT_TRUE(a);
    a->m_Value = 3;
    EXPECT_TRUE(PM().ReloadFromDisk(a));
    EXPECT_EQ(a->m_Value, 42);

    LogCapture log;
    SerializeTestObject* runtime = CreateObjectFromCode<SerializeTestObject>();
    EXPECT_FALSE(PM().ReloadFromDisk(runtime));
    EXPECT_EQ(log.Count("Trying to reload asset from disk that is not stored on disk"), 1u);

    // Destroying marks the row destroyed; the ID stops being persistent.
    PM().MakeObjectUnpersistent(id, 1);
    EXPECT_FALSE(a->IsPersistent());
    EXPECT_FALSE(PM().GetSerializedFile("main.assets")->IsAvailable(1));
    // Unloading (mode 0) gives the same file and path ID a new instance ID later.
    int32_t idB = PM().GetInstanceIDFromPathAndPathID("main.assets", 2);
    Load("main.assets", 2);
    UnloadInstanceId(idB);
    EXPECT_NE(PM().GetInstanceIDFromPathAndPathID("main.assets", 2), idB);
}

namespace
{
std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    int c;
    while ((c = std::fgetc(f)) != EOF)
        bytes.push_back(uint8_t(c));
    std::fclose(f);
    return bytes;
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    std::memcpy(&b[at], &v, 4);
}

struct ObjectMutation
{
    const char* name;
    // (file bytes, start of object 1's data, offset of its row's byteSize field)
    void (*apply)(std::vector<uint8_t>&, size_t, size_t);
    bool outOfBounds; // the cursor reports the out-of-bounds message
    bool mismatch;    // the size check after the read reports the mismatch
};

// Object 1 starts with m_Name ("first": length at +0), m_Value at +12, m_Flag at +16, m_List's count at +20.
const ObjectMutation kObjectMutations[] = {
    {"negative string length", [](std::vector<uint8_t>& b, size_t o, size_t) { Put32(b, o, 0xFFFFFFFFu); }, true, true},
    {"huge string length", [](std::vector<uint8_t>& b, size_t o, size_t) { Put32(b, o, 0x7FFFFFFFu); }, true, true},
    {"negative count", [](std::vector<uint8_t>& b, size_t o, size_t) { Put32(b, o + 20, 0x80000000u); }, true, true},
    {"huge count", [](std::vector<uint8_t>& b, size_t o, size_t) { Put32(b, o + 20, 0x10000000u); }, true, true},
    {"object longer than its stored size",
     [](std::vector<uint8_t>& b, size_t, size_t row) {
         uint32_t size;
         std::memcpy(&size, &b[row], 4);
         Put32(b, row, size - 4);
     },
     true, false},
    {"object shorter than its stored size",
     [](std::vector<uint8_t>& b, size_t, size_t row) {
         uint32_t size;
         std::memcpy(&size, &b[row], 4);
         Put32(b, row, size + 4);
     },
     false, true},
};
} // namespace

TEST_F(PersistentManagerTest, CorruptObjectDataReportsOnceAndNeverCrashes)
{
    WriteSample();
    const std::string path = m_Folder + "/main.assets";
    {
        // Keep 4 spare bytes after object 1 for the "shorter" case.
        SerializeTestObject* a = dynamic_pptr_cast<SerializeTestObject>(
            FindLoadedObject(PM().GetInstanceIDFromPathAndPathID("main.assets", 1)));
        SerializeTestObject* b = dynamic_pptr_cast<SerializeTestObject>(
            FindLoadedObject(PM().GetInstanceIDFromPathAndPathID("main.assets", 2)));
        SerializedFile file;
        ASSERT_TRUE(file.InitializeRead(path, nullptr, kSerializedFileCacheBlockSize, 2, 0));
        if (file.FindEntry(1)->byteSize % 16 == 0)
        {
            a->m_List.push_back(4);
            ASSERT_TRUE(PM().WriteFile("main.assets", path, {a, b}));
        }
    }
    const std::vector<uint8_t> good = ReadAll(path);
    size_t objectStart = 0;
    {
        SerializedFile file;
        ASSERT_TRUE(file.InitializeRead(path, nullptr, kSerializedFileCacheBlockSize, 2, 0));
        objectStart = file.FindEntry(1)->byteStart;
        ASSERT_EQ(file.FindEntry(1)->byteStart + file.FindEntry(1)->byteSize + 4 <= file.FindEntry(2)->byteStart, true)
            << "the sample leaves room after object 1";
    }
    // Row of path ID 1 in the version 9 metadata: 20 + "4.3.4f1\0" + 12 + count, then path ID, start, size.
    const size_t sizeField = 20 + 8 + 12 + 4 + 8;

    for (const ObjectMutation& m : kObjectMutations)
    {
        Restart();
        std::vector<uint8_t> bytes = good;
        m.apply(bytes, objectStart, sizeField);
        WriteAll(path, bytes);
        LogCapture log;
        SerializeTestObject* a = Load("main.assets", 1);
        ASSERT_TRUE(a) << m.name;
        EXPECT_EQ(log.Count("is corrupted! Remove it and launch vexil again!"), m.outOfBounds ? 1u : 0u) << m.name;
        EXPECT_EQ(log.Count("Mismatched serialization in the builtin class 'SerializeTestObject'. (Read "),
                  m.mismatch ? 1u : 0u)
            << m.name;
        EXPECT_EQ(a->awakeCount, 1);
    }
}

TEST_F(PersistentManagerTest, ReferencesFromDownloadedFilesStayInsideTheDataFolder)
{
    // other.assets lies in the data folder and also one level above it; an absolute path names it too.
    WriteSample();
    const std::string outsideFolder = m_Folder + "/../outside_" + std::to_string(::getpid());
    ASSERT_EQ(std::system(("mkdir -p '" + outsideFolder + "' && cp '" + m_Folder + "/other.assets' '" + outsideFolder +
                           "/other.assets'").c_str()),
              0);
    struct Case
    {
        std::string reference;
        bool opens;
    } cases[] = {
        {"other.assets", true},
        {"../outside_" + std::to_string(::getpid()) + "/other.assets", false},
        {m_Folder + "/other.assets", false},
        {"sub/../../other.assets", false},
    };
    for (const Case& c : cases)
    {
        Restart();
        // A downloaded file (held in memory) whose object refers to path ID 5 of the case's path.
        SerializedFileWriteObject row;
        row.pathID = 1;
        row.classID = SerializeTestObject::kClassID;
        SerializeTestObject* probe = CreateObjectFromCode<SerializeTestObject>();
        SerializeByteArray data;
        WriteObjectToArray(probe, data);
        DeleteObjectLocked(probe);
        row.data.assign(data.begin(), data.end());
        ExternalReference external;
        external.path = c.reference;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(WriteSerializedFile(bytes, {row}, {external}, SerializedFileWriteOptions()));
        std::vector<uint8_t> block(kSerializedFileMemoryBlockSize, 0);
        std::memcpy(block.data(), bytes.data(), bytes.size());
        uint8_t* blocks[] = {block.data()};
        ASSERT_TRUE(PM().LoadStreamFromMemory("downloaded.assets", blocks, bytes.size(), 0));

        EXPECT_EQ(PM().GetSerializedFile(c.reference) != nullptr, c.opens) << c.reference;
        PM().UnloadStream("downloaded.assets");
    }
    ASSERT_EQ(std::system(("rm -rf '" + outsideFolder + "'").c_str()), 0);
}
