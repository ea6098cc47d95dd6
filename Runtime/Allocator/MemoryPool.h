#pragma once

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Allocator/dynamic_array.h"

#include <cstddef>

// Blocks of one fixed size carved from larger chunks ("bubbles") that come from the memory router. Freed blocks go
// onto a free list (last freed, first reused); bubbles are only given back by MemoryPoolDeallocateAll. No lock: a
// pool is used by one thread at a time.
struct MemoryPool
{
    constexpr MemoryPool()
        : blockSize(0), bubbleSize(0), blocksPerBubble(0), bubbles(kMemPoolAlloc), freeList(nullptr),
          allocateNewBubbles(false), label(kMemPoolAlloc)
    {
    }

    size_t blockSize;       // at least one pointer: a free block holds the next free block
    size_t bubbleSize;
    size_t blocksPerBubble;
    dynamic_array<void*> bubbles;
    void* freeList;
    bool allocateNewBubbles;
    MemoryLabel label;

    // The same operations as the functions below.
    void* Allocate(size_t size);
    void* Allocate();
    void Deallocate(void* block);
    void DeallocateAll();
    size_t GetBubbleCount() const { return bubbles.size(); }
    size_t GetAllocatedBytes() const { return bubbles.size() * bubbleSize; }
};

// The smallest block a pool hands out.
constexpr size_t kMemoryPoolMinBlockSize = sizeof(void*);

// Sets the fields (a block size below the minimum is raised to it); the flag and the name are accepted and not kept.
// Nothing is allocated yet.
void MemoryPoolInit(MemoryPool* pool, bool flag, const char* name, size_t blockSize, size_t bubbleSize,
                    MemoryLabel label);
// One block, or null (a request larger than the block size is refused with an error).
void* MemoryPoolAllocate(MemoryPool* pool, size_t size);
void* MemoryPoolAllocateBlock(MemoryPool* pool);
void MemoryPoolFree(MemoryPool* pool, void* block);
// Releases every bubble; the free list becomes empty.
void MemoryPoolDeallocateAll(MemoryPool* pool);
// MemoryPoolDeallocateAll, then releases the bubble array's storage.
void MemoryPoolDestroy(MemoryPool* pool);

// Appends a pool to the process's registry, which releases it at engine shutdown. The pool object itself must have
// been allocated with label PoolAlloc: the registry's cleanup frees it with that label.
void RegisterMemoryPool(MemoryPool* pool);
void StaticInitializeMemoryPools();
void StaticDestroyMemoryPools();
