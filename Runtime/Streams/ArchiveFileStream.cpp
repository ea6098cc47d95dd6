#include "Runtime/Streams/ArchiveFileStream.h"
#include "Runtime/Allocator/MemoryManager.h"

#include "Runtime/Utilities/LogAssert.h"

extern "C" {
#include "LzmaDec.h"
}

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>

namespace
{
    std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
    std::string Format(const char* format, ...)
    {
        char buffer[512];
        va_list args;
        va_start(args, format);
        vsnprintf(buffer, sizeof(buffer), format, args);
        va_end(args);
        return buffer;
    }

    uint32_t ReadBigEndian32(const uint8_t* p)
    {
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    }

    const char kCantReadDirectory[] = "Invalid Vexil Web File (Can't read Directory).";
    const char kBadFileName[] = "Invalid Vexil Web File (Bad file name in Directory).";
    const char kFileOutOfRange[] = "Invalid Vexil Web File (File extends beyond the archive).";
    const char kOutOfMemory[] = "Invalid Vexil Web File (Out of memory).";

    std::atomic<uint32_t> g_MaxArchiveSize{kDefaultMaxArchiveSize};

    std::string ToLower(std::string text)
    {
        for (char& ch : text)
            ch = char(tolower(static_cast<unsigned char>(ch)));
        return text;
    }
}

void SetMaxArchiveSize(uint32_t bytes)
{
    g_MaxArchiveSize.store(bytes, std::memory_order_relaxed);
}

uint32_t GetMaxArchiveSize()
{
    return g_MaxArchiveSize.load(std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------------------------------------------
// Storage blocks

ArchiveBlockStorage::~ArchiveBlockStorage()
{
    Free();
}

bool ArchiveBlockStorage::Reserve(uint32_t totalSize)
{
    if (m_Blocks != nullptr)
        return true;
    size_t count = size_t(totalSize) / kArchiveBlockSize + 1;
    m_Blocks = static_cast<uint8_t**>(calloc(count, sizeof(uint8_t*)));
    if (m_Blocks == nullptr)
    {
        LogPrintf("Could not allocate decompress buffer blocks array (size %d)\n", int(totalSize));
        return false;
    }
    m_BlockCount = count;
    return true;
}

bool ArchiveBlockStorage::Write(uint32_t position, const uint8_t* data, size_t size)
{
    uint64_t pos = position;
    while (size > 0)
    {
        size_t index = size_t(pos / kArchiveBlockSize);
        size_t offset = size_t(pos % kArchiveBlockSize);
        if (index >= m_BlockCount)
            return false;
        if (m_Blocks[index] == nullptr)
        {
            m_Blocks[index] = static_cast<uint8_t*>(malloc(kArchiveBlockSize));
            if (m_Blocks[index] == nullptr)
            {
                LogPrintf("Could not allocate small decompress buffer block (size %d)\n", int(kArchiveBlockSize));
                return false;
            }
        }
        size_t n = std::min(size, size_t(kArchiveBlockSize) - offset);
        memcpy(m_Blocks[index] + offset, data, n);
        data += n;
        size -= n;
        pos += n;
    }
    return true;
}

void ArchiveBlockStorage::Read(uint32_t start, uint32_t end, uint8_t* out) const
{
    uint64_t pos = start;
    while (pos < end)
    {
        size_t index = size_t(pos / kArchiveBlockSize);
        size_t offset = size_t(pos % kArchiveBlockSize);
        size_t n = std::min<uint64_t>(end - pos, kArchiveBlockSize - offset);
        memcpy(out, m_Blocks[index] + offset, n);
        out += n;
        pos += n;
    }
}

size_t ArchiveBlockStorage::GetAllocatedBytes() const
{
    size_t bytes = 0;
    for (size_t i = 0; i < m_BlockCount; ++i)
        if (m_Blocks[i] != nullptr)
            bytes += kArchiveBlockSize;
    return bytes;
}

void ArchiveBlockStorage::Free()
{
    if (m_Blocks == nullptr)
        return;
    for (size_t i = 0; i < m_BlockCount; ++i)
        free(m_Blocks[i]);
    free(m_Blocks);
    m_Blocks = nullptr;
    m_BlockCount = 0;
}

// ---------------------------------------------------------------------------------------------------------------
// FileStream

FileStream::~FileStream() = default;

bool FileStream::CheckClaimedSize(uint64_t claimed)
{
    uint32_t bound = std::min(m_DeclaredSize, GetMaxArchiveSize());
    if (claimed <= bound)
        return true;
    SetError(Format("Invalid Vexil Web File (Uncompressed size larger than the %u bytes allowed).", bound));
    return false;
}

void FileStream::DiscardOutput()
{
    Mutex::AutoLock lock(m_Mutex);
    m_Files.clear();
}

std::vector<ArchiveFileEntry> FileStream::CopyFileEntries()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Files;
}

std::string FileStream::GetError()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Error;
}

