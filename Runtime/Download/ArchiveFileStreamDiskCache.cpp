#include "Runtime/Download/ArchiveFileStreamDiskCache.h"

#include "Runtime/Download/DownloadCache.h"
#include "Runtime/Streams/VexilWebStream.h"
#include "Runtime/Utilities/UrlUtility.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
    const char kCantWrite[] = "Couldn't write to cache file!";
    const char kNoSpace[] = "Not enough space in cache to write file.";
}

// ---------------------------------------------------------------------------------------------------------------
// DiskCacheWriter

DiskCacheWriter::DiskCacheWriter(const std::string& url, int version) : m_Url(url), m_Version(version)
{
    GetCachingManager();
    m_TempFolder = CreateTempCacheFolder();
    if (m_TempFolder.empty())
        return;
    // Held open and locked while the download runs, so the start-up sweep sees the folder in use.
    m_LockFile = open((m_TempFolder + "/__lock").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (m_LockFile >= 0)
        flock(m_LockFile, LOCK_EX | LOCK_NB);
}

DiskCacheWriter::~DiskCacheWriter()
{
    CloseDataFile();
    if (m_LockFile >= 0)
    {
        close(m_LockFile);
        m_LockFile = -1;
    }
    RemoveTempFolder();
}

void DiskCacheWriter::RemoveTempFolder()
{
    if (m_TempFolder.empty())
        return;
    std::error_code ec;
    if (fs::exists(m_TempFolder, ec))
        fs::remove_all(m_TempFolder, ec);
}

void DiskCacheWriter::Discard()
{
    CloseDataFile();
    RemoveTempFolder();
    m_TempFolder.clear();
    m_Created.clear();
}

void DiskCacheWriter::CloseDataFile()
{
    if (m_DataFile != nullptr)
        fclose(m_DataFile);
    m_DataFile = nullptr;
    m_DataFileName.clear();
}

bool DiskCacheWriter::EnsureSpace(uint32_t totalSize)
{
    DownloadCache* cache = GetCachingManager().GetCurrentCache();
    if (cache == nullptr)
        return false;
    uint64_t used = cache->GetUsedBytes();
    uint64_t maximum = cache->GetMaximumBytes();
    uint64_t available = maximum - std::min(used, maximum);
    if (available >= totalSize)
        return true;
    return FreeSpace(*cache, totalSize);
}

bool DiskCacheWriter::Write(FileStream& stream, uint32_t position, const uint8_t* data, size_t size,
                            std::string& error)
{
    if (m_TempFolder.empty())
    {
        error = kCantWrite;
        return false;
    }
    const uint64_t pieceStart = position;
    const uint64_t pieceEnd = pieceStart + size;
    Mutex::AutoLock lock(stream.GetMutex());
    for (const ArchiveFileEntry& entry : stream.GetFileEntries())
    {
        uint64_t lo = std::max<uint64_t>(pieceStart, entry.start);
        uint64_t hi = std::min<uint64_t>(pieceEnd, entry.end);
        if (lo >= hi)
            continue;

        // One data file is open at a time; a file written in several passes is opened again for update.
        if (m_DataFile == nullptr || m_DataFileName != entry.name)
        {
            CloseDataFile();
            std::string path = m_TempFolder + "/" + entry.name;
            bool created = m_Created.count(entry.name) != 0;
            m_DataFile = fopen(path.c_str(), created ? "r+b" : "wb");
            if (m_DataFile == nullptr)
            {
                error = kCantWrite;
                return false;
            }
            m_Created.insert(entry.name);
            m_DataFileName = entry.name;
        }
        size_t count = size_t(hi - lo);
        if (fseeko(m_DataFile, off_t(lo - entry.start), SEEK_SET) != 0 ||
            fwrite(data + (lo - pieceStart), 1, count, m_DataFile) != count)
        {
            error = kCantWrite;
            return false;
        }
        m_BytesWritten += count;
        if (hi == entry.end)
            CloseDataFile();
    }
    return true;
}

bool DiskCacheWriter::Finish(FileStream& stream, std::string& error)
{
    CloseDataFile();
    if (m_TempFolder.empty())
    {
        error = kCantWrite;
        return false;
    }
    std::vector<ArchiveFileEntry> entries = stream.CopyFileEntries();

    // Empty member files never receive a byte; they still exist in the cached folder.
    std::vector<std::string> names;
    for (const ArchiveFileEntry& entry : entries)
    {
        names.push_back(entry.name);
        if (m_Created.count(entry.name) == 0)
        {
            FILE* f = fopen((m_TempFolder + "/" + entry.name).c_str(), "wb");
            if (f == nullptr)
            {
                error = kCantWrite;
                return false;
            }
            fclose(f);
            m_Created.insert(entry.name);
        }
    }

    std::string cacheFolder = ResolveCachePath("Shared", true);
    size_t infoSize = WriteCacheInfo(m_TempFolder, names, CacheTimeNow());
    if (cacheFolder.empty() || infoSize == 0)
    {
        error = "Couldn't write cache header file.";
        return false;
    }
    m_BytesWritten += infoSize;

    std::string target = cacheFolder + "/" + CacheFolderName(m_Url, m_Version);
    std::error_code ec;
    if (fs::exists(target, ec))
    {
        fs::remove_all(target, ec);
        if (ec || fs::exists(target))
        {
            error = "Couldn't remove existing cached file.";
            return false;
        }
    }
    if (m_LockFile >= 0)
    {
        close(m_LockFile);
        m_LockFile = -1;
    }
    fs::remove(m_TempFolder + "/__lock", ec);
    fs::rename(m_TempFolder, target, ec);
    if (ec)
    {
        error = "Couldn't move cache data into place.";
        return false;
    }
    m_TempFolder.clear();

    ExcludeFolderFromBackup(target);
    LogPrintf("%s cached to %s\n", RedactUrlForLog(m_Url).c_str(), target.c_str());
    if (DownloadCache* cache = GetCachingManager().GetCurrentCache())
        AddCacheEntry(*cache, target, m_BytesWritten);
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// CompressedFileStreamDiskCache

CompressedFileStreamDiskCache::CompressedFileStreamDiskCache(const std::string& url, int version)
    : m_Writer(url, version)
{
    if (!m_Writer.IsOpen())
        SetError(kCantWrite);
}

void CompressedFileStreamDiskCache::AddFile(const std::string& name, uint32_t start, uint32_t end)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Files.push_back(ArchiveFileEntry{name, end, nullptr, start});
}

void CompressedFileStreamDiskCache::StoreDecompressed(uint32_t count)
{
    uint32_t processed = GetProcessedSize();
    if (processed == 0)
    {
        if (!m_Writer.EnsureSpace(GetTotalSize()))
        {
            SetError(kNoSpace);
            return;
        }
        if (!ReadArchiveDirectory(*this, GetOutputBuffer(), count))
            return;
    }
    uint32_t n = std::min(count, GetTotalSize() - processed);
    std::string error;
    if (!m_Writer.Write(*this, processed, GetOutputBuffer(), n, error))
        SetError(error);
}

void CompressedFileStreamDiskCache::DiscardOutput()
{
    FileStream::DiscardOutput();
    m_Writer.Discard();
}

void CompressedFileStreamDiskCache::Finish()
{
    if (!HasError())
    {
        std::string error;
        if (!m_Writer.Finish(*this, error))
            SetError(error);
    }
    CompressedFileStream::Finish();
}

// ---------------------------------------------------------------------------------------------------------------
// UncompressedFileStreamDiskCache

UncompressedFileStreamDiskCache::UncompressedFileStreamDiskCache(const std::string& url, int version)
    : m_Writer(url, version)
{
    if (!m_Writer.IsOpen())
        SetError(kCantWrite);
}

void UncompressedFileStreamDiskCache::AddFile(const std::string& name, uint32_t start, uint32_t end)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Files.push_back(ArchiveFileEntry{name, end, nullptr, start});
}

