#pragma once

#include <cstddef>
#include <cstdint>

class StackAllocator;

// The interface every allocator of the memory router implements.
class BaseAllocator
{
public:
    explicit BaseAllocator(const char* name);
    virtual ~BaseAllocator() {}

    virtual void* Allocate(size_t size, size_t alignment) = 0;
    virtual void* Reallocate(void* ptr, size_t size, size_t alignment) { return nullptr; }
    virtual void Deallocate(void* ptr) = 0;
    // True when the block belongs to this allocator.
    virtual bool Contains(const void* ptr) = 0;
    // Frees the block if it belongs to this allocator; false (nothing done) otherwise.
    virtual bool TryDeallocate(void* ptr)
    {
        if (!Contains(ptr))
            return false;
        Deallocate(ptr);
        return true;
    }
    // True when the allocator can serve the calling thread.
    virtual bool IsAvailable() { return true; }
    virtual bool CheckIntegrity() { return true; }
    virtual bool ValidatePointer(void* ptr) { return true; }

    virtual size_t GetUsedBytes() const { return m_UsedBytes; }
    virtual size_t GetUsedAndOverheadBytes() const { return m_UsedBytes + m_OverheadBytes; }
    virtual size_t GetReservedBytes() const { return m_ReservedBytes; }
    virtual size_t GetPeakBytes() const { return m_PeakBytes; }
    virtual void FillFreeBlockHistogram(uint32_t* counts, int bucketCount) {}
    virtual void FillUsedBlockHistogram(uint32_t* counts, int bucketCount) {}
    // The requested size of a live block.
    virtual size_t GetBlockSize(const void* ptr) { return 0; }
    virtual void* GetBlockAddress(void* ptr) { return nullptr; }
    const char* GetName() const { return m_Name; }

    virtual void ThreadInitialize(StackAllocator* stack) {}
    virtual void ThreadCleanup() {}
    virtual void FrameMaintenance(bool cleanup) {}

    int GetAllocatorIndex() const { return m_AllocatorIndex; }
    uint32_t GetLiveAllocations() const { return m_LiveAllocations; }

protected:
    void CountAllocation(size_t size, size_t overhead)
    {
        m_UsedBytes += size;
        m_OverheadBytes += overhead;
        ++m_LiveAllocations;
        if (m_UsedBytes > m_PeakBytes)
            m_PeakBytes = m_UsedBytes;
    }
    void UncountAllocation(size_t size, size_t overhead)
    {
        m_UsedBytes -= size;
        m_OverheadBytes -= overhead;
        --m_LiveAllocations;
    }

    const char* m_Name;
    int m_AllocatorIndex;
    size_t m_UsedBytes;
    size_t m_ReservedBytes;
    size_t m_OverheadBytes;
    size_t m_PeakBytes;
    uint32_t m_LiveAllocations;
};

// Raises an alignment to a multiple of 16, at least 16.
inline size_t RoundAllocationAlignment(size_t alignment)
{
    if (alignment <= 16)
        return 16;
    return (alignment + 15) & ~size_t(15);
}

// Alignments are multiples of 16 and nearly always powers of two; the division is only for the others.
inline uintptr_t AlignUp(uintptr_t value, size_t alignment)
{
    if ((alignment & (alignment - 1)) == 0)
        return (value + alignment - 1) & ~uintptr_t(alignment - 1);
    return (value + alignment - 1) / alignment * alignment;
}
