#pragma once

// File streams: receive the data section of a web-stream archive in pieces, produce the uncompressed archive and
// keep one entry per member file. In-memory streams keep the archive in fixed-size storage blocks that the
// persistent manager reads files from; disk-cache streams write the member files into the download cache.

#include "Runtime/Threads/Mutex.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum
{
    kArchiveBlockSize = 102400,
    kLzmaOutputBufferSize = 262144,
    kLzmaHeaderSize = 13,
    kLzmaSharedDictionarySize = 8388608,
    // Archives whose decoder would need a larger dictionary are refused.
    kLzmaMaxDictionarySize = 64 << 20,
    // The default ceiling on the size of an archive (SetMaxArchiveSize).
    kDefaultMaxArchiveSize = 512 << 20,
};

// The ceiling on the size of an archive (default kDefaultMaxArchiveSize): a stream whose archive claims to be larger
// stops with an error before it stores anything.
void SetMaxArchiveSize(uint32_t bytes);
uint32_t GetMaxArchiveSize();

enum FileStreamKind
{
    kFileStreamCompressedMemory = 0,
    kFileStreamCompressedDiskCache = 1,
    kFileStreamUncompressedMemory = 2,
    kFileStreamUncompressedDiskCache = 3,
};

// One member file of an archive. `blocks` points at the stream's storage block array (null for disk-cache
// streams); byte p of the archive is byte p % kArchiveBlockSize of blocks[p / kArchiveBlockSize].
struct ArchiveFileEntry
{
    std::string name;
    uint32_t end = 0;
    uint8_t** blocks = nullptr;
    uint32_t start = 0;
};

// Storage of an uncompressed archive in blocks. The pointer array is sized for the total up front (one pointer
// per block), the blocks themselves are allocated as data reaches them, so a claimed size never becomes an
// allocation of that size before the bytes exist.
class ArchiveBlockStorage
{
public:
    ArchiveBlockStorage() = default;
    ~ArchiveBlockStorage();
    ArchiveBlockStorage(const ArchiveBlockStorage&) = delete;
    ArchiveBlockStorage& operator=(const ArchiveBlockStorage&) = delete;

    // Sizes the pointer array for `totalSize` (totalSize / kArchiveBlockSize + 1 pointers). Logs and answers false
    // on failure.
    bool Reserve(uint32_t totalSize);
    // Copies `size` bytes to archive position `position`, allocating blocks on the way. False on allocation failure.
    bool Write(uint32_t position, const uint8_t* data, size_t size);
    void Free();

    bool IsReserved() const { return m_Blocks != nullptr; }
    uint8_t** GetBlocks() const { return m_Blocks; }
    size_t GetBlockCount() const { return m_BlockCount; }
    // Bytes held by allocated blocks (not counting the pointer array).
    size_t GetAllocatedBytes() const;
    // Copies [start, end) out of the blocks; every block in the range must have been written.
    void Read(uint32_t start, uint32_t end, uint8_t* out) const;

private:
    uint8_t** m_Blocks = nullptr;
    size_t m_BlockCount = 0;
};

class FileStream
{
public:
    FileStream() = default;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    virtual void AddFile(const std::string& name, uint32_t start, uint32_t end) = 0;
    virtual ~FileStream();
    virtual void Finish() = 0;
    virtual void Process(const uint8_t* data, uint32_t size) = 0;
    virtual int GetKind() const = 0;
    virtual uint32_t GetTotalSize() const = 0;
    virtual uint32_t GetProcessedSize() const = 0;
    // Drops what the stream has produced so far (after an error): its entries, and its storage or written files.
    // The owner calls it while nothing else reads the stream.
    virtual void DiscardOutput();

    // The archive's end as its web header's level table gives it. A stream whose archive claims to be larger (the
    // LZMA header's size, or the raw size), or larger than GetMaxArchiveSize(), stops with an error before it stores
    // anything. Set before the first Process.
    void SetDeclaredSize(uint32_t size) { m_DeclaredSize = size; }

    bool IsInMemory() const
    {
        return GetKind() == kFileStreamCompressedMemory || GetKind() == kFileStreamUncompressedMemory;
    }

    Mutex& GetMutex() { return m_Mutex; }
    // The entries guarded by the mutex; callers that walk them while the stream runs hold GetMutex().
    std::vector<ArchiveFileEntry>& GetFileEntries() { return m_Files; }
    std::vector<ArchiveFileEntry> CopyFileEntries();

    std::string GetError();
    bool HasError();
    void SetError(const std::string& error);
    void ClearError();

