#include "Runtime/Threads/Thread.h"

#include "Runtime/Utilities/LogAssert.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sched.h>

namespace
{
    // The Thread object whose entry function the calling thread runs, if any.
    thread_local const Thread* t_CurrentThread = nullptr;
    ThreadEntryHooks g_EntryHooks = {nullptr, nullptr};
}

Thread::Thread()
    : m_Thread()
    , m_HasThread(false)
    , m_DefaultPriority(0)
    , m_Processor(-1)
    , m_UserData(nullptr)
    , m_EntryPoint(nullptr)
    , m_Running(false)
    , m_QuitRequested(false)
    , m_Priority(kNormalPriority)
    , m_Name(nullptr)
    , m_Result(0)
{
}

Thread::~Thread()
{
    if (m_HasThread && !EqualsCurrentThread(*this))
        WaitForExit(true);
}

void SetThreadEntryHooks(const ThreadEntryHooks& hooks)
{
    g_EntryHooks = hooks;
}

void* Thread::ThreadEntry(void* self)
{
    Thread* thread = static_cast<Thread*>(self);
    if (thread->m_Name != nullptr)
    {
        // The system keeps at most 15 characters of a thread name.
        char shortName[16];
        strncpy(shortName, thread->m_Name, sizeof(shortName) - 1);
        shortName[sizeof(shortName) - 1] = '\0';
        pthread_setname_np(pthread_self(), shortName);
    }

    t_CurrentThread = thread;
    if (g_EntryHooks.started != nullptr)
        g_EntryHooks.started();
    int32_t result = thread->m_EntryPoint(thread->m_UserData);
    thread->m_Result = result;
    // The owner may reuse or destroy the Thread once it sees the flag cleared; nothing below touches it.
    thread->m_Running.store(false, std::memory_order_seq_cst);
    if (g_EntryHooks.finishing != nullptr)
        g_EntryHooks.finishing();
    t_CurrentThread = nullptr;
    return reinterpret_cast<void*>(static_cast<intptr_t>(result));
}

void Thread::Run(EntryFunction entry, void* userData, size_t stackSize, int processor)
{
    // A thread left over from an earlier run is joined first so its handle is never lost.
    if (m_HasThread)
        WaitForExit(true);

    m_QuitRequested.store(false, std::memory_order_release);
    m_EntryPoint = entry;
    m_UserData = userData;
    m_Processor = processor;
    m_Result = 0;
    m_Running.store(true, std::memory_order_seq_cst);

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (stackSize != 0)
        pthread_attr_setstacksize(&attributes, stackSize);
    int error = pthread_create(&m_Thread, &attributes, &Thread::ThreadEntry, this);
    pthread_attr_destroy(&attributes);
    if (error != 0)
    {
        // Creation errors are not reported; the thread simply never runs.
        m_Running.store(false, std::memory_order_seq_cst);
        return;
    }
    m_HasThread = true;

    int policy = 0;
    sched_param parameters;
    if (pthread_getschedparam(m_Thread, &policy, &parameters) == 0)
        m_DefaultPriority = parameters.sched_priority;
    if (m_Priority != kNormalPriority)
        ApplyPriority();
}

void Thread::SetPriority(int priority)
{
    if (priority == m_Priority)
        return;
    // Stored either way; a thread that is not running takes it when it starts.
    m_Priority = priority;
    if (m_HasThread && IsRunning())
        ApplyPriority();
}

int ThreadPriorityToSchedulingPriority(int priority, int policyMinimum, int policyMaximum, int defaultPriority)
{
    switch (priority)
    {
        case kHighPriority:
            return policyMaximum;
        case kNormalPriority:
            return defaultPriority;
        case kBelowNormalPriority:
            return policyMinimum + (defaultPriority - policyMinimum) / 2;
        default:
            return policyMinimum;
    }
}

void Thread::ApplyPriority()
{
    int policy = 0;
    sched_param parameters;
    if (pthread_getschedparam(m_Thread, &policy, &parameters) != 0)
    {
        ErrorString("pthread_getschedparam(m_Thread, &policy, &param)");
        return;
    }
    int minimum = sched_get_priority_min(policy);
    int maximum = sched_get_priority_max(policy);
    int target = ThreadPriorityToSchedulingPriority(m_Priority, minimum, maximum, m_DefaultPriority);
    if (target == parameters.sched_priority)
        return;
    parameters.sched_priority = target;
    if (pthread_setschedparam(m_Thread, policy, &parameters) != 0)
        ErrorString("pthread_setschedparam(m_Thread, policy, &param)");
}

bool Thread::EqualsCurrentThread(const Thread& thread)
{
    // The thread-local check also holds before Run has stored the handle.
    return t_CurrentThread == &thread || (thread.m_HasThread && pthread_equal(thread.m_Thread, pthread_self()) != 0);
}

void Thread::WaitForExit(bool signalQuit)
{
    if (IsRunning() && signalQuit)
        SignalQuit();

    if (EqualsCurrentThread(*this))
    {
        // Joining oneself can never succeed; keep the handle so the owner can still join it later.
        char message[256];
        snprintf(message, sizeof(message), "***Thread '%s' tried to join itself!***", m_Name ? m_Name : "");
        ErrorString(message);
        return;
    }

    if (m_HasThread)
    {
        int error = pthread_join(m_Thread, nullptr);
        if (error != 0)
        {
            char message[64];
            snprintf(message, sizeof(message), "Error joining threads: %d", error);
            ErrorString(message);
        }
        m_HasThread = false;
        m_Thread = pthread_t();
    }
    m_Running.store(false, std::memory_order_seq_cst);
}

timespec ThreadSleepDuration(double seconds)
{
    timespec duration = {0, 0};
    if (!(seconds > 0.0))
        return duration;
    // Beyond a few decades the request is clamped rather than overflowing the conversion.
    const double kLongest = 1e9;
    if (seconds > kLongest)
        seconds = kLongest;
    double whole = std::floor(seconds);
    long microseconds = static_cast<long>((seconds - whole) * 1000000.0);
    if (microseconds > 999999)
        microseconds = 999999;
    duration.tv_sec = static_cast<time_t>(whole);
    duration.tv_nsec = microseconds * 1000;
    return duration;
}

void ThreadSleep(double seconds)
{
    timespec request = ThreadSleepDuration(seconds);
    timespec remaining;
    while (nanosleep(&request, &remaining) != 0 && errno == EINTR)
        request = remaining;
}
