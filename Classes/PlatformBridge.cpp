#include "Classes/PlatformBridge.h"

#include "Classes/DeferredScriptEvents.h"
#include "Classes/NotificationServices.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/IMGUI/InputManager.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstring>

bool IsGLES2Api(int api)
{
    return api == 2;
}

bool HasGLExtension(const char* name)
{
    return QueryGLExtension(name);
}

void GfxFinishRendering()
{
    if (GfxDevice* device = GetGfxDevicePtr())
        device->FinishRendering();
}

bool TakePendingScreenshot()
{
    if (!IsScreenshotPending())
        return false;
    CaptureScreenshotNow();
    return true;
}

void RequestScreenResolution(unsigned width, unsigned height)
{
    LogPrintf("Requesting Resolution: %ux%u\n", width, height);
    // Applied with the screen manager's next frame.
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->RequestResolution(int(width), int(height), 1, -1);
}

void GetScreenManagerSize(int* width, int* height)
{
    ScreenManager* screen = GetScreenManagerPtr();
    if (width)
        *width = screen ? screen->GetWidth() : 0;
    if (height)
        *height = screen ? screen->GetHeight() : 0;
}

bool Use32BitDisplayBuffer()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings ? settings->use32BitDisplayBuffer : true;
}

bool Use24BitDepthBuffer()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings ? settings->use24BitDepthBuffer : true;
}

bool UseOSAutorotation()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings ? settings->useOSAutorotation : true;
}

int GetTargetResolutionSetting()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings ? settings->targetResolution : 0;
}

int GetAccelerometerFrequencySetting()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings ? settings->accelerometerFrequency : 60;
}

int GetQualityAntiAliasing()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    if (!quality)
        return 0;
    int value = quality->GetCurrent().antiAliasing;
    return value < 0 ? 0 : (value > 4 ? 4 : value);
}

void OnLocalNotification(plist_t notification)
{
    RecordLocalNotification(notification);
}

void OnRemoteNotification(plist_t payload)
{
    RecordRemoteNotification(payload);
}

void OnRegisteredForRemoteNotifications(const std::vector<uint8_t>& deviceToken)
{
    StoreDeviceToken(deviceToken);
}

void OnRemoteNotificationRegistrationFailed(const char* errorDescription)
{
    StoreRegistrationError(errorDescription);
}

void OnBannerClicked()
{
    RaiseBannerClicked();
}

void OnBannerLoaded()
{
    RaiseBannerLoaded();
}

void OnInterstitialLoaded()
{
    RaiseInterstitialLoaded();
}

void SetJoystickAxisValue(int joystick, int axis, float value)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetJoystickValue(joystick, axis, value);
}

void SetKeyPressed(int key, bool pressed)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetKeyState(key, pressed);
}

int KeyCodeForName(const char* name)
{
    return KeyCodeFromName(name ? std::string(name) : std::string());
}

int GetMainGyroIndex()
{
    return 0;
}
