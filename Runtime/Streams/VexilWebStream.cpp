#include "Runtime/Streams/VexilWebStream.h"
#include "Runtime/Allocator/MemoryManager.h"

#include "Runtime/Utilities/InitCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace
{
    // Guards the list of active streams, every stream's reference count and the creation of file streams.
    Mutex& GlobalMutex()
    {
        static Mutex mutex;
        return mutex;
    }
    std::atomic<const DiskCacheFileStreams*> g_DiskCacheStreams{nullptr};
    VexilWebStream* g_FirstActive = nullptr;
    int g_ActiveCount = 0;

    struct ChunkPool
    {
        Mutex mutex;
        std::vector<uint8_t*> free;
    };
    ChunkPool& Pool()
    {
        static ChunkPool* pool = VEXIL_NEW(ChunkPool, kMemFile)();
        return *pool;
    }

    // Feeding and decompression wait for each other in steps of at most 50 ms: the feeder for a chunk buffer to come
    // back, the decompression thread for data. A step ends as soon as any stream makes progress (a chunk queued or
    // given back, all data queued, an error, an abort), so neither side idles for the rest of a step after the other
    // has moved. Every waiter looks again at its own condition, whichever stream moved.
    struct Progress
    {
        std::mutex mutex;
        std::condition_variable changed;
        uint64_t serial = 0;
    };

    Progress& GetProgress()
    {
        static Progress* progress = VEXIL_NEW(Progress, kMemFile)();
        return *progress;
    }

    // Read before a waiter looks at its condition, so a change that comes after the look ends the wait.
    uint64_t ProgressSerial()
    {
        Progress& progress = GetProgress();
        std::lock_guard<std::mutex> lock(progress.mutex);
        return progress.serial;
    }

    void SignalProgress()
    {
        Progress& progress = GetProgress();
        {
            std::lock_guard<std::mutex> lock(progress.mutex);
            ++progress.serial;
        }
        progress.changed.notify_all();
    }

    void WaitForProgress(uint64_t seen, int milliseconds)
    {
        Progress& progress = GetProgress();
        std::unique_lock<std::mutex> lock(progress.mutex);
        progress.changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                  [&] { return progress.serial != seen; });
    }

    void CleanupWebStreamMemory()
    {
        CleanupWebStreamChunkPool();
        CleanupLzmaSharedBlock();
    }

    // The pooled chunk buffers and the shared decoder dictionary are released at engine shutdown.
    struct RegisterWebStreamCleanup
    {
        RegisterWebStreamCleanup() { RegisterInitCleanup(nullptr, CleanupWebStreamMemory, 0); }
    } s_RegisterWebStreamCleanup;
}

void CleanupWebStreamChunkPool()
{
    ChunkPool& pool = Pool();
    Mutex::AutoLock lock(pool.mutex);
    for (uint8_t* buffer : pool.free)
        free(buffer);
    pool.free.clear();
}

int GetPooledWebStreamChunkCount()
{
    ChunkPool& pool = Pool();
    Mutex::AutoLock lock(pool.mutex);
    return int(pool.free.size());
}

int GetActiveWebStreamCount()
{
    Mutex::AutoLock lock(GlobalMutex());
    return g_ActiveCount;
}

VexilWebStream::VexilWebStream(const char* cacheKey, int version, uint32_t crc)
    : m_CacheKey(cacheKey != nullptr ? cacheKey : ""), m_Version(version), m_ExpectedCrc(crc)
{
    {
        Mutex::AutoLock lock(GlobalMutex());
        m_Next = g_FirstActive;
        if (g_FirstActive != nullptr)
            g_FirstActive->m_Previous = this;
        g_FirstActive = this;
        m_Linked = true;
        ++g_ActiveCount;
    }
    m_Thread.SetName("VexilWebStream");
    m_Thread.Run(&VexilWebStream::DecompressionThreadEntry, this);
}

int32_t VexilWebStream::DecompressionThreadEntry(void* self)
{
    static_cast<VexilWebStream*>(self)->DecompressionThread();
    return 0;
}

void VexilWebStream::SetThreadPriority(int priority)
{
    m_ThreadPriority = priority;
    m_Thread.SetPriority(priority);
}

VexilWebStream::~VexilWebStream()
{
    m_Abort.store(true, std::memory_order_release);
    SignalProgress();
    m_Thread.WaitForExit(true);
    {
        Mutex::AutoLock lock(GlobalMutex());
        VEXIL_DELETE(m_FileStream, kMemFile);
        m_FileStream = nullptr;
    }
    for (DataChunk& chunk : m_Queue)
        ReleaseChunkBuffer(chunk.buffer);
    m_Queue.clear();
    UnlinkFromActiveList();
}

