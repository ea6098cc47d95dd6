#include "Runtime/IMGUI/TimeManager.h"

#include <cmath>

#include "Platform/Foundation/Foundation.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Serialize/SerializeTransfer.h"

namespace
{
RealtimeSourceFunc s_RealtimeSource = nullptr;

const float kFirstFrameStep = 0.02f;
const float kMinimumStep = 1e-5f;

double DelayedCallClockTime()
{
    TimeManager* manager = GetTimeManagerPtr();
    return manager ? manager->GetTime() : 0.0;
}

int DelayedCallClockFrame()
{
    TimeManager* manager = GetTimeManagerPtr();
    return manager ? manager->GetFrameCount() : 0;
}

const DelayedCallClock kDelayedCallClock = {&DelayedCallClockTime, &DelayedCallClockFrame};

// The smoothing step shared by every frame-time update.
void ApplyDelta(TimeRecord& clock, float delta)
{
    clock.deltaTime = delta;
    clock.inverseDeltaTime = InverseDeltaTime(delta);
    clock.smoothingWeight = clock.smoothingWeight * 0.8f + 0.2f;
    const float k = 0.2f / clock.smoothingWeight;
    clock.smoothDeltaTime = delta * k + (1.0f - k) * clock.smoothDeltaTime;
}
} // namespace

void SetTimeManagerRealtimeSource(RealtimeSourceFunc source)
{
    s_RealtimeSource = source;
}

double GetTimeManagerRealtime()
{
    return s_RealtimeSource ? s_RealtimeSource() : TimeSinceStartup();
}

float InverseDeltaTime(float d)
{
    return d > 1e-5f ? 1.0f / d : 1.0f;
}

VEXIL_IMPLEMENT_OBJECT(TimeManager)
IMPLEMENT_OBJECT_SERIALIZE(TimeManager)

TimeManager::TimeManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_FirstFrame(true), m_FirstFrameAfterRestart(true), m_FirstFixedStep(true),
      m_FrameCount(0), m_RenderFrameCount(0), m_ZeroTime(0.0), m_RealZeroTime(0.0), m_LevelLoadOffset(0.0),
      m_InFixedStep(false), m_TimeScale(1.0f), m_MaximumTimestep(1.0f / 3.0f)
{
    m_FixedTime.deltaTime = 0.02f;
    RestartClocks();
    SetDelayedCallClock(&kDelayedCallClock);
}

template<class TransferFunction>
void TimeManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_FixedTime.deltaTime, "Fixed Timestep", kDebugPropertyMask);
    transfer.Transfer(m_MaximumTimestep, "Maximum Allowed Timestep", kDebugPropertyMask);
    transfer.Transfer(m_TimeScale, "m_TimeScale", kDebugPropertyMask);
}

void TimeManager::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    m_FixedTime.inverseDeltaTime = 1.0f / m_FixedTime.deltaTime;
    m_FixedTime.smoothDeltaTime = m_FixedTime.deltaTime;
}

void TimeManager::CheckConsistency()
{
    Super::CheckConsistency();
    float& step = m_FixedTime.deltaTime;
    // A NaN step falls to the lower bound.
    if (!(step >= 0.0001f))
        step = 0.0001f;
    if (step > 10.0f)
        step = 10.0f;
    if (!(m_MaximumTimestep >= step))
        m_MaximumTimestep = step;
    // Stored data cannot make a frame run an unbounded number of fixed steps or move time backwards.
    if (m_MaximumTimestep > 10.0f)
        m_MaximumTimestep = 10.0f;
    if (m_TimeScale != m_TimeScale)
        m_TimeScale = 1.0f;
    else if (m_TimeScale < 0.0f)
        m_TimeScale = 0.0f;
    else if (m_TimeScale > 100.0f)
        m_TimeScale = 100.0f;
}

