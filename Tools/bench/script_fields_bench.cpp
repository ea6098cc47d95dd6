// The managed fields of a typical script instance, in one run:
//   CopyStream         a plain copy of the stored bytes (the baseline);
//   ReadScriptFields   the stream read into a script instance (arrays, strings and nested records are made anew);
//   WriteScriptFields  the instance written to a stream.
// The read and write benchmarks also report their time per instance divided by the copy's ("ratio_to_copy").

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptFieldSerialization.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Utilities/LogAssert.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace
{
    MonoClass* g_Class = nullptr;
    MonoObject* g_Instance = nullptr;
    SerializeByteArray g_Stream;

    int QuietLog(int, const char*, va_list)
    {
        return 0;
    }

    ScriptFieldVisit Visit(MonoObject* instance)
    {
        return MakeRootScriptFieldVisit(instance, g_Class, GetMonoManager().GetCommonClasses());
    }

    void Write(MonoObject* instance, SerializeByteArray& out)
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
        namespace fs = std::filesystem;
        const fs::path managed(VEXIL_BENCH_MANAGED_DIR);
        std::error_code error;
        fs::copy_file(fs::path(VEXIL_MANAGED_DIR_PATH) / "VexilEngine.dll", managed / "VexilEngine.dll",
                      fs::copy_options::overwrite_existing, error);
        fs::copy_file(fs::path(VEXIL_MANAGED_DIR_PATH) / "Vexil.config", managed / "Vexil.config",
                      fs::copy_options::overwrite_existing, error);
        SetMainThread();
        SetLogOutputHook(QuietLog);
        SetScriptingDataFolder(managed.parent_path().string());
        if (!InitializeScriptingRuntime({managed.string()}, managed.string()))
            return false;
        MonoManager* manager = CreateMonoManagerFromCode();
        manager->m_AssemblyNames = {"VexilEngine.dll", "", "VexilBenchFieldScripts.dll"};
        manager->Awake(0);
        SetLogOutputHook(nullptr);
        g_Class = manager->FindClass("VexilBench", "Typical");
        if (g_Class == nullptr)
            return false;
        g_Instance = CreateScriptingObject(g_Class);
        mono_gchandle_new(g_Instance, true);
        MonoObject* exception = nullptr;
        mono_runtime_invoke(mono_class_get_method_from_name(g_Class, "Fill", 0), g_Instance, nullptr, &exception);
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
    double SecondsPerCall(F call, int count)
    {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i)
            call();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / count;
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
    if (!StartRuntime())
    {
        fprintf(stderr, "the managed runtime did not start\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
