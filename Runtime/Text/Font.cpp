#include "Runtime/Text/Font.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/TextMarkup.h"
#include "Runtime/Serialize/SerializeMathTraits.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Text/TextFormatStack.h"
#include "Runtime/Text/TextLayoutCache.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace
{
FontHooks s_Hooks = {};
int s_RebuildNesting = 0;

const char* const kSizeOverrideMessage = "Font size and style overrides are only supported for dynamic fonts.";

int CurrentFrame()
{
    return s_Hooks.frameCounter != nullptr ? s_Hooks.frameCounter() : 0;
}

bool KeyLess(const CharacterInfo& a, uint32_t index, int size, int style)
{
    if (a.index != index)
        return a.index < index;
    if (a.size != size)
        return a.size < size;
    return unsigned(a.style) < unsigned(style);
}

bool IsAsciiKey(uint32_t index, int size, int style)
{
    return index <= 255 && size == 0 && style == 0;
}

unsigned SmallestPowerOfTwoAtLeast(int64_t v)
{
    unsigned p = 1;
    while (int64_t(p) < v && p < 0x80000000u)
        p <<= 1;
    return p;
}

// A PPtr field whose class the font does not link (its material).
template <class TransferFunction>
void TransferReferenceField(TransferFunction& transfer, int32_t& instanceID, const char* name, const char* typeName,
                            uint32_t metaFlags)
{
    if constexpr (TransferFunction::IsTypeTreeTransfer())
    {
        transfer.BeginField(name, typeName, &instanceID, metaFlags);
        transfer.TransferPPtr(instanceID, typeName, metaFlags);
        transfer.EndField();
    }
    else
        transfer.TransferPPtr(instanceID, typeName, metaFlags);
}
} // namespace

void SetFontHooks(const FontHooks& hooks)
{
    s_Hooks = hooks;
}

const FontHooks& GetFontHooks()
{
    return s_Hooks;
}

template <class TransferFunction>
void CharacterInfo::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(index, "index");
    transfer.Transfer(uv, "uv");
    transfer.Transfer(vert, "vert");
    transfer.Transfer(width, "width");
    transfer.Transfer(flipped, "flipped");
    transfer.Align();
}

VEXIL_IMPLEMENT_OBJECT(Font)
const int Font::kClassID;

Font::Font(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    RestartPacking();
}

Font::~Font()
{
    // Faces loaded from memory read m_FontData in place: close them first.
    CloseFaces();
}

void Font::Reset()
{
    Super::Reset();
    m_Kerning = 1.0f;
    m_LineSpacing = 0.1f;
    m_AsciiStartOffset = 0;
    m_ConvertCase = 0;
}

template <class TransferFunction>
void Font::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    TRANSFER(m_AsciiStartOffset);
    TRANSFER(m_Kerning);
    TRANSFER(m_LineSpacing);
    TRANSFER(m_CharacterSpacing);
    TRANSFER(m_CharacterPadding);
    TRANSFER(m_ConvertCase);
    TransferReferenceField(transfer, m_DefaultMaterial, "m_DefaultMaterial", "PPtr<Material>", 0);
    if (IsDynamic() && !transfer.IsTypeTreeTransfer())
    {
        // The glyph cache is never stored: written empty, read and discarded.
        std::vector<CharacterInfo> none;
        transfer.Transfer(none, "m_CharacterRects");
    }
    else
        TRANSFER(m_CharacterRects);
    TRANSFER_WITH_FLAGS(m_Texture, 1);
    TRANSFER_WITH_FLAGS(m_KerningValues, 1);
    TRANSFER_WITH_FLAGS(m_PixelScale, 1);
    transfer.Align();
    TRANSFER_WITH_FLAGS(m_FontData, 1);
    transfer.Align();
    float fontSize = float(m_FontSize);
    transfer.Transfer(fontSize, "m_FontSize", 1);
    if (transfer.IsReading())
    {
        // Truncated toward zero; NaN and values outside the int range read as 0.
        m_FontSize = (fontSize == fontSize && fontSize > -2147483648.0f && fontSize < 2147483648.0f) ? int(fontSize) : 0;
    }
    TRANSFER_WITH_FLAGS(m_Ascent, 1);
    TRANSFER_WITH_FLAGS(m_DefaultStyle, 1);
    TRANSFER_WITH_FLAGS(m_FontNames, 1);
    TRANSFER_WITH_FLAGS(m_FallbackFonts, 1);
    transfer.Align();
    TRANSFER(m_FontRenderingMode);
}
IMPLEMENT_OBJECT_SERIALIZE(Font)
INSTANTIATE_TEMPLATE_TRANSFER(Font)

