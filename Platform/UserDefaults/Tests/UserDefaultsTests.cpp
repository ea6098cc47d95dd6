#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "Platform/UserDefaults/UserDefaultsPlayerPrefs.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
class UserDefaultsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vexil-defaults-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
        m_Path = m_Folder + "/Preferences/test.plist";
        SetLogOutputHook(&CaptureLog);
        s_Log.clear();
    }
    void TearDown() override
    {
        SetLogOutputHook(nullptr);
        SetPlayerPrefsStore(nullptr);
        std::string command = "rm -rf '" + m_Folder + "'";
        ASSERT_EQ(system(command.c_str()), 0);
    }
    static int CaptureLog(int, const char* format, va_list args)
    {
        char buffer[2048];
        vsnprintf(buffer, sizeof(buffer), format, args);
        s_Log += buffer;
        return 0;
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void WriteFile(const std::string& path, const std::string& content)
    {
        std::string command = "mkdir -p '" + m_Folder + "/Preferences'";
        ASSERT_EQ(system(command.c_str()), 0);
        std::ofstream out(path, std::ios::binary);
        out << content;
    }

    std::string m_Folder;
    std::string m_Path;
    static std::string s_Log;
};
std::string UserDefaultsTest::s_Log;
} // namespace

TEST_F(UserDefaultsTest, PreferencesSurviveReopeningAndFollowTheKeyAndTypeRules)
{
    {
        UserDefaults defaults(m_Path);
        UserDefaultsPlayerPrefsStore store(defaults);
        SetPlayerPrefsStore(&store);
        EXPECT_TRUE(PrefsSetString("player@name", "Ada"));
        PrefsSetString("score", "12");
        PrefsSetString("gone", "x");
        PrefsDeleteKey("gone");
        defaults.SetInteger("level", 7);
        defaults.SetInteger("negative", -3);
        defaults.SetReal("ratio", 0.5);
        SetBoolPreference("StatsDone", true);
        PrefsSave();
        SetPlayerPrefsStore(nullptr);
    }
    EXPECT_EQ(access((m_Path + ".tmp").c_str(), F_OK), -1) << "the temporary file is renamed over the target";

    UserDefaults defaults(m_Path);
    UserDefaultsPlayerPrefsStore store(defaults);
    SetPlayerPrefsStore(&store);
    EXPECT_FALSE(defaults.WasReset());
    EXPECT_EQ(PrefsGetString("player_name", "-"), "Ada") << "an at sign and an underscore name the same value";
    EXPECT_EQ(PrefsGetString("player@name", "-"), "Ada");
    EXPECT_EQ(PrefsGetString("gone", "-"), "-");
    EXPECT_TRUE(GetBoolPreference("StatsDone", false));

    struct IntCase
    {
        const char* key;
        int expected;
    } intCases[] = {
        {"level", 7},     // an integer from another writer
        {"negative", -3}, // keeps its sign
        {"ratio", 99},    // a floating-point number gives the default
        {"score", 99},    // a string written by the store is not an integer
        {"missing", 99},
    };
    for (const IntCase& c : intCases)
        EXPECT_EQ(PrefsGetInt(c.key, 99), c.expected) << c.key;
    EXPECT_EQ(PrefsGetString("level", "-"), "-") << "a number is not read as its text";
    EXPECT_EQ(s_Log, "");
}

TEST_F(UserDefaultsTest, CorruptFileIsReportedMovedAsideAndReplacedByAnEmptyStore)
{
    const char* contents[] = {
        "\x01\x02 not a property list",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><strin",
        "<plist version=\"1.0\"><array><string>x</string></array></plist>",
        "bplist00\xff\xff\xff\xff",
    };
    for (const char* content : contents)
    {
        WriteFile(m_Path, content);
        s_Log.clear();
        {
            UserDefaults defaults(m_Path);
            EXPECT_TRUE(defaults.WasReset()) << content;
            EXPECT_EQ(defaults.ValueForKey("a"), nullptr);
            EXPECT_NE(s_Log.find("corrupt"), std::string::npos) << content;
            EXPECT_EQ(ReadFile(m_Path + ".corrupt"), content) << "the old bytes are kept aside";
            defaults.SetString("fresh", "1");
        }
        UserDefaults reopened(m_Path);
        EXPECT_FALSE(reopened.WasReset());
        EXPECT_NE(reopened.ValueForKey("fresh"), nullptr);
    }
}

TEST_F(UserDefaultsTest, StringWithAZeroByteFromTheFileIsReadWhole)
{
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "name", plist_new_string("player"));
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    plist_free(root);
    std::string file(bytes, length);
    free(bytes);
    // The six bytes of "player" (an ASCII string of six) become a UTF-16 string of three: "A", a zero and "B".
    size_t at = file.find("Vplayer");
    ASSERT_NE(at, std::string::npos);
    file.replace(at, 7, std::string("\x63\0A\0\0\0B", 7));
    WriteFile(m_Path, file);

    UserDefaults defaults(m_Path);
    UserDefaultsPlayerPrefsStore store(defaults);
    EXPECT_FALSE(defaults.WasReset());
    std::string value;
    EXPECT_TRUE(store.GetString("name", value));
    EXPECT_EQ(value, std::string("A\0B", 3));
}

TEST_F(UserDefaultsTest, FailedWriteKeepsThePreviousFileAndTheValuesInMemory)
{
    {
        UserDefaults defaults(m_Path);
        defaults.SetString("kept", "old");
        ASSERT_TRUE(defaults.Synchronize());
    }
    const std::string before = ReadFile(m_Path);
    UserDefaults defaults(m_Path);
    defaults.SetString("kept", "new");
    // A folder in place of the temporary file makes the write fail.
    ASSERT_EQ(mkdir((m_Path + ".tmp").c_str(), 0755), 0);
    EXPECT_FALSE(defaults.Synchronize());
    EXPECT_NE(s_Log.find("could not be written"), std::string::npos);
    EXPECT_EQ(ReadFile(m_Path), before);
    ASSERT_EQ(rmdir((m_Path + ".tmp").c_str()), 0);
    EXPECT_TRUE(defaults.Synchronize()) << "the change is still pending and written by the next save";
    EXPECT_NE(ReadFile(m_Path).find("new"), std::string::npos);
}
