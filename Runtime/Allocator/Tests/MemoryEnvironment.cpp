#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Threads/CurrentThread.h"

#include <gtest/gtest.h>

namespace
{
    // The engine's pre-initialisation: the main thread is recorded and creates the allocators with its stack.
    class MemoryEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            SetMainThread();
            ThreadInitializeTempAllocator(0);
        }
    };

    ::testing::Environment* const g_MemoryEnvironment = ::testing::AddGlobalTestEnvironment(new MemoryEnvironment);
}