    uint32_t GetExpectedCrc() const { return m_ExpectedCrc; }
    void SetExpectedCrc(uint32_t crc) { m_ExpectedCrc = crc; }

protected:
    // False, with the error set, when a claimed archive size exceeds the declared size or the ceiling.
    bool CheckClaimedSize(uint64_t claimed);

    std::vector<ArchiveFileEntry> m_Files;
    Mutex m_Mutex;
    std::string m_Error;
    uint32_t m_ExpectedCrc = 0;
    uint32_t m_DeclaredSize = 0xFFFFFFFFu;
};

struct LzmaDecoderState;

class CompressedFileStream : public FileStream
{
public:
    CompressedFileStream();
    ~CompressedFileStream() override;

    void Finish() override;
    void Process(const uint8_t* data, uint32_t size) override;
    uint32_t GetTotalSize() const override { return m_TotalSize; }
    uint32_t GetProcessedSize() const override { return m_ProcessedSize.load(std::memory_order_acquire); }

    // Stores the `count` bytes that the decoder has just written to the output buffer.
    virtual void StoreDecompressed(uint32_t count) = 0;

protected:
    const uint8_t* GetOutputBuffer() const { return m_OutputBuffer; }

private:
    bool ReadLzmaHeader(const uint8_t*& data, uint32_t& size);
    void DecompressInput(const uint8_t* data, uint32_t size);
    void FreeDecoder();

    bool m_HeaderRead = false;
    LzmaDecoderState* m_Decoder = nullptr;
    bool m_DecoderAllocated = false;
    uint32_t m_TotalSize = 0;
    std::atomic<uint32_t> m_ProcessedSize{0};
    uint8_t* m_OutputBuffer = nullptr;
};

class CompressedFileStreamMemory : public CompressedFileStream
{
public:
    CompressedFileStreamMemory() = default;

    void AddFile(const std::string& name, uint32_t start, uint32_t end) override;
    void Finish() override;
    int GetKind() const override { return kFileStreamCompressedMemory; }
    void StoreDecompressed(uint32_t count) override;
    void DiscardOutput() override;

    const ArchiveBlockStorage& GetStorage() const { return m_Storage; }

private:
    ArchiveBlockStorage m_Storage;
};

class UncompressedFileStream : public FileStream
{
public:
    UncompressedFileStream() = default;

    void AddFile(const std::string& name, uint32_t start, uint32_t end) override;
    void Finish() override;
    void Process(const uint8_t* data, uint32_t size) override;
    int GetKind() const override { return kFileStreamUncompressedMemory; }
    void DiscardOutput() override;
    uint32_t GetTotalSize() const override { return m_TotalSize; }
    uint32_t GetProcessedSize() const override { return m_ProcessedSize.load(std::memory_order_acquire); }

    void SetTotalSize(uint32_t size) { m_TotalSize = size; }
    const ArchiveBlockStorage& GetStorage() const { return m_Storage; }

protected:
    uint32_t m_TotalSize = 0;
    std::atomic<uint32_t> m_ProcessedSize{0};
    ArchiveBlockStorage m_Storage;
};

// Reads the archive directory from `bytes` into the stream's entries (cleared first). False, with the stream's
// error set, when the directory is cut off or names an entry that is not a plain file name, or names one twice (the
// persistent manager matches names without regard to case, so names that differ only in case are the same name).
bool ReadArchiveDirectory(FileStream& stream, const uint8_t* bytes, size_t length);
// Runs ReadArchiveDirectory over the first storage block of an in-memory stream. True without reading while no
// storage exists. With dropError, an error that this call sets is cleared again when the stream had none before.
bool ReadDirectoryFromFirstBlock(FileStream& stream, bool dropError);
// Compares the CRC-32 of the member files' bytes of an in-memory stream with its expected CRC (0: no check).
void CheckArchiveCrc(FileStream& stream);

// True when `name` may name a member file: a plain file name (no path separators, no "." or "..", no control
// characters), none of the download cache's own file names and none of the player's own build files.
bool IsValidArchiveFileName(const std::string& name);

// Standard reflected CRC-32 (as zlib's crc32): start from 0xFFFFFFFF and complement the final value.
uint32_t Crc32Update(uint32_t crc, const uint8_t* bytes, size_t length);
// SHA-1 digest as 40 lower-case hexadecimal digits.
std::string Sha1Hex(const void* bytes, size_t length);

// Allocation hooks given to the LZMA decoder; a request of kLzmaSharedDictionarySize bytes is served from one
// process-wide block while no other stream holds it.
void* LzmaAlloc(void* context, size_t size);
void LzmaFree(void* context, void* address);
// Frees the shared dictionary block (engine cleanup).
void CleanupLzmaSharedBlock();
// Whether the shared dictionary block is currently handed out (tests).
bool IsLzmaSharedBlockInUse();
