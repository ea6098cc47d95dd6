#pragma once
// The formatting in force while rich text is walked: an opening tag pushes a copy of the top with the tag's
// settings, a closing tag pops.

#include "Runtime/IMGUI/TextMarkup.h"

#include <cstdint>
#include <vector>

struct TextFormat
{
    int style = 0;       // bit 0 bold, bit 1 italic
    uint32_t color = 0;  // R in the low byte
    int size = 0;        // 0: the font's own size
    int material = 0;
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
};

class TextFormatStack
{
public:
    void Init(uint32_t color, int size, int style);
    void Apply(const FormatChange& change);
    const TextFormat& Top() const { return m_Stack.back(); }
    size_t Depth() const { return m_Stack.size(); }

private:
    std::vector<TextFormat> m_Stack;
};

inline uint32_t PackColor(const uint8_t rgba[4])
{
    return uint32_t(rgba[0]) | uint32_t(rgba[1]) << 8 | uint32_t(rgba[2]) << 16 | uint32_t(rgba[3]) << 24;
}
