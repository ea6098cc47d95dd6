#include "Classes/ProgramEntry.h"

// The native entry points that managed code imports from "__Internal", in registration order: the audio-and-movie
// middleware's engine plug-in (its functions come with its stand-in library, which lists its own entries), the
// offer-wall bridge, the game's own plug-in functions, the advertising-measurement SDK and the web view plug-in.
// The functions are referenced weakly: a library that is not part of the build leaves its entries null, and the
// start-up check skips them.

extern "C" {
void OfferWallGetNSTemporaryDirectoryPath_() __attribute__((weak));
void OfferWallInitialize_() __attribute__((weak));
void OfferWallConnect_() __attribute__((weak));
void OfferWallConnect2_() __attribute__((weak));
void OfferWallAdAlert_() __attribute__((weak));
void OfferWallGetAdIdFlag_() __attribute__((weak));
void OfferWallSetGUID_() __attribute__((weak));
void OfferWallShowBanner_() __attribute__((weak));
void OfferWallShowBannerWithTag_() __attribute__((weak));
void OfferWallSetBannerEffect_() __attribute__((weak));
void OfferWallCloseBanner_() __attribute__((weak));
void OfferWallOffer_() __attribute__((weak));
void OfferWallOfferWithTag_() __attribute__((weak));
void OfferWallCloseOffer_() __attribute__((weak));
void OfferWallShop_() __attribute__((weak));
void OfferWallShopWithTag_() __attribute__((weak));
void OfferWallCloseShop_() __attribute__((weak));
void OfferWallGetPurchased_() __attribute__((weak));
void OfferWallCommit_() __attribute__((weak));
void OfferWallGetOfferImage_() __attribute__((weak));
void OfferWallReview_() __attribute__((weak));
void OfferWallReviewWithTag_() __attribute__((weak));
void OfferWallGetPoint_() __attribute__((weak));
void OfferWallUsePoint_() __attribute__((weak));
void OfferWallGetVersion_() __attribute__((weak));
void OfferWallGetNewRewardNum_() __attribute__((weak));
void OfferWallShowNewRewardLabel_() __attribute__((weak));
void OfferWallSetNewRewardLabelEffect_() __attribute__((weak));
void OfferWallGetBannerFlag_() __attribute__((weak));
void OfferWallGetOfferFlag_() __attribute__((weak));
void OfferWallGetShopFlag_() __attribute__((weak));
void OfferWallGetReviewFlag_() __attribute__((weak));
void OfferWallGetRewardFlag_() __attribute__((weak));
void OfferWallGetBannerWallFlag_() __attribute__((weak));
void OfferWallGetOfferWallId_() __attribute__((weak));
void OfferWallGetCheckToken_() __attribute__((weak));
void OfferWallGetAlertMessage_() __attribute__((weak));
void OfferWallBackground_() __attribute__((weak));
void OfferWallResume_() __attribute__((weak));
void OfferWallSetDebugMode_() __attribute__((weak));
void OfferWallGetDebugMode_() __attribute__((weak));
void OfferWallDeleteUserData_() __attribute__((weak));
void OfferWallHasNewReward_() __attribute__((weak));
void OfferWallHasNewOffer_() __attribute__((weak));
void OfferWallBannerWall_() __attribute__((weak));
void OfferWallBannerWall2_() __attribute__((weak));
void OfferWallBannerWallWithTag_() __attribute__((weak));
void OfferWallGetNewBadge_() __attribute__((weak));
void OfferWallAlert_() __attribute__((weak));
void KrelInitialize_() __attribute__((weak));
void StartTitle_() __attribute__((weak));
void NotifyToCAR_() __attribute__((weak));
void GetByteCount_() __attribute__((weak));
void CopyClipboard_() __attribute__((weak));
void GetClipboard_() __attribute__((weak));
void GetDeviceID_() __attribute__((weak));
void GetKeyChain_() __attribute__((weak));
void SetKeyChain_() __attribute__((weak));
void _setConfig() __attribute__((weak));
void _track() __attribute__((weak));
void _event() __attribute__((weak));
void _eventWithMemberId() __attribute__((weak));
void _addCourse() __attribute__((weak));
void _changeCourse() __attribute__((weak));
void _removeCourse() __attribute__((weak));
void _getBrowserUrl() __attribute__((weak));
void _getDeviceId() __attribute__((weak));
void _WebViewPlugin_Init() __attribute__((weak));
void _WebViewPlugin_Destroy() __attribute__((weak));
void _WebViewPlugin_SetMargins() __attribute__((weak));
void _WebViewPlugin_SetVisibility() __attribute__((weak));
void _WebViewPlugin_SetNoticeURL() __attribute__((weak));
void _WebViewPlugin_LoadURL() __attribute__((weak));
void _WebViewPlugin_EvaluateJS() __attribute__((weak));
void _WebViewPlugin_SetFrame() __attribute__((weak));
}

