// The persistent manager: its one instance and the object system's hooks into it, instance IDs of stored objects,
// and loading objects on the main thread. The stream table, path policy, remapper, threaded loading and its
// integration have files of their own (PersistentManager*.cpp, Remapper.cpp).

#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Allocator/MemoryManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <strings.h>
#include <thread>

#include "Runtime/BaseClasses/AwakeQueue.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/SerializationFlags.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
PersistentManager* g_PersistentManager = nullptr;

Object* HookLoadObject(int instanceID)
{
    return g_PersistentManager ? g_PersistentManager->LoadObject(instanceID) : nullptr;
}
Object* HookLoadObjectThreaded(int instanceID)
{
    return g_PersistentManager ? g_PersistentManager->LoadObjectThreaded(instanceID) : nullptr;
}
bool HookIsObjectAvailable(int instanceID)
{
    return g_PersistentManager && g_PersistentManager->IsObjectAvailable(instanceID);
}
void HookMakeObjectUnpersistent(int instanceID, int mode)
{
    if (g_PersistentManager)
        g_PersistentManager->MakeObjectUnpersistent(instanceID, mode);
}
const PersistentManagerHooks kHooks = {HookLoadObject, HookLoadObjectThreaded, HookIsObjectAvailable,
                                       HookMakeObjectUnpersistent};
LocalObjectRef HookInstanceIDToLocal(int32_t instanceID)
{
    return g_PersistentManager ? g_PersistentManager->InstanceIDToLocal(instanceID) : LocalObjectRef();
}
int32_t HookLocalToInstanceID(const LocalObjectRef& ref)
{
    return g_PersistentManager ? g_PersistentManager->LocalToInstanceID(ref) : 0;
}
const PPtrConversionHooks kConversionHooks = {HookInstanceIDToLocal, HookLocalToInstanceID};
} // namespace

void CreatePathNamePersistentManager()
{
    if (g_PersistentManager)
        return;
    g_PersistentManager = VEXIL_NEW(PathNamePersistentManager, kMemSerialization)(2);
    SetPersistentManagerHooks(&kHooks);
    SetPPtrConversionHooks(&kConversionHooks);
}

PersistentManager* GetPersistentManager()
{
    return g_PersistentManager;
}

void ReleasePersistentManager()
{
    if (g_PersistentManager == nullptr)
        return;
    SetPersistentManagerHooks(nullptr);
    SetPPtrConversionHooks(nullptr);
    VEXIL_DELETE(g_PersistentManager, kMemSerialization);
    g_PersistentManager = nullptr;
}

PersistentManager::PersistentManager(int cacheBlockCount)
    : m_CacheBlockCount(cacheBlockCount), m_IntegrationAllowed(false),
      m_PendingPool("Remapper pool", kMapNodePoolBlockSize, kMemSerialization),
      m_PendingIndexPool("RemapperMap pool", kMapNodePoolBlockSize, kMemSerialization),
      m_Pending(PendingList::allocator_type(m_PendingPool.Get())),
      m_PendingIndex(std::less<int32_t>(), PendingIndex::allocator_type(m_PendingIndexPool.Get()))
{
    RegisterDefaultTypeNameConversions();
}

PersistentManager::~PersistentManager()
{
    for (size_t i = 0; i < m_Streams.size(); ++i)
    {
        CloseStream(int(i));
    }
}

void PersistentManager::ReserveInstanceIDGap()
{
    Mutex::AutoLock lock(m_Mutex);
    if (m_Remapper.GetHighestInstanceID() < 10000)
        m_Remapper.SetHighestInstanceID(10000);
    ReserveStartupInstanceIds();
}

int32_t PersistentManager::GetInstanceIDFromPathAndPathID(const std::string& path, int32_t pathID)
{
    Mutex::AutoLock lock(m_Mutex);
    GlobalObjectRef ref;
    ref.serializedFileIndex = InsertPathName(path, true);
    ref.pathID = pathID;
    if (pathID == 0)
        return 0;
    return m_Remapper.GlobalRefToInstanceID(ref);
}

int PersistentManager::GetClassIDFromPathAndPathID(const std::string& path, int32_t pathID)
{
    Mutex::AutoLock lock(m_Mutex);
    SerializedFile* file = GetSerializedFile(path);
    if (file == nullptr || !file->IsAvailable(pathID))
        return -1;
    return file->GetClassID(pathID);
}

int32_t PersistentManager::LocalToInstanceID(const LocalObjectRef& ref)
{
    if (ref.pathID == 0 || m_ActiveFiles.empty())
        return 0;
    int32_t fileIndex = m_ActiveFiles.back();
    if (ref.fileID != 0)
    {
        int32_t* found = FindInIndexMap(m_LocalToGlobal[fileIndex], ref.fileID);
        if (found == nullptr)
            return 0;
        fileIndex = *found;
    }
    GlobalObjectRef global;
    global.serializedFileIndex = fileIndex;
    global.pathID = ref.pathID;
    return m_Remapper.GlobalRefToInstanceID(global);
}

