#pragma once

// The native side of the offer-wall SDK: a process-wide delegate that turns the SDK's callbacks into plug-in
// messages with JSON texts for the object "OfferWall", and the entry points managed code imports from
// "__Internal". Callbacks may come on any thread; they only queue messages.

#include "Platform/OfferWall/OfferWallSDK.h"

#include <cstdint>
#include <string>

class OfferWallVexilPlugin : public OfferWallManagerDelegate
{
public:
    static OfferWallVexilPlugin& GetInstance();

    // The status-bar orientation 1, 2, 3, 4 as 0, 1, 2, 3; -1 for anything else.
    int GetStatusBarOrientation() const;

    void OnConnect(int result) override;
    void OnCommit(int result, const std::string& actionId) override;
    void OnPurchased(int result, const std::vector<std::string>& goodsIds) override;
    void OnGetPoint(int result, int point) override;
    void OnUsedPoint(int result, int point) override;
    void OnReview(int result) override;
    void OnBanner(int result) override;
    void OnOffer(int result) override;
    void OnShop(int result) override;
    void OnSetGUID(int result) override;
    void OnDeleteUserData(int result) override;
    void OnReward(int result) override;
    void BannerWallDidFinish() override;
    void OfferFailedWithOption() override;
    void OfferDidAppear() override;
    void OfferDidDisappear() override;

private:
    OfferWallVexilPlugin() {}
};

// A JSON string literal of the text: quotes, with ", \, / and the control characters escaped.
std::string JsonQuote(const std::string& text);

// The offer view controller's interface orientation and mask for an orientation code 0 to 5 (the current status
// bar decides codes 4 and 5); false for any other code.
bool OfferWallOrientationForCode(int code, int statusBarOrientation, int* orientation, int* mask);

extern "C" {
void OfferWallAlert_(const char* title, const char* message);
char* OfferWallGetNSTemporaryDirectoryPath_();
void OfferWallInitialize_();
void OfferWallConnect_(const char* consumerKey, const char* secretKey);
void OfferWallConnect2_(const char* consumerKey, const char* secretKey, const char* extra);
void OfferWallAdAlert_();
uint8_t OfferWallGetAdIdFlag_();
void OfferWallSetGUID_(const char* guid);
void OfferWallShowBanner_(int32_t type, float x, float y);
void OfferWallShowBannerWithTag_(int32_t type, float x, float y, const char* tag);
void OfferWallSetBannerEffect_(int32_t effect);
void OfferWallCloseBanner_();
void OfferWallOffer_(const char* guid, int32_t code);
void OfferWallOfferWithTag_(const char* guid, int32_t code, const char* tag);
void OfferWallCloseOffer_();
void OfferWallShop_(const char* guid, int32_t code);
void OfferWallShopWithTag_(const char* guid, int32_t code, const char* tag);
void OfferWallCloseShop_();
void OfferWallGetPurchased_();
void OfferWallCommit_(const char* actionId);
uint8_t OfferWallGetOfferImage_(int32_t index, const char* fileName);
void OfferWallReview_();
void OfferWallReviewWithTag_(const char* tag);
void OfferWallGetPoint_();
void OfferWallUsePoint_(int32_t points);
char* OfferWallGetVersion_();
int32_t OfferWallGetNewRewardNum_();
void OfferWallShowNewRewardLabel_(float x, float y);
void OfferWallSetNewRewardLabelEffect_(int32_t effect);
uint8_t OfferWallGetBannerFlag_();
uint8_t OfferWallGetOfferFlag_();
uint8_t OfferWallGetShopFlag_();
uint8_t OfferWallGetReviewFlag_();
uint8_t OfferWallGetRewardFlag_();
uint8_t OfferWallGetBannerWallFlag_();
char* OfferWallGetOfferWallId_();
char* OfferWallGetCheckToken_();
char* OfferWallGetAlertMessage_();
void OfferWallBackground_();
void OfferWallResume_();
void OfferWallSetDebugMode_(bool debug);
uint8_t OfferWallGetDebugMode_();
void OfferWallDeleteUserData_();
uint8_t OfferWallHasNewReward_();
uint8_t OfferWallHasNewOffer_();
void OfferWallBannerWall_(int32_t code);
void OfferWallBannerWall2_(int32_t code, bool rotatable);
void OfferWallBannerWallWithTag_(int32_t code, bool rotatable, const char* tag);
uint8_t OfferWallGetNewBadge_(int32_t index, const char* fileName);
}
