#pragma once

// Battery notifications for scripts: a notifier reports the device's battery as the "Battery" message to the
// object "World2D" once when it is created and then on every battery level or state change.

#include "Platform/AppKit/Battery.h"

#include <string>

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
