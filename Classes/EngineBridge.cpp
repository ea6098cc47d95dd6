#include "Classes/EngineBridge.h"
#include "Classes/KeyboardDelegate.h"

#include "Classes/DeferredScriptEvents.h"
#include "Classes/DeviceInfo.h"
#include "Classes/GameCenter.h"
#include "Classes/ScreenManagerIPhone.h"
#include "Classes/HardwareStats.h"
#include "Classes/PluginMessageDelivery.h"
#include "Classes/PlatformBridge.h"
#include "Classes/PluginMessageQueue.h"
#include "Classes/MotionSensors.h"
#include "Classes/TouchInput.h"
#include "Classes/Vexil/DisplayGlue.h"
#include "Classes/Vexil/DisplayManager.h"
#include "Platform/AppKit/DeviceProfile.h"
#include "Platform/AppKit/DisplayLink.h"
#include "Platform/GLContext/GLContext.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterialQueue.h"
#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/IMGUI/InputManager.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Cameras/RenderLoops/RenderLoop.h"
#include "Runtime/Cameras/RenderLoops/LensFlares.h"
#include "Runtime/IMGUI/Drawing/GUIText.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerServices.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptObjectServices.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PlayerPrefs.h"


#include <string>
#include <sys/stat.h>

namespace
{
bool PathIsDirectory(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathIsRegularFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Calls the managed static method bound to a deferred event: the scripting bridge's cached method, else a lookup by
// class and method name. A method that the loaded assemblies do not have is skipped: the event has no listener.
void InvokeManagedStatic(const char* className, const char* methodName)
{
    MonoManager* manager = GetMonoManagerPtr();
    if (!manager || !IsScriptingRuntimeInitialized())
        return;
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    const std::string method = methodName;
    ScriptingMethodPtr cached = method == "FireDisplaysUpdated"         ? common.fireDisplaysUpdated
                                : method == "FireBannerWasClicked"      ? common.fireBannerWasClicked
                                : method == "FireBannerWasLoaded"       ? common.fireBannerWasLoaded
                                : method == "FireInterstitialWasLoaded" ? common.fireInterstitialWasLoaded
                                                                        : nullptr;
    // The invocation reports a managed exception through the engine log.
    if (cached)
    {
        ScriptingInvocation invocation(cached);
        invocation.Invoke();
        return;
    }
    std::string full = className;
    size_t dot = full.rfind('.');
    std::string ns = dot == std::string::npos ? std::string() : full.substr(0, dot);
    std::string name = dot == std::string::npos ? full : full.substr(dot + 1);
    ScriptingClassPtr klass = manager->FindClass(ns.c_str(), name.c_str());
    if (!ScriptingClassHasMethod(klass, methodName, 0))
        return;
    ScriptingInvocation invocation(klass, methodName);
    invocation.Invoke();
}

bool SendPluginMessageToScripts(Vexil::GameObject* gameObject, const char* methodName, ScriptingObjectPtr argument)
{
    return gameObject && SendMessageToGameObject(*gameObject, methodName, argument);
}

void DispatchPluginMessages()
{
    DispatchQueuedScriptMessages(GetScriptMessageQueue());
}

double s_VirtualTimeOrigin = 0.0;

double DisplayLinkVirtualNow()
{
    VexilAppController* controller = GetAppController();
    DisplayLink* link = controller ? controller->GetDisplayLink() : nullptr;
    return link ? link->GetTimestamp() : s_VirtualTimeOrigin;
}

bool IsStatisticsEnabled()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings && settings->enableHWStatistics;
}

WWW* s_StatsRequest = nullptr;

void ReportStats()
{
    HardwareStatsEnvironment environment;
    environment.isStatisticsEnabled = IsStatisticsEnabled;
    environment.collect = [](HardwareStatsInputs& inputs) {
        CollectDeviceHardwareStats(inputs);
        if (PlayerSettings* settings = GetPlayerSettingsPtr())
            inputs.appId = settings->iPhoneBundleIdentifier;
        if (ScreenManager* screen = GetScreenManagerPtr())
        {
            inputs.screenWidth = unsigned(screen->GetWidth());
            inputs.screenHeight = unsigned(screen->GetHeight());
        }
        // Build bits: 1 for a debug build, 2 for dynamic batching.
        uint8_t buildBits = 0;
        if (BuildSettings* build = GetBuildSettingsPtr())
        {
            buildBits = uint8_t((build->isDebugBuild ? 1 : 0) | (build->enableDynamicBatching ? 2 : 0));
            inputs.buildVersion = build->m_Version;
        }
        // The graphics device reports no depth-texture or shadow-sampler support until the GLES device exists.
        inputs.flags = HardwareStatsFlags(buildBits, false, false);
    };
    SetHardwareStatsEnvironment(environment);
    ReportHardwareStats(&s_StatsRequest);
}

void CleanupDownloadsService()
{
    ReleaseHardwareStatsRequest(&s_StatsRequest);
}

void SavePreferencesService()
{
    PrefsSave();
}

void ControllerDisplayLinkFrameRate(int framesPerSecond)
{
    ApplyDisplayLinkFrameRate(framesPerSecond);
}

void CollectManagedGarbageService()
{
    if (IsScriptingRuntimeInitialized())
        CollectAllScriptingGarbage();
}

void ShutdownScriptingService()
{
    CleanupScriptingRuntime();
}

} // namespace

