#include <gtest/gtest.h>

#include <algorithm>
#include <list>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/Tests/Player/PlayerTestEnvironment.h"
#include "Runtime/Serialize/TypeTree.h"

TEST(ClassRegistry, StartupListDeclaresTheSettingsManagersAndRunsTheirClassInitialisation)
{
    // The start-up list brings the global settings managers and asset bundles.
    const struct
    {
        int classID;
        const char* name;
        int baseClassID;
    } expected[] = {{47, "QualitySettings", kClassGlobalGameManager}, {78, "TagManager", kClassGlobalGameManager},
                    {129, "PlayerSettings", kClassGlobalGameManager}, {141, "BuildSettings", kClassGlobalGameManager},
                    {147, "ResourceManager", kClassGlobalGameManager}, {142, "AssetBundle", kClassNamedObject}};
    for (const auto& e : expected)
    {
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(IsClassDeclared(e.classID));
        EXPECT_STREQ(e.name, ClassIDToName(e.classID));
        EXPECT_TRUE(IsDerivedFrom(e.classID, e.baseClassID));
        EXPECT_FALSE(FindClassType(e.classID)->isAbstract);
    }
    // The player settings' static initialisation ran with the others: its renamed fields read from old data.
    const std::list<std::string> old = GetFieldNameConversions("PlayerSettings", "defaultScreenWidthWeb");
    EXPECT_EQ(std::list<std::string>{"defaultWebScreenWidth"}, old);
    // Its post-initialisation is the graphics-start pass.
    int count = 0;
    const NativeClassEntry* list = GetNativeClassList(count);
    const NativeClassEntry* settings = std::find_if(list, list + count, [](const NativeClassEntry& entry) {
        return entry.classID == 129;
    });
    ASSERT_NE(list + count, settings);
    EXPECT_EQ(&PlayerSettings::InitializeClass, settings->initFunc);
    EXPECT_EQ(&PlayerSettings::PostInitializeClass, settings->graphicsInitFunc);
    EXPECT_EQ(nullptr, settings->cleanupFunc);
}
