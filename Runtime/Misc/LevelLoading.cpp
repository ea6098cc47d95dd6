#include "Runtime/Misc/LevelLoading.h"

#include <cstdio>
#include <set>

#include "Platform/Foundation/Foundation.h"
#include "Runtime/BaseClasses/AwakeQueue.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/BaseClasses/InstanceIDMap.h"
#include "Runtime/Scene/ManagerLoading.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Misc/BuildSettingsAccess.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/PlayerServices.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/PersistentManager/ObjectCopy.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Text/TextLayoutCache.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The hide-flag value that keeps an object through a level change and makes it a root of the asset collection.
const int kDontUnloadHideFlag = 4;

struct LevelState
{
    int loadedLevel = -1;
    std::vector<int> keptObjects;
    bool loadedByName = false;
    std::string loadedLevelName;
    std::string pendingLevelName;
};

LevelState& State()
{
    static LevelState state;
    return state;
}

std::string BundleLevelPath(const std::string& name)
{
    return "BuildPlayer-" + name;
}

bool HasDontUnloadFlag(Object* object)
{
    return (object->GetHideFlags() & kDontUnloadHideFlag) != 0;
}

// Sets or clears the flag on the object alone (a game object's components are handled as objects of their own).
void SetDontUnloadFlag(Object* object, bool set)
{
    const int flags = object->GetHideFlags();
    object->Object::SetHideFlags(set ? (flags | kDontUnloadHideFlag) : (flags & ~kDontUnloadHideFlag));
}

void CollectLoadedGameObjects(std::vector<int>& out, bool skipFlagged)
{
    std::vector<int> ids;
    Object::FindAllDerivedObjects(kClassGameObject, &ids, true);
    for (int id : ids)
    {
        Object* object = FindLoadedObject(id);
        if (object == nullptr || object->IsPersistent())
            continue;
        if (skipFlagged && HasDontUnloadFlag(object))
            continue;
        out.push_back(id);
    }
}

void FinishLevelFile(const std::string& path, AwakeQueue& queue)
{
    if (PersistentManager* pm = GetPersistentManager())
        if (!pm->IsStreamLoadedExternally(path))
            pm->UnloadStream(path);
    PersistentManager::AwakeQueueThreaded(queue);
}

void AwakePhysicsManager()
{
    if (Object* physics = ManagerSlotPtr(kPhysicsManager))
        physics->Awake(kDefaultAwakeFromLoad);
}

void AfterLevelLoaded()
{
    CollectUnusedAssets(true);
    ClearTextLayouts();
    if (TempBufferPool* pool = GetTempBufferPool())
        pool->GarbageCollect(0);
    if (GfxDevice* device = GetGfxDevicePtr())
        device->InvalidateState();
    CollectManagedGarbage();
    ParticleSystem::BeginUpdateAll();
    ParticleSystem::EndUpdateAll();
    UpdateAllParticleEmitters();
    ApplyRendererListChanges();
    AwakePhysicsManager();
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->Update(kDelayedCallAfterLevelLoad);
    ApplyCurrentQualityLevel();
}

void IntegrateLoadedLevel(const std::string& levelPath, AwakeQueue& queue)
{
    queue.RegisterAllInLoadedMap();
    ResolveManagerSlots(queue);
    FinishLevelFile(levelPath, queue);
    AfterLevelLoaded();
}

// An additive level's renderers move past the current lightmaps; indices that would reach the reserved values 254
// and 255 lose their lightmap instead of wrapping.
void ShiftLightmapIndices(AwakeQueue& queue, int shift)
{
    for (int bucket = 0; bucket < AwakeQueue::kMaxQueues; ++bucket)
        for (const AwakeQueue::Item& item : queue.GetBucket(bucket))
        {
            Renderer* renderer = dynamic_pptr_cast<Renderer>(FindLoadedObject(item.instanceID));
            if (renderer == nullptr || renderer->GetLightmapIndex() >= Renderer::kReservedLightmap)
                continue;
            const int shifted = renderer->GetLightmapIndex() + shift;
            renderer->SetLightmapIndex(shifted < Renderer::kReservedLightmap ? shifted : Renderer::kNoLightmap);
        }
    for (const AwakeQueue::Item& item : queue.GetBucket(AwakeQueue::kMonoBehaviourQueue))
    {
        Object* behaviour = FindLoadedObject(item.instanceID);
        if (behaviour && IsBuiltinTerrainScriptBehaviour(behaviour))
            SendScriptMessageInt(behaviour, "ShiftLightmapIndex", shift);
    }
}

