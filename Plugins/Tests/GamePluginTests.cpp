// The game plug-in's entry points, its keychain store and its battery notifier.
#include "Platform/Foundation/Foundation.h"
#include "Platform/Keychain/Keychain.h"
#include "Plugins/BatteryNotify.h"
#include "Plugins/GamePlugin.h"
#include "Plugins/KeychainAccess.h"
#include "Plugins/Tests/PluginTestSupport.h"
#include "Runtime/Utilities/LogAssert.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace
{
std::string s_Log;

int CaptureLog(int, const char* format, va_list args)
{
    char buffer[4096];
    vsnprintf(buffer, sizeof(buffer), format, args);
    s_Log += buffer;
    return 0;
}

class KeychainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_PreviousHome = GetHomeFolder();
        SetHomeFolder(m_Folder.Path());
        s_Log.clear();
        SetLogOutputHook(CaptureLog);
    }
    void TearDown() override
    {
        SetLogOutputHook(nullptr);
        SetKeychainFileSystem(nullptr);
        SetHomeFolder(m_PreviousHome);
    }

    // GetKeyChain_ as managed code sees it: a new C buffer, or null.
    static std::string Get(const char* key, bool* found = nullptr)
    {
        char* value = GetKeyChain_(key);
        if (found)
            *found = value != nullptr;
        std::string text = value ? value : "<null>";
        free(value);
        return text;
    }

    TemporaryFolder m_Folder;
    std::string m_PreviousHome;
};

// A disk that takes no new files.
class FullDisk : public KeychainFileSystem
{
public:
    int Open(const char* path, int flags, mode_t mode) override
    {
        if ((flags & O_CREAT) != 0)
        {
            errno = ENOSPC;
            return -1;
        }
        return KeychainFileSystem::Open(path, flags, mode);
    }
};
} // namespace

TEST_F(KeychainTest, SetTwiceKeepsOneItemWithTheSecondValueAndDeleteRemovesIt)
{
    SetKeyChain_("uuid", "first");
    SetKeyChain_("uuid", "second");
    SetKeyChain_("other", "x");
    EXPECT_EQ(Get("uuid"), "second");

    std::ifstream file(KeychainFilePath(), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    std::vector<std::pair<std::string, std::string>> items;
    ASSERT_TRUE(ParseKeychainFile(bytes.str(), &items));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], std::make_pair(std::string("uuid"), std::string("second")));

    // A null value deletes; a missing item reads as null (the store reports it as not found).
    SetKeyChain_("uuid", nullptr);
    bool found = true;
    EXPECT_EQ(Get("uuid", &found), "<null>");
    EXPECT_FALSE(found);
    std::string data;
    EXPECT_EQ(KeychainCopyItem("uuid", &data), kKeychainItemNotFound);
    EXPECT_EQ(Get("other"), "x");
}

