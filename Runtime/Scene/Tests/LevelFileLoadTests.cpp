// A level's game objects, transforms (a parent and a child) and another component, written to a serialized file
// and loaded back through the loading thread and through the main thread: the objects' consistency checks run
// once everything they look at is available, and none of them reports an error.

#include "Runtime/Scene/Tests/SceneTestEnvironment.h"

#include <cstdlib>
#include <thread>
#include <unistd.h>

#include "Runtime/BaseClasses/AwakeQueue.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"

using namespace testobjects;

namespace
{
const char* const kLevel = "level.assets";

enum PathIDs
{
    kParentObject = 1,
    kParentTransform,
    kChildObject,
    kChildTransform,
    kChildFilter,
    kObjectCount = kChildFilter
};

class LevelFileLoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = std::string(::testing::TempDir()) + "/vexil_levelload_" + std::to_string(::getpid());
        ASSERT_EQ(0, std::system(("mkdir -p '" + m_Folder + "'").c_str()));
        ReleasePersistentManager();
        CreatePathNamePersistentManager();
        PM().SetDataFolder(m_Folder);

        std::vector<Object*> objects;
        for (int pathID = 1; pathID <= kObjectCount; ++pathID)
        {
            static const int kClasses[] = {kClassGameObject, kClassTransform, kClassGameObject, kClassTransform,
                                           kClassMeshFilter};
            objects.push_back(CreateObjectOfClass(kClasses[pathID - 1],
                                                  PM().GetInstanceIDFromPathAndPathID(kLevel, pathID), kMemBaseObject,
                                                  kCreateObjectDefault));
            objects.back()->Reset();
        }
        GameObject* parent = static_cast<GameObject*>(objects[kParentObject - 1]);
        GameObject* child = static_cast<GameObject*>(objects[kChildObject - 1]);
        parent->SetName("Parent");
        child->SetName("Child");
        parent->AddComponentInternal(static_cast<Component*>(objects[kParentTransform - 1]));
        child->AddComponentInternal(static_cast<Component*>(objects[kChildTransform - 1]));
        child->AddComponentInternal(static_cast<Component*>(objects[kChildFilter - 1]));
        parent->SetSelfActiveInternal(true);
        child->SetSelfActiveInternal(true);
        child->GetTransform().SetParent(&parent->GetTransform(), 0);
        ASSERT_TRUE(PM().WriteFile(kLevel, m_Folder + "/" + kLevel, objects));

        for (Object* object : objects)
            DeleteObjectLocked(object);
        ReleasePersistentManager();
        CreatePathNamePersistentManager();
        PM().SetDataFolder(m_Folder);
    }

    void TearDown() override
    {
        std::vector<Object*> objects;
        for (int32_t id : m_Loaded)
            if (Object* object = FindLoadedObject(id))
                objects.push_back(object);
        for (Object* object : objects)
            DeleteObjectLocked(object);
        ReleasePersistentManager();
        EXPECT_EQ(0, std::system(("rm -rf '" + m_Folder + "'").c_str()));
    }

    static PersistentManager& PM() { return *GetPersistentManager(); }

    // The loaded level: links in both directions, the hierarchy and one Awake per object.
    void ExpectLevel(const int32_t* ids, AwakeFromLoadMode awakeMode)
    {
        m_Loaded.assign(ids, ids + kObjectCount);
        GameObject* parent = dynamic_pptr_cast<GameObject>(FindLoadedObject(ids[kParentObject - 1]));
        GameObject* child = dynamic_pptr_cast<GameObject>(FindLoadedObject(ids[kChildObject - 1]));
        Transform* parentTransform = dynamic_pptr_cast<Transform>(FindLoadedObject(ids[kParentTransform - 1]));
        Transform* childTransform = dynamic_pptr_cast<Transform>(FindLoadedObject(ids[kChildTransform - 1]));
        StandInComponent* filter = dynamic_pptr_cast<StandInComponent>(FindLoadedObject(ids[kChildFilter - 1]));
        ASSERT_TRUE(parent && child && parentTransform && childTransform && filter);
        EXPECT_STREQ("Parent", parent->GetName());
        EXPECT_STREQ("Child", child->GetName());
        ASSERT_EQ(1, parent->GetComponentCount());
        ASSERT_EQ(2, child->GetComponentCount());
        EXPECT_EQ(parentTransform, parent->GetComponentPtrAtIndex(0));
        EXPECT_EQ(childTransform, child->GetComponentPtrAtIndex(0));
        EXPECT_EQ(filter, child->GetComponentPtrAtIndex(1));
        EXPECT_EQ(parent, parentTransform->GetGameObjectPtr());
        EXPECT_EQ(child, childTransform->GetGameObjectPtr());
        EXPECT_EQ(child, filter->GetGameObjectPtr());
        EXPECT_EQ(parentTransform, childTransform->GetParent());
        ASSERT_EQ(1, parentTransform->GetChildrenCount());
        EXPECT_EQ(childTransform, parentTransform->GetChildPtr(0));
        EXPECT_EQ(std::vector<int>{awakeMode}, filter->awakeModes);
    }

    std::string m_Folder;
    std::vector<int32_t> m_Loaded;
};

