// The application controller against a recording engine: start order and failures, frame pacing, pause and resume,
// the quit path, notifications and opened URLs.
#include "Classes/NotificationServices.h"
#include "Classes/RenderPluginDelegate.h"
#include "Classes/Tests/LogCapture.h"
#include "Classes/VexilAppController.h"
#include "Platform/AppKit/DisplayLink.h"
#include "Platform/AppKit/InfoPlist.h"
#include "Platform/AppKit/NotificationCenter.h"
#include "Platform/AppKit/RunLoop.h"
#include "Runtime/Download/WWW.h"
#include "Runtime/GfxDevice/GfxDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace
{
struct ProcessExited
{
    int code;
};

void ThrowOnExit(int code)
{
    throw ProcessExited{code};
}

struct RecordingEngine : PlayerEngine
{
    std::vector<std::string> calls;
    std::string failAt;
    int pause = 0;
    bool quit = false;
    int target = -1;

    bool Step(const char* name)
    {
        calls.push_back(name);
        return failAt != name;
    }
    bool InitializeManagedRuntime(const std::string& managedPath) override
    {
        calls.push_back("mono:" + managedPath);
        return failAt != "mono";
    }
    bool InitEngineNoGraphics(const std::string& dataPath, const std::string& bundlePath) override
    {
        calls.push_back("engine:" + dataPath + "," + bundlePath);
        return failAt != "engine";
    }
    void InitScreenManager() override { Step("screen"); }
    bool InitGfxDevice() override { return Step("gfxdevice"); }
    void InitMainDisplay() override { Step("display"); }
    bool InitEngineGraphics() override { return Step("gfx"); }
    void StartSensorsAndTouches() override { Step("sensors"); }
    void UpdateDisplayList() override { Step("displaylist"); }
    void LoadFirstLevel() override { Step("level"); }
    void BeginFrameTiming() override { Step("timing"); }
    void ReadSensorsAndTouches() override { Step("input"); }
    void PlayerLoop() override { Step("loop"); }
    int GetPauseState() override { return pause; }
    void SetPauseState(int state) override
    {
        calls.push_back("pause:" + std::to_string(state));
        pause = state;
    }
    void SavePreferences() override { Step("prefs"); }
    bool IsQuitRequested() override { return quit; }
    void RequestQuit() override
    {
        Step("requestquit");
        quit = true;
    }
    void PlayerQuit() override { Step("playerquit"); }
    void StaticCleanup() override { Step("cleanup"); }
    int GetTargetFrameRate() override { return target; }
};

struct AppControllerTest : ::testing::Test
{
    RecordingEngine engine;
    void SetUp() override
    {
        SetPlayerEngine(&engine);
        SetProcessExitFunction(ThrowOnExit);
        SetFrameLimit(0);
        gEngineStarted = gApplicationPaused = gRenderingWithoutPresent = false;
        GetMainBundleInfo().Clear();
        ResetNotificationServices();
        while (RunLoop::Main().RunOnce(false))
        {
        }
    }
    void TearDown() override
    {
        SetPlayerEngine(nullptr);
        SetProcessExitFunction(nullptr);
        SetFrameLimit(0);
        GetMainBundleInfo().Clear();
        ResetNotificationServices();
    }

    // Launches and runs the deferred start; returns the exit code if the process would have ended.
    int LaunchAndStart(VexilAppController& controller, plist_t options = nullptr)
    {
        controller.DidFinishLaunching(options);
        try
        {
            RunLoop::Main().RunOnce(false);
        }
        catch (const ProcessExited& exited)
        {
            return exited.code;
        }
        return -1;
    }
};
} // namespace

TEST_F(AppControllerTest, StartRunsTheStepsInOrderThenTwoFramesAndTheDisplayLink)
{
    VexilAppController controller;
    controller.SetBundlePath("/app");
    controller.SetVirtualClock(true);
    EXPECT_EQ(LaunchAndStart(controller), -1);
    EXPECT_EQ(engine.calls,
              (std::vector<std::string>{"mono:/app/Data/Managed", "engine:/app/Data,/app", "screen", "gfxdevice",
                                        "display", "gfx", "sensors", "displaylist", "level", "timing", "loop",
                                        "input", "loop"}));
    EXPECT_TRUE(gEngineStarted);
    EXPECT_FALSE(gRenderingWithoutPresent);
    ASSERT_NE(controller.GetDisplayLink(), nullptr);
    EXPECT_EQ(controller.GetDisplayLink()->GetFrameInterval(), 2); // target -1 counts as 30 frames per second
    EXPECT_EQ(controller.GetDisplayLink()->GetClockMode(), kDisplayLinkVirtualTime);

    engine.calls.clear();
    RunLoop::Main().RunOnce(false); // one display-link tick
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"input", "loop"}));
    controller.GetDisplayLink()->Invalidate();
}

