#include "Runtime/IMGUI/GUIWindows.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Scene/EngineHelpers.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>

namespace
{
const GUIWindowHooks* s_WindowHooks = nullptr;

struct DragState
{
    Vector2f offset;
    float width = 0, height = 0;
} s_Drag;

const char kWindowsFile[] = "Runtime/IMGUI/GUIWindows";

GUIWindowList* WindowList()
{
    GUIState* state = GetGUIStatePtr();
    return state != nullptr ? state->windows : nullptr;
}

void DestroyWindow(GUIWindow* window)
{
    window->ReleaseHandles();
    VEXIL_DELETE(window, kMemManager);
}

void SortWindows(GUIWindowList& list)
{
    std::stable_sort(list.windows.begin(), list.windows.end(),
                     [](const GUIWindow* a, const GUIWindow* b) { return a->depth < b->depth; });
    for (size_t i = 0; i < list.windows.size(); ++i)
        list.windows[i]->depth = (int)i;
}

struct SavedGUIValues
{
    Matrix4x4f matrix;
    ColorRGBAf color, backgroundColor, contentColor;
    bool enabled;
    explicit SavedGUIValues(const GUIState& state)
        : matrix(state.clip.GetMatrix()), color(state.color), backgroundColor(state.backgroundColor),
          contentColor(state.contentColor), enabled(state.enabled)
    {
    }
    void Restore(GUIState& state) const
    {
        state.clip.SetMatrix(state.GetEvent(), matrix);
        state.color = color;
        state.backgroundColor = backgroundColor;
        state.contentColor = contentColor;
        state.enabled = enabled;
    }
};

void CallWindow(GUIWindowList& list, GUIWindow& window)
{
    GUIState& state = GetGUIState();
    InputEvent& event = state.GetEvent();
    state.enabled = window.enabled;
    state.color = window.color;
    state.backgroundColor = window.backgroundColor;
    state.contentColor = window.contentColor;
    state.clip.SetMatrix(event, window.matrix);
    list.currentWindow = &window;
    const bool mouseIn = window.rect.Contains(event.mousePosition[0], event.mousePosition[1]);
    if (event.type == kGUIRepaint)
    {
        if (mouseIn)
            state.mouseUsed = true;
        if (window.style != 0 && s_WindowHooks != nullptr && s_WindowHooks->drawWindowStyle != nullptr)
            s_WindowHooks->drawWindowStyle(window.style, window.rect, window.title, mouseIn,
                                           list.focusedWindow == window.id);
    }
    state.clip.Push(event, window.rect, Vector2f(0, 0), Vector2f(0, 0), false);
    GUIIDList* savedList = state.currentIDList;
    state.BeginOnGUI(&window.ids);
    const bool savedFocus = state.keyboardFocus;
    state.keyboardFocus = list.focusedWindow == window.id;
    if (window.function != 0 && s_WindowHooks != nullptr && s_WindowHooks->callWindowFunction != nullptr)
        s_WindowHooks->callWindowFunction(window);
    state.EndOnGUI();
    state.currentIDList = savedList;
    state.clip.Pop(state.GetEvent());
    // The window function may have declared or destroyed windows; the list object itself stays.
    list.currentWindow = nullptr;
    state.keyboardFocus = savedFocus;
}

bool MouseInWindow(const GUIWindow& window, const GUIState& state)
{
    Matrix4x4f inverse;
    if (!window.matrix.Invert(inverse))
        return false;
    const Vector2f absolute = GUITransformPoint(inverse, state.clip.GetAbsoluteMousePosition());
    const GUIClipRecord* top = state.clip.GetTop();
    Vector2f local = absolute;
    if (top != nullptr)
        local = Vector2f(absolute.x - top->scrollOffset.x - top->physicalRect.x,
                         absolute.y - top->scrollOffset.y - top->physicalRect.y);
    return window.rect.Contains(local.x, local.y);
}
} // namespace

void SetGUIWindowHooks(const GUIWindowHooks* hooks)
{
    s_WindowHooks = hooks;
}

