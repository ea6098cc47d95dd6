#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Kinetra/AvatarBuilding.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraHumanFixture.h"
#include "Runtime/Animation/Tests/AnimationTestSupport.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"

namespace
{
SerializeByteArray WriteAvatar(Avatar& avatar)
{
    SerializeByteArray bytes;
    MemoryCacheWriter writer(bytes);
    StreamWriteTransfer transfer;
    transfer.GetCachedWriter().InitWrite(writer);
    avatar.TransferWrite(transfer);
    EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    return bytes;
}

void ReadAvatar(Avatar& avatar, SerializeByteArray& bytes)
{
    MemoryCacheReader reader(bytes);
    StreamReadTransfer transfer;
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    avatar.TransferRead(transfer);
    transfer.GetCachedReader().End();
}

struct AvatarFixture : ::testing::Test
{
    std::vector<Avatar*> avatars;
    void TearDown() override
    {
        for (Avatar* avatar : avatars)
            DeleteObjectNow(avatar);
    }
    Avatar* Make(const char* name)
    {
        Avatar* avatar = CreateObjectFromCode<Avatar>(kMemAnimation);
        avatar->SetName(name);
        avatars.push_back(avatar);
        return avatar;
    }
    // An avatar holding the built T-pose humanoid, changed by mutate before it is written.
    SerializeByteArray BuiltBytes(bool human, std::function<void(kinetra::AvatarConstant&)> mutate = nullptr)
    {
        Avatar* source = Make("Source");
        kinetra::AvatarBuildDescription description = kinetratest::TPoseHumanoid(true);
        description.human = human;
        std::string error;
        kinetra::AvatarConstant* constant = BuildAvatarConstant(description, source->GetAllocator(), error);
        EXPECT_NE(constant, nullptr) << error;
        EXPECT_TRUE(source->SetAsset(constant, {{2u, "b"}, {1u, "a"}}));
        if (mutate)
            mutate(*constant);
        return WriteAvatar(*source);
    }
};
} // namespace

TEST_F(AvatarFixture, AnAvatarNeverReadHasNothing)
{
    Avatar* avatar = Make("Empty");
    EXPECT_EQ(avatar->GetAsset(), nullptr);
    EXPECT_FALSE(avatar->IsHuman());
    EXPECT_FALSE(avatar->HasRootMotion());
    avatar->CheckConsistency();
    EXPECT_EQ(avatar->GetAsset(), nullptr);
}

TEST_F(AvatarFixture, HumanoidAndGenericAvatarsReadBack)
{
    for (bool human : {true, false})
    {
        SerializeByteArray bytes = BuiltBytes(human);
        Avatar* copy = Make("Copy");
        ReadAvatar(*copy, bytes);
        ASSERT_NE(copy->GetAsset(), nullptr);
        EXPECT_EQ(copy->IsHuman(), human);
        EXPECT_TRUE(copy->HasRootMotion());
        EXPECT_EQ(copy->StringFromID(1), "a");
        EXPECT_EQ(copy->StringFromID(2), "b");
        copy->SetName("Source");
        EXPECT_EQ(WriteAvatar(*copy), bytes) << "written again, the same bytes";
    }
}

TEST_F(AvatarFixture, ARepeatedNameKeyKeepsItsFirstString)
{
    SerializeByteArray bytes = BuiltBytes(false);
    // The table ends with key 2, length 1, "b" and padding: name it key 1 as well.
    const uint32_t one = 1;
    std::memcpy(bytes.data() + bytes.size() - 12, &one, 4);
    Avatar* copy = Make("Copy");
    ReadAvatar(*copy, bytes);
    EXPECT_EQ(copy->GetNameTable().size(), 1u);
    EXPECT_EQ(copy->StringFromID(1), "a");
}

TEST_F(AvatarFixture, ConsistencyRebuildsAHumanIndexArrayOfTheWrongLength)
{
    SerializeByteArray bytes = BuiltBytes(true, [](kinetra::AvatarConstant& constant) {
        constant.m_HumanSkeletonIndexCount = 3;
        constant.m_Human.Get()->m_Skeleton.Get()->m_ID.Get()[2] = 12345;  // matches no avatar node
    });
    Avatar* copy = Make("Copy");
    ReadAvatar(*copy, bytes);
    ASSERT_NE(copy->GetAsset(), nullptr);
    copy->CheckConsistency();
    const kinetra::AvatarConstant& constant = *copy->GetAsset();
    const kinetra::Skeleton& humanSkeleton = *constant.m_Human.Get()->m_Skeleton.Get();
    ASSERT_EQ(constant.m_HumanSkeletonIndexCount, humanSkeleton.m_NodeCount);
    EXPECT_EQ(constant.m_HumanSkeletonIndexArray.Get()[0], 0);
    EXPECT_EQ(constant.m_HumanSkeletonIndexArray.Get()[1], 1);
    EXPECT_EQ(constant.m_HumanSkeletonIndexArray.Get()[2], -1);
}

TEST_F(AvatarFixture, BadConstantsAreReportedAndDropped)
{
    {
        SerializeByteArray bytes = BuiltBytes(true, [](kinetra::AvatarConstant& constant) {
            constant.m_Human.Get()->m_HumanBoneIndex[kinetra::kLeftHand] = 9999;
        });
        Avatar* copy = Make("Broken");
        testobjects::ErrorCapture errors;
        ReadAvatar(*copy, bytes);
        EXPECT_EQ(copy->GetAsset(), nullptr);
        EXPECT_FALSE(copy->IsHuman());
        EXPECT_EQ(errors.Count("The Avatar 'Source' does not hold together (human bone LeftHand"), 1u);
    }
    {
        SerializeByteArray bytes = BuiltBytes(true, [](kinetra::AvatarConstant& constant) {
            constant.m_Human.Get()->m_HumanBoneIndex[kinetra::kHead] = -1;
        });
        Avatar* copy = Make("Headless");
        testobjects::ErrorCapture errors;
        ReadAvatar(*copy, bytes);
        EXPECT_NE(copy->GetAsset(), nullptr);
        EXPECT_FALSE(copy->IsHuman()) << "treated as generic";
        EXPECT_EQ(errors.Count("Head is not mapped"), 1u);
    }
    {
        SerializeByteArray bytes = BuiltBytes(true);
        for (size_t cut : {bytes.size() / 3, bytes.size() - 20})
        {
            SerializeByteArray shortened(bytes.begin(), bytes.begin() + long(cut));
            Avatar* copy = Make("Short");
            testobjects::ErrorCapture errors;
            ReadAvatar(*copy, shortened);
            EXPECT_EQ(copy->GetAsset(), nullptr) << cut;
        }
    }
}
