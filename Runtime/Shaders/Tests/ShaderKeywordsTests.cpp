#include <gtest/gtest.h>

#include <string>

#include "Runtime/Shaders/ShaderKeywords.h"

TEST(ShaderKeywords, BuiltinsFirstThenNewNamesUpToSixtyFour)
{
    ClearShaderKeywords();
    EXPECT_EQ(0, ShaderKeywordIndex("SPOT"));
    EXPECT_EQ(18, ShaderKeywordIndex("HDR_LIGHT_PREPASS_ON"));
    EXPECT_EQ(19, ShaderKeywordIndex("spot")); // names compare exactly
    for (int i = 20; i < 64; ++i)
        EXPECT_EQ(i, ShaderKeywordIndex(("K" + std::to_string(i)).c_str()));
    EXPECT_EQ(64, ShaderKeywordIndex("ONE_TOO_MANY"));
    EXPECT_EQ(64, ShaderKeywordIndex("ONE_TOO_MANY"));
    EXPECT_EQ(63, ShaderKeywordIndex("K63"));

    ShaderKeywordSet set;
    set.Enable(64);
    EXPECT_EQ(0u, set.Mask());
    set.Enable(63);
    set.Enable(1);
    EXPECT_TRUE(set.IsEnabled(63));
    EXPECT_FALSE(set.IsEnabled(64));
    EXPECT_EQ((1ull << 63) | 2ull, set.Mask());

    ClearShaderKeywords();
    EXPECT_EQ(19, ShaderKeywordIndex("NEW_AFTER_CLEAR"));
}