void GUIWindow::ReleaseHandles()
{
    for (uint32_t* handle : {&function, &skin, &style})
    {
        if (*handle != 0 && s_WindowHooks != nullptr && s_WindowHooks->releaseHandle != nullptr)
            s_WindowHooks->releaseHandle(*handle);
        *handle = 0;
    }
}

GUIWindowList::~GUIWindowList()
{
    for (GUIWindow* window : windows)
        DestroyWindow(window);
    windows.clear();
    if (modalWindow != nullptr)
        DestroyWindow(modalWindow);
    modalWindow = nullptr;
}

GUIWindow* GUIWindowList::FindWindow(int id) const
{
    for (GUIWindow* window : windows)
        if (window->id == id)
            return window;
    if (modalWindow != nullptr && modalWindow->id == id)
        return modalWindow;
    return nullptr;
}

GUIWindow* FindWindowUnderMouse(GUIWindowList& list, const InputEvent& event)
{
    GUIState& state = GetGUIState();
    if (list.modalWindow != nullptr && list.modalWindow->rect.Contains(event.mousePosition[0], event.mousePosition[1]))
        return list.modalWindow;
    for (GUIWindow* window : list.windows)
        if (MouseInWindow(*window, state))
            return window;
    return nullptr;
}

Rectf DeclareWindow(int id, const Rectf& rect, uint32_t function, const GUIContentValue& title, uint32_t style,
                    uint32_t skin, bool forceRect, bool modal)
{
    GUIState& state = GetGUIState();
    if (state.windows == nullptr)
        state.windows = VEXIL_NEW(GUIWindowList, kMemManager)();
    GUIWindowList& list = *state.windows;
    GUIWindow* window = list.FindWindow(id);
    auto release = [&]() {
        if (s_WindowHooks != nullptr && s_WindowHooks->releaseHandle != nullptr)
            for (uint32_t handle : {function, style, skin})
                if (handle != 0)
                    s_WindowHooks->releaseHandle(handle);
    };
    if (modal)
    {
        if (window != nullptr && list.modalWindow == nullptr)
        {
            list.windows.erase(std::find(list.windows.begin(), list.windows.end(), window));
            list.needsSort = true;
            list.modalWindow = window;
        }
        else if (window != nullptr && list.modalWindow != window)
            ReportMessage("Attempting to show modal windows at once; the newer windows will not be modal", 0,
                          kWindowsFile, __LINE__, kReportError);
        else if (window == nullptr && list.modalWindow != nullptr)
        {
            ReportMessage("You cannot show two modal windows at once", 0, kWindowsFile, __LINE__, kReportError);
            release();
            return rect;
        }
        else if (window == nullptr)
        {
            window = VEXIL_NEW(GUIWindow, kMemManager)();
            window->id = id;
            list.modalWindow = window;
        }
    }
    if (window == nullptr)
    {
        window = VEXIL_NEW(GUIWindow, kMemManager)();
        window->id = id;
        list.windows.push_back(window);
        list.needsSort = true;
    }
    if (window->moved)
        window->moved = false;
    else
        window->rect = rect;
    window->title = title;
    window->ReleaseHandles();
    window->function = function;
    window->skin = skin;
    window->style = style;
    window->used = true;
    window->enabled = state.enabled;
    window->color = state.color;
    window->backgroundColor = state.backgroundColor;
    window->contentColor = state.contentColor;
    window->matrix = state.clip.GetMatrix();
    window->forceRect = forceRect;
    return window->rect;
}

