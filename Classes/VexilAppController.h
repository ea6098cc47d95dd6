#pragma once

// The application delegate: it starts the engine one run-loop turn after launch, loads the first level, and drives
// one engine frame per display-link callback; it pauses the engine when the application loses focus, shuts it down
// at termination, and forwards notifications and opened URLs. The C functions below are its bridge into the engine.

#include "Platform/AppKit/Application.h"

#include <memory>
#include <string>

class DisplayLink;
struct VexilRenderingSurface;

// The engine operations the controller drives. The player program installs the engine's (EngineBridge.cpp);
// tests install their own.
class PlayerEngine
{
public:
    virtual ~PlayerEngine() {}
    // Start-up steps, in the order the controller runs them; a false result ends the start.
    virtual bool InitializeManagedRuntime(const std::string& managedPath) = 0;
    virtual bool InitEngineNoGraphics(const std::string& dataPath, const std::string& bundlePath) = 0;
    // The screen manager with the player settings' default orientation.
    virtual void InitScreenManager() = 0;
    virtual bool InitGfxDevice() = 0;
    virtual void InitMainDisplay() = 0;
    // The main display's rendering surface, announced to the render delegate (null until displays exist).
    virtual VexilRenderingSurface* GetMainDisplaySurface() { return nullptr; }
    virtual bool InitEngineGraphics() = 0;
    virtual void StartSensorsAndTouches() = 0;
    virtual void UpdateDisplayList() = 0;
    virtual void LoadFirstLevel() = 0;
    virtual void BeginFrameTiming() = 0;
    // Per frame.
    virtual void ReadSensorsAndTouches() = 0;
    virtual void PlayerLoop() = 0;
    // 0 running, 1 paused, 2 paused by loss of focus.
    virtual int GetPauseState() = 0;
    virtual void SetPauseState(int state) = 0;
    virtual void SavePreferences() = 0;
    // The input manager's quit request (scripts set it through Application.Quit).
    virtual bool IsQuitRequested() = 0;
    virtual void RequestQuit() = 0;
    // Shutdown: the player's quit, then the engine's static clean-up.
    virtual void PlayerQuit() = 0;
    virtual void StaticCleanup() = 0;
    virtual int GetTargetFrameRate() = 0;
};

void SetPlayerEngine(PlayerEngine* engine);
PlayerEngine* GetPlayerEngine();

// How the process ends (exit by default; tests replace it).
typedef void (*ProcessExitFunction)(int code);
void SetProcessExitFunction(ProcessExitFunction function);
[[noreturn]] void ExitProcess(int code);

// Process-wide state of the controller (main thread only).
extern bool gEngineStarted;
extern bool gApplicationPaused;
extern bool gRenderingWithoutPresent;

// ---- C bridge into the engine ----------------------------------------------------------------------------------

// Builds the data and managed paths and runs the engine's start-up steps; a failing step prints its message as
// "   %s\n" and ends the process with code 1. Returns only on success.
void EngineInitApplication(const char* bundlePath);
void EngineLoadFirstLevel();
// One engine frame unless the player is paused; ends the process (code 0) when scripts asked to quit.
void EngineFrameStep();
// The player loop's present: the main display is presented unless the controller renders without presenting
// (gRenderingWithoutPresent) or the application is paused.
void PresentMainDisplay();
void UpdateDeviceInput();
// Pause state 2 (paused) or 0 (running), then the preferences are saved.
void EngineSetPaused(bool paused);
void EngineCleanup();
// The target frame rate with 0 or less counting as 30 and above 60 as 60.
int TargetFrameRateClamped();
// The display link's frame interval at start: the integer part of 60 / TargetFrameRateClamped().
int FrameIntervalAtStart(int targetFrameRate);
// The frame interval when scripts change the target later: the integer part of 60 / target, at least 1.
int FrameIntervalForTarget(int targetFrameRate);
// Sets the display link's frame interval for a target frame rate; the player's SetDisplayLinkFrameRate reaches it
// whenever scripts change the target frame rate.
void ApplyDisplayLinkFrameRate(int targetFrameRate);

// Records an engine orientation (1 to 4) that the next frame applies to the screen manager.
void RequestContentOrientation(int orientation);

// Quits through the normal quit path after this many engine frames (0: no limit).
void SetFrameLimit(long frames);
long GetEngineFrameCount();

class VexilAppController : public ApplicationDelegate
{
public:
    VexilAppController();
    ~VexilAppController() override;

    // The application bundle folder (holding Data/ and Info.plist).
    void SetBundlePath(const std::string& path) { m_BundlePath = path; }
    const std::string& GetBundlePath() const { return m_BundlePath; }
    // The display link's clock (virtual: every tick advances by exactly one frame interval).
    void SetVirtualClock(bool virtualClock) { m_VirtualClock = virtualClock; }

    bool DidFinishLaunching(plist_t launchOptions) override;
    void DidBecomeActive() override;
    void WillResignActive() override;
    void DidEnterBackground() override;
    void WillEnterForeground() override;
    void DidReceiveMemoryWarning() override;
    void WillTerminate() override;
    void DidReceiveLocalNotification(plist_t notification) override;
    void DidReceiveRemoteNotification(plist_t payload) override;
    void DidRegisterForRemoteNotifications(const std::vector<uint8_t>& deviceToken) override;
    void DidFailToRegisterForRemoteNotifications(const std::string& errorDescription) override;
    bool OpenURL(const std::string& url, const std::string* sourceApplication, plist_t annotation) override;
    int SupportedInterfaceOrientations() override { return 30; }

    // Hooks for derived controllers, empty here.
    virtual void PreStartVexil() {}
    virtual void ShouldAttachRenderDelegate() {}

    void StartVexil();
    void RepaintDisplayLink();
    static double DisplayLinkMediaClock();
    void Repaint();

    DisplayLink* GetDisplayLink() const { return m_DisplayLink.get(); }
    // The Info.plist's "Vexil_LoadingActivityIndicatorStyle" (-1: no loading indicator).
    int GetLoadingIndicatorStyle() const { return m_LoadingIndicatorStyle; }

private:
    std::string m_BundlePath;
    bool m_VirtualClock = false;
    int m_LoadingIndicatorStyle = -1;
    std::unique_ptr<DisplayLink> m_DisplayLink;
};

// The controller that the application runs (null before main creates it).
VexilAppController* GetAppController();
