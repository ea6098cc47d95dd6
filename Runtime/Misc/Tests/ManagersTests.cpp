#include "Runtime/BaseClasses/AwakeQueue.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Scene/ManagerLoading.h"
#include "Runtime/Misc/Tests/MiscTestEnvironment.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Serialize/Tests/LogCapture.h"

namespace
{
class ManagersTest : public ::testing::Test
{
protected:
    void SetUp() override { m_Folder = ResetMiscTestWorld(); }
    void TearDown() override { ResetMiscTestWorld(); }
    PersistentManager& PM() { return *GetPersistentManager(); }

    template <class T> T* MakeIn(const std::string& path, int pathID)
    {
        return static_cast<T*>(CreateObjectOfClass(T::kClassID, PM().GetInstanceIDFromPathAndPathID(path, pathID),
                                                   kMemBaseObject, kCreateObjectDefault));
    }

    // Writes the objects as "mainData" and forgets them, as a new process would.
    void WriteMainDataAndRestart(const std::vector<Object*>& objects)
    {
        ASSERT_TRUE(PM().WriteFile("mainData", m_Folder + "/mainData", objects));
        for (Object* o : objects)
            DeleteObjectLocked(o);
        ReleasePersistentManager();
        CreatePathNamePersistentManager();
        PM().SetDataFolder(m_Folder);
    }

    std::string m_Folder;
};

TagManager* ReadTagManager(std::vector<std::string> tags, const std::vector<std::pair<int, std::string>>& layers,
                           std::vector<SortingLayerEntry> sorting)
{
    // Build the stored form by hand: tags, 32 layer names, sorting layers.
    SerializeByteArray bytes;
    {
        MemoryCacheWriter writer(bytes);
        StreamWriteTransfer transfer;
        transfer.GetCachedWriter().InitWrite(writer);
        transfer.Transfer(tags, "tags");
        for (int i = 0; i < 32; ++i)
        {
            std::string name;
            for (const auto& layer : layers)
                if (layer.first == i)
                    name = layer.second;
            transfer.Transfer(name, "layer");
        }
        transfer.Transfer(sorting, "m_SortingLayers");
        transfer.GetCachedWriter().CompleteWriting();
    }
    TagManager* manager = CreateObjectFromCode<TagManager>();
    ReadFromBytes(*manager, bytes);
    return manager;
}
} // namespace

TEST_F(ManagersTest, TagManagerRegistersBuiltinsAndUserTags)
{
    EXPECT_EQ(StringToTag("Untagged"), -1); // nothing before a tag manager is read
    LogCapture log;
    TagManager* manager = ReadTagManager({"Enemy", "Item", "Player"}, {{3, "Three"}, {8, "Ground"}, {9, "Water"}}, {});
    EXPECT_EQ(StringToTag("Enemy"), 20000);
    EXPECT_EQ(StringToTag("Item"), 20001);
    EXPECT_EQ(StringToTag("Untagged"), 0);
    EXPECT_EQ(StringToTag("Player"), 6);
    EXPECT_EQ(TagToString(4), "");
    EXPECT_EQ(TagToString(20002), "Player");
    EXPECT_EQ(log.Count("Default GameObject Tag: Player already registered"), 1u);

    EXPECT_EQ(LayerToName(3), "");
    EXPECT_EQ(NameToLayer("Ground"), 8);
    EXPECT_EQ(LayerToName(8), "Ground");
    EXPECT_EQ(NameToLayer("Water"), 4);
    EXPECT_EQ(LayerToName(9), "Water");
    EXPECT_EQ(log.Count("Default GameObject BitMask: Water already registered"), 1u);
    EXPECT_EQ(LayerToName(32), "");
    EXPECT_EQ(log.Count("Layer index out of bounds"), 1u);

    // Sorting layers without a default entry get one in front.
    ASSERT_EQ(manager->GetSortingLayers().size(), 1u);
    EXPECT_EQ(manager->GetSortingLayers()[0].name, "Default");
    EXPECT_EQ(manager->GetDefaultSortingLayerIndex(), 0);
}

