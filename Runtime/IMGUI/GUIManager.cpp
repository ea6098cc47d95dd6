#include "Runtime/IMGUI/GUIManager.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/InputManager.h"
#include "Runtime/IMGUI/TimeManager.h"

#include <algorithm>

namespace
{
GUIManager* s_GUIManager = nullptr;
Object* s_DefaultFont = nullptr;
const GUIManagerHooks* s_ManagerHooks = nullptr;

double RealtimeNow()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetRealtimeSinceStartup() : 0.0;
}
} // namespace

void SetGUIManagerHooks(const GUIManagerHooks* hooks)
{
    s_ManagerHooks = hooks;
}

GUIManager::GUIManager() = default;

GUIManager::~GUIManager()
{
    DestroyGUIState();
    VEXIL_DELETE(m_KeyboardState.windows, kMemManager);
    VEXIL_DELETE(m_KeyboardState.namedControls, kMemManager);
    m_KeyboardState.windows = nullptr;
    m_KeyboardState.namedControls = nullptr;
    m_Behaviours.Clear();
}

void GUIManager::QueueEvent(const InputEvent& event)
{
    if (event.type == kGUIMouseDown && (unsigned)event.button < 32)
        m_ButtonsDown |= 1u << event.button;
    else if (event.type == kGUIMouseUp && (unsigned)event.button < 32)
        m_ButtonsDown &= ~(1u << event.button);
    if (event.type == kGUIMouseMove)
    {
        m_LastEvent = event;
        return;
    }
    if (event.type == kGUIIgnore)
        return;
    if (event.type == kGUIMouseDown || event.type == kGUIMouseUp || event.type == kGUIKeyDown)
        m_CursorFlashTime = (float)RealtimeNow();
    m_LastEvent = event;
    m_Queue.push_back(event);
}

void GUIManager::ProcessQueuedEvents()
{
    while (!m_Queue.empty())
    {
        const InputEvent front = m_Queue.front();
        m_Queue.pop_front();
        DispatchGUIEvent(front, true);
    }
}

void GUIManager::RepaintGUI()
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetTextFieldInput(false);
    InputEvent repaint(m_LastEvent);
    repaint.type = kGUIRepaint;
    DispatchGUIEvent(repaint, false);
}

bool GUIManager::RunOnGUI(Behaviour* behaviour, int layoutMode)
{
    if (s_ManagerHooks == nullptr || s_ManagerHooks->runOnGUI == nullptr)
        return false;
    return s_ManagerHooks->runOnGUI(behaviour, layoutMode, 0);
}

void GUIManager::LendKeyboardState()
{
    GUIState& state = GetGUIState();
    state.keyboardControl = m_KeyboardState.keyboardControl;
    state.keyboardFocus = m_KeyboardState.keyboardFocus != 0;
    state.windows = m_KeyboardState.windows;
    state.namedControls = m_KeyboardState.namedControls;
    m_KeyboardState.windows = nullptr;
    m_KeyboardState.namedControls = nullptr;
}

void GUIManager::TakeBackKeyboardState()
{
    GUIState& state = GetGUIState();
    m_KeyboardState.keyboardControl = state.keyboardControl;
    m_KeyboardState.keyboardFocus = state.keyboardFocus ? 1 : 0;
    m_KeyboardState.windows = state.windows;
    m_KeyboardState.namedControls = state.namedControls;
    state.windows = nullptr;
    state.namedControls = nullptr;
    if (GUIWindowList* list = m_KeyboardState.windows)
    {
        for (GUIWindow* window : list->windows)
            window->ReleaseHandles();
        if (list->modalWindow != nullptr)
            list->modalWindow->ReleaseHandles();
    }
}

