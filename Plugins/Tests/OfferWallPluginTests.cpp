// The offer-wall bridge: the SDK's callbacks as JSON messages, and the entry points' screens and conversions.
#include "Classes/Tests/LogCapture.h"
#include "Platform/Foundation/Foundation.h"
#include "Plugins/OfferWallPlugin.h"
#include "Plugins/Tests/PluginTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace
{
class OfferWallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OfferWallSDK::Shared().Reset();
        GetOfferWallHostState() = OfferWallHostState();
        OfferWallInitialize_();
        TakeQueuedMessages();
    }
    OfferWallManagerDelegate& Delegate() { return *OfferWallSDK::Shared().GetDelegate(); }
};

std::string TakeText(char* text)
{
    std::string copy = text ? text : "<null>";
    free(text);
    return copy;
}
} // namespace

TEST_F(OfferWallTest, CallbacksBecomeJsonMessagesForTheOfferWallObject)
{
    // The SDK answers on its own threads.
    std::thread sdk([this] {
        Delegate().OnConnect(0);
        Delegate().OnCommit(1, "act\"1");
        Delegate().OnPurchased(0, {"gem", "coin"});
        Delegate().OnPurchased(2, {});
        Delegate().OnGetPoint(0, 120);
        Delegate().OnUsedPoint(3, 20);
        Delegate().OnReview(0);
        Delegate().OnBanner(1);
        Delegate().OnOffer(2);
        Delegate().OnShop(3);
        Delegate().OnSetGUID(4);
        Delegate().OnDeleteUserData(5);
        Delegate().OnReward(6);
    });
    sdk.join();
    const std::vector<SentMessage> expected = {
        {"OfferWall", "OnConnect", "{\"result\":0}"},
        {"OfferWall", "OnCommit", "{\"result\":1,\"action_id\":\"act\\\"1\"}"},
        {"OfferWall", "OnPurchased", "{\"result\":0,\"goods_count\":2,\"goods_id0\":\"gem\",\"goods_id1\":\"coin\"}"},
        {"OfferWall", "OnPurchased", "{\"result\":2,\"goods_count\":0}"},
        {"OfferWall", "OnGetPoint", "{\"result\":0,\"point\":120}"},
        {"OfferWall", "OnUsedPoint", "{\"result\":3,\"point\":20}"},
        {"OfferWall", "OnReview", "{\"result\":0}"},
        {"OfferWall", "OnBannerView", "{\"result\":1}"},
        {"OfferWall", "OnOffer", "{\"result\":2}"},
        {"OfferWall", "OnShop", "{\"result\":3}"},
        {"OfferWall", "OnGUID", "{\"result\":4}"},
        {"OfferWall", "OnDelete", "{\"result\":5}"},
        {"OfferWall", "OnRewardView", "{\"result\":6}"},
    };
    EXPECT_EQ(TakeQueuedMessages(), expected);
}

TEST_F(OfferWallTest, ScreenCallbacksSendTheResultTextAndTheStatusBarCode)
{
    GetOfferWallHostState().statusBarOrientation = 3;
    Delegate().OfferDidAppear();
    Delegate().OfferFailedWithOption();
    Delegate().OfferDidDisappear();
    Delegate().BannerWallDidFinish();
    GetOfferWallHostState().statusBarOrientation = 0;
    Delegate().BannerWallDidFinish();
    const std::vector<SentMessage> expected = {
        {"OfferWall", "OnOffer", "{\"result\":\"2\"}"},
        {"OfferWall", "OnOffer", "{\"result\":\"1\"}"},
        {"OfferWall", "OnOffer", "{\"result\":\"7\"}"},
        {"OfferWall", "OfferWallOfferViewControllerDidDisappear", "2"},
        {"OfferWall", "OfferWallBannerWallViewControllerDidFnish", "2"},
        {"OfferWall", "OfferWallBannerWallViewControllerDidFnish", "-1"},
    };
    EXPECT_EQ(TakeQueuedMessages(), expected);
}

TEST_F(OfferWallTest, OfferWallOrientationsAndOutOfRangeCodes)
{
    struct
    {
        int code, statusBar, orientation, mask;
    } cases[] = {{0, 1, 3, 8},  {1, 3, 1, 2},  {2, 1, 4, 16}, {3, 1, 2, 4},
                 {4, 4, 4, 24}, {4, 1, 3, 24}, {5, 2, 2, 6},  {5, 4, 1, 6}};
    for (const auto& c : cases)
    {
        OfferWallSDK::Shared().Reset();
        GetOfferWallHostState().statusBarOrientation = c.statusBar;
        OfferWallOfferWithTag_("guid-1", c.code, "tag");
        std::vector<OfferWallScreen> screens = OfferWallSDK::Shared().GetPresentedScreens();
        ASSERT_EQ(screens.size(), 1u) << c.code;
        EXPECT_EQ(screens[0].orientation, c.orientation) << c.code;
        EXPECT_EQ(screens[0].orientationMask, c.mask) << c.code;
        EXPECT_EQ(screens[0].guid, "guid-1");
        EXPECT_EQ(screens[0].tag, "tag");
    }
    OfferWallSDK::Shared().Reset();
    for (int code : {6, -1, 1000})
        OfferWallOffer_("guid", code);
    EXPECT_TRUE(OfferWallSDK::Shared().GetPresentedScreens().empty());
    EXPECT_TRUE(TakeQueuedMessages().empty());
}

