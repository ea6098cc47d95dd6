#include <gtest/gtest.h>

#include "Runtime/IMGUI/TextMarkup.h"

#include <string>
#include <vector>

namespace
{
std::vector<uint16_t> Units(const std::string& text)
{
    return std::vector<uint16_t>(text.begin(), text.end());
}

std::vector<FormatChange> Parse(const std::string& text)
{
    std::vector<uint16_t> units = Units(text);
    return ParseRichTextMarkup(units.data(), int(units.size()));
}

uint32_t Rgba(const FormatChange& c)
{
    return uint32_t(c.color[0]) << 24 | uint32_t(c.color[1]) << 16 | uint32_t(c.color[2]) << 8 | c.color[3];
}
} // namespace

TEST(TextMarkup, BoldTagsGiveAnOpeningAndAClosingChange)
{
    const std::vector<FormatChange> changes = Parse("<b>bold</b>");
    ASSERT_EQ(2u, changes.size());
    EXPECT_EQ(0, changes[0].start);
    EXPECT_EQ(3, changes[0].length);
    EXPECT_EQ(1, changes[0].flags);
    EXPECT_EQ(7, changes[1].start);
    EXPECT_EQ(4, changes[1].length);
    EXPECT_EQ(0x8001, changes[1].flags);
}

TEST(TextMarkup, ColourValues)
{
    struct Case
    {
        const char* text;
        uint32_t rgba;
    };
    const Case cases[] = {
        {"<color=#f00>x</color>", 0xff0000ff},       {"<color=#ff000080>x</color>", 0xff000080},
        {"<color=Red>x</color>", 0xff0000ff},        {"<color=red>x</color>", 0xff0000ff},
        {"<color=#F0F8>x</color>", 0xff00ff88},      {"<color='lightblue'>x</color>", 0xadd8e6ff},
        {"<color=#12345>x</color>", 0xffffffff},     {"<color=nosuch>x</color>", 0xffffffff},
        {"<COLOR=\"navy\">x</COLOR>", 0x000080ff},
    };
    for (const Case& c : cases)
    {
        const std::vector<FormatChange> changes = Parse(c.text);
        ASSERT_EQ(2u, changes.size()) << c.text;
        EXPECT_EQ(4, changes[0].flags) << c.text;
        EXPECT_EQ(c.rgba, Rgba(changes[0])) << c.text;
        EXPECT_EQ(0x8004, changes[1].flags) << c.text;
    }
}

TEST(TextMarkup, UnbalancedOrForeignTagsLoseAllMarkup)
{
    for (const char* text : {"<b>bold</i>", "<b>bold", "a<x>b", "<i>a</i><width>", "</b>a"})
        EXPECT_TRUE(Parse(text).empty()) << text;
    EXPECT_TRUE(Parse("a < b <c> <").empty());
}

TEST(TextMarkup, SizeAndMaterialTags)
{
    const std::vector<FormatChange> changes = Parse("<size=20>a<material=3>b</material></size>");
    ASSERT_EQ(4u, changes.size());
    EXPECT_EQ(8, changes[0].flags);
    EXPECT_EQ(20, changes[0].size);
    EXPECT_EQ(9, changes[0].length);
    EXPECT_EQ(16, changes[1].flags);
    EXPECT_EQ(3, changes[1].material);
    EXPECT_EQ(0x8010, changes[2].flags);
    EXPECT_EQ(0x8008, changes[3].flags);
}

TEST(TextMarkup, QuadTagReadsItsAttributesAndClosesItself)
{
    const std::string text = "a<quad material=1 size=20 x=0.5 y=0 width=0.5 height=0.5>b";
    const std::vector<FormatChange> changes = Parse(text);
    ASSERT_EQ(2u, changes.size());
    const FormatChange& open = changes[0];
    EXPECT_EQ(1, open.start);
    EXPECT_EQ(int(text.size()) - 2, open.length);
    EXPECT_EQ(32 | 16 | 8, open.flags);
    EXPECT_EQ(1, open.material);
    EXPECT_EQ(20, open.size);
    EXPECT_FLOAT_EQ(0.5f, open.imageX);
    EXPECT_FLOAT_EQ(0.0f, open.imageY);
    EXPECT_FLOAT_EQ(0.5f, open.imageWidth);
    EXPECT_FLOAT_EQ(0.5f, open.imageHeight);
    EXPECT_EQ(0, changes[1].length);
    EXPECT_EQ(open.flags | 0x8000, changes[1].flags);
    EXPECT_EQ(open.start, changes[1].start);

    const std::vector<FormatChange> coloured = Parse("<quad color=#00ff00 x=1>");
    ASSERT_EQ(2u, coloured.size());
    EXPECT_EQ(32 | 4, coloured[0].flags);
    EXPECT_EQ(0x00ff00ffu, Rgba(coloured[0]));
    EXPECT_FLOAT_EQ(1.0f, coloured[0].imageX);
}

TEST(TextMarkup, TagReachingTheEndOfTheText)
{
    // An unterminated value runs to the end; the unclosed tag then unbalances the text.
    EXPECT_TRUE(Parse("<size=12").empty());
    const std::vector<FormatChange> changes = Parse("<b>x</b");
    EXPECT_TRUE(changes.empty());
}
