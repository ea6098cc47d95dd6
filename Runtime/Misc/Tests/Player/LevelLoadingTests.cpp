#include <gtest/gtest.h>

#include <cstdlib>

#include "Runtime/BaseClasses/AwakeQueue.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Misc/Tests/Player/PlayerTestEnvironment.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
using namespace playertest;

class LevelLoadingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        build = EnsureManager<BuildSettings>(kBuildSettings);
        build->levels = {"Assets/Start.unity", "Assets/Dungeon/Arena Hall.unity"};
        build->Awake(kDefaultAwakeFromLoad);
        char pattern[] = "/tmp/vexil-levels-XXXXXX";
        folder = mkdtemp(pattern);
        SetCurrentDirectory(folder);
        ResetLevelState(0);
    }
    void TearDown() override
    {
        ClearCurrentDirectory();
        DeleteFileOrDirectory(folder);
    }
    void Touch(const char* name) { WriteBytesToFile("x", 1, JoinPath(folder, name)); }

    BuildSettings* build = nullptr;
    std::string folder;
};

TEST_F(LevelLoadingTest, LevelNamesAndIndicesResolveToTheirFiles)
{
    OutputCapture capture;
    Touch("level0");
    std::string level, assets;
    int index = -7;
    EXPECT_TRUE(GetLevelPathName("arena hall", -1, level, assets, index));
    EXPECT_EQ(level, "level0");
    EXPECT_EQ(assets, "sharedassets1.assets");
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(CanStreamedLevelBeLoaded("Arena Hall"));

    struct Case
    {
        const char* name;
        int index;
    } failures[] = {{"", 5}, {"Nowhere", -1}, {"", 0}};
    for (const Case& c : failures)
    {
        EXPECT_FALSE(GetLevelPathName(c.name, c.index, level, assets, index));
        EXPECT_EQ(index, -1);
        EXPECT_TRUE(level.empty());
    }
    // Index 0 is "mainData", which this folder lacks.
    EXPECT_EQ(capture.Count("Level '' (5) couldn't be loaded because it has not been added to the build settings.\n"
                            "To add a level to the build settings use the menu File->Build Settings..."),
              1u);
    EXPECT_EQ(capture.Count("Level 'Nowhere' (-1) couldn't be loaded"), 1u);
    EXPECT_EQ(capture.Count("Level '' (0) couldn't be loaded"), 1u);
    EXPECT_FALSE(CanStreamedLevelBeLoaded("Nowhere"));
}

TEST_F(LevelLoadingTest, BundleLevelByNameAndKeptObjects)
{
    OutputCapture capture;
    // A level provided by an asset bundle: a stream loaded externally under "BuildPlayer-Arena".
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteSerializedFile(bytes, {}, {}, SerializedFileWriteOptions()));
    std::vector<uint8_t> block(kSerializedFileMemoryBlockSize, 0);
    std::copy(bytes.begin(), bytes.end(), block.begin());
    uint8_t* blocks[] = {block.data()};
    ASSERT_TRUE(GetPersistentManager()->LoadStreamFromMemory("BuildPlayer-Arena", blocks, bytes.size(), 0));

    std::string level, assets;
    int index = 0;
    ASSERT_TRUE(GetLevelPathName("Arena", -1, level, assets, index));
    EXPECT_EQ(level, "BuildPlayer-Arena");
    EXPECT_EQ(assets, "BuildPlayer-Arena.sharedAssets");
    EXPECT_EQ(index, -1);

    GameObject* keeper = CreateGameObject("Keeper", "Transform", nullptr);
    GameObject* child = CreateGameObject("Child", "Transform", nullptr);
    child->QueryTransform()->SetParent(keeper->QueryTransform());
    GameObject* flagged = CreateGameObject("Flagged", "Transform", nullptr);
    flagged->Object::SetHideFlags(4);
    GameObject* dropped = CreateGameObject("Dropped", "Transform", nullptr);
    GameObject* scene = CreateGameObject("Scene", "Transform", nullptr);
    const int sceneID = scene->GetInstanceID();
    DontDestroyOnLoad(keeper);
    DontDestroyOnLoad(flagged);
    DontDestroyOnLoad(dropped);
    DontDestroyOnLoad(nullptr);
    DestroyObjectImmediate(dropped);
    EXPECT_EQ(GetDontDestroyOnLoadObjects().size(), 3u);

    AwakeQueue queue(kMemDynamicArray);
    LoadLevel(index, level, queue);

    EXPECT_EQ(GetLoadedLevel(), -1);
    EXPECT_EQ(GetLoadedLevelName(), "Arena");
    EXPECT_EQ(FindLoadedObject(sceneID), nullptr);
    ASSERT_NE(FindLoadedObject(child->GetInstanceID()), nullptr);
    EXPECT_EQ(child->QueryTransform()->GetParent(), keeper->QueryTransform());
    // The flag is back as it was on every kept object.
    EXPECT_EQ(keeper->GetHideFlags() & 4, 0);
    EXPECT_EQ(keeper->QueryTransform()->GetHideFlags() & 4, 0);
    EXPECT_EQ(child->GetHideFlags() & 4, 0);
    EXPECT_EQ(flagged->GetHideFlags() & 4, 4);
    // The destroyed kept object is gone from the list.
    EXPECT_EQ(GetDontDestroyOnLoadObjects().size(), 2u);
    EXPECT_TRUE(capture.PrintedContains("UnloadTime: "));

    GetPersistentManager()->UnloadStream("BuildPlayer-Arena");
    DestroyObjectImmediate(keeper);
    DestroyObjectImmediate(flagged);
}

