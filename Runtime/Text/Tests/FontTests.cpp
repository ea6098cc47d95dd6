#include "Runtime/Text/Tests/TextTestSupport.h"

#include "Runtime/IMGUI/TextMarkup.h"
#include "Runtime/Text/SystemFonts.h"
#include "Runtime/Text/TextLayoutCache.h"

#include <climits>
#include <cstdlib>
#include <filesystem>

#include <set>

using namespace TextTests;

namespace
{
std::vector<uint16_t> Units(const std::string& text)
{
    return std::vector<uint16_t>(text.begin(), text.end());
}

bool Request(Font& font, const std::u16string& text, int size = 0, int style = 0)
{
    return font.RequestCharactersInTexture(reinterpret_cast<const uint16_t*>(text.data()), int(text.size()), size,
                                           style);
}

struct Glyph
{
    const uint8_t* pixels = nullptr;
    unsigned width = 0, rows = 0;
    int pitch = 0;
    Rectf vert;
    float advance = 0.0f;
    std::vector<uint8_t> copy;
};

Glyph Render(Font& font, unsigned code, int size, unsigned style)
{
    Glyph g;
    g.pixels = font.RenderGlyph(code, size, style, g.width, g.rows, g.pitch, g.vert, g.advance);
    if (g.pixels != nullptr)
        for (unsigned r = 0; r < g.rows; ++r)
            g.copy.insert(g.copy.end(), g.pixels + size_t(r) * g.pitch, g.pixels + size_t(r) * g.pitch + g.width);
    return g;
}

// The mean column of the coverage in the top and the bottom quarter of the rows.
void TopAndBottomCentres(const Glyph& g, float& top, float& bottom)
{
    auto centre = [&](unsigned from, unsigned to) {
        double sum = 0, weight = 0;
        for (unsigned r = from; r < to; ++r)
            for (unsigned c = 0; c < g.width; ++c)
            {
                sum += double(c) * g.copy[size_t(r) * g.width + c];
                weight += g.copy[size_t(r) * g.width + c];
            }
        return weight > 0 ? float(sum / weight) : 0.0f;
    };
    top = centre(0, g.rows / 4);
    bottom = centre(g.rows - g.rows / 4, g.rows);
}
} // namespace

TEST(FontBackend, EmbeddedFaceNamesTheFontOnce)
{
    Font* font = MakeDynamicFont(ReadFile(kLiberationSans));
    ASSERT_FALSE(font->GetFontNames().empty());
    EXPECT_EQ("Liberation Sans", font->GetFontNames()[0]);
    EXPECT_EQ(1u, font->GetFaceMap().count(Font::FaceKey("Liberation Sans", 0)));
    font->LoadEmbeddedFace();
    EXPECT_EQ(1, int(std::count(font->GetFontNames().begin(), font->GetFontNames().end(), "Liberation Sans")));

    // A bold file answers for its family both as bold and as regular.
    Font* bold = MakeDynamicFont(ReadFile(kLiberationSansBold));
    EXPECT_EQ(1u, bold->GetFaceMap().count(Font::FaceKey("Liberation Sans", 1)));
    EXPECT_EQ(1u, bold->GetFaceMap().count(Font::FaceKey("Liberation Sans", 0)));
    DeleteObjectNow(bold);
    DeleteObjectNow(font);
}

TEST(FontBackend, SyntheticBoldIsWiderAndItalicLeans)
{
    Font* font = MakeDynamicFont(ReadFile(kLiberationSans), 32);
    const Glyph regular = Render(*font, 'H', 32, 0);
    const Glyph bold = Render(*font, 'H', 32, Font::kStyleBold);
    const Glyph italic = Render(*font, 'l', 32, Font::kStyleItalic);
    const Glyph upright = Render(*font, 'l', 32, 0);
    ASSERT_NE(nullptr, regular.pixels);
    ASSERT_NE(nullptr, bold.pixels);
    EXPECT_NEAR(1.25, double(bold.width) / regular.width, 0.1);
    EXPECT_NEAR(1.25, double(bold.advance) / regular.advance, 0.1);
    float top = 0, bottom = 0;
    TopAndBottomCentres(italic, top, bottom);
    EXPECT_GT(top - bottom, 0.15f * float(italic.rows));
    TopAndBottomCentres(upright, top, bottom);
    EXPECT_NEAR(top, bottom, 1.0f);
    DeleteObjectNow(font);
}

