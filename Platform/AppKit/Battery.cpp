#include "Platform/AppKit/Battery.h"

#include <dirent.h>
#include <fstream>
#include <mutex>

const char* const kDeviceBatteryLevelDidChangeNotification = "UIDeviceBatteryLevelDidChangeNotification";
const char* const kDeviceBatteryStateDidChangeNotification = "UIDeviceBatteryStateDidChangeNotification";

namespace
{
const char kSystemPowerSupplyFolder[] = "/sys/class/power_supply";
std::mutex s_Mutex;
std::string s_PowerSupplyFolder = kSystemPowerSupplyFolder;

// The first power supply of type "Battery", or empty.
std::string FindBatteryFolder()
{
    std::string root;
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        root = s_PowerSupplyFolder;
    }
    std::string found;
    if (DIR* dir = opendir(root.c_str()))
    {
        while (dirent* entry = readdir(dir))
        {
            if (entry->d_name[0] == '.')
                continue;
            std::string folder = root + "/" + entry->d_name;
            std::ifstream type(folder + "/type");
            std::string text;
            if (type && std::getline(type, text) && text == "Battery")
            {
                found = folder;
                break;
            }
        }
        closedir(dir);
    }
    return found;
}

void ReadMachineBattery(float& level, int& state)
{
    level = -1.0f;
    state = kBatteryStateUnknown;
    std::string folder = FindBatteryFolder();
    if (folder.empty())
        return;
    std::ifstream capacity(folder + "/capacity");
    int percent = -1;
    if (capacity >> percent && percent >= 0 && percent <= 100)
        level = float(percent) / 100.0f;
    std::ifstream status(folder + "/status");
    std::string text;
    if (status && std::getline(status, text))
    {
        if (text == "Charging")
            state = kBatteryStateCharging;
        else if (text == "Full")
            state = kBatteryStateFull;
        else if (text == "Discharging" || text == "Not charging")
            state = kBatteryStateUnplugged;
    }
}
} // namespace

float GetDeviceBatteryLevel()
{
    float level;
    int state;
    ReadMachineBattery(level, state);
    return level;
}

int GetDeviceBatteryState()
{
    float level;
    int state;
    ReadMachineBattery(level, state);
    return state;
}

void SetPowerSupplyFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_PowerSupplyFolder = folder.empty() ? std::string(kSystemPowerSupplyFolder) : folder;
}
