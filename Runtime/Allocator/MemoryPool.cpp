#include "Runtime/Allocator/MemoryPool.h"

#include "Runtime/Allocator/AllocatorSanitizer.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/InitCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstdio>
#include <cstring>

namespace
{
    // Free blocks need not be pointer-aligned (any block size of at least a pointer is allowed), so the link word is
    // copied rather than dereferenced.
    void* ReadLink(void* block)
    {
        void* next;
        std::memcpy(&next, block, sizeof(next));
        return next;
    }

    void WriteLink(void* block, void* next)
    {
        std::memcpy(block, &next, sizeof(next));
    }

    void AddBubble(MemoryPool* pool)
    {
        if (!pool->allocateNewBubbles || pool->blocksPerBubble == 0)
            return;
        char* bubble = static_cast<char*>(AllocForLabelEx(pool->bubbleSize, 16, pool->label, 0, "", __LINE__));
        if (bubble == nullptr)
        {
            ErrorString("out of memory!");
            return;
        }
        pool->bubbles.push_back(bubble);
        char* last = bubble + (pool->blocksPerBubble - 1) * pool->blockSize;
        for (char* block = bubble; block != last; block += pool->blockSize)
            WriteLink(block, block + pool->blockSize);
        WriteLink(last, pool->freeList);
        pool->freeList = bubble;
        VEXIL_POISON_MEMORY(bubble, pool->bubbleSize);
    }

    dynamic_array<MemoryPool*>* g_MemoryPools = nullptr;

    struct RegisterPoolCleanup
    {
        RegisterPoolCleanup() { RegisterInitCleanup(StaticInitializeMemoryPools, StaticDestroyMemoryPools, 0); }
    } g_RegisterPoolCleanup;
}

void MemoryPoolInit(MemoryPool* pool, bool flag, const char* name, size_t blockSize, size_t bubbleSize,
                    MemoryLabel label)
{
    pool->blockSize = blockSize < kMemoryPoolMinBlockSize ? kMemoryPoolMinBlockSize : blockSize;
    pool->bubbleSize = bubbleSize;
    pool->blocksPerBubble = bubbleSize / pool->blockSize;
    pool->bubbles.clear_dealloc();
    pool->bubbles.set_memory_label(label);
    pool->freeList = nullptr;
    pool->allocateNewBubbles = true;
    pool->label = label;
}

void* MemoryPoolAllocate(MemoryPool* pool, size_t size)
{
    if (size > pool->blockSize)
    {
        char message[128];
        std::snprintf(message, sizeof(message), "requested larger amount than block size! requested: %d, blocksize: %d",
                      int(size), int(pool->blockSize));
        ErrorString(message);
        return nullptr;
    }
    if (pool->freeList == nullptr)
    {
        AddBubble(pool);
        if (pool->freeList == nullptr)
            return nullptr;
    }
    void* block = pool->freeList;
    VEXIL_UNPOISON_MEMORY(block, pool->blockSize);
    pool->freeList = ReadLink(block);
    // The next request reads the next block's link first: fetch it now, while the caller fills this block (a free
    // list that has been reused for a while points all over its bubbles). A hint only; never faults.
    __builtin_prefetch(pool->freeList, 1);
    return block;
}

void* MemoryPoolAllocateBlock(MemoryPool* pool)
{
    return MemoryPoolAllocate(pool, pool->blockSize);
}

void MemoryPoolFree(MemoryPool* pool, void* block)
{
    if (block == nullptr)
        return;
    WriteLink(block, pool->freeList);
    pool->freeList = block;
    VEXIL_POISON_MEMORY(block, pool->blockSize);
}

void MemoryPoolDeallocateAll(MemoryPool* pool)
{
    for (void* bubble : pool->bubbles)
    {
        VEXIL_UNPOISON_MEMORY(bubble, pool->bubbleSize);
        FreeForLabel(bubble, pool->label);
    }
    pool->bubbles.clear();
    pool->freeList = nullptr;
}

void MemoryPoolDestroy(MemoryPool* pool)
{
    MemoryPoolDeallocateAll(pool);
    pool->bubbles.clear_dealloc();
}

void* MemoryPool::Allocate(size_t size) { return MemoryPoolAllocate(this, size); }
void* MemoryPool::Allocate() { return MemoryPoolAllocateBlock(this); }
void MemoryPool::Deallocate(void* block) { MemoryPoolFree(this, block); }
void MemoryPool::DeallocateAll() { MemoryPoolDeallocateAll(this); }

void StaticInitializeMemoryPools()
{
    if (g_MemoryPools == nullptr)
        g_MemoryPools = VEXIL_NEW(dynamic_array<MemoryPool*>, kMemPoolAlloc)(kMemPoolAlloc);
}

void StaticDestroyMemoryPools()
{
    if (g_MemoryPools == nullptr)
        return;
    for (MemoryPool* pool : *g_MemoryPools)
    {
        MemoryPoolDestroy(pool);
        VEXIL_DELETE(pool, kMemPoolAlloc);
    }
    VEXIL_DELETE(g_MemoryPools, kMemPoolAlloc);
    g_MemoryPools = nullptr;
}

void RegisterMemoryPool(MemoryPool* pool)
{
    StaticInitializeMemoryPools();
    if (g_MemoryPools != nullptr)
        g_MemoryPools->push_back(pool);
}
