// Reading a large serialized file through the persistent manager (every object produced, read and awakened),
// in objects/s and bytes/s, against a plain memcpy of the same bytes measured in the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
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
};

int Quiet(int, const char*, va_list)
{
    return 0;
}

Fixture& GetFixture()
{
    static Fixture* fixture = nullptr;
    if (fixture)
        return *fixture;
    fixture = new Fixture();
    SetLogOutputHook(&Quiet);
    SetMainThread();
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
    return *fixture;
}

double MemcpySeconds(const std::vector<uint8_t>& bytes, int repeats)
{
    std::vector<uint8_t> target(bytes.size());
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i)
    {
        std::memcpy(target.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}

void BM_ReadSerializedFile(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    PersistentManager& pm = *GetPersistentManager();
    double readSeconds = 0;
    int64_t iterations = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        pm.LoadStreamFromMemory("generated.assets", fixture.blocks.data(), fixture.file.size(), 0);
        std::vector<Object*> loaded;
        loaded.reserve(fixture.pathIDs.size());
        for (int32_t pathID : fixture.pathIDs)
            loaded.push_back(ResolveObjectPPtr(pm.GetInstanceIDFromPathAndPathID("generated.assets", pathID)));
        readSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++iterations;

        state.PauseTiming();
        for (Object* o : loaded)
            DeleteObjectLocked(o);
        pm.UnloadStream("generated.assets");
        pm.RemovePathRemaps("generated.assets");
        state.ResumeTiming();
    }
    const double memcpySeconds = MemcpySeconds(fixture.file, 200);
    state.SetItemsProcessed(state.iterations() * int64_t(fixture.pathIDs.size()));
    state.SetBytesProcessed(state.iterations() * int64_t(fixture.file.size()));
    state.counters["file_bytes"] = double(fixture.file.size());
    state.counters["memcpy_MB_per_s"] = double(fixture.file.size()) / memcpySeconds / 1e6;
    state.counters["read_vs_memcpy_time"] = (readSeconds / double(iterations)) / memcpySeconds;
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
