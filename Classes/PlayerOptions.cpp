#include "Classes/PlayerOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace
{
enum Match
{
    kNoMatch,
    kHasValue,
    kMissingValue,
};

// "--name VALUE" or "--name=VALUE".
Match TakeValue(const std::string& arg, const char* name, int argc, const char* const* argv, int& i, std::string& value)
{
    std::string option = std::string("--") + name;
    if (arg == option)
    {
        if (i + 1 >= argc || !argv[i + 1])
            return kMissingValue;
        value = argv[++i];
        return kHasValue;
    }
    if (arg.compare(0, option.size() + 1, option + "=") == 0)
    {
        value = arg.substr(option.size() + 1);
        return kHasValue;
    }
    return kNoMatch;
}
} // namespace

PlayerOptions ParsePlayerOptions(int argc, const char* const* argv)
{
    PlayerOptions options;
    for (int i = 1; i < argc; ++i)
    {
        if (!argv[i])
            continue;
        std::string arg = argv[i];
        std::string value;
        static const char* const kNames[] = {"bundle", "home", "frames", "clock"};
        int which = -1;
        Match match = kNoMatch;
        for (int n = 0; n < 4 && match == kNoMatch; ++n)
        {
            match = TakeValue(arg, kNames[n], argc, argv, i, value);
            which = n;
        }
        if (match == kMissingValue || (match == kHasValue && value.empty()))
        {
            options.warnings.push_back(std::string("--") + kNames[which] + " needs a value");
            continue;
        }
        if (match == kHasValue)
        {
            switch (which)
            {
                case 0:
                    options.bundlePath = value;
                    break;
                case 1:
                    options.homePath = value;
                    break;
                case 2:
                {
                    char* end = nullptr;
                    errno = 0;
                    long frames = strtol(value.c_str(), &end, 10);
                    if (errno != 0 || !end || *end != '\0' || frames < 1)
                        options.warnings.push_back("--frames needs a whole number of at least 1, not \"" + value +
                                                   "\"");
                    else
                        options.frameLimit = frames;
                    break;
                }
                case 3:
                    if (value == "real")
                        options.clock = PlayerOptions::kClockReal;
                    else if (value == "virtual")
                        options.clock = PlayerOptions::kClockVirtual;
                    else
                        options.warnings.push_back("--clock takes real or virtual, not \"" + value + "\"");
                    break;
            }
            continue;
        }
        if (arg == "--help" || arg == "-h")
        {
            options.help = true;
            continue;
        }
        if (arg.compare(0, 2, "--") == 0)
        {
            options.warnings.push_back("unknown option " + arg);
            continue;
        }
        if (arg.size() > 1 && arg[0] == '-')
            continue; // the engine's own switches ("-batchmode", "-automated", ...): its command line reads them
        options.warnings.push_back("unexpected argument " + arg);
    }
    return options;
}
const char* PlayerOptionsUsage()
{
    return "usage: vexil-player [--bundle PATH] [--home PATH] [--frames N] [--clock real|virtual] [-batchmode]"
           " [-automated]\n"
           "  --bundle PATH   the application bundle folder (holding Data/ and Info.plist)\n"
           "  --home PATH     the sandbox root (default: $VEXIL_HOME, else the user's data folder)\n"
           "  --frames N      quit through the normal quit path after N frames\n"
           "  --clock MODE    the display link's clock: real, or virtual (one frame interval per tick)\n";
}
