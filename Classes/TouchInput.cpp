#include "Classes/TouchInput.h"

#include "Classes/MotionSensors.h"
#include "Platform/AppKit/DeviceOrientation.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/InputManager.h"
#include "Runtime/Scene/EngineHelpers.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cfloat>
#include <set>

namespace
{
enum
{
    kBegan = 0,
    kMoved = 1,
    kStationary = 2,
    kEnded = 3,
    kCancelled = 4
};

TouchSlot s_Slots[kTouchSlotCount];
uint32_t s_Frame = 1;
std::set<const void*> s_MainViewSet;
std::set<const void*> s_IgnoredViewSet;

// Mouse emulation.
int s_PreviousActive = 0;
Vector2f s_LastMouse(0.0f, 0.0f);
bool s_Button0Held = false;
bool s_Button1Held = false;

bool IsOver(int phase)
{
    return phase == kEnded || phase == kCancelled;
}

void ResetSlots()
{
    for (int i = 0; i < kTouchSlotCount; ++i)
    {
        TouchSlot& slot = s_Slots[i];
        slot = TouchSlot();
        slot.fingerId = i;
        slot.identity = nullptr;
        slot.frameStamp = 0;
        slot.phase = kCancelled;
        slot.pendingPhase = 0;
    }
    s_PreviousActive = 0;
    s_LastMouse = Vector2f(0.0f, 0.0f);
    s_Button0Held = s_Button1Held = false;
}

void ScreenSize(float& width, float& height)
{
    ScreenManager* screen = GetScreenManagerPtr();
    width = screen ? static_cast<float>(screen->GetWidth()) : 0.0f;
    height = screen ? static_cast<float>(screen->GetHeight()) : 0.0f;
}

TouchSlot* FindSlot(const void* identity)
{
    for (TouchSlot& slot : s_Slots)
    {
        if (slot.identity != identity || IsOver(slot.pendingPhase))
            continue;
        if (slot.frameStamp == s_Frame && IsOver(slot.phase))
            continue;
        return &slot;
    }
    for (TouchSlot& slot : s_Slots)
        if (slot.identity == nullptr)
        {
            slot.identity = identity;
            return &slot;
        }
    return nullptr;
}

void ResetSlot(TouchSlot& slot, int phase)
{
    slot.positionDelta = Vector2f(0.0f, 0.0f);
    slot.timeDelta = 0.0f;
    slot.tapCount = 0;
    slot.phase = phase;
    slot.pendingPhase = 0;
}

InputEvent MakeMouseEvent(int type, int button)
{
    InputEvent event;
    InputManager& input = GetInputManager();
    float width, height;
    ScreenSize(width, height);
    event.type = type;
    event.mousePosition[0] = input.GetMousePosition().x;
    event.mousePosition[1] = height - input.GetMousePosition().y;
    event.delta[0] = input.GetMouseDelta().x;
    event.delta[1] = input.GetMouseDelta().y;
    event.button = button;
    event.pressure = 1.0f;
    int clicks = 1;
    const int active = GetActiveTouchCount();
    for (int i = 0; i < active; ++i)
    {
        ScriptTouch touch;
        if (GetTouch(i, touch))
            clicks = std::max(clicks, touch.tapCount);
    }
    event.clickCount = clicks;
    return event;
}

void Post(const InputEvent& event)
{
    if (GUIManager* gui = GetGUIManager())
        gui->QueueEvent(event);
}

void PostMouseButtonEvent(int button, bool down)
{
    Post(MakeMouseEvent(down ? 0 : 1, button));
    if (!down)
    {
        InputEvent away = MakeMouseEvent(1, 0);
        away.mousePosition[0] = away.mousePosition[1] = FLT_MAX;
        Post(away);
    }
}

void EmulateMouseFromTouches()
{
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
        return;
    const int active = GetActiveTouchCount();
    for (int i = 0; i < 3; ++i)
    {
        if (i < active)
            input->SetKeyState(kMouseButtonKeyCode + i, true);
        else if (i < s_PreviousActive)
            input->SetKeyState(kMouseButtonKeyCode + i, false);
    }
    s_PreviousActive = active;

    const int count = GetTouchCount();
    if (count > 0)
    {
        Vector2f sum(0.0f, 0.0f);
        for (int i = 0; i < count; ++i)
        {
            ScriptTouch touch;
            if (GetTouch(i, touch))
                sum = sum + touch.position;
        }
        const Vector2f average(sum.x / count, sum.y / count);
        input->SetMousePosition(average.x, average.y);
        input->SetMouseDelta(average.x - s_LastMouse.x, average.y - s_LastMouse.y, 0.0f);
        s_LastMouse = average;
    }

    const Vector3f& delta = input->GetMouseDelta();
    if (delta.x * delta.x + delta.y * delta.y + delta.z * delta.z > 1e-6f)
    {
        InputEvent move = MakeMouseEvent(2, 0);
        const bool held0 = input->GetKey(kMouseButtonKeyCode) || input->GetKeyDown(kMouseButtonKeyCode);
        const bool held1 = input->GetKey(kMouseButtonKeyCode + 1) || input->GetKeyDown(kMouseButtonKeyCode + 1);
        if (held0 && s_Button0Held)
            move.type = 3;
        if (held1 && s_Button1Held)
        {
            move.type = 3;
            move.button |= 1;
        }
        Post(move);
    }

    const bool now0 = input->GetKey(kMouseButtonKeyCode);
    if (now0 != s_Button0Held)
    {
        PostMouseButtonEvent(0, now0);
        s_Button0Held = now0;
    }
    const bool now1 = input->GetKey(kMouseButtonKeyCode + 1);
    if (now1 != s_Button1Held)
    {
        PostMouseButtonEvent(1, now1);
        s_Button1Held = now1;
    }
}

const ScriptInputSources* s_PreviousSources = nullptr;
ScriptInputSources s_TouchSources;
} // namespace

