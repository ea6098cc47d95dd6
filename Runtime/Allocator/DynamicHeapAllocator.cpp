#include "Runtime/Allocator/DynamicHeapAllocator.h"

#include "Runtime/Allocator/AllocationHeader.h"
#include "Runtime/Allocator/AllocatorSanitizer.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/tlsf.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstring>

namespace
{
    int FloorLog2(size_t value)
    {
        return int(sizeof(size_t) * 8 - 1) - __builtin_clzl(value);
    }

    template<typename T>
    T Min(T a, T b)
    {
        return a < b ? a : b;
    }
}

template<class LLAllocator>
DynamicHeapAllocator<LLAllocator>::DynamicHeapAllocator(size_t poolSize, size_t smallRequestThreshold,
                                                        bool useLocking, const char* name)
    : BaseAllocator(name), m_PoolSize(poolSize), m_SmallRequestThreshold(smallRequestThreshold),
      m_UseLocking(useLocking), m_Pools(), m_LargeAllocations(nullptr), m_SparePool(nullptr)
{
}

template<class LLAllocator>
DynamicHeapAllocator<LLAllocator>::~DynamicHeapAllocator()
{
    for (PoolList& list : m_Pools)
        while (list.head != nullptr)
            ReleasePool(list, list.head);
    if (m_SparePool != nullptr)
    {
        FreePoolMemory(m_SparePool);
        m_SparePool = nullptr;
    }
    while (m_LargeAllocations != nullptr)
    {
        LargeAllocation* record = m_LargeAllocations;
        m_LargeAllocations = record->next;
        VEXIL_UNPOISON_MEMORY(record->block, LowLevelAllocator::GetSize(record->block));
        LLAllocator::Free(record->block);
        LLAllocator::Free(record);
    }
}

template<class LLAllocator>
size_t DynamicHeapAllocator<LLAllocator>::BlockOverhead()
{
    return LowLevelAllocator::kPrefixSize + AllocationHeader::kHeaderSize - 1;
}

