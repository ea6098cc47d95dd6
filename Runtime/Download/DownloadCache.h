#pragma once

// The download cache: downloaded archives stored under the application's Library folder ("VexilCache"), one
// folder per bundle named by a digest of the URL's file name and version, each with an "__info" file.

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct CacheEntry
{
    std::string path;
    uint64_t size = 0;
    int32_t lastUsed = 0;

    bool operator<(const CacheEntry& other) const { return lastUsed < other.lastUsed; }
};

class DownloadCache
{
public:
    DownloadCache(const std::string& path, uint64_t maximumBytes, int32_t expirationPeriod);
    ~DownloadCache();
    DownloadCache(const DownloadCache&) = delete;
    DownloadCache& operator=(const DownloadCache&) = delete;

    // Reads the cache state, starts the background scan of the cached folders.
    void Open();
    // Stops the background scan (if it runs) and waits for it.
    void StopScan();

    const std::string& GetPath() const { return m_Path; }
    // The full path of the cache folder.
    std::string GetFullPath() const;
    bool IsReady() const { return m_Ready.load(std::memory_order_acquire); }
    uint64_t GetUsedBytes();
    uint64_t GetMaximumBytes() const { return m_MaximumBytes; }
    void SetMaximumBytes(uint64_t bytes) { m_MaximumBytes = bytes; }
    int32_t GetExpirationTime() const { return m_ExpirationTime; }
    int32_t GetExpirationPeriod() const { return m_ExpirationPeriod; }
    std::vector<CacheEntry> CopyEntries();
    Mutex& GetMutex() { return m_Mutex; }

private:
    static int32_t ScanThreadEntry(void* self);
    void ScanThread();

    friend void AddCacheEntry(DownloadCache& cache, const std::string& folder, uint64_t size);
    friend void TouchCacheEntry(DownloadCache& cache, const std::string& folder, int32_t now);
    friend bool FreeSpace(DownloadCache& cache, uint64_t bytes);
    friend void WriteCacheState(DownloadCache& cache, bool refreshExpiration);
    friend bool CleanCache();

    std::string m_Path;
    int32_t m_ExpirationTime = 2147483647;
    uint64_t m_UsedBytes = 0;
    uint64_t m_MaximumBytes;
    int32_t m_ExpirationPeriod;
    Thread m_ScanThread;
    std::atomic<bool> m_Ready{false};
    std::atomic<bool> m_QuitScan{false};
    Mutex m_Mutex;
    std::multiset<CacheEntry> m_Entries;
};

class CachingManager
{
public:
    CachingManager() = default;
    ~CachingManager();

    // Drops any previous cache, opens the "Shared" cache and removes abandoned temporary folders.
    void Initialize();
    DownloadCache* GetCurrentCache() { return m_Cache; }
    bool IsInitialized() const { return m_Initialized; }

private:
    DownloadCache* m_Cache = nullptr;
    bool m_Initialized = false;
};

enum
{
    kCacheExpirationPeriod = 12960000,   // 150 days
};
constexpr uint64_t kCacheMaximumBytes = 9223372036854775807ull;

// The manager, created and initialised on first use.
CachingManager& GetCachingManager();

// The cache root ("VexilCache" in the Library folder) joined with `relativePath`. With `create`, the folders are
// created and an empty text is returned when that fails.
std::string ResolveCachePath(const std::string& relativePath, bool create);
// A new "Temp"/GUID folder, created; empty on failure.
std::string CreateTempCacheFolder();
// 40 hexadecimal digits naming the cached folder of (URL, version).
std::string CacheFolderName(const std::string& url, int version);

// Writes a bundle folder's "__info"; the bytes written, 0 on failure.
size_t WriteCacheInfo(const std::string& folder, const std::vector<std::string>& names, int32_t time);
bool ReadCacheInfo(const std::string& folder, int32_t* time, std::vector<std::string>* names);
// The same over the text of an "__info" file.
bool ParseCacheInfo(const std::string& text, int32_t* time, std::vector<std::string>* names);

void AddCacheEntry(DownloadCache& cache, const std::string& folder, uint64_t size);
void TouchCacheEntry(DownloadCache& cache, const std::string& folder, int32_t now);
bool FreeSpace(DownloadCache& cache, uint64_t bytes);
void WriteCacheState(DownloadCache& cache, bool refreshExpiration);

bool IsVersionCached(const std::string& url, int version);
bool CleanCache();

// True when a file in `folder` (searched recursively) is held by a lock of someone else.
bool IsCacheFolderInUse(const std::string& folder);
// Total size of the files in `folder`, counted recursively.
uint64_t GetFolderSize(const std::string& folder);
// Marks every file in `folder` as excluded from backups.
void ExcludeFolderFromBackup(const std::string& folder);

// Seconds since 1970 as the cache stores them.
int32_t CacheTimeNow();
