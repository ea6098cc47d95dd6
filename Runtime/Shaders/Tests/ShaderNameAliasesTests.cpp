#include <gtest/gtest.h>

#include <string>

#include "Runtime/Shaders/ShaderNameAliases.h"

TEST(ShaderNameAliases, OldNamesGiveCurrentOnes)
{
    struct Case
    {
        const char* old;
        const char* current;
    } cases[] = {{" Glossy", "Specular"},
                 {"Glossy", nullptr},
                 {"Diffuse Fast", "Legacy Shaders/Diffuse Fast"},
                 {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Nature/Terrain/Diffuse"},
                 {"Specular", nullptr}};
    for (const Case& c : cases)
    {
        const char* found = LookupShaderNameAlias(c.old);
        if (c.current)
            EXPECT_STREQ(c.current, found) << c.old;
        else
            EXPECT_EQ(nullptr, found) << c.old;
    }
}
