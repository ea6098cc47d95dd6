#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Runtime/Animation/Kinetra/Memory.h"

using namespace kinetra::memory;

TEST(ChainedAllocator, LargeRequestGetsABlockOfItsOwnSize)
{
    ChainedAllocator allocator(256);
    void* p = allocator.Allocate(1000, 16);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(allocator.GetBlockCount(), 2);
    EXPECT_EQ(allocator.GetBlockCapacity(0), 256u);
    EXPECT_EQ(allocator.GetBlockCapacity(1), 1000u);
    std::memset(p, 0xAB, 1000);
}

TEST(ChainedAllocator, AlignedRequestsFollowEachOther)
{
    ChainedAllocator allocator(4096);
    uint8_t* a = static_cast<uint8_t*>(allocator.Allocate(1, 16));
    uint8_t* b = static_cast<uint8_t*>(allocator.Allocate(1, 16));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
    EXPECT_EQ(b - a, 16);
}

TEST(ChainedAllocator, ReserveSizesTheFirstBlock)
{
    ChainedAllocator allocator(4096);
    allocator.Reserve(0);
    EXPECT_TRUE(allocator.IsEmpty());
    allocator.Reserve(100);
    EXPECT_EQ(allocator.GetBlockCount(), 1);
    EXPECT_EQ(allocator.GetBlockCapacity(0), 100u);
    ASSERT_NE(allocator.Allocate(64, 4), nullptr);
    // More than the room left opens a block of the block size.
    ASSERT_NE(allocator.Allocate(64, 4), nullptr);
    EXPECT_EQ(allocator.GetBlockCount(), 2);
    EXPECT_EQ(allocator.GetBlockCapacity(1), 4096u);
}

TEST(ChainedAllocator, ResetStartsAFreshChain)
{
    ChainedAllocator allocator(128);
    allocator.Allocate(100, 4);
    allocator.Allocate(100, 4);
    EXPECT_EQ(allocator.GetBlockCount(), 2);
    allocator.Reset();
    EXPECT_TRUE(allocator.IsEmpty());
    ASSERT_NE(allocator.Allocate(8, 8), nullptr);
    EXPECT_EQ(allocator.GetBlockCount(), 1);
}

TEST(ChainedAllocator, ImpossibleSizeGivesNullAndKeepsTheChain)
{
    ChainedAllocator allocator(128);
    allocator.Allocate(8, 8);
    EXPECT_EQ(allocator.Allocate(SIZE_MAX - 8, 8), nullptr);
    EXPECT_EQ(allocator.GetBlockCount(), 1);
    EXPECT_NE(allocator.Allocate(8, 8), nullptr);
}

TEST(InPlaceAllocator, RefusesToPassTheEndAndFillsItExactly)
{
    alignas(16) uint8_t buffer[64];
    InPlaceAllocator allocator(buffer, sizeof(buffer));
    EXPECT_EQ(allocator.Allocate(65, 1), nullptr);
    EXPECT_EQ(allocator.GetUsed(), 0u);
    EXPECT_EQ(allocator.Allocate(60, 4), buffer);
    EXPECT_EQ(allocator.Allocate(8, 4), nullptr);
    EXPECT_EQ(allocator.GetUsed(), 60u);
    EXPECT_EQ(allocator.Allocate(4, 4), buffer + 60);
}

TEST(KinetraAllocator, ForwardsToTheRouter)
{
    KinetraAllocator allocator;
    void* p = allocator.Allocate(100, 32);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 32, 0u);
    allocator.Deallocate(p);
}
