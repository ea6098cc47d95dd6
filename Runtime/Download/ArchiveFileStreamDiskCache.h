#pragma once

// File streams that write an archive's member files into the download cache: into a temporary folder while the
// download runs, moved into the cache folder when it ends.

#include "Runtime/Streams/ArchiveFileStream.h"

#include <cstdio>
#include <set>
#include <string>

// The disk side shared by both disk-cache streams.
class DiskCacheWriter
{
public:
    DiskCacheWriter(const std::string& url, int version);
    // Removes the temporary folder when the download did not complete.
    ~DiskCacheWriter();
    DiskCacheWriter(const DiskCacheWriter&) = delete;
    DiskCacheWriter& operator=(const DiskCacheWriter&) = delete;

    bool IsOpen() const { return !m_TempFolder.empty() && m_LockFile >= 0; }
    const std::string& GetTempFolder() const { return m_TempFolder; }
    uint64_t GetBytesWritten() const { return m_BytesWritten; }

    // Makes room in the cache for `totalSize` bytes; false when the cache cannot.
    bool EnsureSpace(uint32_t totalSize);
    // Writes the bytes at archive position `position` into the member files they belong to.
    bool Write(FileStream& stream, uint32_t position, const uint8_t* data, size_t size, std::string& error);
    // Writes "__info" and moves the folder into the cache. False with `error` set on failure.
    bool Finish(FileStream& stream, std::string& error);
    // Removes the temporary folder and what was written into it; later writes fail.
    void Discard();

private:
    void CloseDataFile();
    void RemoveTempFolder();

    std::string m_Url;
    int m_Version;
    std::string m_TempFolder;
    int m_LockFile = -1;
    FILE* m_DataFile = nullptr;
    std::string m_DataFileName;
    std::set<std::string> m_Created;
    uint64_t m_BytesWritten = 0;
};

class CompressedFileStreamDiskCache : public CompressedFileStream
{
public:
    CompressedFileStreamDiskCache(const std::string& url, int version);

    void AddFile(const std::string& name, uint32_t start, uint32_t end) override;
    void Finish() override;
    int GetKind() const override { return kFileStreamCompressedDiskCache; }
    void StoreDecompressed(uint32_t count) override;
    void DiscardOutput() override;

    const std::string& GetTempFolder() const { return m_Writer.GetTempFolder(); }

private:
    DiskCacheWriter m_Writer;
};

class UncompressedFileStreamDiskCache : public UncompressedFileStream
{
public:
    UncompressedFileStreamDiskCache(const std::string& url, int version);

    void AddFile(const std::string& name, uint32_t start, uint32_t end) override;
    void Finish() override;
    void Process(const uint8_t* data, uint32_t size) override;
    int GetKind() const override { return kFileStreamUncompressedDiskCache; }
    void DiscardOutput() override;

    const std::string& GetTempFolder() const { return m_Writer.GetTempFolder(); }

private:
    DiskCacheWriter m_Writer;
    std::atomic<bool> m_DirectoryRead{false};
};

// Hands these streams to web streams with a cache key (see SetDiskCacheFileStreams); done when the caching manager
// starts and before a cached download makes its web stream.
void InstallDiskCacheFileStreams();
