#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Threads/Tests/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
    struct CountedJob
    {
        std::atomic<int> runs{0};
        int32_t input = 0;
    };

    int32_t SquareAndCount(void* data)
    {
        CountedJob& job = *static_cast<CountedJob*>(data);
        job.runs.fetch_add(1);
        return job.input * job.input;
    }

    // Submits count jobs to one group, waits, and checks every job ran once with its result in place.
    void RunGroupAndCheck(JobScheduler& scheduler, int count, int32_t offset)
    {
        std::vector<CountedJob> jobs(count);
        std::vector<int32_t> results(count, -1);
        int group = scheduler.BeginGroup(count);
        ASSERT_GE(group, 0);
        for (int i = 0; i < count; ++i)
        {
            jobs[i].input = offset + i;
            ASSERT_TRUE(scheduler.SubmitJob(group, &SquareAndCount, &jobs[i], &results[i]));
        }
        scheduler.WaitForGroup(group);
        for (int i = 0; i < count; ++i)
        {
            ASSERT_EQ(jobs[i].runs.load(), 1) << "job " << i;
            ASSERT_EQ(results[i], (offset + i) * (offset + i)) << "job " << i;
        }
    }
}

TEST(JobSchedulerTests, WorkerCountFollowsTheProcessorCount)
{
    struct Case
    {
        int processors;
        int workers;
    } cases[] = {{1, 0}, {2, 1}, {4, 3}, {0, 0}};
    for (const Case& c : cases)
    {
        JobScheduler scheduler(c.processors);
        EXPECT_EQ(scheduler.GetWorkerCount(), c.workers) << c.processors;
    }
}

TEST(JobSchedulerTests, EveryJobRunsOnceAndItsResultIsVisibleAfterTheWait)
{
    JobScheduler scheduler(4);
    RunGroupAndCheck(scheduler, 100, 0);
    // Groups are reused round after round, including large groups and groups with no jobs at all.
    for (int round = 0; round < 50; ++round)
        RunGroupAndCheck(scheduler, round % 5 == 0 ? 0 : 1000, round);
}

TEST(JobSchedulerTests, SeveralSubmittersShareTheWorkers)
{
    JobScheduler scheduler(8);
    std::vector<std::thread> submitters;
    for (int t = 0; t < 6; ++t)
        submitters.emplace_back([&scheduler, t] {
            for (int round = 0; round < 40; ++round)
                RunGroupAndCheck(scheduler, 200, t * 1000 + round);
        });
    for (std::thread& submitter : submitters)
        submitter.join();
}

TEST(JobSchedulerTests, WithoutWorkersJobsRunInsideSubmit)
{
    JobScheduler scheduler(1);
    CountedJob job;
    job.input = 9;
    int32_t result = 0;
    int group = scheduler.BeginGroup(1);
    ASSERT_GE(group, 0);
    EXPECT_TRUE(scheduler.SubmitJob(group, &SquareAndCount, &job, &result));
    EXPECT_EQ(job.runs.load(), 1);
    EXPECT_EQ(result, 81);
    scheduler.WaitForGroup(group);
    EXPECT_EQ(job.runs.load(), 1);
}

TEST(JobSchedulerTests, SeventeenthOpenGroupIsRefused)
{
    JobScheduler scheduler(4);
    CapturedLog log;
    std::vector<int> groups;
    for (int i = 0; i < 16; ++i)
    {
        groups.push_back(scheduler.BeginGroup(4));
        EXPECT_GE(groups.back(), 0);
    }
    EXPECT_EQ(scheduler.BeginGroup(4), -1);
    EXPECT_EQ(log.Count("JobScheduler: too many job groups"), 1);

    // A waited-for group is free at once, even when its jobs had all finished before the wait.
    CountedJob job;
    int32_t result = 0;
    EXPECT_TRUE(scheduler.SubmitJob(groups[3], &SquareAndCount, &job, &result));
    while (job.runs.load() == 0)
        std::this_thread::yield();
    scheduler.WaitForGroup(groups[3]);
    EXPECT_EQ(scheduler.BeginGroup(4), groups[3]);
    for (int group : groups)
        scheduler.WaitForGroup(group);
}

TEST(JobSchedulerTests, InvalidGroupsAreReported)
{
    JobScheduler scheduler(4);
    CapturedLog log;
    CountedJob job;
    EXPECT_FALSE(scheduler.SubmitJob(16, &SquareAndCount, &job, nullptr));
    EXPECT_FALSE(scheduler.SubmitJob(-1, &SquareAndCount, &job, nullptr));
    scheduler.WaitForGroup(16);
    scheduler.WaitForGroup(-1);
    // A group that was never opened (or already waited for) is no group either.
    EXPECT_FALSE(scheduler.SubmitJob(5, &SquareAndCount, &job, nullptr));
    scheduler.WaitForGroup(5);
    EXPECT_EQ(log.Count("Invalid job group ID"), 6);
    EXPECT_EQ(job.runs.load(), 0);
    // The scheduler still works afterwards.
    RunGroupAndCheck(scheduler, 10, 0);
}

TEST(JobSchedulerTests, JobsBeyondTheDeclaredMaximumStillRunOnce)
{
    JobScheduler scheduler(4);
    std::vector<CountedJob> jobs(10);
    std::vector<int32_t> results(10, -1);
    int group = scheduler.BeginGroup(3);
    for (int i = 0; i < 10; ++i)
    {
        jobs[i].input = i;
        EXPECT_TRUE(scheduler.SubmitJob(group, &SquareAndCount, &jobs[i], &results[i]));
    }
    scheduler.WaitForGroup(group);
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(jobs[i].runs.load(), 1);
        EXPECT_EQ(results[i], i * i);
    }
}

TEST(JobSchedulerTests, ProcessWideSchedulerLivesFromCreationToDestruction)
{
    EXPECT_EQ(GetJobScheduler(), nullptr);
    CreateJobScheduler();
    ASSERT_NE(GetJobScheduler(), nullptr);
    RunGroupAndCheck(*GetJobScheduler(), 64, 3);
    DestroyJobScheduler();
    EXPECT_EQ(GetJobScheduler(), nullptr);
}
