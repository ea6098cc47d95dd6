#include "Runtime/Threads/Semaphore.h"

#include "Runtime/Utilities/LogAssert.h"

#include <cerrno>
#include <cstdio>

namespace
{
    void ReportSemaphoreError(const char* operation, int error)
    {
        char message[128];
        snprintf(message, sizeof(message), "Failed to %s a semaphore (errno:%d)\n", operation, error);
        ErrorString(message);
    }
}

void Semaphore::Create()
{
    if (m_Created)
        Destroy();
    if (sem_init(&m_Semaphore, 0, 0) != 0)
    {
        ReportSemaphoreError("open", errno);
        return;
    }
    m_Created = true;
}

void Semaphore::Destroy()
{
    if (!m_Created)
        return;
    m_Created = false;
    if (sem_destroy(&m_Semaphore) != 0)
        ReportSemaphoreError("close", errno);
}

void Semaphore::WaitForSignal()
{
    if (!m_Created)
    {
        ReportSemaphoreError("wait on", EINVAL);
        return;
    }
    while (sem_wait(&m_Semaphore) != 0)
    {
        // A signal handler interrupting the wait is not a signal of the semaphore.
        if (errno != EINTR)
        {
            ReportSemaphoreError("wait on", errno);
            return;
        }
    }
}

void Semaphore::Signal()
{
    if (!m_Created)
    {
        ReportSemaphoreError("post to", EINVAL);
        return;
    }
    if (sem_post(&m_Semaphore) != 0)
        ReportSemaphoreError("post to", errno);
}
