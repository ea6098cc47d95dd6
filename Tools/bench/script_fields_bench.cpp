// The managed fields of a typical script instance, in one run:
//   CopyStream         a plain copy of the stored bytes (the baseline);
//   ReadScriptFields   the stream read into a script instance (arrays, strings and nested records are made anew);
//   WriteScriptFields  the instance written to a stream.
// The read and write benchmarks also report their time per instance divided by the copy's ("ratio_to_copy").

#include "ManagedBenchSupport.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptFieldSerialization.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"

#include <vector>

namespace
{
    ScriptingClassPtr g_Class = nullptr;
    ScriptingObjectPtr g_Instance = nullptr;
    SerializeByteArray g_Stream;

    ScriptFieldVisit Visit(ScriptingObjectPtr instance)
    {
        return MakeRootScriptFieldVisit(instance, g_Class, GetMonoManager().GetCommonClasses());
    }

    void Write(ScriptingObjectPtr instance, SerializeByteArray& out)
    {
        out.clear();
        MemoryCacheWriter writer(out);
        StreamWriteTransfer transfer(0);
        transfer.GetCachedWriter().InitWrite(writer);
        TransferScriptInstance(Visit(instance), transfer);
        transfer.GetCachedWriter().CompleteWriting();
    }

    bool StartRuntime()
    {
        MonoManager* manager;
        {
            QuietBenchLog quiet;
            manager = StartBenchRuntime("VexilBenchFieldScripts.dll");
        }
        if (manager == nullptr)
            return false;
        g_Class = manager->FindClass("VexilBench", "Typical");
        if (g_Class == nullptr)
            return false;
        g_Instance = CreateScriptingObject(g_Class);
        ScriptingGCHandleNew(g_Instance);
        ScriptingThunk<void(ScriptingObjectPtr)> fill =
            manager->GetScriptingTypeRegistry().GetClassRecord(g_Class)->GetThunk<void(ScriptingObjectPtr)>("Fill");
        if (!fill.IsBound())
            return false;
        ScriptingExceptionPtr exception = nullptr;
        fill.Call(g_Instance, &exception);
        if (exception != nullptr)
            return false;
        Write(g_Instance, g_Stream);
        return !g_Stream.empty();
    }

    void CopyCall()
    {
        static std::vector<uint8_t> copy;
        copy.assign(g_Stream.begin(), g_Stream.end());
        benchmark::DoNotOptimize(copy.data());
    }

    void ReadCall()
    {
        MemoryCacheReader reader(g_Stream);
        StreamReadTransfer transfer(0);
        transfer.GetCachedReader().InitRead(reader, 0, g_Stream.size());
        TransferScriptInstance(Visit(g_Instance), transfer);
        transfer.GetCachedReader().End();
    }

    void WriteCall()
    {
        static SerializeByteArray out;
        Write(g_Instance, out);
        benchmark::DoNotOptimize(out.data());
    }

    template<class F>
    void ReportRatio(benchmark::State& state, F call)
    {
        const int count = 20000;
        SecondsPerCall(CopyCall, count / 10);
        const double copy = SecondsPerCall(CopyCall, count);
        const double measured = SecondsPerCall(call, count / 10);
        state.counters["ratio_to_copy"] = measured / copy;
        state.counters["stream_bytes"] = double(g_Stream.size());
    }

    void CopyStream(benchmark::State& state)
    {
        for (auto _ : state)
            CopyCall();
    }

    void ReadScriptFields(benchmark::State& state)
    {
        for (auto _ : state)
            ReadCall();
        ReportRatio(state, ReadCall);
    }

    void WriteScriptFields(benchmark::State& state)
    {
        for (auto _ : state)
            WriteCall();
        ReportRatio(state, WriteCall);
    }
}

BENCHMARK(CopyStream);
BENCHMARK(ReadScriptFields);
BENCHMARK(WriteScriptFields);

int main(int argc, char** argv)
{
    return RunBenchmarksAfter(StartRuntime, argc, argv);
}
