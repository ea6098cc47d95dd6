#include "Runtime/Scene/Tests/SceneTestEnvironment.h"

#include <algorithm>

TEST(ClassRegistry, DerivationNamesAndConcreteQueries)
{
    std::vector<int> declared;
    FindAllDerivedClasses(kClassObject, declared, false);
    for (int id : declared)
    {
        EXPECT_TRUE(IsDerivedFrom(id, id)) << id;
        EXPECT_TRUE(IsDerivedFrom(id, kClassObject)) << id;
    }
    EXPECT_TRUE(IsDerivedFrom(kClassTransform, kClassComponent));
    EXPECT_FALSE(IsDerivedFrom(kClassComponent, kClassTransform));
    EXPECT_FALSE(IsDerivedFrom(kClassTransform, 7));
    EXPECT_FALSE(IsDerivedFrom(-3, 0));
    EXPECT_FALSE(IsDerivedFrom(0, 9999));

    std::vector<int> managers;
    FindAllDerivedClasses(kClassGameManager, managers, true);
    EXPECT_EQ(managers.end(), std::find(managers.begin(), managers.end(), (int)kClassGameManager));
    EXPECT_EQ(managers.end(), std::find(managers.begin(), managers.end(), (int)kClassGlobalGameManager));
    EXPECT_EQ(managers.end(), std::find(managers.begin(), managers.end(), (int)kClassLevelGameManager));
    EXPECT_NE(managers.end(), std::find(managers.begin(), managers.end(), (int)kClassDelayedCallManager));

    EXPECT_EQ(1, FindClassIdByName("GameObject"));
    EXPECT_EQ(-1, FindClassIdByName("NoSuchClass"));
    EXPECT_EQ(-1, FindClassIdByName((const char*)nullptr));
    EXPECT_STREQ("", ClassIDToName(7));
    EXPECT_STREQ("Transform", ClassIDToName(kClassTransform));
    EXPECT_EQ(kClassComponent, GetBaseClassId(kClassTransform));
    EXPECT_EQ(0, GetBaseClassId(7));
    // A class of the start-up list whose module is not built stays undeclared.
    EXPECT_FALSE(IsClassDeclared(kClassCapsuleCollider));
}
