#pragma once
// The font asset. A static font carries a fixed character table and a prepared texture; a dynamic font
// (m_ConvertCase == kDynamicFont) renders glyphs on demand through FreeType into a cache texture that it packs,
// enlarges and rebuilds itself.

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Serialize/SerializeMacros.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct FT_FaceRec_;
struct FormatChange;
class Texture;
class Texture2D;

// One cached character: the image's rectangle in the texture (uv), the quad relative to the pen (vert: x to the
// right, y up from the line's top, negative height), the pen advance, and whether the image is stored transposed.
struct CharacterInfo
{
    uint32_t index = 0xFFFFFFFFu;
    Rectf uv;
    Rectf vert;
    float width = 0.0f;
    int size = 0;
    int style = 0;
    int lastUsedFrame = 0;
    bool flipped = false;

    static const char* GetTypeString() { return "CharacterInfo"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

class Font : public NamedObject
{
    VEXIL_DECLARE_OBJECT(Font, NamedObject, kClassFont)
public:
    enum { kDynamicFont = -2 };
    enum StyleBits { kStyleBold = 1, kStyleItalic = 2 };

    typedef std::pair<std::string, unsigned> FaceKey;
    typedef std::map<FaceKey, FT_FaceRec_*> FaceMap;
    typedef std::pair<uint16_t, uint16_t> KerningPair;
    struct KerningPairLess
    {
        bool operator()(const KerningPair& a, const KerningPair& b) const
        {
            if (int8_t(a.first) != int8_t(b.first))
                return int8_t(a.first) < int8_t(b.first);
            return int8_t(a.second) < int8_t(b.second);
        }
    };
    typedef std::map<KerningPair, float, KerningPairLess> KerningValues;

    Font(MemoryLabel label, ObjectCreationMode mode);
    ~Font() override;

    // Serialized form, version 4 (see Font.cpp). A dynamic font never stores its glyph cache.
    DECLARE_OBJECT_SERIALIZE()
    void Reset() override;
    void Awake(AwakeFromLoadMode mode) override;

    bool IsDynamic() const { return m_ConvertCase == kDynamicFont; }

    // Lookups. A size equal to the font's size counts as 0 (the font's own size).
    int ConvertCharacterCode(int code) const;
    bool IsCharacterAvailable(int code, int size, int style);
    bool IsCharacterCached(int code, int size, int style);
    void FindCharacterRects(int code, int size, int style, Rectf& vert, Rectf& uv, bool& flipped);
    float CharacterAdvance(int code, int size, int style);
    float LineSpacingForSize(int size) const;

    // Makes sure every character of the text has a cache entry, rendering the missing ones; false when the cache
    // texture cannot hold them even at the largest size.
    bool RequestCharactersInTexture(const uint16_t* text, int length, int size, int style,
                                    const std::vector<FormatChange>& formatChanges);
    bool RequestCharactersInTexture(const uint16_t* text, int length, int size, int style);

    void SetFontNames(const std::vector<std::string>& names);
    void RebuildCharacterLookups();
    bool RegenerateTexture();

    // Glyph rendering (FontBackend.cpp): the coverage bytes of one glyph, or null (outputs then untouched).
    void LoadEmbeddedFace();
    FT_FaceRec_* FindFaceForCharacter(unsigned style, unsigned code);
    const uint8_t* RenderGlyph(unsigned code, int size, unsigned style, unsigned& width, unsigned& rows,
                               int& pitch, Rectf& vert, float& advance);

    // Field access for the text code, the bindings and the data builder.
    float GetAscent() const { return m_Ascent; }
    void SetAscent(float ascent) { m_Ascent = ascent; }
    int GetFontSize() const { return m_FontSize; }
    void SetFontSize(int size) { m_FontSize = size; }
    float GetLineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }
    float GetPixelScale() const { return m_PixelScale; }
    void SetPixelScale(float scale) { m_PixelScale = scale; }
    int GetConvertCase() const { return m_ConvertCase; }
    void SetConvertCase(int convertCase) { m_ConvertCase = convertCase; }
    int GetAsciiStartOffset() const { return m_AsciiStartOffset; }
    void SetAsciiStartOffset(int offset) { m_AsciiStartOffset = offset; }
    float GetKerning() const { return m_Kerning; }
    void SetKerning(float kerning) { m_Kerning = kerning; }
    int GetCharacterSpacing() const { return m_CharacterSpacing; }
    void SetCharacterSpacing(int spacing) { m_CharacterSpacing = spacing; }
    int GetCharacterPadding() const { return m_CharacterPadding; }
    void SetCharacterPadding(int padding) { m_CharacterPadding = padding; }
    int GetFontRenderingMode() const { return m_FontRenderingMode; }
    void SetFontRenderingMode(int mode) { m_FontRenderingMode = mode; }
    unsigned GetDefaultStyle() const { return m_DefaultStyle; }
    void SetDefaultStyle(unsigned style) { m_DefaultStyle = style; }
    const KerningValues& GetKerningValues() const { return m_KerningValues; }
    KerningValues& GetKerningValues() { return m_KerningValues; }
    PPtr<Texture> GetTexture() const { return m_Texture; }
    void SetTexture(PPtr<Texture> texture) { m_Texture = texture; }
    // The default material, by instance ID (0 for none).
    int GetMaterialInstanceID() const { return m_DefaultMaterial; }
    void SetMaterialInstanceID(int instanceID) { m_DefaultMaterial = instanceID; }
    const std::vector<CharacterInfo>& GetCharacterRects() const { return m_CharacterRects; }
    void SetCharacterRects(const std::vector<CharacterInfo>& rects) { m_CharacterRects = rects; }
    // The embedded font file (stored as "char" bytes).
    const std::vector<char>& GetFontData() const { return m_FontData; }
    void SetFontData(const std::vector<uint8_t>& data) { m_FontData.assign(data.begin(), data.end()); }
    const std::vector<std::string>& GetFontNames() const { return m_FontNames; }
    // The stored names, as loading sets them (no cache rebuild).
    void SetFontNamesForLoading(const std::vector<std::string>& names) { m_FontNames = names; }
    std::vector<PPtr<Font>>& GetFallbackFonts() { return m_FallbackFonts; }
    const FaceMap& GetFaceMap() const { return m_FaceMap; }
    unsigned GetTextureWidth() const { return m_TextureWidth; }
    unsigned GetTextureHeight() const { return m_TextureHeight; }
    void SetTextureSize(unsigned width, unsigned height) { m_TextureWidth = width; m_TextureHeight = height; }

    // Internal steps of the glyph cache, public for their tests.
    bool PlaceGlyph(int code, int size, int style);
    void EnlargeTexture(int largestSize);
    void RestartPacking();
    bool PositionIsFree(int x, int y, int w, int h) const;

private:
    void RecordNewCharacter(const Rectf& uv, const Rectf& vert, float advance, int code, bool flipped, int size,
                            int style);
    void StoreCharacterEntry(const CharacterInfo& entry);
    CharacterInfo* LookupEntry(uint32_t index, int size, int style);
    void NormalizeSizeAndStyle(int& size, int& style) const;
    std::vector<uint16_t> GatherCharactersUsedThisFrame(const uint16_t* text, int& length,
                                                        std::vector<int>& sizes, std::vector<int>& styles);
    void CloseFaces();
    void UploadGlyph(Texture2D& texture, const uint8_t* pixels, int x, int y, int width, int rows);

    struct Position
    {
        int x, y;
    };
    struct PositionLess
    {
        bool operator()(const Position& a, const Position& b) const
        {
            if (a.x + a.y != b.x + b.y)
                return a.x + a.y < b.x + b.y;
            return a.x < b.x;
        }
    };
    typedef std::set<Position, PositionLess> CandidateSet;

    KerningValues m_KerningValues;
    float m_Kerning = 1.0f;
    float m_LineSpacing = 0.1f;
    int m_CharacterSpacing = 1;
    int m_CharacterPadding = 0;
    int m_AsciiStartOffset = 0;
    int m_FontSize = 0;
    int m_ConvertCase = 0;
    int32_t m_DefaultMaterial = 0; // PPtr<Material>
    PPtr<Texture> m_Texture;
    float m_PixelScale = 0.1f;
    std::vector<CharacterInfo> m_CharacterRects;
    std::vector<CharacterInfo> m_CharacterCache;
    CharacterInfo m_AsciiCache[256];
    std::vector<char> m_FontData;
    std::vector<std::string> m_FontNames;
    std::vector<PPtr<Font>> m_FallbackFonts;
    std::vector<RectInt> m_UsedRects;
    CandidateSet m_CandidatePositions;
    CandidateSet::iterator m_CandidateCursor;
    unsigned m_TextureWidth = 256;
    unsigned m_TextureHeight = 256;
    unsigned m_BlockSize = 1;
    unsigned m_CurrentBlock = 0;
    unsigned m_DefaultStyle = 0;
    float m_Ascent = 0.0f;
    int m_FontRenderingMode = 0;
    FaceMap m_FaceMap;
};

// Static initialisation and clean-up of the Font class: the FreeType library and the system font tables.
namespace FontBackend
{
void Initialize();
void Shutdown();
}
int RenderingModeToLoadFlags(int mode);

// What the font needs from the layers above it, installed by the player (and by tests); null entries are skipped.
struct FontHooks
{
    int (*frameCounter)();                    // the player loop's frame counter
    Font* (*builtinFont)();                   // the built-in "Arial.ttf"
    int (*maxTextureSize)();                  // the graphics device's largest texture
    void (*rebuildTextMeshes)();              // every loaded text mesh rebuilds its mesh (default: TextMesh::RebuildAll)
    void (*invokeRebuildCallback)(Font& font); // the script's textureRebuildCallback
};
void SetFontHooks(const FontHooks& hooks);
const FontHooks& GetFontHooks();
