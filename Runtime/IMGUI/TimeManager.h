#pragma once

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/SerializeMacros.h"

// One clock; all times in seconds.
struct TimeRecord
{
    double currentTime = 0.0;
    double lastTime = 0.0;
    float deltaTime = 0.0f;
    float smoothDeltaTime = 0.0f;
    float smoothingWeight = 0.0f;
    float inverseDeltaTime = 0.0f;
};

// The engine's clocks: the frame clock advanced once per player-loop iteration, the fixed-step clock stepped by
// the fixed-step loop, and the active clock every reader sees (the fixed clock during a fixed step, the frame clock
// otherwise). Global manager slot 7.
class TimeManager : public GlobalGameManager
{
    VEXIL_DECLARE_OBJECT(TimeManager, GlobalGameManager, kClassTimeManager)
public:
    DECLARE_OBJECT_SERIALIZE()

    TimeManager(MemoryLabel label, ObjectCreationMode mode);

    void Awake(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;

    virtual void AdvanceFrame();

    void RestartClocks();
    bool NextFixedStep();
    void SetFrameTime(double t);
    void OnLevelLoaded();
    void OnPauseChanged();

    double GetTime() const { return m_ActiveTime.currentTime; }
    float GetDeltaTime() const { return m_ActiveTime.deltaTime; }
    float GetSmoothDeltaTime() const { return m_ActiveTime.smoothDeltaTime; }
    float GetInverseDeltaTime() const { return m_ActiveTime.inverseDeltaTime; }
    float GetFixedDeltaTime() const { return m_FixedTime.deltaTime; }
    double GetTimeSinceLevelLoad() const { return m_ActiveTime.currentTime + m_LevelLoadOffset; }
    double GetFixedClockTime() const { return m_FixedTime.currentTime; }
    int GetFrameCount() const { return m_FrameCount; }
    int GetRenderFrameCount() const { return m_RenderFrameCount; }
    bool IsInFixedStep() const { return m_InFixedStep; }
    float GetTimeScale() const { return m_TimeScale; }
    float GetMaximumTimestep() const { return m_MaximumTimestep; }
    double GetRealtimeSinceStartup() const;

    // Settings normally loaded from data (tests and code-created managers).
    void SetTimeScale(float scale) { m_TimeScale = scale; }
    void SetFixedDeltaTime(float step) { m_FixedTime.deltaTime = step; }
    void SetMaximumTimestep(float step) { m_MaximumTimestep = step; }

    const TimeRecord& GetFrameClock() const { return m_FrameTime; }
    const TimeRecord& GetFixedClock() const { return m_FixedTime; }

private:
    TimeRecord m_FixedTime;
    TimeRecord m_FrameTime;
    TimeRecord m_ActiveTime;
    bool m_FirstFrame;
    bool m_FirstFrameAfterRestart;
    bool m_FirstFixedStep;
    int m_FrameCount;
    int m_RenderFrameCount;
    double m_ZeroTime;
    double m_RealZeroTime;
    double m_LevelLoadOffset;
    bool m_InFixedStep;
    float m_TimeScale;
    float m_MaximumTimestep;
};

// 1 / d when d > 1e-5, else 1.
float InverseDeltaTime(float d);

TimeManager& GetTimeManager();
TimeManager* GetTimeManagerPtr();

// The real-time source of the clocks (seconds since start-up); tests install a virtual clock. Null restores the
// platform clock.
typedef double (*RealtimeSourceFunc)();
void SetTimeManagerRealtimeSource(RealtimeSourceFunc source);
double GetTimeManagerRealtime();
