#pragma once

// Process-wide state prepared by the program entry before the application starts: the operating-system version
// flags, log routing, the engine's pre-initialisation with the command line, the managed modules and the native
// entry points that managed code calls by name.

#include <cstddef>
#include <string>

// True when the system version is not below 4.2, 4.3, 5.0, 6.0 and 7.0 (numeric comparison). False until
// DetectOsVersionFlags runs; never changed afterwards.
extern bool gIOS42OrLater;
extern bool gIOS43OrLater;
extern bool gIOS50OrLater;
extern bool gIOS60OrLater;
extern bool gIOS70OrLater;

// Set by RegisterManagedModules; the motion sensors start the gyroscope only when it is set.
extern bool gGyroscopeEnabled;
// The scripting runtime's option flag set before the first module is registered.
extern bool gManagedRuntimeOptionFlag;

// Sets the version flags from the system version, routes logging to the system log when standard output is not
// usable. Called once, first thing in main.
void DetectOsVersionFlags();
// Sets the five flags from a version text (exposed for tests).
void SetOsVersionFlagsFor(const std::string& systemVersion);

// The log sink used when standard output is unusable: writes the text to the system log. Returns 1.
int LogToSystemLog(const char* format, va_list args);
// True when standard output can be written (a terminal, a file or a pipe).
bool IsStandardOutputUsable();

// The engine's runtime pre-initialisation (once per process) and the command line. Returns 1.
int EnginePreInit(int argc, const char* const* argv);

// Sets the flags above, registers the twelve managed modules, then the native entry points.
void RegisterManagedModules();

// The twelve managed modules, in registration order.
enum { kManagedModuleCount = 12 };
const char* GetManagedModuleName(size_t index);
bool AreManagedModulesRegistered();

// The table of native entry points that managed code reaches by name ([DllImport("__Internal")]): each name with
// the function the player exports under it, null when that library is not part of this build. A library that
// provides entry points is linked whole into the player when its CMakeLists.txt adds its target to the global
// property VEXIL_PLAYER_ENTRY_LIBRARIES.
struct NativeEntryPoint
{
    const char* name;
    const void* function;
    const char* family;
};
size_t GetNativeEntryPointCount();
const NativeEntryPoint& GetNativeEntryPoint(size_t index);

// Checks every entry whose function is in the build: the name must resolve, among the program's exported symbols,
// to that function. Reports each that does not and returns how many failed. available and missing (optional)
// receive the numbers of entries in and not in the build.
int CheckNativeEntryPoints(int* available = nullptr, int* missing = nullptr);

// The marker whose address the start-up line prints.
extern const int kProgramMarker;