void TimeManager::RestartClocks()
{
    m_FrameTime.currentTime = m_FrameTime.lastTime = 0.0;
    if (IsPlayMode())
    {
        m_FrameTime.deltaTime = 0.02f;
        m_FrameTime.inverseDeltaTime = 50.0f;
    }
    else
    {
        m_FrameTime.deltaTime = 0.0f;
        m_FrameTime.inverseDeltaTime = 0.0f;
    }
    m_FrameTime.smoothDeltaTime = 0.0f;
    m_FrameTime.smoothingWeight = 0.0f;

    m_FixedTime.currentTime = m_FixedTime.lastTime = 0.0;
    m_FixedTime.inverseDeltaTime = 1.0f / m_FixedTime.deltaTime;
    m_FixedTime.smoothDeltaTime = m_FixedTime.deltaTime;

    m_ActiveTime = m_FrameTime;

    m_FirstFrame = true;
    m_FirstFrameAfterRestart = true;
    m_FirstFixedStep = true;
    m_FrameCount = 0;
    m_RenderFrameCount = 0;

    m_ZeroTime = m_RealZeroTime = GetTimeManagerRealtime();
    m_LevelLoadOffset = 0.0;
}

void TimeManager::SetFrameTime(double t)
{
    m_FrameTime.lastTime = m_FrameTime.currentTime;
    m_FrameTime.currentTime = t;
    ApplyDelta(m_FrameTime, (float)(t - m_FrameTime.lastTime));
    m_ActiveTime = m_FrameTime;
    m_ZeroTime = GetTimeManagerRealtime() - m_FrameTime.currentTime;
}

void TimeManager::AdvanceFrame()
{
    m_FrameCount++;
    m_RenderFrameCount++;

    if (m_FirstFrame)
    {
        m_FirstFrame = false;
        return;
    }

    if (m_FirstFrameAfterRestart)
    {
        m_FirstFrameAfterRestart = false;
        SetFrameTime(m_FrameTime.currentTime + (double)(kFirstFrameStep * m_TimeScale));
        m_FrameTime.smoothingWeight = 0.0f;
        m_ActiveTime.smoothingWeight = 0.0f;
        return;
    }

    const double real = GetTimeManagerRealtime() - m_ZeroTime;
    const double elapsed = real - m_FrameTime.currentTime;

    if (elapsed > m_MaximumTimestep)
        SetFrameTime(m_FrameTime.currentTime + (double)(m_MaximumTimestep * m_TimeScale));
    else if (elapsed < kMinimumStep)
        SetFrameTime(m_FrameTime.currentTime + (double)(kMinimumStep * m_TimeScale));
    else if (std::fabs(m_TimeScale - 1.0f) < 1e-6f)
    {
        // Real time, taken directly: zero time stays where it is.
        m_FrameTime.lastTime = m_FrameTime.currentTime;
        m_FrameTime.currentTime = real;
        ApplyDelta(m_FrameTime, (float)elapsed);
        m_ActiveTime = m_FrameTime;
    }
    else
        SetFrameTime(m_FrameTime.currentTime + (double)((float)elapsed * m_TimeScale));
}

bool TimeManager::NextFixedStep()
{
    const double next = m_FixedTime.currentTime + m_FixedTime.deltaTime;
    if (next > m_FrameTime.currentTime && !m_FirstFixedStep)
    {
        m_ActiveTime = m_FrameTime;
        m_InFixedStep = false;
        return false;
    }
    m_FixedTime.lastTime = m_FixedTime.currentTime;
    if (!m_FirstFixedStep)
        m_FixedTime.currentTime = next;
    m_ActiveTime = m_FixedTime;
    m_InFixedStep = true;
    m_FirstFixedStep = false;
    return true;
}

void TimeManager::OnLevelLoaded()
{
    m_LevelLoadOffset = -m_FrameTime.currentTime;
    m_FirstFrame = true;
    m_FirstFrameAfterRestart = true;
}

void TimeManager::OnPauseChanged()
{
    m_FirstFrameAfterRestart = true;
}

double TimeManager::GetRealtimeSinceStartup() const
{
    return GetTimeManagerRealtime() - m_RealZeroTime;
}

TimeManager& GetTimeManager()
{
    return *GetTimeManagerPtr();
}

TimeManager* GetTimeManagerPtr()
{
    return static_cast<TimeManager*>(ManagerSlot(kTimeManager));
}
