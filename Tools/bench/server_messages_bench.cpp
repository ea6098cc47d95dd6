// A server answer of about 1 MB (character information with about 3,000 items, each with its detail), in one run:
//   CopyBody         a managed byte-by-byte copy of the body (the baseline);
//   Unpack           the body unpacked into plain values;
//   UnpackAndBuild   the body unpacked and built into its response record.
// Unpack reports its throughput as a share of the copy's ("ratio_to_copy", goal at least 0.015); UnpackAndBuild
// as a share of the unpacking alone ("ratio_to_unpack", goal at least 0.6), with records per second and the
// managed heap the built answer holds per MB of body.
#include "ManagedBenchSupport.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingUtility.h"

#include <algorithm>

namespace
{
    ManagedIntCall g_Copy;
    ManagedIntCall g_Unpack;
    ManagedIntCall g_Build;
    int g_BodyBytes = 0;
    int g_Records = 0;
    double g_HeapBytes = 0;

    bool StartRuntime()
    {
        MonoManager* manager;
        {
            QuietBenchLog quiet;
            manager = StartBenchRuntime("VexilBenchServerMessages.dll", {"CommDLL.dll"});
        }
        if (manager == nullptr)
            return false;
        ScriptingClass* klass = manager->GetScriptingTypeRegistry().GetClassRecord("VexilBench", "ServerMessagesBench");
        ScriptingThunk<int32_t(ScriptingStringPtr)> load =
            klass == nullptr ? ScriptingThunk<int32_t(ScriptingStringPtr)>() : klass->GetThunk<int32_t(ScriptingStringPtr)>("Load");
        ScriptingThunk<void()> measure = klass == nullptr ? ScriptingThunk<void()>() : klass->GetThunk<void()>("MeasureMemory");
        g_Copy = ManagedIntThunk(klass, "Copy");
        g_Unpack = ManagedIntThunk(klass, "Unpack");
        g_Build = ManagedIntThunk(klass, "UnpackAndBuild");
        if (!load.IsBound() || !measure.IsBound() || !g_Copy.IsBound() || !g_Unpack.IsBound() || !g_Build.IsBound())
            return false;
        ScriptingExceptionPtr exception = nullptr;
        const int size = load.Call(ScriptingStringFromCString(VEXIL_BENCH_BODY), &exception);
        if (exception != nullptr)
        {
            fprintf(stderr, "the body %s did not load\n", VEXIL_BENCH_BODY);
            return false;
        }
        g_BodyBytes = size;
        measure.Call(&exception);
        if (exception != nullptr)
        {
            fprintf(stderr, "the body did not decode: %s\n",
                    ScriptingObjectToString(reinterpret_cast<ScriptingObjectPtr>(exception)).c_str());
            return false;
        }
        const ScriptingField* heap = klass->GetField("HeapBytes");
        int64_t heapBytes = 0;
        if (heap != nullptr)
            heap->GetStaticValue(&heapBytes);
        g_HeapBytes = double(heapBytes);
        g_Records = CallManaged(g_Build);
        CallManaged(g_Copy);
        CallManaged(g_Unpack);
        return g_BodyBytes > 0 && g_Records > 3000;
    }

    // The fastest of alternating calls, so a busy machine slows neither side more than the other.
    double Fastest(ManagedIntCall call, ManagedIntCall other, double* otherFastest)
    {
        double mine = 1e9;
        double theirs = 1e9;
        for (int i = 0; i < 15; ++i)
        {
            mine = std::min(mine, SecondsPerCall([call] { CallManaged(call); }, 1));
            theirs = std::min(theirs, SecondsPerCall([other] { CallManaged(other); }, 1));
        }
        *otherFastest = theirs;
        return mine;
    }

    void CopyBody(benchmark::State& state)
    {
        for (auto _ : state)
            benchmark::DoNotOptimize(CallManaged(g_Copy));
        state.SetBytesProcessed(int64_t(state.iterations()) * g_BodyBytes);
    }

    void Unpack(benchmark::State& state)
    {
        for (auto _ : state)
            benchmark::DoNotOptimize(CallManaged(g_Unpack));
        state.SetBytesProcessed(int64_t(state.iterations()) * g_BodyBytes);
        double copy = 0;
        double unpack = Fastest(g_Unpack, g_Copy, &copy);
        state.counters["ratio_to_copy"] = copy / unpack;
        state.counters["body_bytes"] = g_BodyBytes;
    }

    void UnpackAndBuild(benchmark::State& state)
    {
        for (auto _ : state)
            benchmark::DoNotOptimize(CallManaged(g_Build));
        state.SetBytesProcessed(int64_t(state.iterations()) * g_BodyBytes);
        state.SetItemsProcessed(int64_t(state.iterations()) * g_Records);
        double unpack = 0;
        double build = Fastest(g_Build, g_Unpack, &unpack);
        state.counters["ratio_to_unpack"] = unpack / build;
        state.counters["records"] = g_Records;
        state.counters["heap_bytes_per_body_MB"] = g_HeapBytes / (g_BodyBytes / 1048576.0);
    }
}

BENCHMARK(CopyBody)->Unit(benchmark::kMillisecond);
BENCHMARK(Unpack)->Unit(benchmark::kMillisecond);
BENCHMARK(UnpackAndBuild)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarksAfter(StartRuntime, argc, argv);
}