TEST(FontBackend, MonochromeModeGivesOnlyFullOrEmptyPixels)
{
    Font* font = MakeDynamicFont(ReadFile(kLiberationSans), 24);
    font->SetFontRenderingMode(2);
    const Glyph g = Render(*font, 'g', 24, 0);
    ASSERT_NE(nullptr, g.pixels);
    std::set<int> values(g.copy.begin(), g.copy.end());
    EXPECT_EQ((std::set<int>{0, 255}), values);
    font->SetFontRenderingMode(0);
    const Glyph smooth = Render(*font, 'g', 24, 0);
    EXPECT_GT(std::set<int>(smooth.copy.begin(), smooth.copy.end()).size(), 2u);
    DeleteObjectNow(font);
}

TEST(FontBackend, FallbackFontsAndMissingCharacters)
{
    // No system fonts: the fallback font is the only source of DejaVu's faces.
    const std::string empty = std::filesystem::absolute("NoSystemFonts").string();
    std::filesystem::create_directories(empty);
    setenv("VEXIL_SYSTEM_FONTS", empty.c_str(), 1);
    SystemFonts::Cleanup();
    Font* dejavu = MakeDynamicFont(ReadFile(kDejaVuSans));
    Font* font = MakeDynamicFont(ReadFile(kLiberationSans), 16, {"DejaVu Sans"});
    ASSERT_EQ((std::vector<std::string>{"Liberation Sans", "DejaVu Sans"}), font->GetFontNames());
    const unsigned snowman = 0x2603; // in DejaVu Sans, not in Liberation Sans
    EXPECT_EQ(nullptr, Render(*font, snowman, 16, 0).pixels);
    font->GetFallbackFonts().push_back(PPtr<Font>(dejavu));
    const Glyph fromFallback = Render(*font, snowman, 16, 0);
    EXPECT_NE(nullptr, fromFallback.pixels);
    EXPECT_GT(fromFallback.advance, 0.0f);

    // A character no face has takes a 1 x 1 cell and no room.
    ASSERT_TRUE(Request(*font, u"\xE0FF"));
    EXPECT_TRUE(font->IsCharacterCached(0xE0FF, 0, 0));
    EXPECT_EQ(0.0f, font->CharacterAdvance(0xE0FF, 0, 0));
    Rectf vert, uv;
    bool flipped = true;
    font->FindCharacterRects(0xE0FF, 0, 0, vert, uv, flipped);
    EXPECT_EQ(Rectf(), vert);
    EXPECT_FALSE(flipped);
    DeleteObjectNow(font);
    DeleteObjectNow(dejavu);
    unsetenv("VEXIL_SYSTEM_FONTS");
    SystemFonts::Cleanup();
}

TEST(FontBackend, GarbageFontBytesAreReportedAndFallbacksStillServe)
{
    LogRecorder log;
    std::vector<uint8_t> garbage(300, 0x5A);
    Font* font = MakeDynamicFont(garbage, 16, {"Arial"});
    EXPECT_TRUE(log.Contains("Failed to load font from memory"));
    // "Arial" comes from the system fonts (Liberation Sans under the phone's file name).
    ASSERT_TRUE(Request(*font, u"A"));
    EXPECT_GT(font->CharacterAdvance('A', 0, 0), 0.0f);
    DeleteObjectNow(font);
}

