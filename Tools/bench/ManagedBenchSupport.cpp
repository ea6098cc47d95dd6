#include "ManagedBenchSupport.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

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

MonoManager* StartBenchRuntime(const char* scriptAssembly, void (*beforeRuntime)())
{
    namespace fs = std::filesystem;
    const fs::path managed(VEXIL_BENCH_MANAGED_DIR);
    std::error_code error;
    for (const char* file : {"VexilEngine.dll", "Vexil.config"})
        fs::copy_file(fs::path(VEXIL_MANAGED_DIR_PATH) / file, managed / file, fs::copy_options::overwrite_existing,
                      error);
    SetMainThread();
    if (beforeRuntime != nullptr)
        beforeRuntime();
    SetScriptingDataFolder(managed.parent_path().string());
    if (!InitializeScriptingRuntime({managed.string()}, managed.string()))
        return nullptr;
    MonoManager* manager = CreateMonoManagerFromCode();
    manager->m_AssemblyNames = {"VexilEngine.dll", "", scriptAssembly};
    manager->Awake(0);
    return manager;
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
