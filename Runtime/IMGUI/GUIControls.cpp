#include "Runtime/IMGUI/GUIControls.h"

#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Scene/EngineHelpers.h"

namespace
{
const GUIStyleDrawHooks* s_StyleDrawHooks = nullptr;

bool MouseIn(const Rectf& r, const InputEvent& event)
{
    return r.Contains(event.mousePosition[0], event.mousePosition[1]);
}

// The click logic shared by buttons and toggles: true when a click or a space press completed.
bool ClickControl(GUIState& state, const Rectf& r, int id, bool useDown, bool& repaint)
{
    InputEvent& event = state.GetEvent();
    repaint = false;
    switch (GetTypeForControl(state, event, id))
    {
    case kGUIMouseDown:
        if (MouseIn(r, event))
        {
            state.shared->hotControl = id;
            event.type = kGUIUsed;
            (void)useDown;
        }
        return false;
    case kGUIMouseUp:
        if (state.shared->hotControl == id)
        {
            state.shared->hotControl = 0;
            event.type = kGUIUsed;
            if (MouseIn(r, event))
            {
                state.changed = true;
                return true;
            }
        }
        return false;
    case kGUIMouseDrag:
        if (state.shared->hotControl == id)
            event.type = kGUIUsed;
        return false;
    case kGUIKeyDown:
        if (event.character == 32 && state.keyboardControl == id)
        {
            event.type = kGUIUsed;
            state.changed = true;
            return true;
        }
        return false;
    case kGUIRepaint:
        repaint = true;
        return false;
    default:
        return false;
    }
}
} // namespace

void SetGUIStyleDrawHooks(const GUIStyleDrawHooks* hooks)
{
    s_StyleDrawHooks = hooks;
}

const GUIStyleDrawHooks* GetGUIStyleDrawHooks()
{
    return s_StyleDrawHooks;
}

bool DoButton(const Rectf& rect, const GUIContentValue& content, GUIStyle& style)
{
    GUIState& state = GetGUIState();
    const int id = state.GetControlIDForRect(kGUIButtonHint, 0, rect);
    bool repaint = false;
    const bool clicked = ClickControl(state, rect, id, false, repaint);
    if (repaint && s_StyleDrawHooks != nullptr && s_StyleDrawHooks->drawStyleForControl != nullptr)
        s_StyleDrawHooks->drawStyleForControl(style, rect, content, id, false);
    return clicked;
}

bool DoToggle(const Rectf& rect, int id, bool value, const GUIContentValue& content, GUIStyle& style)
{
    GUIState& state = GetGUIState();
    bool repaint = false;
    const bool clicked = ClickControl(state, rect, id, true, repaint);
    if (repaint && s_StyleDrawHooks != nullptr && s_StyleDrawHooks->drawStyleForControl != nullptr)
        s_StyleDrawHooks->drawStyleForControl(style, rect, content, id, value);
    return clicked ? !value : value;
}

void DoLabel(const Rectf& rect, const GUIContentValue& content, GUIStyle& style)
{
    GUIState& state = GetGUIState();
    InputEvent& event = state.GetEvent();
    if (event.type != kGUIRepaint)
        return;
    if (s_StyleDrawHooks != nullptr && s_StyleDrawHooks->drawStyle != nullptr)
        s_StyleDrawHooks->drawStyle(style, rect, content, false, false, false, false);
    const Rectf visible = state.clip.GetVisibleRect();
    if (!content.tooltip.empty() && MouseIn(rect, event) && MouseIn(visible, event))
        state.SetMouseTooltip(content.tooltip);
}
