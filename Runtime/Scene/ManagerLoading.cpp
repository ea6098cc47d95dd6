#include "Runtime/Scene/ManagerLoading.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "Runtime/BaseClasses/AwakeQueue.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Utilities/LogAssert.h"

GlobalManagerList ReadGlobalManagerList(const std::string& path)
{
    GlobalManagerList list;
    PersistentManager* pm = GetPersistentManager();
    if (pm == nullptr)
        return list;
    Mutex::AutoLock lock(pm->GetMutex());
    SerializedFile* file = pm->GetSerializedFile(path);
    if (file == nullptr)
        return list;
    for (const SerializedObjectEntry& entry : file->GetObjects())
    {
        if (IsDerivedFrom(entry.classID, kClassGlobalGameManager))
            list.push_back(std::make_pair(int(entry.classID), pm->GetInstanceIDFromPathAndPathID(path, entry.pathID)));
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first < b.first; });
    return list;
}

Object* FindGlobalManagerInFile(const GlobalManagerList& list, int classID)
{
    auto it = std::lower_bound(list.begin(), list.end(), classID,
                               [](const std::pair<int, int>& e, int id) { return e.first < id; });
    if (it == list.end() || it->first != classID)
        return nullptr;
    return ResolveObjectPPtr(it->second);
}

std::string PreloadGlobalManagers(const std::string& path)
{
    static const int kOrder[] = {kPlayerSettings, kInputManager, kBuildSettings, kGraphicsSettings, kQualitySettings};
    GlobalManagerList list = ReadGlobalManagerList(path);
    ManagerTableEntry* table = GetManagerTable();
    for (int i = 0; i < 5; ++i)
    {
        const int slot = kOrder[i];
        Object* manager = table[slot].classID != -1 ? FindGlobalManagerInFile(list, table[slot].classID) : nullptr;
        SetManagerSlot(slot, manager);
        if (manager == nullptr || !manager->IsDerivedFrom(table[slot].classID))
        {
            char buffer[128];
            std::snprintf(buffer, sizeof(buffer), "Could..... not preload global game manager #%i   i=%i", slot, i);
            return buffer;
        }
    }
    return std::string();
}

Object* CreateManagerFromCode(int classID)
{
    Object* manager = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (manager == nullptr)
        return nullptr;
    manager->Reset();
    manager->Awake(kDefaultAwakeFromLoad);
    manager->SetName(ClassIDToName(classID));
    return manager;
}

std::string PlayerLoadGlobalManagers(const std::string& path)
{
    GlobalManagerList list = ReadGlobalManagerList(path);
    ManagerTableEntry* table = GetManagerTable();
    for (int slot = 0; slot < kGlobalManagerCount; ++slot)
    {
        const int classID = table[slot].classID;
        if (classID == -1)
        {
            SetManagerSlot(slot, nullptr);
            continue;
        }
        Object* manager = FindGlobalManagerInFile(list, classID);
        if (manager == nullptr)
        {
            manager = CreateManagerFromCode(classID);
            LogPrintf("Loading manager failed, creating from code %d\n", classID);
        }
        SetManagerSlot(slot, manager);
    }

    std::string error = ValidateGlobalManagers();
    if (!error.empty())
    {
        char buffer[1024];
        std::snprintf(buffer, sizeof(buffer), "PlayerLoadGlobalManagers: %s\n", error.c_str());
        return buffer;
    }
    if (PersistentManager* pm = GetPersistentManager())
        pm->ReserveInstanceIDGap();
    else
        ReserveStartupInstanceIds();
    return std::string();
}

std::string ValidateGlobalManagers()
{
    GetGlobalCallbacks().globalManagersLoaded().Invoke();

    std::vector<Object*> managers;
    Object::FindAllDerivedObjectPtrs(kClassGameManager, managers, true);
    ManagerTableEntry* table = GetManagerTable();
    std::string error;
    for (int slot = 0; slot < kManagerCount; ++slot)
    {
        SetManagerSlot(slot, nullptr);
        const int classID = table[slot].classID;
        if (classID == -1)
            continue;
        Object* found = nullptr;
        int count = 0;
        for (Object* manager : managers)
        {
            if (manager->IsDerivedFrom(classID))
            {
                found = manager;
                ++count;
            }
        }
        if (count == 1)
            SetManagerSlot(slot, found);
        else if (slot < kGlobalManagerCount)
            error += (count == 0 ? " Missing " : " Too many instances of ") + std::string(ClassIDToName(classID));
    }
    return error;
}

void ResolveManagerSlots(AwakeQueue& queue)
{
    // The managers were read on the loading thread: their checks run here, before their Awake.
    queue.CheckConsistencyInBucket(AwakeQueue::kManagersQueue);
    queue.AwakeBucketSortedByInstanceID(AwakeQueue::kManagersQueue, kDidLoadFromDiskThreaded);

    std::vector<Object*> managers;
    Object::FindAllDerivedObjectPtrs(kClassGameManager, managers, true);
    std::map<int, std::vector<Object*>> byClass;
    for (Object* manager : managers)
        byClass[manager->GetCachedClassID()].push_back(manager);

    ManagerTableEntry* table = GetManagerTable();
    for (int slot = 0; slot < kManagerCount; ++slot)
    {
        SetManagerSlot(slot, nullptr);
        const int classID = table[slot].classID;
        if (classID == -1)
            continue;
        auto it = byClass.find(classID);
        if (it == byClass.end() || it->second.empty())
        {
            SetManagerSlot(slot, CreateManagerFromCode(classID));
            continue;
        }
        if (it->second.size() > 1)
            ErrorString(std::string("Multiple managers are loaded of type: ") + ClassIDToName(classID));
        SetManagerSlot(slot, it->second.front());
    }
}

void CollectLevelManagerIds(std::vector<int>& out)
{
    for (int slot = 0; slot < kManagerCount; ++slot)
    {
        Object* manager = ManagerSlot(slot);
        if (manager && manager->IsDerivedFrom(kClassLevelGameManager))
            out.push_back(manager->GetInstanceID());
    }
}

void DestroyLevelManagers()
{
    std::vector<int> ids;
    CollectLevelManagerIds(ids);
    for (int id : ids)
        DestroyObjectImmediate(FindLoadedObject(id), true);
}
