#include "Runtime/Utilities/CommandLine.h"

#include "Runtime/Utilities/StringUtility.h"

namespace
{
    int s_Argc = 0;
    const char* const* s_Argv = nullptr;
    bool s_Batchmode = false;
    bool s_Automated = false;

    // Whether the argument is "-" followed by the name, ignoring ASCII case.
    bool IsOption(const char* argument, const char* name)
    {
        return argument != nullptr && argument[0] == '-' && StrCaseCompare(argument + 1, name) == 0;
    }
}

void SetCommandLine(int argc, const char* const* argv)
{
    s_Argc = argv != nullptr && argc > 0 ? argc : 0;
    s_Argv = argv;
    s_Batchmode = HasArgument("batchmode");
    s_Automated = HasArgument("automated");
}

bool HasArgument(const char* name)
{
    for (int i = 0; i < s_Argc; ++i)
    {
        if (IsOption(s_Argv[i], name))
            return true;
    }
    return false;
}

std::vector<std::string> GetArgumentValues(const char* name)
{
    std::vector<std::string> values;
    int i = 0;
    while (i < s_Argc && !IsOption(s_Argv[i], name))
        ++i;
    for (++i; i < s_Argc; ++i)
    {
        const char* argument = s_Argv[i];
        if (argument == nullptr || argument[0] == '-')
            break;
        values.push_back(argument);
    }
    return values;
}

std::string GetFirstArgumentValue(const char* name)
{
    std::vector<std::string> values = GetArgumentValues(name);
    return values.empty() ? std::string() : values[0];
}

bool IsBatchmode()
{
    return s_Batchmode;
}

bool IsAutomated()
{
    return s_Automated;
}

bool IsInteractive()
{
    return !s_Batchmode && !s_Automated;
}