void Font::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    if (m_PixelScale < 0.0f)
    {
        // Legacy data: the scale is given in texture widths.
        Texture* texture = m_Texture.Get();
        float scale = 1.0f;
        if (texture != nullptr && texture->GetDataWidth() > 0)
            scale = -m_PixelScale / float(texture->GetDataWidth());
        m_PixelScale = scale;
        for (CharacterInfo& info : m_CharacterRects)
        {
            info.vert = Rectf(0.0f, 0.0f, 1.0f / scale, -1.0f / scale);
            info.width = info.width / scale;
        }
        m_LineSpacing = m_LineSpacing / scale;
    }
    RebuildCharacterLookups();
    if (IsDynamic())
    {
        if (m_FontNames.empty())
        {
            ErrorStringObject("Font does not contain font names!", GetInstanceID());
            m_FontNames.push_back("Arial");
        }
        LoadEmbeddedFace();
        RegenerateTexture();
    }
    if ((int(mode) & 1) == 0)
    {
        if (s_Hooks.rebuildTextMeshes != nullptr)
            s_Hooks.rebuildTextMeshes();
        else
            TextMesh::RebuildAll();
    }
}

int Font::ConvertCharacterCode(int code) const
{
    if (m_ConvertCase == 1 || m_ConvertCase == 2)
    {
        uint8_t byte = uint8_t(code);
        if (m_ConvertCase == 1 && byte >= 'a' && byte <= 'z')
            byte = uint8_t(byte & ~0x20);
        else if (m_ConvertCase == 2 && byte >= 'A' && byte <= 'Z')
            byte = uint8_t(byte | 0x20);
        code = int8_t(byte);
    }
    // A stored offset can be any int: the difference wraps as the code unit arithmetic of the stored data does.
    return int(unsigned(code) - unsigned(m_AsciiStartOffset));
}

void Font::NormalizeSizeAndStyle(int& size, int& style) const
{
    if (size == m_FontSize)
        size = 0;
    if (!IsDynamic() && (size != 0 || style != 0))
    {
        WarningString(kSizeOverrideMessage);
        size = 0;
        style = 0;
    }
}

CharacterInfo* Font::LookupEntry(uint32_t index, int size, int style)
{
    auto it = std::lower_bound(m_CharacterCache.begin(), m_CharacterCache.end(), 0,
                               [&](const CharacterInfo& a, int) { return KeyLess(a, index, size, style); });
    if (it != m_CharacterCache.end() && it->index == index && it->size == size && unsigned(it->style) == unsigned(style))
        return &*it;
    return nullptr;
}

bool Font::IsCharacterAvailable(int code, int size, int style)
{
    if (IsDynamic())
        return code >= 32;
    return IsCharacterCached(code, size, style);
}

bool Font::IsCharacterCached(int code, int size, int style)
{
    NormalizeSizeAndStyle(size, style);
    const uint32_t index = uint32_t(ConvertCharacterCode(code));
    if (IsAsciiKey(index, size, style) && m_AsciiCache[index].width != 0.0f)
    {
        m_AsciiCache[index].lastUsedFrame = CurrentFrame();
        return true;
    }
    if (CharacterInfo* entry = LookupEntry(index, size, style))
    {
        entry->lastUsedFrame = CurrentFrame();
        return true;
    }
    return false;
}