void GUIManager::DispatchGUIEvent(const InputEvent& input, bool frontToBack)
{
    if (s_ManagerHooks != nullptr && s_ManagerHooks->makeMasterEventCurrent != nullptr)
        s_ManagerHooks->makeMasterEventCurrent();
    // The current event is the master event's record (made current just above); the input is copied into it.
    GUIState& state = GetGUIState();
    InputEvent& event = state.GetEvent();
    event = input;
    LendKeyboardState();

    Behaviour* dialog = s_ManagerHooks != nullptr && s_ManagerHooks->dialogBehaviour != nullptr
                            ? s_ManagerHooks->dialogBehaviour()
                            : nullptr;
    if (m_Behaviours.Empty() && dialog == nullptr)
    {
        TakeBackKeyboardState();
        m_MouseUsed = false;
        return;
    }

    const int type = event.type;
    int tabDirection = 0;
    if (type == kGUIKeyDown && (event.character | 0x10) == 0x19)
        tabDirection = (event.modifiers & 1) ? -1 : 1;

    std::vector<Behaviour*> collected;
    bool used = false;
    if (dialog != nullptr)
        collected.push_back(dialog);
    else
    {
        // The list is moved aside and each node goes back just before its visit, so behaviours may join or leave
        // meanwhile.
        ManagerList pending;
        pending.SpliceBack(m_Behaviours);
        while (ManagerListLink* node = pending.Front())
        {
            m_Behaviours.PushBack(*node);
            Behaviour* behaviour = node->GetOwner();
            const bool layout = s_ManagerHooks == nullptr || s_ManagerHooks->usesGUILayout == nullptr ||
                                s_ManagerHooks->usesGUILayout(behaviour);
            if (layout)
                collected.push_back(behaviour);
            else if (!used)
                used = RunOnGUI(behaviour, 0);
        }
    }

    const bool hasModal = state.windows != nullptr && state.windows->modalWindow != nullptr;
    m_CallList.clear();
    if (!collected.empty())
    {
        event.type = kGUILayout;
        BeginWindows(true, hasModal);
        for (Behaviour* behaviour : collected)
        {
            RunOnGUI(behaviour, 1);
            m_CallList.push_back(CallEntry{state.depth, behaviour});
        }
        state.clip.BeginPass(state.GetEvent());
        EndWindows(hasModal);
        state.clip.EndPass(state.GetEvent());
        std::stable_sort(m_CallList.begin(), m_CallList.end(),
                         [](const CallEntry& a, const CallEntry& b) { return a.depth < b.depth; });
        state.GetEvent().type = type;
    }

    if (frontToBack)
    {
        state.mouseUsed = m_MouseUsed;
        size_t windowSlot = m_CallList.size();
        if (hasModal)
            windowSlot = 0;
        else
        {
            for (size_t i = 0; i < m_CallList.size(); ++i)
                if (m_CallList[i].depth >= 1)
                {
                    windowSlot = i;
                    break;
                }
            if (windowSlot == m_CallList.size() && !m_CallList.empty())
                windowSlot = m_CallList.size() - 1;
        }
        for (size_t i = 0; i < m_CallList.size() && !used; ++i)
        {
            if (i == windowSlot)
            {
                BeginWindows(true, hasModal);
                used = RunOnGUI(m_CallList[i].behaviour, 1);
                EndWindows(hasModal);
            }
            else
                used = RunOnGUI(m_CallList[i].behaviour, 1);
        }
        if (type == kGUIMouseDown && !used)
            state.keyboardControl = 0;
        if (type == kGUIMouseDown || type == kGUIMouseUp)
            state.mouseUsed = state.mouseUsed || used;
    }
    else
    {
        state.mouseUsed = false;
        m_MouseUsed = false;
        BeginWindows(true, hasModal);
        bool windowsPainted = false;
        const size_t n = m_CallList.size();
        for (size_t k = 0; k < n; ++k)
        {
            const size_t i = n - 1 - k;
            RunOnGUI(m_CallList[i].behaviour, 1);
            const bool last = k + 1 == n;
            if (!windowsPainted && (last || m_CallList[i - 1].depth <= 0))
            {
                state.clip.BeginPass(state.GetEvent());
                EndWindows(hasModal);
                state.clip.EndPass(state.GetEvent());
                windowsPainted = true;
            }
        }
        if (hasModal)
        {
            state.clip.BeginPass(state.GetEvent());
            PaintModalWindow();
            state.clip.EndPass(state.GetEvent());
        }
    }

    if (tabDirection != 0 && !used && !m_CallList.empty())
    {
        std::vector<GUIIDList*> lists;
        GUIWindow* focused = state.windows != nullptr ? state.windows->FindWindow(state.windows->focusedWindow) : nullptr;
        if (focused != nullptr)
            lists.push_back(&focused->ids);
        else if (s_ManagerHooks != nullptr && s_ManagerHooks->getIDList != nullptr)
            for (const CallEntry& entry : m_CallList)
                if (GUIIDList* list = s_ManagerHooks->getIDList(entry.behaviour))
                    lists.push_back(list);
        CycleKeyboardFocus(lists, tabDirection == 1);
    }

    TakeBackKeyboardState();
    m_MouseUsed = state.mouseUsed;
}

void CreateGUIManager()
{
    if (s_GUIManager == nullptr)
        s_GUIManager = VEXIL_NEW(GUIManager, kMemManager)();
    CreateGUIState();
}

void DestroyGUIManager()
{
    VEXIL_DELETE(s_GUIManager, kMemManager);
    s_GUIManager = nullptr;
    s_DefaultFont = nullptr;
}

GUIManager* GetGUIManager()
{
    return s_GUIManager;
}

void SetDefaultGUIFont(Object* font)
{
    s_DefaultFont = font;
}

Object* GetDefaultGUIFont()
{
    return s_DefaultFont;
}
