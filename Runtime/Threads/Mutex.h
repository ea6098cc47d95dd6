#pragma once

#include <pthread.h>

// A recursive mutex: the thread that holds it may lock it again; every Lock needs its Unlock.
class Mutex
{
public:
    Mutex();
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock();
    void Unlock();
    // True when the lock was acquired.
    bool TryLock();
    // Tries to lock; on success unlocks again and answers false, otherwise true. The owning thread gets false.
    bool IsLocked();

    class AutoLock
    {
    public:
        explicit AutoLock(Mutex& mutex) : m_Mutex(mutex) { m_Mutex.Lock(); }
        ~AutoLock() { m_Mutex.Unlock(); }
        AutoLock(const AutoLock&) = delete;
        AutoLock& operator=(const AutoLock&) = delete;
    private:
        Mutex& m_Mutex;
    };

private:
    pthread_mutex_t m_Mutex;
};

// The free-function form of the same operations.
inline void MutexLock(Mutex& m) { m.Lock(); }
inline void MutexUnlock(Mutex& m) { m.Unlock(); }
inline bool MutexTryLock(Mutex& m) { return m.TryLock(); }
inline bool MutexIsLocked(Mutex& m) { return m.IsLocked(); }
