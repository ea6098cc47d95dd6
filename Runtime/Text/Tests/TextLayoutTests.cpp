#include "Runtime/Text/Tests/TextTestSupport.h"

#include "Runtime/Text/TextFormatStack.h"
#include "Runtime/Text/TextLayout.h"
#include "Runtime/Text/TextLayoutCache.h"

using namespace TextTests;

namespace
{
const uint32_t kWhite = 0xFFFFFFFFu;

TextLayout* Layout(Font* font, const char* text, int alignment = 0, float wrap = 0.0f, bool rich = false,
                   uint32_t color = kWhite)
{
    return GetTextLayout(Utf16String(text), font, 0, alignment, wrap, 16.0f, 1.0f, rich, false, color, 0, 0);
}

int IndexCount(const TextLayout& layout)
{
    int count = 0;
    for (const auto& list : layout.GetSubMeshes())
        count += int(list.size());
    return count;
}

// Top left corner of character i's quad.
Vector3f Corner(const TextLayout& layout, int i)
{
    return layout.GetVertices()[size_t(i) * 4].position;
}

class TextLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearTextLayouts();
        m_Font = MakeStaticFont();
    }
    void TearDown() override
    {
        ClearTextLayouts();
        DeleteObjectNow(m_Font);
    }
    Font* m_Font = nullptr;
};
} // namespace

TEST_F(TextLayoutTest, EmptyTextIsOneDegenerateQuadOneLineHigh)
{
    TextLayout* layout = Layout(m_Font, "");
    ASSERT_NE(nullptr, layout);
    EXPECT_EQ(4u, layout->GetVertices().size());
    EXPECT_EQ(0, IndexCount(*layout));
    ASSERT_EQ(1u, layout->GetCursorPositions().size());
    EXPECT_EQ(Vector2f(0, 0), layout->GetCursorPositions()[0]);
    EXPECT_FLOAT_EQ(12.0f, layout->GetRect().height);
    EXPECT_FLOAT_EQ(0.0f, layout->GetRect().width);
}

TEST_F(TextLayoutTest, LineEndsAndAlignment)
{
    TextLayout* layout = Layout(m_Font, "a\nb");
    EXPECT_EQ(Vector3f(0, 0, 0), Corner(*layout, 0));
    EXPECT_EQ(Vector3f(0, 12, 0), Corner(*layout, 2));
    EXPECT_FLOAT_EQ(24.0f, layout->GetRect().height);
    EXPECT_EQ(12, IndexCount(*layout));
    EXPECT_EQ(Vector2f(0, 12), layout->GetCursorPositions()[2]);

    // Centre: each line moves left by half its own width; the rect starts at half the widest line.
    TextLayout* centred = Layout(m_Font, "aaaa\nbb", 1);
    EXPECT_FLOAT_EQ(-20.0f, Corner(*centred, 0).x);
    EXPECT_FLOAT_EQ(-10.0f, Corner(*centred, 5).x);
    EXPECT_FLOAT_EQ(-20.0f, centred->GetRect().x);
    EXPECT_FLOAT_EQ(40.0f, centred->GetRect().width);
    TextLayout* right = Layout(m_Font, "ab", 2);
    EXPECT_FLOAT_EQ(-20.0f, Corner(*right, 0).x);
    EXPECT_FLOAT_EQ(-20.0f, right->GetRect().x);
}

TEST_F(TextLayoutTest, TrailingSpacesDoNotCountAndTabsStopAtMultiples)
{
    EXPECT_FLOAT_EQ(10.0f, Layout(m_Font, "a   ")->GetRect().width);
    EXPECT_FLOAT_EQ(50.0f, Layout(m_Font, "a   b")->GetRect().width);
    struct Case
    {
        const char* text;
        float tabbedX;
    };
    // Pen x 10 -> 16, 20 -> 32, 30 -> 32, 40 -> 48 (tab size 16).
    const Case cases[] = {{"a\tb", 16}, {"aa\tb", 32}, {"aaa\tb", 32}, {"aaaa\tb", 48}};
    for (const Case& c : cases)
    {
        TextLayout* layout = Layout(m_Font, c.text);
        const int b = int(strlen(c.text)) - 1;
        EXPECT_FLOAT_EQ(c.tabbedX, Corner(*layout, b).x) << c.text;
    }
}

TEST_F(TextLayoutTest, WordWrapMovesWordsAndBreaksLongOnes)
{
    TextLayout* layout = Layout(m_Font, "aaaaa bbbbbb", 0, 100.0f);
    EXPECT_EQ(Vector3f(0, 12, 0), Corner(*layout, 6));
    EXPECT_FLOAT_EQ(50.0f, Corner(*layout, 11).x);
    EXPECT_FLOAT_EQ(24.0f, layout->GetRect().height);

    TextLayout* longWord = Layout(m_Font, "cccccccccccc", 0, 100.0f);
    EXPECT_FLOAT_EQ(90.0f, Corner(*longWord, 9).x);
    EXPECT_EQ(Vector3f(0, 12, 0), Corner(*longWord, 10));
    EXPECT_EQ(Vector3f(10, 12, 0), Corner(*longWord, 11));
}

