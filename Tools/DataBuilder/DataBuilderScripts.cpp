#include "Tools/DataBuilder/DataBuilderScripts.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Threads/CurrentThread.h"

namespace
{
const char* const kEngineAssembly = "VexilEngine.dll";

std::string g_ManagedFolder;
// The builder's own scripting manager: it is never written, it only holds the loaded assemblies.
MonoManager* g_BuilderManager = nullptr;

bool IsRegularFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Assembly file names are plain names inside the Managed folder.
bool IsPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

struct NamedAssembly
{
    std::string name;
    int line;      // of the object that names it
    bool required; // a script's class is in it; a MonoManager's other entries load when their file exists
};

void AddAssemblyName(std::vector<NamedAssembly>& names, const std::string& name, int line, bool required)
{
    if (name.empty() || name == kEngineAssembly)
        return;
    for (NamedAssembly& known : names)
        if (known.name == name)
        {
            if (required && !known.required)
                known = {name, line, true};
            return;
        }
    names.push_back({name, line, required});
}

// The assemblies a description names: every MonoScript's m_AssemblyName and a MonoManager's m_AssemblyNames after
// its first two entries (the engine's module and the slot the player never loads).
std::vector<NamedAssembly> NamedAssemblies(const DataDescription& description)
{
    std::vector<NamedAssembly> names;
    for (const DataBuilderFile& file : description.files)
        for (const DataBuilderObject& object : file.objects)
            for (const auto& field : object.fields)
            {
                const bool script = object.className == "MonoScript" || object.className == "115";
                const bool manager = object.className == "MonoManager" || object.className == "116";
                if (script && field.first == "m_AssemblyName" && field.second.kind == DataValue::kString)
                    AddAssemblyName(names, field.second.text, object.line, true);
                if (manager && field.first == "m_AssemblyNames" && field.second.kind == DataValue::kList)
                    for (size_t i = 2; i < field.second.items.size(); ++i)
                        if (field.second.items[i].kind == DataValue::kString)
                            AddAssemblyName(names, field.second.items[i].text, object.line, false);
            }
    return names;
}

// The player's load rule: the engine's module always, the second entry never, the others when their file exists.
std::vector<bool> LoadMask(const MonoManager& manager)
{
    std::vector<bool> mask(manager.m_AssemblyNames.size(), false);
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = i == 0 || (i >= 2 && IsRegularFile(g_ManagedFolder + "/" + manager.m_AssemblyNames[i]));
    return mask;
}
} // namespace

bool IsScriptClassName(const std::string& className)
{
    return className == "MonoScript" || className == "MonoBehaviour" || className == "115" || className == "114";
}

bool StartDataBuilderScripting(const std::string& managedFolder, std::string& error)
{
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(managedFolder, ec).lexically_normal();
    if (ec || managedFolder.empty())
    {
        error = "no folder of script assemblies";
        return false;
    }
    if (!folder.has_filename())
        folder = folder.parent_path();
    const std::string path = folder.string();
    if (IsScriptingRuntimeInitialized())
    {
        if (path == g_ManagedFolder)
            return true;
        error = "the managed runtime already runs with the assemblies of " + g_ManagedFolder +
                "; it starts once per process";
        return false;
    }
    if (folder.filename() != "Managed")
    {
        error = "the folder of script assemblies must be a data folder's \"Managed\" folder: " + path;
        return false;
    }
    if (!IsRegularFile(path + "/" + kEngineAssembly))
    {
        error = "no engine module " + std::string(kEngineAssembly) + " in " + path;
        return false;
    }
    // The script classes join the class registry with the runtime, so the runtime comes before the class table.
    if (FindClassType(kClassGameObject) != nullptr)
    {
        error = "the managed runtime must start before the builder's classes are registered";
        return false;
    }
    SetMainThread();
    SetScriptingDataFolder(folder.parent_path().string());
    if (!InitializeScriptingRuntime(std::vector<std::string>{path}, path))
    {
        error = "the managed runtime did not start with " + path;
        return false;
    }
    g_ManagedFolder = path;
    return true;
}

void RegisterMonoManagerWithoutScripting()
{
    if (IsScriptingRuntimeInitialized() || FindClassType(kClassGameObject) != nullptr)
        return;
    int count = 0;
    const NativeClassEntry* list = GetNativeClassList(count);
    for (int i = 0; i < count; ++i)
        if (list[i].classID == kClassMonoManager && list[i].registerFunc != nullptr)
            return;
    AddClassRegistration(kClassMonoManager, &MonoManager::RegisterClass, nullptr, nullptr, nullptr);
}

bool IsDataBuilderScriptingStarted()
{
    return IsScriptingRuntimeInitialized() && !g_ManagedFolder.empty();
}

