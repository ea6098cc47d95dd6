#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Mono/MonoHeaders.h"
#include <algorithm>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/LogAssert.h"

#include <mono/metadata/mono-config.h>
#include <mono/metadata/mono-debug.h>

#include <cstdlib>
#include <cstring>

namespace
{
    enum RuntimeState
    {
        kRuntimeNotStarted,
        kRuntimeRunning,
        kRuntimeFailed,
        kRuntimeEnded,
    };
    RuntimeState g_RuntimeState = kRuntimeNotStarted;

    std::vector<std::string>* g_PlatformAssemblyFolders = nullptr;
    std::string g_DataFolder;
    std::vector<ScriptingStartupCallback> g_StartupCallbacks;
    ScriptBindingsRegistration g_ScriptBindingsRegistration = nullptr;
    std::vector<ScriptBindingsRegistration> g_RuntimeBindingRegistrations;

    // The domain configuration file beside the assemblies; it enables the legacy unhandled-exception policy (an
    // exception on a thread other than the main thread does not end the process) and lets the class library's
    // configuration system initialise.
    const char* const kDomainConfigFile = "Vexil.config";

    struct AttachedThread
    {
        ThreadId thread;
        MonoThread* runtimeThread;
        int count;
    };
    AttachedThread g_AttachedThreads[kMaxAttachedScriptingThreads];
    Mutex g_AttachMutex;

    std::string FolderOf(const std::string& path)
    {
        size_t slash = path.find_last_of('/');
        if (slash == std::string::npos)
            return std::string();
        return path.substr(0, slash);
    }
}

void SetScriptBindingsRegistration(ScriptBindingsRegistration registration)
{
    g_ScriptBindingsRegistration = registration;
}

void AddScriptBindingsRegistration(ScriptBindingsRegistration registration)
{
    if (registration != nullptr &&
        std::find(g_RuntimeBindingRegistrations.begin(), g_RuntimeBindingRegistrations.end(), registration) ==
            g_RuntimeBindingRegistrations.end())
        g_RuntimeBindingRegistrations.push_back(registration);
}

void RegisterAllScriptBindings()
{
    if (g_ScriptBindingsRegistration != nullptr)
        g_ScriptBindingsRegistration();
    for (ScriptBindingsRegistration registration : g_RuntimeBindingRegistrations)
        registration();
}

namespace
{
    // The MonoManager's class joins the class registry with the runtime, unless the start-up class list already
    // names its registration.
    void RegisterMonoManagerClass()
    {
        int count = 0;
        const NativeClassEntry* list = GetNativeClassList(count);
        for (int i = 0; i < count; ++i)
        {
            if (list[i].classID == kClassMonoManager && list[i].registerFunc != nullptr)
                return;
        }
        AddClassRegistration(kClassMonoManager, &MonoManager::RegisterClass, nullptr, nullptr, nullptr);
    }
}

namespace
{
    // The loading thread attaches to the runtime through the attach table while it reads objects.
    void* PreloadCurrentDomain()
    {
        return mono_domain_get();
    }

    void PreloadAttachThread(void* domain)
    {
        AttachCurrentThread(static_cast<MonoDomain*>(domain));
    }

    void PreloadDetachThread()
    {
        DetachCurrentThread();
    }

    const PreloadScriptingHooks kPreloadHooks = {&PreloadCurrentDomain, &PreloadAttachThread, &PreloadDetachThread};
}

void InstallAudioScriptingHooks();

bool IsScriptingRuntimeInitialized()
{
    return g_RuntimeState == kRuntimeRunning;
}

void SetScriptingDataFolder(const std::string& path)
{
    g_DataFolder = path;
}

const std::string& GetScriptingDataFolder()
{
    return g_DataFolder;
}

void AddScriptingStartupCallback(ScriptingStartupCallback callback)
{
    if (callback != nullptr)
        g_StartupCallbacks.push_back(callback);
}

void ScriptingAddInternalCall(const char* name, const void* function)
{
    mono_add_internal_call(name, function);
}

