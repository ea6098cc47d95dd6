#include "Runtime/Text/Tests/TextTestSupport.h"

#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeByteArray.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

#include <cstring>

using namespace TextTests;

namespace
{
SerializeByteArray Write(Object& from)
{
    SerializeByteArray bytes;
    MemoryCacheWriter sink(bytes);
    StreamWriteTransfer writer;
    writer.GetCachedWriter().InitWrite(sink);
    from.TransferWrite(writer);
    writer.GetCachedWriter().CompleteWriting();
    return bytes;
}

bool Read(const SerializeByteArray& bytes, Object& to)
{
    MemoryCacheReader source(const_cast<SerializeByteArray&>(bytes));
    StreamReadTransfer reader;
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    to.TransferRead(reader);
    return !reader.HasFailed();
}

// The offset of the stored m_FontSize float in a font written with no name, rects, kerning, data or names.
size_t FontSizeOffset()
{
    // m_Name (4), six ints/floats (24), material (8), rects count (4), texture (8), kerning count (4), pixel scale
    // (4), data count (4).
    return 4 + 24 + 8 + 4 + 8 + 4 + 4 + 4;
}
} // namespace

TEST(FontSerialization, DynamicFontStoresNoGlyphCache)
{
    Font* font = MakeDynamicFont(ReadFile(kLiberationSans), 16);
    ASSERT_TRUE(font->RequestCharactersInTexture(reinterpret_cast<const uint16_t*>(u"abc"), 3, 0, 0));
    ASSERT_EQ(3u, font->GetCharacterRects().size());
    SerializeByteArray bytes = Write(*font);
    Font* copy = CreateObjectFromCode<Font>(kMemFont);
    ASSERT_TRUE(Read(bytes, *copy));
    EXPECT_TRUE(copy->GetCharacterRects().empty());
    EXPECT_EQ(font->GetFontData(), copy->GetFontData());
    EXPECT_EQ(font->GetFontNames(), copy->GetFontNames());
    EXPECT_EQ(16, copy->GetFontSize());
    EXPECT_EQ(Font::kDynamicFont, copy->GetConvertCase());
    DeleteObjectNow(copy);
    DeleteObjectNow(font);
}

TEST(FontSerialization, FontSizeReadsTruncated)
{
    Font* font = CreateObjectFromCode<Font>(kMemFont);
    font->SetFontSize(7);
    SerializeByteArray bytes = Write(*font);
    const size_t at = FontSizeOffset();
    float stored = 0.0f;
    memcpy(&stored, bytes.data() + at, 4);
    ASSERT_EQ(7.0f, stored);
    Font* copy = CreateObjectFromCode<Font>(kMemFont);
    const float cases[][2] = {{13.7f, 13.0f}, {-2.5f, -2.0f}, {NAN, 0.0f}, {1e20f, 0.0f}, {-1e20f, 0.0f}};
    for (const auto& c : cases)
    {
        memcpy(bytes.data() + at, &c[0], 4);
        ASSERT_TRUE(Read(bytes, *copy));
        EXPECT_EQ(int(c[1]), copy->GetFontSize()) << c[0];
    }
    DeleteObjectNow(copy);
    DeleteObjectNow(font);
}

TEST(FontSerialization, StaticFontKeepsItsCharacterTable)
{
    Font* font = MakeStaticFont();
    std::vector<CharacterInfo> rects(2);
    rects[0].index = 65;
    rects[0].uv = Rectf(0.1f, 0.2f, 0.3f, 0.4f);
    rects[0].vert = Rectf(1, 2, 3, -4);
    rects[0].width = 5.5f;
    rects[0].flipped = true;
    rects[0].size = 9;
    rects[1].index = 66;
    font->SetCharacterRects(rects);
    font->GetKerningValues()[Font::KerningPair('A', 'V')] = -1.5f;
    Font* copy = CreateObjectFromCode<Font>(kMemFont);
    ASSERT_TRUE(Read(Write(*font), *copy));
    ASSERT_EQ(2u, copy->GetCharacterRects().size());
    const CharacterInfo& c = copy->GetCharacterRects()[0];
    EXPECT_EQ(65u, c.index);
    EXPECT_EQ(Rectf(0.1f, 0.2f, 0.3f, 0.4f), c.uv);
    EXPECT_EQ(Rectf(1, 2, 3, -4), c.vert);
    EXPECT_EQ(5.5f, c.width);
    EXPECT_TRUE(c.flipped);
    EXPECT_EQ(0, c.size);
    EXPECT_FALSE(copy->GetCharacterRects()[1].flipped);
    EXPECT_EQ(-1.5f, copy->GetKerningValues().at(Font::KerningPair('A', 'V')));
    DeleteObjectNow(copy);
    DeleteObjectNow(font);
}

TEST(FontSerialization, LegacyPixelScaleIsConvertedAtAwake)
{
    Texture2D* texture = CreateObjectFromCode<Texture2D>(kMemTexture);
    ASSERT_TRUE(texture->InitTexture(128, 64, kTexFormatAlpha8, 0, 1));
    Font* font = CreateObjectFromCode<Font>(kMemFont);
    font->SetTexture(PPtr<Texture>(texture));
    font->SetPixelScale(-1.0f);
    font->SetLineSpacing(0.5f);
    std::vector<CharacterInfo> rects(3);
    for (CharacterInfo& r : rects)
        r.width = 0.25f;
    font->SetCharacterRects(rects);
    font->Awake(kDefaultAwakeFromLoad);
    EXPECT_FLOAT_EQ(1.0f / 128.0f, font->GetPixelScale());
    EXPECT_FLOAT_EQ(64.0f, font->GetLineSpacing());
    for (size_t i = 0; i < 3; ++i)
    {
        const CharacterInfo& r = font->GetCharacterRects()[i];
        EXPECT_EQ(Rectf(0, 0, 128, -128), r.vert);
        EXPECT_FLOAT_EQ(32.0f, r.width);
        EXPECT_EQ(uint32_t(i), r.index); // listed in code order without indices
    }
    DeleteObjectNow(font);
    DeleteObjectNow(texture);
}

TEST(FontSerialization, TypeTreeListsTheStoredFields)
{
    Font* font = CreateObjectFromCode<Font>(kMemFont);
    TypeTree tree;
    GenerateTypeTree(*font, tree);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name);
    const std::vector<std::string> expected = {
        "m_Name",           "m_AsciiStartOffset", "m_Kerning",       "m_LineSpacing",      "m_CharacterSpacing",
        "m_CharacterPadding", "m_ConvertCase",    "m_DefaultMaterial", "m_CharacterRects", "m_Texture",
        "m_KerningValues",  "m_PixelScale",       "m_FontData",      "m_FontSize",         "m_Ascent",
        "m_DefaultStyle",   "m_FontNames",        "m_FallbackFonts", "m_FontRenderingMode"};
    EXPECT_EQ(expected, names);
    EXPECT_EQ(4, tree.m_Version);
    DeleteObjectNow(font);
}
