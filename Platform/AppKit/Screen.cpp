#include "Platform/AppKit/Screen.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Platform/AppKit/DeviceProfile.h"
#include "Platform/AppKit/NotificationCenter.h"

const char* const kScreenDidConnectNotification = "UIScreenDidConnectNotification";
const char* const kScreenDidDisconnectNotification = "UIScreenDidDisconnectNotification";

namespace
{
std::unique_ptr<Screen> s_Main;
std::vector<std::unique_ptr<Screen>> s_External;
} // namespace

float Screen::GetPixelWidth() const
{
    return std::round(m_Width) * m_Scale;
}

float Screen::GetPixelHeight() const
{
    return std::round(m_Height) * m_Scale;
}

Screen* Screen::Main()
{
    if (!s_Main)
    {
        const DeviceProfile& profile = GetDeviceProfile();
        s_Main.reset(new Screen((float)profile.screenWidthPoints, (float)profile.screenHeightPoints,
                                profile.screenScale));
    }
    return s_Main.get();
}

std::vector<Screen*> Screen::Screens()
{
    std::vector<Screen*> screens{Main()};
    for (const auto& screen : s_External)
        screens.push_back(screen.get());
    return screens;
}

Screen* Screen::Connect(float widthPoints, float heightPoints, float scale)
{
    s_External.emplace_back(new Screen(widthPoints, heightPoints, scale));
    Screen* screen = s_External.back().get();
    NotificationCenter::Default().Post(kScreenDidConnectNotification, screen);
    return screen;
}

void Screen::Disconnect(Screen* screen)
{
    auto it = std::find_if(s_External.begin(), s_External.end(),
                           [screen](const std::unique_ptr<Screen>& s) { return s.get() == screen; });
    if (it == s_External.end())
        return;
    NotificationCenter::Default().Post(kScreenDidDisconnectNotification, screen);
    it = std::find_if(s_External.begin(), s_External.end(),
                      [screen](const std::unique_ptr<Screen>& s) { return s.get() == screen; });
    if (it != s_External.end())
        s_External.erase(it);
}

void Screen::ResetForTests()
{
    s_External.clear();
    s_Main.reset();
}
