// Rich-text markup and text layout of untrusted UTF-16 text (the first bytes pick the settings) with a static font.

#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/IMGUI/TextMarkup.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextLayout.h"
#include "Runtime/Text/TextLayoutCache.h"
#include "Tools/fuzz/FuzzTextureSupport.h"

namespace
{
Font* MakeFont()
{
    Font* font = CreateObjectFromCode<Font>(kMemFont);
    font->Reset();
    font->SetLineSpacing(12.0f);
    font->SetFontSize(10);
    font->SetAscent(8.0f);
    std::vector<CharacterInfo> rects;
    for (int c = 32; c < 127; ++c)
    {
        CharacterInfo info;
        info.index = uint32_t(c);
        info.vert = Rectf(0.0f, 0.0f, 6.0f, -9.0f);
        info.uv = Rectf(float(c) / 128.0f, 0.0f, 1.0f / 128.0f, 1.0f);
        info.width = float(c % 7 + 3);
        rects.push_back(info);
    }
    font->SetCharacterRects(rects);
    font->GetKerningValues()[Font::KerningPair('A', 'V')] = -1.0f;
    font->Awake(kDefaultAwakeFromLoad);
    return font;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool initialized = (InitializeTextureFuzzing(), true);
    static Font* font = MakeFont();
    (void)initialized;
    if (size < 4)
        return 0;
    const int anchor = data[0] % 9;
    const int alignment = data[1] % 4;
    const float wrap = float(data[2] % 4) * 40.0f;
    const bool pixelCorrect = (data[3] & 1) != 0;
    std::vector<uint16_t> units((size - 4) / 2);
    if (!units.empty())
        memcpy(units.data(), data + 4, units.size() * 2);
    ParseRichTextMarkup(units.data(), int(units.size()));
    const Utf16String text(units.data(), int(units.size()));
    TextLayout* layout = GetTextLayout(text, font, anchor, alignment, wrap, 16.0f, 1.0f, true, pixelCorrect,
                                       0xFFFFFFFFu, 0, 0);
    if (layout != nullptr)
    {
        const Rectf rect(0, 0, 100, 50);
        const Vector2f p = GetCursorPosition(*layout, rect, int(units.size()) / 2);
        GetCursorIndex(*layout, rect, p, *font);
    }
    ClearTextLayouts();
    return 0;
}
