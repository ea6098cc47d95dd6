#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Animation/Kinetra/Human.h"

// The evaluated form of an avatar: the skeleton of the character's transform hierarchy with its poses, the optional
// humanoid description (its skeleton empty for a generic avatar) and the root-motion data. Fields in the order they
// are laid out, written, read and described.
namespace kinetra
{
struct AvatarConstant
{
    OffsetPtr<Skeleton> m_AvatarSkeleton;
    OffsetPtr<SkeletonPose> m_AvatarSkeletonPose;
    OffsetPtr<SkeletonPose> m_DefaultPose;
    uint32_t m_SkeletonNameIDCount = 0;
    OffsetPtr<uint32_t> m_SkeletonNameIDArray;
    OffsetPtr<Human> m_Human;
    uint32_t m_HumanSkeletonIndexCount = 0;
    OffsetPtr<int32_t> m_HumanSkeletonIndexArray;
    uint32_t m_HumanSkeletonReverseIndexCount = 0;
    OffsetPtr<int32_t> m_HumanSkeletonReverseIndexArray;
    int32_t m_RootMotionBoneIndex = -1;
    xform m_RootMotionBoneX;
    OffsetPtr<Skeleton> m_RootMotionSkeleton;
    OffsetPtr<SkeletonPose> m_RootMotionSkeletonPose;
    uint32_t m_RootMotionSkeletonIndexCount = 0;
    OffsetPtr<int32_t> m_RootMotionSkeletonIndexArray;

    static const char* GetTypeString() { return "AvatarConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(3);
        TransferOffsetPtr(transfer, m_AvatarSkeleton, "m_AvatarSkeleton");
        TransferOffsetPtr(transfer, m_AvatarSkeletonPose, "m_AvatarSkeletonPose");
        TransferOffsetPtr(transfer, m_DefaultPose, "m_DefaultPose");
        TransferBlobArray(transfer, m_SkeletonNameIDArray, m_SkeletonNameIDCount, "m_SkeletonNameIDArray");
        TransferOffsetPtr(transfer, m_Human, "m_Human");
        TransferBlobArray(transfer, m_HumanSkeletonIndexArray, m_HumanSkeletonIndexCount, "m_HumanSkeletonIndexArray");
        TransferBlobArray(transfer, m_HumanSkeletonReverseIndexArray, m_HumanSkeletonReverseIndexCount,
                          "m_HumanSkeletonReverseIndexArray");
        transfer.Transfer(m_RootMotionBoneIndex, "m_RootMotionBoneIndex");
        transfer.Transfer(m_RootMotionBoneX, "m_RootMotionBoneX");
        TransferOffsetPtr(transfer, m_RootMotionSkeleton, "m_RootMotionSkeleton");
        TransferOffsetPtr(transfer, m_RootMotionSkeletonPose, "m_RootMotionSkeletonPose");
        TransferBlobArray(transfer, m_RootMotionSkeletonIndexArray, m_RootMotionSkeletonIndexCount,
                          "m_RootMotionSkeletonIndexArray");
        transfer.Align();
    }
};

// True when the constant has a human whose skeleton has at least one node.
bool IsHumanAvatar(const AvatarConstant& avatar);

// Checks a constant read from outside before anything evaluates it: node and ID counts equal, parents name earlier
// nodes, axes, bone, hand, skeleton-index and root-motion indices in range or -1, poses sized to their skeletons,
// stored floats finite. Returns false with the reason in error. A human that lacks a required bone (0-7, 10, 13-18)
// or whose masses do not sum above 0 is not an error: humanoidUsable is then false and warning says why.
bool CheckAvatarConstant(const AvatarConstant& avatar, std::string& error, bool& humanoidUsable, std::string& warning);
} // namespace kinetra
