#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Animation/AvatarRootSearch.h"
#include "Runtime/Animation/Tests/AnimationTestSupport.h"
#include "Runtime/Utilities/CRC32.h"

namespace
{
struct RootSearchFixture : ::testing::Test
{
    std::vector<GameObject*> roots;
    void TearDown() override
    {
        for (GameObject* root : roots)
            DestroyObjectImmediate(root);
    }
    Transform* Make(const char* name, Transform* parent)
    {
        GameObject* object = testobjects::MakeGameObject(name);
        Transform* transform = object->QueryComponent<Transform>();
        if (parent)
            transform->SetParent(parent);
        else
            roots.push_back(object);
        return transform;
    }
};

// A skeleton of paths below its root ("" first).
struct PathSkeleton
{
    std::vector<kinetra::Node> nodes;
    std::vector<uint32_t> ids, names;
    kinetra::Skeleton skeleton;
    PathSkeleton(const std::vector<std::pair<std::string, int>>& paths)
    {
        for (const auto& path : paths)
        {
            nodes.push_back({path.second, -1});
            ids.push_back(ComputeCRC32(path.first.c_str()));
            const size_t slash = path.first.rfind('/');
            names.push_back(ComputeCRC32(path.first.substr(slash == std::string::npos ? 0 : slash + 1).c_str()));
        }
        skeleton.m_NodeCount = skeleton.m_IDCount = uint32_t(nodes.size());
        skeleton.m_Node.Set(nodes.data());
        skeleton.m_ID.Set(ids.data());
    }
};
} // namespace

TEST(AvatarRootSearch, PathHashContinuesWithASlash)
{
    EXPECT_EQ(~ContinuePathHash(0xFFFFFFFFu, "Hips"), ComputeCRC32("Hips"));
    EXPECT_EQ(~ContinuePathHash(ContinuePathHash(0xFFFFFFFFu, "Hips"), "Spine"), ComputeCRC32("Hips/Spine"));
}

TEST_F(RootSearchFixture, TheBestMatchingTransformIsTheRoot)
{
    Transform* top = Make("Top", nullptr);
    Transform* character = Make("Character", top);
    Transform* hips = Make("Hips", character);
    Make("Spine", hips);
    Make("LeftLeg", hips);
    Transform* decoy = Make("Decoy", top);
    Make("Hips", decoy);
    PathSkeleton skeleton({{"", -1}, {"Hips", 0}, {"Hips/Spine", 1}, {"Hips/LeftLeg", 1}});
    EXPECT_EQ(FindAvatarRoot(skeleton.skeleton, skeleton.names.data(), *top, true), character);
    EXPECT_EQ(FindAvatarRoot(skeleton.skeleton, skeleton.names.data(), *character, true), character)
        << "the start itself";
    PathSkeleton rootOnly({{"", -1}});
    EXPECT_EQ(FindAvatarRoot(rootOnly.skeleton, rootOnly.names.data(), *top, true), nullptr);
    // Without a hierarchy, the direct children's names count.
    EXPECT_EQ(FindAvatarRoot(skeleton.skeleton, skeleton.names.data(), *top, false), hips);
}

TEST_F(RootSearchFixture, SiblingsOfOneNameMatchTheFirstFromTheSearchIndex)
{
    Transform* root = Make("Root", nullptr);
    Transform* first = Make("Arm", root);
    Transform* second = Make("Arm", root);
    Make("Hand", second);
    PathSkeleton skeleton({{"", -1}, {"Arm", 0}, {"Arm/Hand", 1}});
    EXPECT_EQ(FindAvatarRoot(skeleton.skeleton, skeleton.names.data(), *root, true), root);
    (void)first;
}
