#pragma once
// Touches as the application kit reports them to the engine view: one record per touch and event, with the touch's
// identity (stable while the finger is down), its view, phase, location and previous location in the view's points
// (origin top-left), tap count and timestamp. On Linux the source is scripted (tests, headless runs); the engine
// view drains it once per run-loop turn.

#include <vector>

enum PlatformTouchPhase
{
    kPlatformTouchBegan = 0,
    kPlatformTouchMoved = 1,
    kPlatformTouchStationary = 2,
    kPlatformTouchEnded = 3,
    kPlatformTouchCancelled = 4
};

struct PlatformTouch
{
    const void* identity = nullptr;
    const void* view = nullptr;
    int phase = kPlatformTouchBegan;
    float x = 0.0f, y = 0.0f;
    float previousX = 0.0f, previousY = 0.0f;
    float viewWidth = 0.0f, viewHeight = 0.0f;
    int tapCount = 0;
    double timestamp = 0.0;
};

// One touch callback: the touches it reports and every touch the view still knows.
struct PlatformTouchEvent
{
    std::vector<PlatformTouch> touches;
    std::vector<const void*> allTouches;
};

// The scripted source: events queued by a test or a headless script, taken in order.
void QueueScriptedTouchEvent(const PlatformTouchEvent& event);
// Moves the queued events into out (oldest first) and empties the queue.
void TakeScriptedTouchEvents(std::vector<PlatformTouchEvent>& out);
void ClearScriptedTouchEvents();
