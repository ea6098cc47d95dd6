#pragma once
// The per-pass state of the immediate-mode GUI: the current event, colours and enabled flag, depth, keyboard and
// hot control, tooltips, the clip stack and the lent window list; control IDs, keyboard focus with Tab navigation,
// named controls, and the event-type filters through which controls see an event.

#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"

#include <map>
#include <string>
#include <vector>

struct InputEvent;
struct GUIWindowList;

enum GUIEventType
{
    kGUIMouseDown = 0,
    kGUIMouseUp = 1,
    kGUIMouseMove = 2,
    kGUIMouseDrag = 3,
    kGUIKeyDown = 4,
    kGUIKeyUp = 5,
    kGUIScrollWheel = 6,
    kGUIRepaint = 7,
    kGUILayout = 8,
    kGUIDragUpdated = 9,
    kGUIDragPerform = 10,
    kGUIIgnore = 11,
    kGUIUsed = 12,
    kGUIDragExited = 15
};

// Focus types of the control-ID calls: 0 and 2 are not keyboard-focusable; 2 (passive) never takes a pending name.
enum
{
    kGUIFocusPassive = 2
};
inline bool IsKeyboardFocusable(int focusType)
{
    return focusType != 0 && focusType != kGUIFocusPassive;
}

struct GUIIDEntry
{
    int hint;
    int id;
    bool focusable;
    Rectf rect;
};

// The control IDs of one OnGUI call (one per behaviour and one per window), matched by hint and call order.
struct GUIIDList
{
    // Tab record of the current KeyDown pass.
    int tabState = 1; // 1 searching, 2 focused control seen, 3 next control taken
    int first = -1, last = -1, previous = -1, next = -1;
    bool containsKeyboardControl = false;
    std::vector<GUIIDEntry> entries;
    size_t cursor = 0;

    void BeginPass();
};

struct GUISharedIDs
{
    int nextPermanentID = 1;
    int hotControl = 0;
    bool hoverAllowed = true;
};
GUISharedIDs& GetGUISharedIDs();

struct NamedControl
{
    int id;
    int windowID;
};
typedef std::map<std::string, NamedControl> NamedControlMap;

// A managed GUIContent as the native controls read it.
struct GUIContentValue
{
    std::u16string text;
    std::u16string tooltip;
    int image = 0; // instance ID of a texture, 0 for none
};

class GUIState
{
public:
    GUIState();
    ~GUIState();
    GUIState(const GUIState&) = delete;
    GUIState& operator=(const GUIState&) = delete;

    void BeginOnGUI(GUIIDList* list);
    void EndOnGUI();

    int GetControlID(int hint, int focusType);
    int GetControlIDForRect(int hint, int focusType, const Rectf& rect);

    void SetNextControlName(const std::string& name);
    std::string GetNameOfFocusedControl() const;
    void FocusControl(const std::string& name);

    void SetTooltip(const std::u16string* text);
    // The mouse tooltip when set, else the keyboard tooltip, else null.
    const std::u16string* GetTooltip() const;
    const std::u16string* GetMouseTooltip() const { return m_HasMouseTooltip ? &m_MouseTooltip : nullptr; }
    void SetMouseTooltip(const std::u16string& text);
    void SetKeyboardTooltip(const std::u16string& text);

    InputEvent& GetEvent() { return *m_CurrentEvent; }
    // Makes a record the current event (not owned); null restores the owned one.
    void SetEvent(InputEvent* event);

    int keyboardControl = 0;
    NamedControlMap* namedControls = nullptr;
    GUIWindowList* windows = nullptr;
    ColorRGBAf color = ColorRGBAf(1, 1, 1, 1);
    ColorRGBAf backgroundColor = ColorRGBAf(1, 1, 1, 1);
    ColorRGBAf contentColor = ColorRGBAf(1, 1, 1, 1);
    bool enabled = true;
    bool changed = false;
    int depth = 0;
    bool keyboardFocus = true;
    GUIIDList* currentIDList = nullptr;
    GUIClipStack clip;
    bool mouseUsed = false;
    GUISharedIDs* shared = nullptr;
    int guiDepth = 0;

private:
    int LookUpID(int hint, int focusType);

    bool m_HasNextControlName = false;
    std::string m_NextControlName;
    bool m_HasMouseTooltip = false, m_HasKeyboardTooltip = false;
    std::u16string m_MouseTooltip, m_KeyboardTooltip;
    InputEvent* m_OwnedEvent;
    InputEvent* m_CurrentEvent;
};

void CreateGUIState();
void DestroyGUIState();
GUIState& GetGUIState();
GUIState* GetGUIStatePtr();

// Sets keyboard control from the Tab records of the lists (front to back order).
void CycleKeyboardFocus(const std::vector<GUIIDList*>& lists, bool forward);

// The event type as a control sees it: hidden while the GUI is disabled, mouse presses outside the clip hidden.
int GetEventType(const GUIState& state, const InputEvent& event);
// As GetEventType, but while a control is hot only that control (and, for keys, the keyboard control) sees input
// outside the clip.
int GetTypeForControl(const GUIState& state, const InputEvent& event, int controlID);
