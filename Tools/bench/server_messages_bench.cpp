// Server answers of about 1 MB, each in one run: character information (about 3,000 items, each with its detail) and
// lobby information (lists of units, items and statuses):
//   CopyBody         a managed byte-by-byte copy of the body (the baseline);
//   Unpack           the body unpacked into plain values;
//   UnpackAndBuild   the body unpacked and built into its response record.
// Unpack reports its throughput as a share of the copy's ("ratio_to_copy", goal at least 0.015); UnpackAndBuild
// as a share of the unpacking alone ("ratio_to_unpack", goal at least 0.6), with records per second and the
// managed heap the built answer holds per MB of body. The lobby's benchmarks carry the prefix "Lobby".
#include "ManagedBenchSupport.h"
#include "Tools/BuildTree/BuildTreePath.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingUtility.h"

#include <algorithm>
#include <string>

namespace
{
    // One answer: its managed calls and what loading and measuring it found.
    struct Body
    {
        ManagedIntCall copy;
        ManagedIntCall unpack;
        ManagedIntCall build;
        int bytes = 0;
        int records = 0;
        double heapBytes = 0;
    };

    Body g_Chara;
    Body g_Lobby;

    // Binds `<name>` calls with `suffix` (Copy, Unpack, UnpackAndBuild, Load, MeasureMemory), loads the body at `path`
    // and measures the heap its built record holds.
    bool LoadBody(ScriptingClass* klass, const std::string& suffix, const char* path, int minimumRecords, Body* body)
    {
        const std::string load = "Load" + suffix;
        const std::string measureName = suffix.empty() ? "MeasureMemory" : "Measure" + suffix + "Memory";
        ScriptingThunk<int32_t(ScriptingStringPtr)> loadCall = klass->GetThunk<int32_t(ScriptingStringPtr)>(load.c_str());
        ScriptingThunk<void()> measure = klass->GetThunk<void()>(measureName.c_str());
        body->copy = ManagedIntThunk(klass, ("Copy" + suffix).c_str());
        body->unpack = ManagedIntThunk(klass, ("Unpack" + suffix).c_str());
        body->build = ManagedIntThunk(klass, ("UnpackAndBuild" + suffix).c_str());
        if (!loadCall.IsBound() || !measure.IsBound() || !body->copy.IsBound() || !body->unpack.IsBound() ||
            !body->build.IsBound())
            return false;
        ScriptingExceptionPtr exception = nullptr;
        body->bytes = loadCall.Call(ScriptingStringFromCString(path), &exception);
        if (exception != nullptr)
        {
            fprintf(stderr, "the body %s did not load\n", path);
            return false;
        }
        measure.Call(&exception);
        if (exception != nullptr)
        {
            fprintf(stderr, "the body %s did not decode: %s\n", path,
                    ScriptingObjectToString(reinterpret_cast<ScriptingObjectPtr>(exception)).c_str());
            return false;
        }
        const ScriptingField* heap = klass->GetField("HeapBytes");
        int64_t heapBytes = 0;
        if (heap != nullptr)
            heap->GetStaticValue(&heapBytes);
        body->heapBytes = double(heapBytes);
        body->records = CallManaged(body->build);
        CallManaged(body->copy);
        CallManaged(body->unpack);
        return body->bytes > 0 && body->records > minimumRecords;
    }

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
        return klass != nullptr && LoadBody(klass, "", VEXIL_BENCH_BODY, 3000, &g_Chara) &&
               LoadBody(klass, "Lobby", VEXIL_BENCH_LOBBY_BODY, 3000, &g_Lobby);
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

    void CopyBody(benchmark::State& state, const Body* body)
    {
        for (auto _ : state)
            benchmark::DoNotOptimize(CallManaged(body->copy));
        state.SetBytesProcessed(int64_t(state.iterations()) * body->bytes);
    }

    void Unpack(benchmark::State& state, const Body* body)
    {
        for (auto _ : state)
            benchmark::DoNotOptimize(CallManaged(body->unpack));
        state.SetBytesProcessed(int64_t(state.iterations()) * body->bytes);
        double copy = 0;
        double unpack = Fastest(body->unpack, body->copy, &copy);
        state.counters["ratio_to_copy"] = copy / unpack;
        state.counters["body_bytes"] = body->bytes;
    }

    void UnpackAndBuild(benchmark::State& state, const Body* body)
    {
        for (auto _ : state)
            benchmark::DoNotOptimize(CallManaged(body->build));
        state.SetBytesProcessed(int64_t(state.iterations()) * body->bytes);
        state.SetItemsProcessed(int64_t(state.iterations()) * body->records);
        double unpack = 0;
        double build = Fastest(body->build, body->unpack, &unpack);
        state.counters["ratio_to_unpack"] = unpack / build;
        state.counters["records"] = body->records;
        state.counters["heap_bytes_per_body_MB"] = body->heapBytes / (body->bytes / 1048576.0);
    }

    void CopyBodyChara(benchmark::State& state) { CopyBody(state, &g_Chara); }
    void UnpackChara(benchmark::State& state) { Unpack(state, &g_Chara); }
    void UnpackAndBuildChara(benchmark::State& state) { UnpackAndBuild(state, &g_Chara); }
    void LobbyCopyBody(benchmark::State& state) { CopyBody(state, &g_Lobby); }
    void LobbyUnpack(benchmark::State& state) { Unpack(state, &g_Lobby); }
    void LobbyUnpackAndBuild(benchmark::State& state) { UnpackAndBuild(state, &g_Lobby); }
}

BENCHMARK(CopyBodyChara)->Name("CopyBody")->Unit(benchmark::kMillisecond);
BENCHMARK(UnpackChara)->Name("Unpack")->Unit(benchmark::kMillisecond);
BENCHMARK(UnpackAndBuildChara)->Name("UnpackAndBuild")->Unit(benchmark::kMillisecond);
BENCHMARK(LobbyCopyBody)->Unit(benchmark::kMillisecond);
BENCHMARK(LobbyUnpack)->Unit(benchmark::kMillisecond);
BENCHMARK(LobbyUnpackAndBuild)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarksAfter(StartRuntime, argc, argv);
}
