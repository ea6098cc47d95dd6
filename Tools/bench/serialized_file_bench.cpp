// Reading a large serialized file through the persistent manager (every object produced, read and awakened),
// in objects/s and bytes/s, against baselines measured in the same run:
//   - a hand-written loop that creates the same objects under the same instance IDs (which registers them) and
//     copies each object's stored bytes: "baseline_objects_per_s" beside the read's "objects_per_s", and
//     "ratio_vs_baseline", the read's speed over the loop's;
//   - the process's first load of the file against the steady state of the loads after it: "first_load_ms",
//     "steady_load_ms" and "first_vs_steady" (a time ratio);
//   - a plain memcpy of the file ("read_vs_memcpy_time").

#include "BenchClock.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const int kObjectCount = 20000;

struct Fixture
{
    std::vector<uint8_t> file;
    std::vector<std::vector<uint8_t>> storage;
    std::vector<uint8_t*> blocks;
    std::vector<int32_t> pathIDs;
    // The object rows of the file (byteStart relative to baseOffset) and the instance ID of each row.
    std::vector<SerializedObjectEntry> entries;
    std::vector<int32_t> instanceIDs;
    size_t baseOffset = 0;
    double firstLoadSeconds = 0.0;
};

int Quiet(int, const char*, va_list)
{
    return 0;
}

void LoadAndResolve(Fixture& fixture, std::vector<Object*>& loaded)
{
    PersistentManager& pm = *GetPersistentManager();
    pm.LoadStreamFromMemory("generated.assets", fixture.blocks.data(), fixture.file.size(), 0);
    loaded.clear();
    loaded.reserve(fixture.pathIDs.size());
    for (int32_t pathID : fixture.pathIDs)
        loaded.push_back(ResolveObjectPPtr(pm.GetInstanceIDFromPathAndPathID("generated.assets", pathID)));
}

void Unload(std::vector<Object*>& loaded)
{
    PersistentManager& pm = *GetPersistentManager();
    for (Object* o : loaded)
        DeleteObjectLocked(o);
    loaded.clear();
    pm.UnloadStream("generated.assets");
    pm.RemovePathRemaps("generated.assets");
}

// The hand-written loop: every row's object created under its instance ID and its stored bytes copied.
void HandWrittenLoad(const Fixture& fixture, std::vector<Object*>& created, std::vector<uint8_t>& scratch)
{
    created.clear();
    created.reserve(fixture.entries.size());
    for (size_t i = 0; i < fixture.entries.size(); ++i)
    {
        const SerializedObjectEntry& entry = fixture.entries[i];
        Object* object = CreateObjectOfClass(entry.classID, fixture.instanceIDs[i], kMemBaseObject,
                                             kCreateObjectDefault);
        if (scratch.size() < entry.byteSize)
            scratch.resize(entry.byteSize);
        std::memcpy(scratch.data(), fixture.file.data() + fixture.baseOffset + entry.byteStart, entry.byteSize);
        benchmark::DoNotOptimize(scratch.data());
        created.push_back(object);
    }
}

double HandWrittenSeconds(const Fixture& fixture, int repeats)
{
    std::vector<Object*> created;
    std::vector<uint8_t> scratch;
    double seconds = 0.0;
    for (int r = 0; r < repeats; ++r)
    {
        auto start = ThreadCpuClock::now();
        HandWrittenLoad(fixture, created, scratch);
        seconds += std::chrono::duration<double>(ThreadCpuClock::now() - start).count();
        for (Object* o : created)
            DeleteObjectLocked(o);
    }
    return seconds / repeats;
}

