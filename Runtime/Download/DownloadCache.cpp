#include "Runtime/Download/DownloadCache.h"
#include "Runtime/Allocator/MemoryManager.h"

#include "Runtime/Download/ArchiveFileStreamDiskCache.h"
#include "Runtime/Download/CacheFiles.h"
#include "Runtime/Streams/ArchiveFileStream.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

int32_t CacheTimeNow()
{
    return int32_t(time(nullptr));
}

// ---------------------------------------------------------------------------------------------------------------
// Paths and names

std::string ResolveCachePath(const std::string& relativePath, bool create)
{
    std::string library = GetLibraryFolderPath();
    if (library.empty())
        return std::string();
    std::string root = library + "/VexilCache";
    std::string path = relativePath.empty() ? root : root + "/" + relativePath;
    if (create)
    {
        std::error_code ec;
        fs::create_directories(path, ec);
        if (!fs::is_directory(path, ec))
            return std::string();
    }
    return path;
}

std::string CreateTempCacheFolder()
{
    std::string guid = NewGuidText();
    if (guid.empty())
        return std::string();
    return ResolveCachePath("Temp/" + guid, true);
}

std::string CacheFolderName(const std::string& url, int version)
{
    std::string name = url;
    size_t slash = name.rfind('/');
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    size_t query = name.find('?');
    if (query != std::string::npos)
        name.resize(query);
    if (version != 0)
    {
        char buffer[16];
        snprintf(buffer, sizeof(buffer), "@%d", version);
        name += buffer;
    }
    return Sha1Hex(name.data(), name.size());
}

// ---------------------------------------------------------------------------------------------------------------
// __info files

size_t WriteCacheInfo(const std::string& folder, const std::vector<std::string>& names, int32_t time)
{
    std::string text = "-1\n" + std::to_string(time) + "\n" + std::to_string(names.size()) + "\n";
    for (const std::string& name : names)
        text += name + "\n";
    if (!WriteWholeFileWithRetries(folder + "/__info", text))
        return 0;
    return text.size();
}

namespace
{
    bool ParseInt64(const std::string& text, int64_t& value)
    {
        if (text.empty())
            return false;
        char* end = nullptr;
        errno = 0;
        long long v = strtoll(text.c_str(), &end, 10);
        if (errno != 0 || end == text.c_str() || *end != '\0')
            return false;
        value = v;
        return true;
    }

    std::vector<std::string> SplitLines(const std::string& text)
    {
        std::vector<std::string> lines;
        size_t pos = 0;
        while (pos < text.size())
        {
            size_t nl = text.find('\n', pos);
            if (nl == std::string::npos)
                nl = text.size();
            if (nl > pos)
                lines.push_back(text.substr(pos, nl - pos));
            pos = nl + 1;
        }
        return lines;
    }

    // The cache's own files are small; anything larger is not an __info file.
    const size_t kMaxInfoFileSize = 1 << 20;
}

bool ReadCacheInfo(const std::string& folder, int32_t* time, std::vector<std::string>* names)
{
    std::string text;
    if (!ReadWholeFile(folder + "/__info", text, kMaxInfoFileSize))
        return false;
    return ParseCacheInfo(text, time, names);
}

bool ParseCacheInfo(const std::string& text, int32_t* time, std::vector<std::string>* names)
{
    std::vector<std::string> lines = SplitLines(text);
    int64_t marker, lastUsed, count;
    if (lines.size() < 3 || !ParseInt64(lines[0], marker) || marker >= 0 || !ParseInt64(lines[1], lastUsed) ||
        !ParseInt64(lines[2], count))
        return false;
    if (names != nullptr)
    {
        if (count < 0 || uint64_t(count) > lines.size() - 3)
            return false;
        names->assign(lines.begin() + 3, lines.begin() + 3 + count);
    }
    if (time != nullptr)
        *time = int32_t(lastUsed);
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Folder helpers

bool IsCacheFolderInUse(const std::string& folder)
{
    return IsDirectory(folder) && IsFileOrDirectoryInUse(folder);
}

uint64_t GetFolderSize(const std::string& folder)
{
    uint64_t total = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        std::error_code sizeError;
        if (it->is_regular_file(sizeError))
        {
            uintmax_t size = it->file_size(sizeError);
            if (!sizeError)
                total += size;
        }
    }
    return total;
}

