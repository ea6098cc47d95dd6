#pragma once

#include <pthread.h>

typedef pthread_t ThreadId;

// Records the calling thread as the main thread; done once on the main thread at start-up.
void SetMainThread();
ThreadId CurrentThreadId();
ThreadId GetMainThreadId();
// True on the main thread, and on any thread before the main thread has been recorded.
bool IsMainThread();
bool CurrentThreadIsMainThread();
