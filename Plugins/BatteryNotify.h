#pragma once

// Battery notifications for scripts: a notifier reports the device's battery as the "Battery" message to the
// object "World2D" once when it is created and then on every battery level or state change.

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

// "1" when charging or full, else "0"; then "," and level x 100 (single precision) truncated toward zero.
std::string MakeBatteryText(float level, int state);

class BravixBatteryNotify
{
public:
    // Starts observing both battery notifications and reports once.
    BravixBatteryNotify();
    ~BravixBatteryNotify();
    BravixBatteryNotify(const BravixBatteryNotify&) = delete;
    BravixBatteryNotify& operator=(const BravixBatteryNotify&) = delete;

    void BatteryDidChange();
    // Queues the battery text for "World2D".
    void BatteryNotify();
};
