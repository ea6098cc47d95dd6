// What the managed tests of the application-service bindings need beside the runtime: the object system with the
// input and time managers, and a few internal calls of their own (namespace VexilExportTests, class Native) that
// stand in for the player's frame: running downloads, frames of script behaviours and deferred calls, key states,
// the unused-asset collection.

#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/LegacyAnimationManager.h"
#include "Tools/BuildTree/BuildTreePath.h"
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "Platform/UserDefaults/UserDefaultsPlayerPrefs.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Cameras/RenderLoops/GraphicsBlit.h"
#include "Runtime/Cameras/RenderLoops/RenderLoop.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Cameras/RenderSettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Tests/TestRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Download/iPhoneWWW.h"
#include "Runtime/Export/ScriptInputSources.h"
#include "Runtime/Export/ScriptKeyboard.h"
#include "Runtime/IMGUI/InputManager.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Scene/ManagerLoading.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Streams/VexilWebStream.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingBinding.h"
#include "Runtime/Mono/TextAsset.h"
#include "Platform/GLContext/GLContext.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/GlesFunctions.h"
#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Shaders/Asset/ScriptMapper.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Utilities/PlayerPrefs.h"

// The audio tests' own internal calls (AudioEngineTestSupport.cpp).
void RegisterAudioEngineTestCalls();

