#include "Runtime/Text/TextFormatStack.h"

void TextFormatStack::Init(uint32_t color, int size, int style)
{
    m_Stack.clear();
    TextFormat format;
    format.style = style;
    format.color = color;
    format.size = size;
    m_Stack.push_back(format);
}

void TextFormatStack::Apply(const FormatChange& change)
{
    if (change.flags & FormatChange::kClosing)
    {
        // The initial entry always stays, so the top is valid even for a closing change without an opening one.
        if (m_Stack.size() > 1)
            m_Stack.pop_back();
        return;
    }
    TextFormat top = m_Stack.empty() ? TextFormat() : m_Stack.back();
    if (change.flags & FormatChange::kBold)
        top.style |= 1;
    if (change.flags & FormatChange::kItalic)
        top.style |= 2;
    if (change.flags & FormatChange::kColor)
        top.color = PackColor(change.color);
    if (change.flags & FormatChange::kSize)
        top.size = change.size;
    if (change.flags & FormatChange::kMaterial)
        top.material = change.material;
    m_Stack.push_back(top);
}
