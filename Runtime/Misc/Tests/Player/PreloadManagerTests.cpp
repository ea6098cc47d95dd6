#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/Tests/Player/PlayerTestEnvironment.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Threads/Mutex.h"

namespace
{
using namespace playertest;

// Written by the loading thread, read by the test.
Mutex& PerformedMutex()
{
    static Mutex mutex;
    return mutex;
}
std::vector<std::string>& PerformedList()
{
    static std::vector<std::string> performed;
    return performed;
}
std::vector<std::string> Performed()
{
    Mutex::AutoLock lock(PerformedMutex());
    return PerformedList();
}

// Records its Perform; integrates on the main thread when asked to.
class RecordingOperation : public PreloadManagerOperation
{
public:
    RecordingOperation(const char* name, int priority, bool integrate) : m_Name(name), m_Integrate(integrate)
    {
        SetPriority(priority);
    }
    void Perform() override
    {
        performedOnMainThread = CurrentThreadIsMainThread();
        {
            Mutex::AutoLock lock(PerformedMutex());
            PerformedList().push_back(m_Name);
        }
        if (!m_Integrate)
        {
            m_Progress = 1.0f;
            m_Done = true;
        }
    }
    bool HasIntegrateMainThread() override { return m_Integrate; }
    bool IntegrateMainThread() override
    {
        integratedOnMainThread = CurrentThreadIsMainThread();
        m_Progress = 1.0f;
        m_Done = true;
        return true;
    }
    bool GetAllowSceneActivation() override { return allowActivation; }
    void SetAllowSceneActivation(bool allow) override { allowActivation = allow; }

    std::atomic<bool> allowActivation{true};
    bool performedOnMainThread = true;
    bool integratedOnMainThread = false;

private:
    const char* m_Name;
    bool m_Integrate;
};

void PumpUntil(PreloadManager& manager, AsyncOperation& operation, int frames = 400)
{
    for (int i = 0; i < frames && !operation.IsDone(); ++i)
    {
        manager.UpdatePreloading(false);
        ThreadSleep(0.002);
    }
    // One more step hands the finished operation back.
    manager.UpdatePreloading(false);
}

class PreloadManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Mutex::AutoLock lock(PerformedMutex());
        PerformedList().clear();
    }
    void TearDown() override { ReleasePreloadManager(); }
};

TEST_F(PreloadManagerTest, HighestPriorityFirstAndQueueOrderAmongEquals)
{
    PreloadManager& manager = GetPreloadManager();
    RecordingOperation* low = new RecordingOperation("low", 0, false);
    RecordingOperation* first = new RecordingOperation("first4", 4, false);
    RecordingOperation* second = new RecordingOperation("second4", 4, false);
    manager.QueueOperation(low);
    manager.QueueOperation(first);
    manager.QueueOperation(second);
    EXPECT_EQ(low->GetRetainCount(), 2);
    manager.WaitForAllAsyncOperationsToComplete();
    EXPECT_EQ(Performed(), (std::vector<std::string>{"first4", "second4", "low"}));
    EXPECT_FALSE(low->performedOnMainThread);
    // The manager dropped its references once the operations finished.
    EXPECT_EQ(low->GetRetainCount(), 1);
    for (RecordingOperation* op : {low, first, second})
        op->Release();
}