namespace
{
// The player loop's present step, as the real loop reaches it, and a device that notes each present.
struct PresentingEngine : RecordingEngine
{
    void PlayerLoop() override
    {
        Step("loop");
        PresentMainDisplay();
    }
};

struct PresentRecorder : GfxDevice
{
    std::vector<std::string>* calls = nullptr;
    void PresentFrame() override { calls->push_back("present"); }
};
} // namespace

TEST_F(AppControllerTest, TheFirstFrameFillsTheBackBufferWithoutPresentingIt)
{
    PresentingEngine presenting;
    SetPlayerEngine(&presenting);
    const bool hadDevice = IsGfxDeviceCreated();
    PresentRecorder* device = new PresentRecorder();
    device->calls = &presenting.calls;
    SetGfxDevice(device);
    VexilAppController controller;
    controller.SetBundlePath("/app");
    controller.SetVirtualClock(true);
    EXPECT_EQ(LaunchAndStart(controller), -1);
    std::vector<std::string> frames(std::find(presenting.calls.begin(), presenting.calls.end(), "timing") + 1,
                                    presenting.calls.end());
    // The start's frame is rendered only; the full repaint after it is presented.
    EXPECT_EQ(frames, (std::vector<std::string>{"loop", "input", "loop", "present"}));

    presenting.calls.clear();
    RunLoop::Main().RunOnce(false); // one display-link tick
    EXPECT_EQ(presenting.calls, (std::vector<std::string>{"input", "loop", "present"}));
    // A paused application presents nothing.
    gApplicationPaused = true;
    presenting.calls.clear();
    PresentMainDisplay();
    EXPECT_TRUE(presenting.calls.empty());
    controller.GetDisplayLink()->Invalidate();
    SetGfxDevice(hadDevice ? new GfxDevice() : nullptr);
    SetPlayerEngine(&engine);
}

TEST_F(AppControllerTest, ADerivedControllerAttachesItsRenderDelegateBeforeTheMainDisplayIsAnnounced)
{
    struct Delegate : RenderPluginDelegate
    {
        RecordingEngine* engine = nullptr;
        void MainDisplayInited(VexilRenderingSurface* surface) override
        {
            engine->calls.push_back("delegate:mainDisplayInited");
            RenderPluginDelegate::MainDisplayInited(surface);
        }
    } delegate;
    delegate.engine = &engine;
    struct Controller : VexilAppController
    {
        RenderPluginDelegate* toAttach = nullptr;
        RecordingEngine* engine = nullptr;
        void ShouldAttachRenderDelegate() override
        {
            engine->calls.push_back("attach");
            SetRenderDelegate(toAttach);
        }
    } controller;
    controller.toAttach = &delegate;
    controller.engine = &engine;
    controller.SetBundlePath("/app");
    LaunchAndStart(controller);
    SetRenderDelegate(nullptr);
    const std::vector<std::string> expected = {"gfxdevice", "attach", "display", "delegate:mainDisplayInited", "gfx"};
    auto at = std::search(engine.calls.begin(), engine.calls.end(), expected.begin(), expected.end());
    EXPECT_NE(at, engine.calls.end());
    if (controller.GetDisplayLink())
        controller.GetDisplayLink()->Invalidate();
}

