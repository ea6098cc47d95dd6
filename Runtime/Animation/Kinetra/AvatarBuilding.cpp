#include "Runtime/Animation/Kinetra/AvatarBuilding.h"

#include "Runtime/Animation/Kinetra/XformMath.h"
#include "Runtime/Utilities/CRC32.h"

namespace kinetra
{
namespace
{
// Degrees, (minimum, maximum) per muscle.
const float kMuscleLimitDegrees[kHumanMuscleCount][2] = {
    {-40, 40}, {-40, 40}, {-40, 40}, {-40, 40}, {-40, 40}, {-40, 40}, {-40, 40}, {-40, 40}, {-40, 40}, {-40, 40},
    {-40, 40}, {-40, 40}, {-10, 15}, {-20, 20}, {-10, 15}, {-20, 20}, {-10, 10}, {-10, 10}, {-90, 50}, {-60, 60},
    {-60, 60}, {-80, 80}, {-90, 90}, {-50, 50}, {-30, 30}, {-50, 50}, {-90, 50}, {-60, 60}, {-60, 60}, {-80, 80},
    {-90, 90}, {-50, 50}, {-30, 30}, {-50, 50}, {-15, 30}, {-15, 15}, {-60, 100}, {-100, 100}, {-90, 90}, {-80, 80},
    {-90, 90}, {-80, 80}, {-40, 40}, {-15, 30}, {-15, 15}, {-60, 100}, {-100, 100}, {-90, 90}, {-80, 80}, {-90, 90},
    {-80, 80}, {-40, 40}};
const float kDegreesToRadians = 0.017453292f;

struct Mapped
{
    int bone = -1;     // human bone, or -1
    int phalanx = -1;  // finger phalanx (0-14) of a hand, or -1
};

template<class T>
T* NewArray(memory::Allocator& allocator, size_t count, uint32_t& storedCount)
{
    T* values = allocator.ConstructArray<T>(count);
    storedCount = values ? uint32_t(count) : 0;
    return values;
}

Skeleton* NewSkeleton(memory::Allocator& allocator, const std::vector<int>& parents, const std::vector<uint32_t>& ids)
{
    Skeleton* skeleton = allocator.Construct<Skeleton>();
    if (skeleton == nullptr)
        return nullptr;
    Node* nodes = NewArray<Node>(allocator, parents.size(), skeleton->m_NodeCount);
    uint32_t* idValues = NewArray<uint32_t>(allocator, ids.size(), skeleton->m_IDCount);
    skeleton->m_Node.Set(nodes);
    skeleton->m_ID.Set(idValues);
    for (size_t i = 0; nodes && i < parents.size(); ++i)
    {
        nodes[i].m_ParentId = parents[i];
        idValues[i] = ids[i];
    }
    return skeleton;
}

SkeletonPose* NewPose(memory::Allocator& allocator, const std::vector<xform>& transforms)
{
    SkeletonPose* pose = allocator.Construct<SkeletonPose>();
    if (pose == nullptr)
        return nullptr;
    xform* x = NewArray<xform>(allocator, transforms.size(), pose->m_Count);
    pose->m_X.Set(x);
    for (size_t i = 0; x && i < transforms.size(); ++i)
        x[i] = transforms[i];
    return pose;
}
} // namespace

AvatarBuildDescription::AvatarBuildDescription()
{
    for (int& node : humanBones)
        node = -1;
    for (int i = 0; i < kHandBoneCount; ++i)
        leftHand[i] = rightHand[i] = -1;
}

std::string AvatarNodePath(const AvatarBuildDescription& description, int node)
{
    std::string path;
    while (node > 0)
    {
        path = path.empty() ? description.nodes[node].name : description.nodes[node].name + "/" + path;
        node = description.nodes[node].parent;
    }
    return path;
}

void GetDefaultMuscleLimit(int muscle, float& minimum, float& maximum)
{
    minimum = kMuscleLimitDegrees[muscle][0] * kDegreesToRadians;
    maximum = kMuscleLimitDegrees[muscle][1] * kDegreesToRadians;
}

AvatarConstant* BuildAvatarConstant(const AvatarBuildDescription& description, memory::Allocator& allocator,
                                    std::string& error)
{
    const int count = int(description.nodes.size());
    if (count == 0)
    {
        error = "an avatar needs at least its root object";
        return nullptr;
    }
    for (int i = 0; i < count; ++i)
    {
        const int parent = description.nodes[i].parent;
        if ((i == 0 && parent != -1) || (i > 0 && (parent < 0 || parent >= i)))
        {
            error = "transform " + description.nodes[i].name + " names a parent that is not an earlier transform";
            return nullptr;
        }
    }
    std::vector<Mapped> mapped(count);
    auto mapNode = [&](int node, int bone, int phalanx) {
        if (node < 0)
            return true;
        if (node >= count)
        {
            error = "a human bone names transform " + std::to_string(node) + " of " + std::to_string(count);
            return false;
        }
        mapped[node].bone = bone;
        mapped[node].phalanx = phalanx;
        return true;
    };
    if (description.human)
    {
        for (int bone = 0; bone < kHumanBoneCount; ++bone)
            if (!mapNode(description.humanBones[bone], bone, -1))
                return nullptr;
        for (int i = 0; i < kHandBoneCount; ++i)
            if (!mapNode(description.leftHand[i], -1, i) || !mapNode(description.rightHand[i], -1, i))
                return nullptr;
    }
    if (description.rootMotionNode < -1 || description.rootMotionNode >= count)
    {
        error = "the root-motion node is not a transform of the avatar";
        return nullptr;
    }

    std::vector<int> parents(count);
    std::vector<uint32_t> ids(count);
    std::vector<xform> locals(count), globals(count);
    for (int i = 0; i < count; ++i)
    {
        parents[i] = description.nodes[i].parent;
        ids[i] = ComputeCRC32(AvatarNodePath(description, i).c_str());
        locals[i] = description.nodes[i].local;
        globals[i] = i == 0 ? locals[i] : XformMul(globals[parents[i]], locals[i]);
    }

    AvatarConstant* avatar = allocator.Construct<AvatarConstant>();
    if (avatar == nullptr)
    {
        error = "out of memory";
        return nullptr;
    }
    avatar->m_AvatarSkeleton.Set(NewSkeleton(allocator, parents, ids));
    avatar->m_AvatarSkeletonPose.Set(NewPose(allocator, locals));
    avatar->m_DefaultPose.Set(NewPose(allocator, locals));
    uint32_t* nameIDs = NewArray<uint32_t>(allocator, count, avatar->m_SkeletonNameIDCount);
    avatar->m_SkeletonNameIDArray.Set(nameIDs);
    for (int i = 0; nameIDs && i < count; ++i)
        nameIDs[i] = ComputeCRC32(description.nodes[i].name.c_str());

    Human* human = allocator.Construct<Human>();
    avatar->m_Human.Set(human);
    human->m_Scale = description.scale;
    human->m_ArmTwist = description.armTwist;
    human->m_ForeArmTwist = description.foreArmTwist;
    human->m_UpperLegTwist = description.upperLegTwist;
    human->m_LegTwist = description.legTwist;
    human->m_ArmStretch = description.armStretch;
    human->m_LegStretch = description.legStretch;
    human->m_FeetSpacing = description.feetSpacing;

    // The human skeleton: the mapped transforms with every ancestor up to the root, in hierarchy order.
    std::vector<bool> inHuman(count, false);
    bool anyMapped = false;
    for (int i = 0; i < count; ++i)
        if (mapped[i].bone >= 0 || mapped[i].phalanx >= 0)
        {
            anyMapped = true;
            for (int k = i; k >= 0 && !inHuman[k]; k = parents[k])
                inHuman[k] = true;
        }
    std::vector<int> humanIndex(count, -1), humanNodes;
    if (anyMapped)
        for (int i = 0; i < count; ++i)
            if (inHuman[i])
            {
                humanIndex[i] = int(humanNodes.size());
                humanNodes.push_back(i);
            }
    std::vector<int> humanParents;
    std::vector<uint32_t> humanIDs;
    std::vector<xform> humanLocals, humanGlobals;
    for (int node : humanNodes)
    {
        humanParents.push_back(parents[node] < 0 ? -1 : humanIndex[parents[node]]);
        humanIDs.push_back(ids[node]);
        humanLocals.push_back(locals[node]);
        humanGlobals.push_back(globals[node]);
    }
    Skeleton* humanSkeleton = NewSkeleton(allocator, humanParents, humanIDs);
    human->m_Skeleton.Set(humanSkeleton);
    human->m_SkeletonPose.Set(NewPose(allocator, humanLocals));

    // Axes of the mapped nodes: given, or turned along the bone toward the next mapped node below.
    std::vector<Axes> axes;
    for (size_t h = 0; h < humanNodes.size(); ++h)
    {
        const int node = humanNodes[h];
        if (mapped[node].bone < 0 && mapped[node].phalanx < 0)
            continue;
        Axes built;
        if (description.nodes[node].hasAxes)
        {
            const AvatarBuildAxes& given = description.nodes[node].axes;
            built.m_PreQ = given.preQ;
            built.m_PostQ = given.postQ;
            built.m_Sgn = given.sgn;
            built.m_Limit.m_Min = given.minimum;
            built.m_Limit.m_Max = given.maximum;
            built.m_Length = given.length;
            built.m_Type = given.type;
        }
        else
        {
            int next = -1;
            for (int k = node + 1; k < count && next < 0; ++k)
            {
                if (mapped[k].bone < 0 && mapped[k].phalanx < 0)
                    continue;
                int up = parents[k];
                while (up >= 0 && mapped[up].bone < 0 && mapped[up].phalanx < 0)
                    up = parents[up];
                if (up == node)
                    next = k;
            }
            float4 direction;
            float length;
            if (next >= 0)
            {
                direction = Sub(globals[next].t, globals[node].t);
                length = Length3(direction);
            }
            else
            {
                // An end bone continues the direction from its parent, a quarter as long.
                int up = parents[node];
                while (up > 0 && mapped[up].bone < 0 && mapped[up].phalanx < 0)
                    up = parents[up];
                direction = up >= 0 ? Sub(globals[node].t, globals[up].t) : float4(1, 0, 0, 0);
                length = 0.25f * Length3(direction);
            }
            const float4 localDirection = QuatRotate(QuatConj(globals[node].q), direction);
            built.m_PostQ = Length3(localDirection) > 0 ? QuatFromTo(float4(1, 0, 0, 0), localDirection)
                                                        : float4(0, 0, 0, 1);
            if (Dot3(Normalize3(localDirection), float4(1, 0, 0, 0)) < -0.999999f)
                built.m_PostQ = float4(0, 0, 1, 0);
            built.m_PreQ = QuatNormalize(QuatMul(locals[node].q, built.m_PostQ));
            built.m_Sgn = float4(1, 1, 1, 1);
            built.m_Limit.m_Min = float4(0, 0, 0, 0);
            built.m_Limit.m_Max = float4(0, 0, 0, 0);
            const int bone = mapped[node].bone;
            float* minimum = &built.m_Limit.m_Min.x;
            float* maximum = &built.m_Limit.m_Max.x;
            for (int axis = 0; axis < 3; ++axis)
            {
                int muscle = -1;
                float low = 0, high = 0;
                if (bone >= 0 && (muscle = HumanBoneMuscle(bone, axis)) >= 0)
                    GetDefaultMuscleLimit(muscle, low, high);
                else if (bone < 0 && axis == 1 && mapped[node].phalanx % 3 == 0)
                    low = -20 * kDegreesToRadians, high = 20 * kDegreesToRadians;
                else if (bone < 0 && axis == 2)
                    low = -50 * kDegreesToRadians, high = 50 * kDegreesToRadians;
                minimum[axis] = low;
                maximum[axis] = high;
            }
            built.m_Length = length;
            built.m_Type = 1;
        }
        humanSkeleton->m_Node.Get()[h].m_AxesId = int32_t(axes.size());
        axes.push_back(built);
    }
    Axes* axesArray = NewArray<Axes>(allocator, axes.size(), humanSkeleton->m_AxesCount);
    humanSkeleton->m_AxesArray.Set(axesArray);
    for (size_t i = 0; axesArray && i < axes.size(); ++i)
        axesArray[i] = axes[i];

    for (int bone = 0; bone < kHumanBoneCount; ++bone)
        human->m_HumanBoneIndex[bone] = description.human && description.humanBones[bone] >= 0
                                            ? humanIndex[description.humanBones[bone]]
                                            : -1;
    bool hasLeft = false, hasRight = false;
    Hand* left = allocator.Construct<Hand>();
    Hand* right = allocator.Construct<Hand>();
    for (int i = 0; description.human && i < kHandBoneCount; ++i)
    {
        if (description.leftHand[i] >= 0)
        {
            left->m_HandBoneIndex[i] = humanIndex[description.leftHand[i]];
            hasLeft = true;
        }
        if (description.rightHand[i] >= 0)
        {
            right->m_HandBoneIndex[i] = humanIndex[description.rightHand[i]];
            hasRight = true;
        }
    }
    human->m_LeftHand.Set(left);
    human->m_RightHand.Set(right);
    human->m_HasLeftHand = hasLeft;
    human->m_HasRightHand = hasRight;

    int32_t* indexArray = NewArray<int32_t>(allocator, humanNodes.size(), avatar->m_HumanSkeletonIndexCount);
    avatar->m_HumanSkeletonIndexArray.Set(indexArray);
    for (size_t h = 0; indexArray && h < humanNodes.size(); ++h)
        indexArray[h] = humanNodes[h];
    int32_t* reverse = NewArray<int32_t>(allocator, count, avatar->m_HumanSkeletonReverseIndexCount);
    avatar->m_HumanSkeletonReverseIndexArray.Set(reverse);
    for (int i = 0; reverse && i < count; ++i)
        reverse[i] = humanIndex[i];

    std::string checkError, warning;
    bool usable = false;
    if (CheckAvatarConstant(*avatar, checkError, usable, warning) && usable)
    {
        SkeletonPose global;
        global.m_Count = uint32_t(humanGlobals.size());
        global.m_X.Set(humanGlobals.data());
        human->m_RootX = xform();
        xform root;
        ComputeHumanRootX(root, *human, global);
        human->m_RootX = root;
    }

    const int motion = description.rootMotionNode;
    avatar->m_RootMotionBoneIndex = motion;
    if (motion >= 0)
    {
        avatar->m_RootMotionBoneX = globals[motion];
        std::vector<int> chain;
        for (int k = motion; k >= 0; k = parents[k])
            chain.insert(chain.begin(), k);
        std::vector<int> chainParents;
        std::vector<uint32_t> chainIDs;
        std::vector<xform> chainLocals;
        for (size_t i = 0; i < chain.size(); ++i)
        {
            chainParents.push_back(int(i) - 1);
            chainIDs.push_back(ids[chain[i]]);
            chainLocals.push_back(locals[chain[i]]);
        }
        avatar->m_RootMotionSkeleton.Set(NewSkeleton(allocator, chainParents, chainIDs));
        avatar->m_RootMotionSkeletonPose.Set(NewPose(allocator, chainLocals));
        int32_t* motionIndex = NewArray<int32_t>(allocator, chain.size(), avatar->m_RootMotionSkeletonIndexCount);
        avatar->m_RootMotionSkeletonIndexArray.Set(motionIndex);
        for (size_t i = 0; motionIndex && i < chain.size(); ++i)
            motionIndex[i] = chain[i];
    }
    return avatar;
}
} // namespace kinetra
