#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <unistd.h>

#include "Platform/OcclusionKit/OcclusionKit.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Cameras/SceneSettings.h"
#include "Runtime/Scene/ManagerLoading.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerClassRegistration.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Serialize/PersistentManager/ObjectCopy.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/Tests/LogCapture.h"
#include "Runtime/Serialize/Tests/SerializeTestObject.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/BuildTree/BuildTreePath.h"

namespace
{
class DataBuilderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static bool registered = false;
        if (!registered)
        {
            // The test class with one field of every stored kind joins the builder's classes.
            registered = true;
            AddClassRegistration(SerializeTestObject::kClassID, &SerializeTestObject::RegisterClass, nullptr, nullptr,
                                 nullptr);
            // The player's module classes join as the sample builder adds them.
            RegisterPlayerModuleClasses();
        }
        InitializeDataBuilderEngine();
        Reset();
        m_Folder = std::string(::testing::TempDir()) + "/vexil_builder_" + std::to_string(::getpid()) + "_" +
                   std::to_string(s_Counter++);
        ASSERT_EQ(std::system(("rm -rf '" + m_Folder + "' && mkdir -p '" + m_Folder + "'").c_str()), 0);
    }
    void TearDown() override
    {
        Reset();
        ASSERT_EQ(std::system(("rm -rf '" + m_Folder + "'").c_str()), 0);
    }
    static void Reset()
    {
        std::vector<Object*> objects;
        Object::FindAllDerivedObjectPtrs(kClassObject, objects, false);
        for (Object* object : objects)
            DeleteObjectLocked(object);
        for (int i = 0; i < kManagerCount; ++i)
            SetManagerSlot(i, nullptr);
        ReleasePersistentManager();
        CreatePathNamePersistentManager();
    }
    // Builds, forgets every object and opens the output as the player would.
    void BuildAndRestart(const std::string& text)
    {
        DataDescription description;
        std::string error;
        ASSERT_TRUE(ParseDescription(text, description, error)) << error;
        ASSERT_TRUE(BuildData(description, m_Folder, error)) << error;
        Reset();
        GetPersistentManager()->SetDataFolder(m_Folder);
    }
    template <class T> T* Load(const std::string& file, int32_t pathID)
    {
        return dynamic_pptr_cast<T>(
            ResolveObjectPPtr(GetPersistentManager()->GetInstanceIDFromPathAndPathID(file, pathID)));
    }

    std::string m_Folder;
    static int s_Counter;
};
int DataBuilderTest::s_Counter = 0;
} // namespace

TEST_F(DataBuilderTest, BuildsManagersWithEveryFieldKindAndReferences)
{
    BuildAndRestart(R"(
# two files referring to each other
file "mainData"
object 1 "BuildSettings"
  levels: ["Assets/Start.unity",
           "Assets/Arena.unity"]   # continues over lines
  isDebugBuild: false
  runtimeClassHashes: [[4, 99], [1, 7]]
object 2 "QualitySettings" reset
  m_CurrentQuality: 1
  m_QualitySettings: [{name: "Low", antiAliasing: 2, lodBias: 0.5}, {name: "High", softParticles: true}]
object 3 "ResourceManager"
  m_Container: [["icons/a", ref(1)], ["icons/b", ref("shared.assets", 7)]]
  m_DependentAssets: [{m_Object: ref(1), m_Dependencies: [ref("shared.assets", 7), null]}]
object 4 "TagManager"
  tags: ["Enemy"]
  "User Layer 9": "Water Layer"
file "shared.assets" version 8
object 7 "BuildSettings"
  m_Version: "9.9.9"
)");
    BuildSettings* build = Load<BuildSettings>("mainData", 1);
    ASSERT_TRUE(build);
    EXPECT_EQ(build->levels, (std::vector<std::string>{"Assets/Start.unity", "Assets/Arena.unity"}));
    EXPECT_FALSE(build->isDebugBuild);
    EXPECT_TRUE(build->enableDynamicBatching);
    EXPECT_EQ(build->GetRuntimeClassHash(4), 99u);

    QualitySettings* quality = Load<QualitySettings>("mainData", 2);
    ASSERT_TRUE(quality);
    ASSERT_EQ(quality->m_QualitySettings.size(), 2u);
    EXPECT_EQ(quality->m_QualitySettings[0].name, "Low");
    EXPECT_EQ(quality->m_QualitySettings[0].antiAliasing, 2);
    EXPECT_FLOAT_EQ(quality->m_QualitySettings[0].lodBias, 0.5f);
    EXPECT_TRUE(quality->m_QualitySettings[1].softParticles);

    ResourceManager* resources = Load<ResourceManager>("mainData", 3);
    ASSERT_TRUE(resources);
    EXPECT_EQ(resources->Load("icons/a", BuildSettings::kClassID), build);
    BuildSettings* shared = dynamic_pptr_cast<BuildSettings>(resources->GetPathRange("icons/b").first->second.Get());
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->m_Version, "9.9.9");
    ASSERT_EQ(resources->m_DependentAssets.size(), 1u);
    EXPECT_EQ(resources->m_DependentAssets[0].m_Dependencies[1].GetInstanceID(), 0);

    LogCapture log;
    Load<TagManager>("mainData", 4);
    EXPECT_EQ(StringToTag("Enemy"), 20000);
    EXPECT_EQ(LayerToName(9), "Water Layer");
}

