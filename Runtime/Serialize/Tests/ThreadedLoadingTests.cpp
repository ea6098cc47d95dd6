#include <gtest/gtest.h>

#include <thread>

#include "Runtime/BaseClasses/AwakeQueue.h"
#include "Runtime/Serialize/PersistentManager/ObjectCopy.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/Tests/LogCapture.h"
#include "Runtime/Serialize/Tests/SerializeTestObject.h"

namespace
{
class ThreadedLoadingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = ResetPersistentManagerForTest();
        std::vector<Object*> objects;
        for (int32_t pathID = 1; pathID <= 3; ++pathID)
        {
            int32_t id = PM().GetInstanceIDFromPathAndPathID("level.assets", pathID);
            auto* o = static_cast<SerializeTestObject*>(
                CreateObjectOfClass(SerializeTestObject::kClassID, id, kMemBaseObject, kCreateObjectDefault));
            o->m_Value = pathID * 10;
            objects.push_back(o);
        }
        static_cast<SerializeTestObject*>(objects[0])->m_Strong = PPtr<Object>(objects[1]);
        ASSERT_TRUE(PM().WriteFile("level.assets", m_Folder + "/level.assets", objects));
        for (Object* o : objects)
            DeleteObjectLocked(o);
        ReleasePersistentManager();
        CreatePathNamePersistentManager();
        PM().SetDataFolder(m_Folder);
        for (int32_t pathID = 1; pathID <= 3; ++pathID)
            m_IDs.push_back(PM().GetInstanceIDFromPathAndPathID("level.assets", pathID));
    }
    void TearDown() override { ResetPersistentManagerForTest(); }
    PersistentManager& PM() { return *GetPersistentManager(); }

    void LoadOnThread(std::vector<int32_t> ids, LoadProgress* progress = nullptr)
    {
        std::thread loader([&] { PM().LoadObjectsThreaded(ids.data(), int(ids.size()), progress); });
        loader.join();
    }

    std::string m_Folder;
    std::vector<int32_t> m_IDs;
};

class ExposedPersistentManager : public PathNamePersistentManager
{
public:
    ExposedPersistentManager() : PathNamePersistentManager(2) {}
    using PersistentManager::AddPendingEntry;
};
} // namespace

TEST_F(ThreadedLoadingTest, ZeroBudgetIntegratesOneObjectPerCall)
{
    LoadOnThread(m_IDs);
    EXPECT_TRUE(PM().HasPendingIntegration());
    for (int32_t id : m_IDs)
    {
        EXPECT_EQ(FindLoadedObject(id), nullptr);
        ASSERT_TRUE(PM().FindPendingObject(id));
        EXPECT_TRUE(PM().IsLoadingOnThread(id));
    }

    // Nothing happens while integration is not allowed.
    PM().IntegrateThreadedObjects(0);
    EXPECT_EQ(FindLoadedObject(m_IDs[0]), nullptr);

    PM().SetIntegrationAllowed(true);
    for (size_t i = 0; i < m_IDs.size(); ++i)
    {
        PM().IntegrateThreadedObjects(0);
        for (size_t j = 0; j < m_IDs.size(); ++j)
            EXPECT_EQ(FindLoadedObject(m_IDs[j]) != nullptr, j <= i) << i << " " << j;
    }
    EXPECT_FALSE(PM().HasPendingIntegration());
    auto* first = dynamic_pptr_cast<SerializeTestObject>(FindLoadedObject(m_IDs[0]));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->m_Value, 10);
    EXPECT_EQ(first->threadAwakeCount, 1);
    EXPECT_EQ(first->awakeCount, 1);
    EXPECT_EQ(first->lastAwakeMode, kDidLoadFromDiskThreaded);
    // The check that looks at other objects runs once, on the main thread at integration, before Awake.
    EXPECT_EQ(first->consistencyCount, 1);
    EXPECT_TRUE(first->awakeSawConsistency);
    EXPECT_EQ(first->m_Strong.GetInstanceID(), m_IDs[1]);
    PM().SetIntegrationAllowed(false);
}

TEST_F(ThreadedLoadingTest, MainThreadLoadTakesCompletedPendingObject)
{
    LoadOnThread({m_IDs[1]});
    auto* object = dynamic_pptr_cast<SerializeTestObject>(ResolveObjectPPtr(m_IDs[1]));
    ASSERT_TRUE(object);
    EXPECT_EQ(object->lastAwakeMode, kDidLoadFromDiskThreaded);
    EXPECT_FALSE(PM().HasPendingIntegration());
    EXPECT_EQ(FindLoadedObject(m_IDs[1]), object);
}