TEST(FontGlyphCache, PlacesGlyphsAndStoresWideOnesTransposed)
{
    Font* font = MakeDynamicFont(ReadFile(kLiberationSans), 16);
    ASSERT_TRUE(Request(*font, u"I"));
    ASSERT_EQ(1u, font->GetCharacterRects().size());
    const CharacterInfo& first = font->GetCharacterRects()[0];
    EXPECT_EQ(0.0f, first.uv.x); // the first glyph lands at (0, 0)
    EXPECT_FALSE(first.flipped);
    EXPECT_GT(first.uv.y, 0.0f);
    EXPECT_LT(first.uv.height, 0.0f);
    EXPECT_FLOAT_EQ(first.uv.y + first.uv.height, 0.0f);

    // The pixels landed in the texture at the cell.
    Texture2D* texture = dynamic_pptr_cast<Texture2D>(font->GetTexture().Get());
    ASSERT_NE(nullptr, texture);
    const uint8_t* image = texture->GetRawImageData();
    int covered = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 4; ++x)
            covered += image[y * 256 + x] > 128;
    EXPECT_GT(covered, 10);

    // A dash is wider than tall: stored transposed, its uv width is the glyph's height.
    ASSERT_TRUE(Request(*font, u"\u2014"));
    Rectf vert, uv;
    bool flipped = false;
    font->FindCharacterRects(0x2014, 0, 0, vert, uv, flipped);
    EXPECT_TRUE(flipped);
    EXPECT_GT(vert.width, -vert.height);
    EXPECT_NEAR(-vert.height, uv.width * 256.0f, 0.01f);
    EXPECT_NEAR(vert.width, -uv.height * 256.0f, 0.01f);

    // The requested size equal to the font's size shares the entries of size 0.
    EXPECT_TRUE(font->IsCharacterCached('I', 16, 0));
    EXPECT_TRUE(Request(*font, u"\x01\x02"));
    DeleteObjectNow(font);
}

TEST(FontGlyphCache, OverflowRefillsThenGrowsAndNotifiesOnce)
{
    Font* font = MakeDynamicFont(ReadFile(kLiberationSans), 16);
    ClearTextLayouts();
    gRebuildCallbacks = 0;
    gTextMeshRebuilds = 0;
    ++gFrame;
    // A glyph used earlier in the frame, then large capitals: too many for 256 x 256.
    ASSERT_TRUE(Request(*font, u"q"));
    std::u16string text;
    for (char16_t c = 'A'; c <= 'Z'; ++c)
        text.push_back(c);
    ASSERT_TRUE(Request(*font, text, 64));
    EXPECT_EQ(256u, font->GetTextureWidth());
    EXPECT_EQ(512u, font->GetTextureHeight());
    EXPECT_EQ(1, gRebuildCallbacks);
    EXPECT_EQ(1, gTextMeshRebuilds);
    for (char16_t c : text)
        EXPECT_TRUE(font->IsCharacterCached(c, 64, 0)) << char(c);
    // Refilled requested-first: the capitals come before the earlier 'q'.
    EXPECT_EQ(uint32_t('A'), font->GetCharacterRects().front().index);
    EXPECT_EQ(uint32_t('q'), font->GetCharacterRects().back().index);
    EXPECT_TRUE(font->IsCharacterCached('q', 0, 0));
    Texture2D* texture = dynamic_pptr_cast<Texture2D>(font->GetTexture().Get());
    EXPECT_EQ(512, texture->GetDataHeight());
    DeleteObjectNow(font);
}

TEST(FontGlyphCache, ImpossibleSizeReportsAndFails)
{
    LogRecorder log;
    Font* font = MakeDynamicFont(ReadFile(kLiberationSans), 16);
    gMaxTextureSize = 256;
    std::u16string text;
    for (char16_t c = 'A'; c <= 'Z'; ++c)
        text.push_back(c);
    EXPECT_FALSE(Request(*font, text, 120));
    gMaxTextureSize = 4096;
    EXPECT_TRUE(log.Contains("Failed to generate dynamic font texture, because all the needed characters do not fit "
                             "onto a single texture."));
    DeleteObjectNow(font);
}

