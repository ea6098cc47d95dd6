#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/ClipConstant.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"

// The humanoid description: one fixed body vocabulary (24 bones, 52 muscles, 4 limb goals, two hands of five fingers
// with four values each) mapped onto an avatar's skeleton, and the operations on poses expressed in it.
namespace kinetra
{
enum HumanBone
{
    kHips, kLeftUpperLeg, kRightUpperLeg, kLeftLowerLeg, kRightLowerLeg, kLeftFoot, kRightFoot, kSpine, kChest, kNeck,
    kHead, kLeftShoulder, kRightShoulder, kLeftUpperArm, kRightUpperArm, kLeftLowerArm, kRightLowerArm, kLeftHand,
    kRightHand, kLeftToes, kRightToes, kLeftEye, kRightEye, kJaw, kHumanBoneCount
};
enum
{
    kHumanMuscleCount = 52,
    kHumanGoalCount = 4,
    kFingerCount = 5,
    kFingerDoFCount = 4,
    kHandBoneCount = 15,
    kHumanValueSlotCount = 134
};

// Finger phalanges, finger-major (entry = finger × 3 + phalanx, phalanx 0 nearest the palm), -1 where absent.
struct Hand
{
    Hand();
    StaticArray<int32_t, kHandBoneCount> m_HandBoneIndex;
    static const char* GetTypeString() { return "Hand"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferStaticArray(transfer, m_HandBoneIndex, "m_HandBoneIndex");
    }
};

struct Handle
{
    xform m_X;
    uint32_t m_ParentHumanIndex = 0xFFFFFFFFu;
    uint32_t m_ID = 0xFFFFFFFFu;
    static const char* GetTypeString() { return "Handle"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_X, "m_X");
        transfer.Transfer(m_ParentHumanIndex, "m_ParentHumanIndex");
        transfer.Transfer(m_ID, "m_ID");
    }
};

// A body collider of the description (carried, not simulated here).
struct Collider
{
    xform m_X;
    uint32_t m_Type = 1;
    uint32_t m_XMotionType = 0;
    uint32_t m_YMotionType = 0;
    uint32_t m_ZMotionType = 0;
    float m_MinLimitX = 0;
    float m_MaxLimitX = 0;
    float m_MaxLimitY = 0;
    float m_MaxLimitZ = 0;
    static const char* GetTypeString() { return "Collider"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_X, "m_X");
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_XMotionType, "m_XMotionType");
        transfer.Transfer(m_YMotionType, "m_YMotionType");
        transfer.Transfer(m_ZMotionType, "m_ZMotionType");
        transfer.Transfer(m_MinLimitX, "m_MinLimitX");
        transfer.Transfer(m_MaxLimitX, "m_MaxLimitX");
        transfer.Transfer(m_MaxLimitY, "m_MaxLimitY");
        transfer.Transfer(m_MaxLimitZ, "m_MaxLimitZ");
    }
};

struct Human
{
    Human();
    xform m_RootX;
    OffsetPtr<Skeleton> m_Skeleton;
    OffsetPtr<SkeletonPose> m_SkeletonPose;
    OffsetPtr<Hand> m_LeftHand;
    OffsetPtr<Hand> m_RightHand;
    uint32_t m_HandlesCount = 0;
    OffsetPtr<Handle> m_Handles;
    uint32_t m_ColliderCount = 0;
    OffsetPtr<Collider> m_ColliderArray;
    StaticArray<int32_t, kHumanBoneCount> m_HumanBoneIndex;
    StaticArray<float, kHumanBoneCount> m_HumanBoneMass;
    StaticArray<int32_t, kHumanBoneCount> m_ColliderIndex;
    float m_Scale = 1.0f;
    float m_ArmTwist = 0.5f;
    float m_ForeArmTwist = 0.5f;
    float m_UpperLegTwist = 0.5f;
    float m_LegTwist = 0.5f;
    float m_ArmStretch = 0.05f;
    float m_LegStretch = 0.05f;
    float m_FeetSpacing = 0.0f;
    bool m_HasLeftHand = false;
    bool m_HasRightHand = false;
    static const char* GetTypeString() { return "Human"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_RootX, "m_RootX");
        TransferOffsetPtr(transfer, m_Skeleton, "m_Skeleton");
        TransferOffsetPtr(transfer, m_SkeletonPose, "m_SkeletonPose");
        TransferOffsetPtr(transfer, m_LeftHand, "m_LeftHand");
        TransferOffsetPtr(transfer, m_RightHand, "m_RightHand");
        TransferBlobArray(transfer, m_Handles, m_HandlesCount, "m_Handles");
        TransferBlobArray(transfer, m_ColliderArray, m_ColliderCount, "m_ColliderArray");
        TransferStaticArray(transfer, m_HumanBoneIndex, "m_HumanBoneIndex");
        TransferStaticArray(transfer, m_HumanBoneMass, "m_HumanBoneMass");
        TransferStaticArray(transfer, m_ColliderIndex, "m_ColliderIndex");
        transfer.Transfer(m_Scale, "m_Scale");
        transfer.Transfer(m_ArmTwist, "m_ArmTwist");
        transfer.Transfer(m_ForeArmTwist, "m_ForeArmTwist");
        transfer.Transfer(m_UpperLegTwist, "m_UpperLegTwist");
        transfer.Transfer(m_LegTwist, "m_LegTwist");
        transfer.Transfer(m_ArmStretch, "m_ArmStretch");
        transfer.Transfer(m_LegStretch, "m_LegStretch");
        transfer.Transfer(m_FeetSpacing, "m_FeetSpacing");
        transfer.Transfer(m_HasLeftHand, "m_HasLeftHand");
        transfer.Transfer(m_HasRightHand, "m_HasRightHand");
        transfer.Align();
    }
};

