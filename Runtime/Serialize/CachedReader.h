#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "Runtime/Serialize/CacheReaderBase.h"

class ResourceImage;

enum ResourceImageKind
{
    kResourceImageGPU = 0,     // "resG"
    kResourceImageNormal = 1,  // "res"
    kResourceImageStreamed = 2, // "resS"
    kResourceImageKindCount = 3
};

// The read cursor: copies values out of the locked block, falling back to a slow path at block boundaries.
class CachedStreamReader
{
public:
    CachedStreamReader();
    ~CachedStreamReader();

    void InitRead(CacheReaderBase& source, size_t position, size_t size);
    void SetPosition(size_t position);
    size_t GetPosition() const { return size_t(m_ActivePointer - m_CacheStart) + m_Block * m_CacheSize; }
    // Bytes between the cursor and the end of its range (0 once failed).
    size_t GetBytesRemaining() const;

    // Always inlined: most reads are one field of a few bytes, and a call per field (with a copy of unknown size)
    // costs several times the copy itself.
    __attribute__((always_inline)) void Read(void* destination, size_t size)
    {
        if (m_ActivePointer <= m_CacheEnd && size <= size_t(m_CacheEnd - m_ActivePointer))
        {
            std::memcpy(destination, m_ActivePointer, size);
            m_ActivePointer += size;
        }
        else
            UpdateReadCache(destination, size);
    }
    template <class T> __attribute__((always_inline)) void Read(T& value) { Read(&value, sizeof(T)); }

    void Skip(size_t size);
    // Pads to a multiple of 4 bytes from the start of the range being read: the writer aligns from the start of
    // the object's own data, and a file read from inside an archive may start at any offset.
    void Align4()
    {
        const size_t fromStart = GetPosition() - m_MinimumPosition;
        m_ActivePointer += (4 - (fromStart & 3)) & 3;
    }
    // Unlocks the block and returns the stream position.
    size_t End();

    bool HasFailed() const { return m_Failed; }
    // Bounds check of (position, size); reports and fails the cursor when it does not hold. Returns true when it holds.
    bool CheckBounds(uint64_t position, uint64_t size);
    // Reports the out-of-bounds message for a stored count or length that the remaining bytes cannot hold.
    void FailCount(uint64_t position, uint64_t size) { CheckBounds(position, size); }

    CacheReaderBase* GetCacher() const { return m_Cacher; }

    // Resource images of the file being read and the one a class transfer is reading from.
    void SetResourceImages(ResourceImage* const images[kResourceImageKindCount]);
    ResourceImage* GetResourceImage(int kind) const { return m_ResourceImages[kind]; }
    void SetActiveResourceImage(int kind) { m_ActiveResourceImage = (kind >= 0 && kind < kResourceImageKindCount) ? m_ResourceImages[kind] : nullptr; }
    void ClearActiveResourceImage() { m_ActiveResourceImage = nullptr; }
    ResourceImage* GetActiveResourceImage() const { return m_ActiveResourceImage; }

private:
    void UpdateReadCache(void* destination, size_t size);
    void ReadAcrossBlocks(uint8_t* destination, size_t size);
    void LockBlock(size_t block);
    void UnlockBlock();

    uint8_t* m_ActivePointer;
    uint8_t* m_CacheStart;
    uint8_t* m_CacheEnd;
    CacheReaderBase* m_Cacher;
    size_t m_Block; // (size_t)-1 when none
    size_t m_CacheSize;
    size_t m_MinimumPosition;
    size_t m_MaximumPosition;
    bool m_Failed;
    ResourceImage* m_ActiveResourceImage;
    ResourceImage* m_ResourceImages[kResourceImageKindCount];
};

// Data of the active resource image at offset, or null with an error when there is none.
void* GetResourceImageData(CachedStreamReader& reader, size_t offset, size_t size);

struct StreamedResourceLocation
{
    size_t offset = 0;
    size_t size = 0;
    std::string path;
};
void GetStreamedResourceLocation(CachedStreamReader& reader, size_t offset, size_t size, StreamedResourceLocation& out);