TEST_F(ManagersTest, TagManagerWritesUserTagsWithTrailingEmptyName)
{
    ReadTagManager({"Enemy", "Item"}, {}, {{"Back", 5, 5}, {"Mid", 6, 6}, {"Default", 0, 0}});
    TagManager* manager = CreateObjectFromCode<TagManager>();
    SerializeByteArray bytes;
    WriteToBytes(*manager, bytes);
    std::vector<std::string> tags;
    {
        MemoryCacheReader reader(bytes);
        StreamReadTransfer transfer;
        transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
        transfer.Transfer(tags, "tags");
    }
    EXPECT_EQ(tags, (std::vector<std::string>{"Enemy", "Item", ""}));

    TagManager* third = ReadTagManager({}, {}, {{"Back", 5, 5}, {"Mid", 6, 6}, {"Default", 0, 0}});
    EXPECT_EQ(third->GetDefaultSortingLayerIndex(), 2);
    EXPECT_EQ(third->GetSortingLayers().size(), 3u);
}

TEST_F(ManagersTest, TagManagerRoundTripsThroughASerializedFile)
{
    ReadTagManager({"Enemy", "Item"}, {{8, "Ground"}, {12, "Characters"}}, {});
    TagManager* manager = MakeIn<TagManager>("mainData", 1);
    manager->GetSortingLayers() = {{"Back", 5, 5}, {"Default", 0, 0}, {"Front", 7, 9}};
    WriteMainDataAndRestart({manager});
    CleanupTagsAndLayers();

    LogCapture log;
    TagManager* loaded =
        dynamic_pptr_cast<TagManager>(ResolveObjectPPtr(PM().GetInstanceIDFromPathAndPathID("mainData", 1)));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(log.Count("Mismatched serialization"), 0u);
    EXPECT_EQ(StringToTag("Enemy"), 20000);
    EXPECT_EQ(StringToTag("Item"), 20001);
    EXPECT_EQ(StringToTag("Player"), 6);
    EXPECT_EQ(LayerToName(8), "Ground");
    EXPECT_EQ(NameToLayer("Characters"), 12);
    EXPECT_EQ(LayerToName(9), "");
    ASSERT_EQ(loaded->GetSortingLayers().size(), 3u);
    EXPECT_EQ(loaded->GetSortingLayers()[2].name, "Front");
    EXPECT_EQ(loaded->GetSortingLayers()[2].uniqueID, 9u);
    EXPECT_EQ(loaded->GetDefaultSortingLayerIndex(), 1);
}

TEST_F(ManagersTest, MissingManagersAreCreatedFromCodeAndValidated)
{
    BuildSettings* build = MakeIn<BuildSettings>("mainData", 1);
    build->levels = {"Assets/Start.unity"};
    MakeIn<QualitySettings>("mainData", 2)->Reset();
    MakeIn<PlayerSettings>("mainData", 3)->companyName = "Vexil";
    WriteMainDataAndRestart({FindLoadedObject(PM().GetInstanceIDFromPathAndPathID("mainData", 1)),
                             FindLoadedObject(PM().GetInstanceIDFromPathAndPathID("mainData", 2)),
                             FindLoadedObject(PM().GetInstanceIDFromPathAndPathID("mainData", 3))});

    GlobalManagerList list = ReadGlobalManagerList("mainData");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].first, 47);
    EXPECT_EQ(list[2].first, 141);

    // Without input and graphics settings declared in this program, their slots stay empty and preload fails
    // at the second slot of its order.
    EXPECT_EQ(PreloadGlobalManagers("mainData"), "Could..... not preload global game manager #1   i=1");
    EXPECT_EQ(GetPlayerSettingsPtr()->companyName, "Vexil");

    LogCapture log;
    std::string printed;
    EXPECT_EQ(PlayerLoadGlobalManagers("mainData"), "");
    TagManager* tags = GetTagManagerPtr();
    ASSERT_TRUE(tags);
    EXPECT_EQ(std::string(tags->GetName()), "TagManager");
    EXPECT_TRUE(GetResourceManagerPtr());
    EXPECT_EQ(GetBuildSettings().GetLevelFileName(0), "mainData");
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(ManagerSlot(kTimeManager), nullptr); // undeclared in this program
}

