// Native bodies of VexilEngine.Display: the first argument is the native screen a display stands for.

#include "Classes/PlatformBridge.h"
#include "Classes/Vexil/DisplayManager.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Mono/ScriptingBinding.h"

namespace
{
// The connection of the screen, made ready for scripts; null for a screen without one.
DisplayConnection* ReadyDisplay(void* nativeDisplay)
{
    if (nativeDisplay == nullptr || !IsDisplayAvailable((Screen*)nativeDisplay))
        return nullptr;
    DisplayConnection* display = DisplayManager::Instance().GetDisplay((Screen*)nativeDisplay);
    if (display)
        PrepareDisplay(*display);
    return display;
}

// The managed render-buffer record: an instance ID, then the native surface pointer.
struct ManagedRenderBuffer
{
    int32_t renderTextureInstanceID;
    void* bufferPtr;
};
} // namespace

static void Display_CUSTOM_GetSystemExtImpl(void* nativeDisplay, int* width, int* height)
{
    DisplayConnection* display = ReadyDisplay(nativeDisplay);
    *width = display ? (int)display->GetSurface().systemW : 0;
    *height = display ? (int)display->GetSurface().systemH : 0;
}

static void Display_CUSTOM_GetRenderingBuffersImpl(void* nativeDisplay, ManagedRenderBuffer* color,
                                                   ManagedRenderBuffer* depth)
{
    DisplayConnection* display = ReadyDisplay(nativeDisplay);
    color->bufferPtr = display ? display->GetSurface().vexilColorBuffer : nullptr;
    depth->bufferPtr = display ? display->GetSurface().vexilDepthBuffer : nullptr;
}

static void Display_CUSTOM_SetRenderingResolutionImpl(void* nativeDisplay, int width, int height)
{
    DisplayConnection* display = ReadyDisplay(nativeDisplay);
    if (display == nullptr)
        return;
    if (display == DisplayManager::Instance().GetMainDisplay())
        RequestScreenResolution((unsigned)width, (unsigned)height);
    else
        display->RequestRenderingResolution((float)width, (float)height);
}

// ---- registration ----
void Register_VexilEngine_Display_GetSystemExtImpl()
{
    ScriptingAddInternalCall("VexilEngine.Display::GetSystemExtImpl", (const void*)&Display_CUSTOM_GetSystemExtImpl);
}

// The rendering size scripts see is the system size: a lower rendering resolution is the display code's affair.
void Register_VexilEngine_Display_GetRenderingExtImpl()
{
    ScriptingAddInternalCall("VexilEngine.Display::GetRenderingExtImpl",
                             (const void*)&Display_CUSTOM_GetSystemExtImpl);
}

void Register_VexilEngine_Display_GetRenderingBuffersImpl()
{
    ScriptingAddInternalCall("VexilEngine.Display::GetRenderingBuffersImpl",
                             (const void*)&Display_CUSTOM_GetRenderingBuffersImpl);
}

void Register_VexilEngine_Display_SetRenderingResolutionImpl()
{
    ScriptingAddInternalCall("VexilEngine.Display::SetRenderingResolutionImpl",
                             (const void*)&Display_CUSTOM_SetRenderingResolutionImpl);
}
