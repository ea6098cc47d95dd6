#include "Runtime/Misc/Player.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Graphics/GrabPass.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Cameras/ShadowCulling.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Graphics/RenderTexture.h"

#include "Runtime/Audio/AudioManager.h"

#include <cstdlib>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Scene/ManagerLoading.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/InputManager.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Misc/PlayerClassRegistration.h"
#include "Runtime/Misc/PlayerServices.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Shaders/Vitrel/ShaderStartup.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextLayoutCache.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/InitCleanup.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

const char* const kEngineVersionText = "4.3.4f1 (e444f76e01cd)";

namespace
{
bool s_PreInitialized = false;
int s_PauseState = kPlayerRunning;
bool s_GraphicsInitialized = false;
int s_TargetFrameRate = -1;
bool s_RunInBackground = false;

// The hide-flag value that marks objects kept through level changes.
const int kPlayerDontUnloadHideFlag = 4;

void CollectLoadedInstanceIDs(std::vector<int>& out)
{
    out.clear();
    Object::FindAllDerivedObjects(kClassObject, &out, true);
}

void MouseLeftScreen()
{
    if (ScreenManager* screen = GetScreenManagerPtr())
    {
        screen->SetMouseInsideScreen(false);
        screen->ReleaseCursor();
    }
}

bool DeviceSupportsLinearColorSpace()
{
    return GetGraphicsCaps().hasLinearColorSpace;
}

void CallNetworkQuitHook(int slot)
{
    if (GameManager* manager = dynamic_pptr_cast<GameManager>(ManagerSlotPtr(slot)))
        manager->NetworkQuitHook();
}
} // namespace

bool IsPlayerPreInitialized()
{
    return s_PreInitialized;
}

bool IsEngineGraphicsInitialized()
{
    return s_GraphicsInitialized;
}

void PlayerPreInit()
{
    if (s_PreInitialized)
        return;
    SetMainThread();
    s_PreInitialized = true;
    ThreadInitializeTempAllocator();
    RunRegisteredInits();
    InitializeObjectSystem();
    atexit(&PlayerCleanupAtExit);
}

bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder)
{
    if (!IsFile(JoinPath(dataFolder, "mainData")))
    {
        LogPrintf("No mainData file was found, quitting player!\n");
        return false;
    }
    CreatePathNamePersistentManager();
    PersistentManager& pm = *GetPersistentManager();
    SetCurrentDirectory(dataFolder);
    pm.SetDataFolder(dataFolder);
    pm.SetPathRemap("library/vexil default resources", JoinPath(applicationFolder, "Data/vexil default resources"));
    pm.SetPathRemap("resources/vexil_builtin_extra", "Resources/vexil_builtin_extra");

    InitializeEngine();

    const std::string error = PreloadGlobalManagers("mainData");
    if (!error.empty())
    {
        LogPrintf("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    return true;
}

namespace
{
bool OverrideIPodMusic()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->overrideIPodMusic;
}
bool PrepareIOSForRecording()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->prepareIOSForRecording;
}
const AudioPlayerSettingsQuery kAudioPlayerSettings = {&OverrideIPodMusic, &PrepareIOSForRecording};
} // namespace

namespace
{
// Activating the back buffer restores the render manager's window rectangle as the viewport.
bool RenderManagerWindowViewport(int rect[4])
{
    RenderManager* manager = GetRenderManagerPtr();
    if (manager == nullptr || manager->GetWindowRect().IsEmpty())
        return false;
    const Rectf& r = manager->GetWindowRect();
    rect[0] = (int)r.x, rect[1] = (int)r.y, rect[2] = (int)r.width, rect[3] = (int)r.height;
    return true;
}
} // namespace

namespace
{
// What cameras need of the player: the settings' rendering path and the frame's times.
int PlayerSettingsRenderingPath()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings ? settings->m_RenderingPath : 1;
}
float FrameDeltaTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time ? time->GetDeltaTime() : 0.0f;
}
double FrameTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time ? time->GetTime() : 0.0;
}
float FrameSmoothDeltaTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time ? time->GetSmoothDeltaTime() : 0.0f;
}
float QualityShadowDistanceForCulling()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality ? quality->GetCurrent().shadowDistance : 15.0f;
}
int QualityShadowProjectionForCulling()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality ? quality->GetCurrent().shadowProjection : 1;
}
const ShadowQualityHooks kShadowQuality = {&QualityShadowDistanceForCulling, &QualityShadowProjectionForCulling};
const CameraServiceHooks kCameraServices = {&PlayerSettingsRenderingPath, &FrameDeltaTime, &FrameTime,
                                            &FrameSmoothDeltaTime};
} // namespace

