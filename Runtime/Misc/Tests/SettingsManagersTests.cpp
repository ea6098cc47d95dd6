#include "Runtime/Misc/Tests/MiscTestEnvironment.h"
#include "Runtime/Serialize/Tests/LogCapture.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/PlayerPrefs.h"
#include "Runtime/Utilities/VersionNumber.h"

namespace
{
class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { m_Folder = ResetMiscTestWorld(); }
    void TearDown() override { ResetMiscTestWorld(); }
    std::string m_Folder;
};
} // namespace

TEST_F(SettingsTest, BuildSettingsLevelsAndNames)
{
    BuildSettings* settings = CreateObjectFromCode<BuildSettings>();
    EXPECT_EQ(settings->GetVersionNumber(), ParseVersionNumber("1.6.0"));
    settings->Awake(kDefaultAwakeFromLoad);
    EXPECT_EQ(settings->GetLevelFileName(0), "mainData");
    EXPECT_EQ(settings->GetLevelName(0), "");
    EXPECT_EQ(settings->GetLevelIndexByName(""), 0);

    settings->levels = {"Assets/Scenes/Start.unity", "Assets/my.scenes/Arena", "Assets/Third.level"};
    settings->runtimeClassHashes = {{4, 99u}, {1, 7u}};
    settings->m_Version = "2.3.1";
    SerializeByteArray bytes;
    WriteToBytes(*settings, bytes);
    BuildSettings* copy = CreateObjectFromCode<BuildSettings>();
    ReadFromBytes(*copy, bytes);
    copy->Awake(kDidLoadFromDisk);
    EXPECT_EQ(copy->GetLevelFileName(0), "mainData");
    EXPECT_EQ(copy->GetLevelFileName(1), "level0");
    EXPECT_EQ(copy->GetLevelFileName(2), "level1");
    EXPECT_EQ(copy->GetLevelFileName(-1), "");
    EXPECT_EQ(copy->GetLevelFileName(3), "");
    EXPECT_EQ(copy->GetLevelName(1), "Arena"); // the only "." lies in a folder name
    EXPECT_EQ(copy->GetLevelIndexByName("start"), 0);
    EXPECT_EQ(copy->GetLevelIndexByName("ARENA"), 1);
    EXPECT_EQ(copy->GetLevelIndexByName("missing"), -1);
    EXPECT_EQ(copy->GetRuntimeClassHash(4), 99u);
    EXPECT_EQ(copy->GetRuntimeClassHash(5), 0u);
    EXPECT_EQ(copy->GetVersionNumber(), ParseVersionNumber("2.3.1"));
}

TEST_F(SettingsTest, PlayerSettingsDefaultsResolutionAndClamps)
{
    PlayerSettings* settings = CreateObjectFromCode<PlayerSettings>();
    EXPECT_EQ(settings->iPhoneBundleIdentifier, "com.Company.ProductName");
    EXPECT_TRUE(settings->companyName.empty());

    struct Case
    {
        int stored;
        int read;
    } cases[] = {{1, 6}, {2, 0}, {3, 3}};
    for (const Case& c : cases)
    {
        PlayerSettings* source = CreateObjectFromCode<PlayerSettings>();
        SerializeByteArray bytes;
        WriteToBytes(*source, bytes);
        // targetResolution is the fifth int after the first (aligned) bool.
        int32_t stored = c.stored;
        memcpy(bytes.data() + 4 + 3 * 4, &stored, 4);
        PlayerSettings* copy = CreateObjectFromCode<PlayerSettings>();
        ReadFromBytes(*copy, bytes);
        EXPECT_EQ(copy->targetResolution, c.read) << c.stored;
    }

    settings->m_RenderingPath = 5;
    settings->m_ActiveColorSpace = 3;
    settings->CheckConsistency();
    EXPECT_EQ(settings->m_RenderingPath, 2);
    EXPECT_EQ(settings->m_ActiveColorSpace, 1);
    settings->m_RenderingPath = -1;
    settings->CheckConsistency();
    EXPECT_EQ(settings->m_RenderingPath, 0);

    EXPECT_EQ(GetPlayerSettingsActiveColorSpace(), -1);
    SetManagerSlot(kPlayerSettings, settings);
    GetGraphicsCaps().hasLinearColorSpace = false;
    EXPECT_EQ(GetPlayerSettingsActiveColorSpace(), 0);
    GetGraphicsCaps().hasLinearColorSpace = true;
    EXPECT_EQ(GetPlayerSettingsActiveColorSpace(), 1);
    GetGraphicsCaps().hasLinearColorSpace = false;

    LogCapture log;
    EXPECT_TRUE(settings->GetAutorotationAllowed(3));
    EXPECT_FALSE(settings->GetAutorotationAllowed(4));
    EXPECT_EQ(log.Count("orientation out of range"), 1u);
}

