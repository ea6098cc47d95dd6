#include "Runtime/Threads/CurrentThread.h"

#include "Runtime/Utilities/LogAssert.h"

#include <atomic>

namespace
{
    pthread_t g_MainThread;
    std::atomic<bool> g_MainThreadSet{false};
}

void SetMainThread()
{
    g_MainThread = pthread_self();
    g_MainThreadSet.store(true, std::memory_order_release);
    SetLogMainThreadQuery(&IsMainThread);
}

ThreadId CurrentThreadId()
{
    return pthread_self();
}

ThreadId GetMainThreadId()
{
    return g_MainThread;
}

bool IsMainThread()
{
    if (!g_MainThreadSet.load(std::memory_order_acquire))
        return true;
    return pthread_equal(g_MainThread, pthread_self()) != 0;
}

bool CurrentThreadIsMainThread()
{
    return IsMainThread();
}
