#include "Runtime/Utilities/LogAssert.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
    std::string g_Captured;
    std::vector<int> g_Levels;
    int g_HookAnswer = 0;

    int CaptureOutput(int level, const char* format, va_list args)
    {
        char buffer[8192];
        vsnprintf(buffer, sizeof(buffer), format, args);
        g_Captured += buffer;
        g_Levels.push_back(level);
        return g_HookAnswer;
    }

    struct HookMessage
    {
        std::string message;
        LogType type;
    };
    std::vector<HookMessage> g_Messages;

    void CaptureMessage(const std::string& message, const std::string&, LogType type)
    {
        g_Messages.push_back({message, type});
    }

    void ReportingHook(const std::string& message, const std::string&, LogType type)
    {
        g_Messages.push_back({message, type});
        ReportMessage("inner", 0, "", 1, kReportError);
    }

    pthread_t g_TestThread;

    class LogAssertTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            g_Captured.clear();
            g_Levels.clear();
            g_Messages.clear();
            g_HookAnswer = 0;
            SetLogOutputHook(CaptureOutput);
            // What the threads module installs: the thread running the tests is the main thread.
            g_TestThread = pthread_self();
            SetLogMainThreadQuery([] { return pthread_equal(pthread_self(), g_TestThread) != 0; });
        }
        void TearDown() override
        {
            SetLogOutputHook(nullptr);
            SetLogMessageHook(nullptr);
        }
    };
}

TEST_F(LogAssertTest, ErrorWithoutNumberPrintsFilenameAndLineAtLevelZero)
{
    ReportMessage("Something failed", 0, "", 272, kReportError);
    EXPECT_EQ(g_Captured, "Something failed\n \n(Filename:  Line: 272)\n\n");
    ASSERT_EQ(g_Levels.size(), 1u);
    EXPECT_EQ(g_Levels[0], 0);
}

TEST_F(LogAssertTest, ErrorWithNumberPrintsTheNumber)
{
    ReportMessage("Something failed", 5, "", 272, kReportError);
    EXPECT_EQ(g_Captured, "Something failed\n \n(Error: 5 Filename:  Line: 272)\n\n");
}

TEST_F(LogAssertTest, MessageWithoutTraceIsPrintedOnOneLine)
{
    FormatMessageText("plain", "", nullptr, 0, "f.cpp", 3, kReportLog, 0, 0);
    EXPECT_EQ(g_Captured, "plain (Filename: f.cpp Line: 3)\n");
}

TEST_F(LogAssertTest, ModesGiveTypesAndLevels)
{
    struct Case { int mode; LogType type; int level; };
    const Case cases[] = {
        {kReportError, kLogTypeError, 0},
        {kReportAssert, kLogTypeAssert, 1},
        {kReportWarning, kLogTypeWarning, 2},
        {kReportLog, kLogTypeLog, 3},
        {kReportScriptException, kLogTypeException, 3},
        {kReportOutOfMemory, kLogTypeError, 0},
    };
    SetLogMessageHook(CaptureMessage);
    for (const Case& c : cases)
    {
        g_Messages.clear();
        g_Levels.clear();
        ReportMessage("m", 0, "", 1, c.mode);
        ASSERT_EQ(g_Messages.size(), 1u) << c.mode;
        EXPECT_EQ(g_Messages[0].type, c.type) << c.mode;
        ASSERT_EQ(g_Levels.size(), 1u);
        EXPECT_EQ(g_Levels[0], c.level) << c.mode;
    }
}

TEST_F(LogAssertTest, OutputHookDecidesWhetherTheTextReachesTheFile)
{
    char buffer[256] = {};
    FILE* file = fmemopen(buffer, sizeof(buffer), "w");
    SetLogFile(file);
    g_HookAnswer = 0;
    LogPrintf("hidden");
    g_HookAnswer = 1;
    LogPrintf("shown");
    SetLogFile(nullptr);
    fclose(file);
    EXPECT_STREQ(buffer, "shown");
    EXPECT_EQ(g_Levels, (std::vector<int>{5, 5}));
}

TEST_F(LogAssertTest, ReportFromInsideTheHookIsDropped)
{
    SetLogMessageHook(ReportingHook);
    ReportMessage("outer", 0, "", 1, kReportError);
    ASSERT_EQ(g_Messages.size(), 1u);
    EXPECT_EQ(g_Messages[0].message, "outer");
    EXPECT_EQ(g_Captured.find("inner"), std::string::npos);
}

TEST_F(LogAssertTest, MainThreadHookSkipsWorkerReportsButStillPrints)
{
    SetLogMessageHook(CaptureMessage, false);
    std::thread([] { ReportMessage("from worker", 0, "", 1, kReportLog); }).join();
    EXPECT_TRUE(g_Messages.empty());
    EXPECT_NE(g_Captured.find("from worker"), std::string::npos);
}

TEST_F(LogAssertTest, PrintLongTextSplitsLinesAndSkipsEmptyOnes)
{
    PrintLongText("first\r\n\r\nsecond");
    EXPECT_EQ(g_Captured, "first\nsecond\n");

    g_Captured.clear();
    std::string longLine(3000, 'x');
    PrintLongText(longLine.c_str(), -1);
    EXPECT_EQ(g_Captured, std::string(1023, 'x') + "\n" + std::string(1023, 'x') + "\n" + std::string(954, 'x') + "\n");
}