void BeginWindows(bool ownClipPass, bool modalFirst)
{
    GUIWindowList* list = WindowList();
    if (list == nullptr)
        return;
    GUIState& state = GetGUIState();
    InputEvent& event = state.GetEvent();
    const SavedGUIValues saved(state);
    if (ownClipPass)
        state.clip.BeginPass(event);
    if (list->needsSort)
        SortWindows(*list);
    GUIWindow* modal = modalFirst ? list->modalWindow : nullptr;
    GUIWindow* target = nullptr;
    bool call = true;
    switch (event.type)
    {
    case kGUIMouseDown:
        list->focusedWindow = -1;
        target = modal != nullptr ? modal : FindWindowUnderMouse(*list, event);
        if (target != nullptr)
        {
            target->depth = -1;
            list->focusedWindow = target->id;
            list->needsSort = true;
            SortWindows(*list);
        }
        break;
    case kGUIMouseUp:
    case kGUIMouseMove:
    case kGUIMouseDrag:
        if (modal != nullptr)
            target = modal;
        else if (state.shared->hotControl != 0)
            target = list->FindWindow(list->focusedWindow);
        else
            target = FindWindowUnderMouse(*list, event);
        break;
    case kGUIScrollWheel:
    case kGUIDragUpdated:
    case kGUIDragPerform:
    case kGUIDragExited:
        target = modal != nullptr ? modal : FindWindowUnderMouse(*list, event);
        break;
    case kGUIRepaint:
        state.shared->hoverAllowed =
            !(list->modalWindow != nullptr && modalFirst) && FindWindowUnderMouse(*list, event) == nullptr;
        call = false;
        break;
    case kGUILayout:
        for (GUIWindow* window : list->windows)
            window->used = false;
        if (modalFirst && list->modalWindow != nullptr)
            list->modalWindow->used = false;
        call = false;
        break;
    default:
        target = modal != nullptr ? modal : list->FindWindow(list->focusedWindow);
        break;
    }
    if (call)
    {
        if (target != nullptr && target->function != 0)
            CallWindow(*list, *target);
        if (modalFirst && list->modalWindow != nullptr)
        {
            InputEvent& current = state.GetEvent();
            const int t = current.type;
            if (t == kGUIMouseDown || t == kGUIScrollWheel ||
                ((t == kGUIMouseUp || t == kGUIMouseMove || t == kGUIMouseDrag) && state.shared->hotControl == 0))
                current.type = kGUIIgnore;
        }
    }
    saved.Restore(state);
    if (ownClipPass)
        state.clip.EndPass(state.GetEvent());
}

void EndWindows(bool modalFirst)
{
    GUIWindowList* list = WindowList();
    if (list == nullptr)
        return;
    GUIState& state = GetGUIState();
    InputEvent& event = state.GetEvent();
    const SavedGUIValues saved(state);
    if (event.type == kGUIRepaint)
    {
        GUIWindow* under = list->modalWindow != nullptr ? list->modalWindow : FindWindowUnderMouse(*list, event);
        // Painting may not add or remove windows; copy the order anyway so a misbehaving function cannot break it.
        const std::vector<GUIWindow*> order = list->windows;
        for (auto it = order.rbegin(); it != order.rend(); ++it)
        {
            state.shared->hoverAllowed = *it == under && list->modalWindow == nullptr;
            CallWindow(*list, **it);
        }
        state.shared->hoverAllowed = !modalFirst || list->modalWindow == nullptr;
    }
    else if (event.type == kGUILayout)
    {
        bool focusKept = false;
        for (size_t i = list->windows.size(); i-- > 0;)
        {
            GUIWindow* window = list->windows[i];
            if (!window->used)
            {
                list->windows.erase(list->windows.begin() + i);
                list->needsSort = true;
                DestroyWindow(window);
            }
            else if (window->id == list->focusedWindow)
                focusKept = true;
        }
        if (modalFirst && list->modalWindow != nullptr && !list->modalWindow->used)
        {
            DestroyWindow(list->modalWindow);
            list->modalWindow = nullptr;
        }
        if (!focusKept)
            list->focusedWindow = -1;
        if (list->needsSort)
            SortWindows(*list);
        if (modalFirst && list->modalWindow != nullptr)
            CallWindow(*list, *list->modalWindow);
        const std::vector<GUIWindow*> order = list->windows;
        for (GUIWindow* window : order)
            CallWindow(*list, *window);
    }
    saved.Restore(state);
    if (state.GetEvent().type != kGUILayout && !(modalFirst && list->modalWindow != nullptr))
        ReleaseWindowHandles();
}

