#pragma once

#include <string>
#include <vector>

#include "Runtime/BaseClasses/AwakeQueue.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

// The base of the operations that run on the loading thread: Perform there, then (when the operation has one) a
// main-thread integration once the main thread's per-frame step hands over.
class PreloadManagerOperation : public AsyncOperation
{
public:
    bool IsDone() override { return m_Done.load(); }
    float GetProgress() override { return m_Progress.load(); }
    int GetPriority() override { return m_Priority; }
    void SetPriority(int priority) override { m_Priority = priority; }

    // Loading thread.
    virtual void Perform() = 0;
    // Main thread.
    virtual bool IntegrateMainThread() { return true; }
    virtual bool HasIntegrateMainThread() { return false; }
    virtual bool MustCompleteNextFrame() { return false; }
};

// Load modes of a level operation.
enum LevelLoadMode
{
    kLoadLevel = 0,
    kLoadLevelAdditive = 1,
    kLoadFirstLevel = 2,
    kLoadLevelAdditiveOther = 5
};

// Loads a level file and its shared-assets file on the loading thread and activates the level on the main thread.
class PreloadLevelOperation : public PreloadManagerOperation
{
public:
    PreloadLevelOperation(const std::string& levelPath, const std::string& assetPath, int levelIndex, int loadMode,
                          bool mustCompleteNextFrame);

    bool GetAllowSceneActivation() override { return m_AllowSceneActivation.load(); }
    void SetAllowSceneActivation(bool allow) override { m_AllowSceneActivation = allow; }
    void Perform() override;
    bool IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return !m_LevelPath.empty(); }
    bool MustCompleteNextFrame() override { return m_MustCompleteNextFrame; }

    const std::vector<int>& GetPreloadList() const { return m_PreloadList; }
    int GetLevelIndex() const { return m_LevelIndex; }
    int GetLoadMode() const { return m_LoadMode; }
    AwakeQueue& GetAwakeQueue() { return m_AwakeQueue; }

private:
    std::atomic<bool> m_AllowSceneActivation;
    std::vector<int> m_PreloadList;
    int m_LevelIndex;
    std::string m_LevelPath;
    std::string m_AssetPath;
    int m_LoadMode;
    bool m_MustCompleteNextFrame;
    AwakeQueue m_AwakeQueue;
};

// Runs the unused-asset collection as a queued operation, all of its work on the main thread.
class UnloadUnusedAssetsOperation : public PreloadManagerOperation
{
public:
    bool GetAllowSceneActivation() override { return true; }
    void SetAllowSceneActivation(bool) override {}
    void Perform() override {}
    bool IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return true; }
};

// What the loading thread needs of the scripting runtime: the current domain, and attaching and detaching a thread.
struct PreloadScriptingHooks
{
    void* (*currentDomain)();
    void (*attachThread)(void* domain);
    void (*detachThread)();
};
void SetPreloadScriptingHooks(const PreloadScriptingHooks* hooks);

// The loading thread "VexilPreload", its priority-ordered queue and the main-thread step that integrates what it
// loaded.
class PreloadManager
{
public:
    PreloadManager();
    ~PreloadManager();
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    // Retains the operation and appends it to the queue.
    void QueueOperation(PreloadManagerOperation* operation);
    void UpdatePreloading(bool forceIntegration = false);
    void UpdatePreloadingPerFrame();
    bool IsPreloadingBusy();
    void WaitForAllAsyncOperationsToComplete();
    void LockPreloading();
    void UnlockPreloading();
    void Stop();

    int GetLoadingPriority() const { return m_ThreadPriority; }
    void SetLoadingPriority(int priority);
    bool IsThreadRunning() const { return m_Thread.IsRunning(); }
    int GetQueueLength();
    // The main-thread integration budget of the thread priority, in milliseconds.
    static int IntegrationBudgetMilliseconds(int priority);

private:
    static int32_t ThreadEntry(void* self);
    void Run();
    void DispatchFinished();

    Thread m_Thread;
    int m_ThreadPriority;
    Semaphore m_IntegrationSemaphore;
    Mutex m_QueueMutex;
    Mutex m_OperationMutex;
    std::vector<PreloadManagerOperation*> m_Queue;
    std::vector<PreloadManagerOperation*> m_Finished;
    PreloadManagerOperation* m_Current;
    std::atomic<PreloadManagerOperation*> m_IntegrationWaiter;
    void* m_StartingDomain;
    bool m_Stopping = false;
};

PreloadManager& GetPreloadManager();
// Null when the manager was never created (or was released).
PreloadManager* GetPreloadManagerPtr();
void StopPreloadManager();
void ReleasePreloadManager();

// Creates a level operation, queues it and returns it with the caller's reference.
PreloadLevelOperation* PreloadLevel(const std::string& levelPath, const std::string& assetPath, int levelIndex,
                                    int loadMode, bool mustCompleteNextFrame);
class AssetBundle;
// Loads what a bundle asset needs first: the preload-table entries of the named container entry (the main asset
// for an empty name), unless the asset is loaded already.
void PreloadBundleAsset(AssetBundle& bundle, const std::string& name);

// Creates and queues an unused-asset collection; returns it with the caller's reference.
UnloadUnusedAssetsOperation* UnloadUnusedAssetsAsync();