TEST_F(DataBuilderTest, DescriptionErrorsNameTheLine)
{
    struct Case
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"object 1 \"BuildSettings\"", "line 1: object before any file"},
        {"file \"../outside\"", "line 1: file name '../outside' must stay inside the output folder"},
        {"file \"/abs\"", "must stay inside the output folder"},
        {"file \"a\" version 1", "line 1: unsupported file version"},
        {"file \"a\"\nobject 1 \"BuildSettings\"\nlevels: [\"x\"", "line 3: field 'levels': expected ']'"},
        {"file \"a\"\nobject 1 \"X\"\nobject 1 \"Y\"", "line 3: path ID 1 is used twice"},
        {"file \"a\"\nlevels: 1", "line 2: field outside an object"},
        {"file \"a\"\nobject 1 \"B\"\nx: ref(\"f\")", "line 3: field 'x': expected ref("},
        {"archive \"../web\"", "line 1: archive name '../web' must stay inside the output folder"},
        {"archive \"web\" fast", "line 1: unknown archive option 'fast'"},
        {"file \"a\"\nlevel \"a\"", "line 2: level outside an archive"},
        {"archive \"web\"\nlevel a", "line 2: level files are quoted names"},
        {"file \"a\"\narchive \"web\"\nobject 1 \"B\"", "line 3: object outside a file"},
        {"managed Managed", "line 1: expected: managed \"<Managed folder>\""},
        {"managed \"a/Managed\"\nmanaged \"b/Managed\"", "line 2: the Managed folder is given twice"},
    };
    for (const Case& c : cases)
    {
        DataDescription description;
        std::string error;
        EXPECT_FALSE(ParseDescription(c.text, description, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    }

    struct BuildCase
    {
        const char* text;
        const char* error;
    } buildCases[] = {
        {"file \"a\"\nobject 1 \"NoSuchClass\"", "line 2: class 'NoSuchClass' cannot be made by this build"},
        {"file \"a\"\nobject 1 \"BuildSettings\"\n  nothing: 1", "class BuildSettings has no stored field 'nothing'"},
        {"file \"a\"\nobject 1 \"BuildSettings\"\n  levels: 3", "field 'levels' needs a list"},
        {"file \"a\"\nobject 1 \"BuildSettings\"\n  isEmbedded: \"yes\"", "needs a number"},
        {"file \"a\"\nobject 1 \"QualitySettings\"\n  m_QualitySettings: [{bogus: 1}]", "has no field 'bogus'"},
        {"file \"CAB-a\"\narchive \"web\"\nlevel \"CAB-b\"", "line 2: archive member 'CAB-b' is not a file"},
        {"file \"sub/CAB-a\"\narchive \"web\"\nlevel \"sub/CAB-a\"", "'sub/CAB-a' is not a name a web stream"},
        {"file \"level0\"\narchive \"web\"\nlevel \"level0\"", "'level0' is not a name a web stream accepts"},
        {"file \"CAB-a\"\narchive \"web\"\nlevel \"CAB-a\"\nlevel \"CAB-a\"", "'CAB-a' is listed twice"},
        {"file \"CAB-a\"\narchive \"web\"", "line 2: archive 'web' has no level"},
        {"file \"CAB-a\"\narchive \"web\" download 2\nlevel \"CAB-a\"", "downloads more levels than it has"},
        {"file \"CAB-a\"\narchive \"CAB-a\"\nlevel \"CAB-a\"", "has the name of a file of the description"},
        {"file \"a\"\nfile \"a\"", "line 2: file 'a' is described twice"},
        {"file \"a\"\nobject 1 \"MonoBehaviour\"", "line 2: class 'MonoBehaviour' needs the managed runtime"},
    };
    for (const BuildCase& c : buildCases)
    {
        DataDescription description;
        std::string error;
        ASSERT_TRUE(ParseDescription(c.text, description, error)) << error;
        EXPECT_FALSE(BuildData(description, m_Folder, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    }
}

TEST_F(DataBuilderTest, SampleDataLoadsAsTheGlobalManagers)
{
    std::ifstream in(std::string(VEXIL_SOURCE_DIR) + "/Tools/DataBuilder/Samples/mainData.txt");
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_FALSE(text.str().empty());
    BuildAndRestart(text.str());
    LogCapture log;
    EXPECT_EQ(PlayerLoadGlobalManagers("mainData"), "");
    ASSERT_TRUE(GetBuildSettingsPtr());
    EXPECT_EQ(GetBuildSettings().GetLevelName(0), "Start");
    ASSERT_TRUE(GetQualitySettingsPtr());
    EXPECT_EQ(GetQualitySettings().m_QualitySettings.size(), 6u);
    EXPECT_EQ(StringToTag("Pickup"), 20001);
    EXPECT_EQ(NameToLayer("Characters"), 8);
}

TEST_F(DataBuilderTest, EveryStoredFieldKindRoundTrips)
{
    BuildAndRestart(R"(
file "data.assets"
object 1 "SerializeTestObject"
  m_Name: "first"
  m_Value: 42
  m_Flag: true
  m_List: [1, -2, 3]
  m_Strings: ["x", "", "with \"quotes\""]
  m_Map: [["k", 7], ["a", 1]]
  m_Strong: ref(2)
  m_Weak: ref("other.assets", 5)
  m_Blob: [9, 8, 7, 6, 5]
  m_Float: 0.25
object 2 "SerializeTestObject"
  m_Strong: ref(1)
file "other.assets" version 8
object 5 "SerializeTestObject"
  m_Name: "third"
)");
    auto* a = Load<SerializeTestObject>("data.assets", 1);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->m_Name, "first");
    EXPECT_EQ(a->m_Value, 42);
    EXPECT_TRUE(a->m_Flag);
    EXPECT_EQ(a->m_List, (std::vector<int32_t>{1, -2, 3}));
    EXPECT_EQ(a->m_Strings, (std::vector<std::string>{"x", "", "with \"quotes\""}));
    EXPECT_EQ(a->m_Map, (std::map<std::string, int32_t>{{"k", 7}, {"a", 1}}));
    EXPECT_EQ(a->m_Blob, (std::vector<uint8_t>{9, 8, 7, 6, 5}));
    EXPECT_EQ(a->m_Float, 0.25f);
    auto* b = dynamic_pptr_cast<SerializeTestObject>(a->m_Strong.Get());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->m_Strong.GetInstanceID(), a->GetInstanceID());
    auto* c = dynamic_pptr_cast<SerializeTestObject>(a->m_Weak.Get());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->m_Name, "third");
}