bool PrepareDataBuilderScripting(const DataDescription& description, int& errorLine, std::string& error)
{
    errorLine = description.managedLine;
    if (!IsDataBuilderScriptingStarted())
        return true;
    const std::vector<NamedAssembly> named = NamedAssemblies(description);
    for (const NamedAssembly& assembly : named)
        if (!IsPlainFileName(assembly.name))
        {
            errorLine = assembly.line;
            error = "assembly name '" + assembly.name + "' is not a file name inside the Managed folder";
            return false;
        }

    if (g_BuilderManager == nullptr)
    {
        // Made after the description's objects, so a described MonoManager (written, never loaded here) does not
        // take the place of this one.
        MonoManager* manager = CreateMonoManagerFromCode();
        if (manager == nullptr)
        {
            error = "the scripting manager could not be made";
            return false;
        }
        manager->m_AssemblyNames = {kEngineAssembly, ""};
        for (const NamedAssembly& assembly : named)
            manager->m_AssemblyNames.push_back(assembly.name);
        // The manager's after-load step without its end-of-reload checks, which expect no script objects yet (the
        // description's exist already).
        if (manager->BeginReloadAssembly() == MonoManager::kLoadSucceeded)
        {
            manager->LoadAssemblies(LoadMask(*manager));
            manager->RebuildClassIDMaps();
            manager->RebuildCommonClasses();
        }
        if (manager->GetEngineImage() == nullptr)
        {
            error = "the engine module " + g_ManagedFolder + "/" + kEngineAssembly + " did not load";
            return false;
        }
        g_BuilderManager = manager;
    }
    if (GetMonoManagerPtr() != g_BuilderManager)
    {
        error = "a MonoManager made after the scripts were loaded took the builder's place: describe it in the "
                "first description with scripts built in this process";
        return false;
    }
    // A described MonoManager, made before the builder's own one, took the manager slot: the builder's comes back.
    SetManagerSlot(kMonoManager, g_BuilderManager);
    // Assemblies a later description names join the loaded ones (those loaded already are found loaded again).
    bool added = false;
    for (const NamedAssembly& assembly : named)
        if (g_BuilderManager->GetAssemblyIndex(assembly.name) < 0)
        {
            g_BuilderManager->m_AssemblyNames.push_back(assembly.name);
            added = true;
        }
    if (added)
        g_BuilderManager->LoadAssemblies(LoadMask(*g_BuilderManager));
    for (const NamedAssembly& assembly : named)
    {
        const int index = g_BuilderManager->GetAssemblyIndex(assembly.name);
        if (assembly.required && (index < 0 || g_BuilderManager->GetScriptImage(size_t(index)) == nullptr))
        {
            errorLine = assembly.line;
            error = IsRegularFile(g_ManagedFolder + "/" + assembly.name)
                        ? "assembly '" + assembly.name + "' did not load from " + g_ManagedFolder
                        : "assembly '" + assembly.name + "' is not in " + g_ManagedFolder;
            return false;
        }
    }
    return true;
}

bool CanMakeScriptingManager(int classID, std::string& error)
{
    if (g_BuilderManager == nullptr || classID != kClassMonoManager)
        return true;
    error = "a new MonoManager cannot be made once the builder has loaded its script assemblies (it would take the "
            "scripting manager's place): describe it in the first description with scripts built in this process";
    return false;
}

bool ClearKeptScriptingManager(Object* object, int classID)
{
    MonoManager* manager = dynamic_pptr_cast<MonoManager>(object);
    if (manager == nullptr || manager == g_BuilderManager || classID != object->GetClassID())
        return false;
    manager->m_Scripts.clear();
    manager->m_AssemblyNames.clear();
    return true;
}

bool IsScriptBehaviour(Object* object)
{
    return dynamic_pptr_cast<MonoBehaviour>(object) != nullptr;
}

bool IsScriptAsset(Object* object)
{
    return dynamic_pptr_cast<MonoScript>(object) != nullptr;
}

bool IsBoundScriptBehaviour(Object* object)
{
    MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(object);
    return behaviour != nullptr && behaviour->GetInstance() != nullptr && behaviour->GetClass() != nullptr;
}

bool BindBuiltScript(Object* object, std::string& error)
{
    MonoScript* script = dynamic_pptr_cast<MonoScript>(object);
    if (script == nullptr)
        return true;
    script->RebuildScriptCache();
    const int status = script->GetClassStatus();
    if (IsValidScriptClassStatus(status))
        return true;
    const std::string name = script->GetScriptFullClassName();
    if (status == kScriptStatusClassNotFound || script->GetClass() == nullptr)
        error = "script class '" + name + "' was not found in assembly '" + script->m_AssemblyName + "'";
    else
        error = "script class '" + name + "': " + GetScriptClassStatusMessage(status, script->GetName());
    return false;
}

bool BindBuiltBehaviour(Object* object, int32_t scriptInstanceID, std::string& error)
{
    MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(object);
    if (behaviour == nullptr)
        return true;
    MonoScript* script = nullptr;
    if (scriptInstanceID != 0)
    {
        script = dynamic_pptr_cast<MonoScript>(FindLoadedObject(scriptInstanceID));
        if (script == nullptr)
        {
            error = "m_Script must refer to a MonoScript of the description";
            return false;
        }
        if (script->GetClass() == nullptr || !IsValidScriptClassStatus(script->GetClassStatus()))
        {
            error = "m_Script refers to a script without a usable class ('" + script->GetScriptFullClassName() + "')";
            return false;
        }
    }
    behaviour->SetScript(script);
    if (script != nullptr && !IsBoundScriptBehaviour(behaviour))
    {
        error = "an instance of script class '" + script->GetScriptFullClassName() + "' could not be made";
        return false;
    }
    return true;
}

#if defined(VEXIL_SANITIZE)
// The managed runtime is never shut down by the builder (it cannot be restarted, and its clean-up at exit is not
// needed), so the allocations it made are still held at exit. Only its own allocations are exempt from the leak check.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libmonosgen-2.0.so\n";
}
#endif
