#include "Runtime/Serialize/CacheReaders.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <sys/stat.h>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/LogAssert.h"

static uint8_t* AllocateBlock(size_t size)
{
    return static_cast<uint8_t*>(VEXIL_MALLOC_ALIGNED(kMemFile, size, 16));
}

static void FreeBlock(uint8_t* block)
{
    VEXIL_FREE(kMemFile, block);
}

// ---------------------------------------------------------------------------------------------------------------
FileCacherRead::FileCacherRead(const std::string& path, size_t cacheSize, size_t cacheBlocks)
    : m_CacheSize(cacheSize), m_CacheBlockCount(cacheBlocks), m_FileSize(0), m_Clock(0), m_Path(path), m_File(nullptr)
{
    struct stat info;
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        m_FileSize = size_t(info.st_size);
    m_File = std::fopen(path.c_str(), "rb");
    if (m_File == nullptr)
    {
        ErrorString("Could not open file " + path + " for read");
        m_FileSize = 0;
    }
}

FileCacherRead::~FileCacherRead()
{
    for (auto& entry : m_Cache)
        FreeBlock(entry.second.data);
    if (m_File)
        std::fclose(m_File);
}

size_t FileCacherRead::BlockLength(size_t block) const
{
    // 64-bit arithmetic: a block past the end has no bytes.
    uint64_t start = uint64_t(block) * m_CacheSize;
    if (start >= m_FileSize)
        return 0;
    return size_t(std::min<uint64_t>(m_CacheSize, m_FileSize - start));
}

void FileCacherRead::FreeLeastRecentlyUsed()
{
    auto victim = m_Cache.end();
    for (auto i = m_Cache.begin(); i != m_Cache.end(); ++i)
    {
        if (i->second.lockCount == 0 && (victim == m_Cache.end() || i->second.lastUsed < victim->second.lastUsed))
            victim = i;
    }
    if (victim == m_Cache.end())
        return;
    FreeBlock(victim->second.data);
    m_Cache.erase(victim);
}

void FileCacherRead::LockCacheBlock(size_t block, uint8_t** begin, uint8_t** end)
{
    auto found = m_Cache.find(block);
    const size_t length = BlockLength(block);
    if (found == m_Cache.end())
    {
        if (m_Cache.size() >= m_CacheBlockCount)
            FreeLeastRecentlyUsed();
        CacheBlock entry;
        entry.data = AllocateBlock(m_CacheSize);
        entry.block = block;
        if (length >= 1)
        {
            size_t got = 0;
            if (m_File && std::fseek(m_File, long(uint64_t(block) * m_CacheSize), SEEK_SET) == 0)
                got = std::fread(entry.data, 1, length, m_File);
            if (got < length)
                std::memset(entry.data + got, 0, length - got);
        }
        found = m_Cache.emplace(block, entry).first;
    }
    found->second.lastUsed = ++m_Clock;
    found->second.lockCount++;
    *begin = found->second.data;
    *end = found->second.data + length;
}

void FileCacherRead::UnlockCacheBlock(size_t block)
{
    auto found = m_Cache.find(block);
    if (found == m_Cache.end())
        return;
    found->second.lockCount--;
    if (found->second.lockCount == 0 && m_Cache.size() > m_CacheBlockCount)
        FreeLeastRecentlyUsed();
}

void FileCacherRead::DirectRead(void* destination, size_t position, size_t size)
{
    if (position > m_FileSize || m_FileSize - position < size)
    {
        ErrorString("m_FileSize - position < size");
        std::memset(destination, 0, size);
        return;
    }
    size_t got = 0;
    if (m_File && std::fseek(m_File, long(position), SEEK_SET) == 0)
        got = std::fread(destination, 1, size, m_File);
    if (got < size)
        std::memset(static_cast<uint8_t*>(destination) + got, 0, size - got);
}