namespace
{
// The memory an archive keeps its files in (one block), alive while the streams read from it.
struct ArchiveBlock
{
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kSerializedFileMemoryBlockSize, 0);
    uint8_t* list[1] = {bytes.data()};
};

// Loads a built file the way a downloaded archive hands it over: from memory, starting `offset` bytes into the
// archive's block, so the file itself is not 4-aligned for offsets 1 to 3.
bool LoadFromArchiveOffset(const std::string& folder, const std::string& name, size_t offset,
                           std::vector<std::unique_ptr<ArchiveBlock>>& keep)
{
    std::ifstream in(folder + "/" + name, std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.empty() || offset + file.size() > kSerializedFileMemoryBlockSize)
        return false;
    keep.push_back(std::make_unique<ArchiveBlock>());
    std::memcpy(keep.back()->bytes.data() + offset, file.data(), file.size());
    return GetPersistentManager()->LoadStreamFromMemory(name, keep.back()->list, offset + file.size(), offset);
}

std::vector<uint8_t> StoredForm(Object* object, uint32_t flags = 0)
{
    SerializeByteArray bytes(kMemTempAlloc);
    WriteObjectToArray(object, bytes, flags);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

size_t CountReadFaults(const LogCapture& log)
{
    return log.Count("Mismatched serialization") + log.Count("Position out of bounds");
}
} // namespace

