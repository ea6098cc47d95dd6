#pragma once
// The device's physical orientation as the application kit reports it (0 unknown, 1 portrait, 2 portrait upside
// down, 3 landscape left, 4 landscape right, 5 face up, 6 face down), with its notification switch. Linux has no
// orientation sensor: the orientation is unknown unless a test or a headless script sets it.

// Whether the device generates orientation notifications (it reports an orientation only while it does).
bool IsGeneratingDeviceOrientationNotifications();
void BeginGeneratingDeviceOrientationNotifications();
void EndGeneratingDeviceOrientationNotifications();
// The orientation while notifications are generated, else unknown (0).
int GetCurrentDeviceOrientation();
// The scripted orientation (values outside 0 to 6 count as unknown).
void SetScriptedDeviceOrientation(int orientation);
// Notifications off and the orientation unknown.
void ResetDeviceOrientation();
