#pragma once

// Advertising banners and interstitials for the engine: a banner is placed inside a parent view by a placement code
// and moved off screen while hidden; an interstitial is presented from a view controller and optionally replaced
// after use. Both pause the engine while the user interacts with an advertisement and raise the deferred
// advertising events for scripts.

#include "Platform/Ads/Ads.h"

#include <memory>

// What the advertisements pause: the engine (EngineSetPaused) unless a test installs its own.
typedef void (*AdPauseHandler)(bool paused);
void SetAdPauseHandler(AdPauseHandler handler);

// The names of the rotation notifications the banner observes.
extern const char* const kVexilViewWillRotate;
extern const char* const kVexilViewDidRotate;

class VexilADBanner
{
public:
    // placement: -1 manual, else bits 0-1 vertical (0 top, 1 bottom, 2 centre, 3 manual) and bits 2-3 horizontal
    // (0 left, 1 right, 2 centre, 3 manual). adType 1 is a medium rectangle.
    VexilADBanner(const AdSize& parentSize, int placement, int adType = 0);
    ~VexilADBanner();
    VexilADBanner(const VexilADBanner&) = delete;
    VexilADBanner& operator=(const VexilADBanner&) = delete;

    ADBannerView& GetView() { return m_View; }
    bool IsAdVisible() const { return m_ShowingBanner; }

    void LayoutBanner(int placement);
    void PositionForUserLayout(const AdPoint& center);
    void ShowBanner(bool show);
    void SetParentSize(const AdSize& size);

    // The advertising service's calls.
    bool BannerViewActionShouldBegin(bool willLeaveApplication);
    void BannerViewActionDidFinish();
    void BannerViewDidLoadAd();
    void BannerViewDidFailToReceiveAd(const char* description);

    void OrientationWillChange();
    void OrientationDidChange();

private:
    void Layout();
    float LayoutX() const;
    float LayoutY() const;

    ADBannerView m_View;
    AdSize m_Parent;
    AdPoint m_UserLayoutCenter;
    int m_BannerLayout;
    bool m_ShowingBanner = false;
};

class VexilInterstitialAd
{
public:
    VexilInterstitialAd(const void* presentController, bool autoReload);
    ADInterstitialAd* GetView() { return m_View.get(); }

    void Show();
    void UnloadAD();
    void ReloadAD();

    // The advertising service's calls.
    void InterstitialAdDidFail(const char* description);
    void InterstitialAdDidUnload();
    void InterstitialAdActionDidFinish();
    void InterstitialAdDidLoad();

private:
    void Finished();

    std::unique_ptr<ADInterstitialAd> m_View;
    const void* m_PresentController;
    bool m_AutoReload;
};
