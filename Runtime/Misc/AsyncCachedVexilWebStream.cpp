#include "Runtime/Misc/AsyncCachedVexilWebStream.h"

#include "Runtime/Download/DownloadCache.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Streams/ArchiveFileStream.h"
#include "Runtime/Utilities/File.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace
{
    bool ComputeCachedCrc(const std::string& folder, const std::vector<std::string>& names, uint32_t& crc)
    {
        crc = 0xFFFFFFFFu;
        std::vector<uint8_t> buffer(65536);
        for (const std::string& name : names)
        {
            File file;
            std::string path = folder + "/" + name;
            uint64_t size = GetFileLength(path);
            if (!FileOpen(file, path, kReadPermission))
                continue;
            uint64_t done = 0;
            while (done < size)
            {
                size_t n = FileRead(file, buffer.data(), buffer.size());
                if (n == 0)
                    break;
                crc = Crc32Update(crc, buffer.data(), n);
                done += n;
            }
            FileClose(file);
        }
        crc = ~crc;
        return true;
    }
}

AsyncCachedVexilWebStream::AsyncCachedVexilWebStream(const std::string& url, int version, uint32_t crc)
    : m_Url(url), m_Version(version), m_Crc(crc)
{
}

void AsyncCachedVexilWebStream::Perform()
{
    LoadCachedBundle(*this);
    m_Progress = 1.0f;
}

bool AsyncCachedVexilWebStream::IntegrateMainThread()
{
    if (PersistentManager* pm = GetPersistentManager())
        pm->IntegrateAllThreadedObjects();
    if (m_Bundle != nullptr && m_Bundle->GetInstanceID() == 0)
    {
        AssignRuntimeInstanceId(m_Bundle);
        m_Bundle->Awake(kDefaultAwakeFromLoad);
    }
    m_BundleInstanceID = m_Bundle != nullptr ? m_Bundle->GetInstanceID() : 0;
    m_Bundle = nullptr;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    m_Done = true;
    return true;
}

AsyncCachedVexilWebStream* LoadCached(const std::string& url, int version, uint32_t crc)
{
    auto* operation = VEXIL_NEW(AsyncCachedVexilWebStream, AsyncOperation::kMemoryLabel)(url, version, crc);
    GetPreloadManager().QueueOperation(operation);
    return operation;
}

void LoadCachedBundle(AsyncCachedVexilWebStream& operation)
{
    std::string folder = ResolveCachePath("Shared/" + CacheFolderName(operation.m_Url, operation.m_Version), false);
    std::vector<std::string> names;
    bool valid = !folder.empty() && ReadCacheInfo(folder, nullptr, &names) && !names.empty();
    // Names become paths: only plain names that stay inside the folder.
    for (const std::string& name : names)
        valid = valid && IsValidArchiveFileName(name);
    if (!valid)
    {
        operation.m_Error = "Could not read __info file.";
        return;
    }

    int32_t now = CacheTimeNow();
    WriteCacheInfo(folder, names, now);
    if (DownloadCache* cache = GetCachingManager().GetCurrentCache())
        TouchCacheEntry(*cache, folder, now);

    if (operation.m_Crc != 0)
    {
        uint32_t crc = 0;
        ComputeCachedCrc(folder, names, crc);
        if (crc != operation.m_Crc)
        {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
            char text[160];
            snprintf(text, sizeof(text), "CRC Mismatch. Expected %lx, got %lx. Will not load cached AssetBundle",
                     (unsigned long)operation.m_Crc, (unsigned long)crc);
            operation.m_Error = text;
            return;
        }
    }

    PersistentManager* pm = GetPersistentManager();
    if (pm == nullptr)
    {
        operation.m_Error = "Cannot load cached AssetBundle.";
        return;
    }
    {
        Mutex::AutoLock lock(pm->GetMutex());
        std::vector<std::string> registered;
        for (const std::string& name : names)
        {
            if (pm->IsStreamLoaded(name))
            {
                operation.m_Error = "Cannot load cached AssetBundle. A file of the same name is already loaded from "
                                    "another AssetBundle.";
                operation.m_NameConflict = true;
            }
            else if (!pm->LoadExternalStream(name, folder + "/" + name))
                operation.m_Error = "Cannot load cached AssetBundle.";
            else
            {
                registered.push_back(name);
                continue;
            }
            // Nothing of a failed load stays registered.
            for (const std::string& done : registered)
                pm->UnloadStream(done);
            return;
        }
    }

    AssetBundle* bundle = nullptr;
    const std::string& first = names[0];
    int32_t localID = pm->GetClassIDFromPathAndPathID(first, 1) == kClassPreloadData ? 2 : 1;
    if (pm->GetClassIDFromPathAndPathID(first, localID) == kClassAssetBundle)
    {
        int32_t instanceID = pm->GetInstanceIDFromPathAndPathID(first, localID);
        Object* object = FindLoadedObjectLocked(instanceID);
        if (object == nullptr)
            object = pm->LoadObjectThreaded(instanceID);
        bundle = dynamic_pptr_cast<AssetBundle>(object);
    }
    if (bundle == nullptr)
    {
        bundle = static_cast<AssetBundle*>(
            CreateObjectOfClass(kClassAssetBundle, 0, kMemBaseObject, kCreateObjectFromNonMainThread));
        if (bundle != nullptr)
        {
            bundle->Reset();
            bundle->m_RuntimeCompatibility = 0;
            bundle->ThreadAwake();
        }
    }
    if (bundle != nullptr)
    {
        CachedAssetBundleRecord record;
        record.version = operation.m_Version;
        record.paths = names;
        bundle->SetCachedRecord(record);
    }
    operation.m_Bundle = bundle;
}
