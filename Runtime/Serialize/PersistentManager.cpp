#include "Runtime/Serialize/PersistentManager.h"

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

std::string ToLowerASCII(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

bool LessNoCase(const std::string& a, const std::string& b)
{
    return ToLowerASCII(a) < ToLowerASCII(b);
}

double SecondsNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

bool IsContainedRelativePath(const std::string& path)
{
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0 && end - start == 2)
            return false;
        start = end + 1;
    }
    return true;
}

bool IsBuiltinResourceFileName(const std::string& pathName)
{
    static const char* const kNames[] = {"library/vexil default resources", "library/vexil_web_old",
                                         "library/vexil editor resources"};
    for (const char* name : kNames)
        if (strcasecmp(pathName.c_str(), name) == 0)
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------------------------
// Remapper

Remapper::Remapper()
    : m_Pool("Remapper pool", kMapNodePoolBlockSize, kMemSerialization),
      m_RefToInstanceID(std::less<GlobalObjectRef>(), RefMap::allocator_type(m_Pool.Get())),
      m_InstanceIDToRef(std::less<int32_t>(), InstanceIDMap::allocator_type(m_Pool.Get())), m_HighestInstanceID(0),
      m_ActiveRangeStart(0), m_ActiveRangeEnd(0), m_ActiveFileIndex(-1)
{
}

int32_t Remapper::GlobalRefToInstanceID(const GlobalObjectRef& ref)
{
    if (ref.serializedFileIndex == -1)
        return 0;
    if (m_ActiveFileIndex != -1 && ref.serializedFileIndex == m_ActiveFileIndex)
        return m_ActiveRangeStart + 2 * ref.pathID;
    auto inserted = m_RefToInstanceID.emplace(ref, 0);
    if (inserted.second)
    {
        int32_t id = m_HighestInstanceID + 2;
        m_HighestInstanceID = id;
        inserted.first->second = id;
        m_InstanceIDToRef[id] = ref;
    }
    return inserted.first->second;
}

GlobalObjectRef Remapper::InstanceIDToGlobalRef(int32_t instanceID) const
{
    GlobalObjectRef ref;
    if (IsInActiveRange(instanceID))
    {
        ref.serializedFileIndex = m_ActiveFileIndex;
        ref.pathID = (instanceID - m_ActiveRangeStart) / 2;
        return ref;
    }
    auto it = m_InstanceIDToRef.find(instanceID);
    if (it != m_InstanceIDToRef.end())
        ref = it->second;
    return ref;
}

bool Remapper::IsKnown(int32_t instanceID) const
{
    return IsInActiveRange(instanceID) || m_InstanceIDToRef.count(instanceID) != 0;
}

void Remapper::RemoveInstanceID(int32_t instanceID)
{
    auto it = m_InstanceIDToRef.find(instanceID);
    if (it == m_InstanceIDToRef.end())
        return;
    m_RefToInstanceID.erase(it->second);
    m_InstanceIDToRef.erase(it);
}

void Remapper::RemoveFile(int32_t fileIndex, std::vector<int32_t>* removed)
{
    GlobalObjectRef lowest;
    lowest.serializedFileIndex = fileIndex;
    lowest.pathID = INT32_MIN;
    auto begin = m_RefToInstanceID.lower_bound(lowest);
    auto end = begin;
    while (end != m_RefToInstanceID.end() && end->first.serializedFileIndex == fileIndex)
    {
        if (end->first.serializedFileIndex != fileIndex)
            ErrorString("i->first.serializedFileIndex != serializedFileIndex");
        m_InstanceIDToRef.erase(end->second);
        if (removed)
            removed->push_back(end->second);
        ++end;
    }
    m_RefToInstanceID.erase(begin, end);
}

void Remapper::CollectInstanceIDsOfFile(int32_t fileIndex, std::vector<int32_t>& out) const
{
    GlobalObjectRef lowest;
    lowest.serializedFileIndex = fileIndex;
    lowest.pathID = INT32_MIN;
    for (auto it = m_RefToInstanceID.lower_bound(lowest);
         it != m_RefToInstanceID.end() && it->first.serializedFileIndex == fileIndex; ++it)
        out.push_back(it->second);
}

void Remapper::SetActivateRange(int32_t fileIndex, int32_t start, int32_t end)
{
    m_ActiveFileIndex = fileIndex;
    m_ActiveRangeStart = start;
    m_ActiveRangeEnd = end;
}

void LoadProgress::Step(float n)
{
    processedItems = std::min(processedItems + n, totalItems);
    if (progress)
        *progress = totalItems == 0.0f ? 1.0f : processedItems * maximum / totalItems;
}

// ---------------------------------------------------------------------------------------------------------------
// Hooks for the object system

namespace
{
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
} // namespace

void CreatePathNamePersistentManager()
{
    if (g_PersistentManager)
        return;
    g_PersistentManager = new PathNamePersistentManager(2);
    SetPersistentManagerHooks(&kHooks);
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
    delete g_PersistentManager;
    g_PersistentManager = nullptr;
}

LocalObjectRef InstanceIDToLocalObjectRef(int32_t instanceID)
{
    return g_PersistentManager ? g_PersistentManager->InstanceIDToLocal(instanceID) : LocalObjectRef();
}

int32_t LocalObjectRefToInstanceID(const LocalObjectRef& ref)
{
    return g_PersistentManager ? g_PersistentManager->LocalToInstanceID(ref) : 0;
}

// ---------------------------------------------------------------------------------------------------------------
// PersistentManager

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

void PersistentManager::CloseStream(int index)
{
    StreamSlot& slot = m_Streams[index];
    delete slot.stream;
    slot.stream = nullptr;
    for (ResourceImage*& image : slot.images)
    {
        delete image;
        image = nullptr;
    }
}

void PersistentManager::ReserveInstanceIDGap()
{
    Mutex::AutoLock lock(m_Mutex);
    if (m_Remapper.GetHighestInstanceID() < 10000)
        m_Remapper.SetHighestInstanceID(10000);
    ReserveStartupInstanceIds();
}

void PersistentManager::AddStreamSlot()
{
    m_PathFromDownload.push_back(0);
    m_Streams.emplace_back();
    m_GlobalToLocal.emplace_back();
    m_LocalToGlobal.emplace_back();
}

int32_t* PersistentManager::FindInIndexMap(IndexMap& map, int32_t key)
{
    auto it = std::lower_bound(map.begin(), map.end(), key,
                               [](const std::pair<int32_t, int32_t>& e, int32_t k) { return e.first < k; });
    if (it == map.end() || it->first != key)
        return nullptr;
    return &it->second;
}

void PersistentManager::InsertIntoIndexMap(IndexMap& map, int32_t key, int32_t value)
{
    auto it = std::lower_bound(map.begin(), map.end(), key,
                               [](const std::pair<int32_t, int32_t>& e, int32_t k) { return e.first < k; });
    if (it != map.end() && it->first == key)
        it->second = value;
    else
        map.insert(it, std::make_pair(key, value));
}

std::string PersistentManager::ResolvePathName(const std::string& path)
{
    auto it = std::lower_bound(m_PathRemaps.begin(), m_PathRemaps.end(), path,
                               [](const std::pair<std::string, std::string>& e, const std::string& p) {
                                   return LessNoCase(e.first, p);
                               });
    if (it != m_PathRemaps.end() && strcasecmp(it->first.c_str(), path.c_str()) == 0)
        return it->second;
    if (!path.empty() && path[0] == '/')
        return path;
    return JoinPath(m_DataFolder, path);
}

void PersistentManager::SetPathRemap(const std::string& path, const std::string& replacement)
{
    Mutex::AutoLock lock(m_Mutex);
    auto it = std::lower_bound(m_PathRemaps.begin(), m_PathRemaps.end(), path,
                               [](const std::pair<std::string, std::string>& e, const std::string& p) {
                                   return LessNoCase(e.first, p);
                               });
    const bool present = it != m_PathRemaps.end() && strcasecmp(it->first.c_str(), path.c_str()) == 0;
    if (replacement.empty())
    {
        if (present)
            m_PathRemaps.erase(it);
        return;
    }
    if (!present)
        m_PathRemaps.insert(it, std::make_pair(path, replacement));
}

bool PersistentManager::RegisterOpenedStream(int index, SerializedFile* file)
{
    StreamSlot& slot = m_Streams[index];
    slot.stream = file;
    slot.highestPathID = std::max(slot.highestPathID, file->GetHighestPathID());
    int32_t fileID = 1;
    const bool downloaded = file->IsMemoryFile() || file->IsExternal() || m_PathFromDownload[index];
    for (const ExternalReference& external : file->GetExternalRefs())
    {
        const size_t known = m_Streams.size();
        int e = InsertPathName(external, true);
        if (downloaded && e >= 0 && size_t(e) >= known)
            m_PathFromDownload[e] = 1;
        // The other slots may have moved; take the maps by index again.
        InsertIntoIndexMap(m_GlobalToLocal[index], e, fileID);
        InsertIntoIndexMap(m_LocalToGlobal[index], fileID, e);
        ++fileID;
    }
    InsertIntoIndexMap(m_GlobalToLocal[index], index, 0);
    InsertIntoIndexMap(m_LocalToGlobal[index], 0, index);
    return true;
}

SerializedFile* PersistentManager::LoadStream(int index)
{
    if (index < 0 || size_t(index) >= m_Streams.size())
        return nullptr;
    if (m_Streams[index].stream)
        return m_Streams[index].stream;
    std::string path = PathIndexToPathName(index);
    if (path.empty())
        return nullptr;
    std::string filePath;
    if (m_PathFromDownload[index])
    {
        // A name from downloaded data never reaches outside the data folder.
        if (!IsContainedRelativePath(path))
            return nullptr;
        filePath = JoinPath(m_DataFolder, path);
    }
    else
        filePath = ResolvePathName(path);
    if (!IsFile(filePath))
        return nullptr;

    SerializedFile* file = new SerializedFile();
    ResourceImage* images[kResourceImageKindCount] = {nullptr, nullptr, nullptr};
    for (int kind = 0; kind < kResourceImageKindCount; ++kind)
    {
        std::string imagePath = AppendPathNameExtension(filePath, ResourceImage::GetExtension(kind));
        if (IsFile(imagePath))
            images[kind] = new ResourceImage(imagePath, kind);
    }
    const uint32_t options = IsBuiltinResourceFileName(path) ? kBuiltinResourceFile : 0;
    if (!file->InitializeRead(filePath, images, kSerializedFileCacheBlockSize, m_CacheBlockCount, options, 0))
    {
        delete file;
        for (ResourceImage* image : images)
            delete image;
        return nullptr;
    }
    for (int kind = 0; kind < kResourceImageKindCount; ++kind)
        m_Streams[index].images[kind] = images[kind];
    RegisterOpenedStream(index, file);
    return file;
}

SerializedFile* PersistentManager::GetSerializedFile(const std::string& path)
{
    int index = InsertPathName(path, true);
    return LoadStream(index);
}

bool PersistentManager::IsStreamLoaded(const std::string& path)
{
    Mutex::AutoLock lock(m_Mutex);
    int index = InsertPathName(path, false);
    return index != -1 && m_Streams[index].stream != nullptr;
}

bool PersistentManager::LoadExternalStream(const std::string& pathName, const std::string& filePath)
{
    Mutex::AutoLock lock(m_Mutex);
    int index = InsertPathName(pathName, true);
    if (index == -1)
        return false;
    if (m_Streams[index].stream)
    {
        ErrorString("Tryng to load a stream which is already loaded.");
        CloseStream(index);
    }
    SerializedFile* file = new SerializedFile();
    if (!file->InitializeRead(filePath, nullptr, kSerializedFileCacheBlockSize, m_CacheBlockCount, kSerializedFileRead, 0))
    {
        delete file;
        return false;
    }
    file->SetExternal(true);
    RegisterOpenedStream(index, file);
    Mutex::AutoLock nameLock(m_ExternalNameMutex);
    m_ExternalStreamNames.insert(pathName);
    return true;
}

bool PersistentManager::LoadStreamFromMemory(const std::string& pathName, uint8_t** blocks, size_t size,
                                             size_t dataOffset)
{
    Mutex::AutoLock lock(m_Mutex);
    int index = InsertPathName(pathName, true);
    if (index == -1)
        return false;
    if (m_Streams[index].stream)
    {
        ErrorString("Tryng to load a stream which is already loaded.");
        CloseStream(index);
    }
    SerializedFile* file = new SerializedFile();
    const uint32_t options = IsBuiltinResourceFileName(pathName) ? (kBuiltinResourceFile | kSerializedFileRead) : kSerializedFileRead;
    if (!file->InitializeReadFromMemoryBlocks(blocks, size, dataOffset, options))
    {
        delete file;
        return false;
    }
    RegisterOpenedStream(index, file);
    Mutex::AutoLock nameLock(m_ExternalNameMutex);
    m_ExternalStreamNames.insert(pathName);
    return true;
}

bool PersistentManager::IsStreamLoadedExternally(const std::string& pathName)
{
    Mutex::AutoLock nameLock(m_ExternalNameMutex);
    return m_ExternalStreamNames.count(pathName) != 0;
}

void PersistentManager::UnloadStream(const std::string& pathName)
{
    Mutex::AutoLock lock(m_Mutex);
    int index = InsertPathName(pathName, false);
    if (index == -1 || m_Streams[index].stream == nullptr)
        return;
    CloseStream(index);
    m_GlobalToLocal[index].clear();
    m_LocalToGlobal[index].clear();
    Mutex::AutoLock nameLock(m_ExternalNameMutex);
    m_ExternalStreamNames.erase(pathName);
}

void PersistentManager::UnloadNonDirtyStreams()
{
    Mutex::AutoLock lock(m_Mutex);
    int unloaded = 0;
    int kept = 0;
    for (size_t i = 0; i < m_Streams.size(); ++i)
    {
        SerializedFile* file = m_Streams[i].stream;
        if (file == nullptr)
            continue;
        if (file->IsMemoryFile() || file->IsExternal())
        {
            ++kept;
            continue;
        }
        CloseStream(int(i));
        m_GlobalToLocal[i].clear();
        m_LocalToGlobal[i].clear();
        ++unloaded;
    }
    LogPrintf("Unloading %d Unused Serialized files (Serialized files now loaded: %d / Dirty serialized files: %d)\n",
              unloaded, kept, 0);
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
        SerializedFile* file = m_Streams[active].stream;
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

bool PersistentManager::RemovePathRemaps(const std::string& path)
{
    Mutex::AutoLock lock(m_Mutex);
    int index = InsertPathName(path, false);
    if (index == -1)
        return false;
    m_Remapper.RemoveFile(index);
    return true;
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
    if (!m_Remapper.IsKnown(instanceID))
        return false;
    GlobalObjectRef ref = m_Remapper.InstanceIDToGlobalRef(instanceID);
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
    if (!m_Remapper.IsKnown(instanceID))
        return nullptr;
    GlobalObjectRef ref = m_Remapper.InstanceIDToGlobalRef(instanceID);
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
    if (!m_Remapper.IsKnown(instanceID))
    {
        ErrorString("Trying to reload asset from disk that is not stored on disk");
        return false;
    }
    GlobalObjectRef ref = m_Remapper.InstanceIDToGlobalRef(instanceID);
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
        SerializedFile* file = m_Streams[ref.serializedFileIndex].stream;
        if (file)
            file->DestroyObject(ref.pathID);
    }
    m_Remapper.RemoveInstanceID(instanceID);
    if (loaded)
        loaded->SetPersistent(false);
}

// ---------------------------------------------------------------------------------------------------------------
// Threaded loading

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
    if (!m_Remapper.IsKnown(instanceID))
        return nullptr;
    GlobalObjectRef ref = m_Remapper.InstanceIDToGlobalRef(instanceID);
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
        bool skip = id == 0 || m_ObjectsBeingLoaded.count(id) || !m_Remapper.IsKnown(id);
        GlobalObjectRef ref;
        if (!skip)
        {
            ref = m_Remapper.InstanceIDToGlobalRef(id);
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

// ---------------------------------------------------------------------------------------------------------------
// PathNamePersistentManager

PathNamePersistentManager::PathNamePersistentManager(int cacheBlockCount) : PersistentManager(cacheBlockCount) {}

int PathNamePersistentManager::InsertPathName(const ExternalReference& reference, bool create)
{
    return InsertPathName(reference.path, create);
}

int PathNamePersistentManager::InsertPathName(const std::string& path, bool create)
{
    std::string key = ToLowerASCII(path);
    auto it = m_PathToIndex.find(key);
    if (it != m_PathToIndex.end())
        return it->second;
    if (!create)
        return -1;
    int index = int(m_PathNames.size());
    m_PathToIndex.emplace(key, index);
    m_PathNames.push_back(path);
    AddStreamSlot();
    return index;
}

std::string PathNamePersistentManager::PathIndexToPathName(int index)
{
    if (index < 0 || size_t(index) >= m_PathNames.size())
        return std::string();
    return m_PathNames[index];
}

ExternalReference PathNamePersistentManager::PathIndexToExternalReference(int index)
{
    ExternalReference reference;
    reference.path = PathIndexToPathName(index);
    reference.type = 0;
    return reference;
}
