#include "Runtime/Allocator/IdPool.h"

#include "Runtime/Utilities/LogAssert.h"

#include <gtest/gtest.h>

namespace
{
    TEST(IdPool, FreshIdsCountUpAndTheLastFreedIsReusedFirst)
    {
        IdPool pool;
        IdPoolInit(pool);
        EXPECT_EQ(kMemDynamicArray, pool.entries.get_memory_label());
        EXPECT_EQ(1u, IdPoolAllocate(pool));
        EXPECT_EQ(2u, IdPoolAllocate(pool));
        EXPECT_EQ(3u, IdPoolAllocate(pool));
        IdPoolFree(pool, 1);
        IdPoolFree(pool, 3);
        EXPECT_EQ(3u, IdPoolAllocate(pool));
        EXPECT_EQ(1u, IdPoolAllocate(pool));
        EXPECT_EQ(4u, IdPoolAllocate(pool));
        EXPECT_EQ(5u, IdPoolAllocate(pool));
    }

    int g_Errors = 0;
    int CountErrors(int, const char*, va_list)
    {
        ++g_Errors;
        return 0;
    }

    TEST(IdPool, ForeignIdsAreRefused)
    {
        IdPool pool;
        IdPoolInit(pool);
        IdPoolAllocate(pool);
        SetLogOutputHook(CountErrors);
        IdPoolFree(pool, 0);
        IdPoolFree(pool, 7);
        SetLogOutputHook(nullptr);
        EXPECT_EQ(2, g_Errors);
        // The chain is intact: the next IDs are still fresh.
        EXPECT_EQ(2u, IdPoolAllocate(pool));
        EXPECT_EQ(3u, IdPoolAllocate(pool));
    }
}