void VexilWebStream::UnlinkFromActiveList()
{
    Mutex::AutoLock lock(GlobalMutex());
    if (!m_Linked)
        return;
    if (m_Previous != nullptr)
        m_Previous->m_Next = m_Next;
    else
        g_FirstActive = m_Next;
    if (m_Next != nullptr)
        m_Next->m_Previous = m_Previous;
    m_Previous = m_Next = nullptr;
    m_Linked = false;
    --g_ActiveCount;
}

bool VexilWebStream::IsInActiveList()
{
    Mutex::AutoLock lock(GlobalMutex());
    return m_Linked;
}

void VexilWebStream::Retain()
{
    Mutex::AutoLock lock(GlobalMutex());
    ++m_ReferenceCount;
}

void VexilWebStream::Release()
{
    bool destroy;
    {
        Mutex::AutoLock lock(GlobalMutex());
        destroy = --m_ReferenceCount == 0;
    }
    if (destroy)
        VEXIL_DELETE(this, kMemoryLabel);
}

std::string VexilWebStream::GetCacheKey()
{
    Mutex::AutoLock lock(GlobalMutex());
    return m_CacheKey;
}

int VexilWebStream::GetReferenceCount()
{
    Mutex::AutoLock lock(GlobalMutex());
    return m_ReferenceCount;
}

std::string VexilWebStream::GetError()
{
    Mutex::AutoLock lock(m_ErrorMutex);
    return m_ErrorText;
}

void VexilWebStream::SetError(const std::string& error)
{
    {
        Mutex::AutoLock lock(m_ErrorMutex);
        m_ErrorText = error;
    }
    m_Error.store(true, std::memory_order_release);
    SignalProgress();
}

// ---------------------------------------------------------------------------------------------------------------
// Feeding (main thread)

uint8_t* VexilWebStream::AcquireChunkBuffer()
{
    for (;;)
    {
        const uint64_t seen = ProgressSerial();
        if (m_InFlight.fetch_add(1) + 1 <= kWebStreamMaxChunksInFlight)
            break;
        m_InFlight.fetch_sub(1);
        if (HasError() || m_Abort.load() || m_Finished.load())
            return nullptr;
        WaitForProgress(seen, 50);
    }
    ChunkPool& pool = Pool();
    {
        Mutex::AutoLock lock(pool.mutex);
        if (!pool.free.empty())
        {
            uint8_t* buffer = pool.free.back();
            pool.free.pop_back();
            return buffer;
        }
    }
    uint8_t* buffer = static_cast<uint8_t*>(malloc(kWebStreamChunkSize));
    if (buffer == nullptr)
        m_InFlight.fetch_sub(1);
    return buffer;
}

void VexilWebStream::ReleaseChunkBuffer(uint8_t* buffer)
{
    m_InFlight.fetch_sub(1);
    {
        ChunkPool& pool = Pool();
        Mutex::AutoLock lock(pool.mutex);
        if (pool.free.size() >= kWebStreamMaxPooledChunks)
            free(buffer);
        else
            pool.free.push_back(buffer);
    }
    SignalProgress();
}

