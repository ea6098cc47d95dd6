#pragma once
// The engine's touch list and mouse emulation: sixteen slots fed by the engine view's touch callbacks, settled once
// per frame, read by scripts (installed as the touch sources of the script input) and turned into mouse buttons,
// a mouse position and GUI mouse events.

#include "Platform/AppKit/Touches.h"
#include "Runtime/Export/ScriptInputSources.h"

#include <cstdint>
#include <vector>

enum { kTouchSlotCount = 16 };

struct TouchSlot
{
    int fingerId;
    Vector2f position;       // screen pixels, origin bottom-left
    Vector2f rawPosition;    // the view's points, origin top-left
    Vector2f positionDelta;  // summed over the frame's events
    float timeDelta;
    int tapCount;
    int phase;
    const void* identity;    // null: free
    uint32_t frameStamp;
    float lastEventTime;
    int pendingPhase;        // an end or cancel received in the frame the touch began
};

// One touch callback: the touches it reports and every touch the view still knows.
void ProcessTouchEvent(const std::vector<PlatformTouch>& touches, const std::vector<const void*>& allTouches);
// Once per frame before the player loop: deferred ends, stationary touches, the frame counter, mouse emulation.
void UpdateTouchesForFrame();
// Touches stamped with the previous frame, in slot order.
int GetTouchCount();
bool GetTouch(int index, ScriptTouch& out);
// Touches neither ended nor cancelled.
int GetActiveTouchCount();
void ResetTouchInput();
// The slot reset of ResetTouchInput without the frame counter, then the orientation notifications stop.
void ShutdownTouchInput();
// The device orientation (0 unknown to 6 face down); the first call starts the device's orientation notifications.
int GetDeviceOrientation();
// Stops the orientation notifications when they run.
void StopDeviceOrientationNotifications();
// Mode 1: the view's touches are located in the main view; 0: ignored; other modes: neither.
void SetTouchViewMode(const void* view, int mode);
void ClearTouchViewMode(const void* view);
Vector2f TouchPointToScreenPixels(float x, float y, float viewWidth, float viewHeight);
// Installs the touches, gyroscope and compass of the script input (false restores the previous sources).
void InstallTouchSources(bool install);
// Drains the scripted touch source of the application kit into ProcessTouchEvent.
void ProcessScriptedTouches();
const TouchSlot& GetTouchSlotForTests(int index);
// The input frame counter (1 after a reset, one more per frame step).
uint32_t GetInputFrameCounter();
