#include "Runtime/Utilities/InitCleanup.h"

#include "Runtime/Utilities/LogAssert.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    std::string g_Calls;
    int g_Reports = 0;

    int CountOutput(int, const char*, va_list)
    {
        ++g_Reports;
        return 0;
    }

    void InitA() { g_Calls += "iA "; }
    void InitB() { g_Calls += "iB "; }
    void InitC() { g_Calls += "iC "; }
    void InitLate() { g_Calls += "iLate "; }
    void InitRegistersMore()
    {
        g_Calls += "iMore ";
        RegisterInitCleanup(InitLate, nullptr, -100);
    }
    void CleanA() { g_Calls += "cA "; }
    void CleanB() { g_Calls += "cB "; }
    void CleanC() { g_Calls += "cC "; }

    // The table is process-wide, so the whole sequence is one test.
    TEST(InitCleanup, InitsRunByOrderAndCleanupsInReverse)
    {
        ASSERT_EQ(0, GetInitCleanupCount());
        RegisterInitCleanup(InitA, CleanA, 5);
        RegisterInitCleanup(InitB, CleanB, -1);
        RegisterInitCleanup(InitC, CleanC, 0);
        RegisterInitCleanup(nullptr, nullptr, 1);
        RegisterInitCleanup(InitRegistersMore, nullptr, 10);

        RunRegisteredInits();
        // An entry registered during the run runs after the others, not in its sorted place.
        EXPECT_EQ("iB iC iA iMore iLate ", g_Calls);

        g_Calls.clear();
        RunRegisteredCleanups();
        EXPECT_EQ("cA cC cB ", g_Calls);

        while (GetInitCleanupCount() < kMaxInitCleanupEntries)
            RegisterInitCleanup(nullptr, nullptr, 0);
        SetLogOutputHook(CountOutput);
        RegisterInitCleanup(InitA, nullptr, 0);  // refused with an error: the table is full
        SetLogOutputHook(nullptr);
        EXPECT_EQ(kMaxInitCleanupEntries, GetInitCleanupCount());
        EXPECT_EQ(1, g_Reports);
    }
}
