#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Allocator/MemoryManager.h"

#include <algorithm>
#include <atomic>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/TextureUploadQueue.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"

namespace
{
PreloadManager* s_PreloadManager = nullptr;
const PreloadScriptingHooks* s_ScriptingHooks = nullptr;

const size_t kPreloadThreadStackSize = 512 * 1024;
} // namespace

void SetPreloadScriptingHooks(const PreloadScriptingHooks* hooks)
{
    s_ScriptingHooks = hooks;
}

// ---------------------------------------------------------------------------------------------------------------
// Level operation

PreloadLevelOperation::PreloadLevelOperation(const std::string& levelPath, const std::string& assetPath,
                                             int levelIndex, int loadMode, bool mustCompleteNextFrame)
    : m_AllowSceneActivation(true), m_LevelIndex(levelIndex), m_LevelPath(levelPath), m_AssetPath(assetPath),
      m_LoadMode(loadMode), m_MustCompleteNextFrame(mustCompleteNextFrame), m_AwakeQueue(kMemDynamicArray)
{
}

void PreloadLevelOperation::Perform()
{
    if (IProceduralMaterialQueue* procedural = GetIProceduralMaterialQueue())
        procedural->IncrementLoadCounter();

    PersistentManager* pm = GetPersistentManager();
    if (pm == nullptr)
    {
        m_Progress = 1.0f;
        m_Done = true;
        return;
    }

    if (!m_AssetPath.empty())
    {
        const int id = pm->GetInstanceIDFromPathAndPathID(m_AssetPath, 1);
        Object* object = FindLoadedObjectLocked(id);
        if (object == nullptr && id != 0)
            object = pm->LoadObjectThreaded(id);
        if (PreloadData* preload = dynamic_pptr_cast<PreloadData>(object))
        {
            m_PreloadList.clear();
            for (const PPtr<Object>& asset : preload->m_Assets)
                m_PreloadList.push_back(asset.GetInstanceID());
        }
    }

    // The level's objects, in file order: no global managers, and for additive loads no level managers but the
    // lightmap settings.
    std::vector<int32_t> levelPathIDs;
    if (!m_LevelPath.empty())
    {
        Mutex::AutoLock lock(pm->GetMutex());
        if (SerializedFile* file = pm->GetSerializedFile(m_LevelPath))
        {
            const bool additive = m_LoadMode == kLoadLevelAdditive || m_LoadMode == kLoadLevelAdditiveOther;
            for (const SerializedObjectEntry& entry : file->GetObjects())
            {
                const ClassRecord* record = FindClassType(entry.classID);
                if (entry.isDestroyed || record == nullptr || record->factory == nullptr || record->isAbstract)
                    continue;
                if (IsDerivedFrom(entry.classID, kClassGlobalGameManager))
                    continue;
                if (IsDerivedFrom(entry.classID, kClassLevelGameManager) && additive &&
                    entry.classID != kClassLightmapSettings)
                    continue;
                levelPathIDs.push_back(entry.pathID);
            }
        }
    }

    float progressValue = 0.0f;
    LoadProgress progress;
    progress.progress = &progressValue;
    progress.maximum = 0.9f;
    progress.totalItems = (float)(m_PreloadList.size() + levelPathIDs.size());
    progress.processedItems = 0.0f;

    pm->LoadObjectsThreaded(m_PreloadList.data(), (int)m_PreloadList.size(), &progress);
    m_Progress = progressValue;

    if (!m_LevelPath.empty())
    {
        if (!m_AssetPath.empty())
            pm->LoadFileCompletelyThreaded(m_AssetPath, nullptr, nullptr, -1, false, &progress);
        m_Progress = progressValue;
        pm->AllowIntegrationAndWait();
        {
            Mutex::AutoLock lock(pm->GetMutex());
            std::vector<int32_t> instanceIDs(levelPathIDs.size(), 0);
            if (!levelPathIDs.empty())
                pm->LoadFileCompletelyThreaded(m_LevelPath, levelPathIDs.data(), instanceIDs.data(),
                                               (int)levelPathIDs.size(), true, &progress);
            pm->CollectPendingIntoQueue(m_AwakeQueue);
        }
        if (IProceduralMaterialQueue* procedural = GetIProceduralMaterialQueue())
            procedural->WaitUntilLoadMaterialsDone(&progress);
        m_Progress = 0.9f;
    }
    else
    {
        pm->AllowIntegrationAndWait();
        if (IProceduralMaterialQueue* procedural = GetIProceduralMaterialQueue())
            procedural->WaitUntilLoadMaterialsDone(&progress);
        m_Progress = 1.0f;
        std::atomic_thread_fence(std::memory_order_seq_cst);
        m_Done = true;
    }
}