void MergeAdditiveLightmaps(AwakeQueue& queue)
{
    LightmapSettings* loaded = nullptr;
    for (const AwakeQueue::Item& item : queue.GetBucket(AwakeQueue::kManagersQueue))
        if (item.classID == kClassLightmapSettings)
            if ((loaded = dynamic_pptr_cast<LightmapSettings>(FindLoadedObject(item.instanceID))) != nullptr)
                break;
    if (loaded == nullptr)
        return;
    LightmapSettings* current = GetLightmapSettingsPtr();
    if (current != nullptr && current != loaded && !loaded->GetLightmaps().empty())
    {
        if (loaded->GetLightmapsMode() != current->GetLightmapsMode())
        {
            char message[256];
            snprintf(message, sizeof(message),
                     "The loaded level has a different lightmaps mode than the current one. Current: %s. Loaded: %s. "
                     "Will use: %s.",
                     LightmapsModeName(current->GetLightmapsMode()), LightmapsModeName(loaded->GetLightmapsMode()),
                     LightmapsModeName(current->GetLightmapsMode()));
            WarningString(message);
        }
        const int count = (int)current->GetLightmaps().size();
        if (count > 0)
            ShiftLightmapIndices(queue, count);
        current->AppendLightmaps(loaded->GetLightmaps());
    }
    if (current != loaded)
        DestroyObjectImmediate(loaded);
}
} // namespace

void ResetLevelState(int index)
{
    LevelState& state = State();
    state.loadedLevel = index;
    state.keptObjects.clear();
    state.loadedByName = false;
    state.loadedLevelName.clear();
    state.pendingLevelName.clear();
}

bool GetLevelPathName(const std::string& name, int index, std::string& levelPath, std::string& assetPath,
                      int& outIndex)
{
    levelPath.clear();
    assetPath.clear();
    outIndex = -1;
    if (index == -1)
    {
        PersistentManager* pm = GetPersistentManager();
        if (pm && pm->IsStreamLoadedExternally(BundleLevelPath(name)))
        {
            levelPath = BundleLevelPath(name);
            assetPath = BundleLevelPath(name) + ".sharedAssets";
            State().pendingLevelName = name;
            return true;
        }
        index = BuildSettingsLevelIndexByName(name);
    }
    const std::string fileName = BuildSettingsLevelFileName(index);
    if (!fileName.empty() && IsFile(PathToAbsolutePath(fileName)))
    {
        levelPath = fileName;
        outIndex = index;
        char buffer[64];
        snprintf(buffer, sizeof(buffer), "sharedassets%d.assets", index);
        assetPath = buffer;
        return true;
    }
    std::string message = "Level '" + name + "' (" + std::to_string(index) +
                          ") couldn't be loaded because it has not been added to the build settings.\nTo add a level "
                          "to the build settings use the menu File->Build Settings...";
    ErrorString(message);
    return false;
}

bool CanStreamedLevelBeLoaded(const std::string& name)
{
    if (BuildSettingsLevelIndexByName(name) != -1)
        return true;
    PersistentManager* pm = GetPersistentManager();
    return pm != nullptr && pm->IsStreamLoadedExternally(BundleLevelPath(name));
}

void DontDestroyOnLoad(Object* object)
{
    if (object != nullptr)
        State().keptObjects.push_back(object->GetInstanceID());
}

const std::vector<int>& GetDontDestroyOnLoadObjects()
{
    return State().keptObjects;
}

int GetLoadedLevel()
{
    return State().loadedLevel;
}

std::string GetLoadedLevelName()
{
    const LevelState& state = State();
    if (state.loadedLevel >= 0)
        return BuildSettingsLevelName(state.loadedLevel);
    if (state.loadedByName)
        return state.loadedLevelName;
    return std::string();
}