LightmapSettings* MakeLightmaps(int count, int mode)
{
    LightmapSettings* settings = CreateObjectFromCode<LightmapSettings>();
    std::vector<LightmapData> lightmaps((size_t)count);
    settings->SetLightmaps(lightmaps);
    settings->SetLightmapsMode(mode);
    return settings;
}

TEST_F(LevelLoadingTest, AdditiveLevelAppendsLightmapsAndShiftsOnlyRealIndices)
{
    OutputCapture capture;
    LightmapSettings* current = MakeLightmaps(3, 1);
    SetManagerSlot(kLightmapSettings, current);
    LightmapSettings* loaded = MakeLightmaps(2, 2);
    const int loadedID = loaded->GetInstanceID();

    AwakeQueue queue(kMemDynamicArray);
    queue.Add(*loaded);
    struct Case
    {
        int before, after;
    } cases[] = {{0, 3}, {1, 4}, {250, 253}, {251, 255}, {253, 255}, {254, 254}, {255, 255}};
    std::vector<GameObject*> objects;
    std::vector<Renderer*> renderers;
    for (const Case& c : cases)
    {
        GameObject* go = CreateGameObject("Lit", "Transform", "MeshRenderer", nullptr);
        Renderer* renderer = dynamic_pptr_cast<Renderer>(go->FindComponentByClass(kClassMeshRenderer));
        ASSERT_NE(renderer, nullptr);
        renderer->SetLightmapIndex(c.before);
        queue.Add(*renderer);
        objects.push_back(go);
        renderers.push_back(renderer);
    }

    LoadLevelAdditive("additive level", queue);

    for (size_t i = 0; i < renderers.size(); ++i)
        EXPECT_EQ(renderers[i]->GetLightmapIndex(), cases[i].after) << cases[i].before;
    EXPECT_EQ(current->GetLightmaps().size(), 5u);
    EXPECT_EQ(FindLoadedObject(loadedID), nullptr);
    EXPECT_EQ(capture.Count("The loaded level has a different lightmaps mode than the current one. Current: Dual "
                            "Lightmaps. Loaded: Directional Lightmaps. Will use: Dual Lightmaps."),
              1u);
    for (GameObject* go : objects)
        DestroyObjectImmediate(go);
}

TEST(LightmapSettingsLimit, AppendingPastTheLimitKeepsWhatFits)
{
    OutputCapture capture;
    LightmapSettings* settings = MakeLightmaps(250, 1);
    settings->AppendLightmaps(std::vector<LightmapData>(10));
    EXPECT_EQ(settings->GetLightmaps().size(), 254u);
    EXPECT_EQ(capture.Count("Can't append 10 lightmaps, since that would exceed the 254 lightmaps limit. Appending "
                            "only 4 lightmaps."),
              1u);
    // Full: nothing more fits.
    settings->AppendLightmaps(std::vector<LightmapData>(3));
    EXPECT_EQ(settings->GetLightmaps().size(), 254u);
    EXPECT_EQ(capture.Count("Can't append 3 lightmaps, since that would exceed the 254 lightmaps limit. Appending "
                            "only 0 lightmaps."),
              1u);
    EXPECT_EQ(settings->GetTextureIds().size(), 254u * 3);
    DeleteObjectNow(settings);
}

TEST(LightmapSettingsLimit, TextureIdTableHoldsThreeIdsPerEntry)
{
    Texture2D* texture = CreateObjectFromCode<Texture2D>();
    LightmapSettings* settings = CreateObjectFromCode<LightmapSettings>();
    LightmapData data;
    data.lightmap = texture->GetInstanceID();
    data.indirectLightmap = 123456789; // resolves to nothing
    settings->SetLightmaps({data, LightmapData()});
    EXPECT_EQ(settings->GetTextureIds(),
              (std::vector<int>{texture->GetTextureID(), 0, 0, 0, 0, 0}));
    EXPECT_NE(texture->GetTextureID(), 0);
    settings->SetLightmapsMode(1);
    settings->SetUseDualLightmapsInForward(true);
    EXPECT_TRUE(settings->UseDualLightmapsInForward());
    settings->SetLightmapsMode(0);
    EXPECT_FALSE(settings->UseDualLightmapsInForward());
    DeleteObjectNow(settings);
    DeleteObjectNow(texture);
}
} // namespace