// ---------------------------------------------------------------------------------------------------------------
MemoryCacherReadBlocks::MemoryCacherReadBlocks(uint8_t** blocks, size_t length, size_t cacheSize)
    : m_Blocks(blocks), m_Length(length), m_CacheSize(cacheSize)
{
}

void MemoryCacherReadBlocks::LockCacheBlock(size_t block, uint8_t** begin, uint8_t** end)
{
    uint64_t start = uint64_t(block) * m_CacheSize;
    if (start >= m_Length || m_Blocks == nullptr)
    {
        // Past the end: an empty block at the end of the last block.
        static uint8_t empty[1];
        *begin = *end = empty;
        return;
    }
    *begin = m_Blocks[block];
    *end = m_Blocks[block] + std::min<uint64_t>(m_CacheSize, m_Length - start);
}

void MemoryCacherReadBlocks::DirectRead(void* destination, size_t position, size_t size)
{
    ReadFromCacheReader(*this, destination, position, size);
}

// ---------------------------------------------------------------------------------------------------------------
void MemoryCacheReader::LockCacheBlock(size_t block, uint8_t** begin, uint8_t** end)
{
    static uint8_t empty[1];
    uint64_t p = uint64_t(block) * kCacheSize;
    ++m_LockCount;
    if (p >= m_Data.size())
    {
        *begin = *end = empty;
        return;
    }
    *begin = m_Data.data() + p;
    *end = *begin + std::min<uint64_t>(m_Data.size() - p, kCacheSize);
}

void MemoryCacheReader::DirectRead(void* destination, size_t position, size_t size)
{
    if (position > m_Data.size() || m_Data.size() - position < size)
    {
        std::memset(destination, 0, size);
        return;
    }
    std::memcpy(destination, m_Data.data() + position, size);
}

// ---------------------------------------------------------------------------------------------------------------
void MemoryCacheWriter::LockCacheBlock(size_t block, uint8_t** begin, uint8_t** end)
{
    size_t p = block * kCacheSize;
    size_t wanted = std::max(m_Data.size(), p + kCacheSize);
    if (m_Data.capacity() < wanted)
        m_Data.reserve(std::max(wanted, m_Data.capacity() * 2));
    if (m_Data.size() < wanted)
    {
        const size_t size = m_Data.size();
        m_Data.resize_uninitialized(wanted);
        std::memset(m_Data.data() + size, 0, wanted - size);
    }
    *begin = m_Data.data() + p;
    *end = *begin + kCacheSize;
    ++m_LockCount;
}

bool MemoryCacheWriter::CompleteWriting(size_t finalSize)
{
    if (m_Data.size() < finalSize)
        m_Data.resize_initialized(finalSize, 0);
    else
        m_Data.resize_uninitialized(finalSize);
    if (m_Data.owns_data())
        m_Data.shrink_to_fit();
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
BlockMemoryCacheWriter::BlockMemoryCacheWriter() : m_Size(0), m_LockCount(0)
{
    m_Blocks.reserve(256);
}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter()
{
    ResizeBlocks(0);
}

void BlockMemoryCacheWriter::ResizeBlocks(size_t count)
{
    while (m_Blocks.size() > count)
    {
        FreeBlock(m_Blocks.back());
        m_Blocks.pop_back();
    }
    while (m_Blocks.size() < count)
    {
        uint8_t* block = AllocateBlock(kCacheSize);
        std::memset(block, 0, kCacheSize);
        m_Blocks.push_back(block);
    }
}

bool BlockMemoryCacheWriter::CompleteWriting(size_t finalSize)
{
    m_Size = finalSize;
    ResizeBlocks(finalSize / kCacheSize + 1);
    return true;
}

void BlockMemoryCacheWriter::LockCacheBlock(size_t block, uint8_t** begin, uint8_t** end)
{
    if (m_Blocks.size() < block + 1)
        ResizeBlocks(block + 1);
    *begin = m_Blocks[block];
    *end = m_Blocks[block] + kCacheSize;
    ++m_LockCount;
}
