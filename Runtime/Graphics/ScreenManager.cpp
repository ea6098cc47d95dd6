#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Allocator/MemoryManager.h"

namespace
{
ScreenManager* s_Screen = nullptr;
ScreenManagerFactory s_Factory = nullptr;
} // namespace

void ScreenManager::ApplyRequestedResolution()
{
    if (m_RequestedWidth != -1 && m_RequestedHeight != -1)
    {
        SetResolution(m_RequestedWidth, m_RequestedHeight, m_RequestedFullScreen == 1, m_RequestedRefreshRate);
        m_RequestedWidth = m_RequestedHeight = m_RequestedFullScreen = m_RequestedRefreshRate = -1;
    }
    if (m_RequestedFullScreen != -1)
    {
        const bool fullScreen = m_RequestedFullScreen != 0;
        m_RequestedFullScreen = -1;
        SetFullScreen(fullScreen);
    }
}

Resolution ScreenManager::GetCurrentResolution() const
{
    Resolution resolution;
    resolution.width = GetWidth();
    resolution.height = GetHeight();
    return resolution;
}

void ScreenManager::SetCursorLock(bool lock)
{
    m_CursorLock = lock;
    SetShowCursor(GetShowCursor());
}

void ScreenManager::SetScreenSize(float width, float height)
{
    m_Width = (int)(unsigned)(width + 0.5f);
    m_Height = (int)(unsigned)(height + 0.5f);
}

void ScreenManager::RequestResolution(int width, int height, int fullScreen, int refreshRate)
{
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_RequestedFullScreen = fullScreen;
    m_RequestedRefreshRate = refreshRate;
}

void ScreenManager::SetAllowCursorCapture(bool allow)
{
    m_AllowCursorCapture = allow;
    if (!allow)
        SetCursorCaptured(false);
}

void ScreenManager::SetFullScreen(bool fullScreen)
{
    if (fullScreen != IsFullScreen())
        SetResolution(GetWidth(), GetHeight(), fullScreen, 0);
}

void ScreenManager::InitAutorotation(bool portrait, bool portraitUpsideDown, bool landscapeRight, bool landscapeLeft)
{
    const bool on[4] = {portrait, portraitUpsideDown, landscapeRight, landscapeLeft};
    const uint32_t bits[4] = {kAutorotatePortrait, kAutorotatePortraitUpsideDown, kAutorotateLandscapeRight,
                              kAutorotateLandscapeLeft};
    for (int i = 0; i < 4; ++i)
    {
        if (on[i])
            m_AutorotationBits |= bits[i];
        else
            m_AutorotationBits &= ~bits[i];
    }
}

void ScreenManager::SetDefaultOrientation(int index)
{
    static const int kOrientations[4] = {1, 2, 4, 3};
    if (index >= 0 && index < 4)
        m_RequestedOrientation = kOrientations[index];
}

void SetScreenManagerFactory(ScreenManagerFactory factory)
{
    s_Factory = factory;
}

void CreateScreenManager()
{
    if (s_Screen == nullptr)
        s_Screen = s_Factory ? s_Factory() : VEXIL_NEW(ScreenManager, kMemManager)();
}

void DestroyScreenManager()
{
    VEXIL_DELETE(s_Screen, kMemManager);
    s_Screen = nullptr;
}

ScreenManager& GetScreenManager()
{
    return *s_Screen;
}

ScreenManager* GetScreenManagerPtr()
{
    return s_Screen;
}