LocalObjectRef PersistentManager::InstanceIDToLocal(int32_t instanceID)
{
    LocalObjectRef local;
    if (instanceID == 0 || m_ActiveFiles.empty())
        return local;
    GlobalObjectRef global = m_Remapper.InstanceIDToGlobalRef(instanceID);
    if (global.serializedFileIndex == -1)
        return local;
    const int32_t active = m_ActiveFiles.back();
    int32_t* found = FindInIndexMap(m_GlobalToLocal[active], global.serializedFileIndex);
    if (found)
        local.fileID = *found;
    else
    {
        ExternalReference reference = PathIndexToExternalReference(global.serializedFileIndex);
        for (uint32_t& word : reference.guid)
            word = 0;
        SerializedFile* file = m_Streams[active].stream.get();
        int32_t fileID;
        if (file)
        {
            file->AddExternalReference(reference);
            fileID = int32_t(file->GetExternalRefs().size());
        }
        else
            fileID = int32_t(m_LocalToGlobal[active].empty() ? 1 : m_LocalToGlobal[active].back().first + 1);
        InsertIntoIndexMap(m_GlobalToLocal[active], global.serializedFileIndex, fileID);
        InsertIntoIndexMap(m_LocalToGlobal[active], fileID, global.serializedFileIndex);
        local.fileID = fileID;
    }
    local.pathID = global.pathID;
    return local;
}

GlobalObjectRef PersistentManager::InstanceIDToGlobalRef(int32_t instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Remapper.InstanceIDToGlobalRef(instanceID);
}

void PersistentManager::CollectLoadedObjectsOfPath(const std::string& path, std::set<int32_t>& out)
{
    Mutex::AutoLock lock(m_Mutex);
    int index = InsertPathName(path, false);
    if (index == -1)
        return;
    std::vector<int32_t> ids;
    m_Remapper.CollectInstanceIDsOfFile(index, ids);
    LockObjectCreation();
    for (int32_t id : ids)
        if (FindLoadedObject(id))
            out.insert(id);
    UnlockObjectCreation();
}

bool PersistentManager::IsObjectAvailable(int32_t instanceID)
{
    if (IsLoadingOnThread(instanceID))
        return true;
    Mutex::AutoLock lock(m_Mutex);
    GlobalObjectRef ref;
    if (!m_Remapper.FindGlobalRef(instanceID, ref))
        return false;
    SerializedFile* file = LoadStream(ref.serializedFileIndex);
    if (file == nullptr || !file->IsAvailable(ref.pathID))
        return false;
    const int classID = file->GetClassID(ref.pathID);
    const ClassRecord* record = FindClassType(classID);
    return record != nullptr && !record->isAbstract;
}

Object* PersistentManager::LoadObject(int32_t instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    {
        Mutex::AutoLock integrationLock(m_IntegrationMutex);
        if (m_PendingIndex.count(instanceID))
            return TakePendingObject(instanceID);
    }
    GlobalObjectRef ref;
    if (!m_Remapper.FindGlobalRef(instanceID, ref))
        return nullptr;
    if (ref.serializedFileIndex == -1)
        return nullptr;
    SerializedFile* file = LoadStream(ref.serializedFileIndex);
    if (file == nullptr)
        return nullptr;
    Object* object = nullptr;
    PushActiveFile(ref.serializedFileIndex);
    file->ReadObject(ref.pathID, instanceID, kCreateObjectDefault, true, nullptr, nullptr, object);
    PopActiveFile();
    if (object)
        object->Awake(kDidLoadFromDisk);
    return object;
}

bool PersistentManager::ReloadFromDisk(Object* object)
{
    if (object == nullptr)
        return false;
    Mutex::AutoLock lock(m_Mutex);
    const int32_t instanceID = object->GetInstanceID();
    GlobalObjectRef ref;
    if (!m_Remapper.FindGlobalRef(instanceID, ref))
    {
        ErrorString("Trying to reload asset from disk that is not stored on disk");
        return false;
    }
    SerializedFile* file = LoadStream(ref.serializedFileIndex);
    if (file == nullptr || !file->IsAvailable(ref.pathID))
    {
        ErrorString("Trying to reload asset but can't find object on disk");
        return false;
    }
    PushActiveFile(ref.serializedFileIndex);
    file->ReadObject(ref.pathID, instanceID, kCreateObjectDefault, true, nullptr, nullptr, object);
    PopActiveFile();
    object->Awake(kDidLoadFromDisk);
    return true;
}

void PersistentManager::MakeObjectUnpersistent(int32_t instanceID, int mode)
{
    Object* loaded = FindLoadedObjectLocked(instanceID);
    if (loaded && !loaded->IsPersistent())
        return;
    Mutex::AutoLock lock(m_Mutex);
    GlobalObjectRef ref = m_Remapper.InstanceIDToGlobalRef(instanceID);
    if (mode == 1 && ref.serializedFileIndex != -1)
    {
        SerializedFile* file = m_Streams[ref.serializedFileIndex].stream.get();
        if (file)
            file->DestroyObject(ref.pathID);
    }
    m_Remapper.RemoveInstanceID(instanceID);
    if (loaded)
        loaded->SetPersistent(false);
}
