// Advertising banner placement and interstitials, the full-window web page and the header dictionary.
#include "Classes/AdBanner.h"
#include "Classes/DeferredScriptEvents.h"
#include "Classes/Tests/LogCapture.h"
#include "Classes/URLServices.h"
#include "Platform/AppKit/NotificationCenter.h"

#include <gtest/gtest.h>

namespace
{
std::vector<bool> s_Pauses;
void RecordPause(bool paused)
{
    s_Pauses.push_back(paused);
}

std::vector<std::string> s_Events;
void RecordEvent(const char* className, const char* methodName)
{
    s_Events.push_back(std::string(className) + "." + methodName);
}

std::string Centre(VexilADBanner& banner)
{
    const AdPoint& c = banner.GetView().GetCenter();
    char text[64];
    snprintf(text, sizeof(text), "%g,%g", c.x, c.y);
    return text;
}
} // namespace

TEST(AdBanner, PlacementOfStandardBannersAndMediumRectangles)
{
    struct
    {
        int adType, placement;
        bool shown;
        const char* centre;
    } cases[] = {
        {0, 1, true, "160,455"},   // bottom
        {0, 1, false, "160,530"},  // hidden: below the parent
        {0, 0, true, "160,25"},    // top
        {0, 2, true, "160,25"},    // a standard banner reads only bit 0
        {0, 12, true, "160,25"},   // and is always centred horizontally
        {1, 10, true, "160,240"},  // medium rectangle, both fields centre
        {1, 1 | (1 << 2), true, "170,355"},   // bottom right
        {1, 0, true, "150,125"},   // top left
    };
    for (const auto& c : cases)
    {
        VexilADBanner banner(AdSize{320, 480}, c.placement, c.adType);
        banner.ShowBanner(c.shown);
        EXPECT_EQ(Centre(banner), c.centre) << c.adType << " " << c.placement;
    }
    VexilADBanner manual(AdSize{320, 480}, -1, 1);
    manual.ShowBanner(true);
    manual.PositionForUserLayout(AdPoint{40, 60});
    EXPECT_EQ(Centre(manual), "40,60");
}

TEST(AdBanner, RotationHidesTheBannerAndAFailedLoadMovesItAway)
{
    VexilADBanner banner(AdSize{320, 480}, 1);
    banner.ShowBanner(true);
    NotificationCenter::Default().Post(kVexilViewWillRotate);
    EXPECT_TRUE(banner.GetView().IsHidden());
    NotificationCenter::Default().Post(kVexilViewDidRotate);
    EXPECT_FALSE(banner.GetView().IsHidden());

    banner.BannerViewDidFailToReceiveAd("no fill");
    EXPECT_FALSE(banner.IsAdVisible());
    EXPECT_EQ(Centre(banner), "160,530");
    NotificationCenter::Default().Post(kVexilViewWillRotate);
    NotificationCenter::Default().Post(kVexilViewDidRotate);
    EXPECT_TRUE(banner.GetView().IsHidden());
}

TEST(AdBanner, InteractionPausesTheEngineAndRaisesTheEvents)
{
    SetAdPauseHandler(RecordPause);
    s_Pauses.clear();
    VexilADBanner banner(AdSize{320, 480}, 1);
    EXPECT_TRUE(banner.BannerViewActionShouldBegin(true));
    EXPECT_TRUE(banner.BannerViewActionShouldBegin(false));
    banner.BannerViewActionDidFinish();
    banner.BannerViewDidLoadAd();
    EXPECT_EQ(s_Pauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(IsDeferredScriptEventRaised(kDeferredBannerClicked));
    EXPECT_TRUE(IsDeferredScriptEventRaised(kDeferredBannerLoaded));

    s_Pauses.clear();
    VexilInterstitialAd reloading(nullptr, true);
    const int first = reloading.GetView()->GetSerial();
    reloading.Show();
    EXPECT_EQ(reloading.GetView()->GetPresentCount(), 1);
    reloading.InterstitialAdActionDidFinish();
    ASSERT_NE(reloading.GetView(), nullptr);
    EXPECT_NE(reloading.GetView()->GetSerial(), first);
    reloading.InterstitialAdDidLoad();
    EXPECT_TRUE(IsDeferredScriptEventRaised(kDeferredInterstitialLoaded));

    VexilInterstitialAd once(nullptr, false);
    once.Show();
    once.InterstitialAdDidUnload();
    EXPECT_EQ(once.GetView(), nullptr);
    once.Show();  // nothing left to present
    EXPECT_EQ(s_Pauses, (std::vector<bool>{true, false, true, false}));
    SetAdPauseHandler(nullptr);

    // The raised events reach their managed methods once, in the next dispatch.
    s_Events.clear();
    SetDeferredScriptEventInvoker(RecordEvent);
    DispatchDeferredScriptEvents();
    SetDeferredScriptEventInvoker(nullptr);
    EXPECT_EQ(s_Events, (std::vector<std::string>{"VexilEngine.ADBannerView.FireBannerWasClicked",
                                                  "VexilEngine.ADBannerView.FireBannerWasLoaded",
                                                  "VexilEngine.ADInterstitialAd.FireInterstitialWasLoaded"}));
}

TEST(URLServices, WebPageWithCloseButtonAndHeaderDictionary)
{
    WebViewController controller;
    EXPECT_EQ(controller.GetWebView().GetFrame().y, 16);
    EXPECT_EQ(controller.GetWebView().GetFrame().height, 432);
    controller.Load("https://example.com/help");
    EXPECT_TRUE(controller.IsCloseButtonShown());
    EXPECT_FALSE(WebViewController::IsStatusBarHidden());
    EXPECT_EQ(controller.GetWebView().GetCurrentURL(), "https://example.com/help");
    controller.DidFailLoad("offline");
    EXPECT_EQ(controller.GetShownHTML(),
              "<html><center><font size=+5 color='red'>An error occurred:<br>offline</font></center></html>");

    plist_t empty = DictionaryFromStringMap({});
    EXPECT_EQ(plist_dict_get_size(empty), 0u);
    plist_free(empty);
    plist_t headers = DictionaryFromStringMap({{"Content-Type", "text/xml"}, {"X-Id", "7"}});
    EXPECT_EQ(plist_dict_get_size(headers), 2u);
    char* value = nullptr;
    plist_get_string_val(plist_dict_get_item(headers, "X-Id"), &value);
    EXPECT_STREQ(value, "7");
    free(value);
    plist_free(headers);
}
