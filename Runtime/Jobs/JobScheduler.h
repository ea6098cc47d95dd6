#pragma once

#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Allocator/dynamic_array.h"

#include <atomic>
#include <cstdint>
#include <vector>

typedef int32_t (*JobFunction)(void* userData);

// A pool of worker threads that run short jobs submitted in groups. Calling order for one group: BeginGroup, at
// most the declared number of SubmitJob calls, then one WaitForGroup, all from the same thread. The waiting
// thread runs the group's remaining jobs itself; result slots may be read once WaitForGroup has returned.
class JobScheduler
{
public:
    enum { kGroupCount = 16, kMaxWorkers = 128, kSpinsBeforeSleep = 2000 };

    // Creates processorCount - 1 workers (at most 128; none on a single processor).
    explicit JobScheduler(int processorCount);
    ~JobScheduler();
    JobScheduler(const JobScheduler&) = delete;
    JobScheduler& operator=(const JobScheduler&) = delete;

    // Opens a free group for up to maximumJobs jobs: its index 0..15, or -1 when all groups are in use.
    int BeginGroup(int maximumJobs);
    // Queues a job (or runs it at once when there are no workers); the result, if asked for, lands in result.
    bool SubmitJob(int group, JobFunction function, void* userData, int32_t* result);
    // Returns when every job of the group has finished; the group is free again afterwards.
    void WaitForGroup(int group);

    int GetWorkerCount() const { return m_WorkerCount; }

private:
    struct Job
    {
        JobFunction function;
        void* userData;
        int32_t* result;
    };

    struct JobGroup
    {
        std::atomic<int> refCount{-1};
        int attachedWorkers = 0;
        std::atomic<int> nextJob{0};
        std::atomic<int> submittedJobs{0};
        dynamic_array<Job> jobs{kMemDynamicArray};
        Semaphore semaphore;
    };

    static int32_t WorkerLoop(void* self);
    bool TakeJob(JobGroup& group, Job& job);
    bool SpinForWork() const;
    void RunJob(JobGroup& group, const Job& job);
    void Lock();
    void Unlock();
    bool IsValidGroup(int group) const { return group >= 0 && group < m_GroupCount; }

    JobGroup m_Groups[kGroupCount];
    int m_GroupCount;
    int m_WorkerCount;
    std::vector<Thread> m_Workers;
    std::atomic<bool> m_Quit;
    std::atomic<int> m_LockCount;
    Semaphore m_LockSemaphore;
    Semaphore m_WakeSemaphore;
    std::atomic<int> m_SleepingWorkers;
    std::atomic<int> m_LastGroup;
};

// The process-wide scheduler: null before CreateJobScheduler and after DestroyJobScheduler.
JobScheduler* GetJobScheduler();
// With the machine's processor count, or with a given one (processorCount - 1 workers, as the constructor makes).
void CreateJobScheduler();
void CreateJobScheduler(int processorCount);
void DestroyJobScheduler();
