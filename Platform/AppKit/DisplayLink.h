#pragma once

// The display link: a timer tied to the screen's refresh (60 Hz) that calls its target once every frameInterval
// refreshes. Two clocks drive it:
// - real time: ticks follow CLOCK_MONOTONIC; the run loop sleeps until the next tick is due;
// - virtual: every tick is due at once and advances the link's clock by exactly one frame interval, so a run is
//   deterministic and as fast as the machine allows (headless runs and tests).
// The link's timestamp is the time of the last tick on its own clock, in seconds since the link started.

#include <functional>

enum DisplayLinkClockMode
{
    kDisplayLinkRealTime = 0,
    kDisplayLinkVirtualTime = 1,
};

class RunLoop;

class DisplayLink
{
public:
    enum { kRefreshRate = 60 };

    explicit DisplayLink(std::function<void()> target);
    ~DisplayLink();

    // Frame intervals below 1 are taken as 1 (the application kit ignores them).
    void SetFrameInterval(int interval);
    int GetFrameInterval() const { return m_FrameInterval; }

    void SetClockMode(DisplayLinkClockMode mode);
    DisplayLinkClockMode GetClockMode() const { return m_ClockMode; }

    // Seconds of one refresh (1/60) and of one frame (frameInterval/60).
    double GetDuration() const { return 1.0 / kRefreshRate; }
    double GetFrameDuration() const { return double(m_FrameInterval) / kRefreshRate; }

    // Time of the last tick on the link's clock (0 before the first tick).
    double GetTimestamp() const { return m_Timestamp; }
    unsigned long GetTickCount() const { return m_Ticks; }

    void AddToRunLoop(RunLoop& loop);
    // Detaches the link from its run loop; it never fires again.
    void Invalidate();
    bool IsValid() const { return m_Loop != nullptr; }

    // Used by the run loop: the clock time at which the next tick is due, and the tick itself.
    double NextFireTime() const;
    bool IsDue(double now) const;
    void Fire(double now);

    // The current time of the link's clock (virtual: the last tick's time; real: seconds since the link started).
    double Now() const;

private:
    std::function<void()> m_Target;
    RunLoop* m_Loop = nullptr;
    int m_FrameInterval = 1;
    DisplayLinkClockMode m_ClockMode = kDisplayLinkRealTime;
    double m_Timestamp = 0.0;
    double m_Origin = 0.0;
    unsigned long m_Ticks = 0;
};

// Seconds on the monotonic clock, for the real-time display link.
double DisplayLinkMonotonicSeconds();
