#pragma once

#include <string>

// The build settings' level list as level loading reads it (manager slot 10).
int BuildSettingsLevelCount();
// "mainData", "level%d"; empty outside the list.
std::string BuildSettingsLevelFileName(int index);
std::string BuildSettingsLevelName(int index);
// Case-insensitive; -1 when none.
int BuildSettingsLevelIndexByName(const std::string& name);
// The build settings' "usesOnMouseEvents" (true without build settings).
bool BuildSettingsUsesOnMouseEvents();
