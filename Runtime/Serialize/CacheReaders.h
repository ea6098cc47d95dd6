#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Serialize/CacheReaderBase.h"
#include "Runtime/Serialize/SerializeByteArray.h"

// Reads a file through a small least-recently-used cache of blocks.
class FileCacherRead : public CacheReaderBase
{
public:
    FileCacherRead(const std::string& path, size_t cacheSize, size_t cacheBlocks);
    ~FileCacherRead() override;

    void DirectRead(void* destination, size_t position, size_t size) override;
    void LockCacheBlock(size_t block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(size_t block) override;
    size_t GetCacheSize() const override { return m_CacheSize; }
    std::string GetPathName() const override { return m_Path; }
    size_t GetFileLength() const override { return m_FileSize; }

    // Blocks currently held (for tests and statistics).
    size_t GetCachedBlockCount() const { return m_Cache.size(); }
    bool IsBlockCached(size_t block) const { return m_Cache.count(block) != 0; }

private:
    struct CacheBlock
    {
        uint8_t* data = nullptr;
        size_t block = 0;
        int lockCount = 0;
        uint32_t lastUsed = 0;
    };
    void FreeLeastRecentlyUsed();
    size_t BlockLength(size_t block) const;

    std::map<size_t, CacheBlock> m_Cache;
    size_t m_CacheSize;
    size_t m_CacheBlockCount;
    size_t m_FileSize;
    uint32_t m_Clock;
    std::string m_Path;
    FILE* m_File;
};

// Reads a list of equally sized memory blocks (not owned).
class MemoryCacherReadBlocks : public CacheReaderBase
{
public:
    MemoryCacherReadBlocks(uint8_t** blocks, size_t length, size_t cacheSize);

    void DirectRead(void* destination, size_t position, size_t size) override;
    void LockCacheBlock(size_t block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(size_t) override {}
    size_t GetCacheSize() const override { return m_CacheSize; }
    std::string GetPathName() const override { return "none"; }
    size_t GetFileLength() const override { return m_Length; }
    void* GetAddressOfMemory() override { return m_Blocks ? m_Blocks[0] : nullptr; }

private:
    uint8_t** m_Blocks;
    size_t m_Length;
    size_t m_CacheSize;
};

// Reads a byte array in 256-byte blocks.
class MemoryCacheReader : public CacheReaderBase
{
public:
    explicit MemoryCacheReader(SerializeByteArray& data) : m_Data(data), m_LockCount(0) {}
    ~MemoryCacheReader() override {}

    void DirectRead(void* destination, size_t position, size_t size) override;
    void LockCacheBlock(size_t block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(size_t) override { --m_LockCount; }
    size_t GetCacheSize() const override { return kCacheSize; }
    std::string GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Data.size(); }
    void* GetAddressOfMemory() override { return m_Data.data(); }

    enum { kCacheSize = 256 };

private:
    SerializeByteArray& m_Data;
    int m_LockCount;
};

// Writes into a growable byte array in 256-byte blocks.
class MemoryCacheWriter : public CacheWriterBase
{
public:
    explicit MemoryCacheWriter(SerializeByteArray& data) : m_Data(data), m_LockCount(0) {}

    bool CompleteWriting(size_t finalSize) override;
    void LockCacheBlock(size_t block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(size_t) override { --m_LockCount; }
    size_t GetCacheSize() const override { return kCacheSize; }
    std::string GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Data.size(); }
    void* GetAddressOfMemory() override { return m_Data.data(); }

    enum { kCacheSize = 256 };

private:
    SerializeByteArray& m_Data;
    int m_LockCount;
};

// A write sink of 256-byte blocks that are reused between objects (instantiation).
class BlockMemoryCacheWriter : public CacheWriterBase
{
public:
    BlockMemoryCacheWriter();
    ~BlockMemoryCacheWriter() override;

    bool CompleteWriting(size_t finalSize) override;
    void LockCacheBlock(size_t block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(size_t) override { --m_LockCount; }
    size_t GetCacheSize() const override { return kCacheSize; }
    std::string GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Size; }

    uint8_t** GetCacheBlocks() { return m_Blocks.empty() ? nullptr : &m_Blocks[0]; }

    enum { kCacheSize = 256 };

private:
    void ResizeBlocks(size_t count);

    size_t m_Size;
    int m_LockCount;
    std::vector<uint8_t*> m_Blocks;
};
