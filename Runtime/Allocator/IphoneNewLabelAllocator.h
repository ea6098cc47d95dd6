#pragma once

#include "Runtime/Allocator/BaseAllocator.h"

// The allocator of the global allocation operators: the system malloc. Each block carries a small tag in front of
// it, so that the allocator recognises its own blocks without asking the system about pointers it did not give out.
// Its counters stay zero.
class IphoneNewLabelAllocator : public BaseAllocator
{
public:
    IphoneNewLabelAllocator();

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) override { return IsTaggedBlock(ptr); }
    bool TryDeallocate(void* ptr) override
    {
        if (!IsTaggedBlock(ptr))
            return false;
        FreeTaggedBlock(ptr);
        return true;
    }
    size_t GetBlockSize(const void* ptr) override { return GetTaggedBlockSize(ptr); }
    // The size the system block was requested with, for blocks of this allocator.
    size_t GetMallocSize(const void* ptr);

    // True for a block that this allocator class gave out. Reads the word in front of ptr, so ptr must be a block of
    // one of the engine's allocators (each has its own bookkeeping in front of its blocks).
    static bool IsTaggedBlock(const void* ptr);
    // Frees a tagged block without an allocator object (used after the router has been shut down).
    static void FreeTaggedBlock(void* ptr);
    static size_t GetTaggedBlockSize(const void* ptr);
};