TEST_F(AppControllerTest, EachStartFailurePrintsItsMessageAndExitsBeforeAnyFrame)
{
    struct Case
    {
        const char* failAt;
        const char* message;
        const char* lastStep;
    } cases[] = {
        {"mono", "   mono intialization failed\n", "mono:/b/Data/Managed"},
        {"engine", "   engine intialization failed\n", "engine:/b/Data,/b"},
        {"gfxdevice", "   gfx device intialization failed\n", "gfxdevice"},
        {"gfx", "   gfx intialization failed\n", "gfx"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.failAt);
        engine.calls.clear();
        engine.failAt = c.failAt;
        ScopedLogCapture log;
        VexilAppController controller;
        controller.SetBundlePath("/b");
        EXPECT_EQ(LaunchAndStart(controller), 1);
        EXPECT_NE(log.Text().find(c.message), std::string::npos) << log.Text();
        ASSERT_FALSE(engine.calls.empty());
        EXPECT_EQ(engine.calls.back(), c.lastStep);
        EXPECT_FALSE(gEngineStarted);
        EXPECT_EQ(controller.GetDisplayLink(), nullptr);
    }
}

TEST_F(AppControllerTest, FrameIntervalAtStartAndWhenScriptsChangeTheTarget)
{
    struct Case
    {
        int target, atStart, later;
    } cases[] = {{0, 2, 1}, {-5, 2, 1}, {120, 1, 1}, {45, 1, 1}, {25, 2, 2}, {20, 3, 3}, {60, 1, 1}, {30, 2, 2}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(FrameIntervalAtStart(c.target), c.atStart) << c.target;
        EXPECT_EQ(FrameIntervalForTarget(c.target), c.later) << c.target;
    }
    engine.target = 90;
    EXPECT_EQ(TargetFrameRateClamped(), 60);
    engine.target = 0;
    EXPECT_EQ(TargetFrameRateClamped(), 30);

    VexilAppController controller;
    controller.SetBundlePath("/app");
    controller.SetVirtualClock(true);
    engine.target = 25;
    LaunchAndStart(controller);
    ASSERT_NE(controller.GetDisplayLink(), nullptr);
    EXPECT_EQ(controller.GetDisplayLink()->GetFrameInterval(), 2);
    ApplyDisplayLinkFrameRate(0);
    EXPECT_EQ(controller.GetDisplayLink()->GetFrameInterval(), 1);
    ApplyDisplayLinkFrameRate(20);
    EXPECT_EQ(controller.GetDisplayLink()->GetFrameInterval(), 3);
    controller.GetDisplayLink()->Invalidate();
}

TEST_F(AppControllerTest, ResignAndBecomeActivePauseAndResumeOnce)
{
    VexilAppController controller;
    ScopedLogCapture log;
    controller.DidBecomeActive(); // without a resign: nothing changes
    EXPECT_TRUE(engine.calls.empty());
    controller.WillResignActive();
    EXPECT_TRUE(gApplicationPaused);
    controller.RepaintDisplayLink(); // paused: the callback does nothing
    controller.DidBecomeActive();
    EXPECT_FALSE(gApplicationPaused);
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"pause:2", "prefs", "pause:0", "prefs"}));
    EXPECT_EQ(log.Text(), "-> applicationDidBecomeActive()\n-> applicationWillResignActive()\n"
                          "-> applicationDidBecomeActive()\n");
}

TEST_F(AppControllerTest, AFrameLimitQuitsThroughTheNormalQuitPath)
{
    SetFrameLimit(3);
    EngineFrameStep();
    EngineFrameStep();
    try
    {
        EngineFrameStep();
        FAIL() << "the third frame should end the process";
    }
    catch (const ProcessExited& exited)
    {
        EXPECT_EQ(exited.code, 0);
    }
    EXPECT_EQ(engine.calls,
              (std::vector<std::string>{"loop", "loop", "loop", "requestquit", "playerquit", "cleanup"}));

    // A paused player runs no frame but still honours a quit request.
    engine.calls.clear();
    engine.pause = 2;
    engine.quit = false;
    SetFrameLimit(0);
    EngineFrameStep();
    EXPECT_TRUE(engine.calls.empty());
}

TEST_F(AppControllerTest, FramesPollHttpTransfers)
{
    // A local port that nobody listens on: the transfer fails at once, but only a poll reports it.
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(probe, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(0, bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)));
    ASSERT_EQ(0, getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length));
    close(probe);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";

    WWW* www = CreateWWW(url.c_str(), nullptr, 0, WWWHeaders(), false, 0, 0);
    ASSERT_NE(www, nullptr);
    for (int frame = 0; frame < 500 && !www->IsDone(); ++frame)
    {
        EngineFrameStep();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(www->IsDone());
    EXPECT_NE(www->GetError(), nullptr);
    www->Release();
}

