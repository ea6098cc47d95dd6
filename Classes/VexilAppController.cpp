#include "Classes/VexilAppController.h"

#include "Classes/MoviePlayerContext.h"
#include "Classes/NotificationServices.h"
#include "Classes/RenderPluginDelegate.h"
#include "Classes/Vexil/DisplayGlue.h"
#include "Classes/Vexil/ViewHierarchy.h"
#include "Platform/AppKit/DisplayLink.h"
#include "Platform/AppKit/InfoPlist.h"
#include "Platform/AppKit/NotificationCenter.h"
#include "Platform/AppKit/RunLoop.h"
#include "Platform/Media/Media.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Download/iPhoneWWW.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FrameRate.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <cstdio>
#include <cstdlib>

bool gEngineStarted = false;
bool gApplicationPaused = false;
bool gRenderingWithoutPresent = false;

namespace
{
PlayerEngine* s_Engine = nullptr;
ProcessExitFunction s_ExitFunction = nullptr;
VexilAppController* s_Controller = nullptr;
long s_FrameLimit = 0;
long s_FrameCount = 0;

// A failed start prints the engine's message, then where the player looked when something it needs was missing.
[[noreturn]] void FailStart(const char* message, const std::string& missing = std::string())
{
    LogPrintf("   %s\n", message);
    if (!missing.empty())
        LogPrintf("%s\n", missing.c_str());
    ExitProcess(1);
}

std::string FolderMissingLine(const char* bundlePath, const std::string& managedPath)
{
    const std::string bundle = bundlePath ? bundlePath : "";
    if (!IsDirectory(bundle))
        return "   no bundle folder at " + bundle + " (--bundle PATH names another)";
    return "   no managed assemblies folder at " + managedPath;
}

// Life-cycle lines go to standard output, as the application kit's delegates print them.
void PrintLifecycle(const char* line)
{
    LogPrintf("%s\n", line);
}
} // namespace

void SetPlayerEngine(PlayerEngine* engine)
{
    s_Engine = engine;
}

PlayerEngine* GetPlayerEngine()
{
    return s_Engine;
}

void SetProcessExitFunction(ProcessExitFunction function)
{
    s_ExitFunction = function;
}

void ExitProcess(int code)
{
    fflush(stdout);
    if (s_ExitFunction)
        s_ExitFunction(code);
    exit(code);
}

VexilAppController* GetAppController()
{
    return s_Controller;
}

// ---- C bridge ---------------------------------------------------------------------------------------------------

void EngineInitApplication(const char* bundlePath)
{
    const std::string dataPath = JoinPath(bundlePath ? bundlePath : "", "Data");
    const std::string managedPath = JoinPath(dataPath, "Managed");
    if (!s_Engine || !s_Engine->InitializeManagedRuntime(managedPath))
    {
        if (!IsDirectory(managedPath))
            FailStart("mono intialization failed", FolderMissingLine(bundlePath, managedPath));
        FailStart("mono intialization failed");
    }
    if (!s_Engine->InitEngineNoGraphics(dataPath, bundlePath ? bundlePath : ""))
    {
        const std::string mainData = JoinPath(dataPath, "mainData");
        if (!IsFile(mainData))
            FailStart("engine intialization failed", "   no data file at " + mainData);
        FailStart("engine intialization failed");
    }
    s_Engine->InitScreenManager();
    if (!s_Engine->InitGfxDevice())
        FailStart("gfx device intialization failed");
    // A derived controller attaches its render delegate just before the main display is announced to it.
    if (s_Controller)
        s_Controller->ShouldAttachRenderDelegate();
    s_Engine->InitMainDisplay();
    CallRenderDelegateWithArg(kSelMainDisplayInited, s_Engine->GetMainDisplaySurface());
    if (!s_Engine->InitEngineGraphics())
        FailStart("gfx intialization failed");
    s_Engine->StartSensorsAndTouches();
}

void EngineLoadFirstLevel()
{
    if (!s_Engine)
        return;
    s_Engine->LoadFirstLevel();
    s_Engine->BeginFrameTiming();
}