int GetLevelCount()
{
    return BuildSettingsLevelCount();
}

bool IsLoadingLevel()
{
    PreloadManager* preload = GetPreloadManagerPtr();
    return preload != nullptr && preload->IsPreloadingBusy();
}

void PlayerLoadFirstLevel()
{
    ResetLevelState(0);
    {
        AwakeQueue empty(kMemTempAlloc);
        ResolveManagerSlots(empty);
    }
    PreloadLevelOperation* operation = PreloadLevel("mainData", "sharedassets0.assets", 0, kLoadFirstLevel, true);
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    operation->Release();
    if (TimeManager* time = GetTimeManagerPtr())
        time->RestartClocks();
}

void ActivateFirstLevel(AwakeQueue& queue)
{
    DestroyLevelManagers();
    queue.RegisterAllInLoadedMap();
    ResolveManagerSlots(queue);
    FinishLevelFile("mainData", queue);
    AwakePhysicsManager();
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->Update(kDelayedCallAfterLevelLoad);
    ApplyCurrentQualityLevel();
}

void LoadLevel(int index, const std::string& levelPath, AwakeQueue& queue)
{
    HideOnScreenKeyboard();

    // The kept objects and everything they reach survive the unload.
    LevelState& state = State();
    std::vector<int> alive;
    for (int id : state.keptObjects)
        if (FindLoadedObject(id) != nullptr)
            alive.push_back(id);
    state.keptObjects.swap(alive);
    std::set<int32_t> closure;
    for (int id : state.keptObjects)
        CollectStrongReferences(FindLoadedObject(id), closure);
    std::vector<int> flagged;
    for (int id : closure)
    {
        Object* object = FindLoadedObject(id);
        if (object != nullptr && !HasDontUnloadFlag(object))
        {
            SetDontUnloadFlag(object, true);
            flagged.push_back(id);
        }
    }

    if (IAudio* audio = GetIAudio())
        audio->PauseVideoTextures();
    UnloadCurrentLevel();

    for (int id : flagged)
        if (Object* object = FindLoadedObject(id))
            SetDontUnloadFlag(object, false);

    state.loadedLevel = index;
    state.loadedByName = false;
    if (index < 0)
    {
        state.loadedByName = true;
        state.loadedLevelName = state.pendingLevelName;
        state.pendingLevelName.clear();
    }

    IntegrateLoadedLevel(levelPath, queue);

    MessageData data;
    data.SetInt(index);
    SendMessageToEveryone(kOnLevelWasLoaded, data);
    GetGlobalCallbacks().didLoadLevel().Invoke();
    if (TimeManager* time = GetTimeManagerPtr())
        time->OnLevelLoaded();
}

void UnloadCurrentLevel()
{
    const uint64_t start = PlatformGetAbsoluteTime();
    std::vector<int> ids;
    CollectLoadedGameObjects(ids, true);
    for (int id : ids)
    {
        GameObject* gameObject = dynamic_pptr_cast<GameObject>(FindLoadedObject(id));
        if (gameObject == nullptr)
            continue;
        Transform* transform = gameObject->QueryTransform();
        if (transform == nullptr || transform->GetParent() == nullptr)
            DestroyObjectImmediate(gameObject);
    }
    for (int id : ids)
        if (Object* object = FindLoadedObject(id))
            DestroyObjectImmediate(object);

    std::vector<int> managers;
    CollectLevelManagerIds(managers);
    for (int id : managers)
        if (Object* manager = FindLoadedObject(id))
            DestroyObjectImmediate(manager);

    GetGlobalCallbacks().didUnloadPreviousLevel().Invoke();

    const double milliseconds = (double)AbsoluteTimeToNanoseconds(PlatformGetAbsoluteTime() - start) * 0.000001;
    LogPrintf("UnloadTime: %f ms\n", milliseconds);
}

void LoadLevelAdditive(const std::string& levelPath, AwakeQueue& queue)
{
    queue.RegisterAllInLoadedMap();
    FinishLevelFile(levelPath, queue);
    MergeAdditiveLightmaps(queue);
}