Vector2f TouchPointToScreenPixels(float x, float y, float viewWidth, float viewHeight)
{
    float width, height;
    ScreenSize(width, height);
    const float px = viewWidth > 0.0f ? x / viewWidth * width : 0.0f;
    const float py = viewHeight > 0.0f ? height * (1.0f - y / viewHeight) : height;
    return Vector2f(px, py);
}

void ProcessTouchEvent(const std::vector<PlatformTouch>& touches, const std::vector<const void*>& allTouches)
{
    for (TouchSlot& slot : s_Slots)
        if (slot.frameStamp < s_Frame && IsOver(slot.phase))
            slot.identity = nullptr;

    for (const PlatformTouch& t : touches)
    {
        if (s_IgnoredViewSet.count(t.view) != 0)
            continue;
        TouchSlot* found = FindSlot(t.identity);
        if (found == nullptr)
            continue;
        TouchSlot& slot = *found;
        const int p = t.phase;
        if (p == kBegan)
        {
            slot.lastEventTime = static_cast<float>(t.timestamp);
            ResetSlot(slot, p);
        }
        else if (slot.frameStamp < s_Frame)
            ResetSlot(slot, p);
        else if (IsOver(p))
        {
            if (slot.phase == kBegan)
                slot.pendingPhase = p;
            else
                slot.phase = p;
        }
        else if (p == kMoved && slot.phase == kStationary)
            slot.phase = kMoved;

        // This platform has one view: the main view's points are the touch's own.
        const Vector2f position = TouchPointToScreenPixels(t.x, t.y, t.viewWidth, t.viewHeight);
        const Vector2f previous = TouchPointToScreenPixels(t.previousX, t.previousY, t.viewWidth, t.viewHeight);
        slot.position = position;
        slot.rawPosition = Vector2f(t.x, t.y);
        slot.positionDelta = slot.positionDelta + (position - previous);
        slot.tapCount = t.tapCount;
        slot.timeDelta += std::max(0.0f, static_cast<float>(t.timestamp) - slot.lastEventTime);
        slot.timeDelta = std::max(0.0f, slot.timeDelta);
        slot.lastEventTime = std::max(0.0f, static_cast<float>(t.timestamp));
        slot.frameStamp = s_Frame;
    }

    for (TouchSlot& slot : s_Slots)
    {
        if (slot.identity == nullptr || IsOver(slot.phase) || IsOver(slot.pendingPhase))
            continue;
        if (std::find(allTouches.begin(), allTouches.end(), slot.identity) != allTouches.end())
            continue;
        slot.phase = kCancelled;
        ReportMessage("Stale touch detected!", 0, __FILE__, __LINE__, 1);
    }
}

