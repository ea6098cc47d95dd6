#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
GfxDevice* s_Device = nullptr;
GraphicsCaps s_Caps;
} // namespace

GraphicsCaps& GetGraphicsCaps()
{
    return s_Caps;
}

GfxDevice& GetGfxDevice()
{
    return *s_Device;
}

GfxDevice* GetGfxDevicePtr()
{
    return s_Device;
}

bool IsGfxDeviceCreated()
{
    return s_Device != nullptr;
}

void SetGfxDevice(GfxDevice* device)
{
    if (device == s_Device)
        return;
    delete s_Device;
    s_Device = device;
}

void CreateGfxDevice()
{
    if (s_Device == nullptr)
        s_Device = new GfxDevice();
}

void DestroyGfxDevice()
{
    SetGfxDevice(nullptr);
}