void Font::FindCharacterRects(int code, int size, int style, Rectf& vert, Rectf& uv, bool& flipped)
{
    NormalizeSizeAndStyle(size, style);
    const uint32_t index = uint32_t(ConvertCharacterCode(code));
    const CharacterInfo* entry = IsAsciiKey(index, size, style) ? &m_AsciiCache[index] : LookupEntry(index, size, style);
    if (entry == nullptr)
    {
        vert = Rectf();
        uv = Rectf();
        flipped = false;
        return;
    }
    vert = entry->vert;
    uv = entry->uv;
    flipped = entry->flipped;
}

float Font::CharacterAdvance(int code, int size, int style)
{
    NormalizeSizeAndStyle(size, style);
    const uint32_t index = uint32_t(ConvertCharacterCode(code));
    const CharacterInfo* entry = IsAsciiKey(index, size, style) ? &m_AsciiCache[index] : LookupEntry(index, size, style);
    return entry != nullptr ? m_Kerning * entry->width : 0.0f;
}

float Font::LineSpacingForSize(int size) const
{
    if (size != 0 && m_FontSize != 0)
        return float(size) * m_LineSpacing / float(m_FontSize);
    return m_LineSpacing;
}

void Font::StoreCharacterEntry(const CharacterInfo& entry)
{
    if (IsAsciiKey(entry.index, entry.size, entry.style))
    {
        m_AsciiCache[entry.index] = entry;
        return;
    }
    auto it = std::lower_bound(m_CharacterCache.begin(), m_CharacterCache.end(), 0, [&](const CharacterInfo& a, int) {
        return KeyLess(a, entry.index, entry.size, entry.style);
    });
    if (it != m_CharacterCache.end() && it->index == entry.index && it->size == entry.size && it->style == entry.style)
        return;
    m_CharacterCache.insert(it, entry);
}

void Font::RecordNewCharacter(const Rectf& uv, const Rectf& vert, float advance, int code, bool flipped, int size,
                              int style)
{
    CharacterInfo entry;
    entry.index = uint32_t(code) - uint32_t(m_AsciiStartOffset);
    entry.uv = uv;
    entry.vert = vert;
    entry.width = advance;
    entry.size = size == m_FontSize ? 0 : size;
    entry.style = style;
    entry.lastUsedFrame = CurrentFrame();
    entry.flipped = flipped;
    m_CharacterRects.push_back(entry);
    StoreCharacterEntry(entry);
}

void Font::RebuildCharacterLookups()
{
    for (CharacterInfo& entry : m_AsciiCache)
        entry = CharacterInfo();
    m_CharacterCache.clear();
    for (size_t i = 0; i < m_CharacterRects.size(); ++i)
    {
        if (m_CharacterRects[i].index == 0xFFFFFFFFu)
            m_CharacterRects[i].index = uint32_t(i);
        StoreCharacterEntry(m_CharacterRects[i]);
    }
}

void Font::SetFontNames(const std::vector<std::string>& names)
{
    if (!IsDynamic())
    {
        ErrorStringObject("Font.names can only be set for dynamic fonts.", GetInstanceID());
        return;
    }
    if (names == m_FontNames)
        return;
    m_FontNames = names;
    RegenerateTexture();
}

void Font::RestartPacking()
{
    m_CandidatePositions.clear();
    m_CandidatePositions.insert(Position{0, 0});
    m_UsedRects.clear();
    m_CandidateCursor = m_CandidatePositions.begin();
}

bool Font::PositionIsFree(int x, int y, int w, int h) const
{
    if (x < 0 || y < 0 || int64_t(x) + w > int64_t(m_BlockSize) || int64_t(y) + h > int64_t(m_BlockSize))
        return false;
    for (const RectInt& r : m_UsedRects)
        if (x < r.x + r.width && y < r.y + r.height && r.x < x + w && r.y < y + h)
            return false;
    return true;
}

