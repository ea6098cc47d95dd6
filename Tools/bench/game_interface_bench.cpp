// The game's interface and services in the engine the game's engine tests run on (their frame stand-ins), in one run:
//   TouchDispatchFrame/N   the touch dispatcher's frame with N registrations and a held pointer; reports its time
//                          against the bare sends of the same two messages to the same objects ("ratio_to_bare_sends",
//                          goal at most 1.5);
//   MeshPartSetRect        SetRect on 100 parts; against assigning a precomputed UV array to the same meshes
//                          ("ratio_to_uv_assign", goal at most 2);
//   AssetCacheUpdate       the asset cache's update over 200 entries; the plain loop reading one state field of 200
//                          objects against it ("speed_vs_plain_loop", goal at least 0.5), and the managed bytes one
//                          idle frame of the cache, the icon loader, a sequence runner and the downloader allocates
//                          ("idle_frame_managed_bytes", goal 0).
// Each ratio comes from alternating rounds of both sides, keeping each side's fastest round.

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/Tests/Support/ScriptingTestEnvironment.h"
#include "Tools/BuildTree/BuildTreePath.h"
#include "BenchClock.h"

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
    typedef ScriptingThunk<int32_t()> IntCall;

    struct Calls
    {
        IntCall setUpDispatch100, setUpDispatch500, dispatchFrame, bareSends;
        IntCall setUpParts, setRectAll, assignUvAll;
        IntCall setUpServices, cacheUpdate, plainStateLoop, idleFrameBytes;
    };
    Calls g_Calls;

    int Call(const IntCall& call)
    {
        ScriptingExceptionPtr exception = nullptr;
        int result = call.Call(&exception);
        if (exception != nullptr)
        {
            fprintf(stderr, "the benchmark's managed code failed\n");
            abort();
        }
        return result;
    }

    bool Bind()
    {
        ScriptingClass* klass =
            GetMonoManager().GetScriptingTypeRegistry().GetClassRecord("VexilBench", "GameInterfaceBench");
        if (klass == nullptr)
            return false;
        const std::pair<IntCall*, const char*> calls[] = {
            {&g_Calls.setUpDispatch100, "SetUpDispatch100"}, {&g_Calls.setUpDispatch500, "SetUpDispatch500"},
            {&g_Calls.dispatchFrame, "DispatchFrame"},       {&g_Calls.bareSends, "BareSends"},
            {&g_Calls.setUpParts, "SetUpParts"},             {&g_Calls.setRectAll, "SetRectAll"},
            {&g_Calls.assignUvAll, "AssignUvAll"},           {&g_Calls.setUpServices, "SetUpServices"},
            {&g_Calls.cacheUpdate, "CacheUpdate"},           {&g_Calls.plainStateLoop, "PlainStateLoop"},
            {&g_Calls.idleFrameBytes, "IdleFrameBytes"},
        };
        for (const auto& c : calls)
        {
            *c.first = klass->GetThunk<int32_t()>(c.second);
            if (!c.first->IsBound())
                return false;
        }
        return true;
    }

    // Seconds per call of each side, from alternating rounds, each side's fastest round.
    void FastestRounds(const IntCall& measured, const IntCall& baseline, int calls, double& measuredSeconds,
                       double& baselineSeconds)
    {
        measuredSeconds = baselineSeconds = 1e9;
        for (int round = 0; round < 9; ++round)
        {
            auto start = ThreadCpuClock::now();
            for (int i = 0; i < calls; ++i)
                benchmark::DoNotOptimize(Call(baseline));
            auto middle = ThreadCpuClock::now();
            for (int i = 0; i < calls; ++i)
                benchmark::DoNotOptimize(Call(measured));
            auto end = ThreadCpuClock::now();
            baselineSeconds = std::min(baselineSeconds, std::chrono::duration<double>(middle - start).count() / calls);
            measuredSeconds = std::min(measuredSeconds, std::chrono::duration<double>(end - middle).count() / calls);
        }
    }

    void TouchDispatchFrame(benchmark::State& state)
    {
        const int count = Call(state.range(0) == 100 ? g_Calls.setUpDispatch100 : g_Calls.setUpDispatch500);
        for (auto _ : state)
            benchmark::DoNotOptimize(Call(g_Calls.dispatchFrame));
        double frame, bare;
        FastestRounds(g_Calls.dispatchFrame, g_Calls.bareSends, 20, frame, bare);
        state.counters["registrations"] = count;
        state.counters["bare_us"] = bare * 1e6;
        state.counters["ratio_to_bare_sends"] = frame / bare;
    }

    void MeshPartSetRect(benchmark::State& state)
    {
        const int count = Call(g_Calls.setUpParts);
        for (auto _ : state)
            benchmark::DoNotOptimize(Call(g_Calls.setRectAll));
        double setRect, assign;
        FastestRounds(g_Calls.setRectAll, g_Calls.assignUvAll, 50, setRect, assign);
        state.counters["parts"] = count;
        state.counters["ns_per_part"] = setRect * 1e9 / count;
        state.counters["assign_ns_per_part"] = assign * 1e9 / count;
        state.counters["ratio_to_uv_assign"] = setRect / assign;
    }

    void AssetCacheUpdate(benchmark::State& state)
    {
        const int entries = Call(g_Calls.setUpServices);
        for (auto _ : state)
            benchmark::DoNotOptimize(Call(g_Calls.cacheUpdate));
        double update, plain;
        FastestRounds(g_Calls.cacheUpdate, g_Calls.plainStateLoop, 2000, update, plain);
        state.counters["entries"] = entries;
        state.counters["plain_ns"] = plain * 1e9;
        state.counters["speed_vs_plain_loop"] = plain / update;
        state.counters["idle_frame_managed_bytes"] = Call(g_Calls.idleFrameBytes);
    }

    // The benchmarks run inside one test, after the engine tests' environment has set the engine up.
    class BenchmarkRun : public ::testing::Test
    {
    public:
        void TestBody() override
        {
            ASSERT_TRUE(Bind()) << "the benchmark's script class is missing or incomplete";
            benchmark::RunSpecifiedBenchmarks();
        }
    };
}

BENCHMARK(TouchDispatchFrame)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(MeshPartSetRect)->Unit(benchmark::kMicrosecond);
BENCHMARK(AssetCacheUpdate);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ScriptingTestSetup setup;
    setup.assemblyFiles = {BuiltEngineAssembly(), VEXIL_BENCH_SCRIPTS_ASSEMBLY};
    setup.assemblyNames = {"VexilEngine.dll", "", "VexilBenchGameInterface.dll"};
    const std::string references = VEXIL_BENCH_REFERENCES;
    for (size_t start = 0; start < references.size();)
    {
        size_t end = references.find(':', start);
        if (end == std::string::npos)
            end = references.size();
        if (end > start)
        {
            const std::string path = references.substr(start, end - start);
            setup.assemblyFiles.push_back(path);
            setup.assemblyNames.push_back(path.substr(path.find_last_of('/') + 1));
        }
        start = end + 1;
    }
    ::testing::AddGlobalTestEnvironment(new ScriptingTestEnvironment(setup));
    if (!ScriptingTestEnvironment::Start(setup) || GetMonoManager().GetScriptImage(2) == nullptr)
    {
        fprintf(stderr, "the managed runtime did not start:\n%s\n", ScriptingTestEnvironment::StartupLog().c_str());
        return 1;
    }
    ::testing::RegisterTest("GameInterfaceBench", "Run", nullptr, nullptr, __FILE__, __LINE__,
                            []() -> ::testing::Test* { return new BenchmarkRun(); });
    return RUN_ALL_TESTS();
}