bool PreloadLevelOperation::IntegrateMainThread()
{
    UploadQueuedTextures();
    if (!m_LevelPath.empty())
    {
        switch (m_LoadMode)
        {
        case kLoadLevel:
            LoadLevel(m_LevelIndex, m_LevelPath, m_AwakeQueue);
            break;
        case kLoadLevelAdditive:
        case kLoadLevelAdditiveOther:
            LoadLevelAdditive(m_LevelPath, m_AwakeQueue);
            break;
        case kLoadFirstLevel:
            ActivateFirstLevel(m_AwakeQueue);
            break;
        default:
            break;
        }
    }
    else if (PersistentManager* pm = GetPersistentManager())
        pm->IntegrateAllThreadedObjects();
    m_PreloadList.clear();
    m_AwakeQueue.ClearAll();
    m_Progress = 1.0f;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    m_Done = true;
    return true;
}

bool UnloadUnusedAssetsOperation::IntegrateMainThread()
{
    CollectUnusedAssets(true);
    m_Progress = 1.0f;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    m_Done = true;
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Manager

PreloadManager::PreloadManager()
    : m_ThreadPriority(kNormalPriority), m_Current(nullptr), m_IntegrationWaiter(nullptr), m_StartingDomain(nullptr)
{
    m_Thread.SetName("VexilPreload");
}

PreloadManager::~PreloadManager()
{
    Stop();
}

int PreloadManager::IntegrationBudgetMilliseconds(int priority)
{
    switch (priority)
    {
    case 0:
        return 2;
    case 1:
        return 4;
    case 2:
        return 10;
    case 4:
        return 50;
    default:
        return 4;
    }
}

void PreloadManager::SetLoadingPriority(int priority)
{
    m_ThreadPriority = priority;
    m_Thread.SetPriority(priority);
}

void PreloadManager::QueueOperation(PreloadManagerOperation* operation)
{
    operation->Retain();
    Mutex::AutoLock lock(m_QueueMutex);
    m_Queue.push_back(operation);
}

int PreloadManager::GetQueueLength()
{
    Mutex::AutoLock lock(m_QueueMutex);
    return (int)m_Queue.size();
}

int32_t PreloadManager::ThreadEntry(void* self)
{
    static_cast<PreloadManager*>(self)->Run();
    return 0;
}

void PreloadManager::Run()
{
    if (s_ScriptingHooks && s_ScriptingHooks->attachThread && m_StartingDomain)
        s_ScriptingHooks->attachThread(m_StartingDomain);
    m_StartingDomain = nullptr;

    while (!m_Thread.IsQuitRequested())
    {
        m_QueueMutex.Lock();
        if (m_Queue.empty())
        {
            m_QueueMutex.Unlock();
            ThreadSleep(0.1);
            continue;
        }
        // Highest priority first; the earliest queued wins among equals.
        size_t best = 0;
        for (size_t i = 1; i < m_Queue.size(); ++i)
            if (m_Queue[i]->GetPriority() > m_Queue[best]->GetPriority())
                best = i;
        PreloadManagerOperation* operation = m_Queue[best];
        m_Queue.erase(m_Queue.begin() + (ptrdiff_t)best);
        m_Current = operation;
        m_QueueMutex.Unlock();

        m_OperationMutex.Lock();
        operation->Perform();
        if (operation->HasIntegrateMainThread())
        {
            m_IntegrationWaiter.store(operation, std::memory_order_seq_cst);
            m_OperationMutex.Unlock();
            m_IntegrationSemaphore.WaitForSignal();
            m_OperationMutex.Lock();
        }
        {
            Mutex::AutoLock lock(m_QueueMutex);
            m_Finished.push_back(operation);
            m_Current = nullptr;
        }
        m_OperationMutex.Unlock();
    }

    if (s_ScriptingHooks && s_ScriptingHooks->detachThread)
        s_ScriptingHooks->detachThread();
}

void PreloadManager::UpdatePreloading(bool forceIntegration)
{
    if (!m_Thread.IsRunning())
    {
        bool hasWork;
        {
            Mutex::AutoLock lock(m_QueueMutex);
            hasWork = !m_Queue.empty();
        }
        if (hasWork && !m_Stopping)
        {
            m_StartingDomain = s_ScriptingHooks && s_ScriptingHooks->currentDomain ? s_ScriptingHooks->currentDomain()
                                                                                     : nullptr;
            m_Thread.Run(&PreloadManager::ThreadEntry, this, kPreloadThreadStackSize);
            m_Thread.SetPriority(m_ThreadPriority);
        }
    }

    UploadQueuedTextures();
    if (IProceduralMaterialQueue* procedural = GetIProceduralMaterialQueue())
        if (!procedural->AreLoadMaterialsDone())
            procedural->UpdateMainThread(forceIntegration ? 1 : 0);

    if (PersistentManager* pm = GetPersistentManager())
        pm->IntegrateThreadedObjects(IntegrationBudgetMilliseconds(m_ThreadPriority) / 1000.0f);

    PreloadManagerOperation* waiter = m_IntegrationWaiter.load(std::memory_order_seq_cst);
    if (waiter != nullptr && (waiter->GetAllowSceneActivation() || forceIntegration))
    {
        m_IntegrationWaiter.store(nullptr, std::memory_order_seq_cst);
        waiter->IntegrateMainThread();
        std::atomic_thread_fence(std::memory_order_seq_cst);
        m_IntegrationSemaphore.Signal();
    }

    DispatchFinished();
}

void PreloadManager::DispatchFinished()
{
    std::vector<PreloadManagerOperation*> finished;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        finished.swap(m_Finished);
    }
    for (PreloadManagerOperation* operation : finished)
    {
        operation->InvokeCompletionCallback();
        operation->Release();
    }
}

