#pragma once

// Shared start-up of the benchmarks that run managed code: the engine's assembly beside the benchmark's own, the
// scripting runtime and the Mono manager, and the benchmark program's main.

#include "Runtime/Mono/ScriptingUtility.h"

#include "BenchClock.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>

class MonoManager;

// A managed `static int Name()` of a benchmark's script class.
typedef ScriptingThunk<int32_t()> ManagedIntCall;

// Silences the log while it lives (start-up messages would drown the results).
struct QuietBenchLog
{
    QuietBenchLog();
    ~QuietBenchLog();
};

// Copies the engine's assembly and config and `libraries` from the build's managed folder into
// VEXIL_BENCH_MANAGED_DIR, marks this thread the main thread, runs `beforeRuntime` (if any), starts the scripting
// runtime with that folder and creates and wakes a Mono manager that loads the engine's assembly and
// `scriptAssembly`. Returns nullptr when the runtime does not start.
MonoManager* StartBenchRuntime(const char* scriptAssembly, std::initializer_list<const char*> libraries = {},
                               void (*beforeRuntime)() = nullptr);

// `klass`'s `static int name()`, unbound when the class is missing.
ManagedIntCall ManagedIntThunk(ScriptingClass* klass, const char* name);

// Calls `call` and returns its result; stops the benchmark when the managed code throws.
int CallManaged(const ManagedIntCall& call);

// Runs the registered benchmarks after `start` succeeded; reports and fails otherwise.
int RunBenchmarksAfter(bool (*start)(), int argc, char** argv);

// CPU time of the calling thread for one call, averaged over `count` calls.
template<class F>
double SecondsPerCall(F call, int count)
{
    auto start = ThreadCpuClock::now();
    for (int i = 0; i < count; ++i)
        call();
    return std::chrono::duration<double>(ThreadCpuClock::now() - start).count() / count;
}
