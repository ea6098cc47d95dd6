#include "Runtime/Misc/PlayerLoop.h"

#include <cmath>

#include "Platform/Foundation/Foundation.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/InputManager.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Meshes/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Misc/BuildSettingsAccess.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Streams/VexilWebStream.h"
#include "Runtime/Text/TextLayoutCache.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
ModuleHookFunction s_LoopHooks[kPlayerLoopHookCount] = {};
PlayerLoopTimings s_Timings = {};
const PlayerLoopServices* s_LoopServices = nullptr;
PlayerLoopPhaseObserver s_Observer = nullptr;

bool s_InLoop = false;
bool s_FramePending = false;
bool s_FirstPresentDone = false;
int s_FrameCounter = 0;

inline void Phase(const char* name)
{
    if (s_Observer)
        s_Observer(name);
}

inline void CallHook(int word)
{
    if (ModuleHookFunction hook = s_LoopHooks[word])
        hook();
}

inline uint64_t Ticks()
{
    return PlatformGetAbsoluteTime();
}

void RunDelayedCalls(int mask)
{
    if (DelayedCallManager* manager = GetDelayedCallManagerPtr())
    {
        const uint64_t start = Ticks();
        manager->Update(mask);
        s_Timings.delayedCallTime += Ticks() - start;
    }
}

void CallNetworkUpdateHook(int slot)
{
    if (GameManager* manager = dynamic_pptr_cast<GameManager>(ManagerSlotPtr(slot)))
        manager->NetworkUpdateHook();
}

bool DeviceReady(GfxDevice* device)
{
    return device == nullptr || device->IsDeviceReady();
}
} // namespace

void SetModuleHook(int word, ModuleHookFunction function)
{
    if (word >= 0 && word < kPlayerLoopHookCount)
        s_LoopHooks[word] = function;
}

ModuleHookFunction GetModuleHook(int word)
{
    return word >= 0 && word < kPlayerLoopHookCount ? s_LoopHooks[word] : nullptr;
}

PlayerLoopTimings& GetPlayerLoopTimings()
{
    return s_Timings;
}

void SetPlayerLoopServices(const PlayerLoopServices* services)
{
    s_LoopServices = services;
}

void SetPlayerLoopPhaseObserver(PlayerLoopPhaseObserver observer)
{
    s_Observer = observer;
}

int GetPlayerFrameCounter()
{
    return s_FrameCounter;
}

bool IsFramePending()
{
    return s_FramePending;
}

void ResetPlayerLoopState()
{
    s_InLoop = false;
    s_FramePending = false;
    s_FirstPresentDone = false;
    s_FrameCounter = 0;
    s_Timings = PlayerLoopTimings();
}

namespace
{
void PresentMainDisplay(GfxDevice* device)
{
    if (s_LoopServices && s_LoopServices->presentMainDisplay)
        s_LoopServices->presentMainDisplay();
    else if (device)
        device->PresentFrame();
}
} // namespace

void PresentFrameAndResetTotals()
{
    Phase("Present");
    PresentMainDisplay(GetGfxDevicePtr());
    s_FramePending = false;
    s_Timings = PlayerLoopTimings();
}

bool RenderFrame(bool presentNow)
{
    GfxDevice* device = GetGfxDevicePtr();
    if (device)
    {
        for (;;)
        {
            if (!device->IsInsideFrame())
                device->BeginFrame();
            if (device->IsDeviceReady())
                break;
            if (!device->TryRecoverDevice())
            {
                LogString("Skipped rendering frame because GfxDevice is in invalid state (device lost)");
                return false;
            }
        }
    }
    Phase("RenderCameras");
    if (RenderManager* renderManager = GetRenderManagerPtr())
    {
        renderManager->RenderOffscreenCameras();
        renderManager->RenderCameras();
    }
    Phase("GUIRepaint");
    if (GUIManager* gui = GetGUIManager())
        gui->RepaintGUI();
    s_FramePending = true;
    if (presentNow)
    {
        if (device)
            device->EndFrame();
        PresentMainDisplay(device);
        s_FramePending = false;
        return false;
    }
    return true;
}

