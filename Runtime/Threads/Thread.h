#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <pthread.h>
#include <time.h>

// Scheduling priorities of engine threads.
enum ThreadPriority
{
    kLowPriority = 0,
    kBelowNormalPriority = 1,
    kNormalPriority = 2,
    kHighPriority = 4,
};

// What every engine thread does around its entry function. The threads module knows nothing of the modules above it:
// the memory manager installs these when it starts (each thread gets its temporary stack allocator and releases it).
struct ThreadEntryHooks
{
    void (*started)();   // on the new thread, before the entry function
    void (*finishing)(); // on the thread, after the entry function
};
// Installs the hooks (null members do nothing). Called before any thread starts.
void SetThreadEntryHooks(const ThreadEntryHooks& hooks);

// A POSIX thread with the engine's entry protocol: the thread runs the installed start hook (which gives it a
// temporary stack allocator), the entry function, then the finishing hook. The entry function polls IsQuitRequested
// to stop.
class Thread
{
public:
    typedef int32_t (*EntryFunction)(void* userData);

    Thread();
    // Waits for a thread that was started and not yet joined (asking it to quit), so the entry never outlives us.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the thread. A stack size of 0 uses the system default; the processor is kept and not used.
    void Run(EntryFunction entry, void* userData, size_t stackSize = 0, int processor = -1);
    // Asks the entry function to stop (when signalQuit), joins the thread and clears the running flag.
    void WaitForExit(bool signalQuit = true);

    bool IsRunning() const { return m_Running.load(std::memory_order_acquire); }
    bool IsQuitRequested() const { return m_QuitRequested.load(std::memory_order_acquire); }
    void SignalQuit() { m_QuitRequested.store(true, std::memory_order_release); }

    // When the thread is running and the value differs: store it and apply it.
    void SetPriority(int priority);
    int GetPriority() const { return m_Priority; }

    void SetName(const char* name) { m_Name = name; }
    const char* GetName() const { return m_Name; }
    // The entry function's result, valid after WaitForExit.
    int32_t GetResult() const { return m_Result; }

    static bool EqualsCurrentThread(const Thread& thread);

private:
    static void* ThreadEntry(void* self);
    void ApplyPriority();

    pthread_t m_Thread;
    bool m_HasThread;
    int m_DefaultPriority;
    int m_Processor;
    void* m_UserData;
    EntryFunction m_EntryPoint;
    std::atomic<bool> m_Running;
    std::atomic<bool> m_QuitRequested;
    int m_Priority;
    const char* m_Name;
    int32_t m_Result;
};

// Free-function form of Thread::WaitForExit.
inline void ThreadWaitForExit(Thread& thread, bool signalQuit = true)
{
    thread.WaitForExit(signalQuit);
}

// The scheduling priority a thread priority maps to, within the policy's range and relative to the priority the
// thread started with.
int ThreadPriorityToSchedulingPriority(int priority, int policyMinimum, int policyMaximum, int defaultPriority);

// Sleeps the calling thread. Whole seconds are the seconds rounded down; the fraction counts in whole
// microseconds. Negative or invalid durations do not sleep.
void ThreadSleep(double seconds);
timespec ThreadSleepDuration(double seconds);
