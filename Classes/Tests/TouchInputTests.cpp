// The touch slots: phases settled per frame, deltas summed, stale touches, the slot limit and mouse emulation.
#include "Classes/TouchInput.h"
#include "Platform/AppKit/DeviceOrientation.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/Tests/IMGUITestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
int s_Fingers[32];
const void* Finger(int i)
{
    return &s_Fingers[i];
}

PlatformTouch Touch(int finger, int phase, float x, float y, float px, float py, double time = 0.0, int taps = 1)
{
    PlatformTouch t;
    t.identity = Finger(finger);
    t.phase = phase;
    t.x = x;
    t.y = y;
    t.previousX = px;
    t.previousY = py;
    t.viewWidth = 320.0f;
    t.viewHeight = 480.0f;
    t.tapCount = taps;
    t.timestamp = time;
    return t;
}

class TouchInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateScreenManager();
        GetScreenManager().SetScreenSize(640, 960);
        CreateGUIManager();
        input = CreateObjectFromCode<InputManager>();
        SetManagerSlot(kInputManager, input);
        ResetTouchInput();
    }
    void TearDown() override
    {
        SetManagerSlot(kInputManager, nullptr);
        DeleteObjectNow(input);
        DestroyGUIManager();
        DestroyScreenManager();
    }

    // One callback; every touch given is also in the all-touches set unless listed apart.
    void Event(std::vector<PlatformTouch> touches, std::vector<const void*> all = {})
    {
        if (all.empty())
            for (const PlatformTouch& t : touches)
                all.push_back(t.identity);
        ProcessTouchEvent(touches, all);
    }

    // The phases scripts see this frame, in slot order.
    std::vector<int> Phases()
    {
        std::vector<int> phases;
        for (int i = 0; i < GetTouchCount(); ++i)
        {
            ScriptTouch t;
            EXPECT_TRUE(GetTouch(i, t));
            phases.push_back(t.phase);
        }
        return phases;
    }

    InputManager* input = nullptr;
};
} // namespace

TEST_F(TouchInputTest, ATapWithinOneFrameShowsBeganThenEnded)
{
    Event({Touch(0, kPlatformTouchBegan, 10, 10, 10, 10)});
    Event({Touch(0, kPlatformTouchEnded, 10, 10, 10, 10)});
    UpdateTouchesForFrame();
    EXPECT_EQ(Phases(), std::vector<int>({kPlatformTouchBegan}));
    UpdateTouchesForFrame();
    EXPECT_EQ(Phases(), std::vector<int>({kPlatformTouchEnded}));
    UpdateTouchesForFrame();
    EXPECT_TRUE(Phases().empty());
    EXPECT_EQ(GetTouchSlotForTests(0).identity, Finger(0));
    // The slot frees at the next callback.
    Event({Touch(1, kPlatformTouchBegan, 0, 0, 0, 0)}, {Finger(1)});
    EXPECT_EQ(GetTouchSlotForTests(0).identity, Finger(1));
}

TEST_F(TouchInputTest, MovesSumAndQuietTouchesTurnStationary)
{
    Event({Touch(0, kPlatformTouchBegan, 0, 0, 0, 0, 1.0)});
    UpdateTouchesForFrame();
    Event({Touch(0, kPlatformTouchMoved, 10, 0, 0, 0, 1.1)});
    Event({Touch(0, kPlatformTouchMoved, 25, 0, 10, 0, 1.2)});
    UpdateTouchesForFrame();
    ScriptTouch t;
    ASSERT_TRUE(GetTouch(0, t));
    EXPECT_EQ(t.phase, kPlatformTouchMoved);
    EXPECT_FLOAT_EQ(t.positionDelta.x, 50.0f);  // 25 points on a 320-point view of 640 pixels
    EXPECT_NEAR(t.timeDelta, 0.2f, 1e-5f);
    UpdateTouchesForFrame();
    ASSERT_TRUE(GetTouch(0, t));
    EXPECT_EQ(t.phase, kPlatformTouchStationary);
    EXPECT_FLOAT_EQ(t.positionDelta.x, 0.0f);
    EXPECT_NEAR(t.timeDelta, 0.2f, 1e-5f);
    // Stationary, then moved, in one frame: moved.
    Event({Touch(0, kPlatformTouchStationary, 25, 0, 25, 0, 1.3)});
    Event({Touch(0, kPlatformTouchMoved, 26, 0, 25, 0, 1.4)});
    UpdateTouchesForFrame();
    EXPECT_EQ(Phases(), std::vector<int>({kPlatformTouchMoved}));
}

