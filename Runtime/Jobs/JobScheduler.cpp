#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Allocator/MemoryManager.h"

#include "Platform/Foundation/Foundation.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <new>
#include <sched.h>

namespace
{
    JobScheduler* g_JobScheduler = nullptr;

    // A group that is handed out but not open yet (its workers are still detaching).
    const int kReservedGroup = 0;
    const int kFreeGroup = -1;
    const size_t kJobStorageGranularity = 256;

    inline void CpuRelax()
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#elif defined(__aarch64__)
        asm volatile("yield");
#endif
    }
}

JobScheduler::JobScheduler(int processorCount)
    : m_GroupCount(kGroupCount)
    , m_WorkerCount(std::min(std::max(processorCount - 1, 0), int(kMaxWorkers)))
    , m_Quit(false)
    , m_LockCount(0)
    , m_SleepingWorkers(0)
    , m_LastGroup(0)
{
    if (m_WorkerCount == 0)
        return;
    m_Workers = std::vector<Thread>(size_t(m_WorkerCount));
    for (int i = 0; i < m_WorkerCount; ++i)
    {
        m_Workers[i].SetName("VexilWorker");
        m_Workers[i].Run(&JobScheduler::WorkerLoop, this, 0, -1);
    }
}

JobScheduler::~JobScheduler()
{
    m_Quit.store(true, std::memory_order_seq_cst);
    for (int i = 0; i < m_WorkerCount; ++i)
        m_WakeSemaphore.Signal();
    for (int i = 0; i < m_WorkerCount; ++i)
        m_Workers[i].WaitForExit(true);
}

void JobScheduler::Lock()
{
    // The lock is held only for a scan of the groups: try briefly to take it uncontended before queueing on the
    // semaphore, which would hand it over through a sleep and a wake-up.
    for (int spin = 0; spin < 256; ++spin)
    {
        int expected = 0;
        if (m_LockCount.load(std::memory_order_relaxed) == 0 && m_LockCount.compare_exchange_weak(expected, 1))
            return;
        CpuRelax();
    }
    if (m_LockCount.fetch_add(1) + 1 != 1)
        m_LockSemaphore.WaitForSignal();
}

void JobScheduler::Unlock()
{
    if (m_LockCount.fetch_sub(1) - 1 != 0)
        m_LockSemaphore.Signal();
}

int JobScheduler::BeginGroup(int maximumJobs)
{
    Lock();
    int found = -1;
    for (int i = 0; i < m_GroupCount && found < 0; ++i)
        if (m_Groups[i].refCount.load() == kFreeGroup && m_Groups[i].attachedWorkers == 0)
            found = i;
    if (found < 0)
    {
        for (int i = 0; i < m_GroupCount && found < 0; ++i)
            if (m_Groups[i].refCount.load() == kFreeGroup)
                found = i;
        if (found >= 0)
        {
            // Reserve it so no other thread opens it while its last workers detach.
            m_Groups[found].refCount.store(kReservedGroup);
            while (m_Groups[found].attachedWorkers != 0)
            {
                Unlock();
                sched_yield();
                Lock();
            }
        }
    }
    if (found < 0)
    {
        Unlock();
        ErrorString("JobScheduler: too many job groups");
        return -1;
    }

    JobGroup& group = m_Groups[found];
    group.nextJob.store(0);
    group.submittedJobs.store(0);
    size_t count = maximumJobs > 0 ? size_t(maximumJobs) : 0;
    try
    {
        group.jobs.reserve((count + kJobStorageGranularity - 1) / kJobStorageGranularity * kJobStorageGranularity);
        group.jobs.resize(count);
    }
    catch (const std::bad_alloc&)
    {
        // Without storage every job of the group runs inside SubmitJob.
        group.jobs.clear();
    }
    group.refCount.store(1);
    Unlock();
    return found;
}

bool JobScheduler::SubmitJob(int groupIndex, JobFunction function, void* userData, int32_t* result)
{
    if (m_WorkerCount == 0)
    {
        int32_t value = function(userData);
        if (result)
            *result = value;
        return true;
    }
    if (!IsValidGroup(groupIndex) || m_Groups[groupIndex].refCount.load() < 1)
    {
        ErrorString("Invalid job group ID");
        return false;
    }

    JobGroup& group = m_Groups[groupIndex];
    int index = group.submittedJobs.load(std::memory_order_relaxed);
    if (index >= int(group.jobs.size()))
    {
        // More jobs than the group was opened for: run this one here rather than write past the storage.
        int32_t value = function(userData);
        if (result)
            *result = value;
        return true;
    }

    group.refCount.fetch_add(1);
    Job& job = group.jobs[size_t(index)];
    job.function = function;
    job.userData = userData;
    job.result = result;
    // Publishing the count makes the fully written job visible to the workers.
    group.submittedJobs.store(index + 1, std::memory_order_seq_cst);

    int pending = index + 1 - group.nextJob.load();
    for (; pending > 0; --pending)
    {
        if (m_SleepingWorkers.fetch_sub(1) - 1 < 0)
        {
            m_SleepingWorkers.fetch_add(1);
            break;
        }
        m_WakeSemaphore.Signal();
    }
    return true;
}

