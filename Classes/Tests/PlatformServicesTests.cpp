// Deferred script events, the copy buffer, MD5, notification services and the render delegates.
#include "Classes/DeferredScriptEvents.h"
#include "Classes/NotificationServices.h"
#include "Classes/PlatformBridge.h"
#include "Classes/RenderPluginDelegate.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/NotificationCenter.h"
#include "Platform/AppKit/RunLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> s_Invoked;
void RecordInvocation(const char* className, const char* methodName)
{
    s_Invoked.push_back(std::string(className) + "." + methodName);
}
} // namespace

TEST(DeferredScriptEvents, DispatchInFlagOrderOncePerRaise)
{
    SetDeferredScriptEventInvoker(RecordInvocation);
    s_Invoked.clear();
    RaiseInterstitialLoaded();
    RaiseDisplaysUpdated();
    RaiseDisplaysUpdated();
    EXPECT_TRUE(IsDeferredScriptEventRaised(kDeferredDisplaysUpdated));
    DispatchDeferredScriptEvents();
    EXPECT_EQ(s_Invoked, (std::vector<std::string>{"VexilEngine.Display.FireDisplaysUpdated",
                                                  "VexilEngine.ADInterstitialAd.FireInterstitialWasLoaded"}));
    EXPECT_FALSE(IsDeferredScriptEventRaised(kDeferredDisplaysUpdated));
    s_Invoked.clear();
    RaiseBannerClicked();
    RaiseBannerLoaded();
    DispatchDeferredScriptEvents();
    DispatchDeferredScriptEvents();
    EXPECT_EQ(s_Invoked, (std::vector<std::string>{"VexilEngine.ADBannerView.FireBannerWasClicked",
                                                  "VexilEngine.ADBannerView.FireBannerWasLoaded"}));
    SetDeferredScriptEventInvoker(nullptr);
}

TEST(DeferredScriptEvents, CopyBufferKeepsItsText)
{
    SetSystemCopyBuffer("日本語 text");
    EXPECT_EQ(GetSystemCopyBuffer(), "日本語 text");
    SetSystemCopyBuffer("");
    EXPECT_EQ(GetSystemCopyBuffer(), "");
}

TEST(DeferredScriptEvents, MD5MatchesTheReferenceVectors)
{
    struct Case
    {
        const char* input;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases)
    {
        uint8_t digest[kMD5DigestLength];
        ASSERT_TRUE(ComputeMD5(c.input, strlen(c.input), digest));
        EXPECT_EQ(BytesToHexLower(digest, kMD5DigestLength), c.digest) << c.input;
    }
}

namespace
{
plist_t ParseXml(const std::string& xml)
{
    plist_t root = nullptr;
    plist_from_xml(xml.data(), uint32_t(xml.size()), &root);
    return root;
}

std::string Dict(const std::string& body)
{
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}
} // namespace

