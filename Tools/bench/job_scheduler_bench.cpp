// The job scheduler against running the same jobs one after another on the calling thread. Each benchmark measures
// its serial baseline in the same run and reports the ratio (serial time / scheduled time; above 1 is a gain).

#include "Platform/Foundation/Foundation.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Jobs/JobScheduler.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace
{
    struct Work
    {
        uint32_t seed;
        int rounds;
    };

    int32_t Churn(void* data)
    {
        const Work& work = *static_cast<const Work*>(data);
        uint32_t x = work.seed;
        for (int i = 0; i < work.rounds; ++i)
            x = x * 1664525u + 1013904223u;
        return int32_t(x);
    }

    double SerialSeconds(std::vector<Work>& work, std::vector<int32_t>& results)
    {
        const int kRepeats = 20;
        auto start = std::chrono::steady_clock::now();
        for (int r = 0; r < kRepeats; ++r)
            for (size_t i = 0; i < work.size(); ++i)
                benchmark::DoNotOptimize(results[i] = Churn(&work[i]));
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRepeats;
    }

    void BM_ScheduledJobs(benchmark::State& state)
    {
        JobScheduler scheduler(state.range(2) ? int(state.range(2)) : GetProcessorCount());
        const int jobs = int(state.range(0));
        std::vector<Work> work(size_t(jobs), Work{0, int(state.range(1))});
        for (int i = 0; i < jobs; ++i)
            work[size_t(i)].seed = uint32_t(i);
        std::vector<int32_t> results(static_cast<size_t>(jobs), 0);
        double serial = SerialSeconds(work, results);

        double scheduled = 0.0;
        int64_t batches = 0;
        for (auto _ : state)
        {
            auto start = std::chrono::steady_clock::now();
            int group = scheduler.BeginGroup(jobs);
            for (int i = 0; i < jobs; ++i)
                scheduler.SubmitJob(group, &Churn, &work[size_t(i)], &results[size_t(i)]);
            scheduler.WaitForGroup(group);
            scheduled += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++batches;
        }
        state.counters["workers"] = scheduler.GetWorkerCount();
        state.counters["serial_us"] = serial * 1e6;
        state.counters["ratio_vs_serial"] = batches ? serial / (scheduled / double(batches)) : 0.0;
        state.SetItemsProcessed(batches * jobs);
    }

    struct Setup
    {
        Setup()
        {
            SetMainThread();
            ThreadInitializeTempAllocator(0);
        }
    } g_Setup;
}

// Arguments: jobs per group, loop rounds per job (0: empty jobs, pure overhead), processors (0: this machine's).
BENCHMARK(BM_ScheduledJobs)->ArgsProduct({{256}, {0, 2000, 20000}, {1, 4, 0}})->UseRealTime();

BENCHMARK_MAIN();
