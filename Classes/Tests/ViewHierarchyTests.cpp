#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "Classes/Vexil/ViewHierarchy.h"
#include "Platform/AppKit/DeviceProfile.h"
#include "Platform/AppKit/InfoPlist.h"
#include "Platform/AppKit/Screen.h"
#include "Runtime/Graphics/ScreenManager.h"

namespace
{
void LoadInfo(const std::string& body)
{
    const std::string xml = "<plist version=\"1.0\"><dict>" + body + "</dict></plist>";
    GetMainBundleInfo().LoadFromMemory(xml.data(), xml.size());
}

// A phone of the given size in points and scale, with a plain screen manager.
struct ViewHierarchyTest : ::testing::Test
{
    void SetUpPhone(int widthPoints, int heightPoints, float scale)
    {
        DeviceProfile profile;
        profile.screenWidthPoints = widthPoints;
        profile.screenHeightPoints = heightPoints;
        profile.screenScale = scale;
        SetDeviceProfile(profile);
        Screen::ResetForTests();
    }
    void SetUp() override
    {
        SetUpPhone(320, 480, 1.0f);
        SetScreenManagerFactory(nullptr);
        CreateScreenManager();
        LoadInfo("");
        AnimationTransactionLog().clear();
    }
    void TearDown() override
    {
        DestroyViewHierarchy();
        DestroyScreenManager();
        Screen::ResetForTests();
        ResetDeviceProfile();
        LoadInfo("");
    }
};
} // namespace

TEST_F(ViewHierarchyTest, OrientationHelpers)
{
    int bit = 0;
    EXPECT_EQ(3, EngineOrientation(3, &bit));
    EXPECT_EQ(4, bit);
    EXPECT_EQ(1, EngineOrientation(0, &bit)); // values outside 1 to 4 count as portrait
    EXPECT_EQ(1, bit);
    EXPECT_EQ(1, InterfaceOrientation(5));
    EXPECT_EQ(4, InterfaceOrientation(4));
    // 1 -> 3 exchanges the bounds' sides and turns by a quarter.
    const KitRect portrait = OrientationBounds(1), landscape = OrientationBounds(3);
    EXPECT_EQ(320.0f, portrait.width);
    EXPECT_EQ(480.0f, landscape.width);
    EXPECT_EQ(320.0f, landscape.height);
    View view(portrait);
    ApplyOrientation(view, 3);
    EXPECT_NEAR(1.5707963f, view.GetRotation(), 1e-6f);
    EXPECT_EQ(480.0f, view.GetBounds().width);
    EXPECT_NEAR(-1.5707963f, OrientationRotation(4), 1e-6f);
    EXPECT_NEAR(3.1415927f, OrientationRotation(2), 1e-6f);
    EXPECT_EQ(0.0f, OrientationRotation(5));
}

