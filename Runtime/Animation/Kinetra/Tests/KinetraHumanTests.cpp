#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Animation/Kinetra/AvatarBuilding.h"
#include "Runtime/Animation/Kinetra/Human.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraHumanFixture.h"
#include "Runtime/Animation/Kinetra/XformMath.h"
#include "Runtime/Utilities/CRC32.h"

namespace kinetratest
{
using namespace kinetra;

namespace
{
void ExpectQuat(const float4& actual, const float4& expected, float tolerance, const char* what = "")
{
    // q and -q are the same rotation.
    const float sign = Dot(actual, expected) < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(actual.x * sign, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y * sign, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z * sign, expected.z, tolerance) << what;
    EXPECT_NEAR(actual.w * sign, expected.w, tolerance) << what;
}

void ExpectVector(const float4& actual, const float4& expected, float tolerance, const char* what = "")
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// A pose with every part set to something distinct.
HumanPose SamplePose()
{
    HumanPose pose;
    pose.m_RootX.t = float4(0.3f, 1.1f, -0.4f, 0);
    pose.m_RootX.q = QuatNormalize(float4(0.1f, 0.3f, -0.2f, 0.9f));
    pose.m_RootX.s = float4(1.5f, 0.8f, 1.2f, 1);
    for (int g = 0; g < kHumanGoalCount; ++g)
    {
        pose.m_GoalArray[g].m_X.t = float4(0.1f * g, -0.2f, 0.05f * g, 0);
        pose.m_GoalArray[g].m_X.q = QuatNormalize(float4(0.2f, -0.1f * g, 0.3f, 0.8f));
        pose.m_GoalArray[g].m_X.s = float4(1.1f, 1.2f, 0.9f, 1);
        pose.m_GoalArray[g].m_WeightT = 0.25f * g;
    }
    for (int i = 0; i < kHumanMuscleCount; ++i)
        pose.m_DoFArray[i] = 0.01f * float(i) - 0.2f;
    for (int i = 0; i < HandPose::kFingerValueCount; ++i)
    {
        pose.m_LeftHandPose.m_DoFArray[i] = 0.03f * float(i);
        pose.m_RightHandPose.m_DoFArray[i] = -0.02f * float(i);
    }
    pose.m_LookAtWeight = float4(0.5f, 0.5f, 0.5f, 0.5f);
    return pose;
}

void ExpectSamePose(const HumanPose& a, const HumanPose& b, float tolerance)
{
    const xform* xa[5] = {&a.m_RootX, &a.m_GoalArray[0].m_X, &a.m_GoalArray[1].m_X, &a.m_GoalArray[2].m_X,
                          &a.m_GoalArray[3].m_X};
    const xform* xb[5] = {&b.m_RootX, &b.m_GoalArray[0].m_X, &b.m_GoalArray[1].m_X, &b.m_GoalArray[2].m_X,
                          &b.m_GoalArray[3].m_X};
    for (int i = 0; i < 5; ++i)
    {
        ExpectVector(xa[i]->t, xb[i]->t, tolerance, "t");
        ExpectQuat(xa[i]->q, xb[i]->q, tolerance, "q");
        ExpectVector(xa[i]->s, xb[i]->s, tolerance, "s");
    }
    for (int i = 0; i < kHumanMuscleCount; ++i)
        EXPECT_NEAR(a.m_DoFArray[i], b.m_DoFArray[i], tolerance) << "muscle " << i;
    for (int i = 0; i < HandPose::kFingerValueCount; ++i)
    {
        EXPECT_NEAR(a.m_LeftHandPose.m_DoFArray[i], b.m_LeftHandPose.m_DoFArray[i], tolerance);
        EXPECT_NEAR(a.m_RightHandPose.m_DoFArray[i], b.m_RightHandPose.m_DoFArray[i], tolerance);
    }
}

// A built humanoid with its poses.
struct Humanoid
{
    memory::ChainedAllocator allocator{4096};
    AvatarBuildDescription description;
    AvatarConstant* avatar = nullptr;
    Human* human = nullptr;
    SkeletonPose* local = nullptr;
    SkeletonPose* global = nullptr;
    SkeletonPose* scratch = nullptr;