TEST_F(AppControllerTest, TerminationShutsTheEngineDown)
{
    VexilAppController controller;
    ScopedLogCapture log;
    controller.WillTerminate();
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"playerquit", "cleanup"}));
    EXPECT_EQ(log.Text(), "-> applicationWillTerminate()\n");
}

TEST_F(AppControllerTest, LaunchOptionsAreRecordedAndTheIndicatorStyleComesFromTheInfoPlist)
{
    plist_t options = plist_new_dict();
    plist_t local = plist_new_dict();
    plist_dict_set_item(local, "alertBody", plist_new_string("wake"));
    plist_dict_set_item(options, "UIApplicationLaunchOptionsLocalNotificationKey", local);
    plist_t remote = plist_new_dict();
    plist_dict_set_item(remote, "k", plist_new_string("v"));
    plist_dict_set_item(options, "UIApplicationLaunchOptionsRemoteNotificationKey", remote);

    VexilAppController controller;
    controller.DidFinishLaunching(options);
    plist_free(options);
    EXPECT_EQ(GetLocalNotificationCount(), 1u);
    EXPECT_EQ(GetRemoteNotificationCount(), 1u);
    EXPECT_EQ(controller.GetLoadingIndicatorStyle(), -1);
    EXPECT_TRUE(engine.calls.empty()) << "the engine starts on the next turn";

    const std::string xml = "<plist version=\"1.0\"><dict><key>Vexil_LoadingActivityIndicatorStyle</key>"
                            "<integer>1</integer></dict></plist>";
    GetMainBundleInfo().LoadFromMemory(xml.data(), xml.size());
    VexilAppController second;
    second.DidFinishLaunching(nullptr);
    EXPECT_EQ(second.GetLoadingIndicatorStyle(), 1);
    // Run the two deferred starts, the second against a failing engine.
    engine.failAt = "mono";
    for (int turn = 0; turn < 2; ++turn)
    {
        try
        {
            RunLoop::Main().RunOnce(false);
        }
        catch (const ProcessExited&)
        {
        }
    }
    if (controller.GetDisplayLink())
        controller.GetDisplayLink()->Invalidate();
}

TEST_F(AppControllerTest, NotificationsAndUrlsArePostedForObservers)
{
    VexilAppController controller;
    std::vector<std::string> seen;
    int observer = 0;
    for (const char* name : {"kVexilOnOpenURL", "kVexilDidReceiveRemoteNotification",
                             "kVexilDidFailToRegisterForRemoteNotificationsWithError"})
        NotificationCenter::Default().AddObserver(&observer, name, nullptr, [&](const Notification& n) {
            std::string keys;
            if (n.userInfo && plist_get_node_type(n.userInfo) == PLIST_DICT)
                for (const char* key : {"url", "sourceApplication", "annotation"})
                    if (plist_dict_get_item(n.userInfo, key))
                        keys += std::string(keys.empty() ? "" : ",") + key;
            seen.push_back(n.name + "[" + keys + "]");
            EXPECT_EQ(n.object, &controller);
        });

    plist_t annotation = plist_new_string("note");
    EXPECT_TRUE(controller.OpenURL("vexil://open", nullptr, annotation));
    std::string source = "com.example.other";
    EXPECT_TRUE(controller.OpenURL("vexil://open", &source, nullptr));
    plist_free(annotation);

    plist_t payload = plist_new_dict();
    plist_dict_set_item(payload, "aps", plist_new_dict());
    controller.DidReceiveRemoteNotification(payload);
    plist_free(payload);
    controller.DidFailToRegisterForRemoteNotifications("offline");
    NotificationCenter::Default().RemoveObserver(&observer);

    EXPECT_EQ(seen, (std::vector<std::string>{"kVexilOnOpenURL[url,annotation]",
                                             "kVexilOnOpenURL[url,sourceApplication]",
                                             "kVexilDidReceiveRemoteNotification[]",
                                             "kVexilDidFailToRegisterForRemoteNotificationsWithError[]"}));
    EXPECT_EQ(GetRemoteNotificationCount(), 1u);
    EXPECT_EQ(GetRegistrationError(), "offline");
    EXPECT_EQ(controller.SupportedInterfaceOrientations(), 30);
}
