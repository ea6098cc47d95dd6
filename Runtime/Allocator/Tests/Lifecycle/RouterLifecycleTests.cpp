// The router's whole life in one process: fallback only, active, and fallback only again after the main thread's
// cleanup. (No test environment here: the main thread activates the router inside the test.)
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/MemoryRouter.h"
#include "Runtime/Allocator/Tests/AllocatorTestSupport.h"
#include "Runtime/Threads/CurrentThread.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
    TEST(MemoryRouterLifecycle, FallbackThenActiveThenFallbackAgain)
    {
        MemoryRouter* router = GetMemoryRouter();
        BaseAllocator* fallback = router->GetFallbackAllocator();
        ASSERT_NE(nullptr, fallback);
        EXPECT_STREQ("ALLOC_FALLBACK", fallback->GetName());

        // Before the main thread's first initialisation every label, the temporary one too, is the fallback's.
        ASSERT_FALSE(IsMemoryRouterActive());
        void* early = AllocForLabel(64, kMemTempAlloc, 16, "", __LINE__);
        EXPECT_TRUE(fallback->Contains(early));
        int* earlyNew = new int(42); // memory of the global operators from before the router was active
        EXPECT_TRUE(fallback->Contains(earlyNew));
        EXPECT_EQ(fallback, GetAllocatorForLabel(kMemDefault));

        SetMainThread();
        ThreadInitializeTempAllocator(0);
        ASSERT_TRUE(IsMemoryRouterActive());
        EXPECT_EQ(5, router->GetAllocatorCount());
        EXPECT_EQ(128u * 1024, router->GetTempAllocator()->GetReservedBytes()) << "the main thread's stack";
        ThreadInitializeTempAllocator(0); // a second call changes nothing
        EXPECT_EQ(128u * 1024, router->GetTempAllocator()->GetReservedBytes());

        // Early blocks are still freed where they came from, under any label.
        size_t fallbackUsed = fallback->GetUsedBytes();
        delete earlyNew;
        FreeForLabel(early, kMemTempAlloc);
        EXPECT_EQ(fallbackUsed - sizeof(int) - 64, fallback->GetUsedBytes());

        void* temp = AllocForLabel(100, kMemTempAlloc, 16, "", __LINE__);
        EXPECT_EQ(router->GetTempAllocator(), GetAllocatorContainingPtr(temp));
        FreeForLabel(temp, kMemTempAlloc);
        void* fromDefault = AllocForLabel(100, kMemDefault, 16, "", __LINE__);
        std::string* fromNew = new std::string(100, 'x');
        MemoryManagerFrameMaintenance(false);

        ThreadCleanupTempAllocator();
        EXPECT_FALSE(IsMemoryRouterActive());
        EXPECT_EQ(0, router->GetAllocatorCount());
        EXPECT_EQ(nullptr, router->GetTempAllocator());

        // Every label still works, served by the fallback allocator.
        for (int label = 0; label < kMemLabelCount; label += 7)
        {
            EXPECT_EQ(fallback, GetAllocatorForLabel(label));
            void* p = AllocForLabel(32, label, 16, "", __LINE__);
            ASSERT_TRUE(fallback->Contains(p)) << label;
            std::memset(p, 1, 32);
            p = ReallocForLabel(p, 3000, 16, label, 0, "", __LINE__);
            ASSERT_TRUE(fallback->Contains(p)) << label;
            FreeForLabel(p, label);
        }

        // A block of a destroyed allocator is left alone; one of the global operators is still released.
        FreeForLabel(fromDefault, kMemDefault);
        {
            LogCapture capture;
            EXPECT_EQ(nullptr, ReallocForLabel(fromDefault, 10, 16, kMemDefault, 0, "", __LINE__));
        }
        EXPECT_EQ(std::string(100, 'x'), *fromNew);
        delete fromNew;

        ThreadInitializeTempAllocator(0); // nothing to create any more
        EXPECT_FALSE(IsMemoryRouterActive());
        MemoryManagerFrameMaintenance(true);
    }
}
