// The player program: prepares the process, registers the managed modules and native entry points, and runs the
// application with the application controller.
#include "Classes/EngineBridge.h"
#include "Classes/HardwareStats.h"
#include "Classes/PlayerOptions.h"
#include "Classes/ProgramEntry.h"
#include "Classes/VexilAppController.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/InfoPlist.h"
#include "Platform/Foundation/Foundation.h"
#include "Platform/UserDefaults/UserDefaultsPlayerPrefs.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/LogAssert.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#if defined(VEXIL_SANITIZE)
// The managed runtime cannot be restarted and keeps some of its own allocations until the process ends; only those
// are exempt from the leak check.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libmonosgen-2.0.so\n";
}
#endif

namespace
{
// The engine changes the working folder to the data folder at start-up, so folders given on the command line are
// made absolute first (a folder that does not exist yet is joined to the current one).
std::string AbsolutePath(const std::string& path)
{
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved))
        return resolved;
    if (!path.empty() && path[0] == '/')
        return path;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof(cwd)))
        return path;
    return std::string(cwd) + "/" + path;
}
} // namespace

int main(int argc, char** argv)
{
    const char* const* args = argv;
    DetectOsVersionFlags();

    PlayerOptions options = ParsePlayerOptions(argc, args);
    if (options.help)
    {
        printf("%s", PlayerOptionsUsage());
        return 0;
    }

    if (EnginePreInit(argc, args) != 1)
        return -1;

    for (const std::string& warning : options.warnings)
        LogPrintf("vexil-player: %s (ignored)\n", warning.c_str());
    if (!options.homePath.empty())
        SetHomeFolder(AbsolutePath(options.homePath));
    if (!options.bundlePath.empty())
        SetApplicationContentsPath(AbsolutePath(options.bundlePath));
    const std::string bundle = GetApplicationContentsPath();
    // The player preferences live in the user defaults of the sandbox's Library folder.
    InstallUserDefaultsPlayerPrefs();

    RegisterManagedModules();
    LogPrintf("-> registered mono modules %p\n", static_cast<const void*>(&kProgramMarker));

    std::string error;
    InfoPlist& info = GetMainBundleInfo();
    InfoPlist::LoadResult loaded = info.Load(bundle + "/Info.plist", &error);
    if (loaded == InfoPlist::kCorrupt || loaded == InfoPlist::kUnreadable)
        LogPrintf("Info.plist could not be read (%s); using the default settings\n", error.c_str());
    // The hardware statistics report goes only to an address the settings give.
    const std::string statsAddress = info.GetString("Vexil_HardwareStatsURL");
    if (!SetHardwareStatsEndpoint(statsAddress))
        LogPrintf("Vexil_HardwareStatsURL must be an http or https address; the report is not sent\n");

    const bool virtualClock = options.clock == PlayerOptions::kClockVirtual ||
                              (options.clock == PlayerOptions::kClockDefault && (options.frameLimit > 0 || IsBatchmode()));
    SetPlayerEngine(&GetEnginePlayer());
    UseDisplayLinkVirtualTime(virtualClock);
    SetFrameLimit(options.frameLimit);

    VexilAppController controller;
    controller.SetBundlePath(bundle);
    controller.SetVirtualClock(virtualClock);
    return Application::Shared().Main(&controller);
}
