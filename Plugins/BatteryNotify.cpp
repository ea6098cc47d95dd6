#include "Plugins/BatteryNotify.h"

#include "Classes/PluginMessageQueue.h"
#include "Platform/AppKit/NotificationCenter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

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