TEST_F(OfferWallTest, ShopSizesAndBannerWallModes)
{
    GetOfferWallHostState().screenWidth = 320;
    GetOfferWallHostState().screenHeight = 480;
    OfferWallShop_("g", 0);
    OfferWallShop_("g", 1);
    OfferWallShopWithTag_("g", 9, "t");
    EXPECT_EQ(OfferWallSDK::Shared().GetCalls(),
              (std::vector<std::string>{"setDelegate", "shop(root view, g, 320x480)", "shop(root view, g, 480x320)",
                                        "shop(root view, g, 480x320, t)"}));

    struct
    {
        int code;
        bool rotatable;
        int flag, mode;
    } walls[] = {{5, false, 1, 2}, {0, true, 0, 3}, {4, false, 0, 1}, {1, false, 1, 0}, {2, true, 0, 3}};
    for (const auto& w : walls)
    {
        OfferWallSDK::Shared().Reset();
        OfferWallBannerWall2_(w.code, w.rotatable);
        std::vector<OfferWallScreen> screens = OfferWallSDK::Shared().GetPresentedScreens();
        ASSERT_EQ(screens.size(), 1u);
        EXPECT_EQ(screens[0].orientation, w.flag) << w.code;
        EXPECT_EQ(screens[0].mode, w.mode) << w.code;
    }
}

TEST_F(OfferWallTest, AlertMessagesAsAJsonArray)
{
    EXPECT_EQ(TakeText(OfferWallGetAlertMessage_()), "[]");
    OfferWallSDK::Answers& answers = OfferWallSDK::Shared().GetAnswers();
    answers.hasAlerts = true;
    EXPECT_EQ(TakeText(OfferWallGetAlertMessage_()), "[]");
    answers.alerts = {{"Say \"hi\"", "a\nb", "OK"}, {"t", "m/", "b"}};
    EXPECT_EQ(TakeText(OfferWallGetAlertMessage_()),
              "[{\"title\":\"Say \\\"hi\\\"\",\"msg\":\"a\\nb\",\"btn\":\"OK\"},"
              "{\"title\":\"t\",\"msg\":\"m\\/\",\"btn\":\"b\"}]");
}

TEST_F(OfferWallTest, FlagsAnswerOneOnlyForExactlyOne)
{
    OfferWallSDK::Answers& answers = OfferWallSDK::Shared().GetAnswers();
    answers.hasNewOffer = 2;
    answers.adIdFlag = 2;
    EXPECT_EQ(OfferWallHasNewOffer_(), 0);
    EXPECT_EQ(OfferWallHasNewReward_(), 0);
    EXPECT_EQ(OfferWallGetAdIdFlag_(), 1);
    answers.hasNewOffer = 1;
    EXPECT_EQ(OfferWallHasNewOffer_(), 1);
    EXPECT_EQ(OfferWallHasNewReward_(), 1);
}

TEST_F(OfferWallTest, ImagesAreWrittenIntoTheTemporaryFolderOnly)
{
    TemporaryFolder home;
    const std::string previousHome = GetHomeFolder();
    SetHomeFolder(home.Path());
    OfferWallSDK::Answers& answers = OfferWallSDK::Shared().GetAnswers();
    answers.offerImages = {"", std::string("\x89PNG\r\n", 6)};

    EXPECT_EQ(OfferWallGetOfferImage_(0, "offer.png"), 0);
    EXPECT_EQ(OfferWallGetOfferImage_(7, "offer.png"), 0);
    EXPECT_EQ(OfferWallGetOfferImage_(1, "../escape.png"), 0);
    EXPECT_EQ(OfferWallGetOfferImage_(1, "offer.png"), 1);
    const std::string folder = TakeText(OfferWallGetNSTemporaryDirectoryPath_());
    EXPECT_EQ(folder, home.Path() + "/tmp");
    std::ifstream file(folder + "/offer.png", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    EXPECT_EQ(bytes.str(), std::string("\x89PNG\r\n", 6));
    SetHomeFolder(previousHome);
}

TEST_F(OfferWallTest, TheLogNamesCallsWithoutTheUserOrActionIdentifiers)
{
    GetOfferWallHostState().screenWidth = 320;
    GetOfferWallHostState().screenHeight = 480;
    ScopedLogCapture log;
    OfferWallSetGUID_("user-4711");
    OfferWallCommit_("action-0815");
    OfferWallShopWithTag_("user-4711", 0, "tag-x");
    OfferWallReviewWithTag_("tag-x");
    for (const char* name : {"setGUID", "commit", "shop", "review"})
        EXPECT_NE(log.Text().find(std::string("OfferWall SDK: ") + name + "\n"), std::string::npos) << name;
    for (const char* secret : {"user-4711", "action-0815", "tag-x"})
        EXPECT_EQ(log.Text().find(secret), std::string::npos) << secret << " in " << log.Text();
    // The recorder still keeps the whole calls for tests that script the SDK.
    EXPECT_EQ(OfferWallSDK::Shared().GetCalls().back(), "review(tag-x)");
}