void PaintModalWindow()
{
    GUIWindowList* list = WindowList();
    if (list == nullptr)
        return;
    GUIState& state = GetGUIState();
    if (state.GetEvent().type == kGUIRepaint && list->modalWindow != nullptr)
    {
        state.shared->hoverAllowed = true;
        CallWindow(*list, *list->modalWindow);
    }
    if (state.GetEvent().type != kGUILayout)
        ReleaseWindowHandles();
}

void ReleaseWindowHandles()
{
    GUIWindowList* list = WindowList();
    if (list == nullptr)
        return;
    for (GUIWindow* window : list->windows)
        window->ReleaseHandles();
    if (list->modalWindow != nullptr)
        list->modalWindow->ReleaseHandles();
}

void DragWindow(const Rectf& dragRect)
{
    GUIWindowList* list = WindowList();
    GUIWindow* window = list != nullptr ? list->currentWindow : nullptr;
    if (window == nullptr)
    {
        ErrorString("Dragwindow can only be called within a window callback");
        return;
    }
    GUIState& state = GetGUIState();
    InputEvent& event = state.GetEvent();
    const int id = state.GetControlID(0, kGUIFocusPassive);
    const int type = GetTypeForControl(state, event, id);
    const Vector2f absolute = state.clip.GetAbsoluteMousePosition();
    if (type == kGUIMouseDown && dragRect.Contains(event.mousePosition[0], event.mousePosition[1]))
    {
        state.shared->hotControl = id;
        event.type = kGUIUsed;
        const Vector2f origin = GUITransformPoint(window->matrix, Vector2f(window->rect.x, window->rect.y));
        s_Drag.offset = Vector2f(absolute.x - origin.x, absolute.y - origin.y);
        s_Drag.width = window->rect.width;
        s_Drag.height = window->rect.height;
    }
    else if (type == kGUIMouseDrag && state.shared->hotControl == id)
    {
        Matrix4x4f inverse;
        window->matrix.Invert(inverse);
        const Vector2f p = GUITransformPoint(inverse, Vector2f(absolute.x - s_Drag.offset.x,
                                                               absolute.y - s_Drag.offset.y));
        window->rect = Rectf(p.x, p.y, s_Drag.width, s_Drag.height);
        window->moved = true;
        event.type = kGUIUsed;
    }
    else if (type == kGUIMouseUp && state.shared->hotControl == id)
    {
        state.shared->hotControl = 0;
        event.type = kGUIUsed;
    }
}

void MoveWindow(int id, const Rectf& rect)
{
    GUIWindowList* list = WindowList();
    GUIWindow* window = list != nullptr ? list->FindWindow(id) : nullptr;
    if (window != nullptr && window->rect != rect)
    {
        window->rect = rect;
        window->moved = true;
    }
}

Rectf GetWindowRect(int id)
{
    GUIWindowList* list = WindowList();
    GUIWindow* window = list != nullptr ? list->FindWindow(id) : nullptr;
    return window != nullptr ? window->rect : Rectf(0, 0, 0, 0);
}

void BringWindowToFront(int id)
{
    GUIWindowList* list = WindowList();
    GUIWindow* window = list != nullptr ? list->FindWindow(id) : nullptr;
    if (window == nullptr || window == list->modalWindow)
        return;
    int lowest = 0;
    for (GUIWindow* w : list->windows)
        lowest = std::min(lowest, w->depth);
    window->depth = lowest - 1;
    list->needsSort = true;
}

void BringWindowToBack(int id)
{
    GUIWindowList* list = WindowList();
    GUIWindow* window = list != nullptr ? list->FindWindow(id) : nullptr;
    if (window == nullptr || window == list->modalWindow)
        return;
    int highest = 0;
    for (GUIWindow* w : list->windows)
        highest = std::max(highest, w->depth);
    window->depth = highest + 1;
    list->needsSort = true;
}

void FocusWindow(int id)
{
    GUIWindowList* list = WindowList();
    if (list == nullptr)
        return;
    if (list->modalWindow == nullptr || list->modalWindow->id == id)
        list->focusedWindow = id;
}

bool HasModalWindow()
{
    GUIWindowList* list = WindowList();
    return list != nullptr && list->modalWindow != nullptr;
}
