#include "Runtime/Allocator/AllocationHeader.h"
#include "Runtime/Allocator/DynamicHeapAllocator.h"
#include "Runtime/Allocator/IphoneNewLabelAllocator.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Allocator/TLSAllocator.h"
#include "Runtime/Allocator/PointerRegistry.h"
#include "Runtime/Allocator/VexilDefaultAllocator.h"
#include "Runtime/Allocator/Tests/AllocatorTestSupport.h"
#include "Runtime/Allocator/tlsf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace
{
    typedef VexilDefaultAllocator<LowLevelAllocator> DefaultAllocator;
    typedef DynamicHeapAllocator<LowLevelAllocator> HeapAllocator;

    constexpr size_t KB = 1024;
    constexpr size_t MB = 1024 * 1024;

    bool IsAligned(const void* p, size_t alignment)
    {
        return reinterpret_cast<uintptr_t>(p) % alignment == 0;
    }

    // Fills and checks blocks with a pattern derived from their index.
    void Stamp(void* p, size_t size, uint32_t id)
    {
        unsigned char* bytes = static_cast<unsigned char*>(p);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<unsigned char>(id * 31 + i);
    }

    bool HasStamp(const void* p, size_t size, uint32_t id)
    {
        const unsigned char* bytes = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < size; ++i)
            if (bytes[i] != static_cast<unsigned char>(id * 31 + i))
                return false;
        return true;
    }

    // Random allocate / reallocate / free with contents checked throughout.
    void Churn(BaseAllocator& allocator, unsigned seed, int steps, size_t maxSize)
    {
        struct Live
        {
            void* p;
            size_t size;
            uint32_t id;
        };
        std::mt19937 random(seed);
        std::vector<Live> live;
        uint32_t nextId = 1;
        for (int step = 0; step < steps; ++step)
        {
            int action = int(random() % 10);
            if (action < 5 || live.empty())
            {
                size_t size = random() % maxSize;
                size_t alignment = size_t(16) << (random() % 4);
                void* p = allocator.Allocate(size, alignment);
                ASSERT_NE(nullptr, p);
                ASSERT_TRUE(IsAligned(p, alignment));
                ASSERT_EQ(size, allocator.GetBlockSize(p));
                Stamp(p, size, nextId);
                live.push_back({p, size, nextId++});
            }
            else if (action < 7)
            {
                Live& block = live[random() % live.size()];
                size_t size = random() % maxSize;
                size_t alignment = size_t(16) << (random() % 3);
                void* p = allocator.Reallocate(block.p, size, alignment);
                ASSERT_NE(nullptr, p);
                ASSERT_TRUE(IsAligned(p, alignment));
                ASSERT_TRUE(HasStamp(p, std::min(size, block.size), block.id));
                block = {p, size, nextId++};
                Stamp(p, size, block.id);
            }
            else
            {
                size_t index = random() % live.size();
                ASSERT_TRUE(allocator.Contains(live[index].p));
                ASSERT_TRUE(HasStamp(live[index].p, live[index].size, live[index].id));
                allocator.Deallocate(live[index].p);
                live[index] = live.back();
                live.pop_back();
            }
        }
        ASSERT_TRUE(allocator.CheckIntegrity());
        for (const Live& block : live)
        {
            ASSERT_TRUE(HasStamp(block.p, block.size, block.id));
            allocator.Deallocate(block.p);
        }
        EXPECT_EQ(0u, allocator.GetUsedBytes());
        EXPECT_EQ(0u, allocator.GetLiveAllocations());
    }

    // Lets the system refuse requests of given sizes.
    size_t g_RefuseAbove = SIZE_MAX;
    std::vector<size_t> g_Requests;
    bool RefuseLarge(size_t size)
    {
        g_Requests.push_back(size);
        return size > g_RefuseAbove;
    }

    struct SystemRefusal
    {
        explicit SystemRefusal(size_t above)
        {
            g_RefuseAbove = above;
            g_Requests.clear();
            LowLevelAllocator::SetFailureHook(&RefuseLarge);
        }
        ~SystemRefusal() { LowLevelAllocator::SetFailureHook(nullptr); }
    };

    // Default allocator ------------------------------------------------------------------------------------------

    TEST(DefaultAllocator, AlignedBlocksKnowTheirSizeAndAreCounted)
    {
        DefaultAllocator allocator("test");
        struct Case
        {
            size_t size;
            size_t alignment;
        };
        const Case cases[] = {{0, 16}, {1, 16}, {100, 32}, {4096, 64}, {5, 4096}};
        std::vector<void*> blocks;
        size_t expectedUsed = 0;
        for (const Case& c : cases)
        {
            void* p = allocator.Allocate(c.size, c.alignment);
            ASSERT_NE(nullptr, p);
            EXPECT_TRUE(IsAligned(p, c.alignment)) << c.alignment;
            EXPECT_EQ(c.size, allocator.GetBlockSize(p));
            EXPECT_EQ(p, allocator.GetBlockAddress(p));
            EXPECT_TRUE(allocator.Contains(p));
            expectedUsed += c.size;
            blocks.push_back(p);
        }
        EXPECT_EQ(expectedUsed, allocator.GetUsedBytes());
        EXPECT_EQ(expectedUsed, allocator.GetPeakBytes());
        EXPECT_EQ(5u, allocator.GetLiveAllocations());
        EXPECT_GT(allocator.GetUsedAndOverheadBytes(), expectedUsed + 5 * DefaultAllocator::BlockOverhead());
        for (void* p : blocks)
            allocator.Deallocate(p);
        EXPECT_EQ(0u, allocator.GetUsedBytes());
        EXPECT_EQ(0u, allocator.GetReservedBytes());
        EXPECT_EQ(expectedUsed, allocator.GetPeakBytes());
    }

    TEST(DefaultAllocator, ContainsOnlyItsOwnBlockStarts)
    {
        DefaultAllocator allocator("a");
        DefaultAllocator other("b");
        char* p = static_cast<char*>(allocator.Allocate(256, 16));
        void* q = other.Allocate(256, 16);
        EXPECT_TRUE(allocator.Contains(p));
        EXPECT_FALSE(allocator.Contains(p + 16)); // the middle of its own block
        EXPECT_FALSE(allocator.Contains(p + 1));
        EXPECT_FALSE(allocator.Contains(q));
        EXPECT_FALSE(allocator.Contains(nullptr));
        int onStack;
        EXPECT_FALSE(allocator.Contains(&onStack));
        allocator.Deallocate(p);
        EXPECT_FALSE(allocator.Contains(p));
        other.Deallocate(q);
        allocator.Deallocate(nullptr);
    }

    TEST(DefaultAllocator, ReallocateKeepsContentsAcrossAlignmentsAndRefusal)
    {
        DefaultAllocator allocator("test");
        void* p = allocator.Allocate(40, 16);
        Stamp(p, 40, 7);
        p = allocator.Reallocate(p, 5000, 128);
        ASSERT_NE(nullptr, p);
        EXPECT_TRUE(IsAligned(p, 128));
        EXPECT_TRUE(HasStamp(p, 40, 7));
        EXPECT_TRUE(allocator.Contains(p));
        EXPECT_EQ(5000u, allocator.GetUsedBytes());
        p = allocator.Reallocate(p, 20, 16);
        EXPECT_TRUE(HasStamp(p, 20, 7));
        {
            SystemRefusal refusal(1000);
            EXPECT_EQ(nullptr, allocator.Reallocate(p, 2000, 16));
        }
        EXPECT_TRUE(allocator.Contains(p)); // the old block stays valid and registered
        EXPECT_TRUE(HasStamp(p, 20, 7));
        allocator.Deallocate(p);
        void* fresh = allocator.Reallocate(nullptr, 10, 16);
        EXPECT_TRUE(allocator.Contains(fresh));
        allocator.Deallocate(fresh);
    }

    // Refuses the registry's node-sized requests while a test needs it to.
    bool RefuseSmall(size_t size)
    {
        return size < 1024 * 1024;
    }

    TEST(DefaultAllocator, ABlockTheRegistryCannotRecordIsRefusedAndTheOldOneStays)
    {
        DefaultAllocator allocator("test");
        // Two small blocks in one registry leaf (8 KB of addresses), so moving one empties no node that a new address
        // could reuse.
        std::vector<void*> small;
        void* keep = nullptr;
        void* moving = nullptr;
        for (int i = 0; i < 64 && moving == nullptr; ++i)
        {
            void* p = allocator.Allocate(32, 16);
            for (void* q : small)
                if ((reinterpret_cast<uintptr_t>(q) >> 13) == (reinterpret_cast<uintptr_t>(p) >> 13))
                {
                    keep = q;
                    moving = p;
                }
            small.push_back(p);
        }
        ASSERT_NE(nullptr, moving);
        Stamp(moving, 32, 3);
        const size_t used = allocator.GetUsedBytes();
        const size_t live = allocator.GetLiveAllocations();
        // A block of several megabytes comes from its own mapping, far from the small ones: the registry needs new
        // nodes for it, and the system refuses them.
        LowLevelAllocator::SetFailureHook(&RefuseSmall);
        void* moved = allocator.Reallocate(moving, 8 * 1024 * 1024, 16);
        LowLevelAllocator::SetFailureHook(nullptr);
        if (moved != nullptr)
            EXPECT_TRUE(allocator.Contains(moved)) << "a block was handed out that its allocator does not know";
        ASSERT_EQ(nullptr, moved) << "the old block is gone: the test cannot go on";
        EXPECT_TRUE(allocator.Contains(moving));
        EXPECT_TRUE(HasStamp(moving, 32, 3));
        EXPECT_EQ(used, allocator.GetUsedBytes());
        EXPECT_EQ(live, allocator.GetLiveAllocations());

        moved = allocator.Reallocate(moving, 8 * 1024 * 1024, 16);
        ASSERT_NE(nullptr, moved);
        EXPECT_TRUE(allocator.Contains(moved));
        EXPECT_TRUE(HasStamp(moved, 32, 3));
        EXPECT_TRUE(allocator.Contains(keep));
        for (void*& p : small)
            if (p == moving)
                p = moved;
        for (void* p : small)
            allocator.Deallocate(p);
        EXPECT_EQ(0u, allocator.GetUsedBytes());
        EXPECT_EQ(0u, allocator.GetLiveAllocations());
    }

    TEST(PointerRegistry, EmptiedNodesAreReleasedKeepingOneSparePerLevel)
    {
        // The registry never touches the addresses: any 16-byte-aligned value below 2^48 will do.
        const int shift3 = PointerRegistry::kGranuleBits + PointerRegistry::kLeafBits;
        const int shift2 = shift3 + PointerRegistry::kLevel3Bits;
        auto address = [&](uintptr_t l2, uintptr_t l3, uintptr_t granule) {
            return reinterpret_cast<const void*>((uintptr_t(5) << (shift2 + PointerRegistry::kLevel2Bits)) |
                                                 (l2 << shift2) | (l3 << shift3) | (granule << 4));
        };
        PointerRegistry registry;
        for (int round = 0; round < 2; ++round)
        {
            for (uintptr_t a = 0; a < 3; ++a)
                for (uintptr_t b = 0; b < 4; ++b)
                    for (uintptr_t g = 0; g < 2; ++g)
                        ASSERT_TRUE(registry.Register(address(a, b, g * 100)));
            // The root, one level-2 table, 3 level-3 tables and 12 leaves.
            EXPECT_EQ(17u, registry.GetNodeCount()) << round;
            for (uintptr_t b = 0; b < 4; ++b)
                for (uintptr_t g = 0; g < 2; ++g)
                    registry.Unregister(address(1, b, g * 100));
            // One level-3 table and its 4 leaves emptied: one of each level is kept as a spare, the other 3 leaves
            // are released.
            EXPECT_EQ(14u, registry.GetNodeCount()) << round;
            EXPECT_FALSE(registry.Contains(address(1, 2, 0)));
            EXPECT_TRUE(registry.Contains(address(2, 3, 100)));
            for (uintptr_t a = 0; a < 3; ++a)
                for (uintptr_t b = 0; b < 4; ++b)
                    for (uintptr_t g = 0; g < 2; ++g)
                        registry.Unregister(address(a, b, g * 100));
            EXPECT_EQ(4u, registry.GetNodeCount()) << round; // one spare per level
        }
    }

    TEST(DefaultAllocator, RandomChurnKeepsEveryBlockIntact)
    {
        DefaultAllocator allocator("test");
        Churn(allocator, 1, 4000, 3000);
    }

    TEST(DefaultAllocator, ConcurrentUse)
    {
        DefaultAllocator allocator("test");
        std::vector<std::thread> threads;
        for (unsigned t = 0; t < 4; ++t)
            threads.emplace_back([&allocator, t] {
                std::vector<void*> blocks;
                for (int i = 0; i < 3000; ++i)
                {
                    blocks.push_back(allocator.Allocate(16 + i % 200, 16));
                    if (i % 3 == 2)
                    {
                        EXPECT_TRUE(allocator.Contains(blocks.front()));
                        allocator.Deallocate(blocks.front());
                        blocks.erase(blocks.begin());
                    }
                }
                for (void* p : blocks)
                    allocator.Deallocate(p);
            });
        for (std::thread& t : threads)
            t.join();
        EXPECT_EQ(0u, allocator.GetLiveAllocations());
        EXPECT_EQ(0u, allocator.GetUsedBytes());
    }

    // Heap allocator ---------------------------------------------------------------------------------------------

    TEST(HeapAllocator, LargeRequestsBypassPoolsUntilAPoolExists)
    {
        HeapAllocator heap(1 * MB, 0, true, "heap");
        void* large = heap.Allocate(256 * KB, 16);
        ASSERT_NE(nullptr, large);
        EXPECT_EQ(0, heap.GetPoolCount());
        EXPECT_EQ(1, heap.GetLargeAllocationCount());
        EXPECT_TRUE(heap.Contains(large));
        EXPECT_FALSE(heap.Contains(static_cast<char*>(large) + 16));
        heap.Deallocate(large);
        EXPECT_EQ(0, heap.GetLargeAllocationCount());
        EXPECT_EQ(0u, heap.GetReservedBytes());

        void* small = heap.Allocate(100, 16);
        EXPECT_EQ(1, heap.GetPoolCount());
        EXPECT_EQ(1 * MB, heap.GetReservedBytes());
        EXPECT_TRUE(heap.Contains(small));
        EXPECT_TRUE(heap.Contains(static_cast<char*>(small) + 50)); // anything inside a pool

        // With a pool in front, a large request is tried there first.
        void* inPool = heap.Allocate(256 * KB, 16);
        EXPECT_EQ(0, heap.GetLargeAllocationCount());
        EXPECT_EQ(1, heap.GetPoolCount());
        void* tooLarge = heap.Allocate(900 * KB, 16);
        EXPECT_EQ(1, heap.GetLargeAllocationCount());

        heap.Deallocate(inPool);
        heap.Deallocate(tooLarge);
        heap.Deallocate(small); // the pool's last block: the pool goes
        EXPECT_EQ(0, heap.GetPoolCount());
        EXPECT_EQ(0u, heap.GetReservedBytes());
        EXPECT_EQ(0u, heap.GetUsedBytes());
    }

    TEST(HeapAllocator, PoolSizesHalveWhenTheSystemRefusesButNeverDropToTwiceTheRequest)
    {
        HeapAllocator heap(1 * MB, 0, true, "heap");
        {
            SystemRefusal refusal(300 * KB);
            void* p = heap.Allocate(50 * KB, 16);
            ASSERT_NE(nullptr, p);
            EXPECT_EQ(1, heap.GetPoolCount());
            EXPECT_EQ(256 * KB, heap.GetReservedBytes());
            std::vector<size_t> poolTries(g_Requests.begin(), g_Requests.end());
            ASSERT_GE(poolTries.size(), 3u);
            EXPECT_EQ(1 * MB, poolTries[0]);
            EXPECT_EQ(512 * KB, poolTries[1]);
            EXPECT_EQ(256 * KB, poolTries[2]);
            heap.Deallocate(p);
        }
        {
            // 120 KB requests: 1 MB and 512 KB are refused, 256 KB is more than twice the request and is refused
            // too; 128 KB is not tried: a large allocation serves the request.
            SystemRefusal refusal(200 * KB);
            void* p = heap.Allocate(120 * KB, 16);
            ASSERT_NE(nullptr, p);
            EXPECT_EQ(0, heap.GetPoolCount());
            EXPECT_EQ(1, heap.GetLargeAllocationCount());
            for (size_t size : g_Requests)
                EXPECT_NE(128 * KB, size);
            heap.Deallocate(p);
        }
        {
            LogCapture capture;
            SystemRefusal refusal(0);
            EXPECT_EQ(nullptr, heap.Allocate(10, 16));
            EXPECT_NE(std::string::npos,
                      capture.text().find("DynamicHeapAllocator out of memory - Could not get memory for large allocation"));
        }
    }

    TEST(HeapAllocator, OlderPoolsAreSearchedBeforeANewPoolIsMade)
    {
        HeapAllocator heap(64 * KB, 0, true, "heap");
        std::vector<void*> blocks;
        while (heap.GetPoolCount() < 3)
            blocks.push_back(heap.Allocate(4000, 16));
        // A hole in the oldest pool is used once the pools in front of it are full.
        void* hole = blocks[0];
        heap.Deallocate(hole);
        void* p = nullptr;
        while (p != hole && heap.GetPoolCount() == 3)
        {
            p = heap.Allocate(4000, 16);
            blocks.push_back(p);
        }
        EXPECT_EQ(hole, p);
        EXPECT_EQ(3, heap.GetPoolCount());
        for (size_t i = 1; i < blocks.size(); ++i)
            heap.Deallocate(blocks[i]);
        EXPECT_EQ(0, heap.GetPoolCount());
    }

    TEST(HeapAllocator, ThePoolThatLastServedAnOlderPoolsRequestIsTriedFirst)
    {
        HeapAllocator heap(1 * MB, 0, true, "heap");
        // Four 240 KB blocks fill the first pool; the fifth opens a second one.
        std::vector<void*> first;
        for (int i = 0; i < 4; ++i)
            first.push_back(heap.Allocate(240 * KB, 16));
        ASSERT_EQ(1, heap.GetPoolCount());
        std::vector<void*> second{heap.Allocate(240 * KB, 16)};
        ASSERT_EQ(2, heap.GetPoolCount());
        // A hole for one more in the first pool; the second, tried first, fills up.
        heap.Deallocate(first[0]);
        first.erase(first.begin());
        for (int i = 0; i < 3; ++i)
            second.push_back(heap.Allocate(240 * KB, 16));
        ASSERT_EQ(2, heap.GetPoolCount());
        // The second pool has no room for this one: the first serves it and moves to the front of the list...
        first.push_back(heap.Allocate(240 * KB, 16));
        ASSERT_EQ(2, heap.GetPoolCount());
        // ...so a small request, which either pool could serve, lands in the first.
        void* small = heap.Allocate(1 * KB, 16);
        for (void* p : first)
            heap.Deallocate(p);
        EXPECT_EQ(2, heap.GetPoolCount()) << "the small block went to the pool that did not serve last";
        heap.Deallocate(small);
        EXPECT_EQ(1, heap.GetPoolCount());
        for (void* p : second)
            heap.Deallocate(p);
        EXPECT_EQ(0, heap.GetPoolCount());
    }

    TEST(HeapAllocator, ReallocateGrowsInPlaceAndMovesOutOfThePoolWhenNeeded)
    {
        HeapAllocator heap(1 * MB, 0, true, "heap");
        void* p = heap.Allocate(100, 16);
        Stamp(p, 100, 3);
        void* q = heap.Reallocate(p, 400, 16);
        EXPECT_EQ(p, q) << "the free space behind the block is taken in place";
        EXPECT_TRUE(HasStamp(q, 100, 3));
        q = heap.Reallocate(q, 50, 64);
        EXPECT_TRUE(IsAligned(q, 64));
        EXPECT_TRUE(HasStamp(q, 50, 3));
        void* resident = heap.Allocate(600 * KB, 16); // a resize within the pool is tried first
        EXPECT_EQ(0, heap.GetLargeAllocationCount());
        q = heap.Reallocate(q, 600 * KB, 16); // does not fit the pool any more: becomes a large allocation
        ASSERT_NE(nullptr, q);
        EXPECT_EQ(1, heap.GetLargeAllocationCount());
        EXPECT_TRUE(HasStamp(q, 50, 3));
        q = heap.Reallocate(q, 10, 16); // large allocations always move
        EXPECT_EQ(0, heap.GetLargeAllocationCount());
        heap.Deallocate(resident);
        EXPECT_TRUE(HasStamp(q, 10, 3));
        heap.Deallocate(q);
        EXPECT_EQ(0u, heap.GetUsedBytes());
    }

    TEST(HeapAllocator, OneEmptiedPoolIsKeptAsTheSpareOfTheNextNewPool)
    {
        HeapAllocator heap(1 * MB, 0, true, "heap");
        // Two pools' worth of blocks; then every block goes and both pools with them.
        std::vector<void*> blocks;
        while (heap.GetPoolCount() < 2)
            blocks.push_back(heap.Allocate(200 * KB, 16));
        const size_t count = blocks.size();
        for (void* p : blocks)
            heap.Deallocate(p);
        EXPECT_EQ(0, heap.GetPoolCount());
        EXPECT_EQ(0u, heap.GetReservedBytes());
        EXPECT_FALSE(heap.Contains(blocks.back()));

        // Filling up again: the first new pool is the spare, the second comes from the system.
        SystemRefusal watch(SIZE_MAX);
        blocks.clear();
        blocks.push_back(heap.Allocate(200 * KB, 16));
        EXPECT_TRUE(g_Requests.empty()) << "the spare pool served without asking the system";
        EXPECT_EQ(1, heap.GetPoolCount());
        EXPECT_EQ(1 * MB, heap.GetReservedBytes());
        EXPECT_TRUE(heap.Contains(blocks.back()));
        while (blocks.size() < count)
            blocks.push_back(heap.Allocate(200 * KB, 16));
        EXPECT_EQ(2, heap.GetPoolCount());
        ASSERT_FALSE(g_Requests.empty());
        EXPECT_EQ(1 * MB, g_Requests.front());
        EXPECT_TRUE(heap.CheckIntegrity());
        for (void* p : blocks)
            heap.Deallocate(p);
        EXPECT_EQ(0u, heap.GetReservedBytes());
    }

    TEST(HeapAllocator, SmallRequestsUseTheirOwnPools)
    {
        HeapAllocator heap(256 * KB, 128, true, "heap");
        void* small = heap.Allocate(16, 16);
        void* big = heap.Allocate(1000, 16);
        EXPECT_EQ(2, heap.GetPoolCount());
        heap.Deallocate(small);
        EXPECT_EQ(1, heap.GetPoolCount());
        heap.Deallocate(big);
        EXPECT_EQ(0, heap.GetPoolCount());
    }

    TEST(HeapAllocator, RandomChurnKeepsEveryBlockIntact)
    {
        HeapAllocator heap(256 * KB, 64, true, "heap");
        Churn(heap, 2, 6000, 20000);
        EXPECT_EQ(0, heap.GetPoolCount());
    }

    TEST(HeapAllocator, HistogramsCountUsedAndFreeBlocks)
    {
        HeapAllocator heap(1 * MB, 0, true, "heap");
        void* a = heap.Allocate(100, 16);
        void* b = heap.Allocate(3000, 16);
        uint32_t used[32];
        uint32_t free[32];
        heap.FillUsedBlockHistogram(used, 32);
        heap.FillFreeBlockHistogram(free, 32);
        uint32_t usedTotal = 0, freeTotal = 0;
        for (int i = 0; i < 32; ++i)
        {
            usedTotal += used[i];
            freeTotal += free[i];
        }
        EXPECT_EQ(2u, usedTotal);
        EXPECT_EQ(1u, freeTotal);
        EXPECT_EQ(1u, used[7]);  // a block of 128..255 bytes
        EXPECT_EQ(1u, used[11]); // a block of 2048..4095 bytes
        uint32_t clamped[4];
        heap.FillFreeBlockHistogram(clamped, 4);
        EXPECT_EQ(1u, clamped[3]);
        heap.Deallocate(a);
        heap.Deallocate(b);
    }

    TEST(Tlsf, PoolLimitsAndRequestsOutsideTheRange)
    {
        LogCapture capture;
        std::vector<char> tiny(64);
        EXPECT_EQ(nullptr, tlsf_create_with_pool(tiny.data(), tiny.size()));
        EXPECT_NE(std::string::npos, capture.text().find("tlsf_create: Pool size must be between "));

        std::vector<uint64_t> memory(64 * KB / 8);
        tlsf_t tlsf = tlsf_create_with_pool(memory.data(), 64 * KB);
        ASSERT_NE(nullptr, tlsf);
        EXPECT_EQ(nullptr, tlsf_malloc(tlsf, 0));
        EXPECT_EQ(nullptr, tlsf_malloc(tlsf, tlsf_block_size_max()));
        EXPECT_EQ(nullptr, tlsf_malloc(tlsf, 64 * KB));
        void* p = tlsf_malloc(tlsf, 1);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(tlsf_block_size_min(), tlsf_block_size(p));
        EXPECT_EQ(0, tlsf_check(tlsf));
        tlsf_free(tlsf, p);
        // After every block is freed the pool is one free block again: the largest request fits once more.
        void* whole = tlsf_malloc(tlsf, 50 * KB);
        EXPECT_NE(nullptr, whole);
        tlsf_free(tlsf, whole);
        EXPECT_EQ(0, tlsf_check(tlsf));
        EXPECT_EQ(0, tlsf_check_pool(tlsf_get_pool(tlsf)));
    }

    // Stack allocator --------------------------------------------------------------------------------------------

    TEST(StackAllocator, OverflowBlocksAndOutOfOrderFrees)
    {
        StackAllocator stack(64 * KB, "stack");
        BaseAllocator* overflow = GetAllocatorForLabel(kMemTempOverflow);
        size_t overflowBefore = overflow->GetUsedBytes();

        char* first = static_cast<char*>(stack.Allocate(40 * KB, 16));
        char* second = static_cast<char*>(stack.Allocate(40 * KB, 16));
        ASSERT_NE(nullptr, first);
        ASSERT_NE(nullptr, second);
        EXPECT_TRUE(stack.InBuffer(first));
        EXPECT_FALSE(stack.InBuffer(second));
        EXPECT_GT(overflow->GetUsedBytes(), overflowBefore) << "served under label TempOverflow";
        EXPECT_TRUE(stack.Contains(second));

        // While an overflow block is on top every further block lies outside the buffer too.
        char* third = static_cast<char*>(stack.Allocate(16, 16));
        EXPECT_FALSE(stack.InBuffer(third));
        stack.Deallocate(third);

        stack.Deallocate(first); // not the top: only flagged
        EXPECT_FALSE(stack.IsEmpty());
        EXPECT_EQ(40 * KB, stack.GetUsedBytes());
        stack.Deallocate(second); // releases both
        EXPECT_TRUE(stack.IsEmpty());
        EXPECT_EQ(overflowBefore, overflow->GetUsedBytes());
        EXPECT_FALSE(stack.Contains(first));
    }

    TEST(StackAllocator, ReallocateInPlaceOrMove)
    {
        StackAllocator stack(64 * KB, "stack");
        char* below = static_cast<char*>(stack.Allocate(100, 16));
        char* top = static_cast<char*>(stack.Allocate(100, 16));
        Stamp(top, 100, 4);
        Stamp(below, 100, 5);
        EXPECT_EQ(top, stack.Reallocate(top, 1000, 16)) << "the top block grows in place";
        EXPECT_EQ(below, stack.Reallocate(below, 50, 16)) << "any block shrinks in place";
        char* moved = static_cast<char*>(stack.Reallocate(below, 500, 16));
        EXPECT_NE(below, moved);
        EXPECT_TRUE(HasStamp(moved, 50, 5));
        EXPECT_TRUE(HasStamp(top, 100, 4));

        // An overflow block is resized by the router and the stack's links follow it.
        char* big = static_cast<char*>(stack.Allocate(70 * KB, 16));
        char* above = static_cast<char*>(stack.Allocate(10, 16));
        Stamp(big, 1000, 6);
        char* bigger = static_cast<char*>(stack.Reallocate(big, 200 * KB, 16));
        ASSERT_NE(nullptr, bigger);
        EXPECT_TRUE(HasStamp(bigger, 1000, 6));
        EXPECT_TRUE(stack.Contains(bigger));
        stack.Deallocate(above);
        EXPECT_EQ(bigger, stack.GetTopBlock());
        stack.Deallocate(bigger);
        stack.Deallocate(moved);
        stack.Deallocate(top);
        EXPECT_TRUE(stack.IsEmpty());
        EXPECT_EQ(0u, stack.GetUsedBytes());
    }

    TEST(StackAllocator, AlignmentAndStatistics)
    {
        StackAllocator stack(64 * KB, "stack");
        EXPECT_EQ(64 * KB, stack.GetReservedBytes());
        std::vector<void*> blocks;
        for (size_t alignment : {16, 32, 64, 128, 48})
        {
            void* p = stack.Allocate(3, alignment);
            EXPECT_TRUE(IsAligned(p, alignment)) << alignment;
            EXPECT_EQ(3u, stack.GetBlockSize(p));
            blocks.push_back(p);
        }
        EXPECT_EQ(15u, stack.GetUsedBytes());
        EXPECT_EQ(15u + 5 * sizeof(StackAllocator::Header), stack.GetUsedAndOverheadBytes());
        // Destruction releases whatever is left.
    }

    TEST(StackAllocator, DestructionReleasesOverflowBlocks)
    {
        BaseAllocator* overflow = GetAllocatorForLabel(kMemTempOverflow);
        size_t before = overflow->GetLiveAllocations();
        {
            StackAllocator stack(4 * KB, "stack");
            for (int i = 0; i < 10; ++i)
                stack.Allocate(1000, 16);
            EXPECT_GT(overflow->GetLiveAllocations(), before);
        }
        EXPECT_EQ(before, overflow->GetLiveAllocations());
    }

    // Thread-local front -----------------------------------------------------------------------------------------

    TEST(TLSAllocator, ThreadWithoutAStackGetsNothing)
    {
        BaseAllocator* temp = GetAllocatorForLabel(kMemTempAlloc);
        void* mine = temp->Allocate(10, 16);
        ASSERT_NE(nullptr, mine);
        std::thread worker([&] {
            EXPECT_FALSE(temp->IsAvailable());
            EXPECT_EQ(nullptr, temp->Allocate(10, 16));
            EXPECT_FALSE(temp->Contains(mine)) << "another thread's stack is not this thread's";
            EXPECT_EQ(nullptr, temp->Reallocate(mine, 20, 16));
        });
        worker.join();
        EXPECT_TRUE(temp->Contains(mine));
        temp->Deallocate(mine);
    }

    TEST(TLSAllocator, ASecondInstanceIsReported)
    {
        LogCapture capture;
        TLSAllocator<StackAllocator> second("second");
        EXPECT_NE(std::string::npos,
                  capture.text().find("Only one instance of the TLS allocator is allowed because of TLS implementation"));
    }

    // System new allocator ---------------------------------------------------------------------------------------

    TEST(NewDeleteAllocator, RecognisesOnlyItsOwnBlocks)
    {
        IphoneNewLabelAllocator allocator;
        DefaultAllocator other("other");
        void* mine = allocator.Allocate(100, 16);
        void* aligned = allocator.Allocate(100, 256);
        void* theirs = other.Allocate(100, 16);
        EXPECT_TRUE(IsAligned(aligned, 256));
        EXPECT_TRUE(allocator.Contains(mine));
        EXPECT_TRUE(allocator.Contains(aligned));
        EXPECT_FALSE(allocator.Contains(theirs));
        EXPECT_EQ(100u, allocator.GetBlockSize(aligned));
        EXPECT_EQ(0u, allocator.GetUsedBytes());
        Stamp(aligned, 100, 8);
        aligned = allocator.Reallocate(aligned, 3000, 256);
        EXPECT_TRUE(IsAligned(aligned, 256));
        EXPECT_TRUE(HasStamp(aligned, 100, 8));
        Stamp(mine, 100, 9);
        mine = allocator.Reallocate(mine, 5000, 16);
        EXPECT_TRUE(HasStamp(mine, 100, 9));
        EXPECT_TRUE(allocator.Contains(mine));
        allocator.Deallocate(mine);
        allocator.Deallocate(aligned);
        other.Deallocate(theirs);
    }
}
