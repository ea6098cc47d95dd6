#include "Platform/AppKit/DeviceOrientation.h"

namespace
{
bool s_Generating = false;
int s_ScriptedOrientation = 0;
}

bool IsGeneratingDeviceOrientationNotifications()
{
    return s_Generating;
}

void BeginGeneratingDeviceOrientationNotifications()
{
    s_Generating = true;
}

void EndGeneratingDeviceOrientationNotifications()
{
    s_Generating = false;
}

int GetCurrentDeviceOrientation()
{
    return s_Generating ? s_ScriptedOrientation : 0;
}

void SetScriptedDeviceOrientation(int orientation)
{
    s_ScriptedOrientation = orientation >= 0 && orientation <= 6 ? orientation : 0;
}

void ResetDeviceOrientation()
{
    s_Generating = false;
    s_ScriptedOrientation = 0;
}
