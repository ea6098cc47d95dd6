// The engine's allocators against glibc malloc/free on the same request mix, measured in the same run. Each
// benchmark replays one recorded sequence of requests through an engine allocator and, first, through malloc/free;
// the counter "ratio_vs_malloc" is malloc time / engine time (above 1: the engine allocator is faster), beside the
// times of one replay, "malloc_us" and "engine_us".
//   - temp: nested short-lived blocks freed in stack order (label TempAlloc through the router);
//   - pool: fixed-size records allocated and freed in random order (a MemoryPool);
//   - default: a general mix with random lifetimes (label Default through the router);
//   - heap: the same general mix on a TLSF pool heap.

#include "Runtime/Allocator/DynamicHeapAllocator.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/MemoryPool.h"
#include "Runtime/Threads/CurrentThread.h"

#include "BenchClock.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
    // One step of a recorded sequence: allocate `size` bytes into `slot`, or free `slot` when size is 0.
    struct Step
    {
        uint32_t slot;
        uint32_t size;
    };

    struct Rng
    {
        uint32_t x;
        uint32_t Next()
        {
            x = x * 1664525u + 1013904223u;
            return x >> 8;
        }
    };

    uint32_t MixedSize(Rng& rng)
    {
        uint32_t r = rng.Next() % 100;
        if (r < 60)
            return 16 + rng.Next() % 112;
        if (r < 90)
            return 128 + rng.Next() % 896;
        return 1024 + rng.Next() % 7168;
    }

    // Nested scopes: push a few blocks, pop them in reverse order, again and again.
    std::vector<Step> StackOrderMix(int rounds)
    {
        Rng rng{7};
        std::vector<Step> steps;
        for (int r = 0; r < rounds; ++r)
        {
            uint32_t depth = 1 + rng.Next() % 8;
            for (uint32_t d = 0; d < depth; ++d)
                steps.push_back({d, MixedSize(rng)});
            for (uint32_t d = depth; d-- > 0;)
                steps.push_back({d, 0});
        }
        return steps;
    }

    // Random lifetimes over a working set of slots; every slot is freed at the end.
    std::vector<Step> RandomLifetimeMix(int operations, uint32_t slots, bool fixedSize)
    {
        Rng rng{11};
        std::vector<Step> steps;
        std::vector<bool> live(slots, false);
        for (int i = 0; i < operations; ++i)
        {
            uint32_t slot = rng.Next() % slots;
            steps.push_back({slot, live[slot] ? 0u : (fixedSize ? 48u : MixedSize(rng))});
            live[slot] = !live[slot];
        }
        for (uint32_t slot = 0; slot < slots; ++slot)
            if (live[slot])
                steps.push_back({slot, 0});
        return steps;
    }

    template<typename Alloc, typename Free>
    void Replay(const std::vector<Step>& steps, std::vector<void*>& slots, Alloc alloc, Free release)
    {
        for (const Step& step : steps)
        {
            if (step.size != 0)
            {
                void* p = alloc(step.size);
                static_cast<char*>(p)[0] = 1;
                slots[step.slot] = p;
            }
            else
            {
                release(slots[step.slot]);
            }
        }
        benchmark::ClobberMemory();
    }

    template<typename Alloc, typename Free>
    double SecondsPerReplay(const std::vector<Step>& steps, size_t slotCount, int repeats, Alloc alloc, Free release)
    {
        std::vector<void*> slots(slotCount, nullptr);
        Replay(steps, slots, alloc, release); // warm up
        auto start = ThreadCpuClock::now();
        for (int i = 0; i < repeats; ++i)
            Replay(steps, slots, alloc, release);
        return std::chrono::duration<double>(ThreadCpuClock::now() - start).count() / repeats;
    }

    void* SystemMalloc(uint32_t size) { return std::malloc(size); }
    void SystemFree(void* p) { std::free(p); }

    template<typename Alloc, typename Free>
    void RunAgainstMalloc(benchmark::State& state, const std::vector<Step>& steps, size_t slotCount, Alloc alloc,
                          Free release)
    {
        const double baseline = SecondsPerReplay(steps, slotCount, 20, SystemMalloc, SystemFree);
        std::vector<void*> slots(slotCount, nullptr);
        Replay(steps, slots, alloc, release);
        double total = 0.0;
        int64_t replays = 0;
        for (auto _ : state)
        {
            auto start = ThreadCpuClock::now();
            Replay(steps, slots, alloc, release);
            total += std::chrono::duration<double>(ThreadCpuClock::now() - start).count();
            ++replays;
        }
        state.counters["malloc_us"] = baseline * 1e6;
        state.counters["engine_us"] = replays ? total / double(replays) * 1e6 : 0.0;
        state.counters["ratio_vs_malloc"] = replays ? baseline / (total / double(replays)) : 0.0;
        state.SetItemsProcessed(replays * int64_t(steps.size()));
    }

    void BM_TempAllocator(benchmark::State& state)
    {
        const std::vector<Step> steps = StackOrderMix(20000);
        RunAgainstMalloc(
            state, steps, 8, [](uint32_t size) { return AllocForLabel(size, kMemTempAlloc, 16, "", __LINE__); },
            [](void* p) { FreeForLabel(p, kMemTempAlloc); });
    }

    void BM_MemoryPool(benchmark::State& state)
    {
        const std::vector<Step> steps = RandomLifetimeMix(100000, 4096, true);
        MemoryPool pool;
        MemoryPoolInit(&pool, true, "bench", 48, 32 * 1024, kMemPoolAlloc);
        RunAgainstMalloc(
            state, steps, 4096, [&pool](uint32_t size) { return MemoryPoolAllocate(&pool, size); },
            [&pool](void* p) { MemoryPoolFree(&pool, p); });
        MemoryPoolDestroy(&pool);
    }

    void BM_DefaultAllocator(benchmark::State& state)
    {
        const std::vector<Step> steps = RandomLifetimeMix(100000, 4096, false);
        RunAgainstMalloc(
            state, steps, 4096, [](uint32_t size) { return AllocForLabel(size, kMemDefault, 16, "", __LINE__); },
            [](void* p) { FreeForLabel(p, kMemDefault); });
    }

    void BM_HeapAllocator(benchmark::State& state)
    {
        const std::vector<Step> steps = RandomLifetimeMix(100000, 4096, false);
        DynamicHeapAllocator<LowLevelAllocator> heap(1024 * 1024, 0, true, "bench");
        RunAgainstMalloc(
            state, steps, 4096, [&heap](uint32_t size) { return heap.Allocate(size, 16); },
            [&heap](void* p) { heap.Deallocate(p); });
    }
}

BENCHMARK(BM_TempAllocator)->UseRealTime();
BENCHMARK(BM_MemoryPool)->UseRealTime();
BENCHMARK(BM_DefaultAllocator)->UseRealTime();
BENCHMARK(BM_HeapAllocator)->UseRealTime();

int main(int argc, char** argv)
{
    // The engine's pre-initialisation: the main thread creates the allocators and its temporary stack.
    SetMainThread();
    ThreadInitializeTempAllocator(0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ThreadCleanupTempAllocator();
    return 0;
}
