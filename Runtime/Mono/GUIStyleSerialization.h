#pragma once
// The serialized form of native GUI styles and rect offsets, as script fields hold them: the style's name, its
// eight states, its four offsets, its font and its layout settings. A rect offset has no references to remap.

#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Serialize/SerializeFwd.h"

void TransferGUIStyle(GUIStyle& style, StreamWriteTransfer& transfer);
void TransferGUIStyle(GUIStyle& style, StreamReadTransfer& transfer);
// Passes the eight background references, then the font reference, through the remap functor.
void TransferGUIStyle(GUIStyle& style, RemapTransfer& transfer);
void TransferGUIStyle(GUIStyle& style, TypeTreeBuilder& transfer);

void TransferRectOffset(RectOffset& offset, StreamWriteTransfer& transfer);
void TransferRectOffset(RectOffset& offset, StreamReadTransfer& transfer);
void TransferRectOffset(RectOffset& offset, RemapTransfer& transfer);
void TransferRectOffset(RectOffset& offset, TypeTreeBuilder& transfer);

// The fewest bytes a stored style or offset takes (readers check element counts against them).
enum
{
    kMinimumStoredGUIStyleSize = 4 + 8 * 24 + 4 * 16 + 8 + 3 * 4 + 4 + 2 * 4 + 2 * 4 + 2 * 4 + 4,
    kStoredRectOffsetSize = 16
};