void UncompressedFileStreamDiskCache::Process(const uint8_t* data, uint32_t size)
{
    if (HasError() || !CheckClaimedSize(m_TotalSize))
        return;
    while (size > 0)
    {
        uint32_t processed = GetProcessedSize();
        if (processed >= m_TotalSize)
            return;
        uint32_t n = std::min<uint32_t>({size, uint32_t(kLzmaOutputBufferSize), m_TotalSize - processed});
        if (!m_DirectoryRead.load(std::memory_order_acquire))
        {
            if (!m_Writer.EnsureSpace(m_TotalSize))
            {
                SetError(kNoSpace);
                return;
            }
            if (!ReadArchiveDirectory(*this, data, n))
                return;
            m_DirectoryRead.store(true, std::memory_order_release);
        }
        std::string error;
        if (!m_Writer.Write(*this, processed, data, n, error))
        {
            SetError(error);
            return;
        }
        m_ProcessedSize.store(processed + n, std::memory_order_release);
        data += n;
        size -= n;
    }
}

void UncompressedFileStreamDiskCache::DiscardOutput()
{
    FileStream::DiscardOutput();
    m_Writer.Discard();
}

void UncompressedFileStreamDiskCache::Finish()
{
    if (HasError())
        return;
    std::string error;
    if (!m_Writer.Finish(*this, error))
        SetError(error);
}

// ---------------------------------------------------------------------------------------------------------------
// Installation

namespace
{
    CompressedFileStream* CreateCompressedDiskCacheStream(const std::string& cacheKey, int version)
    {
        return VEXIL_NEW(CompressedFileStreamDiskCache, kMemFile)(cacheKey, version);
    }
    UncompressedFileStream* CreateUncompressedDiskCacheStream(const std::string& cacheKey, int version)
    {
        return VEXIL_NEW(UncompressedFileStreamDiskCache, kMemFile)(cacheKey, version);
    }
    const DiskCacheFileStreams kDiskCacheStreams = {CreateCompressedDiskCacheStream, CreateUncompressedDiskCacheStream};
}

void InstallDiskCacheFileStreams()
{
    SetDiskCacheFileStreams(&kDiskCacheStreams);
}