TEST_F(ViewHierarchyTest, WhatTheViewControllersAllow)
{
    const unsigned landscapeOnly = ScreenManager::kAutorotateLandscapeLeft | ScreenManager::kAutorotateLandscapeRight;
    const struct
    {
        int requested;
        unsigned permitted;
        int mask;
    } cases[] = {{5, landscapeOnly, 24}, {5, 0xF, 30}, {3, 0xF, 8}, {1, 0, 2}, {0, 0xF, 2}, {7, 0xF, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(c.mask, EngineSupportedOrientations(c.requested, c.permitted)) << c.requested;
    EXPECT_TRUE(EngineShouldAutorotateTo(3, 5, landscapeOnly));
    EXPECT_FALSE(EngineShouldAutorotateTo(1, 5, landscapeOnly));
    EXPECT_TRUE(EngineShouldAutorotateTo(2, 2, 0));
    EXPECT_FALSE(EngineShouldAutorotateTo(2, 1, 0xF));

    EXPECT_TRUE(PrefersStatusBarHidden(GetMainBundleInfo())); // no key: hidden
    EXPECT_EQ(0, PreferredStatusBarStyle(GetMainBundleInfo()));
    LoadInfo("<key>UIStatusBarHidden</key><false/><key>UIStatusBarStyle</key>"
             "<string>UIStatusBarStyleBlackTranslucent</string><key>UISupportedInterfaceOrientations</key><array>"
             "<string>UIInterfaceOrientationPortrait</string><string>UIInterfaceOrientationLandscapeLeft</string>"
             "</array>");
    EXPECT_FALSE(PrefersStatusBarHidden(GetMainBundleInfo()));
    EXPECT_EQ(1, PreferredStatusBarStyle(GetMainBundleInfo()));
    const SupportedOrientations flags = ReadSupportedOrientations(GetMainBundleInfo());
    EXPECT_TRUE(flags.autorotate);
    EXPECT_EQ(2 + 16, SplashSupportedOrientations(flags));
    EXPECT_EQ(0, SplashSupportedOrientations(SupportedOrientations())); // no key: nothing of its own
}

TEST_F(ViewHierarchyTest, LaunchImageNames)
{
    SupportedOrientations portraitOnly;
    portraitOnly.portrait = true;
    SupportedOrientations both = portraitOnly;
    both.landscapeLeft = true;
    EXPECT_EQ("Default-568h@2x", LaunchImageName(false, 1, portraitOnly, 2.0f, 568.0f));
    EXPECT_EQ("Default", LaunchImageName(false, 3, both, 1.0f, 480.0f));
    EXPECT_EQ("Default@2x", LaunchImageName(false, 1, both, 2.0f, 480.0f));
    EXPECT_EQ("Default-Portrait@2x", LaunchImageName(true, 3, portraitOnly, 2.0f, 1024.0f));
    EXPECT_EQ("Default-Landscape", LaunchImageName(true, 4, both, 1.0f, 1024.0f));
    EXPECT_EQ("Default-Portrait", LaunchImageName(true, 2, both, 1.0f, 1024.0f));
}

TEST_F(ViewHierarchyTest, TheSplashAndIndicatorShowWhileTheEngineStarts)
{
    // A 568-point phone at scale 2 finds its tall launch image in the bundle.
    SetUpPhone(320, 568, 2.0f);
    const std::string bundle = ::testing::TempDir() + "/ViewHierarchyBundle";
    std::filesystem::create_directories(bundle);
    std::FILE* image = std::fopen((bundle + "/Default-568h@2x.png").c_str(), "wb");
    ASSERT_NE(nullptr, image);
    std::fclose(image);
    LoadInfo("<key>Vexil_LoadingActivityIndicatorStyle</key><integer>0</integer>");

    ShowViewHierarchy(bundle);
    ASSERT_NE(nullptr, GetSplashScreen());
    EXPECT_EQ(bundle + "/Default-568h@2x.png", GetSplashScreen()->GetImageFile());
    EXPECT_EQ(2.0f, GetSplashScreen()->GetContentScaleFactor());
    ASSERT_NE(nullptr, GetActivityIndicator());
    EXPECT_EQ(0, GetActivityIndicator()->GetStyle()); // style 0 is shown
    EXPECT_TRUE(GetActivityIndicator()->IsAnimating());
    EXPECT_EQ(284.0f, GetActivityIndicator()->GetCenterY());
    EXPECT_TRUE(GetMainWindow()->IsKeyAndVisible());
    EXPECT_FALSE(AreViewAnimationsEnabled());
    ShowActivityIndicator(GetSplashScreen(), 2); // one indicator at most
    EXPECT_EQ(0, GetActivityIndicator()->GetStyle());

    ShowGameAfterStart();
    EXPECT_EQ(nullptr, GetSplashScreen());
    EXPECT_EQ(nullptr, GetActivityIndicator());
    ASSERT_EQ(1u, GetMainWindow()->GetSubviews().size());
    EXPECT_EQ(GetVexilView(), GetMainWindow()->GetSubviews()[0]);
    EXPECT_EQ(GetRootViewController(), GetMainWindow()->GetRootViewController());
    EXPECT_TRUE(AreViewAnimationsEnabled());
    HideSplashScreen(); // nothing left to hide
    HideActivityIndicator();

    // Without the key there is no indicator; a missing image leaves the splash empty.
    DestroyViewHierarchy();
    LoadInfo("");
    ShowViewHierarchy(::testing::TempDir() + "/NoSuchBundle");
    ASSERT_NE(nullptr, GetSplashScreen());
    EXPECT_FALSE(GetSplashScreen()->HasImage());
    EXPECT_EQ(nullptr, GetActivityIndicator());
    std::filesystem::remove_all(bundle);
}

TEST_F(ViewHierarchyTest, TheFrameStepForcesRequestedOrientationsOnly)
{
    ShowViewHierarchy(::testing::TempDir());
    ScreenManager& screen = GetScreenManager();
    SetCurrentContentOrientation(1);

    // Nothing requested yet: nothing forced.
    UpdateOrientationForFrame();
    EXPECT_TRUE(AnimationTransactionLog().empty());

    // A fixed request the interface does not show is forced: two transactions, the status bar, the engine view.
    screen.SetRequestedOrientation(3);
    UpdateOrientationForFrame();
    EXPECT_EQ(3, GetCurrentContentOrientation());
    EXPECT_EQ(3, GetStatusBarOrientation());
    EXPECT_EQ(3, GetVexilView()->GetContentOrientation());
    EXPECT_EQ(3, screen.GetScreenOrientation());
    EXPECT_EQ(4u, AnimationTransactionLog().size());
    EXPECT_EQ(480.0f, GetVexilView()->GetBounds().width);
    EXPECT_FALSE(GetVexilView()->NeedsRecreate()); // the size changed and the surface was rebuilt at once
    UpdateOrientationForFrame(); // shown already
    EXPECT_EQ(4u, AnimationTransactionLog().size());

    // A pending orientation wins over the request and is consumed, also when it equals the one shown.
    RequestContentOrientation(2);
    UpdateOrientationForFrame();
    EXPECT_EQ(2, GetCurrentContentOrientation());
    const size_t afterPending = AnimationTransactionLog().size();
    RequestContentOrientation(2);
    UpdateOrientationForFrame();
    EXPECT_EQ(afterPending, AnimationTransactionLog().size());
    EXPECT_EQ(2, GetCurrentContentOrientation());

    // Automatic rotation never forces; a change of the allowed orientations asks the platform once.
    screen.SetRequestedOrientation(5);
    NotifyAutorotationChanged();
    UpdateOrientationForFrame();
    UpdateOrientationForFrame();
    EXPECT_EQ(1, GetAttemptRotationCount());
    EXPECT_EQ(afterPending, AnimationTransactionLog().size());

    // A forced change to the orientation already shown still runs the whole sequence.
    ForceOrientation(2);
    EXPECT_EQ(afterPending + 4, AnimationTransactionLog().size());
}

TEST_F(ViewHierarchyTest, TheEngineViewAsksForARebuildOncePerSizeChange)
{
    KitRect frame;
    frame.width = 320;
    frame.height = 480;
    VexilView view(frame);
    EXPECT_TRUE(view.IsMultipleTouchEnabled());
    view.LayoutSubviews();
    EXPECT_FALSE(view.NeedsRecreate());
    KitRect wide;
    wide.width = 480;
    wide.height = 320;
    view.SetBounds(wide);
    view.LayoutSubviews();
    EXPECT_TRUE(view.NeedsRecreate());
    // Before the main display is initialised a rebuild only clears the flag.
    view.DidRotate();
    EXPECT_FALSE(view.NeedsRecreate());
    view.LayoutSubviews(); // the same size again
    EXPECT_FALSE(view.NeedsRecreate());
}