// Names and fixed tables. Indices are the caller's to keep in range.
const char* HumanBoneName(int bone);
const char* HumanMuscleName(int muscle);
const char* GetFingerName(int finger);
const char* GetFingerDoFName(int dof);
// The muscle driving axis (0 X, 1 Y, 2 Z) of a bone's joint, -1 for none.
int HumanBoneMuscle(int bone, int axis);
// Goal chains: the goal bone and the top, middle and end bones of its limb.
int HumanGoalBone(int goal);
void HumanGoalChain(int goal, int chain[3]);
float4 GetGoalOrientationOffset(int goal);

void SetFullHumanPoseMask(HumanPoseMask& mask);
bool HumanPoseMaskHasBothLegs(const HumanPoseMask& mask);
inline bool HumanPoseMaskBit(const HumanPoseMask& mask, int bit)
{
    return ((bit < 32 ? mask.word0 >> bit : mask.word1 >> (bit - 32)) & 1u) != 0;
}

// The 134 human value slots: their names (built once, process-wide) and the (slot, CRC-32 of the name) pairs sorted
// by id. InitializeHumanValueNames is idempotent.
void InitializeHumanValueNames();
const char* GetHumanValueName(int slot);
struct HumanValueID
{
    uint32_t slot;
    uint32_t id;
};
const HumanValueID* GetHumanValueIDs();
// The slot whose name has this CRC-32, or -1.
int FindHumanValueSlot(uint32_t id);

// Hand poses and hand bones.
void ResetHandBoneIndices(Hand& hand);
void InitHandPose(HandPose& pose);
void CopyHandPoseDoF(const HandPose& source, HandPose& destination);
void HandPoseToSkeletonPose(const Hand& hand, const Skeleton& skeleton, const HandPose& pose, SkeletonPose& skeletonPose);

// Pose arithmetic: root, goal transforms, muscles and finger values only.
void CopyHumanPose(HumanPose& destination, const HumanPose& source, bool musclesOnly);
void CopyHumanPoseMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask);
void ClearHumanPose(HumanPose& pose);
void AddHumanPoses(HumanPose& destination, const HumanPose& a, const HumanPose& b);
void SubtractHumanPoses(HumanPose& destination, const HumanPose& a, const HumanPose& b);
void WeightHumanPose(HumanPose& destination, const HumanPose& source, float weight);
void MirrorHumanPose(HumanPose& pose);
void BlendHumanPoses(HumanPose& destination, const HumanPose* const* poses, const float* weights, uint32_t count);
void BlendHumanPoseOverride(HumanPose& destination, const HumanPose& source, float weight, const HumanPoseMask& mask);
void BlendHumanPoseAdditive(HumanPose& destination, const HumanPose& source, float weight, const HumanPoseMask& mask);

// Body frame and muscles.
float4 ComputeBoneMassCentre(const Human& human, const SkeletonPose& global, int bone);
float4 ComputeBodyRotation(const Human& human, const SkeletonPose& global);
void ComputeHumanRootX(xform& root, const Human& human, const SkeletonPose& global);
void FoldMissingBoneMuscles(const Human& human, HumanPose& pose);
void ApplyBoneMuscles(const Human& human, const HumanPose& pose, SkeletonPose& local, int bone);
void ApplyHumanPoseMuscles(const Human& human, const HumanPose& pose, SkeletonPose& local);
void ApplyNodePostRotation(float4& result, const Human& human, int32_t node, const float4& q);
void RemoveNodePostRotation(float4& result, const Human& human, int32_t node, const float4& q);

// Limb twist.
void DistributeLimbTwist(const Human& human, SkeletonPose& local, SkeletonPose& scratch);
void ShareBoneTwistWithChild(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int bone, int childBone,
                             const float4& weight);
void SetGoalRotation(const Human& human, const float4& rotation, int goal, SkeletonPose& local,
                     const SkeletonPose& global, SkeletonPose& scratch);
void TransferEndTwistToMiddle(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int middleBone,
                              int endBone);

// Look-at and goal IK, then the muscle pose onto the skeleton.
float4 ComputeAimRotation(const float4& pivot, const float4& origin, const float4& look, const float4& backAxis,
                          const float4& target, const float4& weight);
// The look-at target held inside the view cone of weight coneWeight around the line of sight (-Y of look) from
// origin; turns beyond 180·(1 − coneWeight) degrees are folded back.
float4 ApplyLookAtCone(const float4& origin, const float4& look, const float4& target, float coneWeight);
void SolveHumanIK(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global,
                  SkeletonPose& scratch);
void HumanPoseToSkeletonPose(const Human& human, const HumanPose& source, const HumanPose* second, const xform& root,
                             HumanPose& destination, SkeletonPose& local, SkeletonPose& global);
} // namespace kinetra
