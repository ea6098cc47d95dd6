#include "Runtime/Utilities/UTF8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    std::vector<uint16_t> Convert(const std::string& bytes, bool& ok)
    {
        std::vector<uint16_t> target(bytes.size() + 1);
        int count = -1;
        ok = UTF8ToUTF16(bytes.data(), bytes.size(), target.data(), count);
        target.resize(static_cast<size_t>(count));
        return target;
    }

    TEST(UTF8, WellFormedAndIllFormedSources)
    {
        struct Case
        {
            std::string bytes;
            bool ok;
            std::vector<uint16_t> units;
        };
        const Case cases[] = {
            {"abc", true, {'a', 'b', 'c'}},
            {"", true, {}},
            {"\xC3\xA9", true, {0x00E9}},
            {"\xE2\x82\xAC", true, {0x20AC}},
            {"\xF0\x9F\x98\x80", true, {0xD83D, 0xDE00}},
            {"\xF4\x8F\xBF\xBF", true, {0xDBFF, 0xDFFF}},
            {"\xEF\xBF\xBF", true, {0xFFFF}},
            // The source ends inside a sequence: everything before it, and success.
            {"ab\xE2\x82", true, {'a', 'b'}},
            {"a\xF0", true, {'a'}},
            // Ill-formed: encoded surrogate, overlong forms, beyond U+10FFFF, lone or bad trailing bytes.
            {"\xED\xA0\x80", false, {}},
            {"a\xC0\xAF", false, {}},
            {"\xC1\xBF", false, {}},
            {"\xE0\x9F\xBF", false, {}},
            {"\xF0\x8F\xBF\xBF", false, {}},
            {"\xF4\x90\x80\x80", false, {}},
            {"\xF5\x80\x80\x80", false, {}},
            {"\x80z", false, {}},
            {"\xC3\x28", false, {}},
            {"\xF8\x88\x80\x80\x80z", false, {}},
        };
        for (const Case& c : cases)
        {
            bool ok = !c.ok;
            EXPECT_EQ(c.units, Convert(c.bytes, ok)) << testing::PrintToString(c.bytes);
            EXPECT_EQ(c.ok, ok) << testing::PrintToString(c.bytes);
        }
    }

    TEST(UTF8, StopsLeavePositionsAtTheSequenceThatCouldNotBeConverted)
    {
        const std::string bytes = "a\xF0\x9F\x98\x80" "b";
        const uint8_t* source = reinterpret_cast<const uint8_t*>(bytes.data());
        const uint8_t* end = source + bytes.size();
        uint16_t target[2];
        uint16_t* out = target;
        EXPECT_EQ(kUTF8TargetExhausted, ConvertUTF8ToUTF16(&source, end, &out, target + 2, false));
        EXPECT_EQ(1, source - reinterpret_cast<const uint8_t*>(bytes.data()));
        EXPECT_EQ(1, out - target);

        const std::string bad = "ab\xED\xBF\xBF";
        source = reinterpret_cast<const uint8_t*>(bad.data());
        uint16_t wide[8];
        out = wide;
        EXPECT_EQ(kUTF8SourceIllegal, ConvertUTF8ToUTF16(&source, source + bad.size(), &out, wide + 8, true));
        EXPECT_EQ(2, source - reinterpret_cast<const uint8_t*>(bad.data()));
        EXPECT_EQ(2, out - wide);
    }
}