bool JobScheduler::TakeJob(JobGroup& group, Job& job)
{
    int next = group.nextJob.load();
    while (next < group.submittedJobs.load())
    {
        if (group.nextJob.compare_exchange_weak(next, next + 1))
        {
            job = group.jobs[size_t(next)];
            return true;
        }
    }
    return false;
}

void JobScheduler::RunJob(JobGroup& group, const Job& job)
{
    int32_t value = job.function(job.userData);
    if (job.result)
    {
        std::atomic_thread_fence(std::memory_order_seq_cst);
        *job.result = value;
    }
    if (group.refCount.fetch_sub(1) - 1 == 0)
        group.semaphore.Signal();
}

void JobScheduler::WaitForGroup(int groupIndex)
{
    if (!IsValidGroup(groupIndex) || m_Groups[groupIndex].refCount.load() < 1)
    {
        ErrorString("Invalid job group ID");
        return;
    }

    JobGroup& group = m_Groups[groupIndex];
    if (group.refCount.fetch_sub(1) - 1 != 0)
    {
        // Help instead of idling, then wait for whoever finishes the last job.
        m_LastGroup.store(groupIndex);
        Job job;
        while (TakeJob(group, job))
            RunJob(group, job);
        group.semaphore.WaitForSignal();
    }
    group.refCount.fetch_sub(1);
}

bool JobScheduler::SpinForWork() const
{
    // A submitter usually queues its jobs one after another: a worker that ran dry looks out for the next one for a
    // few microseconds before it goes to sleep, so that every job does not cost a sleep and a wake-up.
    for (int spin = 0; spin < kSpinsBeforeSleep; ++spin)
    {
        if (m_Quit.load(std::memory_order_relaxed))
            return true;
        for (int i = 0; i < m_GroupCount; ++i)
        {
            const JobGroup& group = m_Groups[i];
            if (group.nextJob.load(std::memory_order_relaxed) < group.submittedJobs.load(std::memory_order_relaxed))
                return true;
        }
        CpuRelax();
    }
    return false;
}

int32_t JobScheduler::WorkerLoop(void* self)
{
    JobScheduler& scheduler = *static_cast<JobScheduler*>(self);
    int current = -1;
    while (!scheduler.m_Quit.load())
    {
        Job job;
        JobGroup* from = nullptr;
        if (current >= 0 && current == scheduler.m_LastGroup.load() && scheduler.TakeJob(scheduler.m_Groups[current], job))
        {
            from = &scheduler.m_Groups[current];
        }
        else
        {
            scheduler.Lock();
            if (current >= 0)
                scheduler.m_Groups[current].attachedWorkers--;
            current = -1;
            int start = scheduler.m_LastGroup.load();
            for (int i = 0; i < scheduler.m_GroupCount; ++i)
            {
                int index = (start + i) % scheduler.m_GroupCount;
                if (scheduler.TakeJob(scheduler.m_Groups[index], job))
                {
                    scheduler.m_Groups[index].attachedWorkers++;
                    current = index;
                    scheduler.m_LastGroup.store(index);
                    from = &scheduler.m_Groups[index];
                    break;
                }
            }
            scheduler.Unlock();
        }

        if (from)
        {
            scheduler.RunJob(*from, job);
        }
        else if (!scheduler.SpinForWork())
        {
            scheduler.m_SleepingWorkers.fetch_add(1);
            scheduler.m_WakeSemaphore.WaitForSignal();
        }
    }

    if (current >= 0)
    {
        scheduler.Lock();
        scheduler.m_Groups[current].attachedWorkers--;
        scheduler.Unlock();
    }
    return 0;
}

JobScheduler* GetJobScheduler()
{
    return g_JobScheduler;
}

void CreateJobScheduler()
{
    CreateJobScheduler(GetProcessorCount());
}

void CreateJobScheduler(int processorCount)
{
    if (g_JobScheduler == nullptr)
        g_JobScheduler = VEXIL_NEW(JobScheduler, kMemThread)(processorCount);
}

void DestroyJobScheduler()
{
    VEXIL_DELETE(g_JobScheduler, kMemThread);
    g_JobScheduler = nullptr;
}
