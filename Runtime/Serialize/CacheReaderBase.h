#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A block source: lends out fixed-size blocks of a byte stream, one lock at a time per cursor.
class CacheReaderBase
{
public:
    virtual ~CacheReaderBase() {}
    // Copies bytes straight from the source, bypassing any cache.
    virtual void DirectRead(void* destination, size_t position, size_t size) = 0;
    // Makes a block addressable and returns its byte range.
    virtual void LockCacheBlock(size_t block, uint8_t** begin, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(size_t block) = 0;
    virtual size_t GetCacheSize() const = 0;
    virtual std::string GetPathName() const = 0;
    virtual size_t GetFileLength() const = 0;
    // The whole source when it is one contiguous piece of memory.
    virtual void* GetAddressOfMemory();
};

// A block sink: lends out fixed-size blocks to write into.
class CacheWriterBase
{
public:
    virtual ~CacheWriterBase() {}
    virtual bool CompleteWriting(size_t finalSize) = 0;
    virtual bool WriteHeaderAndCloseFile(void* header, size_t position, size_t size) { return false; }
    virtual void LockCacheBlock(size_t block, uint8_t** begin, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(size_t block) = 0;
    virtual size_t GetCacheSize() const = 0;
    virtual std::string GetPathName() const = 0;
    virtual size_t GetFileLength() const = 0;
    virtual void* GetAddressOfMemory();
};

// Copies [position, position + size) of a source into destination through its block interface.
void ReadFromCacheReader(CacheReaderBase& source, void* destination, size_t position, size_t size);
