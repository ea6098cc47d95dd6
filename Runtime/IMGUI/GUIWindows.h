#pragma once
// Immediate-mode windows: one record per window ID, declared on every OnGUI call, ordered by depth, focused,
// dragged, moved; at most one modal window, which takes every input event and is painted on top.

#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Math/Matrix4x4.h"

#include <cstdint>
#include <vector>

struct GUIWindow
{
    int id = 0;
    GUIIDList ids;
    Rectf rect;
    int depth = -1;
    GUIContentValue title;
    bool used = false;
    bool moved = false;
    bool forceRect = false;
    // Managed handles (window function, skin, style), held from the declaration to the end of the pass; 0 for none.
    uint32_t function = 0, skin = 0, style = 0;
    ColorRGBAf color, backgroundColor, contentColor;
    Matrix4x4f matrix;
    bool enabled = true;

    void ReleaseHandles();
};

struct GUIWindowList
{
    std::vector<GUIWindow*> windows; // front (lowest depth) first
    int focusedWindow = -1;
    bool needsSort = false;
    GUIWindow* currentWindow = nullptr;
    GUIWindow* modalWindow = nullptr;

    ~GUIWindowList();
    GUIWindow* FindWindow(int id) const;
};

// What windows need of the scripting side and the style drawing; installed by the program, unset members do
// nothing.
struct GUIWindowHooks
{
    // Runs GUI.CallWindowDelegate for the window; a thrown exception is handed to the GUI's exception filter and
    // logged when that does not take it.
    void (*callWindowFunction)(GUIWindow& window);
    void (*releaseHandle)(uint32_t handle);
    // Draws a window's style during Repaint.
    void (*drawWindowStyle)(uint32_t style, const Rectf& rect, const GUIContentValue& title, bool hover, bool on);
};
void SetGUIWindowHooks(const GUIWindowHooks* hooks);

// Declares a window for this pass; the handles passed are taken over (released with the window's others).
Rectf DeclareWindow(int id, const Rectf& rect, uint32_t function, const GUIContentValue& title, uint32_t style,
                    uint32_t skin, bool forceRect, bool modal);
void DragWindow(const Rectf& dragRect);
void BeginWindows(bool ownClipPass, bool modalFirst);
void EndWindows(bool modalFirst);
void PaintModalWindow();
void ReleaseWindowHandles();
void MoveWindow(int id, const Rectf& rect);
Rectf GetWindowRect(int id);
void BringWindowToFront(int id);
void BringWindowToBack(int id);
void FocusWindow(int id);
inline void UnfocusWindow()
{
    FocusWindow(-1);
}
bool HasModalWindow();
GUIWindow* FindWindowUnderMouse(GUIWindowList& list, const InputEvent& event);
