#pragma once

#include "Runtime/GfxDevice/GfxDevice.h"

// Records the device's drawing-mode switch and sets a new value for a pass; the recorded value is set back when the
// scope ends. Shadow maps, the screen-space shadow blur and the light pre-pass draw with it off.
class GfxDeviceFlagScope
{
public:
    GfxDeviceFlagScope(GfxDevice& device, bool value) : m_Device(device), m_Saved(device.GetAlternateDrawMode())
    {
        m_Device.SetAlternateDrawMode(value);
    }
    ~GfxDeviceFlagScope() { m_Device.SetAlternateDrawMode(m_Saved); }
    GfxDeviceFlagScope(const GfxDeviceFlagScope&) = delete;
    GfxDeviceFlagScope& operator=(const GfxDeviceFlagScope&) = delete;

    bool GetSaved() const { return m_Saved; }

private:
    GfxDevice& m_Device;
    bool m_Saved;
};
