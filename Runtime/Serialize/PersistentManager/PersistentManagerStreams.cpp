// The persistent manager's table of streams: serialized files opened by path index, from disk or from memory, with
// their resource images, and the maps between their local identifiers and the global ones.

#include "Runtime/Serialize/PersistentManager/PersistentManager.h"

#include <algorithm>

#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/SerializationFlags.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

void PersistentManager::CloseStream(int index)
{
    StreamSlot& slot = m_Streams[index];
    // The file first: it reads from its images.
    slot.stream.reset();
    for (LabelledPtr<ResourceImage>& image : slot.images)
        image.reset();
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

SerializedFile* PersistentManager::RegisterOpenedStream(int index, LabelledPtr<SerializedFile> opened)
{
    SerializedFile* file = opened.get();
    StreamSlot& slot = m_Streams[index];
    slot.stream = std::move(opened);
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
    return file;
}

SerializedFile* PersistentManager::LoadStream(int index)
{
    if (index < 0 || size_t(index) >= m_Streams.size())
        return nullptr;
    if (m_Streams[index].stream)
        return m_Streams[index].stream.get();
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

    // Owned here until the file opens: a file that fails to open takes its images with it.
    LabelledPtr<SerializedFile> file = MakeLabelled<SerializedFile>(kMemSerialization);
    LabelledPtr<ResourceImage> images[kResourceImageKindCount];
    ResourceImage* imageViews[kResourceImageKindCount] = {nullptr, nullptr, nullptr};
    for (int kind = 0; kind < kResourceImageKindCount; ++kind)
    {
        std::string imagePath = AppendPathNameExtension(filePath, ResourceImage::GetExtension(kind));
        if (IsFile(imagePath))
        {
            images[kind] = MakeLabelled<ResourceImage>(kMemResource, imagePath, kind);
            imageViews[kind] = images[kind].get();
        }
    }
    const uint32_t options = IsBuiltinResourceFileName(path) ? kBuiltinResourceFile : 0;
    if (!file->InitializeRead(filePath, imageViews, kSerializedFileCacheBlockSize, m_CacheBlockCount, options, 0))
        return nullptr;
    for (int kind = 0; kind < kResourceImageKindCount; ++kind)
        m_Streams[index].images[kind] = std::move(images[kind]);
    return RegisterOpenedStream(index, std::move(file));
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
    LabelledPtr<SerializedFile> file = MakeLabelled<SerializedFile>(kMemSerialization);
    if (!file->InitializeRead(filePath, nullptr, kSerializedFileCacheBlockSize, m_CacheBlockCount, kSerializedFileRead, 0))
        return false;
    file->SetExternal(true);
    RegisterOpenedStream(index, std::move(file));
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
    LabelledPtr<SerializedFile> file = MakeLabelled<SerializedFile>(kMemSerialization);
    const uint32_t options = IsBuiltinResourceFileName(pathName) ? (kBuiltinResourceFile | kSerializedFileRead) : kSerializedFileRead;
    if (!file->InitializeReadFromMemoryBlocks(blocks, size, dataOffset, options))
        return false;
    RegisterOpenedStream(index, std::move(file));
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
        SerializedFile* file = m_Streams[i].stream.get();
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