bool FileStream::HasError()
{
    Mutex::AutoLock lock(m_Mutex);
    return !m_Error.empty();
}

void FileStream::SetError(const std::string& error)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Error = error;
}

void FileStream::ClearError()
{
    Mutex::AutoLock lock(m_Mutex);
    m_Error.clear();
}

// ---------------------------------------------------------------------------------------------------------------
// Directory

bool IsValidArchiveFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (unsigned char c : name)
    {
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\')
            return false;
    }

    // The player's own build files (and their resource side files) are never shadowed by a download; the
    // persistent manager matches path names without regard to case.
    std::string base = ToLower(name);
    for (const char* suffix : {".resg", ".ress", ".res"})
    {
        size_t n = strlen(suffix);
        if (base.size() > n && base.compare(base.size() - n, n, suffix) == 0)
        {
            base.resize(base.size() - n);
            break;
        }
    }
    auto digitsBetween = [&](const char* prefix, const char* suffix) {
        size_t p = strlen(prefix), s = strlen(suffix);
        if (base.size() <= p + s || base.compare(0, p, prefix) != 0 || base.compare(base.size() - s, s, suffix) != 0)
            return false;
        for (size_t i = p; i < base.size() - s; ++i)
            if (!isdigit(static_cast<unsigned char>(base[i])))
                return false;
        return true;
    };
    if (base == "__info" || base == "__lock" || base == "maindata" || digitsBetween("level", "") ||
        digitsBetween("sharedassets", ".assets"))
        return false;
    return true;
}

bool ReadArchiveDirectory(FileStream& stream, const uint8_t* bytes, size_t length)
{
    Mutex::AutoLock lock(stream.GetMutex());
    stream.GetFileEntries().clear();

    const uint8_t* p = bytes;
    const uint8_t* end = bytes + length;
    if (end - p < 4)
    {
        stream.SetError(kCantReadDirectory);
        return false;
    }
    uint32_t count = ReadBigEndian32(p);
    p += 4;

    std::set<std::string> seen;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* nul = static_cast<const uint8_t*>(memchr(p, 0, size_t(end - p)));
        if (nul == nullptr || end - (nul + 1) < 8)
        {
            stream.GetFileEntries().clear();
            stream.SetError(kCantReadDirectory);
            return false;
        }
        std::string name(reinterpret_cast<const char*>(p), size_t(nul - p));
        p = nul + 1;
        uint32_t offset = ReadBigEndian32(p);
        uint32_t size = ReadBigEndian32(p + 4);
        p += 8;

        if (!IsValidArchiveFileName(name) || !seen.insert(ToLower(name)).second || uint64_t(offset) + size > 0xFFFFFFFFull)
        {
            stream.GetFileEntries().clear();
            stream.SetError(kBadFileName);
            return false;
        }
        if (uint64_t(offset) + size > stream.GetTotalSize())
        {
            stream.GetFileEntries().clear();
            stream.SetError(kFileOutOfRange);
            return false;
        }
        stream.AddFile(name, offset, offset + size);
    }
    return true;
}

bool ReadDirectoryFromFirstBlock(FileStream& stream, bool dropError)
{
    const ArchiveBlockStorage* storage = nullptr;
    if (stream.GetKind() == kFileStreamCompressedMemory)
        storage = &static_cast<CompressedFileStreamMemory&>(stream).GetStorage();
    else if (stream.GetKind() == kFileStreamUncompressedMemory)
        storage = &static_cast<UncompressedFileStream&>(stream).GetStorage();
    if (storage == nullptr || !storage->IsReserved() || storage->GetBlocks()[0] == nullptr)
        return true;

    Mutex::AutoLock lock(stream.GetMutex());
    bool hadError = stream.HasError();
    size_t length = std::min<size_t>(stream.GetProcessedSize(), kArchiveBlockSize);
    bool ok = ReadArchiveDirectory(stream, storage->GetBlocks()[0], length);
    if (!ok && dropError && !hadError)
        stream.ClearError();
    return ok;
}

