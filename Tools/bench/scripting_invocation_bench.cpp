// Calls of an empty parameterless managed method from native code, in one run:
//   BareThunk       the unmanaged thunk called in a loop (the baseline);
//   EngineInvoke    the engine's path: an invocation object per call, the method's direct entry, exception capture;
//   RuntimeInvoke   the runtime's generic invoke.
// Each non-baseline benchmark also reports its time per call ("ns_per_call"), the bare thunk's ("bare_ns_per_call")
// and their ratio ("ratio_to_bare_thunk"), all measured after the benchmark's own loop.

#include "ManagedBenchSupport.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingUtility.h"

namespace
{
    ScriptingObjectPtr g_Target = nullptr;
    ScriptingMethodPtr g_Method = nullptr;

    bool StartRuntime()
    {
        MonoManager* manager;
        {
            QuietBenchLog quiet;
            manager = StartBenchRuntime("VexilBenchScripts.dll");
        }
        if (manager == nullptr)
            return false;
        ScriptingClassPtr klass = manager->FindClass("VexilBench", "Target");
        if (klass == nullptr)
            return false;
        g_Target = CreateScriptingObject(klass);
        ScriptingGCHandleNew(g_Target);
        g_Method = manager->GetScriptingMethodRegistry().GetMethod(klass, "Empty", kMethodLookupInstanceOnly);
        return g_Method != nullptr && g_Method->voidMessage.IsBound();
    }

    inline void BareThunkCall()
    {
        ScriptingExceptionPtr exception = nullptr;
        g_Method->voidMessage.GetEntry()(g_Target, &exception);
        benchmark::DoNotOptimize(exception);
    }

    inline void EngineCall()
    {
        ScriptingInvocationNoArgs invocation(g_Method);
        invocation.object = g_Target;
        ScriptingExceptionPtr exception = nullptr;
        benchmark::DoNotOptimize(invocation.Invoke(&exception));
    }

    inline void RuntimeInvokeCall()
    {
        ScriptingExceptionPtr exception = nullptr;
        benchmark::DoNotOptimize(ScriptingRuntimeInvoke(g_Method->method, g_Target, nullptr, &exception));
    }

    template<class F>
    void ReportRatio(benchmark::State& state, F call)
    {
        const int count = 2000000;
        SecondsPerCall(BareThunkCall, count / 10);
        double bare = SecondsPerCall(BareThunkCall, count);
        double measured = SecondsPerCall(call, count);
        state.counters["ns_per_call"] = measured * 1e9;
        state.counters["bare_ns_per_call"] = bare * 1e9;
        state.counters["ratio_to_bare_thunk"] = measured / bare;
    }

    void BareThunk(benchmark::State& state)
    {
        for (auto _ : state)
            BareThunkCall();
    }

    void EngineInvoke(benchmark::State& state)
    {
        for (auto _ : state)
            EngineCall();
        ReportRatio(state, EngineCall);
    }

    void RuntimeInvoke(benchmark::State& state)
    {
        for (auto _ : state)
            RuntimeInvokeCall();
        ReportRatio(state, RuntimeInvokeCall);
    }
}

BENCHMARK(BareThunk);
BENCHMARK(EngineInvoke);
BENCHMARK(RuntimeInvoke);

int main(int argc, char** argv)
{
    return RunBenchmarksAfter(StartRuntime, argc, argv);
}