void InstallPlayerServices()
{
    static PlayerServices services = {};
    services.savePlayerPreferences = SavePreferencesService;
    services.cleanupDownloads = CleanupDownloadsService;
    services.resetTouches = ShutdownTouchInput;
    services.reportHardwareStats = ReportStats;
    services.setDisplayLinkFrameRate = ControllerDisplayLinkFrameRate;
    services.collectManagedGarbage = CollectManagedGarbageService;
    services.shutdownScripting = ShutdownScriptingService;
    services.hideOnScreenKeyboard = HideOnScreenKeyboardService;
    SetPlayerServices(&services);
    InstallOnScreenKeyboard();

    static PlayerLoopServices loopServices = {};
    loopServices.raisePendingManagedCallbacks = DispatchDeferredScriptEvents;
    loopServices.dispatchQueuedScriptMessages = DispatchPluginMessages;
    loopServices.dispatchSocialCallbacks = DrainGameCenterCallback;
    loopServices.presentMainDisplay = PresentMainDisplay;
    SetPlayerLoopServices(&loopServices);
    SetScriptMessageReceiver(&GetEngineScriptMessageReceiver());
    SetScriptMessageSender(SendPluginMessageToScripts);
    SetDeferredScriptEventInvoker(InvokeManagedStatic);
}

namespace
{

class EnginePlayer : public PlayerEngine
{
public:
    bool InitializeManagedRuntime(const std::string& managedPath) override
    {
        InstallPlayerServices();
        // The engine's managed module must be there; the system's class libraries come from the system.
        if (!PathIsDirectory(managedPath) || !PathIsRegularFile(managedPath + "/VexilEngine.dll"))
            return false;
        return InitializeScriptingRuntime(std::vector<std::string>{managedPath}, managedPath);
    }

    bool InitEngineNoGraphics(const std::string& dataPath, const std::string& bundlePath) override
    {
        // Shaders, materials and procedural materials: their classes join the engine's before the class table is
        // made; the procedural queue (with its generation worker) is what the player loop and the level loader reach.
        RegisterShaderClasses();
        RegisterMaterialClass();
        RegisterProceduralMaterialClasses();
        RegisterGUITextClass();
        RegisterLightEffectClasses();
        return PlayerInitEngineNoGraphics(dataPath, bundlePath);
    }

    void InitScreenManager() override
    {
        InstallPhoneScreenManager();
        if (!GetScreenManagerPtr())
            CreateScreenManager();
    }

