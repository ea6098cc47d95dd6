#pragma once

// Small stateless C functions between the platform layer and the engine core: the platform side reads engine
// settings and hands events to engine services through them. (Whether scripts asked for a screen capture is the
// engine's own IsScreenshotPending.)

#include <cstdint>
#include <string>
#include <vector>

#include <plist/plist.h>

// ---- Graphics and settings ----
// True when the rendering API value is 2 (OpenGL ES 2).
bool IsGLES2Api(int api);
// Whether the driver's extension string lists the name; false before a context exists.
bool HasGLExtension(const char* name);
void GfxFinishRendering();
// Captures the screenshot scripts asked for from the current frame, while the surface is resolved; false when none
// is pending.
bool TakePendingScreenshot();
// Logs "Requesting Resolution: %ux%u\n" and asks the screen manager for that size.
void RequestScreenResolution(unsigned width, unsigned height);
// The screen manager's size, or 0 and 0 when there is none yet.
void GetScreenManagerSize(int* width, int* height);
bool Use32BitDisplayBuffer();
bool Use24BitDepthBuffer();
bool UseOSAutorotation();
int GetTargetResolutionSetting();
int GetAccelerometerFrequencySetting();
// The current quality level's anti-aliasing, clamped to 0..4; 0 without quality settings.
int GetQualityAntiAliasing();

// ---- Events into engine services ----
void OnLocalNotification(plist_t notification);
void OnRemoteNotification(plist_t payload);
void OnRegisteredForRemoteNotifications(const std::vector<uint8_t>& deviceToken);
void OnRemoteNotificationRegistrationFailed(const char* errorDescription);
void OnBannerClicked();
void OnBannerLoaded();
void OnInterstitialLoaded();
void SetJoystickAxisValue(int joystick, int axis, float value);
void SetKeyPressed(int key, bool pressed);
int KeyCodeForName(const char* name);
// The device's only gyroscope.
int GetMainGyroIndex();
