#pragma once
// The controls whose logic is native: button, toggle and label. Their drawing goes through the style drawing of
// the GUI drawing module, reached through hooks (no hooks: nothing is drawn).

#include "Runtime/IMGUI/GUIState.h"

struct GUIStyle;
class Object;

// The style drawing, measuring and built-in resources of the GUI drawing module; unset members draw nothing and
// measure zero.
struct GUIStyleDrawHooks
{
    void (*drawStyle)(GUIStyle& style, const Rectf& rect, const GUIContentValue& content, bool hover, bool active,
                      bool on, bool keyboardFocus);
    void (*drawStyleForControl)(GUIStyle& style, const Rectf& rect, const GUIContentValue& content, int controlID,
                                bool on);
    void (*drawWithTextSelection)(GUIStyle& style, const Rectf& rect, const GUIContentValue& content, bool hover,
                                  bool active, bool on, bool keyboardFocus, bool composition, int first, int last,
                                  const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor);
    void (*drawCursor)(GUIStyle& style, const Rectf& rect, const GUIContentValue& content, int index,
                       const ColorRGBAf& cursorColor);
    Vector2f (*cursorPixelPosition)(GUIStyle& style, const Rectf& rect, const GUIContentValue& content, int index);
    int (*cursorStringIndex)(GUIStyle& style, const Rectf& rect, const GUIContentValue& content, Vector2f point);
    Vector2f (*calcSize)(GUIStyle& style, const GUIContentValue& content);
    float (*calcHeight)(GUIStyle& style, const GUIContentValue& content, float width);
    float (*lineHeight)(GUIStyle& style);
    // A texture (instance ID) drawn into a screen rect from a source rect, blended or copied.
    void (*drawTexture)(int texture, const Rectf& screen, const Rectf& source, const ColorRGBAf& color,
                        bool alphaBlend);
    void (*initializeClipTexture)();
    // The built-in skin of that index, or null.
    Object* (*builtinSkin)(int index);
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
