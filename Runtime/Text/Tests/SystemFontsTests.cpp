#include "Runtime/Text/Tests/TextTestSupport.h"

#include "Runtime/Text/SystemFonts.h"

#include <cstdlib>
#include <filesystem>
#include <ft2build.h>
#include FT_FREETYPE_H

using namespace TextTests;
namespace fs = std::filesystem;

namespace
{
// A font folder of links made for one test; the variable points the system font scan at it.
class FontFolder
{
public:
    explicit FontFolder(const char* name)
    {
        m_Path = fs::absolute(fs::path("SystemFontsTest") / name).string();
        fs::remove_all(m_Path);
        fs::create_directories(m_Path);
        setenv("VEXIL_SYSTEM_FONTS", m_Path.c_str(), 1);
        SystemFonts::Cleanup();
    }
    ~FontFolder()
    {
        unsetenv("VEXIL_SYSTEM_FONTS");
        SystemFonts::Cleanup();
    }
    void Link(const std::string& target, const std::string& name) { fs::create_symlink(target, m_Path + "/" + name); }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::ofstream out(m_Path + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

uint32_t Be32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}
void PutBe32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    b[at] = uint8_t(v >> 24);
    b[at + 1] = uint8_t(v >> 16);
    b[at + 2] = uint8_t(v >> 8);
    b[at + 3] = uint8_t(v);
}

// A font collection of the given font files: the collection header, then each font with its table offsets moved
// to where it now lies.
std::vector<uint8_t> MakeCollection(const std::vector<std::vector<uint8_t>>& fonts)
{
    std::vector<uint8_t> out(12 + 4 * fonts.size(), 0);
    out[0] = 't', out[1] = 't', out[2] = 'c', out[3] = 'f';
    PutBe32(out, 4, 0x00010000);
    PutBe32(out, 8, uint32_t(fonts.size()));
    for (size_t f = 0; f < fonts.size(); ++f)
    {
        while (out.size() % 4 != 0)
            out.push_back(0);
        const uint32_t base = uint32_t(out.size());
        PutBe32(out, 12 + 4 * f, base);
        std::vector<uint8_t> font = fonts[f];
        const unsigned tables = unsigned(font[4]) << 8 | font[5];
        for (unsigned t = 0; t < tables; ++t)
            PutBe32(font, 12 + 16 * t + 8, Be32(font, 12 + 16 * t + 8) + base);
        out.insert(out.end(), font.begin(), font.end());
    }
    return out;
}

FT_Library Library()
{
    static FT_Library library = nullptr;
    if (library == nullptr)
        FT_Init_FreeType(&library);
    return library;
}
} // namespace

TEST(SystemFonts, ScanTakesFontExtensionsInAnyCase)
{
    FontFolder folder("Scan");
    folder.Link(kLiberationSans, "Upper.TTF");
    folder.Link(kLiberationSans, "ttf");
    folder.Link(kLiberationSans, "font.txt");
    folder.Link(kLiberationSans, "b.otf");
    std::vector<std::string> paths;
    SystemFonts::ScanFontFiles(paths);
    ASSERT_EQ(2u, paths.size());
    EXPECT_EQ(folder.Path() + "/Upper.TTF", paths[0]);
    EXPECT_EQ(folder.Path() + "/b.otf", paths[1]);
}

TEST(SystemFonts, TableKnowsThePhoneFilesAndOthersAreOpened)
{
    FontFolder folder("Map");
    folder.Link(kLiberationSans, "Arial.ttf");
    folder.Link(kLiberationSansBold, "ArialBold.ttf");
    folder.Link(kDejaVuSans, "DejaVuSans.ttf");
    std::string path;
    long face = -1;
    ASSERT_TRUE(SystemFonts::FindFontFile(Library(), "Arial", 0, path, face));
    EXPECT_EQ(folder.Path() + "/Arial.ttf", path);
    EXPECT_EQ(0, face);
    ASSERT_TRUE(SystemFonts::FindFontFile(Library(), "Arial", 1, path, face));
    EXPECT_EQ(folder.Path() + "/ArialBold.ttf", path);
    ASSERT_TRUE(SystemFonts::FindFontFile(Library(), "DejaVu Sans", 0, path, face));
    EXPECT_FALSE(SystemFonts::FindFontFile(Library(), "Liberation Sans", 0, path, face)); // known unopened
    EXPECT_EQ(11u, SystemFonts::FallbackNames().size());
}

TEST(SystemFonts, RegularStyleNameWinsAKeyFoundEarlier)
{
    // The same family with its style name changed from "Regular" (both the one-byte and the two-byte entries).
    std::vector<uint8_t> renamed = ReadFile(kLiberationSans);
    const std::string plain = "Regular";
    for (size_t i = 0; i + 14 <= renamed.size(); ++i)
    {
        if (memcmp(&renamed[i], plain.data(), 7) == 0)
            renamed[i + 6] = 's';
        bool wide = true;
        for (size_t k = 0; k < 7 && wide; ++k)
            wide = renamed[i + 2 * k] == 0 && renamed[i + 2 * k + 1] == uint8_t(plain[k]);
        if (wide)
            renamed[i + 13] = 's';
    }
    std::string path;
    long face = 0;
    {
        FontFolder folder("RegularLater");
        folder.Write("A-Light.ttf", renamed);
        folder.Link(kLiberationSans, "B-Regular.ttf");
        ASSERT_TRUE(SystemFonts::FindFontFile(Library(), "Liberation Sans", 0, path, face));
        EXPECT_EQ(folder.Path() + "/B-Regular.ttf", path);
    }
    {
        FontFolder folder("RegularFirst");
        folder.Link(kLiberationSans, "A-Regular.ttf");
        folder.Write("B-Light.ttf", renamed);
        ASSERT_TRUE(SystemFonts::FindFontFile(Library(), "Liberation Sans", 0, path, face));
        EXPECT_EQ(folder.Path() + "/A-Regular.ttf", path);
    }
    {
        // A table row that is not "Regular" keeps the key when nothing better turns up.
        FontFolder folder("TableLight");
        folder.Link(kLiberationSans, "STHeiti-Light.ttf");
        ASSERT_TRUE(SystemFonts::FindFontFile(Library(), "Heiti TC", 0, path, face));
        EXPECT_EQ(folder.Path() + "/STHeiti-Light.ttf", path);
    }
}

TEST(SystemFonts, CollectionGivesEveryFace)
{
    FontFolder folder("Collection");
    folder.Write("Pair.ttc", MakeCollection({ReadFile(kLiberationSans), ReadFile(kDejaVuSans)}));
    std::string path;
    long face = -1;
    ASSERT_TRUE(SystemFonts::FindFontFile(Library(), "Liberation Sans", 0, path, face));
    EXPECT_EQ(0, face);
    ASSERT_TRUE(SystemFonts::FindFontFile(Library(), "DejaVu Sans", 0, path, face));
    EXPECT_EQ(1, face);
    EXPECT_EQ(folder.Path() + "/Pair.ttc", path);
}

TEST(SystemFonts, BoldNameFallsBackToTheFamilyWithTheBoldBit)
{
    FontFolder folder("BoldName");
    folder.Link(kLiberationSans, "Arial.ttf");
    folder.Link(kLiberationSansBold, "ArialBold.ttf");
    Font* font = MakeDynamicFont(std::vector<uint8_t>(), 16, {"Arial Bold"});
    FT_FaceRec_* face = font->FindFaceForCharacter(0, 'A');
    ASSERT_NE(nullptr, face);
    EXPECT_TRUE(face->style_flags & FT_STYLE_FLAG_BOLD);
    DeleteObjectNow(font);
}
