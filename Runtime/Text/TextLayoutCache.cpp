#include "Runtime/Text/TextLayoutCache.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextLayout.h"
#include "Runtime/Utilities/LogAssert.h"

#include <vector>

namespace
{
std::vector<TextLayout*> s_Layouts;
int (*s_FrameCounter)() = nullptr;
PPtr<Font> s_BuiltinFont;

int RenderFrameCount()
{
    if (s_FrameCounter != nullptr)
        return s_FrameCounter();
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetRenderFrameCount() : 0;
}

Font* DefaultFont()
{
    if (Font* font = s_BuiltinFont.Get())
        return font;
    Font* font = GetFontHooks().builtinFont != nullptr ? GetFontHooks().builtinFont() : nullptr;
    s_BuiltinFont = PPtr<Font>(font);
    return font;
}
} // namespace

void SetTextLayoutFrameCounter(int (*counter)())
{
    s_FrameCounter = counter;
}

TextLayout* GetTextLayout(const Utf16String& text, Font* font, int anchor, int alignment, float wrapWidth,
                          float tabSize, float lineSpacing, bool richText, bool pixelCorrect, uint32_t color,
                          int fontSize, int fontStyle)
{
    if (font == nullptr)
        font = DefaultFont();
    if (font == nullptr)
        return nullptr;
    if (alignment == 3)
        alignment = anchor % 3;
    bool overridden = false;
    if (!font->IsDynamic() && (fontSize != 0 || fontStyle != 0))
    {
        fontSize = fontStyle = 0;
        overridden = true;
    }
    const int fontID = font->GetInstanceID();
    const int frame = RenderFrameCount();
    for (TextLayout* layout : s_Layouts)
    {
        if (layout->fontInstanceID == fontID && layout->anchor == anchor && layout->alignment == alignment &&
            layout->wrapWidth == wrapWidth && layout->tabSize == tabSize && layout->lineSpacing == lineSpacing &&
            layout->text == text && layout->fontSize == fontSize && layout->fontStyle == fontStyle &&
            layout->richText == richText && layout->pixelCorrect == pixelCorrect && layout->color == color)
        {
            layout->lastUsedFrame = frame;
            return layout;
        }
    }
    if (overridden)
        ErrorString("Font size and style overrides are only supported for dynamic fonts.");
    TextLayout* layout = VEXIL_NEW(TextLayout, kMemFont)();
    layout->wrapWidth = wrapWidth;
    layout->anchor = anchor;
    layout->alignment = alignment;
    layout->lineSpacing = lineSpacing;
    layout->tabSize = tabSize;
    layout->richText = richText;
    layout->fontInstanceID = fontID;
    layout->fontSize = fontSize;
    layout->fontStyle = fontStyle;
    layout->color = color;
    layout->pixelCorrect = pixelCorrect;
    layout->text = text;
    layout->lastUsedFrame = frame;
    layout->Generate(*font);
    s_Layouts.push_back(layout);
    return layout;
}

void PurgeTextLayouts()
{
    const int frame = RenderFrameCount();
    for (size_t i = s_Layouts.size(); i-- > 0;)
    {
        if (frame - s_Layouts[i]->lastUsedFrame > 5)
        {
            VEXIL_DELETE(s_Layouts[i], kMemFont);
            s_Layouts.erase(s_Layouts.begin() + long(i));
        }
    }
}

void ClearTextLayouts()
{
    for (TextLayout* layout : s_Layouts)
        VEXIL_DELETE(layout, kMemFont);
    s_Layouts.clear();
}

int GetTextLayoutCount()
{
    return int(s_Layouts.size());
}
