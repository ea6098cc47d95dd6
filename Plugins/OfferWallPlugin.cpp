#include "Plugins/OfferWallPlugin.h"

#include "Classes/PluginMessageQueue.h"
#include "Platform/Foundation/Foundation.h"
#include "Plugins/GamePlugin.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace
{
const char kReceiver[] = "OfferWall";
const char kPlatformText[] = "ios-vexil";

OfferWallSDK& SDK()
{
    return OfferWallSDK::Shared();
}

std::string Text(const char* text)
{
    return text ? text : "";
}

void SendResult(const char* method, int result)
{
    const std::string json = "{\"result\":" + std::to_string(result) + "}";
    QueueScriptMessage(kReceiver, method, json.c_str());
}

void SendResultText(const char* method, const char* result)
{
    const std::string json = "{\"result\":" + JsonQuote(result) + "}";
    QueueScriptMessage(kReceiver, method, json.c_str());
}

uint8_t ExactlyOne(int value)
{
    return value == 1 ? 1 : 0;
}

std::string Float(float value)
{
    char text[64];
    snprintf(text, sizeof(text), "%g", double(value));
    return text;
}

// The image's PNG bytes written atomically to the temporary folder under the file name; 1 on success.
uint8_t WriteImage(const std::vector<std::string>& images, int32_t index, const char* fileName)
{
    if (index < 0 || size_t(index) >= images.size() || images[size_t(index)].empty())
        return 0;
    const std::string name = Text(fileName);
    // The name is a plain file name: no folder part may leave the temporary folder.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return 0;
    const std::string folder = GetTemporaryFolder();
    if (folder.empty())
        return 0;
    const std::string path = folder + "/" + name;
    const std::string temporary = path + ".part";
    const std::string& bytes = images[size_t(index)];
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return 0;
    bool ok = PlatformWriteAll(fd, bytes.data(), bytes.size());
    ok = (close(fd) == 0) && ok;
    ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        unlink(temporary.c_str());
    return ok ? 1 : 0;
}

void PresentBannerWall(int32_t code, int mode, const char* tag)
{
    OfferWallScreen screen;
    screen.kind = "bannerWall";
    screen.orientation = (code == 0 || code == 2 || code == 4) ? 0 : 1;
    screen.mode = mode;
    if (tag)
        screen.tag = tag;
    SDK().PresentScreen(screen);
}

int BannerWallMode(int32_t code, bool rotatable)
{
    if (code == 4)
        return 1;
    if (code == 5)
        return 2;
    return rotatable ? 3 : 0;
}

void PresentOffer(const char* guid, int32_t code, const char* tag)
{
    int orientation = 0, mask = 0;
    // Codes outside 0 to 5 show nothing and send nothing.
    if (!OfferWallOrientationForCode(code, GetOfferWallHostState().statusBarOrientation, &orientation, &mask))
        return;
    OfferWallScreen screen;
    screen.kind = "offer";
    screen.orientation = orientation;
    screen.orientationMask = mask;
    screen.guid = Text(guid);
    if (tag)
        screen.tag = tag;
    SDK().PresentScreen(screen);
}

void OpenShop(const char* guid, int32_t code, const char* tag)
{
    const OfferWallHostState& host = GetOfferWallHostState();
    float w = host.screenWidth, h = host.screenHeight;
    LogPrintf("screen size w = %f, h = %f\n", double(w), double(h));
    const bool landscape = code == 0 || code == 2 || code == 4;
    const float width = landscape ? w : h;
    const float height = landscape ? h : w;
    std::string call = "shop(root view, " + Text(guid) + ", " + Float(width) + "x" + Float(height);
    if (tag)
        call += ", " + Text(tag);
    SDK().Record(call + ")");
}
} // namespace

std::string JsonQuote(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text)
    {
        switch (c)
        {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '/': out += "\\/"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20)
                {
                    char escape[8];
                    snprintf(escape, sizeof(escape), "\\u%04x", c);
                    out += escape;
                }
                else
                    out += char(c);
        }
    }
    return out + "\"";
}

