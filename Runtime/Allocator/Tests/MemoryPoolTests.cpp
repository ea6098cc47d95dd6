#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/MemoryPool.h"
#include "Runtime/Allocator/Tests/AllocatorTestSupport.h"
#include "Runtime/Allocator/BaseAllocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace
{
    struct PoolFixture : public ::testing::Test
    {
        void Init(size_t blockSize, size_t bubbleSize)
        {
            MemoryPoolInit(&pool, true, "test", blockSize, bubbleSize, kMemPoolAlloc);
        }
        void TearDown() override { MemoryPoolDestroy(&pool); }
        MemoryPool pool;
    };

    TEST_F(PoolFixture, BlockSizeIsRaisedToHoldTheFreeListLink)
    {
        Init(2, 4096);
        EXPECT_EQ(kMemoryPoolMinBlockSize, pool.blockSize);
        EXPECT_EQ(4096 / kMemoryPoolMinBlockSize, pool.blocksPerBubble);
        EXPECT_EQ(0u, pool.GetBubbleCount()); // nothing requested before the first allocation
        void* a = MemoryPoolAllocate(&pool, 2);
        void* b = MemoryPoolAllocateBlock(&pool);
        EXPECT_EQ(static_cast<char*>(a) + kMemoryPoolMinBlockSize, b) << "blocks come in address order";
        MemoryPoolFree(&pool, a);
        MemoryPoolFree(&pool, b);
    }

    TEST_F(PoolFixture, OversizedRequestsAreRefusedAndSmallerOnesGetAWholeBlock)
    {
        Init(24, 1024);
        LogCapture capture;
        EXPECT_EQ(nullptr, MemoryPoolAllocate(&pool, 25));
        EXPECT_NE(std::string::npos,
                  capture.text().find("requested larger amount than block size! requested: 25, blocksize: 24"));
        EXPECT_EQ(0u, pool.GetBubbleCount());

        char* small = static_cast<char*>(MemoryPoolAllocate(&pool, 1));
        ASSERT_NE(nullptr, small);
        std::memset(small, 0x5a, 24); // the whole block is usable
        char* next = static_cast<char*>(MemoryPoolAllocate(&pool, 24));
        EXPECT_EQ(small + 24, next);
        MemoryPoolFree(&pool, small);
        MemoryPoolFree(&pool, next);
        MemoryPoolFree(&pool, nullptr);
    }

    TEST_F(PoolFixture, LastFreedIsFirstReused)
    {
        Init(32, 4096);
        void* a = pool.Allocate();
        void* b = pool.Allocate();
        pool.Deallocate(a);
        pool.Deallocate(b);
        EXPECT_EQ(b, pool.Allocate());
        EXPECT_EQ(a, pool.Allocate());
    }

    TEST_F(PoolFixture, BubblesHoldWholeBlocksAndGrowOnDemand)
    {
        Init(12, 4096);
        EXPECT_EQ(341u, pool.blocksPerBubble);
        std::set<void*> blocks;
        for (int i = 0; i < 341; ++i)
        {
            char* p = static_cast<char*>(pool.Allocate(12));
            ASSERT_NE(nullptr, p);
            std::memset(p, i, 12);
            blocks.insert(p);
        }
        EXPECT_EQ(1u, pool.GetBubbleCount());
        EXPECT_EQ(341u, blocks.size());
        void* extra = pool.Allocate(12);
        EXPECT_EQ(2u, pool.GetBubbleCount());
        EXPECT_EQ(0u, blocks.count(extra));
        EXPECT_EQ(2u * 4096, pool.GetAllocatedBytes());
    }

    TEST_F(PoolFixture, DeallocateAllGivesBubblesBackAndTheNextRequestStartsAFreshOne)
    {
        Init(64, 1024);
        BaseAllocator* allocator = GetAllocatorForLabel(kMemPoolAlloc);
        uint32_t before = allocator->GetLiveAllocations();
        for (int i = 0; i < 40; ++i)
            pool.Allocate();
        EXPECT_EQ(3u, pool.GetBubbleCount());
        EXPECT_EQ(before + 4, allocator->GetLiveAllocations()); // three bubbles and the bubble array
        MemoryPoolDeallocateAll(&pool);
        EXPECT_EQ(0u, pool.GetBubbleCount());
        EXPECT_EQ(nullptr, pool.freeList);
        EXPECT_EQ(before + 1, allocator->GetLiveAllocations());
        EXPECT_NE(nullptr, pool.Allocate());
        EXPECT_EQ(1u, pool.GetBubbleCount());
    }

    TEST_F(PoolFixture, NoNewBubblesWhenDisallowedOrTooSmall)
    {
        Init(64, 32); // a bubble smaller than one block serves nothing
        EXPECT_EQ(nullptr, pool.Allocate());
        EXPECT_EQ(0u, pool.GetBubbleCount());
        Init(64, 1024);
        pool.allocateNewBubbles = false;
        EXPECT_EQ(nullptr, pool.Allocate());
    }

    TEST(MemoryPoolRegistry, CleanupReleasesRegisteredPools)
    {
        BaseAllocator* allocator = GetAllocatorForLabel(kMemPoolAlloc);
        uint32_t before = allocator->GetLiveAllocations();
        StaticInitializeMemoryPools();
        for (int i = 0; i < 3; ++i)
        {
            MemoryPool* pool = VEXIL_NEW(MemoryPool, kMemPoolAlloc)();
            MemoryPoolInit(pool, true, "registered", 16 * (i + 1), 4096, kMemPoolAlloc);
            pool->Allocate();
            RegisterMemoryPool(pool);
        }
        EXPECT_GT(allocator->GetLiveAllocations(), before);
        StaticDestroyMemoryPools();
        EXPECT_EQ(before, allocator->GetLiveAllocations());
    }
}
