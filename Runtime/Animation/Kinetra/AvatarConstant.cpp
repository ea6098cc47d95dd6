#include "Runtime/Animation/Kinetra/AvatarConstant.h"

#include <cmath>

namespace kinetra
{
namespace
{
bool Finite(const float4& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

bool Finite(const xform& x)
{
    return Finite(x.t) && Finite(x.q) && Finite(x.s);
}

bool InRangeOrNone(int32_t index, uint32_t count)
{
    return index == -1 || (index >= 0 && uint32_t(index) < count);
}

bool CheckSkeleton(const Skeleton* skeleton, const char* what, std::string& error)
{
    if (skeleton == nullptr)
        return true;
    if (skeleton->m_NodeCount != skeleton->m_IDCount)
    {
        error = std::string(what) + " has " + std::to_string(skeleton->m_NodeCount) + " nodes but " +
                std::to_string(skeleton->m_IDCount) + " node IDs";
        return false;
    }
    if (skeleton->m_NodeCount != 0 && (skeleton->m_Node.IsNull() || skeleton->m_ID.IsNull()))
    {
        error = std::string(what) + " lost its nodes";
        return false;
    }
    const Node* nodes = skeleton->m_Node.Get();
    for (uint32_t i = 0; i < skeleton->m_NodeCount; ++i)
    {
        const int32_t parent = nodes[i].m_ParentId;
        if (parent != -1 && !(parent >= 0 && uint32_t(parent) < i))
        {
            error = std::string(what) + " node " + std::to_string(i) + " names parent " + std::to_string(parent) +
                    ", which is not an earlier node";
            return false;
        }
        if (i > 0 && parent == -1)
        {
            error = std::string(what) + " node " + std::to_string(i) + " has no parent; only node 0 may be the root";
            return false;
        }
        if (!InRangeOrNone(nodes[i].m_AxesId, skeleton->m_AxesCount))
        {
            error = std::string(what) + " node " + std::to_string(i) + " names axes " +
                    std::to_string(nodes[i].m_AxesId) + " of " + std::to_string(skeleton->m_AxesCount);
            return false;
        }
    }
    const Axes* axes = skeleton->m_AxesArray.Get();
    for (uint32_t i = 0; i < skeleton->m_AxesCount; ++i)
        if (!Finite(axes[i].m_PreQ) || !Finite(axes[i].m_PostQ) || !Finite(axes[i].m_Sgn) ||
            !Finite(axes[i].m_Limit.m_Min) || !Finite(axes[i].m_Limit.m_Max) || !std::isfinite(axes[i].m_Length))
        {
            error = std::string(what) + " axes " + std::to_string(i) + " hold a value that is not finite";
            return false;
        }
    return true;
}

bool CheckPose(const SkeletonPose* pose, const Skeleton* skeleton, const char* what, std::string& error)
{
    const uint32_t nodes = skeleton ? skeleton->m_NodeCount : 0;
    const uint32_t count = pose ? pose->m_Count : 0;
    if (count != nodes)
    {
        error = std::string(what) + " has " + std::to_string(count) + " transforms for " + std::to_string(nodes) +
                " nodes";
        return false;
    }
    const xform* x = pose ? pose->m_X.Get() : nullptr;
    for (uint32_t i = 0; i < count; ++i)
        if (!Finite(x[i]))
        {
            error = std::string(what) + " transform " + std::to_string(i) + " is not finite";
            return false;
        }
    return true;
}

bool CheckIndexArray(const int32_t* values, uint32_t count, uint32_t expected, uint32_t range, const char* what,
                     std::string& error)
{
    if (count != expected)
    {
        error = std::string(what) + " has " + std::to_string(count) + " entries, not " + std::to_string(expected);
        return false;
    }
    for (uint32_t i = 0; i < count; ++i)
        if (!InRangeOrNone(values[i], range))
        {
            error = std::string(what) + " entry " + std::to_string(i) + " is " + std::to_string(values[i]) +
                    ", out of range";
            return false;
        }
    return true;
}

bool CheckHuman(const Human& human, std::string& error)
{
    const Skeleton* skeleton = human.m_Skeleton.Get();
    if (!CheckSkeleton(skeleton, "the human skeleton", error) ||
        !CheckPose(human.m_SkeletonPose.Get(), skeleton, "the human skeleton pose", error))
        return false;
    const uint32_t nodes = skeleton ? skeleton->m_NodeCount : 0;
    if (!Finite(human.m_RootX))
    {
        error = "the human root is not finite";
        return false;
    }
    for (int bone = 0; bone < kHumanBoneCount; ++bone)
    {
        if (!InRangeOrNone(human.m_HumanBoneIndex[bone], nodes))
        {
            error = std::string("human bone ") + HumanBoneName(bone) + " names node " +
                    std::to_string(human.m_HumanBoneIndex[bone]) + " of " + std::to_string(nodes);
            return false;
        }
        if (!InRangeOrNone(human.m_ColliderIndex[bone], human.m_ColliderCount))
        {
            error = std::string("human bone ") + HumanBoneName(bone) + " names collider " +
                    std::to_string(human.m_ColliderIndex[bone]);
            return false;
        }
        if (!std::isfinite(human.m_HumanBoneMass[bone]))
        {
            error = std::string("human bone ") + HumanBoneName(bone) + " has a mass that is not finite";
            return false;
        }
    }
    const Hand* hands[2] = {human.m_LeftHand.Get(), human.m_RightHand.Get()};
    for (int side = 0; side < 2; ++side)
        for (int i = 0; hands[side] && i < kHandBoneCount; ++i)
            if (!InRangeOrNone(hands[side]->m_HandBoneIndex[i], nodes))
            {
                error = std::string(side == 0 ? "the left" : "the right") + " hand's bone " + std::to_string(i) +
                        " names node " + std::to_string(hands[side]->m_HandBoneIndex[i]);
                return false;
            }
    const float settings[] = {human.m_Scale,         human.m_ArmTwist,   human.m_ForeArmTwist, human.m_UpperLegTwist,
                              human.m_LegTwist,      human.m_ArmStretch, human.m_LegStretch,   human.m_FeetSpacing};
    for (float value : settings)
        if (!std::isfinite(value))
        {
            error = "a human setting is not finite";
            return false;
        }
    for (uint32_t i = 0; i < human.m_HandlesCount; ++i)
        if (!Finite(human.m_Handles.Get()[i].m_X))
        {
            error = "human handle " + std::to_string(i) + " is not finite";
            return false;
        }
    for (uint32_t i = 0; i < human.m_ColliderCount; ++i)
    {
        const Collider& collider = human.m_ColliderArray.Get()[i];
        if (!Finite(collider.m_X) || !std::isfinite(collider.m_MinLimitX) || !std::isfinite(collider.m_MaxLimitX) ||
            !std::isfinite(collider.m_MaxLimitY) || !std::isfinite(collider.m_MaxLimitZ))
        {
            error = "human collider " + std::to_string(i) + " is not finite";
            return false;
        }
    }
    return true;
}
} // namespace

bool IsHumanAvatar(const AvatarConstant& avatar)
{
    const Human* human = avatar.m_Human.Get();
    const Skeleton* skeleton = human ? human->m_Skeleton.Get() : nullptr;
    return skeleton != nullptr && skeleton->m_NodeCount > 0;
}

bool CheckAvatarConstant(const AvatarConstant& avatar, std::string& error, bool& humanoidUsable, std::string& warning)
{
    humanoidUsable = false;
    warning.clear();
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    if (!CheckSkeleton(skeleton, "the avatar skeleton", error) ||
        !CheckPose(avatar.m_AvatarSkeletonPose.Get(), skeleton, "the avatar skeleton pose", error) ||
        !CheckPose(avatar.m_DefaultPose.Get(), skeleton, "the default pose", error))
        return false;
    const uint32_t nodes = skeleton ? skeleton->m_NodeCount : 0;
    if (avatar.m_SkeletonNameIDCount != nodes)
    {
        error = "the avatar skeleton has " + std::to_string(nodes) + " nodes but " +
                std::to_string(avatar.m_SkeletonNameIDCount) + " name IDs";
        return false;
    }
    if (!InRangeOrNone(avatar.m_RootMotionBoneIndex, nodes))
    {
        error = "the root-motion node " + std::to_string(avatar.m_RootMotionBoneIndex) + " is not a node of the avatar";
        return false;
    }
    if (!Finite(avatar.m_RootMotionBoneX))
    {
        error = "the root-motion transform is not finite";
        return false;
    }
    const Skeleton* motion = avatar.m_RootMotionSkeleton.Get();
    if (!CheckSkeleton(motion, "the root-motion skeleton", error) ||
        !CheckPose(avatar.m_RootMotionSkeletonPose.Get(), motion, "the root-motion skeleton pose", error) ||
        !CheckIndexArray(avatar.m_RootMotionSkeletonIndexArray.Get(), avatar.m_RootMotionSkeletonIndexCount,
                         motion ? motion->m_NodeCount : 0, nodes, "the root-motion skeleton index array", error))
        return false;

    const Human* human = avatar.m_Human.Get();
    if (human == nullptr)
        return CheckIndexArray(nullptr, avatar.m_HumanSkeletonIndexCount, 0, 0, "the human skeleton index array",
                               error) &&
               CheckIndexArray(nullptr, avatar.m_HumanSkeletonReverseIndexCount, 0, 0,
                               "the human skeleton reverse index array", error);
    if (!CheckHuman(*human, error))
        return false;
    const uint32_t humanNodes = human->m_Skeleton.IsNull() ? 0 : human->m_Skeleton.Get()->m_NodeCount;
    // An index array of the wrong length is rebuilt on load; only its entries are checked here.
    const uint32_t stored = avatar.m_HumanSkeletonIndexCount;
    if (!CheckIndexArray(avatar.m_HumanSkeletonIndexArray.Get(), stored, stored, nodes,
                         "the human skeleton index array", error))
        return false;
    const uint32_t reverse = avatar.m_HumanSkeletonReverseIndexCount;
    if (!CheckIndexArray(avatar.m_HumanSkeletonReverseIndexArray.Get(), reverse, reverse, humanNodes,
                         "the human skeleton reverse index array", error))
        return false;
    if (humanNodes == 0)
        return true;

    static const int kRequired[] = {0, 1, 2, 3, 4, 5, 6, 7, 10, 13, 14, 15, 16, 17, 18};
    for (int bone : kRequired)
        if (human->m_HumanBoneIndex[bone] < 0)
        {
            warning = std::string("the human bone ") + HumanBoneName(bone) + " is not mapped";
            return true;
        }
    float mass = 0;
    for (int bone = 0; bone < kHumanBoneCount; ++bone)
        if (human->m_HumanBoneIndex[bone] >= 0)
            mass += human->m_HumanBoneMass[bone];
    if (!(mass > 0))
    {
        warning = "the human bones' masses do not sum above 0";
        return true;
    }
    humanoidUsable = true;
    return true;
}
} // namespace kinetra
