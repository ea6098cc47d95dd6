#include "ManagedBenchSupport.h"
#include "Tools/BuildTree/BuildTreePath.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tools/ManagedToolRuntime.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace
{
    int QuietLog(int, const char*, va_list)
    {
        return 0;
    }
}

QuietBenchLog::QuietBenchLog()
{
    SetLogOutputHook(QuietLog);
}

QuietBenchLog::~QuietBenchLog()
{
    SetLogOutputHook(nullptr);
}

MonoManager* StartBenchRuntime(const char* scriptAssembly, std::initializer_list<const char*> libraries,
                               void (*beforeRuntime)())
{
    return StartToolRuntime(VEXIL_BENCH_MANAGED_DIR, scriptAssembly, libraries, beforeRuntime);
}

ManagedIntCall ManagedIntThunk(ScriptingClass* klass, const char* name)
{
    return klass == nullptr ? ManagedIntCall() : klass->GetThunk<int32_t()>(name);
}

int CallManaged(const ManagedIntCall& call)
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

int RunBenchmarksAfter(bool (*start)(), int argc, char** argv)
{
    if (!start())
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