void PreloadManager::UpdatePreloadingPerFrame()
{
    bool mustComplete = false;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        for (PreloadManagerOperation* operation : m_Queue)
            mustComplete = mustComplete || operation->MustCompleteNextFrame();
        if (m_Current != nullptr)
            mustComplete = mustComplete || m_Current->MustCompleteNextFrame();
    }
    if (mustComplete)
        WaitForAllAsyncOperationsToComplete();
    else
        UpdatePreloading(false);
}

bool PreloadManager::IsPreloadingBusy()
{
    if (m_OperationMutex.IsLocked())
        return true;
    Mutex::AutoLock lock(m_QueueMutex);
    return m_Current != nullptr || !m_Queue.empty();
}

void PreloadManager::WaitForAllAsyncOperationsToComplete()
{
    while (IsPreloadingBusy())
    {
        // An operation held back from activation would never finish: a blocking wait integrates it anyway.
        UpdatePreloading(true);
        PersistentManager* pm = GetPersistentManager();
        if (pm == nullptr || !pm->HasPendingIntegration())
            ThreadSleep(0.02);
    }
    DispatchFinished();
}

void PreloadManager::LockPreloading()
{
    while (!m_OperationMutex.TryLock())
    {
        UpdatePreloading(false);
        ThreadSleep(0.004);
    }
}

void PreloadManager::UnlockPreloading()
{
    m_OperationMutex.Unlock();
}

void PreloadManager::Stop()
{
    m_Stopping = true;
    m_Thread.SignalQuit();
    // A waiting operation is integrated so that the thread can end.
    while (m_Thread.IsRunning())
    {
        UpdatePreloading(true);
        ThreadSleep(0.01);
    }
    m_Thread.WaitForExit(true);
    DispatchFinished();
    std::vector<PreloadManagerOperation*> queued;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        queued.swap(m_Queue);
    }
    for (PreloadManagerOperation* operation : queued)
    {
        operation->CancelCompletionCallback();
        operation->Release();
    }
    m_StartingDomain = nullptr;
    m_Stopping = false;
}

PreloadManager& GetPreloadManager()
{
    if (s_PreloadManager == nullptr)
        s_PreloadManager = VEXIL_NEW(PreloadManager, kMemManager)();
    return *s_PreloadManager;
}

PreloadManager* GetPreloadManagerPtr()
{
    return s_PreloadManager;
}

void StopPreloadManager()
{
    if (s_PreloadManager)
        s_PreloadManager->Stop();
}

void ReleasePreloadManager()
{
    VEXIL_DELETE(s_PreloadManager, kMemManager);
    s_PreloadManager = nullptr;
}

PreloadLevelOperation* PreloadLevel(const std::string& levelPath, const std::string& assetPath, int levelIndex,
                                    int loadMode, bool mustCompleteNextFrame)
{
    PreloadLevelOperation* operation =
        VEXIL_NEW(PreloadLevelOperation, AsyncOperation::kMemoryLabel)(levelPath, assetPath, levelIndex, loadMode,
                                                                       mustCompleteNextFrame);
    GetPreloadManager().QueueOperation(operation);
    return operation;
}

UnloadUnusedAssetsOperation* UnloadUnusedAssetsAsync()
{
    UnloadUnusedAssetsOperation* operation = VEXIL_NEW(UnloadUnusedAssetsOperation, AsyncOperation::kMemoryLabel)();
    GetPreloadManager().QueueOperation(operation);
    return operation;
}

void PreloadBundleAsset(AssetBundle& bundle, const std::string& name)
{
    const AssetInfo* info = &bundle.m_MainAsset;
    if (!name.empty())
    {
        auto it = bundle.m_Container.lower_bound(name);
        if (it == bundle.m_Container.end() || it->first != name)
            return;
        info = &it->second;
    }
    if (FindLoadedObject(info->asset.GetInstanceID()) != nullptr)
        return;
    // The table range comes from downloaded data: only entries inside the table are resolved.
    const int64_t begin = std::max<int64_t>(info->preloadIndex, 0);
    const int64_t end = std::min<int64_t>((int64_t)info->preloadIndex + (int64_t)info->preloadSize,
                                          (int64_t)bundle.m_PreloadTable.size());
    for (int64_t i = begin; i < end; ++i)
        ResolveObjectPPtr(bundle.m_PreloadTable[(size_t)i].GetInstanceID());
}