Fixture& GetFixture()
{
    static Fixture* fixture = nullptr;
    if (fixture)
        return *fixture;
    fixture = new Fixture();
    SetLogOutputHook(&Quiet);
    // The engine's pre-initialisation: the main thread creates the allocators and its temporary stack.
    SetMainThread();
    ThreadInitializeTempAllocator(0);
    InitializeObjectSystem();
    AddClassRegistration(47, &QualitySettings::RegisterClass, nullptr, nullptr, nullptr);
    AddClassRegistration(141, &BuildSettings::RegisterClass, nullptr, nullptr, nullptr);
    InitializeClassTable();
    CreatePathNamePersistentManager();
    PersistentManager& pm = *GetPersistentManager();

    // Half quality settings with their six levels, half build settings with a few levels and class hashes.
    std::vector<Object*> objects;
    for (int i = 1; i <= kObjectCount; ++i)
    {
        const int32_t id = pm.GetInstanceIDFromPathAndPathID("generated.assets", i);
        if (i % 2)
        {
            auto* q = static_cast<QualitySettings*>(CreateObjectOfClass(47, id, kMemBaseObject, kCreateObjectDefault));
            q->Reset();
            objects.push_back(q);
        }
        else
        {
            auto* b = static_cast<BuildSettings*>(CreateObjectOfClass(141, id, kMemBaseObject, kCreateObjectDefault));
            b->levels = {"Assets/Scenes/Level" + std::to_string(i) + ".unity", "Assets/Scenes/Other.unity"};
            for (int c = 0; c < 8; ++c)
                b->runtimeClassHashes[c * 7] = uint32_t(i * 31 + c);
            objects.push_back(b);
        }
        fixture->pathIDs.push_back(i);
    }
    pm.WriteFileToMemory("generated.assets", fixture->file, objects);
    for (Object* o : objects)
        DeleteObjectLocked(o);
    pm.RemovePathRemaps("generated.assets");

    const size_t blockSize = kSerializedFileMemoryBlockSize;
    for (size_t offset = 0; offset < fixture->file.size(); offset += blockSize)
    {
        fixture->storage.emplace_back(blockSize);
        std::memcpy(fixture->storage.back().data(), fixture->file.data() + offset,
                    std::min(blockSize, fixture->file.size() - offset));
    }
    for (auto& block : fixture->storage)
        fixture->blocks.push_back(block.data());

    // The process's first load, timed as the benchmark times every later one; it also gives the object rows.
    std::vector<Object*> loaded;
    auto start = ThreadCpuClock::now();
    LoadAndResolve(*fixture, loaded);
    fixture->firstLoadSeconds = std::chrono::duration<double>(ThreadCpuClock::now() - start).count();
    const SerializedFile* serialized = pm.GetSerializedFile("generated.assets");
    fixture->entries = serialized->GetObjects();
    fixture->baseOffset = serialized->GetBaseOffset();
    for (const SerializedObjectEntry& entry : fixture->entries)
        fixture->instanceIDs.push_back(pm.GetInstanceIDFromPathAndPathID("generated.assets", entry.pathID));
    Unload(loaded);
    return *fixture;
}

double MemcpySeconds(const std::vector<uint8_t>& bytes, int repeats)
{
    std::vector<uint8_t> target(bytes.size());
    auto start = ThreadCpuClock::now();
    for (int i = 0; i < repeats; ++i)
    {
        std::memcpy(target.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(ThreadCpuClock::now() - start).count() / repeats;
}

void BM_ReadSerializedFile(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    const double baselineSeconds = HandWrittenSeconds(fixture, 5);
    double readSeconds = 0;
    int64_t iterations = 0;
    std::vector<Object*> loaded;
    for (auto _ : state)
    {
        auto start = ThreadCpuClock::now();
        LoadAndResolve(fixture, loaded);
        readSeconds += std::chrono::duration<double>(ThreadCpuClock::now() - start).count();
        ++iterations;

        state.PauseTiming();
        Unload(loaded);
        state.ResumeTiming();
    }
    const double memcpySeconds = MemcpySeconds(fixture.file, 200);
    const double steadySeconds = readSeconds / double(iterations);
    const double objects = double(fixture.pathIDs.size());
    state.SetItemsProcessed(state.iterations() * int64_t(fixture.pathIDs.size()));
    state.SetBytesProcessed(state.iterations() * int64_t(fixture.file.size()));
    state.counters["file_bytes"] = double(fixture.file.size());
    state.counters["memcpy_MB_per_s"] = double(fixture.file.size()) / memcpySeconds / 1e6;
    state.counters["read_vs_memcpy_time"] = steadySeconds / memcpySeconds;
    state.counters["objects_per_s"] = objects / steadySeconds;
    state.counters["baseline_objects_per_s"] = objects / baselineSeconds;
    state.counters["ratio_vs_baseline"] = baselineSeconds / steadySeconds;
    state.counters["first_load_ms"] = fixture.firstLoadSeconds * 1e3;
    state.counters["steady_load_ms"] = steadySeconds * 1e3;
    state.counters["first_vs_steady"] = fixture.firstLoadSeconds / steadySeconds;
}
BENCHMARK(BM_ReadSerializedFile)->Unit(benchmark::kMillisecond);

void BM_MemcpySameBytes(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    std::vector<uint8_t> target(fixture.file.size());
    for (auto _ : state)
    {
        std::memcpy(target.data(), fixture.file.data(), fixture.file.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(fixture.file.size()));
}
BENCHMARK(BM_MemcpySameBytes);
} // namespace

BENCHMARK_MAIN();
