// Instance-ID resolution and the behaviour Update pass.
//
// ResolveObjectPPtr: hits and misses against 100,000 live objects. The same IDs are looked up in a plain
// std::unordered_map and in abseil's flat_hash_map in the same run; the counter "ratio_vs_best" is the faster
// baseline's time / the engine's time (1 or more: the engine's map is at least as fast as the best of them).
//
// Behaviour Update pass: one BehaviourManager pass over 10,000 native behaviours; "ns_per_behaviour" is the cost of
// one behaviour's call including the list bookkeeping, and "ratio_vs_vector" compares it with virtual calls over a
// plain vector of the same behaviours ("vector_ns_per_behaviour").

#include "BenchClock.h"

#include <benchmark/benchmark.h>

#include <absl/container/flat_hash_map.h>

#include <chrono>
#include <random>
#include <unordered_map>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Threads/CurrentThread.h"

namespace
{
const int kLiveObjects = 100000;
const int kLookups = 4096;

struct Population
{
    std::vector<Object*> objects;
    std::vector<int> hits;
    std::vector<int> misses;
    std::unordered_map<int, Object*> unorderedMap;
    absl::flat_hash_map<int, Object*> flatMap;
};

Population& GetPopulation()
{
    static Population* population = nullptr;
    if (population != nullptr)
        return *population;
    population = new Population();
    for (int i = 0; i < kLiveObjects; ++i)
    {
        Object* object = CreateObjectOfClass(kClassEditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
        population->objects.push_back(object);
        population->unorderedMap[object->GetInstanceID()] = object;
        population->flatMap[object->GetInstanceID()] = object;
    }
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> pick(0, kLiveObjects - 1);
    for (int i = 0; i < kLookups; ++i)
    {
        population->hits.push_back(population->objects[pick(random)]->GetInstanceID());
        // Run-time IDs never handed out: below the counter, and odd values.
        population->misses.push_back(GetRuntimeInstanceIdCounter() - 2 * (pick(random) + 1));
    }
    return *population;
}

template<class Lookup>
double SecondsPerPass(const std::vector<int>& ids, Lookup lookup)
{
    const int repeats = 20;
    uintptr_t sink = 0;
    const auto start = ThreadCpuClock::now();
    for (int r = 0; r < repeats; ++r)
        for (int id : ids)
            sink += reinterpret_cast<uintptr_t>(lookup(id));
    benchmark::DoNotOptimize(sink);
    return std::chrono::duration<double>(ThreadCpuClock::now() - start).count() / repeats;
}

Object* UnorderedLookup(int id)
{
    const std::unordered_map<int, Object*>& map = GetPopulation().unorderedMap;
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
}

Object* FlatLookup(int id)
{
    const absl::flat_hash_map<int, Object*>& map = GetPopulation().flatMap;
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
}

enum Which
{
    kEngine,
    kUnordered,
    kFlat
};

void RunLookups(benchmark::State& state, bool hits, Which which)
{
    Population& population = GetPopulation();
    const std::vector<int>& ids = hits ? population.hits : population.misses;
    const double unordered = SecondsPerPass(ids, &UnorderedLookup);
    const double flat = SecondsPerPass(ids, &FlatLookup);
    double total = 0.0;
    int64_t passes = 0;
    for (auto _ : state)
    {
        const auto start = ThreadCpuClock::now();
        uintptr_t sink = 0;
        for (int id : ids)
        {
            Object* found = which == kEngine ? ResolveObjectPPtr(id)
                            : which == kUnordered ? UnorderedLookup(id)
                                                  : FlatLookup(id);
            sink += reinterpret_cast<uintptr_t>(found);
        }
        benchmark::DoNotOptimize(sink);
        total += std::chrono::duration<double>(ThreadCpuClock::now() - start).count();
        ++passes;
    }
    const double own = passes ? total / double(passes) : 0.0;
    state.SetItemsProcessed(passes * (int64_t)ids.size());
    state.counters["ns_per_lookup"] = own * 1e9 / double(ids.size());
    if (which == kEngine)
        state.counters["ratio_vs_best"] = own > 0.0 ? std::min(unordered, flat) / own : 0.0;
}

void BM_ResolveHitEngine(benchmark::State& state)
{
    RunLookups(state, true, kEngine);
}
void BM_ResolveHitUnorderedMap(benchmark::State& state)
{
    RunLookups(state, true, kUnordered);
}
void BM_ResolveHitFlatHashMap(benchmark::State& state)
{
    RunLookups(state, true, kFlat);
}
void BM_ResolveMissEngine(benchmark::State& state)
{
    RunLookups(state, false, kEngine);
}
void BM_ResolveMissUnorderedMap(benchmark::State& state)
{
    RunLookups(state, false, kUnordered);
}
void BM_ResolveMissFlatHashMap(benchmark::State& state)
{
    RunLookups(state, false, kFlat);
}

// A native behaviour that joins the Update pass and does a trivial amount of work.
class CountingBehaviour : public Behaviour
{
public:
    CountingBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_Link(this) {}
    int GetClassID() const override { return kClassSpringJoint2D; }
    void AddToManager() override { GetBehaviourManager().Join(m_Link, (int)(GetInstanceID() % 3)); }
    void RemoveFromManager() override { BaseBehaviourManager::Leave(m_Link); }
    void Update() override { ++counter; }
    static Object* Produce(MemoryLabel label, ObjectCreationMode mode)
    {
        return VEXIL_NEW(CountingBehaviour, label)(label, mode);
    }
    uint64_t counter = 0;
    ManagerListLink m_Link;
};

void BM_BehaviourUpdatePass(benchmark::State& state)
{
    const int count = 10000;
    std::vector<CountingBehaviour*> behaviours;
    for (int i = 0; i < count; ++i)
    {
        auto* behaviour = static_cast<CountingBehaviour*>(
            CreateObjectOfClass(kClassSpringJoint2D, 0, kMemBaseObject, kCreateObjectDefault));
        behaviour->SyncManagerMembership(true);
        behaviours.push_back(behaviour);
    }
    GetBehaviourManager().Update();

    // Baseline: the same virtual calls over a plain vector.
    const auto baselineStart = ThreadCpuClock::now();
    const int baselineRepeats = 50;
    for (int r = 0; r < baselineRepeats; ++r)
        for (Behaviour* behaviour : behaviours)
            behaviour->Update();
    const double baseline =
        std::chrono::duration<double>(ThreadCpuClock::now() - baselineStart).count() / baselineRepeats;

    double total = 0.0;
    int64_t passes = 0;
    for (auto _ : state)
    {
        const auto start = ThreadCpuClock::now();
        GetBehaviourManager().Update();
        total += std::chrono::duration<double>(ThreadCpuClock::now() - start).count();
        ++passes;
    }
    const double own = passes ? total / double(passes) : 0.0;
    state.SetItemsProcessed(passes * count);
    state.counters["ns_per_behaviour"] = own * 1e9 / count;
    state.counters["vector_ns_per_behaviour"] = baseline * 1e9 / count;
    state.counters["ratio_vs_vector"] = own > 0.0 ? baseline / own : 0.0;

    for (CountingBehaviour* behaviour : behaviours)
    {
        behaviour->SyncManagerMembership(false);
        DeleteObjectNow(behaviour);
    }
}
} // namespace

BENCHMARK(BM_ResolveHitEngine)->UseRealTime();
BENCHMARK(BM_ResolveHitUnorderedMap)->UseRealTime();
BENCHMARK(BM_ResolveHitFlatHashMap)->UseRealTime();
BENCHMARK(BM_ResolveMissEngine)->UseRealTime();
BENCHMARK(BM_ResolveMissUnorderedMap)->UseRealTime();
BENCHMARK(BM_ResolveMissFlatHashMap)->UseRealTime();
BENCHMARK(BM_BehaviourUpdatePass)->UseRealTime();

int main(int argc, char** argv)
{
    SetMainThread();
    ThreadInitializeTempAllocator(0);
    InitializeObjectSystem();
    RegisterNativeClasses();
    InitializeClassTable();
    DeclareClassType(kClassSpringJoint2D, kClassBehaviour, "CountingBehaviour", (int)sizeof(CountingBehaviour),
                     &CountingBehaviour::Produce, false);
    InitializeClassTable();
    RunClassStaticInits();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ThreadCleanupTempAllocator();
    return 0;
}