TEST_F(KeychainTest, ItemsLiveInAPrivateFileThatSurvivesARestart)
{
    SetKeyChain_("account", "s3cret-token");
    struct stat info;
    ASSERT_EQ(stat(KeychainFilePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A restart reads the file again; nothing is cached in the process.
    SetHomeFolder(m_Folder.Path() + "/elsewhere");
    EXPECT_EQ(Get("account"), "<null>");
    SetHomeFolder(m_Folder.Path());
    EXPECT_EQ(Get("account"), "s3cret-token");
    EXPECT_EQ(s_Log.find("s3cret"), std::string::npos);
}

TEST_F(KeychainTest, AFailedWriteIsReportedWithoutTheValueAndKeepsTheOldItem)
{
    ASSERT_TRUE(BravixKeychainAccess::StandardKeychainAccess().SetString("old-id", "installation"));
    FullDisk full;
    SetKeychainFileSystem(&full);
    EXPECT_FALSE(BravixKeychainAccess::StandardKeychainAccess().SetString("new-id", "installation"));
    EXPECT_NE(s_Log.find("installation"), std::string::npos);
    EXPECT_NE(s_Log.find("errSecNotAvailable"), std::string::npos);
    EXPECT_EQ(s_Log.find("new-id"), std::string::npos);
    SetKeychainFileSystem(nullptr);
    EXPECT_EQ(Get("installation"), "old-id");
}

TEST_F(KeychainTest, ValuesThatAreNotTextAndDamagedFilesReadAsNull)
{
    ASSERT_EQ(KeychainAddItem("bytes", std::string("\xff\xfe", 2)), kKeychainSuccess);
    EXPECT_EQ(Get("bytes"), "<null>");

    // A file cut short is refused as a whole, not read past its end: it is set aside and the store starts empty.
    std::ofstream(KeychainFilePath(), std::ios::binary | std::ios::trunc) << std::string("VXKC\x01\0\0\0\x05\0\0\0", 12);
    std::string data;
    EXPECT_EQ(KeychainCopyItem("bytes", &data), kKeychainItemNotFound);
    EXPECT_EQ(Get("bytes"), "<null>");
}

TEST(KeychainErrors, StatusTextsAndDescriptions)
{
    struct
    {
        KeychainStatus status;
        const char* text;
    } cases[] = {{0, "No error"},           {-4, "errSecUnimplemented"},      {-50, "errSecParam"},
                 {-108, "errSecAllocate"},  {-25291, "errSecNotAvailable"},   {-25293, "errSecAuthFailed"},
                 {-25299, "errSecDuplicateItem"}, {-25300, "errSecItemNotFound"},
                 {-25308, "errSecInteractionNotAllowed"}, {-26275, "errSecDecode"}, {-1, "No error"}};
    for (const auto& c : cases)
        EXPECT_STREQ(BravixKeychainAccess::ErrorMessageFromStatus(c.status), c.text) << c.status;
    KeychainError error = BravixKeychainAccess::ErrorFromStatus(-25300, "SecItemCopyMatching with key k");
    EXPECT_EQ(error.code, -25300);
    EXPECT_EQ(error.description, "Error while calling SecItemCopyMatching with key k: errSecItemNotFound");
}

TEST(GamePlugin, ByteCountInShiftJIS)
{
    struct
    {
        const char* text;
        int32_t bytes;
    } cases[] = {
        {"abc", 3},
        {"", 0},
        {"\xe5\x85\xa8\xe8\xa7\x92", 4},        // two full-width characters
        {"a\xef\xbd\xb1", 2},                   // a half-width katakana takes one byte
        {"\xf0\x9f\x98\x80", 0},                // an emoji has no Shift JIS form
        {"ab\xff", 0},                          // not UTF-8
        {"\xc0\xaf", 0},                        // an overlong form
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetByteCount_(c.text), c.bytes) << c.text;
    EXPECT_EQ(GetByteCount_(nullptr), 0);
}

TEST(GamePlugin, ClipboardAnswersAsAMessageOnlyWhenItHoldsText)
{
    TakeQueuedMessages();
    CopyClipboard_("");
    GetClipboard_();
    EXPECT_TRUE(TakeQueuedMessages().empty());
    CopyClipboard_("pass phrase");
    GetClipboard_();
    EXPECT_EQ(TakeQueuedMessages(), (std::vector<SentMessage>{{"World2D", "GetClipboard", "pass phrase"}}));
}

TEST(GamePlugin, CopiedTextsAreNewBuffers)
{
    EXPECT_EQ(CopyNativeText(nullptr), nullptr);
    const char* source = "text";
    char* copy = CopyNativeText(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    EXPECT_STREQ(copy, "text");
    free(copy);
}

TEST(BatteryNotify, BatteryTexts)
{
    struct
    {
        float level;
        int state;
        const char* text;
    } cases[] = {
        {0.855f, kBatteryStateCharging, "1,85"},
        {1.0f, kBatteryStateUnplugged, "0,100"},
        {-1.0f, kBatteryStateUnknown, "0,-100"},
        {1.0f, kBatteryStateFull, "1,100"},
        {0.5f, kBatteryStateUnplugged, "0,50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeBatteryText(c.level, c.state), c.text);
}

TEST(BatteryNotify, TheBatteryIsTheFirstPowerSupplyOfTypeBattery)
{
    FakePowerSupply machine;
    struct
    {
        int percent;
        const char* status;
        float level;
        int state;
    } cases[] = {
        {85, "Charging", 0.85f, kBatteryStateCharging},     {100, "Full", 1.0f, kBatteryStateFull},
        {40, "Discharging", 0.4f, kBatteryStateUnplugged}, {40, "Not charging", 0.4f, kBatteryStateUnplugged},
        {7, "Unknown", 0.07f, kBatteryStateUnknown},        {140, "Charging", -1.0f, kBatteryStateCharging},
    };
    for (const auto& c : cases)
    {
        machine.Set(c.percent, c.status);
        EXPECT_FLOAT_EQ(GetDeviceBatteryLevel(), c.level) << c.percent << " " << c.status;
        EXPECT_EQ(GetDeviceBatteryState(), c.state) << c.percent << " " << c.status;
    }
    TakeQueuedMessages();
    // A machine without a battery.
    SetPowerSupplyFolder("/nonexistent-power-supplies");
    EXPECT_EQ(GetDeviceBatteryLevel(), -1.0f);
    EXPECT_EQ(GetDeviceBatteryState(), kBatteryStateUnknown);
}

TEST(BatteryNotify, ReportsAtStartAndOnEveryChangeOnceWhateverTheNumberOfTitleStarts)
{
    FakePowerSupply battery;
    battery.Set(50, "Discharging");
    TakeQueuedMessages();
    StartTitle_();
    StartTitle_();
    EXPECT_EQ(TakeQueuedMessages(), (std::vector<SentMessage>{{"World2D", "Battery", "0,50"},
                                                              {"World2D", "Battery", "0,50"}}));
    battery.Set(50, "Charging");
    EXPECT_EQ(TakeQueuedMessages(), (std::vector<SentMessage>{{"World2D", "Battery", "1,50"}}));
    battery.Set(100, "Full");
    // The level and the state changed: one report for each notification.
    EXPECT_EQ(TakeQueuedMessages(), (std::vector<SentMessage>{{"World2D", "Battery", "1,100"},
                                                              {"World2D", "Battery", "1,100"}}));
}