TEST_F(TouchInputTest, TheViewsTopLeftIsTheTopPixelRow)
{
    Vector2f p = TouchPointToScreenPixels(0, 0, 320, 480);
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    EXPECT_FLOAT_EQ(p.y, 960.0f);
    p = TouchPointToScreenPixels(320, 480, 320, 480);
    EXPECT_FLOAT_EQ(p.x, 640.0f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
}

TEST_F(TouchInputTest, ASeventeenthTouchIsIgnored)
{
    std::vector<PlatformTouch> touches;
    for (int i = 0; i < 17; ++i)
        touches.push_back(Touch(i, kPlatformTouchBegan, i, 0, i, 0));
    Event(touches);
    UpdateTouchesForFrame();
    EXPECT_EQ(GetTouchCount(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_NE(GetTouchSlotForTests(i).identity, Finger(16));
}

TEST_F(TouchInputTest, TouchesMissingFromTheViewAreCancelled)
{
    Event({Touch(0, kPlatformTouchBegan, 0, 0, 0, 0), Touch(1, kPlatformTouchBegan, 5, 5, 5, 5)});
    UpdateTouchesForFrame();
    Event({Touch(1, kPlatformTouchMoved, 6, 6, 5, 5)}, {Finger(1)});
    EXPECT_EQ(GetTouchSlotForTests(0).phase, kPlatformTouchCancelled);
    UpdateTouchesForFrame();
    // The cancel is not stamped: scripts see only the live touch, and the slot frees at the next callback.
    EXPECT_EQ(Phases(), std::vector<int>({kPlatformTouchMoved}));
    EXPECT_EQ(GetActiveTouchCount(), 1);
    Event({Touch(1, kPlatformTouchMoved, 7, 7, 6, 6)}, {Finger(1)});
    EXPECT_EQ(GetTouchSlotForTests(0).identity, nullptr);
}

TEST_F(TouchInputTest, IgnoredViewsNeverReachTheSlots)
{
    int view = 0;
    SetTouchViewMode(&view, 0);
    PlatformTouch t = Touch(0, kPlatformTouchBegan, 0, 0, 0, 0);
    t.view = &view;
    Event({t});
    UpdateTouchesForFrame();
    EXPECT_EQ(GetTouchCount(), 0);
    ClearTouchViewMode(&view);
}

TEST_F(TouchInputTest, FingersDriveTheMouseButtonsAndGUIEvents)
{
    Event({Touch(0, kPlatformTouchBegan, 0, 0, 0, 0), Touch(1, kPlatformTouchBegan, 160, 240, 160, 240)});
    UpdateTouchesForFrame();
    EXPECT_TRUE(input->GetKey(kMouseButtonKeyCode));
    EXPECT_TRUE(input->GetKey(kMouseButtonKeyCode + 1));
    EXPECT_FLOAT_EQ(input->GetMousePosition().x, 160.0f);
    EXPECT_FLOAT_EQ(input->GetMousePosition().y, 720.0f);
    // The move to the touches' average only updates the manager's last event; the presses are queued.
    const std::deque<InputEvent>& events = GetGUIManager()->GetQueuedEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, 0);
    EXPECT_EQ(events[0].button, 0);
    EXPECT_FLOAT_EQ(events[0].mousePosition[1], 960.0f - 720.0f);
    EXPECT_EQ(events[1].type, 0);
    EXPECT_EQ(events[1].button, 1);
    EXPECT_EQ(GetGUIManager()->GetButtonsDown(), 3u);
    GetGUIManager()->ProcessQueuedEvents();
    input->ClearFrameInput();

    // Lifting one of two fingers releases button 1 only.
    Event({Touch(1, kPlatformTouchEnded, 160, 240, 160, 240)}, {Finger(0), Finger(1)});
    UpdateTouchesForFrame();
    EXPECT_TRUE(input->GetKey(kMouseButtonKeyCode));
    EXPECT_FALSE(input->GetKey(kMouseButtonKeyCode + 1));
    std::vector<int> kinds;
    for (const InputEvent& e : GetGUIManager()->GetQueuedEvents())
        if (e.type == 1)
            kinds.push_back(e.button);
    EXPECT_EQ(kinds, std::vector<int>({1, 0}));
    EXPECT_EQ(GetGUIManager()->GetQueuedEvents().back().mousePosition[0], 3.4028235e38f);

    // A frame without touches leaves the mouse where it was.
    GetGUIManager()->ProcessQueuedEvents();
    Event({Touch(0, kPlatformTouchEnded, 0, 0, 0, 0)}, {Finger(0)});
    UpdateTouchesForFrame();
    UpdateTouchesForFrame();
    UpdateTouchesForFrame();
    EXPECT_EQ(GetTouchCount(), 0);
    EXPECT_FALSE(input->GetKey(kMouseButtonKeyCode));
    const Vector2f before = input->GetMousePosition();
    UpdateTouchesForFrame();
    EXPECT_EQ(input->GetMousePosition().x, before.x);
}

TEST_F(TouchInputTest, ScriptsReadTheSlotsOnceInstalled)
{
    InstallTouchSources(true);
    QueueScriptedTouchEvent({{Touch(3, kPlatformTouchBegan, 32, 48, 32, 48)}, {Finger(3)}});
    ProcessScriptedTouches();
    UpdateTouchesForFrame();
    const ScriptInputSources* sources = GetScriptInputSources();
    ASSERT_NE(sources, nullptr);
    EXPECT_EQ(sources->touchCount(), 1);
    ScriptTouch t;
    ASSERT_TRUE(sources->getTouch(0, t));
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_FLOAT_EQ(t.position.x, 64.0f);
    EXPECT_FLOAT_EQ(t.rawPosition.y, 48.0f);
    EXPECT_FALSE(sources->getTouch(1, t));
    InstallTouchSources(false);
    EXPECT_NE(GetScriptInputSources(), sources);
}

TEST_F(TouchInputTest, TheOrientationStartsItsNotificationsOnFirstUseAndShutdownStopsThem)
{
    ResetDeviceOrientation();
    SetScriptedDeviceOrientation(3);
    EXPECT_FALSE(IsGeneratingDeviceOrientationNotifications());
    InstallTouchSources(true);
    const ScriptInputSources* sources = GetScriptInputSources();
    ASSERT_NE(sources, nullptr);
    ASSERT_NE(sources->deviceOrientation, nullptr);
    EXPECT_EQ(sources->deviceOrientation(), 3);
    EXPECT_TRUE(IsGeneratingDeviceOrientationNotifications());
    SetScriptedDeviceOrientation(9);
    EXPECT_EQ(GetDeviceOrientation(), 0) << "an orientation the device does not have reads as unknown";
    SetScriptedDeviceOrientation(5);
    EXPECT_EQ(GetDeviceOrientation(), 5);
    ShutdownTouchInput();
    EXPECT_FALSE(IsGeneratingDeviceOrientationNotifications());
    EXPECT_EQ(GetCurrentDeviceOrientation(), 0) << "no orientation without notifications";
    StopDeviceOrientationNotifications();
    EXPECT_FALSE(IsGeneratingDeviceOrientationNotifications()) << "stopping twice changes nothing";
    InstallTouchSources(false);
    ResetDeviceOrientation();
}