TEST_F(DataBuilderTest, LevelAndBundleReadBackAtEveryArchiveOffset)
{
    DataDescription description;
    std::string error;
    ASSERT_TRUE(ParseDescription(R"(
file "level0"
object 1 "GameObject"
  m_Component: [[4, ref(2)]]
  m_Name: "Hello"
object 2 "Transform"
  m_GameObject: ref(1)
  m_LocalPosition: {x: 1, y: 2, z: 3}
  m_Children: [ref(4)]
object 3 "GameObject"
  m_Component: [[4, ref(4)]]
  m_Name: "Child"
  m_Layer: 5
object 4 "Transform"
  m_GameObject: ref(3)
  m_Father: ref(2)
file "CAB-hello"
object 1 "AssetBundle"
  m_Name: "hello"
  m_PreloadTable: [ref("level0", 1), ref("level0", 2)]
  m_Container: [["assets/hello.prefab", {preloadIndex: 0, preloadSize: 2, asset: ref("level0", 1)}]]
  m_MainAsset: {preloadIndex: 0, preloadSize: 2, asset: ref("level0", 1)}
  m_RuntimeCompatibility: 1
file "CAB-default"
object 1 "AssetBundle"
)", description, error)) << error;
    ASSERT_TRUE(BuildData(description, m_Folder, error)) << error;

    for (size_t offset = 0; offset < 4; ++offset)
    {
        SCOPED_TRACE("archive offset " + std::to_string(offset));
        Reset();
        std::vector<std::unique_ptr<ArchiveBlock>> blocks;
        for (const char* name : {"level0", "CAB-hello", "CAB-default"})
            ASSERT_TRUE(LoadFromArchiveOffset(m_Folder, name, offset, blocks)) << name;
        LogCapture log;
        AssetBundle* bundle = Load<AssetBundle>("CAB-hello", 1);
        ASSERT_TRUE(bundle);
        EXPECT_STREQ(bundle->GetName(), "hello");
        EXPECT_EQ(bundle->m_RuntimeCompatibility, 1u);
        ASSERT_EQ(bundle->m_PreloadTable.size(), 2u);
        AssetBundle::AssetRange range = FindContainerRange(*bundle, "Assets/Hello.prefab");
        ASSERT_NE(range.first, range.second);
        auto* hello = dynamic_pptr_cast<GameObject>(range.first->second.asset.Get());
        ASSERT_TRUE(hello);
        EXPECT_EQ(bundle->m_MainAsset.asset.GetInstanceID(), hello->GetInstanceID());
        EXPECT_EQ(bundle->m_MainAsset.preloadSize, 2);

        EXPECT_STREQ(hello->GetName(), "Hello");
        ASSERT_EQ(hello->GetComponentCount(), 1);
        auto* parent = dynamic_pptr_cast<Transform>(hello->GetComponentPtrAtIndex(0));
        ASSERT_TRUE(parent);
        EXPECT_EQ(parent->GetGameObjectPtr(), hello);
        EXPECT_EQ(parent->GetLocalPosition().y, 2.0f);
        ASSERT_EQ(parent->GetChildrenCount(), 1);
        Transform* child = parent->GetChildPtr(0);
        ASSERT_TRUE(child);
        EXPECT_EQ(child->GetParent(), parent);
        EXPECT_STREQ(child->GetGameObject().GetName(), "Child");
        EXPECT_EQ(child->GetGameObject().GetLayer(), 5);

        AssetBundle* empty = Load<AssetBundle>("CAB-default", 1);
        ASSERT_TRUE(empty);
        EXPECT_TRUE(empty->m_Container.empty());
        EXPECT_EQ(CountReadFaults(log), 0u) << (log.messages().empty() ? "" : log.messages()[0]);
    }
}

TEST_F(DataBuilderTest, EveryRegisteredClassRoundTripsWithDefaultFields)
{
    // The classes of the start-up list, the builder's own and the player's modules, each with its defaults.
    std::vector<int> classes;
    FindAllDerivedClasses(kClassObject, classes, true);
    std::string text = "file \"every\"\n";
    std::vector<int> built;
    for (int classID : classes)
    {
        const ClassRecord* record = FindClassType(classID);
        if (record == nullptr || record->factory == nullptr)
            continue;
        built.push_back(classID);
        text += "object " + std::to_string(built.size()) + " \"" + std::to_string(classID) + "\"\n";
    }
    for (int classID : {kClassGameObject, kClassTransform, kClassAssetBundle, kClassBuildSettings, kClassTimeManager})
        EXPECT_NE(std::find(built.begin(), built.end(), classID), built.end()) << ClassIDToName(classID);
    DataDescription description;
    std::string error;
    ASSERT_TRUE(ParseDescription(text, description, error)) << error;
    ASSERT_TRUE(BuildData(description, m_Folder, error)) << error;

    // Loaded as the player loads a level from its data folder. Loading may repair stored values (a game object
    // gains its transform, an empty quality list its default level), so the stored forms after this load are what
    // the loads from an archive must give too. (Owner links are left out: a component added while loading gets a
    // new instance ID on every load.)
    Reset();
    GetPersistentManager()->SetDataFolder(m_Folder);
    std::vector<std::vector<uint8_t>> expected;
    {
        LogCapture log;
        for (size_t i = 0; i < built.size(); ++i)
        {
            Object* object = Load<Object>("every", int32_t(i + 1));
            ASSERT_TRUE(object) << ClassIDToName(built[i]);
            EXPECT_EQ(object->GetClassID(), built[i]);
            expected.push_back(StoredForm(object, kSkipOwnerLink));
        }
        EXPECT_EQ(CountReadFaults(log), 0u) << (log.messages().empty() ? "" : log.messages()[0]);
    }

    for (size_t offset = 1; offset < 4; ++offset)
    {
        Reset();
        std::vector<std::unique_ptr<ArchiveBlock>> blocks;
        ASSERT_TRUE(LoadFromArchiveOffset(m_Folder, "every", offset, blocks));
        LogCapture log;
        for (size_t i = 0; i < built.size(); ++i)
        {
            Object* object = Load<Object>("every", int32_t(i + 1));
            ASSERT_TRUE(object) << ClassIDToName(built[i]) << " at offset " << offset;
            EXPECT_EQ(StoredForm(object, kSkipOwnerLink), expected[i]) << ClassIDToName(built[i]) << " at offset " << offset;
        }
        EXPECT_EQ(CountReadFaults(log), 0u) << (log.messages().empty() ? "" : log.messages()[0]);
    }
}

TEST_F(DataBuilderTest, BuildingAnAddressAgainStartsFromTheConstructorsValues)
{
    DataDescription first, second;
    std::string error;
    ASSERT_TRUE(ParseDescription("file \"mainData\"\nobject 1 \"BuildSettings\"\n  levels: [\"a\", \"b\"]\n"
                                 "  isEmbedded: true\n",
                                 first, error))
        << error;
    ASSERT_TRUE(BuildData(first, m_Folder, error)) << error;
    ASSERT_TRUE(ParseDescription("file \"mainData\"\nobject 1 \"BuildSettings\"\n  levels: [\"c\"]\n", second, error))
        << error;
    ASSERT_TRUE(BuildData(second, m_Folder, error)) << error;

    Reset();
    GetPersistentManager()->SetDataFolder(m_Folder);
    auto* settings = Load<BuildSettings>("mainData", 1);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->levels, std::vector<std::string>{"c"});
    EXPECT_FALSE(settings->isEmbedded);
}

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"