void ExcludeFolderFromBackup(const std::string& folder)
{
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
            ExcludeFileFromBackup(it->path().string());
}

// ---------------------------------------------------------------------------------------------------------------
// DownloadCache

DownloadCache::DownloadCache(const std::string& path, uint64_t maximumBytes, int32_t expirationPeriod)
    : m_Path(path), m_MaximumBytes(maximumBytes), m_ExpirationPeriod(expirationPeriod)
{
}

DownloadCache::~DownloadCache()
{
    StopScan();
}

std::string DownloadCache::GetFullPath() const
{
    return ResolveCachePath(m_Path, false);
}

uint64_t DownloadCache::GetUsedBytes()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_UsedBytes;
}

std::vector<CacheEntry> DownloadCache::CopyEntries()
{
    Mutex::AutoLock lock(m_Mutex);
    return std::vector<CacheEntry>(m_Entries.begin(), m_Entries.end());
}

void DownloadCache::Open()
{
    m_ExpirationTime = int32_t(std::min<int64_t>(int64_t(CacheTimeNow()) + m_ExpirationPeriod, 2147483647));
    std::string text;
    if (ReadWholeFile(GetFullPath() + "/__info", text, kMaxInfoFileSize))
    {
        std::vector<std::string> lines = SplitLines(text);
        int64_t expiration;
        if (!lines.empty() && ParseInt64(lines[0], expiration))
            m_ExpirationTime = int32_t(expiration);
    }
    {
        Mutex::AutoLock lock(m_Mutex);
        m_UsedBytes = 0;
        m_Entries.clear();
    }
    m_Ready.store(false);
    m_QuitScan.store(false);
    m_ScanThread.SetName("VexilCacheScan");
    m_ScanThread.Run(&DownloadCache::ScanThreadEntry, this);
}

int32_t DownloadCache::ScanThreadEntry(void* self)
{
    static_cast<DownloadCache*>(self)->ScanThread();
    return 0;
}

void DownloadCache::StopScan()
{
    m_QuitScan.store(true);
    m_ScanThread.WaitForExit(true);
}

void DownloadCache::ScanThread()
{
    std::vector<std::string> folders;
    std::error_code ec;
    for (fs::directory_iterator it(GetFullPath(), ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec))
            folders.push_back(it->path().string());
    std::sort(folders.begin(), folders.end());

    for (const std::string& folder : folders)
    {
        if (m_Ready.load() || m_QuitScan.load())
            break;
        AddCacheEntry(*this, folder, GetFolderSize(folder));
    }
    Mutex::AutoLock lock(m_Mutex);
    WriteCacheState(*this, false);
    m_Ready.store(true, std::memory_order_release);
}

void AddCacheEntry(DownloadCache& cache, const std::string& folder, uint64_t size)
{
    int32_t time = 0;
    if (!ReadCacheInfo(folder, &time, nullptr))
        time = 0;
    if (time > 0 && int64_t(time) < int64_t(CacheTimeNow()) - cache.m_ExpirationPeriod)
    {
        std::error_code ec;
        fs::remove_all(folder, ec);
        return;
    }
    Mutex::AutoLock lock(cache.m_Mutex);
    cache.m_UsedBytes += size;
    cache.m_Entries.insert(CacheEntry{folder, size, time});
}

void TouchCacheEntry(DownloadCache& cache, const std::string& folder, int32_t now)
{
    Mutex::AutoLock lock(cache.m_Mutex);
    for (auto it = cache.m_Entries.begin(); it != cache.m_Entries.end(); ++it)
    {
        if (it->path == folder)
        {
            CacheEntry entry = *it;
            cache.m_Entries.erase(it);
            entry.lastUsed = now;
            cache.m_Entries.insert(entry);
            return;
        }
    }
}

