#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/IphoneNewLabelAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/MemoryRouter.h"
#include "Runtime/Allocator/Tests/AllocatorTestSupport.h"
#include "Runtime/Threads/Thread.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
    bool IsRouterAligned(const void* p, size_t alignment)
    {
        return reinterpret_cast<uintptr_t>(p) % alignment == 0;
    }

    void Fill(void* p, size_t size, unsigned char seed)
    {
        unsigned char* bytes = static_cast<unsigned char*>(p);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<unsigned char>(seed + i * 7);
    }

    bool Holds(const void* p, size_t size, unsigned char seed)
    {
        const unsigned char* bytes = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < size; ++i)
            if (bytes[i] != static_cast<unsigned char>(seed + i * 7))
                return false;
        return true;
    }

    TEST(MemoryRouter, RoutesLabelsToTheirAllocators)
    {
        ASSERT_TRUE(IsMemoryRouterActive());
        struct Case
        {
            MemoryLabel label;
            const char* allocator;
        };
        const Case cases[] = {
            {kMemDefault, "ALLOC_DEFAULT"},       {kMemSTL, "ALLOC_DEFAULT"},
            {kMemNewDelete, "IOS new_delete"},    {kMemBaseObject, "ALLOC_GAMEOBJECT"},
            {kMemTexture, "ALLOC_GFX"},           {kMemVertexData, "ALLOC_GFX"},
            {kMemProfiler, "ALLOC_PROFILER"},     {kMemMemoryProfilerString, "ALLOC_PROFILER"},
            {kMemStaticString, "ALLOC_FALLBACK"}, {kMemTempAlloc, "ALLOC_TEMP_THREAD"},
            {kMemWinRTTLS, "ALLOC_DEFAULT"},
        };
        for (const Case& c : cases)
        {
            BaseAllocator* allocator = GetAllocatorForLabel(c.label);
            ASSERT_NE(nullptr, allocator) << c.label;
            EXPECT_STREQ(c.allocator, allocator->GetName()) << GetMemoryLabelName(c.label);
        }
        EXPECT_EQ(nullptr, GetAllocatorForLabel(kMemLabelCount));

        MemoryRouter* router = GetMemoryRouter();
        ASSERT_EQ(5, router->GetAllocatorCount());
        const char* registered[] = {"ALLOC_DEFAULT", "IOS new_delete", "ALLOC_GAMEOBJECT", "ALLOC_GFX",
                                    "ALLOC_PROFILER"};
        for (int i = 0; i < 5; ++i)
            EXPECT_STREQ(registered[i], router->GetAllocator(i)->GetName());
    }

    TEST(MemoryRouter, LabelNamesAndVariables)
    {
        EXPECT_STREQ("Default", GetMemoryLabelName(0));
        EXPECT_STREQ("TempAlloc", GetMemoryLabelName(kMemTempAlloc));
        EXPECT_STREQ("WinRTTLS", GetMemoryLabelName(92));
        EXPECT_STREQ("Custom", GetMemoryLabelName(93));
        EXPECT_STREQ("Custom", GetMemoryLabelName(-1));
        for (int i = 0; i < kMemLabelCount; ++i)
            EXPECT_EQ(i, g_MemoryLabelVariables[i]);
    }

    TEST(MemoryRouter, AlignmentIsRaisedToAMultipleOf16)
    {
        struct Case
        {
            size_t requested;
            size_t served;
        };
        const Case cases[] = {{0, 16}, {1, 16}, {4, 16}, {8, 16}, {16, 16}, {20, 32}, {32, 32}, {48, 48}, {64, 64},
                              {4096, 4096}};
        for (MemoryLabel label : {kMemDefault, kMemNewDelete, kMemTempAlloc, kMemStaticString, kMemTexture})
        {
            for (const Case& c : cases)
            {
                std::vector<void*> blocks;
                for (int i = 0; i < 8; ++i)
                {
                    void* p = AllocForLabel(24 + i, label, c.requested, "", __LINE__);
                    ASSERT_NE(nullptr, p);
                    EXPECT_TRUE(IsRouterAligned(p, c.served)) << "label " << label << " alignment " << c.requested;
                    Fill(p, 24 + i, 1);
                    blocks.push_back(p);
                }
                for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
                    FreeForLabel(*it, label);
            }
        }
    }

    TEST(MemoryRouter, ZeroSizeAllocationsAreDistinctAndNotNull)
    {
        for (MemoryLabel label : {kMemDefault, kMemNewDelete, kMemTempAlloc, kMemStaticString, kMemBaseObject})
        {
            std::set<void*> seen;
            std::vector<void*> blocks;
            for (int i = 0; i < 16; ++i)
            {
                void* p = AllocForLabel(0, label, 16, "", __LINE__);
                ASSERT_NE(nullptr, p);
                EXPECT_TRUE(seen.insert(p).second) << "label " << label;
                blocks.push_back(p);
            }
            for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
                FreeForLabel(*it, label);
        }

        std::set<void*> seen;
        std::vector<void*> blocks;
        for (int i = 0; i < 16; ++i)
        {
            void* p = i % 2 ? GlobalNew(0) : GlobalNewArray(0);
            ASSERT_NE(nullptr, p);
            std::memset(p, 0xab, 4); // at least 4 usable bytes
            EXPECT_TRUE(seen.insert(p).second);
            blocks.push_back(p);
        }
        for (void* p : blocks)
            GlobalDelete(p);
    }

    TEST(MemoryRouter, GlobalOperatorsAreRoutedThroughTheRouter)
    {
        std::unique_ptr<int> single(new int(5));
        std::unique_ptr<int[]> array(new int[100]);
        BaseAllocator* newDelete = GetAllocatorForLabel(kMemNewDelete);
        EXPECT_EQ(newDelete, GetAllocatorContainingPtr(single.get()));
        EXPECT_EQ(newDelete, GetAllocatorContainingPtr(array.get()));

        struct alignas(128) Wide
        {
            char bytes[200];
        };
        std::unique_ptr<Wide> wide(new Wide());
        EXPECT_TRUE(IsRouterAligned(wide.get(), 128));
        EXPECT_EQ(newDelete, GetAllocatorContainingPtr(wide.get()));

        LogCapture capture;
        EXPECT_EQ(nullptr, ::operator new(size_t(1) << 45, std::nothrow));
        EXPECT_EQ("", capture.text());
        EXPECT_THROW(static_cast<void>(::operator new(size_t(1) << 45)), std::bad_alloc);
        EXPECT_NE(std::string::npos, capture.text().find("MemoryLabel: NewDelete"));
    }

    // Frees under a label other than the allocation's still reach the allocator that owns the block.
    TEST(MemoryRouter, FreeWithAMismatchedLabelFindsTheOwner)
    {
        const MemoryLabel labels[] = {kMemDefault, kMemNewDelete, kMemBaseObject, kMemTexture,
                                      kMemProfiler, kMemStaticString, kMemTempAlloc};
        for (MemoryLabel allocLabel : labels)
        {
            for (MemoryLabel freeLabel : labels)
            {
                if (allocLabel == freeLabel)
                    continue;
                BaseAllocator* owner = GetAllocatorForLabel(allocLabel);
                size_t before = owner->GetUsedBytes();
                void* p = AllocForLabel(1000, allocLabel, 16, "", __LINE__);
                ASSERT_NE(nullptr, p);
                EXPECT_EQ(owner, GetAllocatorContainingPtr(p));
                if (allocLabel != kMemNewDelete) // its counters stay zero
                {
                    EXPECT_EQ(before + 1000, owner->GetUsedBytes());
                }
                FreeForLabel(p, freeLabel);
                EXPECT_EQ(before, owner->GetUsedBytes()) << allocLabel << " freed as " << freeLabel;
                // Registry-based owners answer from their registry alone, so the freed block is safe to ask about.
                if (allocLabel == kMemDefault || allocLabel == kMemBaseObject || allocLabel == kMemTexture ||
                    allocLabel == kMemProfiler)
                {
                    EXPECT_EQ(nullptr, GetAllocatorContainingPtr(p)) << allocLabel << " freed as " << freeLabel;
                }
            }
        }
    }

    // A block reallocated under a label of another allocator moves there with its contents.
    TEST(MemoryRouter, ReallocateUnderAnotherLabelMovesTheBlock)
    {
        struct Case
        {
            MemoryLabel from;
            MemoryLabel to;
            size_t oldSize;
            size_t newSize;
        };
        const Case cases[] = {
            {kMemDefault, kMemTexture, 100, 5000},     {kMemTexture, kMemDefault, 5000, 100},
            {kMemNewDelete, kMemDefault, 300, 301},    {kMemDefault, kMemNewDelete, 300, 64},
            {kMemStaticString, kMemBaseObject, 77, 7}, {kMemBaseObject, kMemStaticString, 700, 2000},
            {kMemTempAlloc, kMemDefault, 128, 256},
        };
        for (const Case& c : cases)
        {
            void* p = AllocForLabel(c.oldSize, c.from, 16, "", __LINE__);
            ASSERT_NE(nullptr, p);
            Fill(p, c.oldSize, 3);
            void* q = ReallocForLabel(p, c.newSize, 16, c.to, 0, "", __LINE__);
            ASSERT_NE(nullptr, q);
            EXPECT_EQ(GetAllocatorForLabel(c.to), GetAllocatorContainingPtr(q)) << c.from << " -> " << c.to;
            EXPECT_TRUE(Holds(q, std::min(c.oldSize, c.newSize), 3)) << c.from << " -> " << c.to;
            FreeForLabel(q, c.to);
        }
        // A null pointer allocates; the same label keeps the contents.
        void* p = ReallocForLabel(nullptr, 40, 16, kMemDefault, 0, "", __LINE__);
        ASSERT_NE(nullptr, p);
        Fill(p, 40, 9);
        p = ReallocForLabel(p, 100000, 64, kMemDefault, 0, "", __LINE__);
        EXPECT_TRUE(IsRouterAligned(p, 64));
        EXPECT_TRUE(Holds(p, 40, 9));
        FreeForLabel(p, kMemDefault);
    }

    TEST(MemoryRouter, ImpossibleRequestWithMayFailReturnsNullQuietly)
    {
        const size_t impossible = size_t(1) << 41;
        LogCapture capture;
        for (MemoryLabel label : {kMemDefault, kMemNewDelete, kMemTexture, kMemTempAlloc})
        {
            EXPECT_EQ(nullptr, AllocForLabelEx(impossible, 16, label, kAllocateOptionReturnNullIfOutOfMemory, "",
                                               __LINE__));
            void* p = AllocForLabel(10, label, 16, "", __LINE__);
            Fill(p, 10, 5);
            EXPECT_EQ(nullptr,
                      ReallocForLabel(p, impossible, 16, label, kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__));
            EXPECT_TRUE(Holds(p, 10, 5)) << "a failed reallocation keeps the block";
            FreeForLabel(p, label);
        }
        EXPECT_EQ("", capture.text());
        EXPECT_EQ(nullptr, AllocForLabelEx(size_t(-1) - 8, 16, kMemDefault, kAllocateOptionReturnNullIfOutOfMemory,
                                           "", __LINE__));
        EXPECT_EQ(nullptr, AllocForLabelEx(size_t(-1) - 8, 64, kMemTempAlloc, kAllocateOptionReturnNullIfOutOfMemory,
                                           "", __LINE__));
    }

    TEST(MemoryRouter, OutOfMemoryIsReportedWithTheOverview)
    {
        LogCapture capture;
        EXPECT_EQ(nullptr, AllocForLabel(size_t(1) << 41, kMemSerialization, 20, "", 1234));
        const std::string& text = capture.text();
        EXPECT_NE(std::string::npos, text.find("Could not allocate memory: System out of memory!\n"));
        EXPECT_NE(std::string::npos,
                  text.find("Trying to allocate: 2199023255552B with 32 alignment. MemoryLabel: Serialization\n"));
        EXPECT_NE(std::string::npos, text.find("Allocation happend at: Line:1234 in \n"));
        EXPECT_NE(std::string::npos, text.find("Memory overview\n\n"));
        for (const char* name : {"ALLOC_DEFAULT", "IOS new_delete", "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER"})
            EXPECT_NE(std::string::npos, text.find(std::string("\n[ ") + name + " ] used: ")) << name;
        // Printed once with LogPrintf and once by the reporter.
        EXPECT_EQ(2u, capture.Count("Could not allocate memory"));

        std::string overview;
        PrintMemoryOverview(overview);
        EXPECT_EQ(0u, overview.find("Memory overview\n\n"));
        EXPECT_NE(std::string::npos, overview.find(" | peak: "));
    }

    // A thread that never initialised its stack gets temporary memory from label Default's allocator.
    TEST(MemoryRouter, TempAllocationOnAThreadWithoutAStack)
    {
        BaseAllocator* fallback = GetAllocatorForLabel(kMemDefault);
        std::thread worker([&] {
            void* p = AllocForLabel(64, kMemTempAlloc, 16, "", __LINE__);
            ASSERT_NE(nullptr, p);
            EXPECT_EQ(fallback, GetAllocatorContainingPtr(p));
            p = ReallocForLabel(p, 128, 16, kMemTempAlloc, 0, "", __LINE__);
            EXPECT_EQ(fallback, GetAllocatorContainingPtr(p));
            size_t used = fallback->GetUsedBytes();
            FreeForLabel(p, kMemTempAlloc);
            EXPECT_EQ(used - 128, fallback->GetUsedBytes());
        });
        worker.join();
    }

    TEST(MemoryRouter, TempLabelKeepsStackOrderAndCountsThroughTheEntryPoints)
    {
        // On a thread of its own, with a 4 KB stack: blocks in the buffer, an odd alignment, a block that overflows
        // the buffer and one above it, out-of-order frees.
        std::thread([] {
            ThreadInitializeTempAllocator(4096);
            BaseAllocator* temp = GetAllocatorForLabel(kMemTempAlloc);
            BaseAllocator* overflow = GetAllocatorForLabel(kMemTempOverflow);
            const uint32_t overflowBefore = overflow->GetLiveAllocations();
            void* a = AllocForLabel(100, kMemTempAlloc, 16, "", __LINE__);
            void* b = AllocForLabel(200, kMemTempAlloc, 20, "", __LINE__); // served at 32
            void* c = AllocForLabelEx(300, 64, kMemTempAlloc, kAllocateOptionNone, "", __LINE__);
            EXPECT_TRUE(IsRouterAligned(b, 32));
            EXPECT_TRUE(IsRouterAligned(c, 64));
            EXPECT_LT(static_cast<char*>(a), static_cast<char*>(b));
            EXPECT_LT(static_cast<char*>(b), static_cast<char*>(c));
            void* big = AllocForLabel(5000, kMemTempAlloc, 16, "", __LINE__); // does not fit: outside the buffer
            void* above = AllocForLabel(10, kMemTempAlloc, 16, "", __LINE__); // above an outside block: outside too
            EXPECT_EQ(overflowBefore + 2, overflow->GetLiveAllocations());
            EXPECT_EQ(temp, GetAllocatorContainingPtr(above));
            EXPECT_EQ(100u + 200 + 300 + 5000 + 10, temp->GetUsedBytes());

            FreeForLabel(big, kMemTempAlloc); // not the top: only flagged
            EXPECT_EQ(overflowBefore + 2, overflow->GetLiveAllocations());
            FreeForLabel(above, kMemTempAlloc); // the top: both outside blocks go
            EXPECT_EQ(overflowBefore, overflow->GetLiveAllocations());
            FreeForLabel(b, kMemTempAlloc); // flagged
            EXPECT_EQ(400u, temp->GetUsedBytes());
            FreeForLabel(c, kMemTempAlloc); // the top: c and b go
            void* again = AllocForLabel(8, kMemTempAlloc, 16, "", __LINE__);
            EXPECT_LE(static_cast<char*>(again), static_cast<char*>(b)) << "b's space was given back";
            FreeForLabel(again, kMemTempAlloc);
            FreeForLabel(a, kMemTempAlloc);
            EXPECT_EQ(0u, temp->GetUsedBytes());
            ThreadCleanupTempAllocator();
        }).join();
    }

    TEST(MemoryRouter, TempMemoryOfAnotherThreadIsNotFreedThere)
    {
        void* mine = AllocForLabel(64, kMemTempAlloc, 16, "", __LINE__);
        LogCapture capture;
        std::thread worker([mine] { FreeForLabel(mine, kMemTempAlloc); });
        worker.join();
        EXPECT_NE(std::string::npos, capture.text().find("can only be freed by the thread that allocated it"));
        EXPECT_EQ(GetAllocatorForLabel(kMemTempAlloc), GetAllocatorContainingPtr(mine));
        FreeForLabel(mine, kMemTempAlloc);
    }

    TEST(MemoryRouter, ThreadsGetTheirOwnTempStacks)
    {
        BaseAllocator* temp = GetAllocatorForLabel(kMemTempAlloc);
        std::vector<std::thread> threads;
        for (int t = 0; t < 6; ++t)
        {
            threads.emplace_back([t, temp] {
                ThreadInitializeTempAllocator(t == 0 ? 0 : 4096);
                EXPECT_TRUE(temp->IsAvailable());
                std::vector<void*> blocks;
                for (int i = 0; i < 2000; ++i)
                {
                    MemoryLabel label = (i % 3 == 0) ? kMemTempAlloc : (i % 3 == 1) ? kMemDefault : kMemNewDelete;
                    size_t size = 1 + (i * 37) % 3000;
                    void* p = AllocForLabel(size, label, 16, "", __LINE__);
                    Fill(p, size, static_cast<unsigned char>(i));
                    blocks.push_back(p);
                    if (i % 5 == 4)
                    {
                        for (int k = 0; k < 3; ++k)
                        {
                            void* q = blocks.back();
                            blocks.pop_back();
                            FreeForLabel(q, kMemTempAlloc); // any label frees
                        }
                    }
                }
                while (!blocks.empty())
                {
                    FreeForLabel(blocks.back(), kMemDefault);
                    blocks.pop_back();
                }
                ThreadCleanupTempAllocator();
                EXPECT_FALSE(temp->IsAvailable());
            });
        }
        for (std::thread& t : threads)
            t.join();
        EXPECT_TRUE(IsMemoryRouterActive());
    }

    TEST(MemoryRouter, ExternalAllocationsRegisteredTwiceAreReportedOnce)
    {
        int dummy[4];
        LogCapture capture;
        RegisterExternalAllocation(&dummy[0], 64, nullptr, "first.cpp", 10);
        RegisterExternalAllocation(&dummy[0], 128, &dummy[1], "second.cpp", 20);
        EXPECT_EQ(1u, capture.Count("already registered @ first.cpp:l10 size 64; now calling from second.cpp:l20 "
                                    "size 128?"));
        size_t size = 0;
        void* real = nullptr;
        const char* file = nullptr;
        int line = 0;
        ASSERT_TRUE(GetExternalAllocation(&dummy[0], &size, &real, &file, &line));
        EXPECT_EQ(64u, size);
        EXPECT_EQ(&dummy[0], real);
        EXPECT_STREQ("first.cpp", file);
        EXPECT_EQ(10, line);

        UnregisterExternalAllocation(&dummy[0]);
        UnregisterExternalAllocation(&dummy[2]); // unknown: nothing
        UnregisterExternalAllocation(nullptr);
        EXPECT_FALSE(GetExternalAllocation(&dummy[0], nullptr, nullptr, nullptr, nullptr));
        RegisterExternalAllocation(&dummy[0], 8, nullptr, "third.cpp", 30);
        EXPECT_EQ(1u, capture.Count("already registered"));
        UnregisterExternalAllocation(&dummy[0]);
    }

    TEST(MemoryRouter, FreeOfNullAndForeignSystemBlocks)
    {
        FreeForLabel(nullptr, kMemDefault);
        FreeForLabel(nullptr, kMemTempAlloc);
        // Memory handed over by a library that used the system heap is given back to it.
        void* foreign = std::malloc(64);
        EXPECT_EQ(nullptr, GetAllocatorContainingPtr(foreign));
        FreeForLabel(foreign, kMemDefault);
    }

    // The memory manager installs the threads' entry hooks: an engine thread allocates temporary memory from its own
    // stack for the duration of its entry function.
    int32_t AllocateTemporary(void* data)
    {
        bool& fromTheStack = *static_cast<bool*>(data);
        void* temp = VEXIL_MALLOC(kMemTempAlloc, 64);
        BaseAllocator* tempAllocator = GetMemoryRouter()->GetTempAllocator();
        fromTheStack = temp != nullptr && tempAllocator != nullptr && tempAllocator->Contains(temp);
        VEXIL_FREE(kMemTempAlloc, temp);
        return 0;
    }

    TEST(MemoryRouter, EngineThreadsGetATemporaryStack)
    {
        bool fromTheStack = false;
        Thread thread;
        thread.Run(&AllocateTemporary, &fromTheStack);
        thread.WaitForExit(false);
        EXPECT_TRUE(fromTheStack);
    }
}