void EngineFrameStep()
{
    if (!s_Engine)
        return;
    // HTTP transfers deliver status, headers and body between frames, so scripts see them when they poll.
    UpdateWWWConnections();
    if (s_Engine->GetPauseState() == 0)
    {
        s_Engine->PlayerLoop();
        ++s_FrameCount;
        // A frame limit asks to quit the way scripts do, so the normal quit path runs.
        if (s_FrameLimit > 0 && s_FrameCount >= s_FrameLimit)
            s_Engine->RequestQuit();
    }
    if (s_Engine->IsQuitRequested())
    {
        s_Engine->PlayerQuit();
        s_Engine->StaticCleanup();
        ExitProcess(0);
    }
}

void PresentMainDisplay()
{
    if (gRenderingWithoutPresent || gApplicationPaused)
        return;
    if (GfxDevice* device = GetGfxDevicePtr())
        device->PresentFrame();
}

void UpdateDeviceInput()
{
    if (s_Engine && s_Engine->GetPauseState() == 0)
        s_Engine->ReadSensorsAndTouches();
}

void EngineSetPaused(bool paused)
{
    if (!s_Engine)
        return;
    s_Engine->SetPauseState(paused ? 2 : 0);
    s_Engine->SavePreferences();
}

void EngineCleanup()
{
    if (!s_Engine)
        return;
    s_Engine->PlayerQuit();
    s_Engine->StaticCleanup();
}

int TargetFrameRateClamped()
{
    return ClampTargetFrameRate(s_Engine ? s_Engine->GetTargetFrameRate() : 0);
}

int FrameIntervalAtStart(int targetFrameRate)
{
    return FrameIntervalForFrameRate(ClampTargetFrameRate(targetFrameRate));
}

int FrameIntervalForTarget(int targetFrameRate)
{
    return FrameIntervalForFrameRate(targetFrameRate);
}

void ApplyDisplayLinkFrameRate(int targetFrameRate)
{
    if (s_Controller && s_Controller->GetDisplayLink())
        s_Controller->GetDisplayLink()->SetFrameInterval(FrameIntervalForTarget(targetFrameRate));
}

void SetFrameLimit(long frames)
{
    s_FrameLimit = frames < 0 ? 0 : frames;
    s_FrameCount = 0;
}

long GetEngineFrameCount()
{
    return s_FrameCount;
}

// ---- VexilAppController ----------------------------------------------------------------------------------------

VexilAppController::VexilAppController()
{
    s_Controller = this;
}

VexilAppController::~VexilAppController()
{
    if (m_DisplayLink)
        m_DisplayLink->Invalidate();
    HideActivityIndicator();
    HideSplashScreen();
    if (s_Controller == this)
        s_Controller = nullptr;
}

bool VexilAppController::DidFinishLaunching(plist_t launchOptions)
{
    PrintLifecycle("-> applicationDidFinishLaunching()");
    if (launchOptions && plist_get_node_type(launchOptions) == PLIST_DICT)
    {
        if (plist_t local = plist_dict_get_item(launchOptions, kLaunchOptionsLocalNotificationKey))
            RecordLocalNotification(local);
        if (plist_t remote = plist_dict_get_item(launchOptions, kLaunchOptionsRemoteNotificationKey))
            RecordRemoteNotification(remote);
    }
    // The view hierarchy and the splash screen: the loading indicator's style comes from the Info.plist.
    m_LoadingIndicatorStyle = GetMainBundleInfo().GetInteger("Vexil_LoadingActivityIndicatorStyle", -1);
    ShowViewHierarchy(m_BundlePath);
    PreStartVexil();
    // The engine starts on the next run-loop turn.
    RunLoop::Main().Perform([this] { StartVexil(); });
    return false;
}

void VexilAppController::StartVexil()
{
    EngineInitApplication(m_BundlePath.c_str());
    s_Engine->UpdateDisplayList();
    EngineLoadFirstLevel();
    gEngineStarted = true;

    // The game replaces the splash; fill the back buffer once without presenting, then one full repaint.
    ShowGameAfterStart();
    gRenderingWithoutPresent = true;
    EngineFrameStep();
    gRenderingWithoutPresent = false;
    Repaint();

    const int interval = FrameIntervalAtStart(TargetFrameRateClamped());
    if (interval < 1)
    {
        LogPrintf("Assertion failed: (animationFrameInterval >= 1), function -[VexilAppController startVexil:], file "
                  "Classes/VexilAppController, line 197.\n");
        abort();
    }
    m_DisplayLink.reset(new DisplayLink([this] { RepaintDisplayLink(); }));
    m_DisplayLink->SetClockMode(m_VirtualClock ? kDisplayLinkVirtualTime : kDisplayLinkRealTime);
    m_DisplayLink->SetFrameInterval(interval);
    m_DisplayLink->AddToRunLoop(RunLoop::Main());
    // Movies play on the display link's clock.
    SetMediaClock(&DisplayLinkMediaClock);
}

