#include "Plugins/BatteryNotify.h"

#include "Classes/PluginMessageQueue.h"
#include "Platform/AppKit/NotificationCenter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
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

std::string MakeBatteryText(float level, int state)
{
    const char* first = (state == kBatteryStateCharging || state == kBatteryStateFull) ? "1" : "0";
    float percent = level * 100.0f;
    // Truncation toward zero; a value outside the int32 range (never a real level) is clamped.
    long value = std::isnan(percent) ? 0 : percent >= 2147483647.0f ? 2147483647L
                                         : percent <= -2147483648.0f ? -2147483647L - 1
                                                                      : long(percent);
    char text[32];
    snprintf(text, sizeof(text), "%s,%ld", first, value);
    return text;
}

BravixBatteryNotify::BravixBatteryNotify()
{
    NotificationCenter& center = NotificationCenter::Default();
    center.AddObserver(this, kDeviceBatteryLevelDidChangeNotification, nullptr,
                       [this](const Notification&) { BatteryDidChange(); });
    center.AddObserver(this, kDeviceBatteryStateDidChangeNotification, nullptr,
                       [this](const Notification&) { BatteryDidChange(); });
    BatteryNotify();
}

BravixBatteryNotify::~BravixBatteryNotify()
{
    NotificationCenter::Default().RemoveObserver(this);
}

void BravixBatteryNotify::BatteryDidChange()
{
    BatteryNotify();
}

void BravixBatteryNotify::BatteryNotify()
{
    const std::string text = MakeBatteryText(GetDeviceBatteryLevel(), GetDeviceBatteryState());
    QueueScriptMessage("World2D", "Battery", text.c_str());
}
