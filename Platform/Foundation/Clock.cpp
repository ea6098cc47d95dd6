#include "Platform/Foundation/Foundation.h"

#include <atomic>
#include <time.h>
#include <unistd.h>

uint64_t PlatformGetAbsoluteTime()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000000000ull + uint64_t(ts.tv_nsec);
}

void PlatformGetTimebaseInfo(uint32_t* numerator, uint32_t* denominator)
{
    // The monotonic clock already counts nanoseconds.
    if (numerator)
        *numerator = 1;
    if (denominator)
        *denominator = 1;
}

double TimeSinceStartup()
{
    static std::atomic<uint64_t> s_Start{0};
    uint64_t now = PlatformGetAbsoluteTime();
    uint64_t expected = 0;
    if (s_Start.compare_exchange_strong(expected, now))
        return 0.0;
    uint32_t numerator, denominator;
    PlatformGetTimebaseInfo(&numerator, &denominator);
    uint64_t ticks = now - expected;
    return double(ticks) * double(numerator) / double(denominator) * 1e-9;
}

int GetProcessorCount()
{
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count < 1 ? 1 : int(count);
}
