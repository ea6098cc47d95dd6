#pragma once

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Threads/Mutex.h"

// A heap of TLSF pools taken from the system on demand, with a list of large allocations for requests of a quarter
// of the pool size or more. Requests below the small-request threshold use their own list of pools. A pool is given
// up when its last block is freed; the last full-sized pool given up is kept aside, emptied, as the spare that the
// next new pool reuses, so that a heap that empties and fills again does not return and re-fault its memory each time.
// The spare is not one of the heap's pools: it counts in neither the pools nor the reserved bytes, and owns nothing.
template<class LLAllocator>
class DynamicHeapAllocator : public BaseAllocator
{
public:
    DynamicHeapAllocator(size_t poolSize, size_t smallRequestThreshold, bool useLocking, const char* name);
    ~DynamicHeapAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) override;
    bool CheckIntegrity() override;
    void FillFreeBlockHistogram(uint32_t* counts, int bucketCount) override;
    void FillUsedBlockHistogram(uint32_t* counts, int bucketCount) override;
    size_t GetBlockSize(const void* ptr) override;
    void* GetBlockAddress(void* ptr) override { return ptr; }

    // For tests and statistics.
    int GetPoolCount() const;
    int GetLargeAllocationCount() const;
    static size_t BlockOverhead();

    struct HeapPool
    {
        HeapPool* prev;
        HeapPool* next;
        void* tlsf;
        void* memory;
        size_t size;
        uint32_t allocationCount;
        size_t usedBytes;
    };

    struct LargeAllocation
    {
        LargeAllocation* next;
        void* block;
        void* allocation;
        size_t size;
    };

private:
    struct PoolList
    {
        HeapPool* head;
    };

    void Lock() { if (m_UseLocking) m_Mutex.Lock(); }
    void Unlock() { if (m_UseLocking) m_Mutex.Unlock(); }

    static size_t RequestLength(size_t size, size_t alignment);
    void* AllocateLocked(size_t size, size_t alignment);
    void DeallocateLocked(void* ptr);
    HeapPool* CreatePool(PoolList& list, size_t requestLength);
    void* LargeAllocate(size_t size, size_t alignment);
    HeapPool* FindPool(const void* blockStart) const;
    void* FinishPoolBlock(HeapPool* pool, void* block, size_t size, size_t alignment);
    void ReleasePool(PoolList& list, HeapPool* pool);
    void RetirePool(PoolList& list, HeapPool* pool);
    void FreePoolMemory(HeapPool* pool);
    void Unlink(PoolList& list, HeapPool* pool);
    void PushFront(PoolList& list, HeapPool* pool);
    void FillHistogram(uint32_t* counts, int bucketCount, bool used);

    size_t m_PoolSize;
    size_t m_SmallRequestThreshold;
    bool m_UseLocking;
    PoolList m_Pools[2];
    LargeAllocation* m_LargeAllocations;
    HeapPool* m_SparePool;
    Mutex m_Mutex;
};