bool InitializeEngine()
{
    SetMainThread();
    RegisterAudioModule();
    RegisterPhysics2DModule();
    SetAudioPlayerSettingsQuery(&kAudioPlayerSettings);
    RegisterNativeClasses();
    RegisterPlayerModuleClasses();
    RegisterPlayerSettingsClasses();
    InitializeClassTable();
    InitializeMessageRegistry();
    InitializeManagerClassIds();
    CreateTempBufferPool();
    SetBackBufferViewportQuery(&RenderManagerWindowViewport);
    SetCameraServiceHooks(&kCameraServices);
    SetShadowQualityHooks(&kShadowQuality);
    CreateScreenManager();
    CreateGUIManager();
    SetActiveColorSpaceSources(&GetPlayerSettingsActiveColorSpace, &DeviceSupportsLinearColorSpace);
    RunClassStaticInits();
    return true;
}

// What fonts need of the player: its frame counter, the built-in font and the device's largest texture.
static int FontFrameCounter()
{
    return GetPlayerFrameCounter();
}
static Font* BuiltinFont()
{
    static PPtr<Font> builtin;
    if (Font* font = builtin.Get())
        return font;
    Font* font = dynamic_pptr_cast<Font>(GetBuiltinResource(kClassFont, "Arial.ttf"));
    builtin = PPtr<Font>(font);
    return font;
}
static int FontMaxTextureSize()
{
    return GetGraphicsCaps().maxTextureSize;
}

static void InstallFontHooks()
{
    FontHooks hooks = GetFontHooks();
    hooks.frameCounter = &FontFrameCounter;
    hooks.builtinFont = &BuiltinFont;
    hooks.maxTextureSize = &FontMaxTextureSize;
    SetFontHooks(hooks);
}

