#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Classes/Tests/LogCapture.h"
#include "Runtime/Export/ApplicationServices.h"
#include "Runtime/Export/WWWHeaders.h"

TEST(ApplicationServicesTest, NumericVersionPacksDigitsIntoNibbles)
{
    struct
    {
        const char* text;
        uint32_t expected;
    } cases[] = {
        {"4.3.4f1", 0x04348001u},
        {"4.3.4", 0x04348000u},     // ends before the stage letter
        {"10.1.2b3", 0x10126003u},  // two-digit major
        {"", 0u},
        {"4.3.4a12", 0x04344012u},
        {"4.3.4d123", 0x04342123u},
        {"4.3.4R1", 0x04348001u},
        {"4.3.4x1", 0x04340001u},   // an unknown stage letter adds no stage bits
        {"4.3.4f1234", 0x04348123u}, // at most three revision digits
    };
    for (auto& c : cases)
        EXPECT_EQ((uint32_t)GetNumericVexilVersion(c.text), c.expected) << c.text;
}

TEST(ApplicationServicesTest, OnlyHttpAndHttpsAddressesAreOpened)
{
    struct
    {
        const char* url;
        bool openable;
    } cases[] = {
        {"http://example.com/a?b=c", true},
        {"HTTPS://example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"http:/missing-slash", false},
        {"http://", false},
        {"http://example.com/a b", false},       // a blank would split the address
        {"http://example.com/\n--option", false}, // control characters
        {"-http://example.com", false},
        {"", false},
    };
    static std::string opened;
    SetOpenURLHandler([](const std::string& url) {
        opened = url;
        return true;
    });
    for (auto& c : cases)
    {
        opened.clear();
        EXPECT_EQ(IsOpenableURL(c.url), c.openable) << c.url;
        EXPECT_EQ(OpenURLWithSystem(c.url), c.openable) << c.url;
        EXPECT_EQ(opened, c.openable ? c.url : "") << c.url;
    }
    SetOpenURLHandler(nullptr);

    // A refused address is reported without its user information or query.
    ScopedLogCapture log;
    EXPECT_FALSE(OpenURLWithSystem("ftp://me:pwSecret@example.com/a?tokSecret"));
    EXPECT_NE(log.Text().find("OpenURL refused \"ftp://example.com/a\""), std::string::npos) << log.Text();
    EXPECT_EQ(log.Text().find("Secret"), std::string::npos) << log.Text();
}

TEST(ApplicationServicesTest, TargetFrameRateGivesTheDisplayLinkInterval)
{
    struct
    {
        int rate;
        int interval;
    } cases[] = {{30, 2}, {0, 1}, {-5, 1}, {120, 1}, {45, 1}, {60, 1}, {20, 3}, {1, 60}};
    for (auto& c : cases)
        EXPECT_EQ(FrameIntervalForScriptTarget(c.rate), c.interval) << c.rate;
}

TEST(ApplicationServicesTest, RequestHeadersKeepTheLastValueAndDropAnUnpairedName)
{
    WWWHeaders headers = HeadersFromPairs({"A", "1", "B", "2", "A", "3"});
    EXPECT_EQ(headers, (WWWHeaders{{"A", "3"}, {"B", "2"}}));
    headers = HeadersFromPairs({"A", "1", "B"});
    EXPECT_EQ(headers, (WWWHeaders{{"A", "1"}}));
    EXPECT_TRUE(HeadersFromPairs({}).empty());
}

TEST(ApplicationServicesTest, FoldersAreCreatedWithTheirParentsOrAnsweredEmpty)
{
    char pattern[] = "/tmp/vexil-folders-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    EXPECT_EQ(EnsureFolder(root + "/a/b/c"), root + "/a/b/c");
    struct stat info;
    EXPECT_EQ(stat((root + "/a/b/c").c_str(), &info), 0);
    std::ofstream(root + "/file") << "x";
    EXPECT_EQ(EnsureFolder(root + "/file"), "") << "a file stands in the way";
    EXPECT_EQ(EnsureFolder(root + "/file/below"), "");
    EXPECT_EQ(EnsureFolder(""), "");
    std::string command = "rm -rf '" + root + "'";
    ASSERT_EQ(system(command.c_str()), 0);
}
