#pragma once

// The device's battery, as the system reports it.

#include <string>

// The device's battery state values.
enum DeviceBatteryState
{
    kBatteryStateUnknown = 0,
    kBatteryStateUnplugged = 1,
    kBatteryStateCharging = 2,
    kBatteryStateFull = 3,
};

// Names of the notifications posted on the default notification centre when the battery changes.
extern const char* const kDeviceBatteryLevelDidChangeNotification;
extern const char* const kDeviceBatteryStateDidChangeNotification;

// The device's battery: level 0 to 1 (-1 when the system reports none) and state. On Linux read from the first
// power supply of type "Battery" (its "capacity" and "status") in /sys/class/power_supply; a machine without one
// reports -1 and unknown.
float GetDeviceBatteryLevel();
int GetDeviceBatteryState();
// The folder the power supplies are read from; empty returns to the system's (a test or a container gives its own,
// and posts the two notifications above when it changes the values, as the system does).
void SetPowerSupplyFolder(const std::string& folder);
