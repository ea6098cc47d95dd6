#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "Runtime/Animation/Kinetra/AvatarBuilding.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraHumanFixture.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/CRC32.h"

namespace kinetratest
{
using namespace kinetra;

namespace
{
SerializeByteArray WriteAvatarConstant(AvatarConstant& value, memory::Allocator& allocator)
{
    SerializeByteArray bytes;
    MemoryCacheWriter writer(bytes);
    StreamWriteTransfer transfer;
    transfer.SetAllocator(&allocator);
    transfer.GetCachedWriter().InitWrite(writer);
    value.Transfer(transfer);
    EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    return bytes;
}

void ExpectRotationIdentity(const float4& q)
{
    EXPECT_NEAR(std::fabs(q.w), 1.0f, 1e-5f);
}

bool ReadAvatarConstant(AvatarConstant& value, SerializeByteArray& bytes, memory::Allocator& allocator)
{
    MemoryCacheReader reader(bytes);
    StreamReadTransfer transfer;
    transfer.SetAllocator(&allocator);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    value.Transfer(transfer);
    const bool ok = !transfer.HasFailed();
    transfer.GetCachedReader().End();
    return ok;
}
} // namespace

TEST(KinetraAvatar, BuiltHumanoidRoundTripsFieldForField)
{
    for (bool human : {true, false})
    {
        memory::ChainedAllocator allocator;
        AvatarBuildDescription description = TPoseHumanoid(true);
        description.human = human;
        std::string error;
        AvatarConstant* built = BuildAvatarConstant(description, allocator, error);
        ASSERT_NE(built, nullptr) << error;
        EXPECT_EQ(IsHumanAvatar(*built), human);
        SerializeByteArray bytes = WriteAvatarConstant(*built, allocator);

        memory::ChainedAllocator readAllocator;
        AvatarConstant* read = readAllocator.Construct<AvatarConstant>();
        ASSERT_TRUE(ReadAvatarConstant(*read, bytes, readAllocator));
        EXPECT_EQ(WriteAvatarConstant(*read, readAllocator), bytes) << "written again, the same bytes";
        EXPECT_EQ(IsHumanAvatar(*read), human);
        bool usable = false;
        std::string warning;
        EXPECT_TRUE(CheckAvatarConstant(*read, error, usable, warning)) << error;
        EXPECT_EQ(usable, human) << warning;

        const Skeleton& skeleton = *read->m_AvatarSkeleton.Get();
        ASSERT_EQ(skeleton.m_NodeCount, description.nodes.size());
        EXPECT_EQ(skeleton.m_IDCount, skeleton.m_NodeCount);
        EXPECT_EQ(skeleton.m_ID.Get()[0], 0u) << "the root's path is empty";
        EXPECT_EQ(skeleton.m_ID.Get()[2], ComputeCRC32("Hips/LeftUpperLeg"));
        EXPECT_EQ(read->m_SkeletonNameIDArray.Get()[2], ComputeCRC32("LeftUpperLeg"));
        EXPECT_EQ(read->m_RootMotionBoneIndex, 1);
        EXPECT_EQ(read->m_DefaultPose.Get()->m_X.Get()[1].t, float4(0, 1, 0, 0));
        const Human& readHuman = *read->m_Human.Get();
        if (human)
        {
            const Skeleton& humanSkeleton = *readHuman.m_Skeleton.Get();
            EXPECT_EQ(readHuman.m_HumanBoneIndex[kHips], 1);
            EXPECT_TRUE(readHuman.m_HasLeftHand);
            EXPECT_GE(readHuman.m_LeftHand.Get()->m_HandBoneIndex[14], 0);
            EXPECT_EQ(read->m_HumanSkeletonIndexCount, humanSkeleton.m_NodeCount);
            EXPECT_NEAR(readHuman.m_RootX.t.y, 1.0f, 0.2f) << "the centre of mass near the hips";
            ExpectRotationIdentity(readHuman.m_RootX.q);
        }
        else
            EXPECT_EQ(readHuman.m_Skeleton.Get()->m_NodeCount, 0u);
    }
}

TEST(KinetraAvatar, TypeTreeNamesTheRecords)
{
    memory::ChainedAllocator allocator;
    AvatarConstant constant;
    TypeTree root;
    TypeTreeBuilder builder(root, 0);
    builder.SetAllocator(&allocator);
    builder.BeginField("m_Avatar", "AvatarConstant", &constant, 0);
    constant.Transfer(builder);
    builder.EndField();
    EXPECT_EQ(root.m_Version, 3);
    const struct
    {
        const char* path;
        const char* type;
    } cases[] = {{"m_AvatarSkeleton", "OffsetPtr"},
                 {"m_AvatarSkeleton.data", "Skeleton"},
                 {"m_AvatarSkeleton.data.m_Node", "vector"},
                 {"m_AvatarSkeleton.data.m_AxesArray.Array.data.m_Limit", "Limit"},
                 {"m_Human.data", "Human"},
                 {"m_Human.data.m_HumanBoneMass", "staticvector"},
                 {"m_Human.data.m_LeftHand.data", "Hand"},
                 {"m_Human.data.m_Handles.Array.data", "Handle"},
                 {"m_Human.data.m_ColliderArray.Array.data", "Collider"},
                 {"m_RootMotionBoneX", "xform"},
                 {"m_RootMotionSkeletonIndexArray", "vector"}};
    for (const auto& c : cases)
    {
        const TypeTree* node = FindTypeTreeChild(root, c.path);
        ASSERT_NE(node, nullptr) << c.path;
        EXPECT_EQ(node->m_Type, c.type) << c.path;
    }
}

TEST(KinetraAvatar, CheckRefusesConstantsThatDoNotHoldTogether)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        const char* name;
        std::function<void(AvatarConstant&)> mutate;
        const char* error;    // expected in the error, or null when the constant passes
        const char* warning;  // expected warning of an unusable human
    } cases[] = {
        {"sound", [](AvatarConstant&) {}, nullptr, nullptr},
        {"ID count", [](AvatarConstant& a) { a.m_AvatarSkeleton.Get()->m_IDCount -= 1; }, "node IDs", nullptr},
        {"later parent", [](AvatarConstant& a) { a.m_AvatarSkeleton.Get()->m_Node.Get()[3].m_ParentId = 5; },
         "not an earlier node", nullptr},
        {"axes index",
         [](AvatarConstant& a) { a.m_Human.Get()->m_Skeleton.Get()->m_Node.Get()[2].m_AxesId = 999; }, "axes",
         nullptr},
        {"bone index", [](AvatarConstant& a) { a.m_Human.Get()->m_HumanBoneIndex[kHead] = 4000; }, "Head", nullptr},
        {"hand index", [](AvatarConstant& a) { a.m_Human.Get()->m_LeftHand.Get()->m_HandBoneIndex[4] = -7; },
         "hand", nullptr},
        {"skeleton index", [](AvatarConstant& a) { a.m_HumanSkeletonIndexArray.Get()[1] = 1000; },
         "index array", nullptr},
        {"reverse index", [](AvatarConstant& a) { a.m_HumanSkeletonReverseIndexArray.Get()[0] = -2; },
         "reverse index array", nullptr},
        {"root motion", [](AvatarConstant& a) { a.m_RootMotionBoneIndex = 500; }, "root-motion node", nullptr},
        {"root motion skeleton index", [](AvatarConstant& a) { a.m_RootMotionSkeletonIndexArray.Get()[0] = 77; },
         "root-motion skeleton index", nullptr},
        {"pose size", [nan](AvatarConstant& a) { a.m_DefaultPose.Get()->m_Count -= 1; }, "default pose", nullptr},
        {"pose float", [nan](AvatarConstant& a) { a.m_AvatarSkeletonPose.Get()->m_X.Get()[2].q.y = nan; },
         "not finite", nullptr},
        {"axes float",
         [nan](AvatarConstant& a) { a.m_Human.Get()->m_Skeleton.Get()->m_AxesArray.Get()[0].m_Length = nan; },
         "not finite", nullptr},
        {"mass float", [nan](AvatarConstant& a) { a.m_Human.Get()->m_HumanBoneMass[3] = nan; }, "mass", nullptr},
        {"setting", [nan](AvatarConstant& a) { a.m_Human.Get()->m_ArmStretch = nan; }, "setting", nullptr},
        {"missing spine", [](AvatarConstant& a) { a.m_Human.Get()->m_HumanBoneIndex[kSpine] = -1; }, nullptr,
         "Spine"},
        {"massless",
         [](AvatarConstant& a) {
             for (int b = 0; b < kHumanBoneCount; ++b)
                 a.m_Human.Get()->m_HumanBoneMass[b] = 0;
         },
         nullptr, "masses"},
    };
    for (const auto& c : cases)
    {
        memory::ChainedAllocator allocator;
        std::string error, warning;
        AvatarConstant* avatar = BuildAvatarConstant(TPoseHumanoid(true), allocator, error);
        ASSERT_NE(avatar, nullptr);
        c.mutate(*avatar);
        bool usable = false;
        const bool accepted = CheckAvatarConstant(*avatar, error, usable, warning);
        EXPECT_EQ(accepted, c.error == nullptr) << c.name << ": " << error;
        if (c.error)
        {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        }
        else
        {
            EXPECT_EQ(usable, c.warning == nullptr) << c.name;
        }
        if (c.warning)
        {
            EXPECT_NE(warning.find(c.warning), std::string::npos) << c.name << ": " << warning;
        }
    }
}
} // namespace kinetratest
