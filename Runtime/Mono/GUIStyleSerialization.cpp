#include "Runtime/Mono/GUIStyleSerialization.h"

#include "Runtime/Serialize/SerializeMathTraits.h"
#include "Runtime/Serialize/SerializeTransfer.h"

#include <type_traits>

namespace
{
template <class TF> constexpr bool kIsTypeTree = std::is_same<TF, TypeTreeBuilder>::value;

template <class TF, class F> void Node(TF& t, const char* name, const char* typeName, uint32_t metaFlags, F&& body)
{
    if constexpr (kIsTypeTree<TF>)
    {
        t.BeginField(name, typeName, nullptr, metaFlags);
        body();
        t.EndField();
    }
    else
        body();
}

template <class TF> void TransferReference(TF& t, int32_t& instanceID, const char* name, const char* typeName)
{
    Node(t, name, typeName, 0, [&] { t.TransferPPtr(instanceID, typeName); });
}

template <class TF> void TransferState(TF& t, GUIStyleState& state, const char* name)
{
    Node(t, name, "GUIStyleState", 0, [&] {
        TransferReference(t, state.background, "m_Background", "PPtr<Texture2D>");
        t.Transfer(state.textColor, "m_TextColor");
    });
}

template <class TF> void TransferOffsetFields(TF& t, RectOffset& offset)
{
    t.Transfer(offset.left, "m_Left");
    t.Transfer(offset.right, "m_Right");
    t.Transfer(offset.top, "m_Top");
    t.Transfer(offset.bottom, "m_Bottom");
}

template <class TF> void TransferOffset(TF& t, RectOffset& offset, const char* name)
{
    Node(t, name, "RectOffset", 0, [&] { TransferOffsetFields(t, offset); });
}

template <class TF> void TransferStyle(TF& t, GUIStyle& s)
{
    t.Transfer(s.name, "m_Name");
    t.Align();
    TransferState(t, s.normal, "m_Normal");
    TransferState(t, s.hover, "m_Hover");
    TransferState(t, s.active, "m_Active");
    TransferState(t, s.focused, "m_Focused");
    TransferState(t, s.onNormal, "m_OnNormal");
    TransferState(t, s.onHover, "m_OnHover");
    TransferState(t, s.onActive, "m_OnActive");
    TransferState(t, s.onFocused, "m_OnFocused");
    TransferOffset(t, s.border, "m_Border");
    TransferOffset(t, s.margin, "m_Margin");
    TransferOffset(t, s.padding, "m_Padding");
    TransferOffset(t, s.overflow, "m_Overflow");
    TransferReference(t, s.font, "m_Font", "PPtr<Font>");
    t.Transfer(s.fontSize, "m_FontSize");
    t.Transfer(s.fontStyle, "m_FontStyle");
    t.Transfer(s.alignment, "m_Alignment");
    t.Transfer(s.wordWrap, "m_WordWrap");
    t.Transfer(s.richText, "m_RichText");
    t.Align();
    t.Transfer(s.textClipping, "m_TextClipping");
    t.Transfer(s.imagePosition, "m_ImagePosition");
    Node(t, "m_ContentOffset", "Vector2f", kTransferVector2AsVector3, [&] {
        t.Transfer(s.contentOffset.x, "x");
        t.Transfer(s.contentOffset.y, "y");
    });
    t.Transfer(s.fixedWidth, "m_FixedWidth");
    t.Transfer(s.fixedHeight, "m_FixedHeight");
    t.Transfer(s.stretchWidth, "m_StretchWidth");
    t.Transfer(s.stretchHeight, "m_StretchHeight");
    t.Align();
}

// Only the nine references take part in a remap.
void RemapStyle(RemapTransfer& t, GUIStyle& s)
{
    GUIStyleState* states[] = {&s.normal, &s.hover, &s.active, &s.focused,
                               &s.onNormal, &s.onHover, &s.onActive, &s.onFocused};
    for (GUIStyleState* state : states)
        t.TransferPPtr(state->background, "PPtr<Texture2D>");
    t.TransferPPtr(s.font, "PPtr<Font>");
}
} // namespace

void TransferGUIStyle(GUIStyle& style, StreamWriteTransfer& transfer)
{
    TransferStyle(transfer, style);
}

void TransferGUIStyle(GUIStyle& style, StreamReadTransfer& transfer)
{
    TransferStyle(transfer, style);
}

void TransferGUIStyle(GUIStyle& style, RemapTransfer& transfer)
{
    RemapStyle(transfer, style);
}

void TransferGUIStyle(GUIStyle& style, TypeTreeBuilder& transfer)
{
    TransferStyle(transfer, style);
}

void TransferRectOffset(RectOffset& offset, StreamWriteTransfer& transfer)
{
    TransferOffsetFields(transfer, offset);
}

void TransferRectOffset(RectOffset& offset, StreamReadTransfer& transfer)
{
    TransferOffsetFields(transfer, offset);
}

void TransferRectOffset(RectOffset&, RemapTransfer&)
{
}

void TransferRectOffset(RectOffset& offset, TypeTreeBuilder& transfer)
{
    TransferOffsetFields(transfer, offset);
}