void Font::EnlargeTexture(int largestSize)
{
    if (m_TextureWidth < m_TextureHeight)
        m_TextureWidth *= 2;
    else
        m_TextureHeight *= 2;
    m_BlockSize = std::min(m_TextureWidth, std::max(m_BlockSize, SmallestPowerOfTwoAtLeast(4 * int64_t(largestSize))));
}

bool Font::RegenerateTexture()
{
    if (!IsDynamic())
        return true;
    m_CharacterRects.clear();
    RebuildCharacterLookups();
    int maxSize = s_Hooks.maxTextureSize != nullptr ? s_Hooks.maxTextureSize() : 4096;
    maxSize = std::min(maxSize, 4096);
    if (m_TextureWidth > unsigned(maxSize) || m_TextureHeight > unsigned(maxSize))
    {
        ErrorStringObject("Failed to generate dynamic font texture, because all the needed characters do not fit onto "
                          "a single texture. Try using less text or a smaller font size.",
                          GetInstanceID());
        m_TextureWidth = m_TextureHeight = unsigned(maxSize);
        return false;
    }
    Texture2D* texture = dynamic_pptr_cast<Texture2D>(m_Texture.Get());
    if (texture == nullptr)
        return false;
    texture->SetIsUnreloadable(true);
    if (texture->GetDataWidth() != int(m_TextureWidth) || texture->GetDataHeight() != int(m_TextureHeight) ||
        !texture->IsUploaded() || texture->GetRawImageData() == nullptr)
    {
        if (!texture->InitTexture(int(m_TextureWidth), int(m_TextureHeight), kTexFormatAlpha8, 0, 1))
            return false;
    }
    // The whole texture starts empty.
    if (uint8_t* pixels = texture->GetRawImageData())
        memset(pixels, 0, size_t(m_TextureWidth) * m_TextureHeight);
    if (IsGfxDeviceCreated())
        texture->UpdateImageDataKeepMipmaps();
    RestartPacking();
    m_CurrentBlock = 0;
    if (m_FontSize != 0)
        m_BlockSize = std::min(m_TextureWidth,
                               std::max(m_BlockSize, SmallestPowerOfTwoAtLeast(8 * int64_t(m_FontSize))));
    return true;
}

void Font::UploadGlyph(Texture2D& texture, const uint8_t* pixels, int x, int y, int width, int rows)
{
    // The CPU copy keeps the texture readable; the device gets the glyph's rectangle only.
    if (uint8_t* image = texture.GetRawImageData())
        for (int row = 0; row < rows; ++row)
        {
            const int ty = y + row;
            if (ty < 0 || ty >= texture.GetDataHeight() || x < 0 || x + width > texture.GetDataWidth())
                continue;
            memcpy(image + size_t(ty) * texture.GetDataWidth() + x, pixels + size_t(row) * width, size_t(width));
        }
    if (IsGfxDeviceCreated() && texture.IsUploaded())
        GetGfxDevice().UploadTextureSubData2D(texture.GetTextureID(), pixels, 0, x, y, width, rows, kTexFormatAlpha8,
                                              0);
}

