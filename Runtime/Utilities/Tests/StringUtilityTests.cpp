#include "Runtime/Utilities/StringUtility.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    int Sign(int value)
    {
        return (value > 0) - (value < 0);
    }

    TEST(StringUtility, Comparisons)
    {
        struct Case
        {
            const char* a;
            const char* b;
            int caseSign;
            int exactSign;
        };
        const Case cases[] = {
            {"Abc", "aBC", 0, -1}, {"a", "b", -1, -1},    {"abc", "ab", 1, 1},  {"", "", 0, 0},
            {"[", "a", -1, -1},    {"Z", "[", 1, -1},     {"@", "`", -1, -1}, {"\xC3", "a", -1, -1},
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(c.caseSign, Sign(StrCaseCompare(c.a, c.b))) << c.a << " / " << c.b;
            EXPECT_EQ(c.exactSign, Sign(StrCompare(c.a, c.b))) << c.a << " / " << c.b;
        }
        // The difference is that of the folded characters, read as signed.
        EXPECT_EQ('a' - 'c', StrCaseCompare("A", "C"));
        EXPECT_EQ(static_cast<signed char>('\xC3') - 'a', StrCaseCompare("\xC3", "A"));
    }

    TEST(StringUtility, PrefixAndLowerCase)
    {
        EXPECT_TRUE(StrBeginsWith("library/vexil", "library/"));
        EXPECT_TRUE(StrBeginsWith("abc", ""));
        EXPECT_FALSE(StrBeginsWith("ab", "abc"));
        EXPECT_FALSE(StrBeginsWith("Abc", "a"));
        EXPECT_EQ("mixed[case]@\xC3\x84", ToLowerCopy("MiXeD[CASE]@\xC3\x84"));
        EXPECT_EQ("ab", ConcatCStrings("a", "b"));
    }

    TEST(StringUtility, FormattingAndNumbers)
    {
        EXPECT_EQ("Unknown TexGen mode 7", FormatToString("Unknown TexGen mode %d", 7));
        EXPECT_EQ("-2147483648", IntToString(-2147483647 - 1));
        EXPECT_EQ(42, StringToLong("42abc"));
        EXPECT_EQ(-7, StringToLong("  -7"));
        EXPECT_EQ(0, StringToLong("x"));

        std::string longText(20000, 'x');
        EXPECT_EQ(10239u, FormatToString("%s", longText.c_str()).size());
    }

    TEST(StringUtility, StringToFloat)
    {
        struct Case
        {
            const char* text;
            float value;
            int length;
        };
        const Case cases[] = {
            {"1.5", 1.5f, 3},      {"-0.25x", -0.25f, 5}, {"+12", 12.0f, 3}, {"3.", 3.0f, 2},
            {".5", 0.5f, 2},       {"1e5", 1.0f, 1},      {"", 0.0f, 0},     {"abc", 0.0f, 0},
            {"0.1", 0.1f, 3},      {"-", 0.0f, 1},
        };
        for (const Case& c : cases)
        {
            int length = -1;
            EXPECT_EQ(c.value, StringToFloat(c.text, &length)) << c.text;
            EXPECT_EQ(c.length, length) << c.text;
        }
        EXPECT_EQ(2.0f, StringToFloat("2"));
    }

    TEST(StringUtility, HexRoundTrip)
    {
        const unsigned char bytes[] = {0x00, 0x0f, 0xa5, 0xff};
        EXPECT_EQ("000fa5ff", BytesToHexString(bytes, 4));
        unsigned char back[4] = {};
        ASSERT_TRUE(HexStringToBytes("000fa5ff", 4, back));
        EXPECT_EQ(0, memcmp(bytes, back, 4));

        unsigned char out[2] = {};
        EXPECT_FALSE(HexStringToBytes("0g", 1, out));
        EXPECT_FALSE(HexStringToBytes("abc", 2, out));  // ends inside the second byte
    }
}