bool InitializeScriptingRuntime(const std::vector<std::string>& searchFolders, const std::string& configFolder)
{
    // The runtime cannot be restarted in one process: a second start is refused, not attempted.
    if (g_RuntimeState != kRuntimeNotStarted)
        return g_RuntimeState == kRuntimeRunning;

    g_PlatformAssemblyFolders = VEXIL_NEW(std::vector<std::string>, kMemScriptManager)();

    for (size_t i = 0; i < searchFolders.size(); ++i)
        LogPrintf("Mono path[%d] = '%s'\n", (int)i, searchFolders[i].c_str());
    LogPrintf("Mono config path = '%s'\n", configFolder.c_str());

    // The system's own runtime folders stay in force (the class libraries' native helpers are found through them);
    // the script folders are added to the assembly search path.
    std::string joined;
    for (size_t i = 0; i < searchFolders.size(); ++i)
    {
        if (i != 0)
            joined += ':';
        joined += searchFolders[i];
    }
    mono_set_assemblies_path(joined.empty() ? nullptr : joined.c_str());
    *g_PlatformAssemblyFolders = searchFolders;
    if (g_DataFolder.empty() && !searchFolders.empty())
        g_DataFolder = FolderOf(searchFolders[0]);

    mono_config_parse(nullptr);

    // Engine threads (the loading thread among them) stay attached to the runtime while they wait in native code.
    // Under cooperative or hybrid suspension a collection would wait for them to reach a safe point they never
    // reach; preemptive suspension stops them wherever they are. An explicit setting in the environment wins.
    setenv("MONO_THREADS_SUSPEND", "preemptive", 0);

    // Managed float arithmetic is evaluated in double precision and rounded at every store. Inlining is off so that
    // a managed exception's stack trace keeps the frame (file and line) of the method that threw.
    char optimizations[] = "-O=-float32,-inline";
    char* options[] = {optimizations};
    mono_jit_parse_options(1, options);
    // File and line numbers in managed stack traces.
    mono_debug_init(MONO_DEBUG_FORMAT_MONO);

    MonoDomain* domain = mono_jit_init_version("Vexil Root Domain", "v4.0.30319");
    if (domain == nullptr)
    {
        g_RuntimeState = kRuntimeFailed;
        return false;
    }
    g_RuntimeState = kRuntimeRunning;

    std::string configBase = configFolder.empty() ? std::string(".") : configFolder;
    // The runtime opens the configuration file by the name given (not relative to the base folder).
    std::string configFile = configBase + "/" + kDomainConfigFile;
    mono_domain_set_config(domain, configBase.c_str(), configFile.c_str());

    mono_thread_set_main(mono_thread_current());
    InstallScriptingWrapperHooks();
    RegisterMonoManagerClass();
    SetPreloadScriptingHooks(&kPreloadHooks);
    InstallAudioScriptingHooks();

    RegisterAllScriptBindings();
    for (ScriptingStartupCallback callback : g_StartupCallbacks)
        callback();
    return true;
}

void CleanupScriptingRuntime()
{
    if (g_RuntimeState != kRuntimeRunning)
        return;
    SetLogMessageHook(nullptr);
    mono_runtime_set_shutting_down();
    mono_jit_cleanup(mono_get_root_domain());
    g_RuntimeState = kRuntimeEnded;
    VEXIL_DELETE(g_PlatformAssemblyFolders, kMemScriptManager);
    g_PlatformAssemblyFolders = nullptr;
}

bool IsPlatformAssembly(const char* path)
{
    std::string folder = path ? path : "";
    for (char& c : folder)
    {
        if (c == '\\')
            c = '/';
    }
    folder = FolderOf(folder);
    bool platform = false;
    if (g_PlatformAssemblyFolders != nullptr)
    {
        for (const std::string& candidate : *g_PlatformAssemblyFolders)
        {
            if (candidate == folder)
            {
                platform = true;
                break;
            }
        }
    }
    if (platform)
        LogPrintf("Platform assembly: %s (this message is harmless)\n", path ? path : "");
    else
        LogPrintf("Non platform assembly: %s (this message is harmless)\n", path ? path : "");
    return platform;
}

void* AttachCurrentThread(MonoDomain* domain)
{
    Mutex::AutoLock lock(g_AttachMutex);
    ThreadId self = CurrentThreadId();
    for (AttachedThread& entry : g_AttachedThreads)
    {
        if (entry.count > 0 && pthread_equal(entry.thread, self))
        {
            ++entry.count;
            return entry.runtimeThread;
        }
    }
    for (AttachedThread& entry : g_AttachedThreads)
    {
        if (entry.count == 0)
        {
            entry.thread = self;
            entry.runtimeThread = mono_thread_attach(domain ? domain : mono_get_root_domain());
            entry.count = 1;
            return entry.runtimeThread;
        }
    }
    return nullptr;
}

bool DetachCurrentThread()
{
    Mutex::AutoLock lock(g_AttachMutex);
    ThreadId self = CurrentThreadId();
    for (AttachedThread& entry : g_AttachedThreads)
    {
        if (entry.count > 0 && pthread_equal(entry.thread, self))
        {
            if (--entry.count == 0)
            {
                mono_thread_detach(entry.runtimeThread);
                entry.runtimeThread = nullptr;
            }
            return true;
        }
    }
    return false;
}

ScriptingDomainPtr GetScriptingRootDomain()
{
    return mono_get_root_domain();
}

void CollectAllScriptingGarbage()
{
    mono_gc_collect(mono_gc_max_generation());
}