bool FreeSpace(DownloadCache& cache, uint64_t bytes)
{
    Mutex::AutoLock lock(cache.m_Mutex);
    auto freeBytes = [&] { return cache.m_MaximumBytes - std::min(cache.m_UsedBytes, cache.m_MaximumBytes); };
    auto it = cache.m_Entries.begin();
    while (freeBytes() < bytes && it != cache.m_Entries.end())
    {
        std::error_code ec;
        bool gone = !fs::exists(it->path, ec);
        if (!gone && !IsCacheFolderInUse(it->path))
        {
            fs::remove_all(it->path, ec);
            gone = !ec;
        }
        if (gone)
        {
            cache.m_UsedBytes -= std::min(cache.m_UsedBytes, it->size);
            it = cache.m_Entries.erase(it);
        }
        else
            ++it;
    }
    return freeBytes() >= bytes;
}

void WriteCacheState(DownloadCache& cache, bool refreshExpiration)
{
    std::string folder = cache.GetFullPath();
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return;
    Mutex::AutoLock lock(cache.m_Mutex);
    if (refreshExpiration)
        cache.m_ExpirationTime =
            int32_t(std::min<int64_t>(int64_t(CacheTimeNow()) + cache.m_ExpirationPeriod, 2147483647));
    unsigned long long oldest = cache.m_Entries.empty() ? 0 : (unsigned long long)(uint32_t)cache.m_Entries.begin()->lastUsed;
    char buffer[96];
    snprintf(buffer, sizeof(buffer), "%llu\n%d\n%llu\n", (unsigned long long)(uint32_t)cache.m_ExpirationTime, 1,
             oldest);
    WriteWholeFileWithRetries(folder + "/__info", buffer);
}

// ---------------------------------------------------------------------------------------------------------------
// CachingManager

CachingManager::~CachingManager()
{
    VEXIL_DELETE(m_Cache, kMemFile);
}

void CachingManager::Initialize()
{
    InstallDiskCacheFileStreams();
    VEXIL_DELETE(m_Cache, kMemFile);
    m_Cache = VEXIL_NEW(DownloadCache, kMemFile)("Shared", kCacheMaximumBytes, kCacheExpirationPeriod);
    m_Cache->Open();

    // Abandoned temporary folders (a download that ended without moving its files into place).
    std::error_code ec;
    for (fs::directory_iterator it(ResolveCachePath("Temp", false), ec), end; !ec && it != end; it.increment(ec))
    {
        if (!it->is_directory(ec))
            continue;
        std::string folder = it->path().string();
        std::error_code existsError;
        if (fs::exists(folder + "/__lock", existsError) && IsCacheFolderInUse(folder))
            continue;
        std::error_code removeError;
        fs::remove_all(folder, removeError);
    }
    m_Initialized = true;
}

CachingManager& GetCachingManager()
{
    // Disk-cache streams reach the manager from their decompression threads.
    static Mutex mutex;
    static CachingManager manager;
    Mutex::AutoLock lock(mutex);
    if (!manager.IsInitialized())
        manager.Initialize();
    return manager;
}

bool IsVersionCached(const std::string& url, int version)
{
    std::vector<std::string> names;
    return ReadCacheInfo(ResolveCachePath("Shared/" + CacheFolderName(url, version), false), nullptr, &names);
}

bool CleanCache()
{
    DownloadCache* cache = GetCachingManager().GetCurrentCache();
    if (cache == nullptr)
        return false;
    cache->StopScan();
    Mutex::AutoLock lock(cache->m_Mutex);
    cache->m_Ready.store(true, std::memory_order_release);
    std::string folder = cache->GetFullPath();
    if (IsCacheFolderInUse(folder))
        return false;
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (ec)
        return false;
    cache->m_UsedBytes = 0;
    cache->m_Entries.clear();
    return true;
}
