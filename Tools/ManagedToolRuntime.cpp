#include "Tools/ManagedToolRuntime.h"
#include "Tools/BuildTree/BuildTreePath.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Threads/CurrentThread.h"

#include <filesystem>

MonoManager* StartToolRuntime(const char* managedDir, const char* scriptAssembly,
                              std::initializer_list<const char*> libraries, void (*beforeRuntime)())
{
    namespace fs = std::filesystem;
    const fs::path managed(managedDir);
    std::error_code error;
    for (const char* file : {"VexilEngine.dll", "Vexil.config"})
        fs::copy_file(fs::path(VEXIL_MANAGED_DIR_PATH) / file, managed / file, fs::copy_options::overwrite_existing,
                      error);
    for (const char* file : libraries)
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