bool PlayerInitEngineGraphics()
{
    InstallFontHooks();
    InitializeEngineGraphics();
    ReportHardwareStats();
    const std::string error = PlayerLoadGlobalManagers("mainData");
    if (!error.empty())
    {
        LogPrintf("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    SetDefaultGUIFont(GetBuiltinResource(kClassFont, "Arial.ttf"));
    return true;
}

// Graphics code (grab passes, mesh drawing, temporary textures) follows the camera that renders.
static bool CurrentCamera(CurrentCameraInfo& out)
{
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager ? manager->GetCurrentCamera() : nullptr;
    if (!camera)
        return false;
    out.pixelRect = camera->GetPixelRect();
    out.hdr = camera->GetHDR();
    out.projection = camera->GetProjectionMatrix();
    out.worldToCamera = camera->GetWorldToCameraMatrix();
    return true;
}

bool InitializeEngineGraphics()
{
    if (s_GraphicsInitialized)
        return true;
    LogPrintf("Initialize engine version: %s\n", kEngineVersionText);
    CreateJobScheduler();
    InitializeShaderLanguage(GetJobScheduler());
    RunClassGraphicsInits();
    BuildMessageSupport();
    RegisterBuiltinResources();
    CreateDefaultShader();
    SetCurrentCameraQuery(&CurrentCamera);
    InstallGrabPasses();
    s_GraphicsInitialized = true;
    GetGlobalCallbacks().graphicsInitialized().Invoke();
    return true;
}

void SetPlayerPause(int state)
{
    if (state == s_PauseState || (s_PauseState == kPlayerPaused && state == kPlayerPausing))
        return;
    if (ManagerSlotPtr(kBuildSettings) == nullptr)
        return;
    if (IAudio* audio = GetIAudio())
        audio->SetPause(state != kPlayerRunning);
    if (TimeManager* time = GetTimeManagerPtr())
        time->OnPauseChanged();
    if (state == kPlayerPaused)
        MouseLeftScreen();
    else if (state == kPlayerPausing)
    {
        s_PauseState = state;
        return;
    }
    s_PauseState = state;
    MessageData data;
    data.SetBool(state == kPlayerPaused);
    SendMessageToEveryone(kOnApplicationPause, data);
}

int GetPlayerPause()
{
    return s_PauseState;
}

bool PlayerRequestQuit(bool force)
{
    if (ManagerSlotPtr(kPlayerSettings) == nullptr)
        return true;
    InputManager* input = GetInputManagerPtr();
    if (input)
        input->SetQuitRequested(true);
    SendMessageToEveryone(kOnApplicationQuit, MessageData());
    if (!force && input && !input->IsQuitRequested())
        return false;
    if (IAudio* audio = GetIAudio())
        audio->StopVideoTextures();
    CallNetworkQuitHook(kNetworkManager);
    CallNetworkQuitHook(kMasterServerInterface);
    MouseLeftScreen();
    StopPreloadManager();
    return true;
}

bool PlayerQuit(bool destroyWorld, bool force)
{
    s_PauseState = kPlayerPaused;
    if (!PlayerRequestQuit(force))
    {
        s_PauseState = kPlayerRunning;
        return false;
    }
    ReleasePreloadManager();
    SavePlayerPreferences();
    ResetTouches();
    if (destroyWorld)
    {
        CleanupEngine();
        ShutdownScripting();
    }
    ReleasePersistentManager();
    CleanupDownloads();
    return true;
}

void CleanupEngine()
{
    if (GfxDevice* device = GetGfxDevicePtr())
        device->FinishRendering();
    ClearTextLayouts();
    DestroyWorld();
    CleanupMessageRegistry();
    CleanupClassRegistrations();
    ResetGrabTextures(); // the pool destroyed them with every other object
    CleanupShaders();
    DestroyTempBufferPool();
    DestroyGUIManager();
    DestroyJobScheduler();
    ReleaseCursorState();
    DestroyScreenManager();
    s_GraphicsInitialized = false;
}

void DestroyWorld()
{
    std::vector<int> ids;
    CollectLoadedInstanceIDs(ids);
    for (int pass = 0; pass < 2; ++pass)
        for (int id : ids)
        {
            GameObject* gameObject = dynamic_pptr_cast<GameObject>(FindLoadedObject(id));
            if (gameObject == nullptr || gameObject->IsPersistent())
                continue;
            if (pass == 0 && (gameObject->GetHideFlags() & kPlayerDontUnloadHideFlag))
                continue;
            DestroyObjectImmediate(gameObject);
        }

    LockObjectCreation();
    ClearTextLayouts();
    ReleaseAllTempBuffers();
    ClearPassCache();

    for (int pass = 0; pass < 2; ++pass)
    {
        CollectLoadedInstanceIDs(ids);
        for (int id : ids)
        {
            Object* object = FindLoadedObject(id);
            if (object == nullptr || object->IsDerivedFrom(kClassGameManager))
                continue;
            if (pass == 0 && (object->GetHideFlags() & kPlayerDontUnloadHideFlag))
                continue;
            DeleteObjectInternal(object);
        }
    }

    PersistentManager* pm = GetPersistentManager();
    for (int slot = kManagerCount - 1; slot >= 1; --slot)
    {
        Object* manager = ManagerSlotPtr(slot);
        if (manager == nullptr)
            continue;
        if (pm)
            pm->MakeObjectUnpersistent(manager->GetInstanceID(), 0);
        DeleteObjectInternal(manager);
        SetManagerSlot(slot, nullptr);
    }

    CollectLoadedInstanceIDs(ids);
    for (int id : ids)
        if (Object* object = FindLoadedObject(id))
            DeleteObjectInternal(object);

    WaitForScreenshotWriter();
    UnlockObjectCreation();
}

void PlayerCleanupAtExit()
{
    if (!s_PreInitialized)
        return;
    s_PreInitialized = false;
    // A process that ends without quitting the player still has its threads; they must be gone before the
    // allocators are.
    ReleasePreloadManager();
    WaitForScreenshotWriter();
    DestroyJobScheduler();
    RunRegisteredCleanups();
    ClearCurrentDirectory();
    MemoryManagerFrameMaintenance(true);
    ThreadCleanupTempAllocator();
}

bool GetRunInBackground()
{
    return s_RunInBackground;
}

void SetRunInBackground(bool run)
{
    if (run != s_RunInBackground)
    {
        s_RunInBackground = run;
        SetPlayerPause(kPlayerRunning);
    }
}

int GetTargetFrameRate()
{
    return s_TargetFrameRate;
}

void SetTargetFrameRate(int frameRate)
{
    s_TargetFrameRate = frameRate;
    SetDisplayLinkFrameRate(frameRate);
}
