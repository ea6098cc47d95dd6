// FreeType behind the dynamic fonts: the process-wide library, each font's loaded faces, the search for a face
// that has a character, and glyph rendering into 8-bit coverage.
#include "Runtime/Text/Font.h"
#include "Runtime/Text/SystemFonts.h"

#include "Runtime/Utilities/LogAssert.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include <cmath>
#include <cstring>

namespace
{
FT_Library s_Library = nullptr;
bool s_Initialized = false;
FT_Bitmap s_ScratchBitmap;
bool s_HasScratchBitmap = false;

const int kMaxGlyphSize = 4096;

unsigned StyleBitsFromFlags(long flags)
{
    return ((flags & FT_STYLE_FLAG_BOLD) ? 1u : 0u) | ((flags & FT_STYLE_FLAG_ITALIC) ? 2u : 0u);
}

// Removes the first occurrence of the suffix from the name; true when found.
bool RemoveFirst(std::string& name, const char* part)
{
    const size_t at = name.find(part);
    if (at == std::string::npos)
        return false;
    name.erase(at, strlen(part));
    return true;
}

FT_Face GetFace(Font& font, const Font::FaceKey& key)
{
    Font::FaceMap& own = const_cast<Font::FaceMap&>(font.GetFaceMap());
    auto found = own.find(key);
    if (found != own.end())
        return found->second;
    for (const PPtr<Font>& fallback : font.GetFallbackFonts())
    {
        Font* other = fallback.Get();
        if (other == nullptr || other == &font)
            continue;
        auto hit = other->GetFaceMap().find(key);
        if (hit != other->GetFaceMap().end())
            return hit->second;
    }
    if (!s_Initialized || s_Library == nullptr)
        return nullptr;
    std::string path;
    long faceIndex = 0;
    if (!SystemFonts::FindFontFile(s_Library, key.first, key.second, path, faceIndex))
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(s_Library, path.c_str(), faceIndex, &face) != 0)
        face = nullptr;
    own[key] = face; // a file that fails to open is not tried again
    return face;
}

FT_Face TryKey(Font& font, const std::string& name, unsigned style, unsigned code)
{
    FT_Face face = GetFace(font, Font::FaceKey(name, style));
    if (face != nullptr && FT_Get_Char_Index(face, code) != 0)
        return face;
    if (style != 0)
    {
        face = GetFace(font, Font::FaceKey(name, 0));
        if (face != nullptr && FT_Get_Char_Index(face, code) != 0)
            return face;
    }
    return nullptr;
}

FT_Face SearchNames(Font& font, const std::vector<std::string>& names, unsigned style, unsigned code)
{
    for (const std::string& n : names)
    {
        if (FT_Face face = TryKey(font, n, style, code))
            return face;
        std::string base = n;
        unsigned baseStyle = style;
        if (RemoveFirst(base, " Bold"))
            baseStyle |= Font::kStyleBold;
        if (RemoveFirst(base, " Italic"))
            baseStyle |= Font::kStyleItalic;
        if (FT_Face face = TryKey(font, base, baseStyle, code))
            return face;
    }
    for (const std::string& n : SystemFonts::FallbackNames())
        if (FT_Face face = TryKey(font, n, style, code))
            return face;
    return nullptr;
}
} // namespace

namespace FontBackend
{
void Initialize()
{
    if (s_Initialized)
        return;
    if (FT_Init_FreeType(&s_Library) != 0)
    {
        ErrorString("Could not initialize FreeType");
        s_Library = nullptr;
    }
    s_Initialized = true;
}

void Shutdown()
{
    if (s_HasScratchBitmap)
    {
        FT_Bitmap_Done(s_Library, &s_ScratchBitmap);
        s_HasScratchBitmap = false;
    }
    if (s_Initialized && s_Library != nullptr)
        FT_Done_FreeType(s_Library);
    s_Library = nullptr;
    s_Initialized = false;
    SystemFonts::Cleanup();
}
} // namespace FontBackend

int RenderingModeToLoadFlags(int mode)
{
    switch (mode)
    {
    case 0:
        return FT_LOAD_NO_HINTING;
    case 1:
        return FT_LOAD_DEFAULT;
    case 2:
        return FT_LOAD_TARGET_MONO;
    case 3:
        return FT_LOAD_NO_HINTING;
    default:
        ErrorString("Unknown font rendering mode.");
        return FT_LOAD_NO_HINTING;
    }
}

void Font::CloseFaces()
{
    for (auto& entry : m_FaceMap)
        if (entry.second != nullptr)
            FT_Done_Face(entry.second);
    m_FaceMap.clear();
}