TEST_F(SettingsTest, PlayerSettingsStoredLayout)
{
    PlayerSettings* settings = CreateObjectFromCode<PlayerSettings>();
    settings->m_SupportedAspectRatios.aspect5by4 = false;
    TypeTree tree;
    GenerateTypeTree(*settings, tree);
    EXPECT_EQ(tree.m_Type, "PlayerSettings");
    EXPECT_EQ(tree.m_Version, 2);
    EXPECT_EQ(FindTypeTreeChild(tree, "defaultCursor")->m_Type, "PPtr<Texture2D>");
    EXPECT_EQ(FindTypeTreeChild(tree, "cursorHotspot")->m_MetaFlag & kTransferVector2AsVector3, uint32_t(kTransferVector2AsVector3));
    const TypeTree* ratios = FindTypeTreeChild(tree, "m_SupportedAspectRatios");
    ASSERT_TRUE(ratios);
    std::vector<std::string> names;
    for (const TypeTree& child : ratios->m_Children)
        names.push_back(child.m_Name);
    EXPECT_EQ(names, (std::vector<std::string>{"4:3", "5:4", "16:10", "16:9", "Others"}));
    EXPECT_EQ(ratios->m_ByteSize, 5);
    EXPECT_TRUE(FindTypeTreeChild(tree, "m_SupportedAspectRatios.Others")->m_MetaFlag & kAlignBytesFlag);
    EXPECT_TRUE(FindTypeTreeChild(tree, "Override IPod Music"));

    SerializeByteArray bytes;
    WriteToBytes(*settings, bytes);
    EXPECT_EQ(bytes.size() % 4, 0u);
    PlayerSettings* copy = CreateObjectFromCode<PlayerSettings>();
    ReadFromBytes(*copy, bytes);
    EXPECT_FALSE(copy->m_SupportedAspectRatios.aspect5by4);
    EXPECT_EQ(copy->iPhoneBundleIdentifier, "com.Company.ProductName");
    EXPECT_EQ(copy->wiiLoadingScreenBackground, ColorRGBAf(1, 1, 1, 1));

    // The old field names of the web screen size are registered for name-matching readers.
    PlayerSettings::InitializeClass();
    EXPECT_EQ(GetFieldNameConversions("PlayerSettings", "defaultScreenWidthWeb").front(), "defaultWebScreenWidth");
}

namespace
{
int g_Reloads = 0;
float g_LODBias = -1;
int g_LODMaximum = -1;
void CountReload(int) { ++g_Reloads; }
void RecordLOD(float bias, int maximum)
{
    g_LODBias = bias;
    g_LODMaximum = maximum;
}
} // namespace

