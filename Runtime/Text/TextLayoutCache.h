#pragma once
// The cache of generated text layouts: a layout is reused while it is asked for every frame and destroyed when it
// was not asked for during more than 5 rendered frames.

#include <cstdint>

class Font;
class TextLayout;
class Utf16String;

// The layout of the text with these settings; a null font means the built-in "Arial.ttf". Alignment 3 takes the
// alignment from the anchor's column. Null when there is no usable font.
TextLayout* GetTextLayout(const Utf16String& text, Font* font, int anchor, int alignment, float wrapWidth,
                          float tabSize, float lineSpacing, bool richText, bool pixelCorrect, uint32_t color,
                          int fontSize, int fontStyle);
// Destroys the layouts not asked for during more than 5 rendered frames.
void PurgeTextLayouts();
// Destroys every cached layout.
void ClearTextLayouts();
int GetTextLayoutCount();

// The rendered-frame count the cache ages layouts by (the time manager's by default; tests install their own).
void SetTextLayoutFrameCounter(int (*counter)());
