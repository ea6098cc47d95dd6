#pragma once

#include <semaphore.h>

// The engine's counting semaphore: created with count 0; WaitForSignal blocks until a Signal is available.
// Failures are reported as errors and the operation goes on.
class Semaphore
{
public:
    Semaphore() { Create(); }
    ~Semaphore() { Destroy(); }
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    void Create();
    void Destroy();
    void WaitForSignal();
    void Signal();

private:
    sem_t m_Semaphore;
    bool m_Created = false;
};
