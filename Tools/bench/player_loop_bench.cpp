// The player loop's overhead per frame with 0, 1,000 and 10,000 native behaviours in the Update pass, against a bare
// loop that calls the same behaviours' Update directly (ratio = loop time / bare time; the difference is the frame's
// fixed cost). A second counter reports the memory the loop leaves allocated per steady frame: live allocations and
// used bytes over all allocators, which must not grow.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryRouter.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/IMGUI/InputManager.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/GameObjectUtility.h"

namespace
{
const int kBenchBehaviourClassID = 124;

// A native behaviour that joins the Update pass and does a little work there.
class BenchBehaviour : public Behaviour
{
public:
    static const int kClassID = kBenchBehaviourClassID;
    BenchBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_Link(this) {}
    int GetClassID() const override { return kBenchBehaviourClassID; }
    void AddToManager() override { GetBehaviourManager().Join(m_Link, 0); }
    void RemoveFromManager() override { BaseBehaviourManager::Leave(m_Link); }
    void Update() override { m_Counter = m_Counter * 1664525u + 1013904223u; }

    static void Declare()
    {
        DeclareClassType(kBenchBehaviourClassID, kClassBehaviour, "BenchBehaviour", (int)sizeof(BenchBehaviour),
                         &Produce, false);
    }
    static Object* Produce(MemoryLabel label, ObjectCreationMode mode)
    {
        void* memory = VEXIL_MALLOC_ALIGNED(label, sizeof(BenchBehaviour), alignof(BenchBehaviour));
        return new (memory) BenchBehaviour(label, mode);
    }

    uint32_t m_Counter = 1;
    ManagerListLink m_Link;
};

double s_Now = 0.0;
double VirtualNow()
{
    return s_Now;
}

void StartEngine()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    AddClassRegistration(kBenchBehaviourClassID, &BenchBehaviour::Declare, nullptr, nullptr, nullptr);
    PlayerPreInit();
    InitializeEngine();
    CreateGfxDevice();
    InitializeEngineGraphics();
    for (int slot : {kTimeManager, kInputManager, kDelayedCallManager})
    {
        const int classID = GetManagerTable()[slot].classID;
        Object* manager = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
        manager->Reset();
        manager->Awake(kDefaultAwakeFromLoad);
        SetManagerSlot(slot, manager);
    }
    SetTimeManagerRealtimeSource(&VirtualNow);
}

struct MemoryState
{
    long long live = 0;
    long long bytes = 0;
};

MemoryState ReadMemory()
{
    MemoryState state;
    MemoryRouter* router = GetMemoryRouter();
    for (int i = 0; i < router->GetAllocatorCount(); ++i)
    {
        state.live += router->GetAllocator(i)->GetLiveAllocations();
        state.bytes += (long long)router->GetAllocator(i)->GetUsedBytes();
    }
    return state;
}

void Frame()
{
    s_Now += 1.0 / 60.0;
    PlayerLoop();
}

void BM_EmptyFrame(benchmark::State& state)
{
    StartEngine();
    const int count = (int)state.range(0);
    std::vector<GameObject*> objects;
    std::vector<BenchBehaviour*> behaviours;
    for (int i = 0; i < count; ++i)
    {
        GameObject* go = CreateGameObject("Bench", "Transform", "BenchBehaviour", nullptr);
        objects.push_back(go);
        behaviours.push_back(static_cast<BenchBehaviour*>(go->FindComponentByClass(kBenchBehaviourClassID)));
    }
    // Steady state: the first frames after a restart, then a few more.
    GetTimeManager().RestartClocks();
    for (int i = 0; i < 8; ++i)
        Frame();

    // Baseline: the behaviours' Update called directly.
    const int kBaselineFrames = 50;
    auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < kBaselineFrames; ++f)
        for (BenchBehaviour* behaviour : behaviours)
            behaviour->Update();
    const double bare =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kBaselineFrames;

    const MemoryState before = ReadMemory();
    int64_t frames = 0;
    const auto loopStart = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        Frame();
        ++frames;
    }
    const double loop = std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart).count();
    const MemoryState after = ReadMemory();

    const double frame = frames ? loop / (double)frames : 0.0;
    state.counters["bare_update_us"] = bare * 1e6;
    state.counters["frame_us"] = frame * 1e6;
    state.counters["overhead_us"] = (frame - bare) * 1e6;
    if (bare > 0.0)
        state.counters["ratio_to_bare"] = frame / bare;
    state.counters["live_allocs_per_frame"] = frames ? (double)(after.live - before.live) / (double)frames : 0.0;
    state.counters["bytes_per_frame"] = frames ? (double)(after.bytes - before.bytes) / (double)frames : 0.0;
    state.SetLabel(std::to_string(count) + " behaviours");

    for (GameObject* go : objects)
        DestroyObjectImmediate(go);
}
BENCHMARK(BM_EmptyFrame)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
