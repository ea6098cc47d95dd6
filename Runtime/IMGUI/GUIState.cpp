#include "Runtime/IMGUI/GUIState.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Scene/EngineHelpers.h"

namespace
{
GUIState* s_GUIState = nullptr;
GUISharedIDs* s_SharedIDs = nullptr;
} // namespace

GUISharedIDs& GetGUISharedIDs()
{
    if (s_SharedIDs == nullptr)
        s_SharedIDs = VEXIL_NEW(GUISharedIDs, kMemManager)();
    return *s_SharedIDs;
}

void GUIIDList::BeginPass()
{
    tabState = 1;
    first = last = previous = next = -1;
    containsKeyboardControl = false;
    cursor = 0;
}

GUIState::GUIState() : shared(&GetGUISharedIDs())
{
    m_OwnedEvent = VEXIL_NEW(InputEvent, kMemManager)();
    m_CurrentEvent = m_OwnedEvent;
}

GUIState::~GUIState()
{
    VEXIL_DELETE(m_OwnedEvent, kMemManager);
}

void GUIState::SetEvent(InputEvent* event)
{
    m_CurrentEvent = event != nullptr ? event : m_OwnedEvent;
}

void GUIState::BeginOnGUI(GUIIDList* list)
{
    currentIDList = list;
    color = backgroundColor = contentColor = ColorRGBAf(1, 1, 1, 1);
    enabled = true;
    changed = false;
    depth = 1;
    if (list != nullptr)
        list->BeginPass();
    ++guiDepth;
}

void GUIState::EndOnGUI()
{
    m_HasNextControlName = false;
    m_NextControlName.clear();
    m_HasMouseTooltip = m_HasKeyboardTooltip = false;
    m_MouseTooltip.clear();
    m_KeyboardTooltip.clear();
    currentIDList = nullptr;
    --guiDepth;
}

int GUIState::LookUpID(int hint, int focusType)
{
    GUIIDList& list = *currentIDList;
    for (size_t i = list.cursor; i < list.entries.size(); ++i)
    {
        if (list.entries[i].hint != hint)
            continue;
        list.cursor = i + 1;
        if (list.entries[i].id != 0)
            return list.entries[i].id;
        break;
    }
    const int id = shared->nextPermanentID++;
    list.entries.push_back(GUIIDEntry{hint, id, IsKeyboardFocusable(focusType), Rectf(-1, -1, -1, -1)});
    list.cursor = list.entries.size();
    return id;
}

int GUIState::GetControlID(int hint, int focusType)
{
    if (currentIDList == nullptr)
        return shared->nextPermanentID++;
    InputEvent& event = GetEvent();
    if (event.type == kGUIUsed)
        return -1;
    const int id = LookUpID(hint, focusType);
    GUIIDList& list = *currentIDList;
    if (event.type == kGUIKeyDown && enabled && IsKeyboardFocusable(focusType))
    {
        if (list.tabState == 1)
        {
            if (list.first == -1)
                list.first = id;
            if (id == keyboardControl)
            {
                list.tabState = 2;
                list.containsKeyboardControl = true;
            }
            else
                list.previous = id;
        }
        else if (list.tabState == 2)
        {
            list.next = id;
            list.tabState = 3;
        }
        list.last = id;
    }
    if (focusType != kGUIFocusPassive && m_HasNextControlName)
    {
        if (namedControls == nullptr)
            namedControls = VEXIL_NEW(NamedControlMap, kMemManager)();
        const GUIWindow* window = windows != nullptr ? windows->currentWindow : nullptr;
        (*namedControls)[m_NextControlName] = NamedControl{id, window != nullptr ? window->id : -1};
        m_HasNextControlName = false;
        m_NextControlName.clear();
    }
    return id;
}

int GUIState::GetControlIDForRect(int hint, int focusType, const Rectf& rect)
{
    const int id = GetControlID(hint, focusType);
    InputEvent& event = GetEvent();
    if (currentIDList != nullptr && id != -1 && event.type != kGUILayout && event.type != kGUIUsed &&
        IsKeyboardFocusable(focusType) && currentIDList->cursor > 0)
        currentIDList->entries[currentIDList->cursor - 1].rect = rect;
    return id;
}

void GUIState::SetNextControlName(const std::string& name)
{
    m_NextControlName = name;
    m_HasNextControlName = true;
}