namespace
{
template<class T>
T* EnsureManager(int slot)
{
    if (Object* existing = ManagerSlotPtr(slot))
        return static_cast<T*>(existing);
    T* manager = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    manager->Reset();
    manager->Awake(kDefaultAwakeFromLoad);
    SetManagerSlot(slot, manager);
    return manager;
}

// Runs the transfers for up to the given seconds or until none is left running.
void PumpDownloads(float seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
    do
    {
        UpdateWWWConnections();
        if (GetRunningWWWConnectionCount() == 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < end);
    UpdateWWWConnections();
}

// Fixed steps of the 2D world (step, write-back and messages), the given seconds each.
void StepPhysics2D(int count, float seconds)
{
    if (Physics2DManager* manager = GetPhysics2DManager())
        for (int i = 0; i < count; ++i)
            manager->Step(seconds);
}

// The clock of deferred calls: advanced only by RunFrame, so that waits are counted in frames of known length.
double s_FrameTime = 0.0;
int s_FrameCount = 0;
const DelayedCallClock kFrameClock = {[] { return s_FrameTime; }, [] { return s_FrameCount; }};

// One frame in the player loop's order, the given seconds long (the scripts' frame time): the transfers are polled,
// the web streams count their complete levels (a bundle download is done only then), preloading integrates what its
// thread loaded, then frame-start calls, one fixed step, Update, the legacy animations, LateUpdate and the end of
// the frame.
void RunFrame(float seconds)
{
    s_FrameTime += seconds;
    ++s_FrameCount;
    GetTimeManager().SetFrameTime(s_FrameTime);
    UpdateWWWConnections();
    UpdateAllWebStreams();
    GetPreloadManager().UpdatePreloadingPerFrame();
    DelayedCallManager& calls = GetDelayedCallManager();
    calls.Update(kDelayedCallFrameStart);
    GetFixedBehaviourManager().Update();
    calls.Update(kDelayedCallFixedStep);
    GetBehaviourManager().Update();
    calls.Update(kDelayedCallAfterUpdate);
    AnimatorHookNormalStateMachines();
    LegacyAnimationManager::Update();
    AnimatorHookNormalOutput();
    GetLateBehaviourManager().Update();
    calls.Update(kDelayedCallAfterUpdate);
    calls.Update(kDelayedCallEndOfFrame);
}

// The data builder's level folder as the player's data folder: level 1 ("Arrival") is the file "level0", level 2
// ("Bar") the file "level1".
void UseTestLevels()
{
    if (GetPersistentManager() == nullptr)
        CreatePathNamePersistentManager();
    GetPersistentManager()->SetDataFolder(VEXIL_EXPORT_TEST_LEVELS);
    // Where the managed side finds the built files (the engine's current folder is its own notion).
    setenv("VEXIL_EXPORT_TEST_LEVELS", VEXIL_EXPORT_TEST_LEVELS, 1);
    SetCurrentDirectory(VEXIL_EXPORT_TEST_LEVELS);
    BuildSettings* build = EnsureManager<BuildSettings>(kBuildSettings);
    build->levels = {"Assets/Scenes/Start.unity", "Assets/Scenes/Arrival.unity", "Assets/Scenes/Bar.unity",
                     "Assets/Scenes/AnimatorBar.unity", "Assets/Scenes/AnimatorMover.unity"};
    build->Awake(kDefaultAwakeFromLoad);
    ResetLevelState(0);
}

// The test levels' folder with the resource manager of its "resources.assets" file (the data builder writes it) in
// the manager's slot, as the player binds the one it loads; a folder without that file leaves the slot as it is.
void UseTestResources()
{
    UseTestLevels();
    GlobalManagerList list = ReadGlobalManagerList("resources.assets");
    if (Object* manager = FindGlobalManagerInFile(list, ResourceManager::kClassID))
        SetManagerSlot(kResourceManager, manager);
}

// The scene's render settings (ambient light, fog), made when there are none; a loaded level brings its own.
void UseRenderSettings()
{
    EnsureManager<RenderSettings>(kRenderSettings);
}

// The window rectangle the cameras' pixel rectangles are made from (the render manager made when needed).
void SetWindowRect(float x, float y, float width, float height)
{
    if (GetRenderManagerPtr() == nullptr)
        CreateRenderManager();
    GetRenderManager().SetWindowRect(Rectf(x, y, width, height));
}

void RenderCameras()
{
    if (GetRenderManagerPtr() == nullptr)
        CreateRenderManager();
    Renderer::UpdatePendingRenderers();
    GetRenderManager().RenderOffscreenCameras();
    GetRenderManager().RenderCameras();
    GetRendererScene().EndFrameVisibility();
}

// The engine tests run without a tag manager: the main-camera tag is set by its number.
void TagAsMainCamera(ScriptingObjectPtr gameObject)
{
    if (GameObject* go = ScriptingToNative<GameObject>(&gameObject))
        go->SetTag(kMainCameraTag);
}

void SetKey(int code, ScriptingBool down)
{
    GetInputManager().SetKeyState(code, down != 0);
}

// One input event for the GUI manager, in GUI coordinates; a scroll wheel carries its amount as the y delta.
void QueueGUIEvent(int type, float x, float y, int button, int character, float deltaY)
{
    InputEvent event;
    event.type = type;
    event.mousePosition[0] = x;
    event.mousePosition[1] = y;
    event.button = button;
    event.character = (uint16_t)character;
    event.delta[1] = deltaY;
    event.clickCount = 1;
    GetGUIManager()->QueueEvent(event);
}

void ProcessGUIEvents()
{
    GetGUIManager()->ProcessQueuedEvents();
}

void RepaintGUI()
{
    GetGUIManager()->RepaintGUI();
}

void SetMousePosition(float x, float y)
{
    GetInputManager().SetMousePosition(x, y);
}

void NextInputFrame()
{
    GetInputManager().ClearFrameInput();
}

ScriptingObjectPtr CreateAsset(ScriptingStringPtr name)
{
    Object* asset = CreateObjectOfClass(kClassTextAsset, 0, kMemBaseObject, kCreateObjectDefault);
    asset->Reset();
    asset->Awake(kDefaultAwakeFromLoad);
    (void)name;
    return GetScriptingWrapper(asset);
}

// Texture state scripts cannot see: format, stored mip levels, readability; render textures made natively.
int TextureFormatOf(ScriptingObjectPtr texture)
{
    Texture2D* t = ScriptingToNative<Texture2D>(&texture);
    return t ? t->GetTextureFormat() : -1;
}

int TextureMipCount(ScriptingObjectPtr texture)
{
    Texture2D* t = ScriptingToNative<Texture2D>(&texture);
    return t ? t->CountDataMipmaps() : -1;
}

void MakeTextureUnreadable(ScriptingObjectPtr texture, ScriptingStringPtr name)
{
    if (Texture2D* t = ScriptingToNative<Texture2D>(&texture))
    {
        t->SetName(ScriptingStringToString(name).c_str());
        t->SetIsReadable(false);
    }
}

ScriptingObjectPtr CreateRenderTexture(int width, int height)
{
    RenderTexture* t = CreateObjectFromCode<RenderTexture>(kMemRenderer);
    t->Reset();
    t->SetWidth(width);
    t->SetHeight(height);
    t->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return GetScriptingWrapper(t);
}

ScriptingObjectPtr CreateTextAsset(ScriptingStringPtr text)
{
    TextAsset* asset = CreateObjectFromCode<TextAsset>(kMemBaseObject);
    asset->Reset();
    asset->SetScript(ScriptingStringToString(text));
    asset->Awake(kDefaultAwakeFromLoad);
    return GetScriptingWrapper(asset);
}

// A shader object (its text waits for a device) listed under the name in the script mapper.
ScriptingObjectPtr CreateMappedShader(ScriptingStringPtr name)
{
    Shader* shader = CreateObjectFromCode<Shader>(kMemBaseObject);
    shader->Reset();
    EnsureManager<ScriptMapper>(kScriptMapper)->AddShader(PPtr<Shader>(shader), ScriptingStringToString(name));
    return GetScriptingWrapper(shader);
}

// A headless screen and a GLES 2.0 device, made on first use (shader texts parse only with a device).
void UseGraphicsDevice()
{
    if (GetGfxDevicePtr())
        return;
    if (!HasMainGLContext())
    {
        GLContextSettings settings;
        settings.width = 64;
        settings.height = 64;
        if (!CreateMainGLContext(settings))
            return;
    }
    LoadGlesCoreFunctions(gGles);
    SetGfxDevice(CreateGLES20Device());
}

// A shader parsed from the text, listed in the script mapper under the name the text gives it.
ScriptingObjectPtr CreateShader(ScriptingStringPtr text)
{
    Shader* shader = CreateObjectFromCode<Shader>(kMemBaseObject);
    shader->Reset();
    shader->SetScript(ScriptingStringToString(text));
    EnsureManager<ScriptMapper>(kScriptMapper)->AddShader(PPtr<Shader>(shader), shader->GetName());
    return GetScriptingWrapper(shader);
}

// The render loops on the device, with the temporary render textures they take.
void UseRenderLoops()
{
    UseGraphicsDevice();
    InstallRenderLoops();
    if (!GetTempBufferPool())
        CreateTempBufferPool();
}

// The built-in resources (the font, the GUI's shaders and skin) read from the file the build made beside the test
// levels, as the player reads its own, with the graphics device their shaders need.
void UseBuiltinResources()
{
    UseGraphicsDevice();
    if (GetPersistentManager() == nullptr)
        CreatePathNamePersistentManager();
    GetPersistentManager()->SetPathRemap("library/vexil default resources",
                                         std::string(VEXIL_EXPORT_TEST_LEVELS) + "/vexil default resources");
    CreateBuiltinResourceManager();
    GetBuiltinResourceManager().InitializeResources();
}

// The graphics blit a script filter draws with, every pass of the material into the destination.
void BlitForScript(ScriptingObjectPtr source, ScriptingObjectPtr destination, ScriptingObjectPtr material)
{
    GraphicsBlit(ScriptingToNative<Texture>(&source), ScriptingToNative<RenderTexture>(&destination),
                 ScriptingToNative<Material>(&material), -1, true);
}

// One pixel of the screen as red | green << 8 | blue << 16 | alpha << 24 (rows from the bottom).
int ReadScreenPixel(int x, int y)
{
    uint8_t rgba[4] = {0, 0, 0, 0};
    RenderTexture::SetActive(nullptr);
    if (GfxDevice* device = GetGfxDevicePtr())
        device->CaptureScreenshot(x, y, 1, 1, rgba);
    return rgba[0] | rgba[1] << 8 | rgba[2] << 16 | rgba[3] << 24;
}

ScriptingBool IsLoaded(int instanceID)
{
    return FindLoadedObject(instanceID) != nullptr;
}

void CollectUnused()
{
    CollectUnusedAssets(true);
}

ScriptingStringPtr StoredPreference(ScriptingStringPtr key)
{
    std::string value;
    if (!GetPlayerPrefsStore().GetString(ScriptingStringToString(key), value))
        return nullptr;
    return ScriptingStringFromString(value);
}

void StoreIntPreference(ScriptingStringPtr key, int value)
{
    GetMemoryPlayerPrefsStore().SetInt(ScriptingStringToString(key), value);
}

// A touch source with a chosen number of fingers; finger i is at (10 i, 20 i) and has moved.
int s_TouchCount = 0;
int TouchCount()
{
    return s_TouchCount;
}
bool GetTouchAt(int index, ScriptTouch& out)
{
    out.fingerId = 100 + index;
    out.position = Vector2f(10.0f * index, 20.0f * index);
    out.tapCount = 1;
    out.phase = 1;
    return true;
}
const ScriptInputSources kTouchSources = {&TouchCount, &GetTouchAt, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
void SetTouches(int count)
{
    s_TouchCount = count;
    SetScriptInputSources(count >= 0 ? &kTouchSources : nullptr);
}

// A keyboard that records how it was opened, answers "typed" and is done; destroyed keyboards are counted.
struct FakeKeyboard
{
    std::string opened;
};
int s_KeyboardsDestroyed = 0;
std::string s_LastKeyboard;
const ScriptKeyboardSource kKeyboard = {
    [](const std::string& text, const ScriptKeyboardArguments& a, const std::string& placeholder) -> void* {
        s_LastKeyboard = std::to_string(a.keyboardType) + "," + std::to_string(a.autocorrection) + "," +
                         std::to_string(a.multiline) + "," + std::to_string(a.secure) + "," +
                         std::to_string(a.alert) + "|" + text + "|" + placeholder;
        return new FakeKeyboard{s_LastKeyboard};
    },
    [](void* keyboard) {
        delete static_cast<FakeKeyboard*>(keyboard);
        ++s_KeyboardsDestroyed;
    },
    [](void*) { return std::string("typed"); },
    [](void*) { return true; },
    []() { return true; }};
void UseFakeKeyboard(ScriptingBool use)
{
    SetScriptKeyboardSource(use ? &kKeyboard : nullptr);
}
ScriptingStringPtr LastKeyboard()
{
    return ScriptingStringFromString(s_LastKeyboard);
}
int KeyboardsDestroyed()
{
    return s_KeyboardsDestroyed;
}

// The player's preferences store over a file, closed and opened again as a restart of the player does.
std::unique_ptr<UserDefaults> s_Defaults;
std::unique_ptr<UserDefaultsPlayerPrefsStore> s_FileStore;
void OpenPreferencesFile(ScriptingStringPtr path)
{
    SetPlayerPrefsStore(nullptr);
    s_FileStore.reset();
    s_Defaults.reset();
    if (path == nullptr)
        return;
    s_Defaults.reset(new UserDefaults(ScriptingStringToString(path)));
    s_FileStore.reset(new UserDefaultsPlayerPrefsStore(*s_Defaults));
    SetPlayerPrefsStore(s_FileStore.get());
}

// The renderer base, and a mesh renderer standing in for the real one while the player's class list has none.
void RegisterRenderersWhereMissing()
{
    int count = 0;
    const NativeClassEntry* list = GetNativeClassList(count);
    bool hasRenderer = false, hasMeshRenderer = false;
    for (int i = 0; i < count; ++i)
    {
        hasRenderer |= list[i].classID == kClassRenderer && list[i].registerFunc != nullptr;
        hasMeshRenderer |= list[i].classID == kClassMeshRenderer && list[i].registerFunc != nullptr;
    }
    if (!hasRenderer)
        AddClassRegistration(kClassRenderer, &Renderer::RegisterClass, &Renderer::InitializeClass, nullptr,
                             &Renderer::CleanupClass);
    if (!hasMeshRenderer)
        AddClassRegistration(kClassMeshRenderer, &TestRenderer::RegisterClass, &TestRenderer::InitializeClass,
                             nullptr, nullptr);
}

class ExportEngineEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        InitializeObjectSystem();
        RegisterNativeClasses();
        if (!IsClassDeclared(kClassTimeManager))
            TimeManager::RegisterClass();
        if (!IsClassDeclared(kClassInputManager))
            InputManager::RegisterClass();
        if (!IsClassDeclared(BuildSettings::kClassID))
            BuildSettings::RegisterClass();
        if (!IsClassDeclared(kClassTextAsset))
            TextAsset::RegisterClass();
        if (!IsClassDeclared(kClassCamera))
            Camera::RegisterClass();
        RegisterShaderClasses();
        RegisterMaterialClass();
        RegisterRenderersWhereMissing();
        InitializeClassTable();
        InitializeManagerClassIds();
        InitializeMessageRegistry();
        RunClassStaticInits();
        EnsureManager<InputManager>(kInputManager);
        EnsureManager<TimeManager>(kTimeManager);
        // The phone's screen, as the player sets it up.
        CreateScreenManager();
        GetScreenManager().SetScreenSize(320, 480);
        GetScreenManager().InitAutorotation(true, true, true, true);
        BuildMessageSupport();
        GetMonoManager().RebuildClassIDMaps();
        GetMonoManager().RebuildCommonClasses();
        SetDelayedCallClock(&kFrameClock);
        CreateGUIManager();
        if (ManagerSlotPtr(kDelayedCallManager) == nullptr)
            SetManagerSlot(kDelayedCallManager,
                           CreateObjectOfClass(kClassDelayedCallManager, 0, kMemBaseObject, kCreateObjectDefault));

        RegisterAudioEngineTestCalls();
        ScriptingAddInternalCall("VexilExportTests.Native::OpenPreferencesFile", (const void*)&OpenPreferencesFile);
        ScriptingAddInternalCall("VexilExportTests.Native::UseFakeKeyboard", (const void*)&UseFakeKeyboard);
        ScriptingAddInternalCall("VexilExportTests.Native::LastKeyboard", (const void*)&LastKeyboard);
        ScriptingAddInternalCall("VexilExportTests.Native::KeyboardsDestroyed", (const void*)&KeyboardsDestroyed);
        ScriptingAddInternalCall("VexilExportTests.Native::SetTouches", (const void*)&SetTouches);
        ScriptingAddInternalCall("VexilExportTests.Native::PumpDownloads", (const void*)&PumpDownloads);
        ScriptingAddInternalCall("VexilExportTests.Native::RunFrame", (const void*)&RunFrame);
        ScriptingAddInternalCall("VexilExportTests.Native::StepPhysics2D", (const void*)&StepPhysics2D);
        ScriptingAddInternalCall("VexilExportTests.Native::UseTestLevels", (const void*)&UseTestLevels);
        ScriptingAddInternalCall("VexilExportTests.Native::UseBuiltinResources", (const void*)&UseBuiltinResources);
        ScriptingAddInternalCall("VexilExportTests.Native::UseTestResources", (const void*)&UseTestResources);
        ScriptingAddInternalCall("VexilExportTests.Native::UseRenderSettings", (const void*)&UseRenderSettings);
        ScriptingAddInternalCall("VexilExportTests.Native::SetKey", (const void*)&SetKey);
        ScriptingAddInternalCall("VexilExportTests.Native::RenderCameras", (const void*)&RenderCameras);
        ScriptingAddInternalCall("VexilExportTests.Native::TagAsMainCamera", (const void*)&TagAsMainCamera);
        ScriptingAddInternalCall("VexilExportTests.Native::SetWindowRect", (const void*)&SetWindowRect);
        ScriptingAddInternalCall("VexilExportTests.Native::NextInputFrame", (const void*)&NextInputFrame);
        ScriptingAddInternalCall("VexilExportTests.Native::QueueGUIEvent", (const void*)&QueueGUIEvent);
        ScriptingAddInternalCall("VexilExportTests.Native::ProcessGUIEvents", (const void*)&ProcessGUIEvents);
        ScriptingAddInternalCall("VexilExportTests.Native::RepaintGUI", (const void*)&RepaintGUI);
        ScriptingAddInternalCall("VexilExportTests.Native::SetMousePosition", (const void*)&SetMousePosition);
        ScriptingAddInternalCall("VexilExportTests.Native::CreateAsset", (const void*)&CreateAsset);
        ScriptingAddInternalCall("VexilExportTests.Native::IsLoaded", (const void*)&IsLoaded);
        ScriptingAddInternalCall("VexilExportTests.Native::CreateMappedShader", (const void*)&CreateMappedShader);
        ScriptingAddInternalCall("VexilExportTests.Native::UseGraphicsDevice", (const void*)&UseGraphicsDevice);
        ScriptingAddInternalCall("VexilExportTests.Native::UseRenderLoops", (const void*)&UseRenderLoops);
        ScriptingAddInternalCall("VexilExportTests.Native::Blit", (const void*)&BlitForScript);
        ScriptingAddInternalCall("VexilExportTests.Native::ReadScreenPixel", (const void*)&ReadScreenPixel);
        ScriptingAddInternalCall("VexilExportTests.Native::CreateShader", (const void*)&CreateShader);
        ScriptingAddInternalCall("VexilExportTests.Native::TextureFormatOf", (const void*)&TextureFormatOf);
        ScriptingAddInternalCall("VexilExportTests.Native::TextureMipCount", (const void*)&TextureMipCount);
        ScriptingAddInternalCall("VexilExportTests.Native::MakeTextureUnreadable",
                                 (const void*)&MakeTextureUnreadable);
        ScriptingAddInternalCall("VexilExportTests.Native::CreateRenderTexture", (const void*)&CreateRenderTexture);
        ScriptingAddInternalCall("VexilExportTests.Native::CreateTextAsset", (const void*)&CreateTextAsset);
        ScriptingAddInternalCall("VexilExportTests.Native::CollectUnused", (const void*)&CollectUnused);
        ScriptingAddInternalCall("VexilExportTests.Native::StoredPreference", (const void*)&StoredPreference);
        ScriptingAddInternalCall("VexilExportTests.Native::StoreIntPreference", (const void*)&StoreIntPreference);
    }
};

::testing::Environment* const g_Environment = ::testing::AddGlobalTestEnvironment(new ExportEngineEnvironment());
} // namespace
