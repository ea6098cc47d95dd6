#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/Tests/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

TEST(ThreadTests, SleepDurationSplitsWholeSecondsAndMicroseconds)
{
    struct Case
    {
        double seconds;
        time_t wholeSeconds;
        long nanoseconds;
    } cases[] = {
        {1.25, 1, 250000000},
        {0.2, 0, 200000000},
        {3.0, 3, 0},
        {0.0000015, 0, 1000}, // the fraction counts in whole microseconds
        {0.0, 0, 0},
        {-2.5, 0, 0},
        {std::nan(""), 0, 0},
    };
    for (const Case& c : cases)
    {
        timespec duration = ThreadSleepDuration(c.seconds);
        EXPECT_EQ(duration.tv_sec, c.wholeSeconds) << c.seconds;
        EXPECT_EQ(duration.tv_nsec, c.nanoseconds) << c.seconds;
    }
}

TEST(ThreadTests, PriorityMapsIntoThePolicyRange)
{
    struct Case
    {
        int priority;
        int expected;
    } cases[] = {
        {kHighPriority, 47}, {kNormalPriority, 31}, {kBelowNormalPriority, 23}, {kLowPriority, 15}, {3, 15},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThreadPriorityToSchedulingPriority(c.priority, 15, 47, 31), c.expected) << c.priority;
}

namespace
{
    struct LoopState
    {
        Thread* thread;
        std::atomic<int> iterations{0};
        bool startHookRanFirst = false;
    };

    // Entry hooks that record what ran on which thread.
    thread_local bool t_StartHookRan = false;
    std::atomic<int> g_StartHooks{0};
    std::atomic<int> g_FinishingHooks{0};

    int32_t LoopUntilQuit(void* data)
    {
        LoopState& state = *static_cast<LoopState*>(data);
        // The installed start hook ran on this thread before the entry function.
        state.startHookRanFirst = t_StartHookRan;
        while (!state.thread->IsQuitRequested())
        {
            state.iterations++;
            ThreadSleep(0.001);
        }
        return 42;
    }

    int32_t JoinSelf(void* data)
    {
        static_cast<Thread*>(data)->WaitForExit(false);
        return 7;
    }
}

TEST(ThreadTests, RunsEntryUntilQuitIsRequestedAndJoins)
{
    SetThreadEntryHooks({[] { t_StartHookRan = true; ++g_StartHooks; }, [] { ++g_FinishingHooks; }});
    g_StartHooks = 0;
    g_FinishingHooks = 0;
    Thread thread;
    thread.SetName("VexilTest");
    LoopState state;
    state.thread = &thread;
    thread.Run(&LoopUntilQuit, &state);
    EXPECT_TRUE(thread.IsRunning());
    while (state.iterations.load() < 3)
        ThreadSleep(0.001);

    ThreadWaitForExit(thread, true);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.GetResult(), 42);
    EXPECT_TRUE(state.startHookRanFirst);
    EXPECT_EQ(g_StartHooks.load(), 1);
    EXPECT_EQ(g_FinishingHooks.load(), 1);

    // The same object can run again; the quit request of the last run is forgotten.
    state.iterations = 0;
    thread.Run(&LoopUntilQuit, &state);
    EXPECT_FALSE(thread.IsQuitRequested());
    while (state.iterations.load() < 1)
        ThreadSleep(0.001);
    thread.WaitForExit(true);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(g_FinishingHooks.load(), 2);
    SetThreadEntryHooks({nullptr, nullptr});
}

TEST(ThreadTests, JoiningItselfIsReportedAndTheThreadCanStillBeJoined)
{
    CapturedLog log;
    Thread thread;
    thread.SetName("Selfish");
    thread.Run(&JoinSelf, &thread);
    thread.WaitForExit(false);
    EXPECT_EQ(thread.GetResult(), 7);
    EXPECT_EQ(log.Count("***Thread 'Selfish' tried to join itself!***"), 1);
}

TEST(ThreadTests, SemaphoreCountsSignals)
{
    Semaphore semaphore;
    semaphore.Signal();
    semaphore.Signal();
    semaphore.WaitForSignal();
    semaphore.WaitForSignal();

    std::atomic<bool> woke{false};
    std::thread waiter([&] {
        semaphore.WaitForSignal();
        woke = true;
    });
    ThreadSleep(0.02);
    EXPECT_FALSE(woke.load());
    semaphore.Signal();
    waiter.join();
    EXPECT_TRUE(woke.load());
}

TEST(ThreadTests, MutexIsLockedAnswersFalseForTheOwnerAndTrueForOthers)
{
    Mutex mutex;
    EXPECT_FALSE(MutexIsLocked(mutex));
    MutexLock(mutex);
    MutexLock(mutex); // recursive
    EXPECT_FALSE(MutexIsLocked(mutex));
    bool lockedElsewhere = false, acquiredElsewhere = true;
    std::thread other([&] {
        lockedElsewhere = MutexIsLocked(mutex);
        acquiredElsewhere = MutexTryLock(mutex);
    });
    other.join();
    EXPECT_TRUE(lockedElsewhere);
    EXPECT_FALSE(acquiredElsewhere);
    MutexUnlock(mutex);
    MutexUnlock(mutex);
    std::thread after([&] { lockedElsewhere = MutexIsLocked(mutex); });
    after.join();
    EXPECT_FALSE(lockedElsewhere);
}