TEST_F(TextLayoutTest, ColourTagIndexesOnlyItsLetterInItsColour)
{
    TextLayout* layout = Layout(m_Font, "<color=#ff0000>x</color>", 0, 0.0f, true);
    ASSERT_EQ(1u, layout->GetSubMeshes().size());
    const std::vector<uint16_t>& indices = layout->GetSubMeshes()[0];
    ASSERT_EQ(6u, indices.size());
    const int x = 15;
    EXPECT_EQ((std::vector<uint16_t>{4 * x + 1, 4 * x + 2, 4 * x, 4 * x + 2, 4 * x + 3, 4 * x}), indices);
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ(0xFF0000FFu, layout->GetVertices()[size_t(4 * x + v)].color);
    EXPECT_FLOAT_EQ(10.0f, layout->GetRect().width);

    // Without rich text the tag is plain text.
    EXPECT_EQ(6 * 24, IndexCount(*Layout(m_Font, "<color=#ff0000>x</color>")));
}

TEST_F(TextLayoutTest, MaterialLimitAndLongTexts)
{
    LogRecorder log;
    TextLayout* layout = Layout(m_Font, "<material=9>x</material>", 0, 0.0f, true);
    EXPECT_TRUE(log.Contains("Only 8 materials are allowed per TextMesh."));
    ASSERT_EQ(1u, layout->GetSubMeshes().size());
    EXPECT_EQ(6u, layout->GetSubMeshes()[0].size());
    TextLayout* two = Layout(m_Font, "a<material=2>b</material>", 0, 0.0f, true);
    ASSERT_EQ(3u, two->GetSubMeshes().size());
    EXPECT_EQ(6u, two->GetSubMeshes()[2].size());

    const std::string text(16383, 'a');
    TextLayout* cut = Layout(m_Font, text.c_str());
    EXPECT_EQ(size_t(4 * 16383), cut->GetVertices().size());
    EXPECT_EQ(6 * 16382, IndexCount(*cut));
}

TEST_F(TextLayoutTest, CursorIndexInvertsCursorPosition)
{
    TextLayout* layout = Layout(m_Font, "abc de\nfghi");
    const Rectf rect(5, 7, 200, 100);
    for (int i = 0; i <= 11; ++i)
    {
        Vector2f p = GetCursorPosition(*layout, rect, i);
        p.y += 6.0f; // inside the line
        EXPECT_EQ(i, GetCursorIndex(*layout, rect, p, *m_Font)) << i;
    }
    EXPECT_EQ(GetCursorPosition(*layout, rect, 0), GetCursorPosition(*layout, rect, -4));
    EXPECT_EQ(GetCursorPosition(*layout, rect, 11), GetCursorPosition(*layout, rect, 99));
}

TEST_F(TextLayoutTest, CacheReusesWithinAFrameAndPurgesUnusedLayouts)
{
    TextLayout* first = Layout(m_Font, "cached");
    EXPECT_EQ(first, Layout(m_Font, "cached"));
    EXPECT_NE(first, Layout(m_Font, "cached", 0, 0.0f, false, 0xFF0000FFu));
    EXPECT_EQ(2, GetTextLayoutCount());
    const int start = gFrame;
    for (int f = 1; f <= 6; ++f)
    {
        gFrame = start + f;
        Layout(m_Font, "cached");
        PurgeTextLayouts();
    }
    EXPECT_EQ(1, GetTextLayoutCount()); // the red one, unused for 6 frames, is gone
    gFrame = start + 11;
    PurgeTextLayouts();
    EXPECT_EQ(1, GetTextLayoutCount());
    gFrame = start + 12;
    PurgeTextLayouts();
    EXPECT_EQ(0, GetTextLayoutCount());
    gFrame = start + 20;
}

TEST_F(TextLayoutTest, NoFontGivesNoLayout)
{
    EXPECT_EQ(nullptr, Layout(nullptr, "x"));
}

TEST(TextFormatStack, PushesAndPops)
{
    TextFormatStack stack;
    stack.Init(0xFFFFFFFFu, 0, 0);
    FormatChange bold;
    bold.flags = FormatChange::kBold;
    FormatChange size;
    size.flags = FormatChange::kSize;
    size.size = 20;
    FormatChange close;
    close.flags = FormatChange::kClosing | FormatChange::kBold;
    stack.Apply(bold);
    stack.Apply(size);
    EXPECT_EQ(1, stack.Top().style);
    EXPECT_EQ(20, stack.Top().size);
    EXPECT_EQ(0xFFFFFFFFu, stack.Top().color);
    stack.Apply(bold);
    stack.Apply(close);
    stack.Apply(close);
    EXPECT_EQ(1, stack.Top().style); // bold inside bold needs two closings
    stack.Apply(close);
    EXPECT_EQ(0, stack.Top().style);
    EXPECT_EQ(0, stack.Top().size);
    stack.Apply(close); // never below the initial entry
    EXPECT_EQ(1u, stack.Depth());
}
