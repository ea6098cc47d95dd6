#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Threads/CurrentThread.h"

#include <gtest/gtest.h>

namespace
{
    // The engine records the main thread and gives it a temporary allocator before any other thread starts.
    class EngineThreadEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            SetMainThread();
            ThreadInitializeTempAllocator(0);
        }
        void TearDown() override { ThreadCleanupTempAllocator(); }
    };

    const auto* g_Environment = ::testing::AddGlobalTestEnvironment(new EngineThreadEnvironment);
}