template<class LLAllocator>
size_t DynamicHeapAllocator<LLAllocator>::RequestLength(size_t size, size_t alignment)
{
    size_t length = AllocationHeader::RequiredSize(size, alignment);
    if (length >= 33)
    {
        // The size-class granularity of the free lists: a request rounded to it is served by the first block found.
        size_t granularity = size_t(1) << (FloorLog2(length) - 5);
        length = (length + granularity - 1) & ~(granularity - 1);
    }
    return length;
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::Unlink(PoolList& list, HeapPool* pool)
{
    if (pool->prev != nullptr)
        pool->prev->next = pool->next;
    else
        list.head = pool->next;
    if (pool->next != nullptr)
        pool->next->prev = pool->prev;
    pool->prev = pool->next = nullptr;
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::PushFront(PoolList& list, HeapPool* pool)
{
    pool->prev = nullptr;
    pool->next = list.head;
    if (list.head != nullptr)
        list.head->prev = pool;
    list.head = pool;
}

template<class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::HeapPool* DynamicHeapAllocator<LLAllocator>::CreatePool(
    PoolList& list, size_t requestLength)
{
    size_t candidate = m_PoolSize;
    if (m_SparePool != nullptr && candidate > 2 * requestLength)
    {
        // The spare is a full-sized pool, emptied: it stands for the first pool the system would be asked for.
        HeapPool* pool = m_SparePool;
        m_SparePool = nullptr;
        m_ReservedBytes += pool->size;
        PushFront(list, pool);
        return pool;
    }
    void* memory = nullptr;
    while (candidate > 2 * requestLength)
    {
        memory = LLAllocator::Malloc(candidate);
        if (memory != nullptr)
            break;
        candidate /= 2;
    }
    if (memory == nullptr)
        return nullptr;
    HeapPool* pool = static_cast<HeapPool*>(LLAllocator::Malloc(sizeof(HeapPool)));
    if (pool == nullptr)
    {
        LLAllocator::Free(memory);
        return nullptr;
    }
    std::memset(pool, 0, sizeof(HeapPool));
    pool->tlsf = tlsf_create_with_pool(memory, candidate);
    if (pool->tlsf == nullptr)
    {
        LLAllocator::Free(pool);
        LLAllocator::Free(memory);
        return nullptr;
    }
    pool->memory = memory;
    pool->size = candidate;
    m_ReservedBytes += candidate;
    PushFront(list, pool);
    return pool;
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::FreePoolMemory(HeapPool* pool)
{
    tlsf_destroy(pool->tlsf);
    VEXIL_UNPOISON_MEMORY(pool->memory, pool->size);
    LLAllocator::Free(pool->memory);
    LLAllocator::Free(pool);
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::ReleasePool(PoolList& list, HeapPool* pool)
{
    Unlink(list, pool);
    m_ReservedBytes -= pool->size;
    FreePoolMemory(pool);
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::RetirePool(PoolList& list, HeapPool* pool)
{
    // Every block of the pool is free again, so its TLSF holds one free block over the whole pool (still poisoned
    // in the sanitizer build): as a spare it is ready to serve as it is.
    if (m_SparePool != nullptr || pool->size != m_PoolSize)
    {
        ReleasePool(list, pool);
        return;
    }
    Unlink(list, pool);
    m_ReservedBytes -= pool->size;
    m_SparePool = pool;
}

template<class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::LargeAllocate(size_t size, size_t alignment)
{
    size_t length = AllocationHeader::RequiredSize(size, alignment);
    LargeAllocation* record = length != 0 ? static_cast<LargeAllocation*>(LLAllocator::Malloc(sizeof(LargeAllocation)))
                                          : nullptr;
    void* block = record != nullptr ? LLAllocator::Malloc(length) : nullptr;
    if (block == nullptr)
    {
        LLAllocator::Free(record);
        LogPrintf("DynamicHeapAllocator out of memory - Could not get memory for large allocation");
        return nullptr;
    }
    m_ReservedBytes += size;
    void* ptr = AllocationHeader::Place(block, size, alignment);
    record->block = block;
    record->allocation = ptr;
    record->size = size;
    record->next = m_LargeAllocations;
    m_LargeAllocations = record;
    CountAllocation(size, BlockOverhead());
    VEXIL_POISON_MEMORY(static_cast<char*>(ptr) + size,
                        static_cast<char*>(block) + length - (static_cast<char*>(ptr) + size));
    return ptr;
}

template<class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::FinishPoolBlock(HeapPool* pool, void* block, size_t size, size_t alignment)
{
    size_t blockSize = tlsf_block_size(block);
    VEXIL_UNPOISON_MEMORY(block, blockSize);
    void* ptr = AllocationHeader::Place(block, size, alignment);
    ++pool->allocationCount;
    pool->usedBytes += size;
    CountAllocation(size, BlockOverhead());
    VEXIL_POISON_MEMORY(static_cast<char*>(ptr) + size,
                        static_cast<char*>(block) + blockSize - (static_cast<char*>(ptr) + size));
    return ptr;
}

template<class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::AllocateLocked(size_t size, size_t alignment)
{
    size_t length = RequestLength(size, alignment);
    if (length == 0)
        return nullptr;
    PoolList& list = m_Pools[length < m_SmallRequestThreshold ? 0 : 1];

    HeapPool* pool = list.head;
    void* block = pool != nullptr ? tlsf_malloc(pool->tlsf, length) : nullptr;
    if (block == nullptr)
    {
        if (size >= m_PoolSize / 4)
            return LargeAllocate(size, alignment);
        for (pool = list.head != nullptr ? list.head->next : nullptr; pool != nullptr; pool = pool->next)
        {
            block = tlsf_malloc(pool->tlsf, length);
            if (block != nullptr)
            {
                // The most recently successful pool is tried first next time.
                Unlink(list, pool);
                PushFront(list, pool);
                break;
            }
        }
        if (block == nullptr)
        {
            pool = CreatePool(list, length);
            if (pool != nullptr)
                block = tlsf_malloc(pool->tlsf, length);
            if (block == nullptr)
            {
                if (pool != nullptr && pool->allocationCount == 0)
                    ReleasePool(list, pool);
                return LargeAllocate(size, alignment);
            }
        }
    }
    return FinishPoolBlock(pool, block, size, alignment);
}

template<class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::Allocate(size_t size, size_t alignment)
{
    Lock();
    void* ptr = AllocateLocked(size, alignment);
    Unlock();
    return ptr;
}

template<class LLAllocator>
typename DynamicHeapAllocator<LLAllocator>::HeapPool* DynamicHeapAllocator<LLAllocator>::FindPool(
    const void* blockStart) const
{
    const char* p = static_cast<const char*>(blockStart);
    for (const PoolList& list : m_Pools)
        for (HeapPool* pool = list.head; pool != nullptr; pool = pool->next)
        {
            const char* memory = static_cast<const char*>(pool->memory);
            if (p >= memory && p < memory + pool->size)
                return pool;
        }
    return nullptr;
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::DeallocateLocked(void* ptr)
{
    size_t size = AllocationHeader::GetSize(ptr);
    void* start = AllocationHeader::GetBlockStart(ptr);
    if (HeapPool* pool = FindPool(start))
    {
        UncountAllocation(size, BlockOverhead());
        --pool->allocationCount;
        pool->usedBytes -= size;
        tlsf_free(pool->tlsf, start);
        if (pool->allocationCount == 0)
        {
            for (PoolList& list : m_Pools)
                for (HeapPool* p = list.head; p != nullptr; p = p->next)
                    if (p == pool)
                    {
                        RetirePool(list, pool);
                        return;
                    }
        }
        return;
    }
    LargeAllocation** link = &m_LargeAllocations;
    while (*link != nullptr && (*link)->block != start)
        link = &(*link)->next;
    LargeAllocation* record = *link;
    if (record == nullptr)
    {
        ErrorString("Could not find reallocpointer in LargeAllocationlist");
        return;
    }
    UncountAllocation(size, BlockOverhead());
    m_ReservedBytes -= record->size;
    *link = record->next;
    VEXIL_UNPOISON_MEMORY(record->block, LowLevelAllocator::GetSize(record->block));
    LLAllocator::Free(record->block);
    LLAllocator::Free(record);
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    Lock();
    DeallocateLocked(ptr);
    Unlock();
}

template<class LLAllocator>
void* DynamicHeapAllocator<LLAllocator>::Reallocate(void* ptr, size_t size, size_t alignment)
{
    if (ptr == nullptr)
        return Allocate(size, alignment);
    size_t length = RequestLength(size, alignment);
    if (length == 0)
        return nullptr;
    Lock();
    size_t oldSize = AllocationHeader::GetSize(ptr);
    size_t oldPad = AllocationHeader::GetPad(ptr);
    void* start = AllocationHeader::GetBlockStart(ptr);
    if (HeapPool* pool = FindPool(start))
    {
        // The data keeps its offset through TLSF's resize; the block must still hold it there before it moves to
        // the new pad.
        size_t keep = Min(oldSize, size);
        size_t needed = oldPad + AllocationHeader::kHeaderSize + keep;
        void* block = tlsf_realloc(pool->tlsf, start, length > needed ? length : needed);
        if (block != nullptr)
        {
            size_t blockSize = tlsf_block_size(block);
            VEXIL_UNPOISON_MEMORY(block, blockSize);
            size_t newPad = AllocationHeader::PadFor(block, alignment);
            if (newPad != oldPad)
            {
                char* base = static_cast<char*>(block) + AllocationHeader::kHeaderSize;
                std::memmove(base + newPad, base + oldPad, keep);
            }
            void* fresh = AllocationHeader::Place(block, size, alignment);
            pool->usedBytes = pool->usedBytes - oldSize + size;
            m_UsedBytes = m_UsedBytes - oldSize + size;
            if (m_UsedBytes > m_PeakBytes)
                m_PeakBytes = m_UsedBytes;
            VEXIL_POISON_MEMORY(static_cast<char*>(fresh) + size,
                                static_cast<char*>(block) + blockSize - (static_cast<char*>(fresh) + size));
            Unlock();
            return fresh;
        }
    }
    void* fresh = AllocateLocked(size, alignment);
    if (fresh != nullptr)
    {
        std::memcpy(fresh, ptr, Min(oldSize, size));
        DeallocateLocked(ptr);
    }
    Unlock();
    return fresh;
}

template<class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::Contains(const void* ptr)
{
    bool lock = m_UseLocking || !IsMainThread();
    if (lock)
        m_Mutex.Lock();
    bool found = false;
    const char* p = static_cast<const char*>(ptr);
    for (const PoolList& list : m_Pools)
        for (HeapPool* pool = list.head; pool != nullptr && !found; pool = pool->next)
        {
            const char* memory = static_cast<const char*>(pool->memory);
            found = p >= memory && p < memory + pool->size;
        }
    for (LargeAllocation* record = m_LargeAllocations; record != nullptr && !found; record = record->next)
        found = record->allocation == ptr;
    if (lock)
        m_Mutex.Unlock();
    return found;
}

template<class LLAllocator>
bool DynamicHeapAllocator<LLAllocator>::CheckIntegrity()
{
    Lock();
    int problems = 0;
    for (PoolList& list : m_Pools)
        for (HeapPool* pool = list.head; pool != nullptr; pool = pool->next)
        {
            problems += tlsf_check(pool->tlsf);
            problems += tlsf_check_pool(tlsf_get_pool(pool->tlsf));
        }
    Unlock();
    return problems == 0;
}

namespace
{
    struct HistogramState
    {
        uint32_t* counts;
        int bucketCount;
        bool used;
    };

    void HistogramWalker(void* ptr, size_t size, int used, void* user)
    {
        HistogramState* state = static_cast<HistogramState*>(user);
        if ((used != 0) != state->used || size == 0)
            return;
        int bucket = FloorLog2(size);
        if (bucket > state->bucketCount - 1)
            bucket = state->bucketCount - 1;
        ++state->counts[bucket];
    }
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::FillHistogram(uint32_t* counts, int bucketCount, bool used)
{
    if (bucketCount <= 0)
        return;
    for (int i = 0; i < bucketCount; ++i)
        counts[i] = 0;
    HistogramState state = {counts, bucketCount, used};
    Lock();
    for (PoolList& list : m_Pools)
        for (HeapPool* pool = list.head; pool != nullptr; pool = pool->next)
            tlsf_walk_pool(tlsf_get_pool(pool->tlsf), HistogramWalker, &state);
    Unlock();
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::FillFreeBlockHistogram(uint32_t* counts, int bucketCount)
{
    FillHistogram(counts, bucketCount, false);
}

template<class LLAllocator>
void DynamicHeapAllocator<LLAllocator>::FillUsedBlockHistogram(uint32_t* counts, int bucketCount)
{
    FillHistogram(counts, bucketCount, true);
}

template<class LLAllocator>
size_t DynamicHeapAllocator<LLAllocator>::GetBlockSize(const void* ptr)
{
    return AllocationHeader::GetSize(ptr);
}

template<class LLAllocator>
int DynamicHeapAllocator<LLAllocator>::GetPoolCount() const
{
    int count = 0;
    for (const PoolList& list : m_Pools)
        for (HeapPool* pool = list.head; pool != nullptr; pool = pool->next)
            ++count;
    return count;
}

template<class LLAllocator>
int DynamicHeapAllocator<LLAllocator>::GetLargeAllocationCount() const
{
    int count = 0;
    for (LargeAllocation* record = m_LargeAllocations; record != nullptr; record = record->next)
        ++count;
    return count;
}

template class DynamicHeapAllocator<LowLevelAllocator>;
