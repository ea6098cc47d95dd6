#include "Classes/ProgramEntry.h"

#include "Platform/AppKit/DeviceProfile.h"
#include "Platform/Foundation/Foundation.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

bool gIOS42OrLater = false;
bool gIOS43OrLater = false;
bool gIOS50OrLater = false;
bool gIOS60OrLater = false;
bool gIOS70OrLater = false;
bool gGyroscopeEnabled = false;
bool gManagedRuntimeOptionFlag = false;

const int kProgramMarker = 0;

namespace
{
bool s_ModulesRegistered = false;

const char* const kManagedModules[kManagedModuleCount] = {
    "Assembly-CSharp-firstpass", "Assembly-CSharp", "Assembly-VexilScript", "CommDLL",
    "ContentsSerializer",        "ProtoBuffSerializer", "System.Core",      "System.Xml",
    "System",                    "VexilEngine",        "mscorlib",          "protobuf-net",
};

int SystemLogOutputHook(int level, const char* format, va_list args)
{
    LogToSystemLog(format, args);
    return 0;
}
} // namespace

void SetOsVersionFlagsFor(const std::string& version)
{
    gIOS42OrLater = CompareVersionNumeric(version, "4.2") >= 0;
    gIOS43OrLater = CompareVersionNumeric(version, "4.3") >= 0;
    gIOS50OrLater = CompareVersionNumeric(version, "5.0") >= 0;
    gIOS60OrLater = CompareVersionNumeric(version, "6.0") >= 0;
    gIOS70OrLater = CompareVersionNumeric(version, "7.0") >= 0;
}

int LogToSystemLog(const char* format, va_list args)
{
    PlatformSystemLogV(format, args);
    return 1;
}

bool IsStandardOutputUsable()
{
    // A closed descriptor, or one that refuses the write, is unusable; pipes and terminals are fine (they have no
    // position, so a position test would send every piped run to the system log).
    if (fcntl(STDOUT_FILENO, F_GETFD) < 0)
        return false;
    if (fputc('\n', stdout) == EOF)
        return false;
    return fflush(stdout) == 0;
}

void DetectOsVersionFlags()
{
    SetOsVersionFlagsFor(GetDeviceProfile().systemVersion);
    if (!IsStandardOutputUsable())
        SetLogOutputHook(SystemLogOutputHook);
}

int EnginePreInit(int argc, const char* const* argv)
{
    // Once per process: main thread, memory, static initialisers and the exit handler.
    PlayerPreInit();
    SetCommandLine(argc, argv);
    return 1;
}

const char* GetManagedModuleName(size_t index)
{
    return index < kManagedModuleCount ? kManagedModules[index] : nullptr;
}

bool AreManagedModulesRegistered()
{
    return s_ModulesRegistered;
}

void RegisterManagedModules()
{
    gGyroscopeEnabled = true;
    gManagedRuntimeOptionFlag = true;
    // The modules are compiled at run time from the data folder's "Managed" folder (and the system's class
    // libraries); registering them here fixes their order for the scripting runtime.
    s_ModulesRegistered = true;
    // Native entry points need no registration call: the runtime resolves "__Internal" imports among the
    // program's exported symbols. The table is checked against them instead.
    int available = 0, missing = 0;
    CheckNativeEntryPoints(&available, &missing);
}

int CheckNativeEntryPoints(int* available, int* missing)
{
    int failures = 0, present = 0, absent = 0;
    void* self = dlopen(nullptr, RTLD_NOW);
    for (size_t i = 0; i < GetNativeEntryPointCount(); ++i)
    {
        const NativeEntryPoint& entry = GetNativeEntryPoint(i);
        if (!entry.function)
        {
            ++absent;
            continue;
        }
        ++present;
        void* resolved = self ? dlsym(self, entry.name) : nullptr;
        if (resolved != entry.function)
        {
            ++failures;
            LogPrintf("Native entry point %s is not exported by the player\n", entry.name);
        }
    }
    if (self)
        dlclose(self);
    if (available)
        *available = present;
    if (missing)
        *missing = absent;
    return failures;
}
