#include "Platform/AppKit/DisplayLink.h"

#include "Platform/AppKit/RunLoop.h"

#include <cmath>
#include <time.h>

double DisplayLinkMonotonicSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

DisplayLink::DisplayLink(std::function<void()> target) : m_Target(std::move(target)) {}

DisplayLink::~DisplayLink()
{
    Invalidate();
}

void DisplayLink::SetFrameInterval(int interval)
{
    m_FrameInterval = interval < 1 ? 1 : interval;
}

void DisplayLink::SetClockMode(DisplayLinkClockMode mode)
{
    if (mode == m_ClockMode)
        return;
    m_ClockMode = mode;
    // Keep the timestamp continuous: the real clock restarts at the current timestamp.
    m_Origin = DisplayLinkMonotonicSeconds() - m_Timestamp;
}

void DisplayLink::AddToRunLoop(RunLoop& loop)
{
    if (m_Loop == &loop)
        return;
    Invalidate();
    m_Loop = &loop;
    m_Origin = DisplayLinkMonotonicSeconds() - m_Timestamp;
    loop.AddDisplayLink(this);
}

void DisplayLink::Invalidate()
{
    if (m_Loop)
        m_Loop->RemoveDisplayLink(this);
    m_Loop = nullptr;
}

double DisplayLink::Now() const
{
    if (m_ClockMode == kDisplayLinkVirtualTime)
        return m_Timestamp;
    return DisplayLinkMonotonicSeconds() - m_Origin;
}

double DisplayLink::NextFireTime() const
{
    if (m_ClockMode == kDisplayLinkVirtualTime)
        return m_Timestamp;
    return m_Timestamp + GetFrameDuration();
}

bool DisplayLink::IsDue(double now) const
{
    if (m_ClockMode == kDisplayLinkVirtualTime)
        return true;
    return now >= NextFireTime();
}

void DisplayLink::Fire(double now)
{
    const double frame = GetFrameDuration();
    if (m_ClockMode == kDisplayLinkVirtualTime)
    {
        m_Timestamp += frame;
    }
    else
    {
        double next = m_Timestamp + frame;
        // Ticks that were missed are skipped, as a screen refresh would.
        if (now - next >= frame)
            next = std::floor(now / frame) * frame;
        m_Timestamp = next;
    }
    ++m_Ticks;
    if (m_Target)
        m_Target();
}
