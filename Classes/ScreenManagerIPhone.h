#pragma once

#include "Runtime/Graphics/ScreenManager.h"

// The phone's screen manager: the drawable size follows the interface orientation, sizes the device cannot render
// off-screen are refused, the refresh rate is 60, the sleep timeout is the system idle timer.
class ScreenManagerIPhone : public ScreenManager
{
public:
    // Resizes to the request with the long side along the current orientation; fullScreen and refreshRate are
    // ignored. False (nothing changed) for a size other than the native one without non-power-of-two render textures.
    bool SetResolution(int width, int height, bool fullScreen, int refreshRate) override;
    Resolution GetCurrentResolution() const override;
    // 15 while the idle timer runs, else -1.
    int GetSleepTimeout() const override;
    // -1 stops the idle timer; any other value runs it.
    void SetSleepTimeout(int timeout) override;
    float GetDPI() const override;
    // Stores a new orientation (1 to 5) and applies the requested (or current) size in it.
    void SetScreenOrientation(int orientation) override;

    // The main display's size; also the current size.
    void SetNativeResolution(int width, int height);
    int GetNativeWidth() const { return m_NativeWidth; }
    int GetNativeHeight() const { return m_NativeHeight; }

private:
    int m_NativeWidth = 0;
    int m_NativeHeight = 0;
};

// Makes the engine's screen manager a ScreenManagerIPhone.
void InstallPhoneScreenManager();
ScreenManagerIPhone* GetPhoneScreenManager();

// The size the main display renders at for the player settings' target resolution: settings 3 and 4 scale the
// screen (by the device generation), 5, 6 and 7 are fixed sizes, others the screen's size.
void GetTargetRenderingSize(int setting, int generation, int screenWidth, int screenHeight, int& width, int& height);