void UpdateTouchesForFrame()
{
    for (TouchSlot& slot : s_Slots)
    {
        if (slot.identity == nullptr || slot.frameStamp >= s_Frame || IsOver(slot.phase) ||
            !IsOver(slot.pendingPhase))
            continue;
        slot.phase = slot.pendingPhase;
        slot.pendingPhase = 0;
        slot.positionDelta = Vector2f(0.0f, 0.0f);
        slot.frameStamp = s_Frame;
    }
    for (TouchSlot& slot : s_Slots)
    {
        if (slot.identity == nullptr || slot.frameStamp >= s_Frame || IsOver(slot.phase))
            continue;
        slot.phase = kStationary;
        slot.positionDelta = Vector2f(0.0f, 0.0f);
        slot.frameStamp = s_Frame;
    }
    ++s_Frame;
    EmulateMouseFromTouches();
    PollGameControllers();
}

int GetTouchCount()
{
    int count = 0;
    for (const TouchSlot& slot : s_Slots)
        if (slot.identity != nullptr && slot.frameStamp == s_Frame - 1)
            ++count;
    return count;
}

bool GetTouch(int index, ScriptTouch& out)
{
    int seen = 0;
    for (const TouchSlot& slot : s_Slots)
    {
        if (slot.identity == nullptr || slot.frameStamp != s_Frame - 1)
            continue;
        if (seen++ != index)
            continue;
        out.fingerId = slot.fingerId;
        out.position = slot.position;
        out.rawPosition = slot.rawPosition;
        out.positionDelta = slot.positionDelta;
        out.timeDelta = slot.timeDelta;
        out.tapCount = slot.tapCount;
        out.phase = slot.phase;
        return true;
    }
    return false;
}

int GetActiveTouchCount()
{
    int count = 0;
    for (const TouchSlot& slot : s_Slots)
        if (slot.identity != nullptr && !IsOver(slot.phase))
            ++count;
    return count;
}

void ResetTouchInput()
{
    s_Frame = 1;
    ResetSlots();
    ClearAccelerationSamples();
}

void ShutdownTouchInput()
{
    ResetSlots();
    ClearAccelerationSamples();
    StopDeviceOrientationNotifications();
}

int GetDeviceOrientation()
{
    if (!IsGeneratingDeviceOrientationNotifications())
        BeginGeneratingDeviceOrientationNotifications();
    return GetCurrentDeviceOrientation();
}

void StopDeviceOrientationNotifications()
{
    if (IsGeneratingDeviceOrientationNotifications())
        EndGeneratingDeviceOrientationNotifications();
}

void SetTouchViewMode(const void* view, int mode)
{
    ClearTouchViewMode(view);
    if (mode == 1)
        s_MainViewSet.insert(view);
    else if (mode == 0)
        s_IgnoredViewSet.insert(view);
}

void ClearTouchViewMode(const void* view)
{
    s_MainViewSet.erase(view);
    s_IgnoredViewSet.erase(view);
}

void InstallTouchSources(bool install)
{
    if (install)
    {
        const ScriptInputSources* current = GetScriptInputSources();
        if (current == &s_TouchSources)
            return;
        s_PreviousSources = current;
        s_TouchSources = current ? *current : ScriptInputSources();
        s_TouchSources.touchCount = &GetTouchCount;
        s_TouchSources.getTouch = &GetTouch;
        s_TouchSources.deviceOrientation = &GetDeviceOrientation;
        s_TouchSources.gyroRotationRate = [](int) { return GetSensorStore().rotationRate; };
        s_TouchSources.gyroAttitude = [](int) { return GetSensorStore().attitude; };
        s_TouchSources.gyroEnabled = [](int) { return IsGyroEnabled(); };
        s_TouchSources.compassHeading = [] { return GetHeadingRecord().magneticHeading; };
        s_TouchSources.setCompassEnabled = [](bool on) { EnableCompass(on); };
        SetScriptInputSources(&s_TouchSources);
    }
    else if (GetScriptInputSources() == &s_TouchSources)
        SetScriptInputSources(s_PreviousSources);
}

void ProcessScriptedTouches()
{
    std::vector<PlatformTouchEvent> events;
    TakeScriptedTouchEvents(events);
    for (const PlatformTouchEvent& event : events)
        ProcessTouchEvent(event.touches, event.allTouches);
}

const TouchSlot& GetTouchSlotForTests(int index)
{
    return s_Slots[index];
}

uint32_t GetInputFrameCounter()
{
    return s_Frame;
}
