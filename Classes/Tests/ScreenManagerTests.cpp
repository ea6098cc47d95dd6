#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Classes/ScreenManagerIPhone.h"
#include "Platform/AppKit/Application.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// A screen manager that counts the resolutions it was asked for.
class CountingScreen : public ScreenManager
{
public:
    bool SetResolution(int width, int height, bool fullScreen, int refreshRate) override
    {
        calls.push_back({width, height, fullScreen ? 1 : 0, refreshRate});
        m_IsFullScreen = fullScreen;
        return true;
    }
    std::vector<std::vector<int>> calls;
};

std::vector<std::string>& Printed()
{
    static std::vector<std::string> lines;
    return lines;
}

int CaptureOutput(int, const char* format, va_list args)
{
    char text[512];
    std::vsnprintf(text, sizeof(text), format, args);
    Printed().push_back(text);
    return 0;
}

struct PhoneScreen : ::testing::Test
{
    ScreenManagerIPhone screen;
    void SetUp() override
    {
        ResetGraphicsCaps();
        GetGraphicsCaps().npotRenderTextures = 1;
        Printed().clear();
        SetLogOutputHook(&CaptureOutput);
    }
    void TearDown() override
    {
        SetLogOutputHook(nullptr);
        ResetGraphicsCaps();
        Application::Shared().ResetForTests();
    }
};
} // namespace

TEST(ScreenManager, RequestsWaitForTheFrameAndSizesRound)
{
    CountingScreen screen;
    screen.RequestResolution(640, 480, 1, 60);
    EXPECT_TRUE(screen.calls.empty());
    screen.ApplyRequestedResolution();
    ASSERT_EQ(1u, screen.calls.size());
    EXPECT_EQ((std::vector<int>{640, 480, 1, 60}), screen.calls[0]);
    EXPECT_FALSE(screen.HasResolutionRequest());
    screen.ApplyRequestedResolution();
    EXPECT_EQ(1u, screen.calls.size());

    // Only a full-screen change: switched off through SetFullScreen, and only when full screen now.
    screen.RequestResolution(-1, -1, 0, -1);
    screen.ApplyRequestedResolution();
    EXPECT_EQ(2u, screen.calls.size());
    screen.RequestResolution(-1, 480, 0, -1);
    screen.ApplyRequestedResolution();
    EXPECT_EQ(2u, screen.calls.size());

    screen.SetScreenSize(639.6f, 479.4f);
    EXPECT_EQ(640, screen.GetWidth());
    EXPECT_EQ(479, screen.GetHeight());

    const int defaults[][2] = {{0, 1}, {1, 2}, {2, 4}, {3, 3}, {7, 3}};
    for (const auto& d : defaults)
    {
        screen.SetDefaultOrientation(d[0]);
        EXPECT_EQ(d[1], screen.GetRequestedOrientation()) << d[0];
    }
    // Switches in the player settings' order: portrait, upside down, landscape right, landscape left.
    screen.InitAutorotation(false, false, false, true);
    EXPECT_EQ(4u, screen.GetAutorotationBits());
    screen.InitAutorotation(false, false, true, false);
    EXPECT_EQ(8u, screen.GetAutorotationBits());
    screen.InitAutorotation(false, true, false, false);
    EXPECT_EQ(2u, screen.GetAutorotationBits());
}

TEST_F(PhoneScreen, SizesFollowTheOrientation)
{
    screen.SetNativeResolution(640, 960);
    EXPECT_TRUE(screen.SetResolution(480, 320, true, 60));
    EXPECT_EQ(320, screen.GetWidth());
    EXPECT_EQ(480, screen.GetHeight());

    // Portrait to landscape left with nothing requested swaps the sides; a request is applied in the new
    // orientation.
    screen.SetScreenOrientation(3);
    EXPECT_EQ(480, screen.GetWidth());
    EXPECT_EQ(320, screen.GetHeight());
    screen.SetScreenOrientation(9); // out of range: ignored
    EXPECT_EQ(3, screen.GetScreenOrientation());
    screen.RequestResolution(100, 200, 1, -1);
    screen.SetScreenOrientation(1);
    EXPECT_EQ(100, screen.GetWidth());
    EXPECT_EQ(200, screen.GetHeight());
    EXPECT_EQ(60, screen.GetCurrentResolution().refreshRate);

    // Without non-power-of-two render textures only the native size is accepted.
    GetGraphicsCaps().npotRenderTextures = 0;
    EXPECT_FALSE(screen.SetResolution(320, 480, true, 60));
    EXPECT_EQ(100, screen.GetWidth());
    ASSERT_EQ(1u, Printed().size());
    EXPECT_EQ("NPOT RTs are not supported: ignoring SetResolution\n", Printed()[0]);
    EXPECT_TRUE(screen.SetResolution(640, 960, true, 60));
    EXPECT_EQ(640, screen.GetWidth());
    EXPECT_EQ(960, screen.GetHeight());
}

TEST_F(PhoneScreen, SleepTimeoutIsTheIdleTimer)
{
    screen.SetSleepTimeout(-1);
    EXPECT_EQ(-1, screen.GetSleepTimeout());
    EXPECT_TRUE(Application::Shared().IsIdleTimerDisabled());
    screen.SetSleepTimeout(0);
    EXPECT_EQ(15, screen.GetSleepTimeout());
}

TEST(TargetRenderingSize, SettingsScaleOrFixTheSize)
{
    struct Case
    {
        int setting, generation, width, height;
    };
    const Case cases[] = {{3, 1, 480, 720}, {3, 7, 320, 480}, {3, 8, 384, 576}, {4, 7, 480, 720},
                          {4, 1, 640, 960}, {5, 1, 320, 480}, {6, 1, 640, 960}, {7, 1, 768, 1024},
                          {0, 1, 640, 960}};
    for (const Case& c : cases)
    {
        int width = 0, height = 0;
        GetTargetRenderingSize(c.setting, c.generation, 640, 960, width, height);
        EXPECT_EQ(c.width, width) << c.setting << "/" << c.generation;
        EXPECT_EQ(c.height, height) << c.setting << "/" << c.generation;
    }
}