TEST_F(PreloadManagerTest, HeldActivationWaitsUntilAllowedAndStopIntegratesIt)
{
    PreloadManager& manager = GetPreloadManager();
    RecordingOperation* held = new RecordingOperation("held", 0, true);
    held->allowActivation = false;
    manager.QueueOperation(held);
    for (int i = 0; i < 50; ++i)
    {
        manager.UpdatePreloading(false);
        ThreadSleep(0.002);
    }
    EXPECT_FALSE(held->IsDone());
    EXPECT_TRUE(manager.IsPreloadingBusy());
    held->allowActivation = true;
    PumpUntil(manager, *held);
    EXPECT_TRUE(held->IsDone());
    EXPECT_TRUE(held->integratedOnMainThread);

    // A held operation does not keep Stop from ending the thread: it is integrated anyway.
    RecordingOperation* stuck = new RecordingOperation("stuck", 0, true);
    stuck->allowActivation = false;
    manager.QueueOperation(stuck);
    for (int i = 0; i < 200 && Performed().size() < 2; ++i)
    {
        manager.UpdatePreloading(false);
        ThreadSleep(0.002);
    }
    ASSERT_EQ(Performed().size(), 2u);
    manager.Stop();
    EXPECT_TRUE(stuck->IsDone());
    EXPECT_FALSE(manager.IsThreadRunning());
    held->Release();
    stuck->Release();
}

TEST_F(PreloadManagerTest, BlockingWaitFinishesDespiteHeldActivation)
{
    PreloadManager& manager = GetPreloadManager();
    RecordingOperation* held = new RecordingOperation("held", 0, true);
    held->allowActivation = false;
    manager.QueueOperation(held);
    manager.WaitForAllAsyncOperationsToComplete();
    EXPECT_TRUE(held->IsDone());
    EXPECT_FALSE(manager.IsPreloadingBusy());
    held->Release();
}

TEST_F(PreloadManagerTest, LevelOperationWithoutLevelFinishesOnTheLoadingThread)
{
    PreloadLevelOperation* operation = PreloadLevel("", "", -1, kLoadLevelAdditive, false);
    EXPECT_FALSE(operation->HasIntegrateMainThread());
    EXPECT_EQ(operation->GetRetainCount(), 2);
    PumpUntil(GetPreloadManager(), *operation);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(operation->GetProgress(), 1.0f);
    EXPECT_EQ(operation->GetRetainCount(), 1);
    operation->Release();
}

TEST_F(PreloadManagerTest, UnloadUnusedAssetsRunsOnTheMainThread)
{
    OutputCapture capture;
    UnloadUnusedAssetsOperation* operation = UnloadUnusedAssetsAsync();
    PumpUntil(GetPreloadManager(), *operation);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_TRUE(capture.PrintedContains("unused Assets to reduce memory usage."));
    operation->Release();
}

struct CallbackLog
{
    int calls = 0;
    int cleanups = 0;
};
void CountCall(Object*, void* user)
{
    static_cast<CallbackLog*>(user)->calls++;
}
void CountCleanup(void* user)
{
    static_cast<CallbackLog*>(user)->cleanups++;
}

TEST_F(PreloadManagerTest, CompletionCallbackNeedsItsOwnerButCleanupAlwaysRuns)
{
    GameObject* owner = CreateGameObject("Owner", "Transform", nullptr);
    GameObject* gone = CreateGameObject("Gone", "Transform", nullptr);
    CallbackLog kept, dropped, cancelled;
    RecordingOperation* a = new RecordingOperation("a", 0, false);
    RecordingOperation* b = new RecordingOperation("b", 0, false);
    RecordingOperation* c = new RecordingOperation("c", 0, true);
    a->SetCompletionCallback(&CountCall, owner, &kept, &CountCleanup);
    b->SetCompletionCallback(&CountCall, gone, &dropped, &CountCleanup);
    c->SetCompletionCallback(&CountCall, owner, &cancelled, &CountCleanup);
    DestroyObjectImmediate(gone);
    PreloadManager& manager = GetPreloadManager();
    manager.QueueOperation(a);
    manager.QueueOperation(b);
    manager.WaitForAllAsyncOperationsToComplete();
    EXPECT_EQ(kept.calls, 1);
    EXPECT_EQ(kept.cleanups, 1);
    EXPECT_EQ(dropped.calls, 0);
    EXPECT_EQ(dropped.cleanups, 1);

    // Stopping cancels what is still queued: cleanup without the callback.
    c->allowActivation = false;
    manager.Stop();
    manager.QueueOperation(c);
    manager.Stop();
    EXPECT_EQ(cancelled.calls, 0);
    EXPECT_EQ(cancelled.cleanups, 1);
    EXPECT_EQ(c->GetRetainCount(), 1);
    for (RecordingOperation* op : {a, b, c})
        op->Release();
    DestroyObjectImmediate(owner);
}