std::vector<int32_t> AllPathIDs()
{
    std::vector<int32_t> pathIDs;
    for (int pathID = 1; pathID <= kObjectCount; ++pathID)
        pathIDs.push_back(pathID);
    return pathIDs;
}
} // namespace

TEST_F(LevelFileLoadTest, ThreadedLevelLoadIntegratesWithoutErrors)
{
    // As a level loads: fresh instance IDs, all objects integrated through one awake queue.
    ErrorCapture errors;
    std::vector<int32_t> pathIDs = AllPathIDs();
    int32_t ids[kObjectCount] = {};
    std::thread loader(
        [&] { PM().LoadFileCompletelyThreaded(kLevel, pathIDs.data(), ids, kObjectCount, true, nullptr); });
    loader.join();
    AwakeQueue queue(kMemTempAlloc);
    PM().CollectPendingIntoQueue(queue);
    queue.RegisterAllInLoadedMap();
    PersistentManager::AwakeQueueThreaded(queue);
    ExpectLevel(ids, kDidLoadFromDiskThreaded);
    EXPECT_TRUE(errors.texts().empty()) << errors.texts().front();
}

TEST_F(LevelFileLoadTest, ThreadedLoadIntegratedOneObjectPerFrame)
{
    // Integration in small steps: a component integrated before its game object pulls that one in first.
    ErrorCapture errors;
    std::vector<int32_t> pathIDs = AllPathIDs();
    int32_t ids[kObjectCount] = {};
    for (int i = 0; i < kObjectCount; ++i)
        ids[i] = PM().GetInstanceIDFromPathAndPathID(kLevel, pathIDs[i]);
    std::vector<int32_t> order = {ids[kChildFilter - 1], ids[kChildTransform - 1], ids[kParentTransform - 1],
                                  ids[kChildObject - 1], ids[kParentObject - 1]};
    std::thread loader([&] { PM().LoadObjectsThreaded(order.data(), int(order.size()), nullptr); });
    loader.join();
    PM().SetIntegrationAllowed(true);
    for (int frame = 0; frame < kObjectCount && PM().HasPendingIntegration(); ++frame)
        PM().IntegrateThreadedObjects(0);
    PM().SetIntegrationAllowed(false);
    EXPECT_FALSE(PM().HasPendingIntegration());
    ExpectLevel(ids, kDidLoadFromDiskThreaded);
    EXPECT_TRUE(errors.texts().empty()) << errors.texts().front();
}

TEST_F(LevelFileLoadTest, MainThreadLoadFromAComponent)
{
    ErrorCapture errors;
    int32_t ids[kObjectCount] = {};
    for (int pathID = 1; pathID <= kObjectCount; ++pathID)
        ids[pathID - 1] = PM().GetInstanceIDFromPathAndPathID(kLevel, pathID);
    ASSERT_TRUE(ResolveObjectPPtr(ids[kChildFilter - 1]));
    for (int32_t id : ids)
        ResolveObjectPPtr(id);
    ExpectLevel(ids, kDidLoadFromDisk);
    EXPECT_TRUE(errors.texts().empty()) << errors.texts().front();
}
