#pragma once

#include "Runtime/IMGUI/TimeManager.h"

// A virtual real-time clock for the time manager, starting at `start` seconds, installed while it lives.
struct VirtualClock
{
    static double& Now()
    {
        static double now = 0.0;
        return now;
    }
    static double Read() { return Now(); }
    explicit VirtualClock(double start)
    {
        Now() = start;
        SetTimeManagerRealtimeSource(&Read);
    }
    ~VirtualClock() { SetTimeManagerRealtimeSource(nullptr); }
    void Advance(double seconds) { Now() += seconds; }
};