namespace
{
// A 16-bit mono WAV file of a constant half-scale level.
std::vector<uint8_t> ConstantWav(int frames)
{
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); };
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    u32(36 + (uint32_t)frames * 2);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);
    u16(1);
    u32(44100);
    u32(88200);
    u16(2);
    u16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32((uint32_t)frames * 2);
    for (int i = 0; i < frames; ++i)
        u16(16384);
    return out;
}

TEST_F(DataBuilderTest, AudioClipsTakeTheirBytesFromFilesInlineOrInTheSideFile)
{
    const std::vector<uint8_t> wav = ConstantWav(4410);
    const std::string wavPath = m_Folder + "/dc.wav";
    FILE* file = std::fopen(wavPath.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(wav.data(), 1, wav.size(), file);
    std::fclose(file);
    DataDescription description;
    std::string error;
    ASSERT_TRUE(ParseDescription(R"(file "level0"
object 1 "AudioClip"
  m_Name: "inline"
  m_Type: 20
  m_3D: false
  m_AudioData: bytes("dc.wav")
object 2 "AudioClip"
  m_Name: "streamed"
  m_Type: 20
  m_3D: false
  m_Stream: 2
  m_AudioData: bytes("dc.wav")
)",
                                 description, error))
        << error;
    description.folder = m_Folder;
    ASSERT_TRUE(BuildData(description, m_Folder, error)) << error;
    std::ifstream side(m_Folder + "/level0.resS", std::ios::binary | std::ios::ate);
    EXPECT_EQ((size_t)side.tellg(), wav.size());
    Reset();
    GetPersistentManager()->SetDataFolder(m_Folder);
    setenv("VEXIL_AUDIO_OUTPUT", "null", 1);
    AudioManager* manager = CreateObjectFromCode<AudioManager>(kMemAudio);
    SetManagerSlot(kAudioManager, manager);
    manager->Awake(kDefaultAwakeFromLoad);
    for (int pathID : {1, 2})
    {
        AudioClip* clip = Load<AudioClip>("level0", pathID);
        ASSERT_NE(clip, nullptr) << pathID;
        ASSERT_NE(clip->GetSound(), nullptr) << pathID;
        EXPECT_EQ(clip->GetFrequency(), 44100);
        EXPECT_EQ(clip->GetSampleCount(), 4410u);
        if (pathID == 1)
        {
            float samples[4] = {};
            clip->GetData(samples, 4, 100);
            EXPECT_FLOAT_EQ(samples[3], 0.5f);
        }
    }
    // A description may only name files inside its folder.
    DataDescription outside;
    ASSERT_TRUE(ParseDescription("file \"x\"\nobject 1 \"AudioClip\"\n  m_AudioData: bytes(\"../dc.wav\")\n", outside,
                                 error));
    outside.folder = m_Folder;
    EXPECT_FALSE(BuildData(outside, m_Folder, error));
    EXPECT_NE(error.find("inside the description's folder"), std::string::npos) << error;
}
} // namespace