bool PlayerLoop()
{
    if (s_InLoop)
    {
        ErrorString("PlayerLoop called recursively!");
        return true;
    }
    s_InLoop = true;

    GfxDevice* device = GetGfxDevicePtr();
    if (device && !device->IsDeviceReady() && !device->TryRecoverDevice())
    {
        LogString("Skipped frame because GfxDevice is in invalid state (device lost)");
        s_InLoop = false;
        return false;
    }

    Phase("ProceduralMaterials");
    if (IProceduralMaterialQueue* procedural = GetIProceduralMaterialQueue())
        procedural->UpdateMainThread(0);

    InputManager* input = GetInputManagerPtr();
    Phase("MouseInsideScreen");
    if (ScreenManager* screen = GetScreenManagerPtr())
    {
        if (input)
        {
            const Vector2f& mouse = input->GetMousePosition();
            screen->SetMouseInsideScreen(mouse.x >= 0.0f && mouse.x <= (float)screen->GetWidth() && mouse.y >= 0.0f &&
                                         mouse.y <= (float)screen->GetHeight());
        }
    }

    const bool clearsStatsAtLoopEnd = device == nullptr || device->ClearsStatsAtLoopEnd();
    if (!clearsStatsAtLoopEnd)
    {
        if (s_FramePending)
            PresentFrameAndResetTotals();
        device->ResetFrameStats();
    }

    TimeManager* time = GetTimeManagerPtr();
    Phase("TimeUpdate");
    if (time)
        time->AdvanceFrame();

    Phase("WebStreams");
    UpdateAllWebStreams();

    Phase("Preload");
    if (PreloadManager* preload = GetPreloadManagerPtr())
        preload->UpdatePreloadingPerFrame();

    Phase("RendererScene");
    Renderer::UpdatePendingRenderers();
    GetRendererScene().ApplyPendingChanges();

    Phase("TempRenderTextures");
    if (TempBufferPool* pool = GetTempBufferPool())
        pool->GarbageCollect(15);

    Phase("TextLayouts");
    PurgeTextLayouts();

    Phase("Input");
    if (input && IsPlayMode())
        input->UpdateAxes(time ? time->GetDeltaTime() : 0.0f);

    Phase("DelayedCallsFrameStart");
    RunDelayedCalls(kDelayedCallFrameStart);

    if (time && std::fabs(time->GetTimeScale()) < 0.000001f)
    {
        Phase("PhysicsTimeStopped");
        CallHook(kHookPhysicsTimeStopped);
    }

    Phase("ManagedCallbacks");
    if (s_LoopServices && s_LoopServices->raisePendingManagedCallbacks)
        s_LoopServices->raisePendingManagedCallbacks();

    int fixedSteps = 0;
    IAudio* audio = GetIAudio();
    while (time && time->NextFixedStep())
    {
        if (fixedSteps == 0)
        {
            Phase("BeforeFixedSteps");
            CallHook(kHookPhysicsBeforeFixedLoop);
            CallHook(kHookPhysics2DBeforeFixedLoop);
        }
        ++fixedSteps;
        Phase("FixedStep");
        if (audio)
            audio->FixedUpdate();
        uint64_t start = Ticks();
        GetFixedBehaviourManager().Update();
        s_Timings.fixedBehaviourTime += Ticks() - start;
        start = Ticks();
        CallHook(kHookAnimatorFixedFirstHalf);
        CallHook(kHookLegacyAnimation);
        s_Timings.animationTime += Ticks() - start;
        start = Ticks();
        CallHook(kHookPhysicsFixedStep);
        CallHook(kHookPhysics2DFixedStep);
        s_Timings.physicsTime += Ticks() - start;
        CallHook(kHookAnimatorFixedSecondHalf);
        RunDelayedCalls(kDelayedCallFixedStep);
    }
    s_Timings.fixedStepCount = fixedSteps;

    Phase("AfterFixedSteps");
    CallHook(kHookPhysicsAfterFixedLoop);
    CallHook(kHookPhysics2DAfterFixedLoop);

    const bool textFieldInputBefore = input && input->GetTextFieldInput();

    GUIManager* gui = GetGUIManager();
    Phase("GUIEvents");
    if (gui)
        gui->ProcessQueuedEvents();

    Phase("MouseEvents");
    if (s_LoopServices && s_LoopServices->sendMouseEvents && BuildSettingsUsesOnMouseEvents())
        s_LoopServices->sendMouseEvents(gui && gui->GetMouseUsed() ? 1 : 0, 1);

    Phase("NavMesh");
    CallHook(kHookNavMesh);

    Phase("Update");
    uint64_t start = Ticks();
    GetBehaviourManager().Update();
    s_Timings.behaviourTime += Ticks() - start;

    Phase("DelayedCallsAfterUpdate");
    RunDelayedCalls(kDelayedCallAfterUpdate);

    Phase("Animation");
    start = Ticks();
    CallHook(kHookAnimatorFrameFirstHalf);
    CallHook(kHookLegacyAnimation);
    CallHook(kHookAnimatorFrameSecondHalf);
    s_Timings.animationTime += Ticks() - start;
    Phase("NetworkUpdate");
    CallNetworkUpdateHook(kNetworkManager);
    CallNetworkUpdateHook(kMasterServerInterface);

    Phase("ParticlesBegin");
    ParticleSystem::BeginUpdateAll();

    Phase("LateUpdate");
    start = Ticks();
    GetLateBehaviourManager().Update();
    s_Timings.behaviourTime += Ticks() - start;

    Phase("DelayedCallsAfterLateUpdate");
    RunDelayedCalls(kDelayedCallAfterUpdate);

    Phase("Audio");
    if (audio)
        audio->Update();

    Phase("LegacyParticles");
    UpdateAllParticleEmitters();
    const bool ready = DeviceReady(device);
    if (ready)
        CallHook(kHookPhysicsLateFrame);
    ParticleSystem::EndUpdateAll();
    ApplyRendererListChanges();

    if (ready)
    {
        Phase("Skinning");
        start = Ticks();
        UpdateSkinnedMeshes(true);
        s_Timings.skinningTime += Ticks() - start;
    }

    Phase("PluginMessages");
    if (s_LoopServices && s_LoopServices->dispatchQueuedScriptMessages)
        s_LoopServices->dispatchQueuedScriptMessages();
    GetUpdateManager().Update();

    Phase("Render");
    start = Ticks();
    if (ready && audio)
        audio->UpdateVideoTextures();
    RenderFrame(false);
    Phase("DelayedCallsEndOfFrame");
    RunDelayedCalls(kDelayedCallEndOfFrame);
    if (device)
        device->EndFrame();
    const uint64_t renderTicks = Ticks() - start;
    if (clearsStatsAtLoopEnd || !s_FirstPresentDone)
        PresentFrameAndResetTotals();
    s_Timings.renderTime += renderTicks;

    Phase("EndOfFrame");
    GetRendererScene().EndFrame();
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->Update();
    if (input)
        input->ClearFrameInput();
    s_FirstPresentDone = true;

    ++s_FrameCounter;

    if (input && !textFieldInputBefore && input->GetTextFieldInput())
        input->ClearAllInput();

    Phase("AllocatorMaintenance");
    MemoryManagerFrameMaintenance(false);

    Phase("SocialCallbacks");
    if (s_LoopServices && s_LoopServices->dispatchSocialCallbacks)
        s_LoopServices->dispatchSocialCallbacks();

    if (clearsStatsAtLoopEnd && device)
        device->ResetFrameStats();

    s_InLoop = false;
    return true;
}