TEST_F(SettingsTest, QualitySettingsClampsAndDefaults)
{
    QualitySettings* quality = CreateObjectFromCode<QualitySettings>();
    quality->Reset();
    ASSERT_EQ(quality->m_QualitySettings.size(), 6u);
    EXPECT_EQ(quality->GetCurrentIndex(), 3);
    EXPECT_EQ(quality->m_QualitySettings[5].name, "Fantastic");
    EXPECT_EQ(quality->m_QualitySettings[5].particleRaycastBudget, 4096);

    // An empty stored list yields the "Good" level only.
    quality->m_QualitySettings.clear();
    SerializeByteArray bytes;
    WriteToBytes(*quality, bytes);
    QualitySettings* empty = CreateObjectFromCode<QualitySettings>();
    ReadFromBytes(*empty, bytes);
    ASSERT_EQ(empty->m_QualitySettings.size(), 1u);
    EXPECT_EQ(empty->m_QualitySettings[0].name, "Good");
    EXPECT_EQ(empty->GetCurrentIndex(), 0);

    struct Case
    {
        int QualitySetting::*field;
        int stored;
        int kept;
    } cases[] = {
        {&QualitySetting::antiAliasing, 3, 2},   {&QualitySetting::antiAliasing, 5, 4},
        {&QualitySetting::antiAliasing, 16, 8},  {&QualitySetting::antiAliasing, 1, 0},
        {&QualitySetting::shadowCascades, 3, 2}, {&QualitySetting::shadowCascades, 0, 1},
        {&QualitySetting::blendWeights, 3, 2},   {&QualitySetting::textureQuality, 12, 10},
        {&QualitySetting::shadows, -4, 0},       {&QualitySetting::maximumLODLevel, 9, 7},
        {&QualitySetting::vSyncCount, 3, 2},     {&QualitySetting::pixelLightCount, -1, 0},
    };
    for (const Case& c : cases)
    {
        QualitySetting s;
        s.*c.field = c.stored;
        quality->m_QualitySettings.assign(1, s);
        quality->CheckConsistency();
        EXPECT_EQ(quality->m_QualitySettings[0].*c.field, c.kept) << c.stored;
    }
    for (float bias : {-1.0f, 0.0f})
    {
        QualitySetting s;
        s.lodBias = bias;
        quality->m_QualitySettings.assign(1, s);
        quality->CheckConsistency();
        EXPECT_EQ(quality->m_QualitySettings[0].lodBias, 0.0f);
    }
}

TEST_F(SettingsTest, QualitySettingsPreferenceAndApply)
{
    QualityApplyHooks hooks;
    hooks.reloadTexturesWithMipLimit = &CountReload;
    hooks.setLODParameters = &RecordLOD;
    SetQualityApplyHooks(hooks);

    QualitySettings* quality = CreateObjectFromCode<QualitySettings>();
    quality->m_QualitySettings.assign(3, QualitySetting());
    quality->m_QualitySettings[2].textureQuality = 7;
    quality->m_StrippedMaximumLODLevel = 2;
    struct Case
    {
        const char* pref;
        int index;
    } cases[] = {{"9", 2}, {"-5", 0}, {"1", 1}, {"text", 1}};
    for (const Case& c : cases)
    {
        // A stored integer is used; a stored text gives the current level.
        if (std::string(c.pref) == "text")
            PrefsSetString("VexilGraphicsQuality", c.pref);
        else
            GetMemoryPlayerPrefsStore().SetInt(PrefsKey("VexilGraphicsQuality"), std::atoi(c.pref));
        quality->Awake(kDidLoadFromDisk);
        EXPECT_EQ(quality->GetCurrentIndex(), c.index) << c.pref;
    }
    PrefsDeleteKey("VexilGraphicsQuality");
    EXPECT_EQ(g_LODMaximum, 2);

    quality->SetCurrentIndexRaw(2);
    const int before = g_Reloads;
    quality->ApplySettings();
    quality->ApplySettings();
    EXPECT_EQ(g_Reloads, before + 1);
    EXPECT_EQ(GetGlobalTextureMipLimit(), 7);
    SetQualityApplyHooks(QualityApplyHooks());
}