bool Font::PlaceGlyph(int code, int size, int style)
{
    unsigned w = 0, h = 0;
    int pitch = 0;
    Rectf vert;
    float advance = 0.0f;
    const uint8_t* bitmap = RenderGlyph(unsigned(code), size, unsigned(style) | m_DefaultStyle, w, h, pitch, vert, advance);
    if (bitmap == nullptr && w * h != 0)
    {
        w = h = 0;
        advance = 0.0f;
    }
    if (pitch < int(w))
        pitch = int(w);

    std::vector<uint8_t> buffer;
    bool flipped = false;
    if (bitmap != nullptr && w > h)
    {
        // Stored transposed: source (column i, row j) goes to column h - 1 - j, row w - 1 - i.
        buffer.resize(size_t(w) * h);
        for (unsigned j = 0; j < h; ++j)
            for (unsigned i = 0; i < w; ++i)
                buffer[size_t(w - 1 - i) * h + (h - 1 - j)] = bitmap[size_t(j) * pitch + i];
        std::swap(w, h);
        pitch = int(w);
        flipped = true;
        bitmap = buffer.data();
    }
    else if (bitmap != nullptr && pitch > int(w))
    {
        buffer.resize(size_t(w) * h);
        for (unsigned j = 0; j < h; ++j)
            memcpy(&buffer[size_t(j) * w], bitmap + size_t(j) * pitch, w);
        pitch = int(w);
        bitmap = buffer.data();
    }
    else if (!flipped && w > h)
        std::swap(w, h), flipped = true; // an empty wide glyph keeps the same cell shape rules

    // A cell larger than a block fits in none of them, and a padding or spacing beyond a block's size makes no cell
    // (stored sizes can ask for any of these): no block walk. Sizes are measured wide so none of them wraps.
    const int64_t padding = m_CharacterPadding;
    const int64_t wideW = int64_t(w) + m_CharacterSpacing + 2 * padding;
    const int64_t wideH = int64_t(h) + m_CharacterSpacing + 2 * padding;
    const int64_t block = int64_t(m_BlockSize);
    if (block == 0 || wideW > block || wideH > block || wideW < -block || wideH < -block || padding > block ||
        padding < -block)
        return false;
    const int P = int(padding);
    const int cellW = int(wideW);
    const int cellH = int(wideH);
    vert.x -= float(P);
    vert.y += float(P);
    vert.width += float(2 * P);
    vert.height -= float(2 * P);

    // The first free candidate from the cursor on; once more from the start; then the next block.
    CandidateSet::iterator found = m_CandidatePositions.end();
    for (;;)
    {
        const bool fromStart = m_CandidateCursor == m_CandidatePositions.begin();
        for (auto it = m_CandidateCursor; it != m_CandidatePositions.end(); ++it)
            if (PositionIsFree(it->x, it->y, cellW, cellH))
            {
                found = it;
                break;
            }
        if (found != m_CandidatePositions.end())
            break;
        if (!fromStart)
        {
            m_CandidateCursor = m_CandidatePositions.begin();
            continue;
        }
        const unsigned blocks = (m_TextureHeight / m_BlockSize) * (m_TextureWidth / m_BlockSize);
        if (m_CurrentBlock + 1 < blocks)
        {
            ++m_CurrentBlock;
            RestartPacking();
            continue;
        }
        return false;
    }

    int x = found->x, y = found->y;
    while (x - 1 > 0 && PositionIsFree(x - 1, y, cellW, cellH))
        --x;
    while (y - 1 > 0 && PositionIsFree(x, y - 1, cellW, cellH))
        --y;
    m_UsedRects.push_back(RectInt(x, y, cellW, cellH));
    auto next = std::next(found);
    m_CandidatePositions.erase(found);
    m_CandidateCursor = next;
    m_CandidatePositions.insert(Position{x + cellW, y});
    m_CandidatePositions.insert(Position{x, y + cellH});
    if (m_CandidateCursor == m_CandidatePositions.end())
        m_CandidateCursor = m_CandidatePositions.begin();

    const unsigned blockOffset = m_CurrentBlock * m_BlockSize;
    const int tx = int(blockOffset % m_TextureWidth) + x;
    const int ty = int(m_BlockSize * (blockOffset / m_TextureWidth)) + y;
    if (bitmap != nullptr)
        if (Texture2D* texture = dynamic_pptr_cast<Texture2D>(m_Texture.Get()))
            UploadGlyph(*texture, bitmap, tx + P, ty + P, int(w), int(h));

    const float W = float(m_TextureWidth), H = float(m_TextureHeight);
    const Rectf uv(float(tx) / W, float(ty + int(h) + 2 * P) / H, float(int(w) + 2 * P) / W, -float(int(h) + 2 * P) / H);
    RecordNewCharacter(uv, vert, advance, code, flipped, size, style);
    return true;
}

