#pragma once

// The offer-wall and reward advertising SDK on Linux: a recorder. Every operation is logged and kept as a line in
// the call list; queries answer from values a test sets; screens (offer wall, shop, banner wall) are recorded as
// presented. Nothing reaches the network. Answers that the SDK gives later (points, purchases, screens that close)
// are the delegate's callbacks, which tests call on any thread, as the SDK would.

#include <mutex>
#include <string>
#include <vector>

class OfferWallManagerDelegate
{
public:
    virtual ~OfferWallManagerDelegate() {}
    virtual void OnConnect(int result) = 0;
    virtual void OnCommit(int result, const std::string& actionId) = 0;
    virtual void OnPurchased(int result, const std::vector<std::string>& goodsIds) = 0;
    virtual void OnGetPoint(int result, int point) = 0;
    virtual void OnUsedPoint(int result, int point) = 0;
    virtual void OnReview(int result) = 0;
    virtual void OnBanner(int result) = 0;
    virtual void OnOffer(int result) = 0;
    virtual void OnShop(int result) = 0;
    virtual void OnSetGUID(int result) = 0;
    virtual void OnDeleteUserData(int result) = 0;
    virtual void OnReward(int result) = 0;
    // The SDK's screens.
    virtual void BannerWallDidFinish() = 0;
    virtual void OfferFailedWithOption() = 0;
    virtual void OfferDidAppear() = 0;
    virtual void OfferDidDisappear() = 0;
};

struct OfferWallAlert
{
    std::string title, msg, btn;
};

// A screen the SDK presented over the root view controller.
struct OfferWallScreen
{
    std::string kind; // "offer", "bannerWall"
    int orientation = 0;
    int orientationMask = 0;
    int mode = -1; // banner wall: rotatable mode, -1 when made without one
    std::string guid;
    std::string tag;
};

class OfferWallSDK
{
public:
    static OfferWallSDK& Shared();

    // Answers of the queries (tests set them).
    struct Answers
    {
        int adIdFlag = 0;
        int bannerFlag = 0, offerFlag = 0, shopFlag = 0, reviewFlag = 0, rewardFlag = 0, bannerWallFlag = 0;
        int debugMode = 0;
        int hasNewOffer = 0;
        int newRewardNum = 0;
        std::string version = "0.0.0";
        std::string offerWallId;
        std::string checkToken;
        bool hasAlerts = false;
        std::vector<OfferWallAlert> alerts;
        // Image bytes (PNG) by index; an empty entry or an index past the end means none.
        std::vector<std::string> offerImages;
        std::vector<std::string> newBadges;
    };
    Answers& GetAnswers() { return m_Answers; }

    void SetDelegate(OfferWallManagerDelegate* delegate);
    OfferWallManagerDelegate* GetDelegate();

    // Records one operation ("connect(a, b, ios-vexil)") and logs it.
    void Record(const std::string& call);
    std::vector<std::string> GetCalls();
    void PresentScreen(const OfferWallScreen& screen);
    std::vector<OfferWallScreen> GetPresentedScreens();
    void Reset();

private:
    std::mutex m_Mutex;
    OfferWallManagerDelegate* m_Delegate = nullptr;
    Answers m_Answers;
    std::vector<std::string> m_Calls;
    std::vector<OfferWallScreen> m_Screens;
};

// What the bridge needs of the application: the status-bar orientation (UIKit's 1 to 4) and the main screen's
// bounds in points. Tests set them.
struct OfferWallHostState
{
    int statusBarOrientation = 1;
    float screenWidth = 320, screenHeight = 480;
};
OfferWallHostState& GetOfferWallHostState();
