#include "Classes/ScreenManagerIPhone.h"

#include <algorithm>

#include "Classes/DeviceInfo.h"
#include "Platform/AppKit/Application.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Utilities/LogAssert.h"

bool ScreenManagerIPhone::SetResolution(int width, int height, bool, int)
{
    if ((width != m_NativeWidth || height != m_NativeHeight) && !GetGraphicsCaps().npotRenderTextures)
    {
        LogPrintf("NPOT RTs are not supported: ignoring SetResolution\n");
        return false;
    }
    const int small = std::min(width, height);
    const int large = std::max(width, height);
    if (m_Orientation == 3 || m_Orientation == 4)
    {
        m_Width = large;
        m_Height = small;
    }
    else if (m_Orientation == 1 || m_Orientation == 2)
    {
        m_Width = small;
        m_Height = large;
    }
    if (RenderManager* renderManager = GetRenderManagerPtr())
        renderManager->SetWindowRect(Rectf(0, 0, (float)m_Width, (float)m_Height));
    return true;
}

Resolution ScreenManagerIPhone::GetCurrentResolution() const
{
    Resolution resolution;
    resolution.width = m_Width;
    resolution.height = m_Height;
    resolution.refreshRate = 60;
    return resolution;
}

int ScreenManagerIPhone::GetSleepTimeout() const
{
    return Application::Shared().IsIdleTimerDisabled() ? -1 : 15;
}

void ScreenManagerIPhone::SetSleepTimeout(int timeout)
{
    Application::Shared().SetIdleTimerDisabled(timeout == -1);
}

float ScreenManagerIPhone::GetDPI() const
{
    return GetScreenDPI();
}

void ScreenManagerIPhone::SetScreenOrientation(int orientation)
{
    if (orientation == m_Orientation || (unsigned)orientation > 5u)
        return;
    m_Orientation = orientation;
    const int width = m_RequestedWidth != -1 ? m_RequestedWidth : m_Width;
    const int height = m_RequestedHeight != -1 ? m_RequestedHeight : m_Height;
    SetResolution(width, height, true, 60);
}

void ScreenManagerIPhone::SetNativeResolution(int width, int height)
{
    m_NativeWidth = m_Width = width;
    m_NativeHeight = m_Height = height;
}

namespace
{
ScreenManager* MakePhoneScreenManager()
{
    return VEXIL_NEW(ScreenManagerIPhone, kMemManager)();
}
} // namespace

void InstallPhoneScreenManager()
{
    SetScreenManagerFactory(&MakePhoneScreenManager);
}

ScreenManagerIPhone* GetPhoneScreenManager()
{
    return dynamic_cast<ScreenManagerIPhone*>(GetScreenManagerPtr());
}

void GetTargetRenderingSize(int setting, int generation, int screenWidth, int screenHeight, int& width, int& height)
{
    float scale = 1.0f;
    switch (setting)
    {
        case 3: scale = generation == 8 ? 0.6f : generation == 7 ? 0.5f : 0.75f; break;
        case 4: scale = generation == 8 ? 0.8f : generation == 7 ? 0.75f : 1.0f; break;
        case 5: width = 320; height = 480; return;
        case 6: width = 640; height = 960; return;
        case 7: width = 768; height = 1024; return;
        default: break;
    }
    width = (int)((float)screenWidth * scale);
    height = (int)((float)screenHeight * scale);
}