std::vector<uint16_t> Font::GatherCharactersUsedThisFrame(const uint16_t* text, int& length, std::vector<int>& sizes,
                                                          std::vector<int>& styles)
{
    std::vector<uint16_t> gathered(text, text + length);
    sizes.assign(size_t(length), -1);
    styles.assign(size_t(length), -1);
    const int frame = CurrentFrame();
    auto add = [&](const CharacterInfo& info) {
        if (info.lastUsedFrame != frame)
            return;
        gathered.push_back(uint16_t(info.index + uint32_t(m_AsciiStartOffset)));
        sizes.push_back(info.size);
        styles.push_back(info.style);
    };
    for (const CharacterInfo& info : m_AsciiCache)
        if (info.index != 0xFFFFFFFFu)
            add(info);
    for (const CharacterInfo& info : m_CharacterCache)
        add(info);
    length = int(gathered.size());
    return gathered;
}

bool Font::RequestCharactersInTexture(const uint16_t* text, int length, int size, int style)
{
    static const std::vector<FormatChange> none;
    return RequestCharactersInTexture(text, length, size, style, none);
}

bool Font::RequestCharactersInTexture(const uint16_t* text, int length, int size, int style,
                                      const std::vector<FormatChange>& formatChanges)
{
    if (!IsDynamic())
        return true;
    if (m_Texture.Get() == nullptr && !RegenerateTexture())
        return false;

    std::vector<uint16_t> gathered;
    std::vector<int> sizes, styles;
    bool rebuilt = false;
    int largest = 0;
    for (;;)
    {
        TextFormatStack stack;
        stack.Init(0xFFFFFFFFu, size, style);
        size_t c = 0;
        int p = 0;
        bool failed = false;
        while (p < length)
        {
            while (c < formatChanges.size() && p >= formatChanges[c].start)
            {
                stack.Apply(formatChanges[c]);
                p += formatChanges[c].length;
                ++c;
            }
            if (p >= length)
                break;
            int glyphStyle = stack.Top().style;
            int glyphSize = stack.Top().size;
            if (rebuilt && sizes[size_t(p)] != -1)
            {
                glyphSize = sizes[size_t(p)];
                glyphStyle = styles[size_t(p)];
            }
            if (glyphSize == 0)
                glyphSize = m_FontSize;
            largest = std::max(largest, glyphSize);
            const int code = text[p];
            if (!IsCharacterAvailable(code, glyphSize, glyphStyle) || IsCharacterCached(code, glyphSize, glyphStyle))
            {
                ++p;
                continue;
            }
            if (PlaceGlyph(code, glyphSize, glyphStyle))
            {
                ++p;
                continue;
            }
            failed = true;
            break;
        }
        if (!failed)
            break;
        if (!rebuilt)
        {
            int gatheredLength = length;
            gathered = GatherCharactersUsedThisFrame(text, gatheredLength, sizes, styles);
            text = gathered.data();
            length = gatheredLength;
            rebuilt = true;
        }
        else
            EnlargeTexture(largest);
        if (!RegenerateTexture())
            return false;
    }
    if (rebuilt)
    {
        ++s_RebuildNesting;
        ClearTextLayouts();
        if (s_Hooks.rebuildTextMeshes != nullptr)
            s_Hooks.rebuildTextMeshes();
        else
            TextMesh::RebuildAll();
        --s_RebuildNesting;
        if (s_RebuildNesting == 0 && s_Hooks.invokeRebuildCallback != nullptr)
            s_Hooks.invokeRebuildCallback(*this);
    }
    return true;
}
