#include "Runtime/Misc/BuildSettingsAccess.h"

#include <cstdio>

#include "Runtime/Misc/BuildSettings.h"

// Without a build settings manager the build holds one unnamed level stored in "mainData".

int BuildSettingsLevelCount()
{
    const BuildSettings* settings = GetBuildSettingsPtr();
    return settings ? settings->GetLevelCount() : 1;
}

std::string BuildSettingsLevelFileName(int index)
{
    if (const BuildSettings* settings = GetBuildSettingsPtr())
        return settings->GetLevelFileName(index);
    return index == 0 ? "mainData" : std::string();
}

std::string BuildSettingsLevelName(int index)
{
    if (const BuildSettings* settings = GetBuildSettingsPtr())
        return settings->GetLevelName(index);
    return std::string();
}

int BuildSettingsLevelIndexByName(const std::string& name)
{
    if (const BuildSettings* settings = GetBuildSettingsPtr())
        return settings->GetLevelIndexByName(name);
    return name.empty() ? 0 : -1;
}

bool BuildSettingsUsesOnMouseEvents()
{
    const BuildSettings* settings = GetBuildSettingsPtr();
    return settings == nullptr || settings->usesOnMouseEvents;
}
