// In the sanitizer build the allocators that carve blocks out of larger system blocks poison what they do not hand
// out; AddressSanitizer must still see overflows and uses after free inside them.
#include "Runtime/Allocator/DynamicHeapAllocator.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/MemoryPool.h"
#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Allocator/VexilDefaultAllocator.h"

#include <gtest/gtest.h>

#include <functional>

#if defined(VEXIL_SANITIZE)
namespace
{
    void Touch(void* p, size_t offset)
    {
        volatile char* bytes = static_cast<volatile char*>(p);
        bytes[offset] = 1;
    }

    TEST(AllocatorSanitizer, OverflowsAndStaleUsesInsideCarvedBlocksAreCaught)
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        const char* kReport = "AddressSanitizer";
        struct Case
        {
            const char* name;
            std::function<void()> fault;
        };
        const Case cases[] = {
            {"heap pool overflow",
             [] {
                 DynamicHeapAllocator<LowLevelAllocator> heap(1024 * 1024, 0, true, "heap");
                 void* p = heap.Allocate(24, 16);
                 Touch(p, 24);
             }},
            {"heap pool use after free",
             [] {
                 DynamicHeapAllocator<LowLevelAllocator> heap(1024 * 1024, 0, true, "heap");
                 void* keep = heap.Allocate(24, 16);
                 void* p = heap.Allocate(24, 16);
                 heap.Deallocate(p);
                 Touch(p, 0);
                 heap.Deallocate(keep);
             }},
            {"block of a pool kept as the spare",
             [] {
                 DynamicHeapAllocator<LowLevelAllocator> heap(1024 * 1024, 0, true, "heap");
                 void* p = heap.Allocate(24, 16);
                 heap.Deallocate(p); // the pool's last block: the pool is kept aside, not given back
                 Touch(p, 0);
             }},
            {"default allocator slack",
             [] {
                 VexilDefaultAllocator<LowLevelAllocator> allocator("default");
                 void* p = allocator.Allocate(24, 64);
                 Touch(p, 24);
             }},
            {"stack overflow into the gap",
             [] {
                 StackAllocator stack(64 * 1024, "stack");
                 void* p = stack.Allocate(24, 16);
                 Touch(p, 24);
             }},
            {"popped stack block",
             [] {
                 StackAllocator stack(64 * 1024, "stack");
                 void* p = stack.Allocate(24, 16);
                 stack.Deallocate(p);
                 Touch(p, 0);
             }},
            {"temp label overflow",
             [] {
                 void* p = AllocForLabel(40, kMemTempAlloc, 16, "", __LINE__);
                 Touch(p, 40);
             }},
            {"pool block overflow",
             [] {
                 MemoryPool pool;
                 MemoryPoolInit(&pool, true, "pool", 24, 4096, kMemPoolAlloc);
                 void* p = pool.Allocate();
                 Touch(p, 24);
             }},
            {"freed pool block",
             [] {
                 MemoryPool pool;
                 MemoryPoolInit(&pool, true, "pool", 24, 4096, kMemPoolAlloc);
                 void* p = pool.Allocate();
                 pool.Deallocate(p);
                 Touch(p, 8);
             }},
        };
        for (const Case& c : cases)
            EXPECT_DEATH(c.fault(), kReport) << c.name;
    }
}
#endif
