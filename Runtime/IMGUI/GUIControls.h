#pragma once
// The controls whose logic is native: button, toggle and label. Their drawing goes through the style drawing of
// the GUI drawing module, reached through hooks (no hooks: nothing is drawn).

#include "Runtime/IMGUI/GUIState.h"

struct GUIStyle;

struct GUIStyleDrawHooks
{
    void (*drawStyle)(GUIStyle& style, const Rectf& rect, const GUIContentValue& content, bool hover, bool active,
                      bool on, bool keyboardFocus);
    void (*drawStyleForControl)(GUIStyle& style, const Rectf& rect, const GUIContentValue& content, int controlID,
                                bool on);
};
void SetGUIStyleDrawHooks(const GUIStyleDrawHooks* hooks);
const GUIStyleDrawHooks* GetGUIStyleDrawHooks();

enum
{
    kGUIButtonHint = 2001146706
};

bool DoButton(const Rectf& rect, const GUIContentValue& content, GUIStyle& style);
bool DoToggle(const Rectf& rect, int controlID, bool value, const GUIContentValue& content, GUIStyle& style);
void DoLabel(const Rectf& rect, const GUIContentValue& content, GUIStyle& style);