TEST(FontGlyphCache, CellLargerThanTheBlockIsRefusedAtOnce)
{
    Font* font = MakeDynamicFont(ReadFile(kLiberationSans), 16); // blocks of 128 pixels
    Texture2D* texture = dynamic_pptr_cast<Texture2D>(font->GetTexture().Get());
    ASSERT_NE(nullptr, texture);
    const size_t bytes = size_t(texture->GetDataWidth()) * texture->GetDataHeight();
    const std::vector<uint8_t> before(texture->GetRawImageData(), texture->GetRawImageData() + bytes);
    EXPECT_FALSE(font->PlaceGlyph('W', 300, 0)); // a cell of about 280 pixels
    EXPECT_TRUE(font->GetCharacterRects().empty());
    EXPECT_FALSE(font->IsCharacterCached('W', 300, 0));
    EXPECT_EQ(before, std::vector<uint8_t>(texture->GetRawImageData(), texture->GetRawImageData() + bytes));
    EXPECT_EQ(256, texture->GetDataWidth());
    // Stored padding or spacing near the integer limits makes no cell either (their sums would wrap).
    for (const int padding : {1074003968, -1074003968, INT_MAX, INT_MIN})
    {
        font->SetCharacterPadding(padding);
        EXPECT_FALSE(font->PlaceGlyph('W', 16, 0)) << padding;
    }
    font->SetCharacterPadding(0);
    font->SetCharacterSpacing(INT_MAX);
    EXPECT_FALSE(font->PlaceGlyph('W', 16, 0));
    font->SetCharacterSpacing(1);
    EXPECT_TRUE(font->GetCharacterRects().empty());
    // A glyph that fits is still placed at the start.
    EXPECT_TRUE(font->PlaceGlyph('W', 16, 0));
    ASSERT_EQ(1u, font->GetCharacterRects().size());
    EXPECT_EQ(0.0f, font->GetCharacterRects()[0].uv.x);
    DeleteObjectNow(font);
}

TEST(FontGlyphCache, PackingTestsCellsAgainstTheBlock)
{
    Font* font = MakeDynamicFont(ReadFile(kLiberationSans), 16);
    font->RestartPacking();
    EXPECT_TRUE(font->PositionIsFree(0, 0, 10, 10));
    EXPECT_FALSE(font->PositionIsFree(-1, 0, 10, 10));
    EXPECT_FALSE(font->PositionIsFree(0, 0, 1000, 10));
    font->EnlargeTexture(16);
    EXPECT_EQ(512u, font->GetTextureHeight());
    font->EnlargeTexture(16);
    EXPECT_EQ(512u, font->GetTextureWidth());
    DeleteObjectNow(font);
}

TEST(FontLookups, CharacterOffsetWrapsAtTheIntLimits)
{
    struct Case
    {
        int code, offset, expected;
    };
    const Case cases[] = {
        {'a', 32, 'a' - 32},
        {0, INT_MIN, INT_MIN},            // 0 - INT_MIN wraps to INT_MIN
        {1, INT_MIN, INT_MIN + 1},
        {-1, INT_MIN, INT_MAX},           // the largest difference
        {0, INT_MAX, -INT_MAX},
        {-2, INT_MAX, INT_MAX},           // -2 - INT_MAX wraps to INT_MAX
        {INT_MIN, 1, INT_MAX},
        {INT_MAX, -1, INT_MIN},
    };
    Font* font = MakeStaticFont();
    for (const Case& c : cases)
    {
        font->SetAsciiStartOffset(c.offset);
        EXPECT_EQ(c.expected, font->ConvertCharacterCode(c.code)) << c.code << " - " << c.offset;
    }
    DeleteObjectNow(font);
}

TEST(FontLookups, StaticFontCaseConversionAndOverrides)
{
    Font* font = MakeStaticFont();
    EXPECT_TRUE(font->IsCharacterAvailable('a', 0, 0));
    EXPECT_FALSE(font->IsCharacterAvailable(0x100, 0, 0));
    font->SetConvertCase(1);
    EXPECT_EQ('A', font->ConvertCharacterCode('a'));
    EXPECT_EQ('A', font->ConvertCharacterCode(0x141)); // low byte only
    EXPECT_EQ(-128, font->ConvertCharacterCode(0x80));
    font->SetConvertCase(0);
    LogRecorder log;
    EXPECT_EQ(10.0f, font->CharacterAdvance('a', 20, 1));
    EXPECT_TRUE(log.Contains("Font size and style overrides are only supported for dynamic fonts."));
    font->SetFontNames({"Other"});
    EXPECT_TRUE(log.Contains("Font.names can only be set for dynamic fonts."));
    EXPECT_FLOAT_EQ(12.0f, font->LineSpacingForSize(30));
    DeleteObjectNow(font);
}