void Font::LoadEmbeddedFace()
{
    if (m_FontData.empty())
        return;
    FontBackend::Initialize();
    if (s_Library == nullptr)
        return;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(s_Library, reinterpret_cast<const FT_Byte*>(m_FontData.data()), FT_Long(m_FontData.size()), 0, &face) != 0)
    {
        ErrorString("Failed to load font from memory");
        return;
    }
    const std::string family = face->family_name != nullptr ? face->family_name : "Unreadeable font name.";
    if (m_FontNames.empty() || m_FontNames[0] != family)
        m_FontNames.insert(m_FontNames.begin(), family);
    const unsigned style = StyleBitsFromFlags(face->style_flags);
    // A face that a repeated load replaces is closed.
    FT_Face& slot = m_FaceMap[FaceKey(family, style)];
    if (slot != nullptr && slot != face)
        FT_Done_Face(slot);
    slot = face;
    if (style != 0)
    {
        FT_Face regular = nullptr;
        if (FT_New_Memory_Face(s_Library, reinterpret_cast<const FT_Byte*>(m_FontData.data()), FT_Long(m_FontData.size()), 0, &regular) == 0)
        {
            FT_Face& regularSlot = m_FaceMap[FaceKey(family, 0)];
            if (regularSlot != nullptr)
                FT_Done_Face(regularSlot);
            regularSlot = regular;
        }
    }
}

FT_FaceRec_* Font::FindFaceForCharacter(unsigned style, unsigned code)
{
    return SearchNames(*this, m_FontNames, style, code);
}

const uint8_t* Font::RenderGlyph(unsigned code, int size, unsigned style, unsigned& width, unsigned& rows, int& pitch,
                                 Rectf& vert, float& advance)
{
    FontBackend::Initialize();
    if (s_Library == nullptr)
        return nullptr;
    if (size == 0)
        size = m_FontSize;
    // A glyph larger than the largest cache texture could never be stored (and stored data may ask for any size).
    if (size <= 0 || size > kMaxGlyphSize)
        return nullptr;
    FT_Face face = FindFaceForCharacter(style, code);
    if (face == nullptr)
    {
        Font* builtin = GetFontHooks().builtinFont ? GetFontHooks().builtinFont() : nullptr;
        if (builtin == nullptr)
            return nullptr;
        if (builtin != this)
        {
            // The built-in font's faces and fallbacks, under this font's names.
            std::vector<std::string> savedNames = builtin->m_FontNames;
            builtin->m_FontNames = m_FontNames;
            face = builtin->FindFaceForCharacter(style, code);
            builtin->m_FontNames.swap(savedNames);
        }
        if (face == nullptr)
            return nullptr;
    }

    FT_Matrix matrix;
    matrix.xx = ((style & kStyleBold) && !(face->style_flags & FT_STYLE_FLAG_BOLD)) ? 0x14000 : 0x10000;
    matrix.xy = ((style & kStyleItalic) && !(face->style_flags & FT_STYLE_FLAG_ITALIC)) ? 0x4000 : 0;
    matrix.yx = 0;
    matrix.yy = 0x10000;
    FT_Set_Transform(face, &matrix, nullptr);
    if (FT_Set_Char_Size(face, 0, FT_F26Dot6(size * 64.0), 72, 72) != 0)
        return nullptr;
    const FT_UInt glyphIndex = FT_Get_Char_Index(face, code);
    if (glyphIndex == 0)
        return nullptr;
    const int loadFlags = RenderingModeToLoadFlags(m_FontRenderingMode);
    if (FT_Load_Glyph(face, glyphIndex, loadFlags) != 0)
        return nullptr;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP)
        if (FT_Render_Glyph(slot, FT_Render_Mode((loadFlags >> 16) & 15)) != 0)
            return nullptr;
    FT_Bitmap* bitmap = &slot->bitmap;
    if (bitmap->pixel_mode != FT_PIXEL_MODE_GRAY)
    {
        if (!s_HasScratchBitmap)
        {
            FT_Bitmap_New(&s_ScratchBitmap);
            s_HasScratchBitmap = true;
        }
        if (FT_Bitmap_Convert(s_Library, bitmap, &s_ScratchBitmap, 4) != 0)
            return nullptr;
        if (s_ScratchBitmap.num_grays != 256 && s_ScratchBitmap.num_grays > 1)
        {
            const float scale = 1.0f / float(s_ScratchBitmap.num_grays - 1);
            const size_t count = size_t(std::abs(s_ScratchBitmap.pitch)) * s_ScratchBitmap.rows;
            for (size_t i = 0; i < count; ++i)
                s_ScratchBitmap.buffer[i] = uint8_t(int(float(s_ScratchBitmap.buffer[i]) * scale * 255.0f));
        }
        bitmap = &s_ScratchBitmap;
    }
    width = bitmap->width;
    rows = bitmap->rows;
    pitch = bitmap->pitch;
    vert = Rectf(float(slot->bitmap_left), float(slot->bitmap_top) - m_Ascent, float(bitmap->width),
                 -float(bitmap->rows));
    advance = float(std::floor(double(slot->advance.x) / 64.0 + 0.5));
    if (size_t(bitmap->rows) * bitmap->width == 0)
        return nullptr;
    return bitmap->buffer;
}
