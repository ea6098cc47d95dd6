#pragma once
// Start and end of the managed runtime for the whole process, and the attach table of other threads.

#include "Runtime/Mono/ScriptingTypes.h"

#include <string>
#include <vector>

// Starts the runtime once per process: the root domain "Vexil Root Domain" with the search folders (the first is the
// data folder's "Managed" subfolder) and the configuration folder. Registers every internal call and runs the
// start-up callbacks. False when the domain cannot be created (or when called a second time after a failure).
bool InitializeScriptingRuntime(const std::vector<std::string>& searchFolders, const std::string& configFolder);
// Ends the runtime; nothing managed may run afterwards, and it cannot be started again in this process.
void CleanupScriptingRuntime();
bool IsScriptingRuntimeInitialized();

// The data folder that holds "Managed" (the parent of the first search folder unless set explicitly).
void SetScriptingDataFolder(const std::string& path);
const std::string& GetScriptingDataFolder();

// The runtime's platform-assembly check: true when the folder of the path is one of the search folders.
bool IsPlatformAssembly(const char* path);

// Functions run once by InitializeScriptingRuntime after the internal calls are registered.
typedef void (*ScriptingStartupCallback)();
void AddScriptingStartupCallback(ScriptingStartupCallback callback);

// Registers one internal call under its full managed name ("VexilEngine.Class::Method").
void ScriptingAddInternalCall(const char* name, const void* function);

// Threads other than the main thread that must call managed code attach here (4 entries, nested counts).
// Returns the thread's identity, or null when the table is full.
void* AttachCurrentThread(ScriptingDomainPtr domain);
// The process's one domain, which threads attach to.
ScriptingDomainPtr GetScriptingRootDomain();
// A full collection of the managed heap (every generation).
void CollectAllScriptingGarbage();
bool DetachCurrentThread();
enum { kMaxAttachedScriptingThreads = 4 };

// Registers every internal call of the binding files at start-up. The scripting runtime knows no binding file: the
// generated bindings list (a library at the program's layer, linked into every program that hosts the runtime)
// installs itself here.
typedef void (*ScriptBindingsRegistration)();
void SetScriptBindingsRegistration(ScriptBindingsRegistration registration);
// Enters a registration function into the run-time binding table (once; null is ignored); it runs at start-up after
// the generated list.
void AddScriptBindingsRegistration(ScriptBindingsRegistration registration);
// The start-up step: the generated list, then every function of the run-time table in the order entered.
void RegisterAllScriptBindings();
