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

namespace
{
    ManagedIntCall g_Load;
    ManagedIntCall g_Frame;
    ManagedIntCall g_StartDecode;
    ManagedIntCall g_Decoding;
    ManagedIntCall g_Settle;
    int g_BodyBytes = 0;

    bool StartRuntime()
    {
        MonoManager* manager;
        {
            QuietBenchLog quiet;
            manager = StartBenchRuntime("VexilBenchGameDecoding.dll",
                                        {"CommDLL.dll", "Assembly-CSharp.dll", "Assembly-CSharp-firstpass.dll",
                                         "protobuf-net.dll", "ContentsSerializer.dll", "ProtoBuffSerializer.dll"});
        }
        if (manager == nullptr)
            return false;
        ScriptingClass* klass = manager->GetScriptingTypeRegistry().GetClassRecord("VexilBench", "GameDecodingBench");
        g_Load = ManagedIntThunk(klass, "Load");
        g_Frame = ManagedIntThunk(klass, "Frame");
        g_StartDecode = ManagedIntThunk(klass, "StartDecode");
        g_Decoding = ManagedIntThunk(klass, "Decoding");
        g_Settle = ManagedIntThunk(klass, "Settle");
        if (!g_Load.IsBound() || !g_Frame.IsBound() || !g_StartDecode.IsBound() || !g_Decoding.IsBound() ||
            !g_Settle.IsBound())
            return false;
        g_BodyBytes = CallManaged(g_Load);
        CallManaged(g_StartDecode);
        CallManaged(g_Settle);
        return g_BodyBytes > 2000000;
    }

    // Seconds per frame over `frames` frames, with a decoding kept running or with none.
    double Round(int frames, bool decoding)
    {
        if (!decoding)
            CallManaged(g_Settle);
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i)
        {
            if (decoding && CallManaged(g_Decoding) == 0)
                CallManaged(g_StartDecode);
            benchmark::DoNotOptimize(CallManaged(g_Frame));
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
    }

    void IdleFrames(benchmark::State& state)
    {
        CallManaged(g_Settle);
        for (auto _ : state)
            benchmark::DoNotOptimize(CallManaged(g_Frame));
    }

    void FramesWhileDecoding(benchmark::State& state)
    {
        for (auto _ : state)
        {
            if (CallManaged(g_Decoding) == 0)
                CallManaged(g_StartDecode);
            benchmark::DoNotOptimize(CallManaged(g_Frame));
        }
        CallManaged(g_Settle);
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
