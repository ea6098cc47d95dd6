#pragma once

// The immediate-mode GUI manager: the queue of input events for the scripts' OnGUI methods, the per-event pass over
// the GUI behaviours in depth order with the windows slotted in, the repaint after the cameras, Tab navigation and
// the keyboard focus of the game view between passes.
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/EngineHelpers.h"
#include "Runtime/IMGUI/GUIState.h"

#include <deque>
#include <vector>

class Object;

// What the manager needs of the scripting side; installed by the scripting module. Unset members do nothing (a
// behaviour without runOnGUI reports no use).
struct GUIManagerHooks
{
    // Managed Event.Internal_MakeMasterEventCurrent.
    void (*makeMasterEventCurrent)();
    // Runs the behaviour's OnGUI (clip pass, GUI state begin and end, the managed GUI begin and end); true when
    // the current event is Used afterwards.
    bool (*runOnGUI)(Behaviour* behaviour, int layoutMode, int skinMode);
    // The behaviour's control-ID list, made on first request and owned by the behaviour.
    GUIIDList* (*getIDList)(Behaviour* behaviour);
    // Whether the behaviour takes part in the layout pass.
    bool (*usesGUILayout)(Behaviour* behaviour);
    // The user-authorization dialog's behaviour, or null (there is none on this platform).
    Behaviour* (*dialogBehaviour)();
};
void SetGUIManagerHooks(const GUIManagerHooks* hooks);

struct GUIKeyboardState
{
    int keyboardControl = 0;
    int keyboardFocus = 1;
    GUIWindowList* windows = nullptr;
    NamedControlMap* namedControls = nullptr;
};

class GUIManager
{
public:
    GUIManager();
    ~GUIManager();

    // Appends the behaviour's link to the behaviour list (unlinking it first).
    void AddGUIBehaviour(ManagerListLink& link) { m_Behaviours.PushBack(link); }
    int GetGUIBehaviourCount() const { return m_Behaviours.Count(); }

    // Takes an input event: mouse moves only update the last event, Ignore is dropped, the rest is queued.
    void QueueEvent(const InputEvent& event);
    // Sends every queued event, in arrival order, to the scripts' OnGUI, and empties the queue.
    void ProcessQueuedEvents();
    // Runs one Repaint pass made from the last event.
    void RepaintGUI();
    void DispatchGUIEvent(const InputEvent& event, bool frontToBack);

    // Whether the GUI used the mouse in the last pass.
    bool GetMouseUsed() const { return m_MouseUsed; }
    void SetMouseUsed(bool used) { m_MouseUsed = used; }
    float GetCursorFlashTime() const { return m_CursorFlashTime; }
    void SetDidGUIWindowsEatLastEvent(bool value) { m_WindowsAteLastEvent = value; }
    bool GetDidGUIWindowsEatLastEvent() const { return m_WindowsAteLastEvent; }
    uint32_t GetButtonsDown() const { return m_ButtonsDown; }
    size_t GetQueuedEventCount() const { return m_Queue.size(); }
    const std::deque<InputEvent>& GetQueuedEvents() const { return m_Queue; }
    const InputEvent& GetLastEvent() const { return m_LastEvent; }
    GUIKeyboardState& GetKeyboardState() { return m_KeyboardState; }

private:
    struct CallEntry
    {
        int depth;
        Behaviour* behaviour;
    };
    bool RunOnGUI(Behaviour* behaviour, int layoutMode);
    void LendKeyboardState();
    void TakeBackKeyboardState();

    ManagerList m_Behaviours;
    std::deque<InputEvent> m_Queue;
    bool m_MouseUsed = false;
    bool m_WindowsAteLastEvent = false;
    uint32_t m_ButtonsDown = 0;
    std::vector<CallEntry> m_CallList;
    float m_CursorFlashTime = 0.0f;
    InputEvent m_LastEvent;
    GUIKeyboardState m_KeyboardState;
};

void CreateGUIManager();
void DestroyGUIManager();
// Null before CreateGUIManager and after DestroyGUIManager.
GUIManager* GetGUIManager();
// The GUI's default font; null selects the built-in "Arial.ttf".
void SetDefaultGUIFont(Object* font);
Object* GetDefaultGUIFont();
