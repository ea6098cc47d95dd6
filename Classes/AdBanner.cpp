#include "Classes/AdBanner.h"

#include "Classes/DeferredScriptEvents.h"
#include "Classes/VexilAppController.h"
#include "Platform/AppKit/NotificationCenter.h"

#include <cstdio>

const char* const kVexilViewWillRotate = "kVexilViewWillRotate";
const char* const kVexilViewDidRotate = "kVexilViewDidRotate";

namespace
{
AdPauseHandler s_Pause = nullptr;

void Pause(bool paused)
{
    if (s_Pause)
        s_Pause(paused);
    else
        EngineSetPaused(paused);
}
} // namespace

void SetAdPauseHandler(AdPauseHandler handler)
{
    s_Pause = handler;
}

VexilADBanner::VexilADBanner(const AdSize& parentSize, int placement, int adType)
    : m_View(adType), m_Parent(parentSize), m_BannerLayout(placement)
{
    m_View.SetBoundsSize(parentSize);
    Layout();
    NotificationCenter::Default().AddObserver(this, kVexilViewWillRotate, nullptr,
                                              [this](const Notification&) { OrientationWillChange(); });
    NotificationCenter::Default().AddObserver(this, kVexilViewDidRotate, nullptr,
                                              [this](const Notification&) { OrientationDidChange(); });
}

VexilADBanner::~VexilADBanner()
{
    NotificationCenter::Default().RemoveObserver(this);
}

void VexilADBanner::LayoutBanner(int placement)
{
    m_BannerLayout = placement;
    Layout();
}

void VexilADBanner::PositionForUserLayout(const AdPoint& center)
{
    m_UserLayoutCenter = center;
    Layout();
}

void VexilADBanner::ShowBanner(bool show)
{
    m_View.SetHidden(false);
    m_ShowingBanner = show;
    Layout();
}

void VexilADBanner::SetParentSize(const AdSize& size)
{
    m_Parent = size;
    Layout();
}

float VexilADBanner::LayoutX() const
{
    const float W = m_Parent.width, w = m_View.GetBoundsSize().width;
    if (m_View.GetAdType() != 1)
        return W / 2;
    if (m_BannerLayout == -1 || ((m_BannerLayout >> 2) & 3) == 3)
        return m_UserLayoutCenter.x;
    switch ((m_BannerLayout >> 2) & 3)
    {
        case 0: return w / 2;
        case 1: return W - w / 2;
        default: return W / 2;
    }
}

float VexilADBanner::LayoutY() const
{
    const float H = m_Parent.height, h = m_View.GetBoundsSize().height;
    if (!m_ShowingBanner)
        return H + h;
    if (m_BannerLayout == -1)
        return m_UserLayoutCenter.y;
    const int vertical = m_BannerLayout & (m_View.GetAdType() == 1 ? 3 : 1);
    switch (vertical)
    {
        case 0: return h / 2;
        case 1: return H - h / 2;
        case 2: return H / 2;
        default: return m_UserLayoutCenter.y;
    }
}

void VexilADBanner::Layout()
{
    m_View.SetBoundsSize(m_View.SizeThatFits(m_Parent));
    m_View.SetCenter(AdPoint{LayoutX(), LayoutY()});
}

bool VexilADBanner::BannerViewActionShouldBegin(bool willLeaveApplication)
{
    if (!willLeaveApplication)
        Pause(true);
    return true;
}

void VexilADBanner::BannerViewActionDidFinish()
{
    Pause(false);
    RaiseBannerClicked();
}

void VexilADBanner::BannerViewDidLoadAd()
{
    RaiseBannerLoaded();
}

void VexilADBanner::BannerViewDidFailToReceiveAd(const char* description)
{
    printf("ADBannerView error: %s\n", description ? description : "");
    m_ShowingBanner = false;
    Layout();
}

void VexilADBanner::OrientationWillChange()
{
    m_View.SetHidden(true);
}

void VexilADBanner::OrientationDidChange()
{
    if (m_ShowingBanner)
        m_View.SetHidden(false);
    Layout();
}

VexilInterstitialAd::VexilInterstitialAd(const void* presentController, bool autoReload)
    : m_View(new ADInterstitialAd()), m_PresentController(presentController), m_AutoReload(autoReload)
{
}

void VexilInterstitialAd::Show()
{
    // An advertisement already used and unloaded has nothing to present.
    if (!m_View)
        return;
    Pause(true);
    m_View->PresentFromViewController(m_PresentController);
}

void VexilInterstitialAd::UnloadAD()
{
    m_View.reset();
}

void VexilInterstitialAd::ReloadAD()
{
    UnloadAD();
    m_View.reset(new ADInterstitialAd());
}

void VexilInterstitialAd::InterstitialAdDidFail(const char* description)
{
    printf("ADInterstitialAd error: %s\n", description ? description : "");
    ReloadAD();
}

void VexilInterstitialAd::Finished()
{
    Pause(false);
    if (m_AutoReload)
        ReloadAD();
    else
        UnloadAD();
}

void VexilInterstitialAd::InterstitialAdDidUnload()
{
    Finished();
}

void VexilInterstitialAd::InterstitialAdActionDidFinish()
{
    Finished();
}

void VexilInterstitialAd::InterstitialAdDidLoad()
{
    RaiseInterstitialLoaded();
}