double VexilAppController::DisplayLinkMediaClock()
{
    return s_Controller && s_Controller->GetDisplayLink() ? s_Controller->GetDisplayLink()->Now() : 0.0;
}

void VexilAppController::RepaintDisplayLink()
{
    // Media events arrive between frames, also while the engine is paused for a movie.
    MediaPlayer::AdvanceAll();
    MoviePlayerController::AdvanceAll();
    if (gApplicationPaused)
        return;
    Repaint();
    // Other screens are presented here; the main display was presented from inside the player loop.
    PresentOtherDisplays();
}

void VexilAppController::Repaint()
{
    // The orientation step, then the main display's surface follows the screen manager's size and the quality
    // level's anti-aliasing.
    UpdateOrientationForFrame();
    if (VexilView* view = GetVexilView())
        view->RecreateGLESSurfaceIfNeeded();
    else
        RecreateMainDisplaySurfaceIfNeeded(false);
    UpdateDeviceInput();
    EngineFrameStep();
}

void VexilAppController::WillResignActive()
{
    PrintLifecycle("-> applicationWillResignActive()");
    StopCurrentMovie();
    EngineSetPaused(true);
    gApplicationPaused = true;
}

void VexilAppController::DidBecomeActive()
{
    PrintLifecycle("-> applicationDidBecomeActive()");
    if (gApplicationPaused)
        EngineSetPaused(false);
    gApplicationPaused = false;
}

void VexilAppController::DidEnterBackground()
{
    PrintLifecycle("-> applicationDidEnterBackground()");
}

void VexilAppController::WillEnterForeground()
{
    PrintLifecycle("-> applicationWillEnterForeground()");
    RecreateMainDisplaySurfaceIfNeeded(false);
}

void VexilAppController::DidReceiveMemoryWarning()
{
    PrintLifecycle("WARNING -> applicationDidReceiveMemoryWarning()");
}

void VexilAppController::WillTerminate()
{
    PrintLifecycle("-> applicationWillTerminate()");
    EngineCleanup();
}

void VexilAppController::DidReceiveLocalNotification(plist_t notification)
{
    NotificationCenter::Default().Post("kVexilDidReceiveLocalNotification", this, notification);
    RecordLocalNotification(notification);
}

void VexilAppController::DidReceiveRemoteNotification(plist_t payload)
{
    NotificationCenter::Default().Post("kVexilDidReceiveRemoteNotification", this, payload);
    RecordRemoteNotification(payload);
}

void VexilAppController::DidRegisterForRemoteNotifications(const std::vector<uint8_t>& deviceToken)
{
    plist_t token = plist_new_data(reinterpret_cast<const char*>(deviceToken.data()), deviceToken.size());
    NotificationCenter::Default().Post("kVexilDidRegisterForRemoteNotificationsWithDeviceToken", this, token);
    plist_free(token);
    StoreDeviceToken(deviceToken);
}

void VexilAppController::DidFailToRegisterForRemoteNotifications(const std::string& errorDescription)
{
    plist_t error = plist_new_string(errorDescription.c_str());
    NotificationCenter::Default().Post("kVexilDidFailToRegisterForRemoteNotificationsWithError", this, error);
    plist_free(error);
    StoreRegistrationError(errorDescription.c_str());
}

bool VexilAppController::OpenURL(const std::string& url, const std::string* sourceApplication, plist_t annotation)
{
    plist_t info = plist_new_dict();
    plist_dict_set_item(info, "url", plist_new_string(url.c_str()));
    if (sourceApplication)
        plist_dict_set_item(info, "sourceApplication", plist_new_string(sourceApplication->c_str()));
    if (annotation)
        plist_dict_set_item(info, "annotation", plist_copy(annotation));
    NotificationCenter::Default().Post("kVexilOnOpenURL", this, info);
    plist_free(info);
    return true;
}