namespace
{
#define VEXIL_ENTRY(family, name) {#name, reinterpret_cast<const void*>(&name), family}

const NativeEntryPoint kEntryPoints[] = {
    VEXIL_ENTRY("offer-wall bridge", OfferWallGetNSTemporaryDirectoryPath_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallInitialize_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallConnect_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallConnect2_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallAdAlert_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallGetAdIdFlag_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallSetGUID_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallShowBanner_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallShowBannerWithTag_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallSetBannerEffect_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallCloseBanner_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallOffer_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallOfferWithTag_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallCloseOffer_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallShop_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallShopWithTag_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallCloseShop_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallGetPurchased_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallCommit_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallGetOfferImage_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallReview_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallReviewWithTag_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallGetPoint_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallUsePoint_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallGetVersion_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallGetNewRewardNum_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallShowNewRewardLabel_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallSetNewRewardLabelEffect_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallGetBannerFlag_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallGetOfferFlag_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallGetShopFlag_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallGetReviewFlag_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallGetRewardFlag_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallGetBannerWallFlag_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallGetOfferWallId_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallGetCheckToken_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallGetAlertMessage_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallBackground_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallResume_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallSetDebugMode_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallGetDebugMode_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallDeleteUserData_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallHasNewReward_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallHasNewOffer_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallBannerWall_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallBannerWall2_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallBannerWallWithTag_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallGetNewBadge_),
    VEXIL_ENTRY("offer-wall bridge", OfferWallAlert_),
    VEXIL_ENTRY("game plug-in", KrelInitialize_),
    VEXIL_ENTRY("game plug-in", StartTitle_),
    VEXIL_ENTRY("game plug-in", NotifyToCAR_),
    VEXIL_ENTRY("game plug-in", GetByteCount_),
    VEXIL_ENTRY("game plug-in", CopyClipboard_),
    VEXIL_ENTRY("game plug-in", GetClipboard_),
    VEXIL_ENTRY("game plug-in", GetDeviceID_),
    VEXIL_ENTRY("game plug-in", GetKeyChain_),
    VEXIL_ENTRY("game plug-in", SetKeyChain_),
    VEXIL_ENTRY("measurement SDK", _setConfig),
    VEXIL_ENTRY("measurement SDK", _track),
    VEXIL_ENTRY("measurement SDK", _event),
    VEXIL_ENTRY("measurement SDK", _eventWithMemberId),
    VEXIL_ENTRY("measurement SDK", _addCourse),
    VEXIL_ENTRY("measurement SDK", _changeCourse),
    VEXIL_ENTRY("measurement SDK", _removeCourse),
    VEXIL_ENTRY("measurement SDK", _getBrowserUrl),
    VEXIL_ENTRY("measurement SDK", _getDeviceId),
    VEXIL_ENTRY("web view plug-in", _WebViewPlugin_Init),
    VEXIL_ENTRY("web view plug-in", _WebViewPlugin_Destroy),
    VEXIL_ENTRY("web view plug-in", _WebViewPlugin_SetMargins),
    VEXIL_ENTRY("web view plug-in", _WebViewPlugin_SetVisibility),
    VEXIL_ENTRY("web view plug-in", _WebViewPlugin_SetNoticeURL),
    VEXIL_ENTRY("web view plug-in", _WebViewPlugin_LoadURL),
    VEXIL_ENTRY("web view plug-in", _WebViewPlugin_EvaluateJS),
    VEXIL_ENTRY("web view plug-in", _WebViewPlugin_SetFrame),
};

#undef VEXIL_ENTRY
} // namespace

size_t GetNativeEntryPointCount()
{
    return sizeof(kEntryPoints) / sizeof(kEntryPoints[0]);
}

const NativeEntryPoint& GetNativeEntryPoint(size_t index)
{
    return kEntryPoints[index < GetNativeEntryPointCount() ? index : 0];
}