bool VexilWebStream::FeedData(const uint8_t* data, size_t size, bool isLast)
{
    while (size > 0)
    {
        DataChunk chunk;
        {
            m_QueueMutex.Lock();
            if (!m_Queue.empty() && m_Queue.back().used < kWebStreamChunkSize)
            {
                chunk = m_Queue.back();
                m_Queue.pop_back();
                m_QueueMutex.Unlock();
            }
            else
            {
                m_QueueMutex.Unlock();
                chunk.buffer = AcquireChunkBuffer();
                if (chunk.buffer == nullptr)
                    return false;
            }
        }
        size_t n = std::min<size_t>(kWebStreamChunkSize - chunk.used, size);
        memcpy(chunk.buffer + chunk.used, data, n);
        chunk.used += uint32_t(n);
        data += n;
        size -= n;
        {
            Mutex::AutoLock lock(m_QueueMutex);
            m_Queue.push_back(chunk);
        }
        SignalProgress();
    }
    if (isLast)
    {
        m_AllDataQueued.store(true, std::memory_order_release);
        SignalProgress();
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Decompression thread

void VexilWebStream::DecompressionThread()
{
    while (!m_Abort.load(std::memory_order_acquire))
    {
        const uint64_t seen = ProgressSerial();
        bool allQueued = m_AllDataQueued.load(std::memory_order_acquire);
        m_QueueMutex.Lock();
        if (m_Queue.empty())
        {
            m_QueueMutex.Unlock();
            if (allQueued)
            {
                EndOfData();
                return;
            }
            WaitForProgress(seen, 50);
            continue;
        }
        if (!allQueued && m_Queue.front().used < kWebStreamChunkSize)
        {
            m_QueueMutex.Unlock();
            WaitForProgress(seen, 50);
            continue;
        }
        DataChunk chunk = m_Queue.front();
        m_Queue.pop_front();
        m_QueueMutex.Unlock();

        bool ok = ProcessChunk(chunk.buffer, chunk.used);
        ReleaseChunkBuffer(chunk.buffer);
        if (!ok)
            return;
    }

    // Aborted: an in-memory stream releases its decoder; a disk-cache stream must not move a partial download
    // into the cache, so it is left to its destructor, which removes the temporary folder.
    if (m_FileStream != nullptr && m_FileStream->IsInMemory())
        m_FileStream->Finish();
}

bool VexilWebStream::ParseHeader(const uint8_t*& data, uint32_t& size)
{
    WebStreamHeader header;
    if (ReadWebStreamHeader(header, data, data + size) != kWebStreamHeaderComplete)
    {
        SetError("Invalid Vexil Web File (Can't parse header).");
        m_Abort.store(true, std::memory_order_release);
        return false;
    }
    m_Header = header;
    data += header.headerSize;
    size -= header.headerSize;
    m_HeaderParsed.store(true, std::memory_order_release);
    return true;
}

void SetDiskCacheFileStreams(const DiskCacheFileStreams* streams)
{
    g_DiskCacheStreams.store(streams, std::memory_order_release);
}

void VexilWebStream::CreateFileStream()
{
    Mutex::AutoLock lock(GlobalMutex());
    // A version-1 header has no complete file size; its archive ends where its last level ends.
    uint32_t rawSize = 0;
    if (m_Header.streamVersion < 2)
        rawSize = m_Header.levels.empty() ? 0 : m_Header.levels.back().second;
    else if (m_Header.completeFileSize > m_Header.headerSize)
        rawSize = m_Header.completeFileSize - m_Header.headerSize;
    const DiskCacheFileStreams* diskCache = g_DiskCacheStreams.load(std::memory_order_acquire);
    const bool toDisk = !m_CacheKey.empty() && diskCache != nullptr;
    if (m_Header.compressed)
    {
        if (toDisk)
            m_FileStream = diskCache->createCompressed(m_CacheKey, m_Version);
        else
            m_FileStream = VEXIL_NEW(CompressedFileStreamMemory, kMemFile)();
    }
    else
    {
        UncompressedFileStream* raw;
        if (toDisk)
            raw = diskCache->createUncompressed(m_CacheKey, m_Version);
        else
            raw = VEXIL_NEW(UncompressedFileStream, kMemFile)();
        raw->SetTotalSize(rawSize);
        m_FileStream = raw;
    }
    m_FileStream->SetExpectedCrc(m_ExpectedCrc);
    // The archive may not be larger than the end of its last level.
    m_FileStream->SetDeclaredSize(m_Header.levels.empty() ? 0 : m_Header.levels.back().second);
}

bool VexilWebStream::ProcessChunk(const uint8_t* data, uint32_t size)
{
    if (!m_HeaderParsed.load(std::memory_order_acquire) && !ParseHeader(data, size))
        return false;

    bool createdHere = false;
    if (m_FileStream == nullptr)
    {
        CreateFileStream();
        createdHere = true;
    }

    m_FileStream->Process(data, size);
    if (m_FileStream->HasError())
    {
        if (createdHere && !m_CacheKey.empty())
        {
            // The disk cache failed on its first piece: keep the archive in memory instead.
            m_FileStream->Finish();
            {
                Mutex::AutoLock lock(GlobalMutex());
                VEXIL_DELETE(m_FileStream, kMemFile);
                m_FileStream = nullptr;
                m_CacheKey.clear();
            }
            CreateFileStream();
            m_FileStream->Process(data, size);
            if (!m_FileStream->HasError())
            {
                m_BytesReceived.fetch_add(int(size), std::memory_order_acq_rel);
                return true;
            }
        }
        std::string error = m_FileStream->GetError();
        m_FileStream->Finish();
        FailAndDiscardOutput(error);
        return false;
    }
    m_BytesReceived.fetch_add(int(size), std::memory_order_acq_rel);
    return true;
}

void VexilWebStream::EndOfData()
{
    if (m_FileStream == nullptr)
    {
        if (!HasError())
            SetError("Invalid Vexil Web File (Can't parse header).");
        m_Finished.store(true, std::memory_order_release);
        SignalProgress();
        return;
    }

    uint32_t processed = m_FileStream->GetProcessedSize();
    // The levels that must be complete have to be covered by the data as well; otherwise the stream would never
    // report done.
    uint32_t needed = 0;
    if (m_Header.levelsToDownload > 0 && m_Header.levelsToDownload <= m_Header.levels.size())
        needed = m_Header.levels[m_Header.levelsToDownload - 1].second;
    if ((processed != m_FileStream->GetTotalSize() || processed < needed) && !HasError())
    {
        if (m_FileStream->IsInMemory())
            m_FileStream->Finish();
        FailAndDiscardOutput("Bad file length.");
        m_Finished.store(true, std::memory_order_release);
        SignalProgress();
        return;
    }

    m_FileStream->Finish();
    std::string error = m_FileStream->GetError();
    if (!error.empty())
        FailAndDiscardOutput(error);
    m_Finished.store(true, std::memory_order_release);
    SignalProgress();
}

void VexilWebStream::FailAndDiscardOutput(const std::string& error)
{
    // The main thread reads the storage only under the global mutex and only while the stream has no error, and a
    // stream that reports an error holds nothing decoded: the output is freed first and the error published under
    // the same lock.
    Mutex::AutoLock lock(GlobalMutex());
    if (m_FileStream != nullptr)
        m_FileStream->DiscardOutput();
    SetError(error);
}

// ---------------------------------------------------------------------------------------------------------------
// Levels and progress (main thread)

void VexilWebStream::UpdateCompleteLevels()
{
    Mutex::AutoLock lock(GlobalMutex());
    if (HasError() || m_FileStream == nullptr || !m_HeaderParsed.load(std::memory_order_acquire))
        return;
    int levelCount = int(m_Header.levels.size());
    if (m_LevelsComplete >= levelCount)
        return;

    uint32_t processed = m_FileStream->GetProcessedSize();
    int complete = m_LevelsComplete;
    while (complete < levelCount && processed >= m_Header.levels[size_t(complete)].second)
        ++complete;
    if (complete == m_LevelsComplete)
        return;

    if (m_FileStream->IsInMemory())
    {
        if (!ReadDirectoryFromFirstBlock(*m_FileStream, true))
            return;
    }
    else if (!IsFinished())
        return;

    m_EnoughLevels = complete >= int(m_Header.levelsToDownload);
    m_LevelsComplete = complete;
    if (m_LevelsComplete >= levelCount)
        UnlinkFromActiveList();
}

void UpdateAllWebStreams()
{
    Mutex::AutoLock lock(GlobalMutex());
    VexilWebStream* stream = g_FirstActive;
    while (stream != nullptr)
    {
        VexilWebStream* next = stream->m_Next;
        stream->UpdateCompleteLevels();
        stream = next;
    }
}

void VexilWebStream::WaitForThreadAndUpdate()
{
    m_Thread.WaitForExit(false);
    UpdateCompleteLevels();
}

bool VexilWebStream::IsDone()
{
    if (HasError())
        return true;
    if (m_ExpectedCrc == 0 || IsFinished())
        return m_EnoughLevels;
    return false;
}

float VexilWebStream::GetProgress()
{
    if (!IsHeaderParsed())
        return 0.0f;
    return GetProgressForLevel(int(m_Header.levelsToDownload) - 1);
}

float VexilWebStream::GetProgressForLevel(int index)
{
    int levelCount = IsHeaderParsed() ? int(m_Header.levels.size()) : 0;
    if (index < 0 || index >= levelCount)
    {
        ErrorString("GetProgressForLevel level index is out of range");
        return 0.0f;
    }
    if (index < m_LevelsComplete)
        return 1.0f;
    uint32_t end = m_Header.levels[size_t(index)].first;
    if (end == 0)
        return 1.0f;
    float progress = float(GetBytesReceived()) / float(end);
    if (progress < 0.0f)
        return 0.0f;
    if (progress > 1.0f)
        return 1.0f;
    return progress;
}