void CheckArchiveCrc(FileStream& stream)
{
    uint32_t expected = stream.GetExpectedCrc();
    if (expected == 0)
        return;

    Mutex::AutoLock lock(stream.GetMutex());
    uint32_t crc = 0xFFFFFFFFu;
    for (const ArchiveFileEntry& entry : stream.GetFileEntries())
    {
        if (entry.blocks == nullptr)
            continue;
        uint64_t pos = entry.start;
        while (pos < entry.end)
        {
            size_t index = size_t(pos / kArchiveBlockSize);
            size_t offset = size_t(pos % kArchiveBlockSize);
            size_t n = std::min<uint64_t>(entry.end - pos, kArchiveBlockSize - offset);
            crc = Crc32Update(crc, entry.blocks[index] + offset, n);
            pos += n;
        }
    }
    crc = ~crc;
    if (crc != expected)
        stream.SetError(Format("CRC Mismatch. Expected %lx, got %lx. Will not load AssetBundle",
                               static_cast<unsigned long>(expected), static_cast<unsigned long>(crc)));
}

// ---------------------------------------------------------------------------------------------------------------
// CRC-32

namespace
{
    // The standard table (values[0]) plus seven derived ones, so that eight bytes are folded per step.
    struct Crc32Table
    {
        uint32_t values[8][256];
        Crc32Table()
        {
            for (uint32_t i = 0; i < 256; ++i)
            {
                uint32_t c = i;
                for (int k = 0; k < 8; ++k)
                    c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                values[0][i] = c;
            }
            for (uint32_t i = 0; i < 256; ++i)
                for (int t = 1; t < 8; ++t)
                    values[t][i] = (values[t - 1][i] >> 8) ^ values[0][values[t - 1][i] & 0xFF];
        }
    };
}