TEST(NotificationServices, RemotePayloadsAreParsedAsTheServiceSendsThem)
{
    struct Case
    {
        const char* name;
        std::string payload;
        std::string body;
        bool showView;
        int badge;
        std::string sound;
        std::vector<std::string> userInfoKeys;
    } cases[] = {
        {"plain alert", Dict("<key>aps</key><dict><key>alert</key><string>Hello</string></dict>"), "Hello", true, 0,
         "", {}},
        {"alert dictionary without show-view",
         Dict("<key>aps</key><dict><key>alert</key><dict><key>body</key><string>B</string></dict>"
              "<key>badge</key><integer>3</integer><key>sound</key><string>ding.caf</string></dict>"),
         "B", true, 3, "ding.caf", {}},
        {"show-view false",
         Dict("<key>aps</key><dict><key>alert</key><dict><key>body</key><string>C</string>"
              "<key>show-view</key><false/></dict></dict><key>quest</key><integer>12</integer>"),
         "C", false, 0, "", {"quest"}},
        {"no aps", Dict("<key>a</key><string>x</string><key>b</key><integer>1</integer>"), "", true, 0, "",
         {"a", "b"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        plist_t payload = ParseXml(c.payload);
        ASSERT_NE(payload, nullptr);
        RemoteNotificationRecord record = ParseRemoteNotification(payload);
        plist_free(payload);
        EXPECT_EQ(record.alertBody, c.body);
        EXPECT_EQ(record.showView, c.showView);
        EXPECT_EQ(record.badge, c.badge);
        EXPECT_EQ(record.soundName, c.sound);
        std::vector<std::string> keys;
        if (record.userInfo)
        {
            for (const std::string& key : c.userInfoKeys)
                if (plist_dict_get_item(record.userInfo, key.c_str()))
                    keys.push_back(key);
            EXPECT_EQ(plist_dict_get_size(record.userInfo), c.userInfoKeys.size());
        }
        EXPECT_EQ(keys, c.userInfoKeys);
        EXPECT_EQ(record.userInfo == nullptr, c.userInfoKeys.empty());
    }
}

TEST(NotificationServices, TokenAndErrorFollowTheRegistration)
{
    ResetNotificationServices();
    std::vector<uint8_t> token;
    EXPECT_FALSE(GetDeviceToken(token));
    EXPECT_TRUE(GetRegistrationError().empty());

    StoreDeviceToken({1, 2, 3});
    ASSERT_TRUE(GetDeviceToken(token));
    EXPECT_EQ(token, (std::vector<uint8_t>{1, 2, 3}));
    StoreRegistrationError(nullptr);
    EXPECT_EQ(GetRegistrationError(), "unknown error");

    // A new request clears both; there is no push service here, so it fails on the next turn.
    struct Delegate : ApplicationDelegate
    {
        void DidFailToRegisterForRemoteNotifications(const std::string& error) override
        {
            StoreRegistrationError(error.c_str());
        }
    } delegate;
    Application::Shared().ResetForTests();
    Application::Shared().SetDelegate(&delegate);
    RegisterForRemoteNotifications(7);
    EXPECT_FALSE(GetDeviceToken(token));
    EXPECT_TRUE(GetRegistrationError().empty());
    while (RunLoop::Main().RunOnce(false))
    {
    }
    EXPECT_EQ(GetRegistrationError(), Application::RemoteNotificationsUnavailableText());
    Application::Shared().ResetForTests();
    ResetNotificationServices();
}

TEST(NotificationServices, NotificationsAreKeptInArrivalOrderAndCalendarsMapBothWays)
{
    ResetNotificationServices();
    plist_t local = ParseXml(Dict("<key>alertBody</key><string>one</string>"));
    RecordLocalNotification(local);
    plist_free(local);
    ASSERT_EQ(GetLocalNotificationCount(), 1u);
    char* text = nullptr;
    plist_get_string_val(plist_dict_get_item(GetLocalNotification(0), "alertBody"), &text);
    EXPECT_STREQ(text, "one");
    free(text);

    plist_t remote = ParseXml(Dict("<key>aps</key><dict><key>alert</key><string>r</string></dict>"));
    RecordRemoteNotification(remote);
    plist_free(remote);
    ASSERT_EQ(GetRemoteNotificationCount(), 1u);
    EXPECT_EQ(GetRemoteNotification(0)->alertBody, "r");

    EXPECT_STREQ(CalendarIdentifierForIndex(0), "gregorian");
    EXPECT_EQ(CalendarIndexForIdentifier("japanese"), 6);
    EXPECT_EQ(CalendarIdentifierForIndex(11), nullptr);
    EXPECT_EQ(CalendarIndexForIdentifier("lunar"), -1);
    ResetNotificationServices();
}

namespace
{
// A responder that answers a chosen set of selectors and records what it gets.
struct Recorder : RenderPluginResponder
{
    std::vector<RenderPluginSelector> answers;
    std::vector<std::string> calls;
    bool RespondsToSelector(RenderPluginSelector s) const override
    {
        return std::find(answers.begin(), answers.end(), s) != answers.end();
    }
    void PerformSelector(RenderPluginSelector s, void* argument) override
    {
        calls.push_back(std::string(RenderPluginSelectorName(s)) +
                        (s == kSelOnOrientationChange ? std::to_string(reinterpret_cast<intptr_t>(argument)) : ""));
    }
};
} // namespace

TEST(RenderPluginDelegates, CallbacksReachOnlyDelegatesThatAnswerThem)
{
    SetRenderDelegate(nullptr);
    CallRenderDelegate(kSelOnFrameResolved); // no delegate: nothing happens
    CallRenderDelegateWithArg(kSelOnOrientationChange, reinterpret_cast<void*>(3));

    Recorder onlyFrame;
    onlyFrame.answers = {kSelOnFrameResolved};
    SetRenderDelegate(&onlyFrame);
    CallRenderDelegate(kSelOnFrameResolved);
    CallRenderDelegate(kSelOnAfterMainDisplaySurfaceRecreate);
    CallRenderDelegateWithArg(kSelOnOrientationChange, reinterpret_cast<void*>(3));
    EXPECT_EQ(onlyFrame.calls, (std::vector<std::string>{"onFrameResolved"}));

    Recorder orientation, other;
    orientation.answers = {kSelOnOrientationChange};
    other.answers = {kSelOnFrameResolved};
    RenderPluginArrayDelegate array;
    array.SetDelegateArray({&orientation, &other});
    SetRenderDelegate(&array);
    CallRenderDelegateWithArg(kSelOnOrientationChange, reinterpret_cast<void*>(4));
    EXPECT_EQ(orientation.calls, (std::vector<std::string>{"onOrientationChange:4"}));
    EXPECT_TRUE(other.calls.empty());
    SetRenderDelegate(nullptr);
}

TEST(RenderPluginDelegates, ListenersObserveOnlyTheNotificationsTheyAnswer)
{
    Recorder listener;
    listener.answers = {kSelWillTerminate};
    size_t before = NotificationCenter::Default().GetObserverCount(kApplicationWillTerminateNotification);
    RegisterLifecycleListener(&listener);
    EXPECT_EQ(NotificationCenter::Default().GetObserverCount(kApplicationWillTerminateNotification), before + 1);
    NotificationCenter::Default().Post(kApplicationDidBecomeActiveNotification);
    NotificationCenter::Default().Post(kApplicationWillTerminateNotification);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"willTerminate:"}));
    NotificationCenter::Default().RemoveObserver(&listener);

    // The base delegate keeps the surface it is given and registers itself (it answers no listener selector).
    RenderPluginDelegate base;
    int surface = 0;
    base.PerformSelector(kSelMainDisplayInited, &surface);
    EXPECT_EQ(static_cast<void*>(base.GetMainDisplaySurface()), static_cast<void*>(&surface));
}

TEST(PlatformBridge, AnswersWithoutEngineManagersAndForwardsEvents)
{
    EXPECT_TRUE(IsGLES2Api(2));
    EXPECT_FALSE(IsGLES2Api(3));
    EXPECT_FALSE(HasGLExtension("GL_OES_depth_texture")); // no context in this process
    int width = -1, height = -1;
    GetScreenManagerSize(&width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(GetQualityAntiAliasing(), 0);
    EXPECT_EQ(GetMainGyroIndex(), 0);
    EXPECT_FALSE(TakePendingScreenshot()); // nothing requested

    SetDeferredScriptEventInvoker(RecordInvocation);
    s_Invoked.clear();
    OnBannerLoaded();
    DispatchDeferredScriptEvents();
    EXPECT_EQ(s_Invoked, (std::vector<std::string>{"VexilEngine.ADBannerView.FireBannerWasLoaded"}));
    SetDeferredScriptEventInvoker(nullptr);

    ResetNotificationServices();
    OnRemoteNotificationRegistrationFailed("refused");
    EXPECT_EQ(GetRegistrationError(), "refused");
    ResetNotificationServices();
}