    // The device on the main display's context (an OpenGL ES 2.0 one only), rendering at the size the player
    // settings' target resolution asks for; each presented frame goes through the main display, which draws a
    // lower-resolution target over the screen.
    bool InitGfxDevice() override
    {
        if (IsGfxDeviceCreated())
            return true;
        DisplaySettingsSource source;
        source.targetResolution = GetTargetResolutionSetting;
        source.deviceGeneration = GetDeviceGeneration;
        source.antiAliasing = GetQualityAntiAliasing;
        source.use32BitColor = Use32BitDisplayBuffer;
        source.use24BitDepth = Use24BitDepthBuffer;
        SetDisplaySettingsSource(source);
        SetDisplayBufferSettings(Use32BitDisplayBuffer(), Use24BitDepthBuffer());
        DisplayManager::Initialize();
        GfxDeviceGLES20::SetPresentFunction(PresentMainDisplaySurface);
        GfxDevice* device = CreatePlatformGfxDevice();
        if (device == nullptr)
            return false;
        SetGfxDevice(device);
        ComputeDerivedCapability(GetGraphicsCaps(), GetPhysicalMemoryMB());
        return true;
    }

    void InitMainDisplay() override { ::InitMainDisplay(); }
    VexilRenderingSurface* GetMainDisplaySurface() override
    {
        DisplayConnection* main = DisplayManager::Instance().GetMainDisplay();
        return main ? &main->GetSurface() : nullptr;
    }
    bool InitEngineGraphics() override
    {
        if (!PlayerInitEngineGraphics())
            return false;
        InstallRenderLoops();
        // The engine's window is the rendering size (the screen manager's), which may be below the screen's.
        ScreenManager* screen = GetScreenManagerPtr();
        if (RenderManager* renderManager = GetRenderManagerPtr(); renderManager && screen)
            renderManager->SetWindowRect(Rectf(0, 0, (float)screen->GetWidth(), (float)screen->GetHeight()));
        // A main display that renders off-screen draws each frame onto the screen with the built-in copy shader.
        DisplayConnection* main = DisplayManager::Instance().GetMainDisplay();
        if (main && main->GetSurface().targetFB != 0)
            GetBuiltinResourceManager().GetBuiltinResource(kClassShader, "Internal-BlitCopy.shader");
        return true;
    }
    void StartSensorsAndTouches() override
    {
        LoadGameControllerFramework();
        StartMotionSensors();
        ResetTouchInput();
        InstallTouchSources(true);
    }
    void UpdateDisplayList() override { DisplayManager::Instance().UpdateDisplayListInVexil(); }
    void LoadFirstLevel() override { PlayerLoadFirstLevel(); }
    void BeginFrameTiming() override {}
    void ReadSensorsAndTouches() override
    {
        ReadMotionSensors();
        ProcessScriptedTouches();
        UpdateTouchesForFrame();
    }
    void PlayerLoop() override { ::PlayerLoop(); }
    int GetPauseState() override { return GetPlayerPause(); }
    void SetPauseState(int state) override { SetPlayerPause(state); }
    void SavePreferences() override { PrefsSave(); }

    bool IsQuitRequested() override
    {
        InputManager* input = GetInputManagerPtr();
        return m_QuitRequested || (input && input->IsQuitRequested());
    }

    void RequestQuit() override
    {
        if (InputManager* input = GetInputManagerPtr())
            input->SetQuitRequested(true);
        else
            m_QuitRequested = true;
    }

    void PlayerQuit() override
    {
        if (m_Quit)
            return;
        m_Quit = true;
        InstallTouchSources(false);
        StopMotionSensors();
        ::PlayerQuit(true, true);
        ReleaseHardwareStatsRequest(&s_StatsRequest);
    }

    void StaticCleanup() override { PlayerCleanupAtExit(); }
    int GetTargetFrameRate() override { return ::GetTargetFrameRate(); }

private:
    bool m_QuitRequested = false;
    bool m_Quit = false;
};
} // namespace

PlayerEngine& GetEnginePlayer()
{
    static EnginePlayer* s_Engine = new EnginePlayer();
    return *s_Engine;
}

void UseDisplayLinkVirtualTime(bool enable)
{
    SetTimeManagerRealtimeSource(enable ? DisplayLinkVirtualNow : nullptr);
}