TEST_F(DataBuilderTest, SceneSettingsCarryOcclusionDataAndRefuseCorruptBytes)
{
    std::vector<OcclusionData::Object> objects = {{0, OcclusionBox{{-1, -1, -1}, {1, 1, 1}}}};
    std::vector<OcclusionData::Cell> cells(1);
    cells[0].box = OcclusionBox{{-10, -10, -10}, {10, 10, 10}};
    cells[0].objects = {0};
    const std::vector<uint8_t> blob = OcclusionData::Write(objects, {}, cells);
    auto list = [](const std::vector<uint8_t>& bytes) {
        std::string text = "[";
        for (size_t i = 0; i < bytes.size(); ++i)
            text += (i ? ", " : "") + std::to_string(bytes[i]);
        return text + "]";
    };
    std::vector<uint8_t> corrupt = blob;
    corrupt.pop_back();
    BuildAndRestart("file \"level0\"\n"
                    "object 1 \"SceneSettings\"\n"
                    "  m_PVSData: " + list(blob) + "\n"
                    "  m_PVSObjectsArray: [ref(3)]\n");
    SceneSettings* good = Load<SceneSettings>("level0", 1);
    ASSERT_TRUE(good);
    ASSERT_TRUE(good->GetOcclusionData());
    EXPECT_EQ(1, good->GetOcclusionData()->GetObjectCount());
    EXPECT_EQ(blob, good->GetOcclusionData()->GetBytes());
    ASSERT_EQ(1u, good->GetPVSObjects().size());

    // Bytes the occlusion reader refuses leave the level without occlusion data (culled by planes), with an error.
    LogCapture log;
    EXPECT_FALSE(good->SetOcclusionBytes(corrupt.data(), corrupt.size()));
    EXPECT_EQ(nullptr, good->GetOcclusionData());
    EXPECT_TRUE(log.Contains("corrupt"));
}
