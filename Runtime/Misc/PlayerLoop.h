#pragma once

#include <cstdint>

// One frame of the engine: time, downloads, loading, housekeeping, the fixed-step loop, input and GUI events, script
// updates, animation, particles, audio, rendering, queued plugin messages, the end-of-frame work and present.

// Words of the module hook table; optional modules fill them once at start-up.
enum PlayerLoopHookWord
{
    kHookAnimatorFixedSecondHalf = 0,
    kHookAnimatorFrameSecondHalf = 1,
    kHookAnimatorFrameFirstHalf = 2,
    kHookAnimatorFixedFirstHalf = 3,
    kHookPhysicsFixedStep = 4,
    kHookPhysicsAfterFixedLoop = 5,
    kHookPhysicsTimeStopped = 6,
    kHookPhysicsLateFrame = 7,
    kHookPhysicsBeforeFixedLoop = 8,
    kHookPhysics2DAfterFixedLoop = 9,
    kHookPhysics2DFixedStep = 10,
    kHookPhysics2DBeforeFixedLoop = 11,
    kHookNavMesh = 12,
    kHookLegacyAnimation = 14,
    kPlayerLoopHookCount = 15
};

typedef void (*ModuleHookFunction)();
void SetModuleHook(int word, ModuleHookFunction function);
ModuleHookFunction GetModuleHook(int word);

// Per-phase totals in ticks of the absolute tick clock, cleared by the present step.
struct PlayerLoopTimings
{
    uint64_t fixedBehaviourTime;
    uint64_t physicsTime;
    uint64_t behaviourTime;
    uint64_t delayedCallTime;
    uint64_t skinningTime;
    uint64_t animationTime;
    uint64_t renderTime;
    int32_t fixedStepCount;
};
PlayerLoopTimings& GetPlayerLoopTimings();

// False when the frame was skipped because the device is lost; true otherwise (also for a refused recursive call).
bool PlayerLoop();
// Draws all cameras and the GUI into the device's current frame.
bool RenderFrame(bool presentNow);
void PresentFrameAndResetTotals();

// Frames completed since start.
int GetPlayerFrameCounter();
bool IsFramePending();

// What the loop needs of the platform layer and the scripting bridge; each null entry is skipped.
struct PlayerLoopServices
{
    // Invokes the managed callbacks the platform queued (on-screen keyboard, application events).
    void (*raisePendingManagedCallbacks)();
    // Delivers the messages native plug-ins queued for scripts.
    void (*dispatchQueuedScriptMessages)();
    // Runs the Game Center callbacks queued from other threads.
    void (*dispatchSocialCallbacks)();
    // "SendMouseEvents.DoSendMouseEvents" (mouse used by the GUI, 1), called when the build uses mouse events.
    void (*sendMouseEvents)(int mouseUsed, int one);
    // Presents the main display (the application decides when not to); without it the device presents.
    void (*presentMainDisplay)();
};
void SetPlayerLoopServices(const PlayerLoopServices* services);

// A test hook told the name of every phase as the loop reaches it.
typedef void (*PlayerLoopPhaseObserver)(const char* phase);
void SetPlayerLoopPhaseObserver(PlayerLoopPhaseObserver observer);

// Back to the start state (guard, pending flag, counter and totals cleared).
void ResetPlayerLoopState();
