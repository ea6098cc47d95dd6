#include "Runtime/Threads/CurrentThread.h"

#include <gtest/gtest.h>

namespace
{
    // The engine records the main thread before any other thread starts.
    class MainThreadEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override { SetMainThread(); }
    };

    const auto* g_Environment = ::testing::AddGlobalTestEnvironment(new MainThreadEnvironment);
}
