// The main thread's frames while the server connection decodes a 2 MB MessagePack answer on its worker thread, in
// one run:
//   IdleFrames            frames of script work with nothing decoding (the baseline);
//   FramesWhileDecoding   the same frames while a decoding runs (a new one starts whenever the last has ended).
// FramesWhileDecoding reports its frame time as a multiple of the idle frame's ("ratio_to_idle", goal at most 1.2),
// from alternating rounds of frames with and without a decoding, keeping each side's fastest round.
#include "ManagedBenchSupport.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingUtility.h"

#include <algorithm>
#include <filesystem>

namespace
{
    typedef ScriptingThunk<int32_t()> IntCall;

    IntCall g_Load;
    IntCall g_Frame;
    IntCall g_StartDecode;
    IntCall g_Decoding;
    IntCall g_Settle;
    int g_BodyBytes = 0;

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

    IntCall Thunk(ScriptingClass* klass, const char* name)
    {
        return klass == nullptr ? IntCall() : klass->GetThunk<int32_t()>(name);
    }

    bool StartRuntime()
    {
        MonoManager* manager;
        {
            QuietBenchLog quiet;
            manager = StartBenchRuntime("VexilBenchGameDecoding.dll", [] {
                namespace fs = std::filesystem;
                std::error_code error;
                for (const char* file : {"CommDLL.dll", "Assembly-CSharp.dll", "Assembly-CSharp-firstpass.dll",
                                         "protobuf-net.dll", "ContentsSerializer.dll", "ProtoBuffSerializer.dll"})
                    fs::copy_file(fs::path(VEXIL_MANAGED_DIR_PATH) / file, fs::path(VEXIL_BENCH_MANAGED_DIR) / file,
                                  fs::copy_options::overwrite_existing, error);
            });
        }
        if (manager == nullptr)
            return false;
        ScriptingClass* klass = manager->GetScriptingTypeRegistry().GetClassRecord("VexilBench", "GameDecodingBench");
        g_Load = Thunk(klass, "Load");
        g_Frame = Thunk(klass, "Frame");
        g_StartDecode = Thunk(klass, "StartDecode");
        g_Decoding = Thunk(klass, "Decoding");
        g_Settle = Thunk(klass, "Settle");
        if (!g_Load.IsBound() || !g_Frame.IsBound() || !g_StartDecode.IsBound() || !g_Decoding.IsBound() ||
            !g_Settle.IsBound())
            return false;
        g_BodyBytes = Call(g_Load);
        Call(g_StartDecode);
        Call(g_Settle);
        return g_BodyBytes > 2000000;
    }

    // Seconds per frame over `frames` frames, with a decoding kept running or with none.
    double Round(int frames, bool decoding)
    {
        if (!decoding)
            Call(g_Settle);
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i)
        {
            if (decoding && Call(g_Decoding) == 0)
                Call(g_StartDecode);
            benchmark::DoNotOptimize(Call(g_Frame));
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
    }

    void IdleFrames(benchmark::State& state)
    {
        Call(g_Settle);
        for (auto _ : state)
            benchmark::DoNotOptimize(Call(g_Frame));
    }

    void FramesWhileDecoding(benchmark::State& state)
    {
        for (auto _ : state)
        {
            if (Call(g_Decoding) == 0)
                Call(g_StartDecode);
            benchmark::DoNotOptimize(Call(g_Frame));
        }
        Call(g_Settle);
        double idle = 1e9;
        double busy = 1e9;
        for (int i = 0; i < 10; ++i)
        {
            busy = std::min(busy, Round(200, true));
            idle = std::min(idle, Round(200, false));
        }
        state.counters["ratio_to_idle"] = busy / idle;
        state.counters["body_bytes"] = g_BodyBytes;
    }
}

BENCHMARK(IdleFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(FramesWhileDecoding)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return RunBenchmarksAfter(StartRuntime, argc, argv);
}
