#pragma once

// The clock the ratio measurements use: the CPU time of the calling thread. An engine path and its baseline are
// timed one after the other in the same run; on a machine busy with other work, wall time would also count the
// moments either of them waited for a core, and the ratio would say more about the load than about the code.
// Measurements whose work runs on several threads keep wall time.

#include <chrono>
#include <cstdint>
#include <ctime>

struct ThreadCpuClock
{
    typedef std::chrono::nanoseconds duration;
    typedef duration::rep rep;
    typedef duration::period period;
    typedef std::chrono::time_point<ThreadCpuClock> time_point;
    static constexpr bool is_steady = true;

    static time_point now() noexcept
    {
        timespec ts;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return time_point(duration(int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec));
    }
};