TEST_F(ThreadedLoadingTest, AlreadyLoadedIDsAreSkippedWithOneProgressStep)
{
    ResolveObjectPPtr(m_IDs[0]);
    float value = 0;
    LoadProgress progress;
    progress.progress = &value;
    progress.totalItems = 3;
    LoadOnThread({m_IDs[0], 0, m_IDs[2]}, &progress);
    EXPECT_EQ(PM().FindPendingObject(m_IDs[0]), nullptr);
    EXPECT_TRUE(PM().FindPendingObject(m_IDs[2]));
    EXPECT_FLOAT_EQ(value, 1.0f);
    PM().IntegrateAllThreadedObjects();
    EXPECT_TRUE(FindLoadedObject(m_IDs[2]));
}

TEST_F(ThreadedLoadingTest, FreshRangeComputesIDsAndStoresNothing)
{
    const size_t stored = PM().GetRemapper().GetStoredCount();
    const int32_t highest = PM().GetRemapper().GetHighestInstanceID();
    int32_t pathIDs[] = {1, 3};
    int32_t ids[2] = {};
    std::thread loader([&] { PM().LoadFileCompletelyThreaded("level.assets", pathIDs, ids, 2, true, nullptr); });
    loader.join();
    EXPECT_EQ(ids[0], highest + 2 + 2);
    EXPECT_EQ(ids[1], highest + 2 + 6);
    EXPECT_EQ(PM().GetRemapper().GetStoredCount(), stored);
    EXPECT_EQ(PM().GetRemapper().InstanceIDToGlobalRef(ids[0]).serializedFileIndex, -1);
    AwakeQueue queue;
    PM().CollectPendingIntoQueue(queue);
    queue.RegisterAllInLoadedMap();
    PersistentManager::AwakeQueueThreaded(queue);
    auto* object = dynamic_pptr_cast<SerializeTestObject>(FindLoadedObject(ids[1]));
    ASSERT_TRUE(object);
    EXPECT_FALSE(object->IsPersistent());
    EXPECT_EQ(object->m_Value, 30);
    EXPECT_EQ(object->consistencyCount, 1);
    EXPECT_TRUE(object->awakeSawConsistency);
}

