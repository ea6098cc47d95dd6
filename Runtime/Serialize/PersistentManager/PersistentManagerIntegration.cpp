// Integration of objects loaded on a background thread: on the main thread, within a time limit, each pending
// object joins the loaded objects and is awoken.

#include "Runtime/Serialize/PersistentManager/PersistentManager.h"

#include <chrono>

#include "Runtime/BaseClasses/AwakeQueue.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
double SecondsNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

void PersistentManager::IntegrateEntryAndUnlock(const ThreadedLoadEntry& entry)
{
    Object* object = entry.object;
    if (object)
        InsertLoadedObjectLocked(object);
    m_IntegrationMutex.Unlock();
    if (object)
    {
        object->CheckConsistency();
        object->Awake(kDidLoadFromDiskThreaded);
    }
}

void PersistentManager::IntegrateThreadedObjects(float timeLimitSeconds)
{
    if (!m_IntegrationAllowed || !m_IntegrationMutex.TryLock())
        return;
    const double start = SecondsNow();
    while (!m_Pending.empty())
    {
        ThreadedLoadEntry entry = m_Pending.front();
        if (!entry.completed)
        {
            ErrorString("Stalling Integration because ThreadAwake for object is not completed");
            break;
        }
        m_PendingIndex.erase(entry.instanceID);
        m_Pending.pop_front();
        IntegrateEntryAndUnlock(entry);
        if (!m_IntegrationAllowed || !m_IntegrationMutex.TryLock())
            return;
        if (m_Pending.empty() || SecondsNow() - start > timeLimitSeconds)
            break;
    }
    m_IntegrationMutex.Unlock();
}

Object* PersistentManager::TakePendingObject(int32_t instanceID)
{
    m_IntegrationMutex.Lock();
    auto it = FindPending(instanceID);
    if (it == m_Pending.end())
    {
        m_IntegrationMutex.Unlock();
        return nullptr;
    }
    if (!it->completed)
    {
        ErrorString("Internal thread activation error. Activating object that has not been fully thread loaded.");
        m_IntegrationMutex.Unlock();
        return nullptr;
    }
    ThreadedLoadEntry entry = *it;
    m_PendingIndex.erase(instanceID);
    m_Pending.erase(it);
    IntegrateEntryAndUnlock(entry);
    return entry.object;
}

bool PersistentManager::HasPendingIntegration()
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    return !m_Pending.empty();
}

void PersistentManager::CollectPendingIntoQueue(AwakeQueue& queue)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    queue.Reserve(m_Pending.size());
    for (const ThreadedLoadEntry& entry : m_Pending)
        if (entry.object)
            queue.Add(*entry.object);
    m_Pending.clear();
    m_PendingIndex.clear();
}

void PersistentManager::IntegrateAllThreadedObjects()
{
    AwakeQueue queue(kMemTempAlloc);
    CollectPendingIntoQueue(queue);
    queue.RegisterAllInLoadedMap();
    AwakeQueueThreaded(queue);
}

void PersistentManager::AwakeQueueThreaded(AwakeQueue& queue)
{
    // Objects read on the loading thread are checked here, once all of them are in the loaded map and before
    // any of them is awoken.
    queue.CheckConsistencyAll();
    queue.AwakeAllInActivationOrder(kDidLoadFromDiskThreaded);
}

Object* PersistentManager::FindPendingObject(int32_t instanceID)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    auto it = FindPending(instanceID);
    return it == m_Pending.end() ? nullptr : it->object;
}

bool PersistentManager::IsLoadingOnThread(int32_t instanceID)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    return m_PendingIndex.count(instanceID) != 0 || m_ObjectsBeingLoaded.count(instanceID) != 0;
}