uint32_t Crc32Update(uint32_t crc, const uint8_t* bytes, size_t length)
{
    static const Crc32Table table;
    const auto& t = table.values;
    while (length >= 8)
    {
        uint32_t lo = crc ^ (uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
                             (uint32_t(bytes[3]) << 24));
        uint32_t hi = uint32_t(bytes[4]) | (uint32_t(bytes[5]) << 8) | (uint32_t(bytes[6]) << 16) |
                      (uint32_t(bytes[7]) << 24);
        crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
              t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
        bytes += 8;
        length -= 8;
    }
    for (size_t i = 0; i < length; ++i)
        crc = t[0][(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

// ---------------------------------------------------------------------------------------------------------------
// LZMA allocation hooks

namespace
{
    Mutex& SharedBlockMutex()
    {
        static Mutex mutex;
        return mutex;
    }
    void* g_SharedBlock = nullptr;
    bool g_SharedBlockInUse = false;

    void* AlignedAlloc(size_t size)
    {
        size_t rounded = (size + 15) & ~size_t(15);
        return aligned_alloc(16, rounded == 0 ? 16 : rounded);
    }

    void* SzAlloc(void* p, size_t size) { return LzmaAlloc(p, size); }
    void SzFree(void* p, void* address) { LzmaFree(p, address); }
    ISzAlloc g_LzmaAllocator = {SzAlloc, SzFree};
}

void* LzmaAlloc(void*, size_t size)
{
    if (size == kLzmaSharedDictionarySize)
    {
        Mutex::AutoLock lock(SharedBlockMutex());
        if (!g_SharedBlockInUse)
        {
            if (g_SharedBlock == nullptr)
                g_SharedBlock = AlignedAlloc(size);
            if (g_SharedBlock != nullptr)
            {
                g_SharedBlockInUse = true;
                return g_SharedBlock;
            }
        }
    }
    return AlignedAlloc(size);
}

void LzmaFree(void*, void* address)
{
    if (address == nullptr)
        return;
    {
        Mutex::AutoLock lock(SharedBlockMutex());
        if (address == g_SharedBlock)
        {
            g_SharedBlockInUse = false;
            return;
        }
    }
    free(address);
}

void CleanupLzmaSharedBlock()
{
    Mutex::AutoLock lock(SharedBlockMutex());
    if (!g_SharedBlockInUse)
    {
        free(g_SharedBlock);
        g_SharedBlock = nullptr;
    }
}

bool IsLzmaSharedBlockInUse()
{
    Mutex::AutoLock lock(SharedBlockMutex());
    return g_SharedBlockInUse;
}

// ---------------------------------------------------------------------------------------------------------------
// CompressedFileStream

struct LzmaDecoderState
{
    CLzmaDec decoder;
};

CompressedFileStream::CompressedFileStream() = default;

CompressedFileStream::~CompressedFileStream()
{
    FreeDecoder();
}

void CompressedFileStream::FreeDecoder()
{
    if (m_Decoder != nullptr)
    {
        if (m_DecoderAllocated)
            LzmaDec_Free(&m_Decoder->decoder, &g_LzmaAllocator);
        VEXIL_DELETE(m_Decoder, kMemFile);
        m_Decoder = nullptr;
        m_DecoderAllocated = false;
    }
    free(m_OutputBuffer);
    m_OutputBuffer = nullptr;
}

void CompressedFileStream::Finish()
{
    FreeDecoder();
}

bool CompressedFileStream::ReadLzmaHeader(const uint8_t*& data, uint32_t& size)
{
    if (size < kLzmaHeaderSize)
    {
        SetError(Format("Invalid Vexil Web File (LZMA header to short, got %d, needed %d).", int(size),
                        int(kLzmaHeaderSize)));
        return false;
    }
    static_assert(alignof(LzmaDecoderState) <= kDefaultMemoryAlignment, "the decoder fits the default alignment");
    void* decoderMemory = VEXIL_MALLOC_NULL(kMemFile, sizeof(LzmaDecoderState));
    m_Decoder = decoderMemory != nullptr ? new (decoderMemory) LzmaDecoderState() : nullptr;
    if (m_Decoder == nullptr)
    {
        SetError(kOutOfMemory);
        return false;
    }
    LzmaDec_Construct(&m_Decoder->decoder);
    m_TotalSize = uint32_t(data[5]) | (uint32_t(data[6]) << 8) | (uint32_t(data[7]) << 16) | (uint32_t(data[8]) << 24);
    // The claimed size comes from the same untrusted bytes as the stream: it may not exceed what the web header's
    // levels declare, nor the ceiling.
    uint64_t claimed = m_TotalSize;
    for (int i = 4; i < 8; ++i)
        claimed |= uint64_t(data[5 + i]) << (8 * i);
    if (!CheckClaimedSize(claimed))
        return false;

    // Back-references never reach before the start of the output, so a dictionary larger than the whole output
    // is never used: the claimed size is bounded by what the archive can produce, and by a fixed ceiling.
    uint8_t props[LZMA_PROPS_SIZE];
    memcpy(props, data, LZMA_PROPS_SIZE);
    uint32_t dictionary = uint32_t(props[1]) | (uint32_t(props[2]) << 8) | (uint32_t(props[3]) << 16) |
                          (uint32_t(props[4]) << 24);
    uint32_t needed = std::min(dictionary, std::max<uint32_t>(m_TotalSize, 4096));
    SRes res = SZ_OK;
    if (needed > kLzmaMaxDictionarySize)
        res = SZ_ERROR_UNSUPPORTED;
    else
    {
        for (int i = 0; i < 4; ++i)
            props[1 + i] = uint8_t(needed >> (8 * i));
        res = LzmaDec_Allocate(&m_Decoder->decoder, props, LZMA_PROPS_SIZE, &g_LzmaAllocator);
    }
    if (res != SZ_OK)
    {
        SetError(Format("Invalid Vexil Web File (Couldn't Decode LZMA Header, Error %d, props: %02x%02x%02x%02x%02x)",
                        int(res), data[0], data[1], data[2], data[3], data[4]));
        return false;
    }
    m_DecoderAllocated = true;
    LzmaDec_Init(&m_Decoder->decoder);
    m_OutputBuffer = static_cast<uint8_t*>(malloc(kLzmaOutputBufferSize));
    if (m_OutputBuffer == nullptr)
    {
        SetError(kOutOfMemory);
        return false;
    }
    data += kLzmaHeaderSize;
    size -= kLzmaHeaderSize;
    m_HeaderRead = true;
    return true;
}

void CompressedFileStream::Process(const uint8_t* data, uint32_t size)
{
    if (HasError())
        return;
    if (!m_HeaderRead && !ReadLzmaHeader(data, size))
        return;
    DecompressInput(data, size);
}

void CompressedFileStream::DecompressInput(const uint8_t* data, uint32_t size)
{
    // The decoder may hold output for input it has already taken (a long match at the end of a piece): it runs until
    // it neither takes nor gives anything, not only until the input is used up.
    while (!HasError())
    {
        uint32_t processed = GetProcessedSize();
        uint32_t remaining = m_TotalSize - processed;
        if (remaining == 0 && size == 0)
            return;
        SizeT outSize = kLzmaOutputBufferSize;
        ELzmaFinishMode finishMode = LZMA_FINISH_ANY;
        if (remaining <= kLzmaOutputBufferSize)
        {
            outSize = remaining;
            finishMode = LZMA_FINISH_END;
        }
        SizeT inSize = size;
        ELzmaStatus status;
        SRes res = LzmaDec_DecodeToBuf(&m_Decoder->decoder, m_OutputBuffer, &outSize, data, &inSize, finishMode, &status);
        if (res == SZ_OK && inSize == 0 && outSize == 0 && size == 0)
            return;  // everything taken and given: wait for more input
        // A step that takes nothing and gives nothing would repeat forever (input beyond the end of the stream).
        if (res != SZ_OK || (inSize == 0 && outSize == 0))
        {
            SetError("Invalid Vexil Web File (Decompression Failure).");
            return;
        }
        data += inSize;
        size -= uint32_t(inSize);
        if (outSize > 0)
        {
            StoreDecompressed(uint32_t(outSize));
            m_ProcessedSize.store(processed + uint32_t(outSize), std::memory_order_release);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// CompressedFileStreamMemory

void CompressedFileStreamMemory::AddFile(const std::string& name, uint32_t start, uint32_t end)
{
    if (end > GetProcessedSize())
        return;
    Mutex::AutoLock lock(m_Mutex);
    m_Files.push_back(ArchiveFileEntry{name, end, m_Storage.GetBlocks(), start});
}

void CompressedFileStreamMemory::StoreDecompressed(uint32_t count)
{
    if (!m_Storage.Reserve(GetTotalSize()) || !m_Storage.Write(GetProcessedSize(), GetOutputBuffer(), count))
        SetError(kOutOfMemory);
}

void CompressedFileStreamMemory::DiscardOutput()
{
    FileStream::DiscardOutput();
    m_Storage.Free();
}

void CompressedFileStreamMemory::Finish()
{
    ReadDirectoryFromFirstBlock(*this, false);
    CheckArchiveCrc(*this);
    CompressedFileStream::Finish();
}

// ---------------------------------------------------------------------------------------------------------------
// UncompressedFileStream

void UncompressedFileStream::AddFile(const std::string& name, uint32_t start, uint32_t end)
{
    if (end > GetProcessedSize())
        return;
    Mutex::AutoLock lock(m_Mutex);
    m_Files.push_back(ArchiveFileEntry{name, end, m_Storage.GetBlocks(), start});
}

void UncompressedFileStream::Process(const uint8_t* data, uint32_t size)
{
    if (HasError() || !CheckClaimedSize(m_TotalSize))
        return;
    if (!m_Storage.Reserve(m_TotalSize))
    {
        SetError(kOutOfMemory);
        return;
    }
    uint32_t old = GetProcessedSize();
    uint64_t next = uint64_t(old) + size;
    if (next > m_TotalSize)
    {
        ErrorString(Format("Processing more than expected, %d < %d", int(uint32_t(next)), int(m_TotalSize)));
        m_ProcessedSize.store(uint32_t(std::min<uint64_t>(next, 0xFFFFFFFFu)), std::memory_order_release);
        return;
    }
    if (!m_Storage.Write(old, data, size))
    {
        SetError(kOutOfMemory);
        return;
    }
    m_ProcessedSize.store(uint32_t(next), std::memory_order_release);
}

void UncompressedFileStream::DiscardOutput()
{
    FileStream::DiscardOutput();
    m_Storage.Free();
}

void UncompressedFileStream::Finish()
{
    ReadDirectoryFromFirstBlock(*this, false);
    CheckArchiveCrc(*this);
}