    explicit Humanoid(const AvatarBuildDescription& d) : description(d)
    {
        std::string error;
        avatar = BuildAvatarConstant(description, allocator, error);
        EXPECT_NE(avatar, nullptr) << error;
        human = avatar->m_Human.Get();
        local = CreateSkeletonPose(Skeleton(), allocator);
        global = CreateSkeletonPose(Skeleton(), allocator);
        scratch = CreateSkeletonPose(Skeleton(), allocator);
    }
    const kinetra::Skeleton& Skeleton() const { return *human->m_Skeleton.Get(); }
    int32_t Node(int bone) const { return human->m_HumanBoneIndex[bone]; }
    // The default muscle pose on the skeleton with its global pose.
    void Pose(const HumanPose& pose)
    {
        HumanPose destination;
        HumanPoseToSkeletonPose(*human, pose, nullptr, xform(), destination, *local, *global);
        LocalToGlobalPose(Skeleton(), *local, *global);
    }
    const xform& Global(int bone) const { return global->m_X.Get()[Node(bone)]; }
    const xform& Local(int bone) const { return local->m_X.Get()[Node(bone)]; }
};
} // namespace

TEST(KinetraHuman, RecordsTablesAndMasks)
{
    const Human human;
    const float masses[kHumanBoneCount] = {0.145455f, 0.121212f, 0.121212f, 0.048485f, 0.048485f, 0.009697f,
                                           0.009697f, 0.030303f, 0.290909f, 0.012121f, 0.048485f, 0.006061f,
                                           0.006061f, 0.024242f, 0.024242f, 0.018182f, 0.018182f, 0.006061f,
                                           0.006061f, 0.002424f, 0.002424f, 0,         0,         0};
    float sum = 0;
    for (int bone = 0; bone < kHumanBoneCount; ++bone)
    {
        EXPECT_NEAR(human.m_HumanBoneMass[bone], masses[bone], 1e-6f) << HumanBoneName(bone);
        EXPECT_EQ(human.m_HumanBoneIndex[bone], -1);
        sum += human.m_HumanBoneMass[bone];
    }
    EXPECT_NEAR(sum, 1.0f, 1e-6f);
    EXPECT_EQ(human.m_Scale, 1.0f);
    EXPECT_EQ(human.m_ArmStretch, 0.05f);
    EXPECT_STREQ(HumanMuscleName(0), "Spine Front-Back");
    EXPECT_STREQ(HumanMuscleName(51), "Right Hand In-Out");
    EXPECT_STREQ(HumanBoneName(23), "Jaw");
    EXPECT_EQ(GetGoalOrientationOffset(2).x, 0.70710701f);

    HumanPoseMask mask;
    SetFullHumanPoseMask(mask);
    EXPECT_EQ(mask.word0, 0xFFFFFFFFu);
    EXPECT_EQ(mask.word1, (1u << 27) - 1u);
    HumanPoseMask legs;
    for (int bit = 19; bit <= 34; ++bit)
        (bit < 32 ? legs.word0 : legs.word1) |= 1u << (bit % 32);
    EXPECT_TRUE(HumanPoseMaskHasBothLegs(legs));
    HumanPoseMask extra = legs;
    extra.word0 |= 1u;
    extra.word1 |= 1u << 20;
    EXPECT_TRUE(HumanPoseMaskHasBothLegs(extra)) << "bits outside 19-34 do not matter";
    for (int bit : {19, 25, 31, 32, 34})
    {
        HumanPoseMask missing = legs;
        (bit < 32 ? missing.word0 : missing.word1) &= ~(1u << (bit % 32));
        EXPECT_FALSE(HumanPoseMaskHasBothLegs(missing)) << bit;
    }
}

TEST(KinetraHuman, ValueNamesAndIds)
{
    const struct
    {
        int slot;
        const char* name;
    } cases[] = {{0, "MotionT.x"},        {13, "RootQ.w"},           {14, "LeftFootT.x"},
                 {20, "LeftFootQ.w"},     {35, "RightHandT.x"},      {41, "RightHandQ.w"},
                 {42, "Spine Front-Back"}, {93, "Right Hand In-Out"}, {94, "LeftHand.Thumb.1 Stretched"},
                 {97, "LeftHand.Thumb.3 Stretched"}, {133, "RightHand.Little.3 Stretched"}};
    for (const auto& c : cases)
        EXPECT_STREQ(GetHumanValueName(c.slot), c.name) << c.slot;
    const HumanValueID* ids = GetHumanValueIDs();
    std::vector<int> seen(kHumanValueSlotCount, 0);
    for (int i = 0; i < kHumanValueSlotCount; ++i)
    {
        if (i > 0)
        {
            EXPECT_LT(ids[i - 1].id, ids[i].id);
        }
        ASSERT_LT(ids[i].slot, uint32_t(kHumanValueSlotCount));
        ++seen[ids[i].slot];
        EXPECT_EQ(ids[i].id, ComputeCRC32(GetHumanValueName(int(ids[i].slot))));
    }
    for (int count : seen)
        EXPECT_EQ(count, 1);
    EXPECT_EQ(FindHumanValueSlot(ComputeCRC32("MotionT.x", 9)), 0);
    EXPECT_EQ(FindHumanValueSlot(ComputeCRC32("Left Arm Down-Up")), 42 + 36);
    EXPECT_EQ(FindHumanValueSlot(ComputeCRC32("Nothing")), -1);
}

TEST(KinetraHuman, PoseArithmetic)
{
    const HumanPose pose = SamplePose();
    HumanPose difference = pose;
    SubtractHumanPoses(difference, pose, difference);
    HumanPose cleared;
    ExpectSamePose(difference, cleared, 1e-5f);

    HumanPose sum;
    AddHumanPoses(sum, pose, cleared);
    ExpectSamePose(sum, pose, 1e-5f);

    HumanPose mirrored = pose;
    MirrorHumanPose(mirrored);
    EXPECT_EQ(mirrored.m_DoFArray[18], pose.m_DoFArray[26]);
    EXPECT_EQ(mirrored.m_DoFArray[1], -pose.m_DoFArray[1]);
    EXPECT_EQ(mirrored.m_RootX.t.x, -pose.m_RootX.t.x);
    EXPECT_EQ(mirrored.m_GoalArray[0].m_WeightT, pose.m_GoalArray[0].m_WeightT) << "weights are not exchanged";
    const float4 q = pose.m_GoalArray[1].m_X.q;
    ExpectQuat(mirrored.m_GoalArray[0].m_X.q, float4(q.z, q.w, q.x, q.y), 1e-6f, "mirrored foot goal");
    MirrorHumanPose(mirrored);
    ExpectSamePose(mirrored, pose, 1e-5f);

    HumanPose weighted;
    WeightHumanPose(weighted, pose, 1.0f);
    ExpectSamePose(weighted, pose, 1e-5f);
    WeightHumanPose(weighted, pose, 0.0f);
    EXPECT_EQ(weighted.m_RootX.t, float4(0, 0, 0, 0));
    EXPECT_EQ(weighted.m_RootX.q, float4(0, 0, 0, 1));
    EXPECT_EQ(weighted.m_RootX.s, float4(1, 1, 1, 1));
    EXPECT_EQ(weighted.m_DoFArray[3], 0.0f);

    HumanPose masked = pose;
    CopyHumanPoseMasked(masked, pose, HumanPoseMask());
    ExpectSamePose(masked, cleared, 0);
    EXPECT_EQ(masked.m_GoalArray[3].m_WeightT, pose.m_GoalArray[3].m_WeightT);
    EXPECT_EQ(masked.m_LookAtWeight, pose.m_LookAtWeight);
}

TEST(KinetraHuman, PoseBlending)
{
    HumanPose a = SamplePose(), b = SamplePose();
    b.m_RootX.q = Scale(a.m_RootX.q, -1.0f);
    const HumanPose* inputs[2] = {&a, &b};
    const float weights[2] = {0.5f, 0.5f};
    HumanPose blended;
    BlendHumanPoses(blended, inputs, weights, 2);
    ExpectQuat(blended.m_RootX.q, a.m_RootX.q, 1e-5f, "q and -q blend to q");

    const float half[1] = {0.5f};
    BlendHumanPoses(blended, inputs, half, 1);
    EXPECT_NEAR(blended.m_DoFArray[10], 0.5f * a.m_DoFArray[10], 1e-6f);
    ExpectQuat(blended.m_RootX.q, QuatNormalize(Add(Scale(a.m_RootX.q, 0.5f), float4(0, 0, 0, 0.5f))), 1e-6f);
    EXPECT_NEAR(blended.m_RootX.s.x, std::sqrt(1.5f), 1e-6f);

    HumanPoseMask full;
    SetFullHumanPoseMask(full);
    const struct
    {
        float weight, expected;
    } scales[] = {{0.25f, 1.7553f}, {0.75f, -1.7559f}};
    for (const auto& c : scales)
    {
        HumanPose d, s;
        d.m_RootX.s.x = 1.755f;
        s.m_RootX.s.x = -1.7562f;
        BlendHumanPoseOverride(d, s, c.weight, full);
        EXPECT_NEAR(d.m_RootX.s.x, c.expected, 1e-4f) << c.weight;
    }

    HumanPose d = SamplePose(), s = SamplePose();
    s.m_DoFArray[0] = 1.0f;
    HumanPoseMask noRoot = full;
    noRoot.word0 &= ~1u;
    const xform rootBefore = d.m_RootX;
    BlendHumanPoseOverride(d, s, 1.0f, noRoot);
    EXPECT_EQ(d.m_RootX, rootBefore);
    EXPECT_EQ(d.m_DoFArray[0], 1.0f);
    HumanPose unchanged = d;
    BlendHumanPoseOverride(d, s, 0.0f, full);
    ExpectSamePose(d, unchanged, 0);
    BlendHumanPoseAdditive(d, HumanPose(), 0.7f, full);
    ExpectSamePose(d, unchanged, 1e-6f);
}

TEST(KinetraHuman, MuscleFoldingAndBodyFrame)
{
    Human human;
    for (int bone = 0; bone < kHumanBoneCount; ++bone)
        human.m_HumanBoneIndex[bone] = bone;
    HumanPose pose;
    FoldMissingBoneMuscles(human, pose);
    pose.m_DoFArray[6] = 0.2f;
    pose.m_DoFArray[7] = 0.1f;
    pose.m_DoFArray[8] = -0.3f;
    pose.m_DoFArray[9] = 0.1f;
    pose.m_DoFArray[34] = 1.0f;
    HumanPose allMapped = pose;
    FoldMissingBoneMuscles(human, allMapped);
    ExpectSamePose(allMapped, pose, 0);

    human.m_HumanBoneIndex[kNeck] = -1;
    human.m_HumanBoneIndex[kLeftShoulder] = -1;
    FoldMissingBoneMuscles(human, pose);
    EXPECT_NEAR(pose.m_DoFArray[9], 0.3f, 1e-6f);
    EXPECT_NEAR(pose.m_DoFArray[10], 0.1f, 1e-6f);
    EXPECT_NEAR(pose.m_DoFArray[11], -0.3f, 1e-6f);
    EXPECT_EQ(pose.m_DoFArray[6], 0.0f);
    EXPECT_NEAR(pose.m_DoFArray[36], 0.15f, 1e-6f);
    EXPECT_EQ(pose.m_DoFArray[34], 0.0f);

    Humanoid body(TPoseHumanoid());
    body.Pose(HumanPose());
    ExpectQuat(ComputeBodyRotation(*body.human, *body.global), float4(0, 0, 0, 1), 1e-5f, "body facing +z");
    SkeletonPose& global = *body.global;
    for (uint32_t i = 0; i < global.m_Count; ++i)
        global.m_X.Get()[i].t = float4(0.5f, 2.0f, -1.0f, 0);
    xform root;
    ComputeHumanRootX(root, *body.human, global);
    ExpectVector(root.t, float4(0.5f, 2.0f, -1.0f, 0), 1e-5f, "all bones at one point");
}

TEST(KinetraHuman, LimbTwistSharesTwistWithChild)
{
    // Node 0 root, 1 the forearm (type 1, limits ±2), 2 the hand.
    Node nodes[3] = {{-1, -1}, {0, 0}, {1, 1}};
    uint32_t ids[3] = {1, 2, 3};
    Axes axes[2];
    for (Axes& a : axes)
    {
        a.m_Type = 1;
        a.m_Limit.m_Min = float4(-2, -2, -2, 0);
        a.m_Limit.m_Max = float4(2, 2, 2, 0);
    }
    Skeleton skeleton;
    skeleton.m_NodeCount = skeleton.m_IDCount = 3;
    skeleton.m_Node.Set(nodes);
    skeleton.m_ID.Set(ids);
    skeleton.m_AxesCount = 2;
    skeleton.m_AxesArray.Set(axes);
    Human human;
    human.m_Skeleton.Set(&skeleton);
    human.m_HumanBoneIndex[kLeftLowerArm] = 1;
    human.m_HumanBoneIndex[kLeftHand] = 2;

    const float4 swing = QuatAxisAngle(float4(0, 0.6f, 0.8f, 0), 0.7f);
    const float4 twist = QuatAxisAngle(float4(1, 0, 0, 0), 1.0f);
    const float4 hand = QuatNormalize(float4(0.1f, 0.2f, 0.0f, 0.97f));
    const struct
    {
        float weight;
        float4 expected;
    } cases[] = {{1.0f, float4(0.4504f, 0.3121f, 0.1421f, 0.8244f)},
                 {0.5f, float4(0.2324f, 0.2672f, 0.2149f, 0.9102f)},
                 {0.0f, float4(0, 0.2057f, 0.2743f, 0.9394f)}};
    for (const auto& c : cases)
    {
        xform localX[3], scratchX[3];
        localX[1].t = float4(0.3f, 0, 0, 0);
        localX[1].q = QuatMul(swing, twist);
        localX[2].t = float4(0.25f, 0, 0, 0);
        localX[2].q = hand;
        SkeletonPose local, scratch;
        local.m_Count = scratch.m_Count = 3;
        local.m_X.Set(localX);
        scratch.m_X.Set(scratchX);
        const float4 before = QuatMul(localX[1].q, localX[2].q);
        ShareBoneTwistWithChild(human, local, scratch, kLeftLowerArm, kLeftHand,
                                float4(c.weight, c.weight, c.weight, c.weight));
        ExpectQuat(localX[1].q, c.expected, 1e-4f, "bone");
        ExpectQuat(QuatMul(localX[1].q, localX[2].q), before, 1e-5f, "hand relative to the bone's parent");
        EXPECT_EQ(localX[1].t, float4(0.3f, 0, 0, 0));
    }
}

TEST(KinetraHuman, AimRotationAndViewCone)
{
    const float4 zero(0, 0, 0, 0);
    const struct
    {
        float weight;
        float4 expected;
    } aims[] = {{1.0f, float4(-0.2887f, 0.2887f, 0.2887f, 0.866f)},
                {0.5f, float4(-0.1601f, 0.1601f, 0.1601f, 0.9608f)},
                {0.0f, float4(0, 0, 0, 1)}};
    for (const auto& c : aims)
        ExpectQuat(ComputeAimRotation(zero, float4(0, 0, 1, 0), float4(0, 0, 0, 1), float4(0, 1, 0, 0),
                                      float4(1, 0, 1, 0), float4(c.weight, c.weight, c.weight, c.weight)),
                   c.expected, 1e-4f);
    ExpectQuat(ComputeAimRotation(zero, zero, float4(0, 0, 0, 1), float4(0, 1, 0, 0), float4(0, 2, 0, 0),
                                  float4(1, 1, 1, 1)),
               float4(0, 0, 0, 1), 0, "an opposite aim turns nothing");

    const struct
    {
        float cone, degrees, expectedDegrees, expectedDistance;
    } cones[] = {{0.5f, 60, 60, 2},          {0.5f, 80, 80, 2},         {0.5f, 120, 75.16f, 2.0092f},
                 {0.5f, 179, 1.43f, 1.9717f}, {1.0f, 30, 26.57f, 2.2361f}, {1.0f, 90, 45, 2.8284f},
                 {0.25f, 150, 112.89f, 1.6523f}};
    for (const auto& c : cones)
    {
        const float angle = c.degrees * 0.017453292f;
        const float4 target(2 * std::sin(angle), -2 * std::cos(angle), 0, 0);
        const float4 held = ApplyLookAtCone(zero, float4(0, 0, 0, 1), target, c.cone);
        const float distance = Length3(held);
        EXPECT_NEAR(distance, c.expectedDistance, 1e-3f) << c.degrees;
        EXPECT_NEAR(std::acos(-held.y / distance) / 0.017453292f, c.expectedDegrees, 0.01f) << c.degrees;
    }
}

TEST(KinetraHuman, HumanPoseToSkeletonPoseDefault)
{
    Humanoid body(TPoseHumanoid());
    HumanPose destination;
    HumanPoseToSkeletonPose(*body.human, HumanPose(), nullptr, xform(), destination, *body.local, *body.global);
    EXPECT_EQ(destination.m_RootX, xform());
    EXPECT_EQ(body.local->m_X.Get()[0], xform());
    const kinetra::Skeleton& skeleton = body.Skeleton();
    for (int goal = 0; goal < kHumanGoalCount; ++goal)
    {
        const xform& x = destination.m_GoalArray[goal].m_X;
        ExpectQuat(x.q, float4(0, 0, 0, 1), 0);
        if (goal < 2)
        {
            const float length = GetNodeAxes(skeleton, body.Node(kLeftFoot + goal))->m_Length;
            EXPECT_NEAR(length, std::sqrt(0.05f * 0.05f + 0.15f * 0.15f), 1e-6f);
            ExpectVector(x.t, float4(-length, 0, 0, 0), 1e-6f, "foot goal");
        }
        else
            ExpectVector(x.t, float4(0, 0, 0, 0), 0, "hand goal");
    }
    // Zero muscles give the default pose back, the hips re-seated on the body frame.
    LocalToGlobalPose(skeleton, *body.local, *body.global);
    xform frame;
    ComputeHumanRootX(frame, *body.human, *body.global);
    ExpectVector(frame.t, float4(0, 0, 0, 0), 1e-5f, "body frame on the root");
    const xform* reference = body.human->m_SkeletonPose.Get()->m_X.Get();
    for (int bone = 1; bone < kHumanBoneCount; ++bone)
        if (body.Node(bone) >= 0)
            ExpectQuat(body.Local(bone).q, reference[body.Node(bone)].q, 1e-5f, HumanBoneName(bone));
}

TEST(KinetraHuman, MusclesDriveOnlyTheirBone)
{
    Humanoid body(TPoseHumanoid());
    std::vector<xform> before(body.local->m_Count);
    CopySkeletonPose(*body.human->m_SkeletonPose.Get(), *body.local);
    ApplyHumanPoseMuscles(*body.human, HumanPose(), *body.local);
    for (uint32_t i = 0; i < body.local->m_Count; ++i)
        before[i] = body.local->m_X.Get()[i];
    HumanPose pose;
    pose.m_DoFArray[36] = 0.6f;
    ApplyHumanPoseMuscles(*body.human, pose, *body.local);
    for (uint32_t i = 0; i < body.local->m_Count; ++i)
    {
        const bool upperArm = int32_t(i) == body.Node(kLeftUpperArm);
        EXPECT_EQ(body.local->m_X.Get()[i].q == before[i].q, !upperArm) << "node " << i;
        EXPECT_EQ(body.local->m_X.Get()[i].t, before[i].t);
    }
}

TEST(KinetraHuman, HandGoalIK)
{
    Humanoid body(TPoseHumanoid());
    body.Pose(HumanPose());
    const float4 shoulder = body.Global(kLeftUpperArm).t;
    const float4 reachable = Add(shoulder, Scale(Normalize3(float4(-1, -1, 0.5f, 0)), 0.4f));
    const float4 farAway = Add(shoulder, float4(-0.5f, -1.0f, 0.2f, 0));

    HumanPose pose;
    pose.m_GoalArray[2].m_X.t = reachable;
    pose.m_GoalArray[2].m_WeightT = 1.0f;
    SolveHumanIK(*body.human, pose, *body.local, *body.global, *body.scratch);
    LocalToGlobalPose(body.Skeleton(), *body.local, *body.global);
    ExpectVector(body.Global(kLeftHand).t, reachable, 1e-4f, "reachable goal");

    body.Pose(HumanPose());
    pose.m_GoalArray[2].m_X.t = farAway;
    pose.m_GoalArray[2].m_WeightT = 1.3f;
    SolveHumanIK(*body.human, pose, *body.local, *body.global, *body.scratch);
    LocalToGlobalPose(body.Skeleton(), *body.local, *body.global);
    const float4 arm = Sub(body.Global(kLeftHand).t, body.Global(kLeftUpperArm).t);
    const float4 toGoal = Sub(farAway, body.Global(kLeftUpperArm).t);
    EXPECT_NEAR(Dot3(Normalize3(arm), Normalize3(toGoal)), 1.0f, 1e-5f) << "the arm points at the goal";
    EXPECT_NEAR(Length3(arm), 0.55f * 1.05f, 1e-4f) << "straight and stretched by the full arm stretch";

    body.Pose(HumanPose());
    HumanPose turn;
    turn.m_GoalArray[2].m_X.q = QuatNormalize(float4(0.2f, 0.5f, -0.1f, 0.8f));
    turn.m_GoalArray[2].m_WeightR = 1.0f;
    SolveHumanIK(*body.human, turn, *body.local, *body.global, *body.scratch);
    LocalToGlobalPose(body.Skeleton(), *body.local, *body.global);
    float4 handRotation;
    ApplyNodePostRotation(handRotation, *body.human, body.Node(kLeftHand), body.Global(kLeftHand).q);
    ExpectQuat(handRotation, turn.m_GoalArray[2].m_X.q, 1e-4f, "goal rotation");

    body.Pose(HumanPose());
    std::vector<xform> before(body.local->m_X.Get(), body.local->m_X.Get() + body.local->m_Count);
    HumanPose idle;
    idle.m_LookAtPosition = float4(1, 2, 3, 0);
    idle.m_GoalArray[0].m_X.t = float4(1, 0, 0, 0);
    idle.m_GoalArray[1].m_WeightT = -1.0f;
    SolveHumanIK(*body.human, idle, *body.local, *body.global, *body.scratch);
    for (uint32_t i = 0; i < body.local->m_Count; ++i)
        EXPECT_EQ(body.local->m_X.Get()[i], before[i]) << "all weights 0 change nothing, node " << i;
}

TEST(KinetraSkeleton, IndexMapsChainsAndCopies)
{
    Node nodesA[3], nodesB[2];
    uint32_t idsA[3] = {5, 7, 9}, idsB[2] = {9, 5};
    Skeleton a, b;
    a.m_NodeCount = 3;
    a.m_Node.Set(nodesA);
    a.m_ID.Set(idsA);
    b.m_NodeCount = 2;
    b.m_Node.Set(nodesB);
    b.m_ID.Set(idsB);
    int32_t map[3], inverse[2];
    BuildSkeletonIndexMap(map, a, b);
    EXPECT_EQ(std::vector<int32_t>(map, map + 3), (std::vector<int32_t>{1, -1, 0}));
    InvertSkeletonIndexMap(inverse, map, a, b);
    EXPECT_EQ(std::vector<int32_t>(inverse, inverse + 2), (std::vector<int32_t>{2, 0}));

    // root -> 1 -> 2 -> 3 and 1 -> 4.
    Node chainNodes[5] = {{-1, -1}, {0, -1}, {1, -1}, {2, -1}, {1, -1}};
    Skeleton chain;
    chain.m_NodeCount = 5;
    chain.m_Node.Set(chainNodes);
    xform localX[5], globalX[5];
    for (int i = 0; i < 5; ++i)
    {
        localX[i].t = float4(1, 0, 0, 0);
        globalX[i].t = float4(-7, -7, -7, 0);
    }
    globalX[0] = xform();
    globalX[0].s = float4(2, 2, 2, 1);
    SkeletonPose local, global;
    local.m_Count = global.m_Count = 5;
    local.m_X.Set(localX);
    global.m_X.Set(globalX);
    LocalToGlobalChain(chain, local, global, 3, 1);
    EXPECT_EQ(globalX[0].t, float4(0, 0, 0, 0)) << "node 0 is above the stop node";
    EXPECT_EQ(globalX[4].t, float4(-7, -7, -7, 0)) << "node 4 is off the chain";
    ExpectVector(globalX[1].t, float4(2, 0, 0, 0), 0);
    ExpectVector(globalX[3].t, float4(6, 0, 0, 0), 0);
    GlobalToLocalChain(chain, global, local, 1, 1);
    ExpectVector(localX[1].t, float4(1, 0, 0, 0), 0, "parent scale 2 halves the translation");
    EXPECT_EQ(localX[1].s.x, 1.0f);

    memory::ChainedAllocator allocator;
    Skeleton empty;
    SkeletonPose* none = CreateSkeletonPose(empty, allocator);
    EXPECT_TRUE(none->m_X.IsNull());
    SkeletonPose* ten = CreateSkeletonPose(chain, allocator);
    EXPECT_EQ(ten->m_Count, 5u);
    EXPECT_EQ(ten->m_X.Get()[4], xform());
    CopySkeletonPose(local, *none);
}

TEST(KinetraSkeleton, NodeDoFConversion)
{
    Node nodes[2] = {{-1, -1}, {0, 0}};
    Axes axes[1];
    Skeleton skeleton;
    skeleton.m_NodeCount = 2;
    skeleton.m_Node.Set(nodes);
    skeleton.m_AxesCount = 1;
    skeleton.m_AxesArray.Set(axes);
    xform x[2];
    SkeletonPose pose;
    pose.m_Count = 2;
    pose.m_X.Set(x);
    for (uint32_t type : {1u, 2u, 3u, 4u})
    {
        axes[0] = Axes();
        axes[0].m_Type = type;
        axes[0].m_Limit.m_Min = float4(-1, -1, -1, 0);
        axes[0].m_Limit.m_Max = float4(1, 1, 1, 0);
        SetNodeDoF(skeleton, pose, float4(0.5f, 0, 0, 0), 1);
        ExpectQuat(x[1].q, float4(0.2474f, 0, 0, 0.9689f), 1e-4f, "0.5 rad about X");
        SetNodeDoF(skeleton, pose, float4(1, 0, 0, 0), 1);
        ExpectQuat(x[1].q, float4(0.4794f, 0, 0, 0.8776f), 1e-4f, "1 rad about X");
        SetNodeDoF(skeleton, pose, float4(0.3f, -0.2f, 0.4f, 0), 1);
        float4 back;
        GetNodeDoF(back, skeleton, pose, 1);
        ExpectVector(back, float4(0.3f, -0.2f, 0.4f, 0), 1e-4f, "round trip");
    }
    axes[0].m_Type = 1;
    axes[0].m_Limit.m_Min = float4(-2, 0, 0, 0);
    axes[0].m_Limit.m_Max = float4(3, 0, 0, 0);
    SetNodeDoF(skeleton, pose, float4(0.5f, 0, 0, 0), 1);
    ExpectQuat(x[1].q, QuatAxisAngle(float4(1, 0, 0, 0), 1.5f), 1e-4f, "limit 3: 1.5 rad");
    SetNodeDoF(skeleton, pose, float4(-0.5f, 0, 0, 0), 1);
    ExpectQuat(x[1].q, QuatAxisAngle(float4(1, 0, 0, 0), -1.0f), 1e-4f, "limit -2: -1 rad");
    axes[0].m_Sgn.x = -1;
    SetNodeDoF(skeleton, pose, float4(-0.5f, 0, 0, 0), 1);
    ExpectQuat(x[1].q, QuatAxisAngle(float4(1, 0, 0, 0), 1.0f), 1e-4f, "negative sign inverts");

    SetNodeDoF(skeleton, pose, float4(1, 2, 3, 4), 0);
    ExpectQuat(x[0].q, float4(0.2582f, 0.5164f, 0.7746f, 0.2582f), 1e-4f, "no axes");
    x[0].q = float4(0.2f, 0.3f, 0.1f, 0.9f);
    float4 dof;
    GetNodeDoF(dof, skeleton, pose, 0);
    ExpectVector(dof, float4(0.2222f, 0.3333f, 0.1111f, 0), 1e-4f);

    axes[0] = Axes();
    axes[0].m_Type = 3;
    axes[0].m_Limit.m_Min = float4(-1, -1, -1, 0);
    axes[0].m_Limit.m_Max = float4(1, 1, 1, 0);
    const float halfPi = 1.5707964f;
    x[1].q = QuatMul(QuatMul(QuatAxisAngle(float4(0, 0, 1, 0), 0.2f), QuatAxisAngle(float4(0, 1, 0, 0), -halfPi)),
                     QuatAxisAngle(float4(1, 0, 0, 0), 0.3f));
    GetNodeDoF(dof, skeleton, pose, 1);
    ExpectVector(dof, float4(0.5f, -halfPi, 0, 0), 1e-3f, "gimbal lock at -pi/2");
    axes[0].m_Type = 4;
    x[1].q = float4(1, 0, 0, 0);
    GetNodeDoF(dof, skeleton, pose, 1);
    EXPECT_NEAR(dof.x, 3.14159f, 1e-4f);

    // A node swung away gets its X axis back and keeps its twist; an opposite axis turns half about a perpendicular.
    axes[0] = Axes();
    const float4 reference = QuatAxisAngle(float4(0, 0, 1, 0), 0.4f);
    float4 rotation = QuatMul(QuatAxisAngle(float4(0, 1, 0, 0), 0.9f), QuatAxisAngle(float4(1, 0, 0, 0), 0.3f));
    AlignNodeAxis(skeleton, reference, rotation, 1);
    ExpectVector(QuatRotate(rotation, float4(1, 0, 0, 0)), QuatRotate(reference, float4(1, 0, 0, 0)), 1e-5f);
    float4 opposite = QuatAxisAngle(float4(0, 0, 1, 0), 3.14159265f);
    AlignNodeAxis(skeleton, float4(0, 0, 0, 1), opposite, 1);
    ExpectVector(QuatRotate(opposite, float4(1, 0, 0, 0)), float4(1, 0, 0, 0), 1e-5f);
}

TEST(KinetraSkeleton, LimbStretch)
{
    Node nodes[3] = {{-1, -1}, {0, -1}, {1, -1}};
    Skeleton skeleton;
    skeleton.m_NodeCount = 3;
    skeleton.m_Node.Set(nodes);
    const struct
    {
        float stretch, distance, k;
    } cases[] = {{0.2f, 1.8f, 1.0125f}, {0.2f, 2.0f, 1.05f}, {0.2f, 2.2f, 1.1125f}, {0.2f, 2.4f, 1.2f},
                 {0.2f, 3.0f, 1.2f},    {0.1f, 1.8f, 1.0f},  {0.1f, 2.0f, 1.025f},  {0.1f, 2.2f, 1.1f}};
    for (const auto& c : cases)
    {
        xform localX[3], globalX[3];
        localX[1].t = localX[2].t = float4(1, 0, 0, 0);
        SkeletonPose local, global;
        local.m_Count = global.m_Count = 3;
        local.m_X.Set(localX);
        global.m_X.Set(globalX);
        LocalToGlobalPose(skeleton, local, global);
        StretchLimb(skeleton, 0, 1, 2, float4(c.distance, 0, 0, 0), c.stretch, local, global);
        EXPECT_NEAR(localX[1].t.x, c.k, 1e-5f) << c.stretch << " " << c.distance;
        EXPECT_NEAR(localX[2].t.x, c.k, 1e-5f);
    }
}
} // namespace kinetratest
