#include "Platform/AppKit/Touches.h"

namespace
{
std::vector<PlatformTouchEvent> s_Queued;
}

void QueueScriptedTouchEvent(const PlatformTouchEvent& event)
{
    s_Queued.push_back(event);
}

void TakeScriptedTouchEvents(std::vector<PlatformTouchEvent>& out)
{
    out.clear();
    out.swap(s_Queued);
}

void ClearScriptedTouchEvents()
{
    s_Queued.clear();
}