TEST_F(PreloadManagerTest, LockingPreloadingKeepsTheThreadIdle)
{
    PreloadManager& manager = GetPreloadManager();
    manager.LockPreloading();
    RecordingOperation* operation = new RecordingOperation("locked", 0, false);
    manager.QueueOperation(operation);
    EXPECT_TRUE(IsLoadingLevel());
    for (int i = 0; i < 60; ++i)
    {
        manager.UpdatePreloading(false);
        ThreadSleep(0.002);
    }
    EXPECT_TRUE(Performed().empty());
    manager.UnlockPreloading();
    manager.WaitForAllAsyncOperationsToComplete();
    EXPECT_EQ(Performed(), std::vector<std::string>{"locked"});
    EXPECT_FALSE(IsLoadingLevel());
    operation->Release();
}

TEST(PreloadBudgets, ThreadPriorityGivesTheIntegrationBudget)
{
    const int cases[][2] = {{0, 2}, {1, 4}, {2, 10}, {4, 50}, {3, 4}, {-1, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(PreloadManager::IntegrationBudgetMilliseconds(c[0]), c[1]) << c[0];
}
} // namespace

namespace
{
using namespace playertest;

std::vector<int>& ResolvedIds()
{
    static std::vector<int> resolved;
    return resolved;
}
Object* RecordLoad(int instanceID)
{
    ResolvedIds().push_back(instanceID);
    return nullptr;
}

TEST(PreloadBundleAsset, ResolvesTheAssetsTableRangeClippedToTheTableUnlessTheAssetIsLoaded)
{
    AssetBundle* bundle = CreateObjectFromCode<AssetBundle>();
    // Entries that are not loaded: resolving one asks the persistent manager, which the test records.
    const int table[] = {900001, 900002, 900003, 900004};
    for (int id : table)
        bundle->m_PreloadTable.push_back(PPtr<Object>::FromInstanceID(id));
    Object* loadedAsset = CreateObjectFromCode<PreloadData>();
    AssetInfo loaded;
    loaded.asset = PPtr<Object>(loadedAsset);
    loaded.preloadIndex = 0;
    loaded.preloadSize = 2;
    AssetInfo absent;
    absent.asset = PPtr<Object>::FromInstanceID(123456);
    absent.preloadIndex = 2;
    absent.preloadSize = 1000; // past the table's end
    bundle->m_Container.insert(std::make_pair(std::string("present"), loaded));
    bundle->m_Container.insert(std::make_pair(std::string("absent"), absent));
    bundle->m_MainAsset = absent;
    bundle->m_MainAsset.preloadIndex = -5; // before the table's start
    bundle->m_MainAsset.preloadSize = 7;

    const PersistentManagerHooks* previous = GetPersistentManagerHooks();
    PersistentManagerHooks recording = previous ? *previous : PersistentManagerHooks();
    recording.loadObject = &RecordLoad;
    SetPersistentManagerHooks(&recording);
    const struct
    {
        const char* name;
        std::vector<int> resolved;
    } cases[] = {
        {"present", {}},                 // the asset is loaded already
        {"absent", {900003, 900004}},    // from its index to the table's end
        {"", {900001, 900002}},          // the main asset: from the table's start to index -5 + 7
        {"missing", {}},                 // no such asset
        {"absen", {}},                   // a name that only sorts next to one
    };
    for (const auto& c : cases)
    {
        ResolvedIds().clear();
        PreloadBundleAsset(*bundle, c.name);
        EXPECT_EQ(ResolvedIds(), c.resolved) << "\"" << c.name << "\"";
    }
    SetPersistentManagerHooks(previous);
    DeleteObjectNow(loadedAsset);
    DeleteObjectNow(bundle);
}
} // namespace