bool OfferWallOrientationForCode(int code, int statusBar, int* orientation, int* mask)
{
    switch (code)
    {
        case 0: *orientation = 3; *mask = 8; return true;
        case 1: *orientation = 1; *mask = 2; return true;
        case 2: *orientation = 4; *mask = 16; return true;
        case 3: *orientation = 2; *mask = 4; return true;
        case 4: *orientation = statusBar == 4 ? 4 : 3; *mask = 24; return true;
        case 5: *orientation = statusBar == 2 ? 2 : 1; *mask = 6; return true;
        default: return false;
    }
}

OfferWallVexilPlugin& OfferWallVexilPlugin::GetInstance()
{
    // Made once under a lock (the function-local static), never freed.
    static OfferWallVexilPlugin* instance = new OfferWallVexilPlugin();
    return *instance;
}

int OfferWallVexilPlugin::GetStatusBarOrientation() const
{
    const int orientation = GetOfferWallHostState().statusBarOrientation;
    return (orientation >= 1 && orientation <= 4) ? orientation - 1 : -1;
}

void OfferWallVexilPlugin::OnConnect(int result) { SendResult("OnConnect", result); }

void OfferWallVexilPlugin::OnCommit(int result, const std::string& actionId)
{
    const std::string json = "{\"result\":" + std::to_string(result) + ",\"action_id\":" + JsonQuote(actionId) + "}";
    QueueScriptMessage(kReceiver, "OnCommit", json.c_str());
}

void OfferWallVexilPlugin::OnPurchased(int result, const std::vector<std::string>& goodsIds)
{
    std::string json = "{\"result\":" + std::to_string(result) + ",\"goods_count\":" + std::to_string(goodsIds.size());
    for (size_t i = 0; i < goodsIds.size(); ++i)
        json += ",\"goods_id" + std::to_string(i) + "\":" + JsonQuote(goodsIds[i]);
    json += "}";
    QueueScriptMessage(kReceiver, "OnPurchased", json.c_str());
}

void OfferWallVexilPlugin::OnGetPoint(int result, int point)
{
    const std::string json = "{\"result\":" + std::to_string(result) + ",\"point\":" + std::to_string(point) + "}";
    QueueScriptMessage(kReceiver, "OnGetPoint", json.c_str());
}

void OfferWallVexilPlugin::OnUsedPoint(int result, int point)
{
    const std::string json = "{\"result\":" + std::to_string(result) + ",\"point\":" + std::to_string(point) + "}";
    QueueScriptMessage(kReceiver, "OnUsedPoint", json.c_str());
}

void OfferWallVexilPlugin::OnReview(int result) { SendResult("OnReview", result); }
void OfferWallVexilPlugin::OnBanner(int result) { SendResult("OnBannerView", result); }
void OfferWallVexilPlugin::OnOffer(int result) { SendResult("OnOffer", result); }
void OfferWallVexilPlugin::OnShop(int result) { SendResult("OnShop", result); }
void OfferWallVexilPlugin::OnSetGUID(int result) { SendResult("OnGUID", result); }
void OfferWallVexilPlugin::OnDeleteUserData(int result) { SendResult("OnDelete", result); }
void OfferWallVexilPlugin::OnReward(int result) { SendResult("OnRewardView", result); }

void OfferWallVexilPlugin::BannerWallDidFinish()
{
    const std::string code = std::to_string(GetStatusBarOrientation());
    QueueScriptMessage(kReceiver, "OfferWallBannerWallViewControllerDidFnish", code.c_str());
}

void OfferWallVexilPlugin::OfferFailedWithOption()
{
    SendResultText("OnOffer", "1");
}

void OfferWallVexilPlugin::OfferDidAppear()
{
    LogPrintf("offerwallOfferViewControllerDidAppear\n");
    SendResultText("OnOffer", "2");
}

