#pragma once
// Rich-text markup: the tags of a UTF-16 text ("<b>", "<i>", "<color=...>", "<size=...>", "<material=...>" and the
// inline image "<quad ...>") as a list of format changes. The text itself is never changed; text generation skips
// the tag characters and applies the changes.

#include <cstdint>
#include <vector>

struct FormatChange
{
    enum Flags
    {
        kBold = 1,
        kItalic = 2,
        kColor = 4,
        kSize = 8,
        kMaterial = 16,
        kImage = 32,
        kClosing = 0x8000,
    };

    int start = 0;    // index of the tag's '<'
    int length = 0;   // characters from '<' to '>' inclusive; 0 for the closing change that follows a quad
    int reserved = 0;
    uint8_t color[4] = {0xFF, 0xFF, 0xFF, 0xFF}; // R, G, B, A
    int size = 0;
    int material = 0;
    float imageX = 0.0f, imageY = 0.0f, imageWidth = 1.0f, imageHeight = 1.0f;
    int flags = 0;
};

// The tags of the text in text order. A text whose tags do not nest properly gives an empty list, so its tags show
// as plain characters.
std::vector<FormatChange> ParseRichTextMarkup(const uint16_t* text, int length);

// The colour of a "color" value ("#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or a colour name); all bytes 0xFF when
// the value is not understood.
void ParseMarkupColor(const char* value, int length, uint8_t rgba[4]);
