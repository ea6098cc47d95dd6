// Master-data lookups against plain work on the same data, in one run:
//   GetTextHit / GetTextEscaped / GetTextMiss   ContentsDatabase.GetText over 1,000 keys each, with ratio_to_dictionary
//                                               against Dictionary<string, string>.TryGetValue on the same keys (goal:
//                                               at most 1.5 for hits without escape and misses) and the bytes one
//                                               pass allocates (goal: 0 for those two);
//   FindById / FindNearest                      64 lookups on 10,000 rows, with ratio_to_scan against a plain scan of
//                                               an array of the same records (goal: at most 1.2).
#include "ManagedBenchSupport.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingUtility.h"

#include <algorithm>

namespace
{
    ManagedIntCall g_TextHit, g_TextEscaped, g_TextMiss, g_DictHit, g_DictEscaped, g_DictMiss;
    ManagedIntCall g_AllocHits, g_AllocMisses, g_FindById, g_ScanById, g_FindNearest, g_ScanNearest;

    bool StartRuntime()
    {
        MonoManager* manager;
        {
            QuietBenchLog quiet;
            manager = StartBenchRuntime("VexilBenchMasterData.dll",
                                        {"CommDLL.dll", "Assembly-CSharp.dll", "Assembly-CSharp-firstpass.dll",
                                         "protobuf-net.dll", "ContentsSerializer.dll", "ProtoBuffSerializer.dll"});
        }
        if (manager == nullptr)
            return false;
        ScriptingClass* klass = manager->GetScriptingTypeRegistry().GetClassRecord("VexilBench", "MasterDataBench");
        if (klass == nullptr)
            return false;
        struct Binding { ManagedIntCall* call; const char* name; };
        const Binding bindings[] = {
            {&g_TextHit, "TextHit"}, {&g_TextEscaped, "TextEscaped"}, {&g_TextMiss, "TextMiss"},
            {&g_DictHit, "DictHit"}, {&g_DictEscaped, "DictEscaped"}, {&g_DictMiss, "DictMiss"},
            {&g_AllocHits, "AllocatedByHits"}, {&g_AllocMisses, "AllocatedByMisses"}, {&g_FindById, "FindById"},
            {&g_ScanById, "ScanById"}, {&g_FindNearest, "FindNearest"}, {&g_ScanNearest, "ScanNearest"}};
        for (const Binding& b : bindings)
        {
            *b.call = ManagedIntThunk(klass, b.name);
            if (!b.call->IsBound())
                return false;
        }
        ManagedIntCall build = ManagedIntThunk(klass, "Build");
        return build.IsBound() && CallManaged(build) == 1;
    }

    // The two alternate and each keeps its fastest pass, so a busy machine slows neither more than the other.
    double Ratio(const ManagedIntCall& measured, const ManagedIntCall& baseline)
    {
        double a = 1e9;
        double b = 1e9;
        for (int i = 0; i < 25; ++i)
        {
            a = std::min(a, SecondsPerCall([&] { CallManaged(measured); }, 20));
            b = std::min(b, SecondsPerCall([&] { CallManaged(baseline); }, 20));
        }
        return a / b;
    }

    void Run(benchmark::State& state, const ManagedIntCall& call)
    {
        for (auto _ : state)
            benchmark::DoNotOptimize(CallManaged(call));
    }

    void GetTextHit(benchmark::State& state)
    {
        Run(state, g_TextHit);
        state.counters["ratio_to_dictionary"] = Ratio(g_TextHit, g_DictHit);
        CallManaged(g_AllocHits);
        state.counters["allocated_bytes"] = CallManaged(g_AllocHits);
    }

    void GetTextEscaped(benchmark::State& state)
    {
        Run(state, g_TextEscaped);
        state.counters["ratio_to_dictionary"] = Ratio(g_TextEscaped, g_DictEscaped);
    }

    void GetTextMiss(benchmark::State& state)
    {
        Run(state, g_TextMiss);
        state.counters["ratio_to_dictionary"] = Ratio(g_TextMiss, g_DictMiss);
        CallManaged(g_AllocMisses);
        state.counters["allocated_bytes"] = CallManaged(g_AllocMisses);
    }

    void FindById(benchmark::State& state)
    {
        Run(state, g_FindById);
        state.counters["ratio_to_scan"] = Ratio(g_FindById, g_ScanById);
    }

    void FindNearest(benchmark::State& state)
    {
        Run(state, g_FindNearest);
        state.counters["ratio_to_scan"] = Ratio(g_FindNearest, g_ScanNearest);
    }
}

BENCHMARK(GetTextHit)->Unit(benchmark::kMicrosecond);
BENCHMARK(GetTextEscaped)->Unit(benchmark::kMicrosecond);
BENCHMARK(GetTextMiss)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindById)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindNearest)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return RunBenchmarksAfter(StartRuntime, argc, argv);
}
