#include "Runtime/Utilities/PlayerPrefs.h"

#include <gtest/gtest.h>

namespace
{
    class PlayerPrefsTest : public ::testing::Test
    {
    protected:
        void SetUp() override { GetMemoryPlayerPrefsStore().Clear(); }
        void TearDown() override
        {
            SetPlayerPrefsStore(nullptr);
            GetMemoryPlayerPrefsStore().Clear();
        }
    };

    TEST_F(PlayerPrefsTest, YesNoSettingsReadOnlyTheExactWords)
    {
        struct Case
        {
            const char* stored;
            bool defaultValue;
            bool expected;
        };
        const Case cases[] = {
            {"yes", false, true}, {"no", true, false}, {"Yes", false, false}, {"Yes", true, true},
            {"NO", true, true},   {"", false, false},  {"yes ", false, false},
        };
        for (const Case& c : cases)
        {
            PrefsSetString("StatsDone", c.stored);
            EXPECT_EQ(c.expected, GetBoolPreference("StatsDone", c.defaultValue)) << '"' << c.stored << '"';
        }
        EXPECT_TRUE(GetBoolPreference("Missing", true));
        EXPECT_FALSE(GetBoolPreference("Missing", false));
    }

    TEST_F(PlayerPrefsTest, BoolSettingsAreStoredAsYesOrNo)
    {
        SetBoolPreference("StatsDone", true);
        EXPECT_EQ("yes", PrefsGetString("StatsDone", "?"));
        SetBoolPreference("StatsDone", false);
        EXPECT_EQ("no", PrefsGetString("StatsDone", "?"));
        SetStringPreference("StatsDone", "yes");
        EXPECT_TRUE(GetBoolPreference("StatsDone", false));
    }

    TEST_F(PlayerPrefsTest, AtSignsInKeysNameTheUnderscoreKey)
    {
        EXPECT_TRUE(PrefsSetString("user@name", "first"));
        EXPECT_EQ("first", PrefsGetString("user_name", ""));
        PrefsSetString("user_name", "second");
        EXPECT_EQ("second", PrefsGetString("user@name", ""));
        PrefsDeleteKey("user@name");
        EXPECT_EQ("gone", PrefsGetString("user_name", "gone"));
    }

    TEST_F(PlayerPrefsTest, ValuesOfTheOtherKindGiveTheDefault)
    {
        GetMemoryPlayerPrefsStore().SetInt("VexilGraphicsQuality", 3);
        EXPECT_EQ(3, PrefsGetInt("VexilGraphicsQuality", -1));
        EXPECT_EQ("def", PrefsGetString("VexilGraphicsQuality", "def"));
        EXPECT_TRUE(GetBoolPreference("VexilGraphicsQuality", true));

        PrefsSetString("text", "5");
        EXPECT_EQ(-1, PrefsGetInt("text", -1));
        EXPECT_EQ(7, PrefsGetInt("absent", 7));
    }

    TEST_F(PlayerPrefsTest, AnInstalledStoreReceivesTheCalls)
    {
        struct CountingStore : MemoryPlayerPrefsStore
        {
            int saves = 0;
            void Save() override { ++saves; }
        };
        CountingStore store;
        SetPlayerPrefsStore(&store);
        SetBoolPreference("StatsDone", true);
        PrefsSave();
        EXPECT_EQ(1, store.saves);
        std::string value;
        EXPECT_TRUE(store.GetString("StatsDone", value));
        EXPECT_FALSE(GetMemoryPlayerPrefsStore().GetString("StatsDone", value));

        SetPlayerPrefsStore(nullptr);
        EXPECT_FALSE(GetBoolPreference("StatsDone", false));
    }
}
