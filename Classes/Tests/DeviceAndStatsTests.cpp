// Device information, the hardware statistics report, the program entry's flags and the player's options.
#include "Classes/DeferredScriptEvents.h"
#include "Classes/DeviceInfo.h"
#include "Classes/HardwareStats.h"
#include "Classes/PlayerOptions.h"
#include "Classes/ProgramEntry.h"
#include "Platform/AppKit/DeviceProfile.h"
#include "Platform/Foundation/Foundation.h"
#include "Runtime/Download/WWW.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>

TEST(DeviceInfo, GenerationFromTheMachineModel)
{
    struct Case
    {
        const char* model;
        int generation;
    } cases[] = {
        {"iPhone2,1", 3},  {"iPhone3,3", 8},   {"iPhone4,1", 11},  {"iPhone6,2", 18}, {"iPod1,1", 4},
        {"iPod4,1", 9},    {"iPod5,1", 14},    {"iPad1,1", 7},     {"iPhone5,2", 13}, {"iPhone5,3", 17},
        {"iPad2,4", 10},   {"iPad2,5", 15},    {"iPad3,3", 12},    {"iPad3,4", 16},   {"iPad4,3", 19},
        {"iPad4,4", 20},   {"iPhone7,1", 10001}, {"iPad9,9", 10002}, {"iPod9,1", 10003}, {"x86_64", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceGenerationForModel(c.model), c.generation) << c.model;
}

TEST(DeviceInfo, LanguageCodesAndScreenDensity)
{
    struct Case
    {
        const char* language;
        int code;
    } cases[] = {{"pt-PT", 28}, {"zh-Hans", 6}, {"EN", 10}, {"nb", 26}, {"iw", 17}, {"hr", 31},
                 {"in", 20},    {"vi", 39},     {"xx", 40}, {"e", 40},  {"", 40}};
    for (const Case& c : cases)
        EXPECT_EQ(SystemLanguageForCode(c.language), c.code) << c.language;

    EXPECT_FLOAT_EQ(ScreenDPIFor("iPad2,5", 15, 2.0f), 326.0f);
    EXPECT_FLOAT_EQ(ScreenDPIFor("iPhone5,1", 13, 2.0f), 320.0f);
    EXPECT_FLOAT_EQ(ScreenDPIFor("iPad3,1", 12, 1.0f), 130.0f);
    EXPECT_FLOAT_EQ(ScreenDPIFor("x86_64", 0, 1.0f), 160.0f);
}

TEST(DeviceInfo, ProfileAnswersAndTheDeviceIdentifierRule)
{
    char pattern[] = "/tmp/vexil-device-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    SetHomeFolder(pattern);
    ResetIdentifierForVendorCache();

    DeviceProfile profile;
    profile.systemName = "Linux";
    profile.systemVersion = "7.0.4";
    profile.machineModel = "x86_64";
    profile.preferredLanguages = {"ja-JP", "en"};
    SetDeviceProfile(profile);
    ResetDeviceInfoCaches();
    SetOsVersionFlagsFor(profile.systemVersion);

    EXPECT_EQ(GetOperatingSystemText(), "Linux 7.0.4");
    EXPECT_EQ(GetSystemLanguage(), 22);
    EXPECT_EQ(GetDeviceGeneration(), 0);
    EXPECT_EQ(GetCpuArchitectureName(), "x86_64");
    EXPECT_GT(GetPhysicalMemoryMB(), 0);
    EXPECT_TRUE(IsSystemVersionInRange("7.0", "8.0"));
    EXPECT_FALSE(IsSystemVersionInRange("4.2", "7.0"));
    EXPECT_EQ(GetAdvertisingIdentifier(), nullptr);
    EXPECT_FALSE(IsAdvertisingTrackingEnabled());
    // From 7.0 on the device identifier is the vendor identifier, which is kept across runs.
    EXPECT_EQ(GetDeviceUniqueIdentifier(), GetVendorIdentifier());
    EXPECT_EQ(GetDocumentsPath(), std::string(pattern) + "/Documents");

    // Before 7.0: the MD5 of the link-level address when the machine has one, else the vendor identifier.
    profile.systemVersion = "6.1.3";
    SetDeviceProfile(profile);
    ResetDeviceInfoCaches();
    SetOsVersionFlagsFor(profile.systemVersion);
    uint8_t address[6];
    if (GetLinkLevelAddress(profile.linkInterface, address))
        EXPECT_EQ(GetDeviceUniqueIdentifier().size(), 32u);
    else
        EXPECT_EQ(GetDeviceUniqueIdentifier(), GetVendorIdentifier());

    // Any interface with a hardware address: the identifier is the MD5 of its address text.
    profile.linkInterface = "";
    SetDeviceProfile(profile);
    ResetDeviceInfoCaches();
    if (GetLinkLevelAddress("", address))
    {
        char text[18];
        snprintf(text, sizeof(text), "%02X:%02X:%02X:%02X:%02X:%02X", address[0], address[1], address[2], address[3],
                 address[4], address[5]);
        uint8_t digest[kMD5DigestLength];
        ASSERT_TRUE(ComputeMD5(text, 17, digest));
        EXPECT_EQ(GetDeviceUniqueIdentifier(), BytesToHexLower(digest, kMD5DigestLength));
    }
    uint8_t none[6];
    EXPECT_FALSE(GetLinkLevelAddress("no-such-interface0", none));

    ResetDeviceProfile();
    ResetDeviceInfoCaches();
    ResetIdentifierForVendorCache();
    EXPECT_EQ(system((std::string("rm -rf '") + pattern + "'").c_str()), 0);
}

TEST(ProgramEntry, VersionFlagsUseNumericComparison)
{
    struct Case
    {
        const char* version;
        bool f42, f43, f50, f60, f70;
    } cases[] = {
        {"7.0.4", true, true, true, true, true},    {"6.1.3", true, true, true, true, false},
        {"4.2", true, false, false, false, false},  {"4.10", true, true, false, false, false},
        {"3.1.3", false, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        SetOsVersionFlagsFor(c.version);
        EXPECT_EQ(gIOS42OrLater, c.f42) << c.version;
        EXPECT_EQ(gIOS43OrLater, c.f43) << c.version;
        EXPECT_EQ(gIOS50OrLater, c.f50) << c.version;
        EXPECT_EQ(gIOS60OrLater, c.f60) << c.version;
        EXPECT_EQ(gIOS70OrLater, c.f70) << c.version;
    }
}

TEST(ProgramEntry, EngineSwitchesAreWholeArgumentsInAnyCase)
{
    struct Case
    {
        std::vector<const char*> args;
        bool batch, automated;
    } cases[] = {
        {{"p", "-BatchMode"}, true, false},
        {{"p", "-batchmodex"}, false, false},
        {{"p", "--frames", "3", "-automated"}, false, true},
        {{"p", "-batchmode", "--bundle", "b"}, true, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(EnginePreInit(int(c.args.size()), c.args.data()), 1);
        EXPECT_EQ(IsBatchmode(), c.batch) << c.args[1];
        EXPECT_EQ(IsAutomated(), c.automated) << c.args[1];
    }
    const char* none[] = {"p"};
    EnginePreInit(1, none);
}

TEST(ProgramEntry, NativeEntryPointTableIsNamedInFamilyOrder)
{
    ASSERT_EQ(GetNativeEntryPointCount(), 75u);
    EXPECT_STREQ(GetNativeEntryPoint(0).name, "OfferWallGetNSTemporaryDirectoryPath_");
    EXPECT_STREQ(GetNativeEntryPoint(49).name, "KrelInitialize_");
    EXPECT_STREQ(GetNativeEntryPoint(58).name, "_setConfig");
    EXPECT_STREQ(GetNativeEntryPoint(74).name, "_WebViewPlugin_SetFrame");
    int available = -1, missing = -1;
    EXPECT_EQ(CheckNativeEntryPoints(&available, &missing), 0);
    EXPECT_EQ(available + missing, 75);
}

TEST(PlayerOptions, OptionsAndTheirErrors)
{
    struct Case
    {
        std::vector<const char*> args;
        std::string bundle, home;
        long frames;
        PlayerOptions::Clock clock;
        std::vector<std::string> warnings;
    } cases[] = {
        {{"p", "--bundle", "/b", "--home=/h", "--frames", "12"}, "/b", "/h", 12, PlayerOptions::kClockDefault, {}},
        {{"p", "-batchmode", "--clock", "virtual", "-automated"}, "", "", 0, PlayerOptions::kClockVirtual, {}},
        {{"p", "--frames", "0"}, "", "", 0, PlayerOptions::kClockDefault,
         {"--frames needs a whole number of at least 1, not \"0\""}},
        {{"p", "--frames=7x"}, "", "", 0, PlayerOptions::kClockDefault,
         {"--frames needs a whole number of at least 1, not \"7x\""}},
        {{"p", "--colour", "stray", "--bundle"}, "", "", 0, PlayerOptions::kClockDefault,
         {"unknown option --colour", "unexpected argument stray", "--bundle needs a value"}},
        {{"p", "--clock=fast", "--home="}, "", "", 0, PlayerOptions::kClockDefault,
         {"--clock takes real or virtual, not \"fast\"", "--home needs a value"}},
    };
    for (const Case& c : cases)
    {
        PlayerOptions options = ParsePlayerOptions(int(c.args.size()), c.args.data());
        EXPECT_EQ(options.bundlePath, c.bundle);
        EXPECT_EQ(options.homePath, c.home);
        EXPECT_EQ(options.frameLimit, c.frames);
        EXPECT_EQ(options.clock, c.clock);
        EXPECT_EQ(options.warnings, c.warnings);
    }
}

// ---- Hardware statistics report ---------------------------------------------------------------------------------

TEST(HardwareStats, EscapingAndVersionCleanUp)
{
    EXPECT_EQ(UrlEscapeForStats("iPhone OS 6.1"), "iPhone+OS+6.1");
    EXPECT_EQ(UrlEscapeForStats("a/b"), "a%2fb");
    EXPECT_EQ(UrlEscapeForStats("@&;:<>=?\"'/\\!#%+"), "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b");
    EXPECT_EQ(UrlEscapeForStats(std::string("\x01\x7f\xc3\xa9-_.~", 8)), "%01%7f%c3%a9-_.~");

    EXPECT_EQ(CleanGfxVersionText("OpenGL ES 2.0 IMGSGX543-73.16", "IMGSGX543-73.16"), "OpenGL ES 2.0");
    EXPECT_EQ(CleanGfxVersionText("X driver", "X"), "X driver");   // position 0
    EXPECT_EQ(CleanGfxVersionText("aX driver", "X"), "aX driver"); // position 1
    EXPECT_EQ(CleanGfxVersionText("ab X", "Y"), "ab X");
    EXPECT_EQ(HardwareStatsFlags(0, true, false), (1u << 24) | (1u << 11) | 0xC0u);
    EXPECT_EQ(HardwareStatsFlags(0x05, false, true), (1u << 25) | (1u << 11) | 0xC5u);
}

TEST(HardwareStats, ReportFieldsInOrder)
{
    HardwareStatsInputs in;
    in.operatingSystem = "Linux 6.1";
    in.cpuName = "x86_64";
    in.gfxRenderer = "llvmpipe";
    in.gfxVendor = "Mesa";
    in.gfxVersion = "OpenGL ES 3.2 Mesa 22.3.6";
    in.gfxDriver = "Mesa 22.3.6";
    in.cpuCount = 8;
    in.ramMB = 24000;
    in.vramMB = 511.9f;
    in.screenWidth = 960;
    in.screenHeight = 640;
    in.flags = HardwareStatsFlags(0, true, false);
    in.appId = "com.example.game";
    in.deviceId = "0123";
    in.model = "x86_64";
    in.buildVersion = "";
    std::string body = BuildHardwareStatsReport(in);
    std::string expectedHash = HardwareStatsHash(in);
    EXPECT_EQ(expectedHash.size(), 32u);
    EXPECT_EQ(body, "os=Linux+6.1&cpu=x86_64&gfxname=llvmpipe&gfxvendor=Mesa&gfxversion=OpenGL+ES+3.2"
                    "&gfxdriver=Mesa+22.3.6&cpucount=8&ram=24000&vram=511&screen=960+x+640&platform=8&flags=16779456"
                    "&hash=" + expectedHash +
                        "&appId=com.example.game&uuid=0123&model=x86_64&adtrack=0&vexil=4.3.4f1&build=0.0.0");
    in.advertisingId = "AD";
    EXPECT_NE(BuildHardwareStatsReport(in).find("&model=x86_64&adid=AD&adtrack=0"), std::string::npos);
    // The hash covers the cleaned version: changing only the driver's place keeps the same hash.
    HardwareStatsInputs moved = in;
    moved.gfxVersion = "OpenGL ES 3.2";
    moved.gfxDriver = "";
    EXPECT_EQ(HardwareStatsHash(moved), expectedHash);
}

namespace
{
bool s_StatsEnabled = true;
int s_Posts = 0;
std::string s_PostedUrl;

struct NullDownload : WWW
{
    NullDownload() : WWW(false, 0, 0) {}
    const uint8_t* GetData() override { return nullptr; }
    const uint8_t* GetPartialData() override { return nullptr; }
    size_t GetSize() override { return 0; }
    size_t GetPartialSize() override { return 0; }
    double GetETA() override { return 0; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override {}
    float GetProgress() override { return 0; }
    float GetUploadProgress() override { return 0; }
    const char* GetError() override { return nullptr; }
    const char* GetUrl() override { return ""; }
    bool HasDownloaded() override { return false; }
    void BlockUntilDone() override {}
    int GetType() override { return kWWWTypePlatform; }
    bool IsDownloadingDone() override { return false; }
};

WWW* RecordPost(const std::string& url, const std::string& body)
{
    ++s_Posts;
    s_PostedUrl = url;
    EXPECT_EQ(body.compare(0, 3, "os="), 0);
    return new NullDownload();
}
} // namespace

TEST(HardwareStats, SentOnceOnlyWhenInteractiveEnabledAndAnAddressIsSet)
{
    HardwareStatsEnvironment environment;
    environment.isStatisticsEnabled = [] { return s_StatsEnabled; };
    environment.collect = [](HardwareStatsInputs& inputs) { inputs.operatingSystem = "Linux"; };
    environment.post = RecordPost;
    SetHardwareStatsEnvironment(environment);
    GetMemoryPlayerPrefsStore().Clear();
    const char* interactive[] = {"p"};
    const char* batch[] = {"p", "-batchmode"};

    struct Step
    {
        const char* what;
        const char** args;
        int argc;
        bool enabled;
        const char* endpoint;
        const char* storedMarker; // null: no value stored before the call
        int posts;
        const char* markerAfter;
    } steps[] = {
        {"no address: nothing, no marker", interactive, 1, true, "", nullptr, 0, ""},
        {"batch mode: nothing", batch, 2, true, "http://127.0.0.1:9/HWStats.cgi", nullptr, 0, ""},
        {"disabled: nothing", interactive, 1, false, "http://127.0.0.1:9/HWStats.cgi", nullptr, 0, ""},
        {"other marker text counts as false", interactive, 1, true, "http://127.0.0.1:9/HWStats.cgi", "maybe", 1,
         "yes"},
        {"second launch: already done", interactive, 1, true, "http://127.0.0.1:9/HWStats.cgi", "yes", 0, "yes"},
        {"marker no: sent", interactive, 1, true, "https://127.0.0.1:9/HWStats.cgi", "no", 1, "yes"},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        GetMemoryPlayerPrefsStore().Clear();
        if (step.storedMarker)
            PrefsSetString("StatsDone", step.storedMarker);
        SetCommandLine(step.argc, step.args);
        s_StatsEnabled = step.enabled;
        EXPECT_TRUE(SetHardwareStatsEndpoint(step.endpoint));
        s_Posts = 0;
        WWW* slot = nullptr;
        ReportHardwareStats(&slot);
        EXPECT_EQ(s_Posts, step.posts);
        EXPECT_EQ(slot != nullptr, step.posts == 1);
        if (step.posts)
        {
            EXPECT_EQ(s_PostedUrl, step.endpoint);
        }
        EXPECT_EQ(PrefsGetString("StatsDone", ""), step.markerAfter);
        ReleaseHardwareStatsRequest(&slot);
        EXPECT_EQ(slot, nullptr);
    }
    EXPECT_FALSE(SetHardwareStatsEndpoint("file:///etc/passwd"));
    EXPECT_EQ(GetHardwareStatsEndpoint(), "");
    SetHardwareStatsEnvironment(HardwareStatsEnvironment());
    SetCommandLine(1, interactive);
    GetMemoryPlayerPrefsStore().Clear();
}

TEST(ProgramEntry, ClosedStandardOutputIsUnusable)
{
    fflush(stdout);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        close(STDOUT_FILENO);
        _exit(IsStandardOutputUsable() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
