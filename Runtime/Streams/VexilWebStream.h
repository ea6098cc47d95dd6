#pragma once

// A web-stream archive being received: data is fed in pieces on the main thread, queued in chunks and
// decompressed into a file stream on the stream's own thread; the main thread counts the levels that are complete.

#include "Runtime/Streams/ArchiveFileStream.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Streams/WebStreamHeader.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <string>

enum
{
    kWebStreamChunkSize = 131072,
    kWebStreamMaxChunksInFlight = 9,
    kWebStreamMaxPooledChunks = 4,
};

// The file streams that write an archive's member files into a download cache, made for web streams that have a
// cache key (with VEXIL_NEW and kMemFile: the web stream frees them with that label). The module that owns the cache installs them (null removes them); without them such a stream keeps its
// archive in memory.
struct DiskCacheFileStreams
{
    CompressedFileStream* (*createCompressed)(const std::string& cacheKey, int version);
    UncompressedFileStream* (*createUncompressed)(const std::string& cacheKey, int version);
};
void SetDiskCacheFileStreams(const DiskCacheFileStreams* streams);

struct DataChunk
{
    uint8_t* buffer = nullptr;
    uint32_t used = 0;
};

// Reference counted: made with VEXIL_NEW(VexilWebStream, kMemoryLabel) holding one reference; the last Release frees
// it with that label.
class VexilWebStream
{
public:
    static const MemoryLabel kMemoryLabel = kMemNetwork;

    // `cacheKey` (the download URL) non-empty: the archive is written into the download cache.
    VexilWebStream(const char* cacheKey, int version, uint32_t crc);

    void Retain();
    void Release();
    int GetReferenceCount();

    bool FeedData(const uint8_t* data, size_t size, bool isLast);

    bool IsDone();
    float GetProgress();
    float GetProgressForLevel(int index);
    void UpdateCompleteLevels();
    void WaitForThreadAndUpdate();

    void SetThreadPriority(int priority);
    int GetThreadPriority() const { return m_ThreadPriority; }

    FileStream* GetFileStream() { return m_FileStream; }
    bool HasError() const { return m_Error.load(std::memory_order_acquire); }
    std::string GetError();
    const WebStreamHeader& GetHeader() const { return m_Header; }
    bool IsHeaderParsed() const { return m_HeaderParsed.load(std::memory_order_acquire); }
    bool IsFinished() const { return m_Finished.load(std::memory_order_acquire); }
    // The cache key, cleared by the decompression thread when the disk cache fails and the archive stays in memory.
    std::string GetCacheKey();
    int GetVersion() const { return m_Version; }
    uint32_t GetExpectedCrc() const { return m_ExpectedCrc; }
    int GetCompleteLevels() const { return m_LevelsComplete; }
    bool HasEnoughLevels() const { return m_EnoughLevels; }
    int GetBytesReceived() const { return m_BytesReceived.load(std::memory_order_acquire); }
    // Chunks taken by the feeding side and not yet given back by the decompression thread (at most
    // kWebStreamMaxChunksInFlight: feeding waits for the thread beyond that).
    int GetChunksInFlight() const { return m_InFlight.load(std::memory_order_acquire); }
    int GetBundleInstanceID() const { return m_BundleInstanceID; }
    void SetBundleInstanceID(int id) { m_BundleInstanceID = id; }
    bool IsInActiveList();

private:
    // Only the last Release frees the stream.
    template<typename T> friend void DeleteForLabel(T* ptr, MemoryLabel label);
    ~VexilWebStream();
    VexilWebStream(const VexilWebStream&) = delete;
    VexilWebStream& operator=(const VexilWebStream&) = delete;

    static int32_t DecompressionThreadEntry(void* self);
    void DecompressionThread();
    bool ProcessChunk(const uint8_t* data, uint32_t size);
    bool ParseHeader(const uint8_t*& data, uint32_t& size);
    void CreateFileStream();
    void EndOfData();
    // After an error: frees what the file stream has produced, then reports `error`. Callers finish the file stream
    // before, so that its decoder is released as well.
    void FailAndDiscardOutput(const std::string& error);
    void SetError(const std::string& error);
    uint8_t* AcquireChunkBuffer();
    void ReleaseChunkBuffer(uint8_t* buffer);
    void UnlinkFromActiveList();

    friend void UpdateAllWebStreams();

    VexilWebStream* m_Previous = nullptr;
    VexilWebStream* m_Next = nullptr;
    bool m_Linked = false;
    std::atomic<int> m_InFlight{0};
    std::string m_CacheKey;
    int m_Version = 0;
    std::atomic<int> m_LevelsComplete{0};
    std::atomic<int> m_BytesReceived{0};
    int m_BundleInstanceID = 0;
    uint32_t m_ExpectedCrc = 0;

    std::atomic<bool> m_EnoughLevels{false};
    std::atomic<bool> m_HeaderParsed{false};
    std::atomic<bool> m_Abort{false};
    std::atomic<bool> m_AllDataQueued{false};
    std::atomic<bool> m_Finished{false};
    std::atomic<bool> m_Error{false};
    Mutex m_ErrorMutex;
    std::string m_ErrorText;

    WebStreamHeader m_Header;
    int m_ThreadPriority = 2;
    Thread m_Thread;
    FileStream* m_FileStream = nullptr;
    std::list<DataChunk> m_Queue;
    Mutex m_QueueMutex;
    int m_ReferenceCount = 0;
};

// Advances the level count of every active stream (main thread, once per frame).
void UpdateAllWebStreams();
// Number of streams in the active list (tests).
int GetActiveWebStreamCount();
// Frees the pooled chunk buffers (engine cleanup).
void CleanupWebStreamChunkPool();
int GetPooledWebStreamChunkCount();