TEST_F(ManagersTest, DuplicatesAreReported)
{
    CreateObjectFromCode<QualitySettings>();
    CreateObjectFromCode<QualitySettings>();
    CreateObjectFromCode<TagManager>();
    std::string error = ValidateGlobalManagers();
    EXPECT_NE(error.find(" Too many instances of QualitySettings"), std::string::npos) << error;
    EXPECT_NE(error.find(" Missing BuildSettings"), std::string::npos) << error;
    EXPECT_EQ(ManagerSlot(kQualitySettings), nullptr);
    EXPECT_TRUE(ManagerSlot(kTagManager));

    LogCapture log;
    AwakeQueue queue;
    ResolveManagerSlots(queue);
    EXPECT_EQ(log.Count("Multiple managers are loaded of type: QualitySettings"), 1u);
    EXPECT_TRUE(ManagerSlot(kQualitySettings));
    EXPECT_TRUE(ManagerSlot(kBuildSettings)); // created silently

    Object* destroyed = ManagerSlot(kTagManager);
    DeleteObjectLocked(destroyed);
    EXPECT_EQ(ManagerSlot(kTagManager), nullptr);
}

TEST_F(ManagersTest, ResourceManagerContainerAndDependencies)
{
    ResourceManager* resources = CreateObjectFromCode<ResourceManager>();
    QualitySettings* a = CreateObjectFromCode<QualitySettings>();
    BuildSettings* b = CreateObjectFromCode<BuildSettings>();
    GameObject* go = CreateObjectFromCode<GameObject>();
    resources->m_Container.insert({"things/first", PPtr<Object>(a)});
    resources->m_Container.insert({"things/first", PPtr<Object>(b)});
    resources->m_Container.insert({"Upper/Case", PPtr<Object>(b)});
    resources->m_Container.insert({"holder", PPtr<Object>(go)});
    ResourceManager::Dependency da, db;
    da.m_Object = PPtr<Object>(a);
    da.m_Dependencies = {PPtr<Object>(b)};
    db.m_Object = PPtr<Object>(b);
    db.m_Dependencies = {PPtr<Object>(a)};
    resources->m_DependentAssets = {db, da};

    SerializeByteArray bytes;
    WriteToBytes(*resources, bytes);
    ResourceManager* copy = CreateObjectFromCode<ResourceManager>();
    ReadFromBytes(*copy, bytes);
    ASSERT_EQ(copy->m_DependentAssets.size(), 2u);
    EXPECT_LT(copy->m_DependentAssets[0].m_Object.GetInstanceID(), copy->m_DependentAssets[1].m_Object.GetInstanceID());

    EXPECT_EQ(copy->Load("Things/FIRST", BuildSettings::kClassID), b);
    EXPECT_EQ(copy->Load("things/first", QualitySettings::kClassID), a);
    EXPECT_EQ(copy->Load("things/first", TagManager::kClassID), nullptr);
    EXPECT_EQ(copy->Load("upper/case", BuildSettings::kClassID), nullptr); // stored upper case is never found
    EXPECT_EQ(copy->Load("missing", BuildSettings::kClassID), nullptr);
    EXPECT_EQ(copy->Load("holder", kClassTransform), nullptr);
    copy->PreloadDependencies(a->GetInstanceID()); // a cycle ends
}

TEST_F(ManagersTest, BuiltinResourcesByNameAndClass)
{
    BuiltinResourceManager manager;
    manager.InitializeResources();
    const auto& entries = manager.GetEntries();
    EXPECT_EQ(manager.GetResourcePath(), "Library/vexil default resources");
    for (size_t i = 1; i < entries.size(); ++i)
    {
        int c = strcmp(entries[i - 1].name, entries[i].name);
        EXPECT_TRUE(c < 0 || (c == 0 && entries[i - 1].classID <= entries[i].classID));
    }
    // Unregistered names give null silently.
    LogCapture log;
    EXPECT_EQ(manager.GetBuiltinResource(128, "NoSuch.png"), nullptr);
    EXPECT_TRUE(log.messages().empty());

    // A registered resource whose file is missing is reported.
    manager.RegisterBuiltinResource(77, "Quality.asset", "QualitySettings");
    manager.SortResources();
    EXPECT_EQ(manager.GetBuiltinResource(47, "Quality.asset"), nullptr);
    EXPECT_EQ(log.Count("The resource Quality.asset could not be loaded from the resource file!"), 1u);
}