std::string GUIState::GetNameOfFocusedControl() const
{
    if (namedControls == nullptr)
        return std::string();
    for (const auto& entry : *namedControls)
        if (entry.second.id == keyboardControl)
            return entry.first;
    return std::string();
}

void GUIState::FocusControl(const std::string& name)
{
    if (namedControls != nullptr)
    {
        auto found = namedControls->find(name);
        if (found != namedControls->end())
        {
            keyboardControl = found->second.id;
            FocusWindow(found->second.windowID);
            return;
        }
    }
    keyboardControl = 0;
    FocusWindow(-1);
}

void GUIState::SetTooltip(const std::u16string* text)
{
    m_HasMouseTooltip = m_HasKeyboardTooltip = text != nullptr;
    m_MouseTooltip = m_KeyboardTooltip = text != nullptr ? *text : std::u16string();
}

void GUIState::SetMouseTooltip(const std::u16string& text)
{
    m_HasMouseTooltip = true;
    m_MouseTooltip = text;
}

void GUIState::SetKeyboardTooltip(const std::u16string& text)
{
    m_HasKeyboardTooltip = true;
    m_KeyboardTooltip = text;
}

const std::u16string* GUIState::GetTooltip() const
{
    if (m_HasMouseTooltip)
        return &m_MouseTooltip;
    if (m_HasKeyboardTooltip)
        return &m_KeyboardTooltip;
    return nullptr;
}

void CreateGUIState()
{
    if (s_GUIState == nullptr)
        s_GUIState = VEXIL_NEW(GUIState, kMemManager)();
}

void DestroyGUIState()
{
    VEXIL_DELETE(s_GUIState, kMemManager);
    s_GUIState = nullptr;
}

GUIState& GetGUIState()
{
    CreateGUIState();
    return *s_GUIState;
}

GUIState* GetGUIStatePtr()
{
    return s_GUIState;
}

void CycleKeyboardFocus(const std::vector<GUIIDList*>& lists, bool forward)
{
    GUIState& state = GetGUIState();
    const int n = (int)lists.size();
    if (n == 0)
        return;
    int k = -1;
    for (int i = 0; i < n; ++i)
        if (lists[i]->containsKeyboardControl)
        {
            k = i;
            break;
        }
    int result = 0;
    if (forward)
    {
        if (k >= 0 && lists[k]->next != -1)
            result = lists[k]->next;
        else
        {
            const int start = k >= 0 ? (k + 1) % n : 0;
            for (int step = 0; step < n; ++step)
            {
                const GUIIDList* list = lists[(start + step) % n];
                if (list->first != -1)
                {
                    result = list->first;
                    break;
                }
            }
        }
    }
    else
    {
        if (k >= 0 && lists[k]->previous != -1)
            result = lists[k]->previous;
        else
        {
            // From the list before k (before n without a focused list) backwards, ending with k (list 0) itself.
            const int start = k >= 0 ? (k - 1 + n) % n : n - 1;
            for (int step = 0; step < n; ++step)
            {
                const GUIIDList* list = lists[((start - step) % n + n) % n];
                if (list->last != -1)
                {
                    result = list->last;
                    break;
                }
            }
        }
    }
    state.keyboardControl = result;
}

int GetEventType(const GUIState& state, const InputEvent& event)
{
    const int t = event.type;
    if (state.enabled)
    {
        if (!state.clip.IsMouseInClip() && (t == kGUIMouseDown || t == kGUIMouseUp || t == kGUIDragUpdated ||
                                            t == kGUIDragPerform))
            return kGUIIgnore;
        return t;
    }
    if (t == kGUIRepaint || t == kGUILayout || t == kGUIUsed)
        return t;
    return kGUIIgnore;
}

int GetTypeForControl(const GUIState& state, const InputEvent& event, int controlID)
{
    const int hot = state.shared->hotControl;
    if (hot == 0)
        return GetEventType(state, event);
    const int t = event.type;
    if (t == kGUIKeyDown || t == kGUIKeyUp || t == kGUIScrollWheel)
    {
        if (!state.enabled)
            return kGUIIgnore;
        if (state.clip.IsMouseInClip() || controlID == hot || controlID == state.keyboardControl)
            return t;
        return kGUIIgnore;
    }
    if (t >= kGUIMouseDown && t <= kGUIMouseDrag)
    {
        if (!state.enabled)
            return kGUIIgnore;
        if (state.clip.IsMouseInClip() || controlID == hot)
            return t;
        return kGUIIgnore;
    }
    return t;
}
