// Loading on a background thread: objects are read into a list of pending objects that the main thread integrates
// later (PersistentManagerIntegration.cpp).

#include "Runtime/Serialize/PersistentManager/PersistentManager.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/LogAssert.h"

void LoadProgress::Step(float n)
{
    processedItems = std::min(processedItems + n, totalItems);
    if (progress)
        *progress = totalItems == 0.0f ? 1.0f : processedItems * maximum / totalItems;
}

PersistentManager::PendingList::iterator PersistentManager::FindPending(int32_t instanceID)
{
    auto it = m_PendingIndex.find(instanceID);
    return it == m_PendingIndex.end() ? m_Pending.end() : it->second;
}

void PersistentManager::AddPendingEntry(int32_t instanceID)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    ThreadedLoadEntry entry;
    entry.instanceID = instanceID;
    m_Pending.push_back(entry);
    m_PendingIndex[instanceID] = std::prev(m_Pending.end());
}

void PersistentManager::FilterLoadedOrPending(int32_t* ids, int count)
{
    {
        Mutex::AutoLock lock(m_IntegrationMutex);
        for (int i = 0; i < count; ++i)
            if (m_PendingIndex.count(ids[i]))
                ids[i] = 0;
    }
    LockObjectCreation();
    RemoveLoadedInstanceIds(ids, count);
    UnlockObjectCreation();
}

void PersistentManager::CompleteThreadedRead(int index, int32_t pathID, int32_t instanceID, bool persistent)
{
    AddPendingEntry(instanceID);
    Object* object = nullptr;
    m_Streams[index].stream->ReadObject(pathID, instanceID, kCreateObjectFromNonMainThread, persistent, nullptr,
                                        nullptr, object);
    if (object)
        object->ThreadAwake();
    Mutex::AutoLock lock(m_IntegrationMutex);
    auto it = FindPending(instanceID);
    if (it != m_Pending.end())
    {
        it->object = object;
        it->completed = true;
    }
}

Object* PersistentManager::LoadObjectThreaded(int32_t instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    {
        Mutex::AutoLock integrationLock(m_IntegrationMutex);
        auto it = FindPending(instanceID);
        if (it != m_Pending.end() && it->object)
            return it->object;
    }
    GlobalObjectRef ref;
    if (!m_Remapper.FindGlobalRef(instanceID, ref))
        return nullptr;
    SerializedFile* file = LoadStream(ref.serializedFileIndex);
    if (file == nullptr)
        return nullptr;
    PushActiveFile(ref.serializedFileIndex);
    m_ObjectsBeingLoaded.insert(instanceID);
    CompleteThreadedRead(ref.serializedFileIndex, ref.pathID, instanceID, !m_Remapper.IsInActiveRange(instanceID));
    PopActiveFile();
    Mutex::AutoLock integrationLock(m_IntegrationMutex);
    auto it = FindPending(instanceID);
    return it != m_Pending.end() ? it->object : nullptr;
}

void PersistentManager::LoadObjectsThreaded(const int32_t* idsIn, int count, LoadProgress* progress)
{
    if (count <= 0)
        return;
    Mutex::AutoLock lock(m_Mutex);
    std::vector<int32_t> ids(idsIn, idsIn + count);
    FilterLoadedOrPending(ids.data(), count);
    for (int32_t id : ids)
    {
        GlobalObjectRef ref;
        bool skip = id == 0 || m_ObjectsBeingLoaded.count(id) || !m_Remapper.FindGlobalRef(id, ref);
        if (!skip)
        {
            skip = LoadStream(ref.serializedFileIndex) == nullptr;
        }
        if (skip)
        {
            if (progress)
                progress->Step(1);
            continue;
        }
        PushActiveFile(ref.serializedFileIndex);
        CompleteThreadedRead(ref.serializedFileIndex, ref.pathID, id, true);
        if (progress)
            progress->Step(1);
        PopActiveFile();
    }
    m_ObjectsBeingLoaded.clear();
}

void PersistentManager::LoadFileCompletelyThreaded(const std::string& path, int32_t* pathIDs, int32_t* instanceIDsOut,
                                                   int count, bool freshRange, LoadProgress* progress)
{
    Mutex::AutoLock lock(m_Mutex);
    const int index = InsertPathName(path, true);
    SerializedFile* file = LoadStream(index);
    if (file == nullptr)
        return;

    std::vector<int32_t> ownPathIDs;
    std::vector<int32_t> ownInstanceIDs;
    if (count == -1)
    {
        file->GetAllPathIDs(ownPathIDs);
        count = int(ownPathIDs.size());
        if (progress)
            progress->totalItems += float(count);
        ownInstanceIDs.assign(ownPathIDs.size(), 0);
        pathIDs = ownPathIDs.data();
        instanceIDsOut = ownInstanceIDs.data();
    }

    if (freshRange)
    {
        int32_t largest = 0;
        for (int i = 0; i < count; ++i)
            largest = std::max(largest, pathIDs[i]);
        const int32_t m = 2 * largest;
        const int32_t start = m_Remapper.GetHighestInstanceID() + 2;
        m_Remapper.SetHighestInstanceID(start + m);
        m_Remapper.SetActivateRange(index, start, start + m);
        for (int i = 0; i < count; ++i)
            instanceIDsOut[i] = start + 2 * pathIDs[i];
    }
    else
    {
        for (int i = 0; i < count; ++i)
        {
            GlobalObjectRef ref;
            ref.serializedFileIndex = index;
            ref.pathID = pathIDs[i];
            instanceIDsOut[i] = m_Remapper.GlobalRefToInstanceID(ref);
        }
        FilterLoadedOrPending(instanceIDsOut, count);
    }

    PushActiveFile(index);
    for (int i = 0; i < count; ++i)
    {
        const int32_t id = instanceIDsOut[i];
        if (id == 0 || m_ObjectsBeingLoaded.count(id))
        {
            if (progress)
                progress->Step(1);
            continue;
        }
        CompleteThreadedRead(index, pathIDs[i], id, !freshRange);
        if (progress)
            progress->Step(1);
    }
    PopActiveFile();
    m_ObjectsBeingLoaded.clear();
    if (freshRange)
        m_Remapper.ClearActivateRange();
}

void PersistentManager::AllowIntegrationAndWait()
{
    m_IntegrationAllowed = true;
    for (;;)
    {
        bool empty;
        {
            Mutex::AutoLock lock(m_IntegrationMutex);
            empty = m_Pending.empty();
        }
        if (empty)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    m_IntegrationAllowed = false;
}