TEST_F(ThreadedLoadingTest, WholeFileWithAllowIntegrationAndWait)
{
    float value = 0;
    LoadProgress progress;
    progress.progress = &value;
    std::atomic<bool> done(false);
    std::thread loader([&] {
        PM().LoadFileCompletelyThreaded("level.assets", nullptr, nullptr, -1, false, &progress);
        PM().AllowIntegrationAndWait();
        done = true;
    });
    while (!done)
    {
        PM().IntegrateThreadedObjects(0.002f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    loader.join();
    EXPECT_FLOAT_EQ(value, 1.0f);
    for (int32_t id : m_IDs)
        EXPECT_TRUE(FindLoadedObject(id)) << id;
}

TEST_F(ThreadedLoadingTest, AwakeMayLoadFromDiskWhileTheLoadingThreadWaits)
{
    // The loader hands over object 1 and waits; object 1's Awake loads object 2 on the main thread, which needs
    // the persistent manager's main mutex: the waiting loader must not hold it.
    SerializeTestObject::s_ResolveStrongOnAwake = true;
    std::atomic<bool> done(false);
    std::thread loader([&] {
        PM().LoadObjectsThreaded(&m_IDs[0], 1, nullptr);
        PM().AllowIntegrationAndWait();
        done = true;
    });
    while (!done)
    {
        PM().IntegrateThreadedObjects(0.01f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    loader.join();
    SerializeTestObject::s_ResolveStrongOnAwake = false;
    auto* first = dynamic_pptr_cast<SerializeTestObject>(FindLoadedObject(m_IDs[0]));
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->strongAtAwake);
    EXPECT_EQ(first->strongAtAwake->GetInstanceID(), m_IDs[1]);
    EXPECT_EQ(static_cast<SerializeTestObject*>(first->strongAtAwake)->lastAwakeMode, kDidLoadFromDisk);
}

TEST(ThreadedLoading, UncompletedEntriesStallAndCannotBeTaken)
{
    EnsureSerializeTestEnvironment();
    ExposedPersistentManager manager;
    manager.AddPendingEntry(1234);
    manager.SetIntegrationAllowed(true);
    LogCapture log;
    manager.IntegrateThreadedObjects(1.0f);
    EXPECT_EQ(log.Count("Stalling Integration because ThreadAwake for object is not completed"), 1u);
    EXPECT_TRUE(manager.HasPendingIntegration());
    EXPECT_EQ(manager.TakePendingObject(1234), nullptr);
    EXPECT_EQ(log.Count("Internal thread activation error. Activating object that has not been fully thread loaded."), 1u);
    EXPECT_TRUE(manager.HasPendingIntegration());
}

// ---------------------------------------------------------------------------------------------------------------
// Object copying and reference collection

TEST_F(ThreadedLoadingTest, CopySerializedAndTypeMismatch)
{
    auto* source = CreateObjectFromCode<SerializeTestObject>();
    auto* destination = CreateObjectFromCode<SerializeTestObject>();
    source->m_Name = "copy me";
    source->m_List = {4, 5};
    source->m_Strong = PPtr<Object>(destination);
    CopySerialized(*source, *destination);
    EXPECT_EQ(destination->m_Name, "copy me");
    EXPECT_EQ(destination->m_List, source->m_List);
    EXPECT_EQ(destination->m_Strong.GetInstanceID(), destination->GetInstanceID());
    EXPECT_EQ(destination->lastAwakeMode, kInstantiateOrCreateFromCodeAwakeFromLoad);

    auto* other = CreateObjectFromCode<SerializeOtherObject>();
    other->m_Number = 3;
    LogCapture log;
    CopySerialized(*source, *other);
    EXPECT_EQ(log.Count("Source and Destination Types do not match"), 1u);
    EXPECT_EQ(other->m_Number, 3);
}

TEST_F(ThreadedLoadingTest, CollectStrongReferencesFollowsCyclesOnce)
{
    auto* a = CreateObjectFromCode<SerializeTestObject>();
    auto* b = CreateObjectFromCode<SerializeTestObject>();
    auto* c = CreateObjectFromCode<SerializeTestObject>();
    a->m_Strong = PPtr<Object>(b);
    b->m_Strong = PPtr<Object>(a);
    a->m_Weak = PPtr<Object>(c);
    std::set<int32_t> ids;
    CollectStrongReferences(a, ids);
    EXPECT_EQ(ids, (std::set<int32_t>{a->GetInstanceID(), b->GetInstanceID()}));

    // Persistent references load through the persistent manager.
    std::set<int32_t> fromFile;
    CollectStrongReferences(ResolveObjectPPtr(m_IDs[0]), fromFile);
    EXPECT_EQ(fromFile, (std::set<int32_t>{m_IDs[0], m_IDs[1]}));
}

TEST_F(ThreadedLoadingTest, ReadingAShortArrayReportsAndZeroes)
{
    auto* source = CreateObjectFromCode<SerializeTestObject>();
    source->m_Name = "abc";
    source->m_Value = 77;
    SerializeByteArray data;
    WriteObjectToArray(source, data);
    data.resize_uninitialized(8);
    auto* destination = CreateObjectFromCode<SerializeTestObject>();
    destination->m_Value = 5;
    LogCapture log;
    ReadObjectFromArray(destination, data);
    EXPECT_EQ(destination->m_Name, "abc");
    EXPECT_EQ(destination->m_Value, 0);
    EXPECT_EQ(log.Count("The file 'MemoryStream' is corrupted!"), 1u);
}

TEST_F(ThreadedLoadingTest, GenerateTypeTreeOfAnObject)
{
    auto* object = CreateObjectFromCode<SerializeTestObject>();
    TypeTree tree;
    GenerateTypeTree(*object, tree);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "SerializeTestObject");
    EXPECT_EQ(tree.m_Version, 2);
    const TypeTree* strong = FindTypeTreeChild(tree, "m_Strong");
    ASSERT_TRUE(strong);
    EXPECT_EQ(strong->m_Type, "PPtr<Object>");
    EXPECT_EQ(strong->m_ByteSize, 8);
    EXPECT_GE(strong->m_ByteOffset, 0);
    EXPECT_EQ(FindTypeTreeChild(tree, "m_Strong.m_PathID")->m_MetaFlag, uint32_t(kHideInEditorMask | kStrongPPtrMask));
}
