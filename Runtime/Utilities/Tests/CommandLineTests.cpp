#include "Runtime/Utilities/CommandLine.h"

#include <gtest/gtest.h>

namespace
{
    class CommandLineTest : public ::testing::Test
    {
    protected:
        void TearDown() override { SetCommandLine(0, nullptr); }
    };

    TEST_F(CommandLineTest, OptionsMatchIgnoringCaseAndValuesRunToTheNextOption)
    {
        const char* argv[] = {"-BatchMode", "-logFile", "out.txt", "-audio", "a", "b", "-next", "c"};
        SetCommandLine(8, argv);

        EXPECT_TRUE(IsBatchmode());
        EXPECT_FALSE(IsAutomated());
        EXPECT_FALSE(IsInteractive());
        EXPECT_TRUE(HasArgument("batchmode"));
        EXPECT_TRUE(HasArgument("LOGFILE"));
        EXPECT_FALSE(HasArgument("out.txt"));
        EXPECT_FALSE(HasArgument("log"));

        EXPECT_EQ("out.txt", GetFirstArgumentValue("logfile"));
        EXPECT_EQ("out.txt", GetFirstArgumentValue("LogFile"));
        EXPECT_EQ((std::vector<std::string>{"a", "b"}), GetArgumentValues("audio"));
        EXPECT_TRUE(GetArgumentValues("batchmode").empty());
        EXPECT_EQ("", GetFirstArgumentValue("missing"));
        EXPECT_EQ("c", GetFirstArgumentValue("next"));
    }

    TEST_F(CommandLineTest, ValuesFollowTheFirstMatchingOption)
    {
        const char* argv[] = {"player", "-x", "1", "-X", "2"};
        SetCommandLine(5, argv);
        EXPECT_EQ((std::vector<std::string>{"1"}), GetArgumentValues("x"));
        EXPECT_FALSE(HasArgument("player"));
    }

    TEST_F(CommandLineTest, ModeSwitches)
    {
        struct Case
        {
            std::vector<const char*> args;
            bool batchmode;
            bool automated;
            bool interactive;
        };
        const Case cases[] = {
            {{"player"}, false, false, true},
            {{"player", "-automated"}, false, true, false},
            {{"player", "-batchmode", "-AUTOMATED"}, true, true, false},
            {{"player", "batchmode", "--batchmode"}, false, false, true},
        };
        for (const Case& c : cases)
        {
            SetCommandLine(static_cast<int>(c.args.size()), c.args.data());
            EXPECT_EQ(c.batchmode, IsBatchmode()) << c.args.back();
            EXPECT_EQ(c.automated, IsAutomated()) << c.args.back();
            EXPECT_EQ(c.interactive, IsInteractive()) << c.args.back();
        }
    }
}
