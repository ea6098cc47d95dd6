#pragma once

// The player program's own options, read beside the engine's command line (which keeps every argument, so its
// whole-argument switches such as "-batchmode" and "-automated" are unaffected):
//   --bundle PATH   the application bundle folder (holding Data/ and Info.plist); default: the program's folder
//   --home PATH     the sandbox root (else $VEXIL_HOME, else the user's data folder)
//   --frames N      quit through the normal quit path after N frames (N >= 1)
//   --clock real|virtual   the display link's clock; default virtual with --frames or -batchmode, else real
//   --help          print the options and exit
// Options may also be written --name=value. Unknown "--" options and stray arguments are reported and ignored.

#include <string>
#include <vector>

struct PlayerOptions
{
    std::string bundlePath;
    std::string homePath;
    long frameLimit = 0; // 0: no limit
    enum Clock
    {
        kClockDefault = 0,
        kClockReal = 1,
        kClockVirtual = 2,
    } clock = kClockDefault;
    bool help = false;
    // One text per problem found ("unknown option --x", "--frames needs a whole number of at least 1", ...).
    std::vector<std::string> warnings;
};

PlayerOptions ParsePlayerOptions(int argc, const char* const* argv);
const char* PlayerOptionsUsage();