void OfferWallVexilPlugin::OfferDidDisappear()
{
    LogPrintf("offerwallOfferViewControllerDidDisappear\n");
    SendResultText("OnOffer", "7");
    const std::string code = std::to_string(GetStatusBarOrientation());
    QueueScriptMessage(kReceiver, "OfferWallOfferViewControllerDidDisappear", code.c_str());
}

extern "C" {

void OfferWallAlert_(const char* title, const char* message)
{
    SDK().Record("alert(" + Text(title) + ", " + Text(message) + ", OK)");
}

char* OfferWallGetNSTemporaryDirectoryPath_()
{
    return CopyNativeText(GetTemporaryFolder().c_str());
}

void OfferWallInitialize_()
{
    SDK().SetDelegate(&OfferWallVexilPlugin::GetInstance());
    SDK().Record("setDelegate");
}

void OfferWallConnect_(const char* consumerKey, const char* secretKey)
{
    // Keys are credentials: the record names the call, not them.
    (void)consumerKey;
    (void)secretKey;
    SDK().Record(std::string("connect(<consumer key>, <secret key>, ") + kPlatformText + ")");
}

void OfferWallConnect2_(const char* consumerKey, const char* secretKey, const char* extra)
{
    SDK().Record(std::string("connect(<consumer key>, <secret key>, ") + kPlatformText + ", " + Text(extra) + ")");
}

void OfferWallAdAlert_() { SDK().Record("adAlert"); }

uint8_t OfferWallGetAdIdFlag_()
{
    SDK().Record("getAdIdFlag");
    return SDK().GetAnswers().adIdFlag != 0 ? 1 : 0;
}

void OfferWallSetGUID_(const char* guid) { SDK().Record("setGUID(" + Text(guid) + ")"); }

void OfferWallShowBanner_(int32_t type, float x, float y)
{
    SDK().Record("showBanner(root view, " + std::to_string(type) + ", " + Float(x) + ", " + Float(y) + ")");
}

void OfferWallShowBannerWithTag_(int32_t type, float x, float y, const char* tag)
{
    SDK().Record("showBanner(root view, " + std::to_string(type) + ", " + Float(x) + ", " + Float(y) + ", " +
                 Text(tag) + ")");
}

void OfferWallSetBannerEffect_(int32_t effect) { SDK().Record("setBannerEffect(" + std::to_string(effect) + ")"); }
void OfferWallCloseBanner_() { SDK().Record("closeBanner"); }
void OfferWallOffer_(const char* guid, int32_t code) { PresentOffer(guid, code, nullptr); }
void OfferWallOfferWithTag_(const char* guid, int32_t code, const char* tag) { PresentOffer(guid, code, tag ? tag : ""); }
void OfferWallCloseOffer_() { SDK().Record("closeOffer"); }
void OfferWallShop_(const char* guid, int32_t code) { OpenShop(guid, code, nullptr); }
void OfferWallShopWithTag_(const char* guid, int32_t code, const char* tag) { OpenShop(guid, code, tag ? tag : ""); }
void OfferWallCloseShop_() { SDK().Record("closeShop"); }
void OfferWallGetPurchased_() { SDK().Record("getPurchased"); }
void OfferWallCommit_(const char* actionId) { SDK().Record("commit(" + Text(actionId) + ")"); }

uint8_t OfferWallGetOfferImage_(int32_t index, const char* fileName)
{
    SDK().Record("getOfferImage(" + std::to_string(index) + ")");
    return WriteImage(SDK().GetAnswers().offerImages, index, fileName);
}

void OfferWallReview_() { SDK().Record("review"); }
void OfferWallReviewWithTag_(const char* tag) { SDK().Record("review(" + Text(tag) + ")"); }
void OfferWallGetPoint_() { SDK().Record("getPoint"); }
void OfferWallUsePoint_(int32_t points) { SDK().Record("usePoint(" + std::to_string(points) + ")"); }

char* OfferWallGetVersion_()
{
    SDK().Record("getVersion");
    return CopyNativeText(SDK().GetAnswers().version.c_str());
}

int32_t OfferWallGetNewRewardNum_()
{
    SDK().Record("getNewRewardNum");
    return SDK().GetAnswers().newRewardNum;
}

void OfferWallShowNewRewardLabel_(float x, float y)
{
    SDK().Record("showNewRewardLabel(root view, " + Float(x) + ", " + Float(y) + ")");
}

void OfferWallSetNewRewardLabelEffect_(int32_t effect)
{
    SDK().Record("setNewRewardLabelEffect(" + std::to_string(effect) + ")");
}

uint8_t OfferWallGetBannerFlag_() { return ExactlyOne(SDK().GetAnswers().bannerFlag); }
uint8_t OfferWallGetOfferFlag_() { return ExactlyOne(SDK().GetAnswers().offerFlag); }
uint8_t OfferWallGetShopFlag_() { return ExactlyOne(SDK().GetAnswers().shopFlag); }
uint8_t OfferWallGetReviewFlag_() { return ExactlyOne(SDK().GetAnswers().reviewFlag); }
uint8_t OfferWallGetRewardFlag_() { return ExactlyOne(SDK().GetAnswers().rewardFlag); }
uint8_t OfferWallGetBannerWallFlag_() { return ExactlyOne(SDK().GetAnswers().bannerWallFlag); }

char* OfferWallGetOfferWallId_()
{
    return CopyNativeText(SDK().GetAnswers().offerWallId.c_str());
}

char* OfferWallGetCheckToken_()
{
    return CopyNativeText(SDK().GetAnswers().checkToken.c_str());
}

char* OfferWallGetAlertMessage_()
{
    const OfferWallSDK::Answers& answers = SDK().GetAnswers();
    if (!answers.hasAlerts)
        return CopyNativeText("[]");
    std::string text = "[";
    for (size_t i = 0; i < answers.alerts.size(); ++i)
    {
        const OfferWallAlert& alert = answers.alerts[i];
        text += i == 0 ? "{" : ",{";
        text += "\"title\":" + JsonQuote(alert.title) + ",\"msg\":" + JsonQuote(alert.msg) +
                ",\"btn\":" + JsonQuote(alert.btn) + "}";
    }
    text += "]";
    LogPrintf("OfferWallGetAlertMssage_:%s\n", text.c_str());
    return CopyNativeText(text.c_str());
}

void OfferWallBackground_()
{
    SDK().Record("closeBanner");
    SDK().Record("background");
}

void OfferWallResume_() { SDK().Record("resume"); }
void OfferWallSetDebugMode_(bool debug) { SDK().Record(std::string("setDebugMode(") + (debug ? "1" : "0") + ")"); }
uint8_t OfferWallGetDebugMode_() { return ExactlyOne(SDK().GetAnswers().debugMode); }
void OfferWallDeleteUserData_() { SDK().Record("deleteUserData"); }
uint8_t OfferWallHasNewReward_() { return ExactlyOne(SDK().GetAnswers().hasNewOffer); }
uint8_t OfferWallHasNewOffer_() { return ExactlyOne(SDK().GetAnswers().hasNewOffer); }
void OfferWallBannerWall_(int32_t code) { PresentBannerWall(code, -1, nullptr); }
void OfferWallBannerWall2_(int32_t code, bool rotatable) { PresentBannerWall(code, BannerWallMode(code, rotatable), nullptr); }

void OfferWallBannerWallWithTag_(int32_t code, bool rotatable, const char* tag)
{
    PresentBannerWall(code, BannerWallMode(code, rotatable), tag ? tag : "");
}

uint8_t OfferWallGetNewBadge_(int32_t index, const char* fileName)
{
    SDK().Record("getNewBadge(" + std::to_string(index) + ")");
    return WriteImage(SDK().GetAnswers().newBadges, index, fileName);
}

} // extern "C"
