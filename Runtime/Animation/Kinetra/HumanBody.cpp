// The humanoid description meeting a skeleton: body frame, muscles onto node rotations, limb twist, the look-at and
// goal IK pass and the conversion of a muscle pose into a skeleton pose.

#include <cmath>

#include "Runtime/Animation/Kinetra/Human.h"
#include "Runtime/Animation/Kinetra/XformMath.h"

namespace kinetra
{
namespace
{
int32_t BoneNode(const Human& human, int bone)
{
    return human.m_HumanBoneIndex[bone];
}

bool IsMapped(const Human& human, int bone)
{
    return human.m_HumanBoneIndex[bone] >= 0;
}

float4 BonePosition(const Human& human, const SkeletonPose& pose, int bone)
{
    return pose.m_X.Get()[BoneNode(human, bone)].t;
}

float4 Average(const float4* points, int count, float factor)
{
    float4 sum(0, 0, 0, 0);
    for (int i = 0; i < count; ++i)
        sum = Add(sum, points[i]);
    return Scale(sum, factor);
}

// The quaternion of a matrix given by its columns (not re-orthonormalised), normalised.
float4 QuatFromColumns(const float4& x, const float4& y, const float4& z)
{
    const float m00 = x.x, m10 = x.y, m20 = x.z;
    const float m01 = y.x, m11 = y.y, m21 = y.z;
    const float m02 = z.x, m12 = z.y, m22 = z.z;
    float4 q;
    if (m00 >= 0)
        q = m11 + m22 >= 0 ? float4(m21 - m12, m02 - m20, m10 - m01, 1 + m00 + m11 + m22)
                           : float4(1 + m00 - m11 - m22, m10 + m01, m02 + m20, m21 - m12);
    else
        q = m11 - m22 >= 0 ? float4(m10 + m01, 1 - m00 + m11 - m22, m21 + m12, m02 - m20)
                           : float4(m02 + m20, m21 + m12, 1 - m00 - m11 + m22, m10 - m01);
    return QuatNormalize(q);
}

const Skeleton& HumanSkeleton(const Human& human)
{
    return *human.m_Skeleton.Get();
}

// Turns node k by q in the global pose and rewrites its local rotation.
void TurnNode(const Skeleton& skeleton, SkeletonPose& local, SkeletonPose& global, int32_t node, const float4& q)
{
    xform& g = global.m_X.Get()[node];
    g.q = QuatNormalize(QuatMul(q, g.q));
    GlobalToLocalRotationChain(skeleton, global, local, node, node);
}

float4 LookRotation(const Human& human, const SkeletonPose& global, int bone)
{
    float4 result;
    const int32_t node = BoneNode(human, bone);
    ApplyNodePostRotation(result, human, node, global.m_X.Get()[node].q);
    return result;
}

float4 LookOrigin(const Human& human, const SkeletonPose& global)
{
    const xform& head = global.m_X.Get()[BoneNode(human, kHead)];
    if (!IsMapped(human, kLeftEye) || !IsMapped(human, kRightEye))
        return head.t;
    const xform* reference = human.m_SkeletonPose.Get()->m_X.Get();
    const float4 point =
        Scale(Add(reference[BoneNode(human, kLeftEye)].t, reference[BoneNode(human, kRightEye)].t), 0.5f);
    return Add(head.t, QuatRotate(head.q, Mul(head.s, point)));
}

float4 Broadcast(float v)
{
    return float4(v, v, v, v);
}
} // namespace

// Body frame -----------------------------------------------------------------------------------------------------

float4 ComputeBoneMassCentre(const Human& human, const SkeletonPose& global, int bone)
{
    auto p = [&](int b) { return BonePosition(human, global, b); };
    switch (bone)
    {
    case kHips: {
        const float4 points[3] = {p(1), p(2), p(7)};
        return Average(points, 3, 0.33333334f);
    }
    case kLeftUpperLeg: return Scale(Add(p(1), p(3)), 0.5f);
    case kRightUpperLeg: return Scale(Add(p(2), p(4)), 0.5f);
    case kLeftLowerLeg: return Scale(Add(p(3), p(5)), 0.5f);
    case kRightLowerLeg: return Scale(Add(p(4), p(6)), 0.5f);
    case kSpine:
        if (IsMapped(human, kChest))
            return Scale(Add(p(7), p(8)), 0.5f);
        return Add(Scale(p(7), 0.1f), Scale(Add(p(13), p(14)), 0.45f));
    case kChest:
        if (IsMapped(human, kNeck) && IsMapped(human, kLeftShoulder) && IsMapped(human, kRightShoulder))
        {
            const float4 points[4] = {p(8), p(9), p(11), p(12)};
            return Average(points, 4, 0.25f);
        }
        else
        {
            const float4 points[3] = {p(8), p(13), p(14)};
            return Average(points, 3, 0.33333334f);
        }
    case kNeck: return Scale(Add(p(9), p(10)), 0.5f);
    case kLeftShoulder: return Scale(Add(p(11), p(13)), 0.5f);
    case kRightShoulder: return Scale(Add(p(12), p(14)), 0.5f);
    case kLeftUpperArm: return Scale(Add(p(13), p(15)), 0.5f);
    case kRightUpperArm: return Scale(Add(p(14), p(16)), 0.5f);
    case kLeftLowerArm: return Scale(Add(p(15), p(17)), 0.5f);
    case kRightLowerArm: return Scale(Add(p(16), p(18)), 0.5f);
    default: return p(bone);
    }
}

float4 ComputeBodyRotation(const Human& human, const SkeletonPose& global)
{
    auto p = [&](int b) { return BonePosition(human, global, b); };
    const float4 right = Normalize3(Add(Sub(p(2), p(1)), Sub(p(14), p(13))));
    const float4 up = Normalize3(Sub(Scale(Add(p(13), p(14)), 0.5f), Scale(Add(p(1), p(2)), 0.5f)));
    const float4 z = Cross3(right, up);
    const float4 x = Cross3(up, z);
    const float4 q = QuatFromColumns(x, up, z);
    return QuatNormalize(QuatMul(q, QuatConj(human.m_RootX.q)));
}

void ComputeHumanRootX(xform& root, const Human& human, const SkeletonPose& global)
{
    float mass = 0;
    float4 sum(0, 0, 0, 0);
    for (int bone = 0; bone < kHumanBoneCount; ++bone)
    {
        if (!IsMapped(human, bone))
            continue;
        mass += human.m_HumanBoneMass[bone];
        sum = Add(sum, Scale(ComputeBoneMassCentre(human, global, bone), human.m_HumanBoneMass[bone]));
    }
    root.t = mass > 0 ? Scale(sum, 1.0f / mass) : float4(0, 0, 0, 0);
    root.q = ComputeBodyRotation(human, global);
    root.s = float4(1, 1, 1, 1);
}

// Muscles --------------------------------------------------------------------------------------------------------

void FoldMissingBoneMuscles(const Human& human, HumanPose& pose)
{
    float* m = &pose.m_DoFArray[0];
    if (!IsMapped(human, kNeck))
        for (int k = 0; k < 3; ++k)
        {
            m[9 + k] += m[6 + k];
            m[6 + k] = 0;
        }
    if (!IsMapped(human, kChest))
        for (int k = 0; k < 3; ++k)
        {
            m[k] += m[3 + k];
            m[3 + k] = 0;
        }
    if (!IsMapped(human, kLeftShoulder))
    {
        m[36] += 0.15f * m[34];
        m[34] = 0;
        m[37] += 0.28125f * m[35];
        m[35] = 0;
    }
    if (!IsMapped(human, kRightShoulder))
    {
        m[45] += 0.15f * m[43];
        m[43] = 0;
        m[46] += 0.28125f * m[44];
        m[44] = 0;
    }
}

void ApplyBoneMuscles(const Human& human, const HumanPose& pose, SkeletonPose& local, int bone)
{
    const int32_t node = BoneNode(human, bone);
    if (node < 0)
        return;
    float lanes[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        const int muscle = HumanBoneMuscle(bone, axis);
        lanes[axis] = muscle >= 0 ? pose.m_DoFArray[muscle] : 0.0f;
    }
    SetNodeDoF(HumanSkeleton(human), local, float4(lanes[0], lanes[1], lanes[2], 0), node);
}

void ApplyHumanPoseMuscles(const Human& human, const HumanPose& pose, SkeletonPose& local)
{
    for (int bone = 1; bone < kHumanBoneCount; ++bone)
        ApplyBoneMuscles(human, pose, local, bone);
    if (human.m_HasLeftHand && !human.m_LeftHand.IsNull())
        HandPoseToSkeletonPose(*human.m_LeftHand.Get(), HumanSkeleton(human), pose.m_LeftHandPose, local);
    if (human.m_HasRightHand && !human.m_RightHand.IsNull())
        HandPoseToSkeletonPose(*human.m_RightHand.Get(), HumanSkeleton(human), pose.m_RightHandPose, local);
}

void ApplyNodePostRotation(float4& result, const Human& human, int32_t node, const float4& q)
{
    const Axes* axes = GetNodeAxes(HumanSkeleton(human), node);
    result = QuatNormalize(QuatMul(q, axes ? axes->m_PostQ : float4(0, 0, 0, 1)));
}

void RemoveNodePostRotation(float4& result, const Human& human, int32_t node, const float4& q)
{
    const Axes* axes = GetNodeAxes(HumanSkeleton(human), node);
    result = QuatNormalize(QuatMul(q, QuatConj(axes ? axes->m_PostQ : float4(0, 0, 0, 1))));
}

// Limb twist -----------------------------------------------------------------------------------------------------

void ShareBoneTwistWithChild(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int bone, int childBone,
                             const float4& weight)
{
    const Skeleton& skeleton = HumanSkeleton(human);
    const int32_t i = BoneNode(human, bone);
    const int32_t j = BoneNode(human, childBone);
    if (i < 0 || j < 0)
        return;
    xform* l = local.m_X.Get();
    xform* s = scratch.m_X.Get();
    const int32_t parent = skeleton.m_Node.Get()[i].m_ParentId;
    if (parent >= 0)
        s[parent].q = float4(0, 0, 0, 1);
    LocalToGlobalRotationChain(skeleton, local, scratch, j, i);
    const float4 boneRotation = l[i].q;
    const float4 childRotation = s[j].q;
    float4 dof;
    GetNodeDoF(dof, skeleton, local, i);
    dof.x *= weight.x;
    SetNodeDoF(skeleton, local, dof, i);
    AlignNodeAxis(skeleton, boneRotation, l[i].q, i);
    LocalToGlobalRotationChain(skeleton, local, scratch, j, i);
    s[j].q = childRotation;
    GlobalToLocalRotationChain(skeleton, scratch, local, j, i);
}

void DistributeLimbTwist(const Human& human, SkeletonPose& local, SkeletonPose& scratch)
{
    struct Step
    {
        int bone, child;
        float Human::*weight;
    };
    static const Step kSteps[8] = {
        {kLeftLowerArm, kLeftHand, &Human::m_ForeArmTwist},   {kLeftUpperArm, kLeftLowerArm, &Human::m_ArmTwist},
        {kRightLowerArm, kRightHand, &Human::m_ForeArmTwist}, {kRightUpperArm, kRightLowerArm, &Human::m_ArmTwist},
        {kLeftLowerLeg, kLeftFoot, &Human::m_LegTwist},       {kLeftUpperLeg, kLeftLowerLeg, &Human::m_UpperLegTwist},
        {kRightLowerLeg, kRightFoot, &Human::m_LegTwist},     {kRightUpperLeg, kRightLowerLeg, &Human::m_UpperLegTwist}};
    for (const Step& step : kSteps)
        ShareBoneTwistWithChild(human, local, scratch, step.bone, step.child, Broadcast(human.*step.weight));
}

void TransferEndTwistToMiddle(const Human& human, SkeletonPose& local, SkeletonPose& scratch, int middleBone,
                              int endBone)
{
    const Skeleton& skeleton = HumanSkeleton(human);
    const int32_t m = BoneNode(human, middleBone);
    const int32_t e = BoneNode(human, endBone);
    if (m < 0 || e < 0)
        return;
    xform* l = local.m_X.Get();
    xform* s = scratch.m_X.Get();
    const int32_t parent = skeleton.m_Node.Get()[m].m_ParentId;
    if (parent >= 0)
        s[parent].q = float4(0, 0, 0, 1);
    LocalToGlobalRotationChain(skeleton, local, scratch, e, m);
    const float4 middleRotation = l[m].q;
    const float4 endTarget = s[e].q;
    const float4 middleZero = GetNodeZeroRotation(skeleton, m);
    l[m].q = middleZero;
    l[e].q = GetNodeZeroRotation(skeleton, e);
    LocalToGlobalRotationChain(skeleton, local, scratch, e, m);
    const float4 endZero = s[e].q;
    l[m].q = QuatNormalize(QuatMul(QuatMul(endTarget, QuatConj(endZero)), middleZero));
    AlignNodeAxis(skeleton, middleRotation, l[m].q, m);
    LocalToGlobalRotationChain(skeleton, local, scratch, e, m);
    s[e].q = endTarget;
    GlobalToLocalRotationChain(skeleton, scratch, local, e, m);
}

void SetGoalRotation(const Human& human, const float4& rotation, int goal, SkeletonPose& local,
                     const SkeletonPose& global, SkeletonPose& scratch)
{
    int chain[3];
    HumanGoalChain(goal, chain);
    const Skeleton& skeleton = HumanSkeleton(human);
    const int32_t e = BoneNode(human, chain[2]);
    if (e < 0)
        return;
    const int32_t parent = skeleton.m_Node.Get()[e].m_ParentId;
    const float4 parentRotation = parent >= 0 ? global.m_X.Get()[parent].q : float4(0, 0, 0, 1);
    local.m_X.Get()[e].q = QuatNormalize(QuatMul(QuatConj(parentRotation), rotation));
    TransferEndTwistToMiddle(human, local, scratch, chain[1], chain[2]);
}

// IK -------------------------------------------------------------------------------------------------------------

float4 ComputeAimRotation(const float4& pivot, const float4& origin, const float4& look, const float4& backAxis,
                          const float4& target, const float4& weight)
{
    const float distance = Length3(Sub(target, origin));
    const float4 current = Sub(Sub(origin, Scale(QuatRotate(look, backAxis), distance)), pivot);
    const float4 wanted = Sub(target, pivot);
    const float product = Dot3(current, current) * Dot3(wanted, wanted);
    const float4 axis = Cross3(current, wanted);
    const float w = Dot3(current, wanted) + (product > 0 ? std::sqrt(product) : 0.0f);
    // Opposite or zero directions have no turn axis: they turn nothing.
    if (!(w > 1e-6f * std::sqrt(product)) || !(product > 0))
        return float4(0, 0, 0, 1);
    const float4 q = QuatNormalize(float4(axis.x, axis.y, axis.z, w));
    const float k = weight.z;
    return QuatNormalize(float4(k * q.x, k * q.y, k * q.z, q.w));
}

float4 ApplyLookAtCone(const float4& origin, const float4& look, const float4& target, float coneWeight)
{
    const float d = Length3(Sub(target, origin));
    const float4 b = QuatRotate(look, float4(0, -d, 0, 0));
    const float4 a = Sub(target, origin);
    const float product = Dot3(a, a) * Dot3(b, b);
    const float4 axis = Cross3(b, a);
    const float w = Dot3(a, b) + (product > 0 ? std::sqrt(product) : 0.0f);
    // A target straight behind, or on the origin, has no turn to hold in the cone: it stays as it is.
    if (!(product > 0) || !(w > 1e-6f * std::sqrt(product)))
        return target;
    const float4 q = QuatNormalize(float4(axis.x, axis.y, axis.z, w));
    const float c = std::cos(0.5f * (180.0f * (1.0f - coneWeight)) * 0.017453292f);
    float4 folded = q;
    if (c > std::fabs(q.w))
    {
        const float4 positive = q.w < 0 ? Scale(q, -1.0f) : q;
        const float r = (c - std::fabs(q.w)) / c;
        folded = float4((1 - r) * positive.x, (1 - r) * positive.y, (1 - r) * positive.z, c + (1 - c) * r);
    }
    const float4 v(folded.x, folded.y, folded.z, 0);
    const float4 turned = Add(Scale(Add(Scale(b, folded.w), Cross3(v, b)), folded.w), Scale(v, Dot3(v, b)));
    float4 result = Add(origin, Sub(Scale(turned, 2.0f), b));
    result.w = target.w;
    return result;
}

void SolveHumanIK(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global,
                  SkeletonPose& scratch)
{
    const Skeleton& skeleton = HumanSkeleton(human);
    xform* g = global.m_X.Get();
    const float coneWeight = Clamp(pose.m_LookAtWeight.x, 0, 1);
    const float bodyWeight = Clamp(pose.m_LookAtWeight.y, 0, 1);
    const float headWeight = Clamp(pose.m_LookAtWeight.z, 0, 1);
    const float eyesWeight = Clamp(pose.m_LookAtWeight.w, 0, 1);
    const int32_t spine = BoneNode(human, kSpine);
    const int32_t head = BoneNode(human, kHead);
    const int32_t hips = BoneNode(human, kHips);
    const float4 back(0, 1, 0, 0);

    float4 target = pose.m_LookAtPosition;
    if (coneWeight > 0)
        target = ApplyLookAtCone(LookOrigin(human, global), LookRotation(human, global, kHead), target, coneWeight);

    if (bodyWeight > 0)
    {
        const bool hasChest = IsMapped(human, kChest);
        const float4 q = ComputeAimRotation(g[spine].t, g[head].t, LookRotation(human, global, kHead), back, target,
                                            Broadcast(hasChest ? 0.5f * bodyWeight : bodyWeight));
        TurnNode(skeleton, local, global, spine, q);
        if (hasChest)
        {
            LocalToGlobalChain(skeleton, local, global, head, spine);
            const int32_t chest = BoneNode(human, kChest);
            const float4 chestTurn = ComputeAimRotation(g[chest].t, g[head].t, LookRotation(human, global, kHead), back,
                                                        target, Broadcast(bodyWeight));
            TurnNode(skeleton, local, global, chest, chestTurn);
        }
    }

    if (headWeight > 0)
    {
        LocalToGlobalChain(skeleton, local, global, head, spine);
        if (IsMapped(human, kNeck))
        {
            const int32_t neck = BoneNode(human, kNeck);
            const float4 q = ComputeAimRotation(g[neck].t, LookOrigin(human, global), LookRotation(human, global, kHead),
                                                back, target, Broadcast(0.5f * headWeight));
            TurnNode(skeleton, local, global, neck, q);
        }
        for (int pass = 0; pass < 3; ++pass)
        {
            const float4 q = ComputeAimRotation(g[head].t, LookOrigin(human, global), LookRotation(human, global, kHead),
                                                back, target, Broadcast(headWeight * headWeight));
            TurnNode(skeleton, local, global, head, q);
            LocalToGlobalChain(skeleton, local, global, head, head);
        }
    }

    if (eyesWeight > 0)
        for (int bone : {int(kLeftEye), int(kRightEye)})
        {
            if (!IsMapped(human, bone))
                continue;
            const int32_t eye = BoneNode(human, bone);
            LocalToGlobalChain(skeleton, local, global, eye, spine);
            const float4 q = ComputeAimRotation(g[eye].t, g[eye].t, LookRotation(human, global, bone),
                                                float4(-1, 0, 0, 0), target, Broadcast(eyesWeight));
            TurnNode(skeleton, local, global, eye, q);
        }

    for (int goal = 0; goal < kHumanGoalCount; ++goal)
    {
        const HumanGoal& goalValue = pose.m_GoalArray[goal];
        if (!(goalValue.m_WeightT > 0))
            continue;
        const float w = Clamp(goalValue.m_WeightT, 0, 1);
        int chain[3];
        HumanGoalChain(goal, chain);
        const int32_t top = BoneNode(human, chain[0]), middle = BoneNode(human, chain[1]), end = BoneNode(human, chain[2]);
        LocalToGlobalChain(skeleton, local, global, end, hips);
        const float4 partway = Add(g[end].t, Scale(Sub(goalValue.m_X.t, g[end].t), w));
        const float stretch = (goal < 2 ? human.m_LegStretch : human.m_ArmStretch) * w;
        StretchLimb(skeleton, top, middle, end, partway, stretch, local, global);
        LocalToGlobalChain(skeleton, local, global, end, top);
        SolveTwoBoneIK(skeleton, top, middle, end, goalValue.m_X.t, w, local, global);
    }

    for (int goal = 0; goal < kHumanGoalCount; ++goal)
    {
        const HumanGoal& goalValue = pose.m_GoalArray[goal];
        if (!(goalValue.m_WeightR > 0))
            continue;
        const float w = Clamp(goalValue.m_WeightR, 0, 1);
        const int32_t end = BoneNode(human, HumanGoalBone(goal));
        LocalToGlobalChain(skeleton, local, global, end, hips);
        float4 current;
        ApplyNodePostRotation(current, human, end, g[end].q);
        const float4& wanted = goalValue.m_X.q;
        const float sign = Dot(current, wanted) < 0 ? -1.0f : 1.0f;
        float4 q = QuatNormalize(Add(current, Scale(Sub(Scale(wanted, sign), current), w)));
        RemoveNodePostRotation(q, human, end, q);
        SetGoalRotation(human, q, goal, local, global, scratch);
    }
}

// Muscle pose to skeleton pose -----------------------------------------------------------------------------------

void HumanPoseToSkeletonPose(const Human& human, const HumanPose& source, const HumanPose* second, const xform& root,
                             HumanPose& destination, SkeletonPose& local, SkeletonPose& global)
{
    const Skeleton& skeleton = HumanSkeleton(human);
    destination.m_RootX = source.m_RootX;
    destination.m_DoFArray = source.m_DoFArray;
    CopyHandPoseDoF(source.m_LeftHandPose, destination.m_LeftHandPose);
    CopyHandPoseDoF(source.m_RightHandPose, destination.m_RightHandPose);

    destination.m_RootX.t = Scale(destination.m_RootX.t, human.m_Scale);
    destination.m_RootX = XformMul(root, destination.m_RootX);

    const HumanPose& goals = second ? *second : source;
    for (int goal = 0; goal < kHumanGoalCount; ++goal)
    {
        const xform& g = goals.m_GoalArray[goal].m_X;
        xform& d = destination.m_GoalArray[goal].m_X;
        d.t = Add(root.t, QuatRotate(root.q, Mul(root.s, Scale(g.t, human.m_Scale))));
        d.q = QuatNormalize(QuatMul(root.q, g.q));
        d.s = Mul(g.s, root.s);
        if (goal < 2)
        {
            const int32_t foot = BoneNode(human, goal == 0 ? kLeftFoot : kRightFoot);
            const Axes* axes = foot >= 0 ? GetNodeAxes(skeleton, foot) : nullptr;
            const float length = axes ? axes->m_Length : 0.0f;
            d.t = Add(d.t, QuatRotate(d.q, float4(-length * g.s.x * root.s.x, 0, 0, 0)));
        }
    }

    CopySkeletonPose(*human.m_SkeletonPose.Get(), local);
    FoldMissingBoneMuscles(human, destination);
    ApplyHumanPoseMuscles(human, destination, local);
    LocalToGlobalPose(skeleton, local, global);

    xform body;
    ComputeHumanRootX(body, human, global);
    const int32_t hips = BoneNode(human, kHips);
    xform& hipsLocal = local.m_X.Get()[hips];
    const xform& hipsGlobal = global.m_X.Get()[hips];
    hipsLocal.t = QuatRotate(QuatConj(body.q), Sub(hipsGlobal.t, body.t));
    hipsLocal.q = QuatNormalize(QuatMul(QuatConj(body.q), hipsGlobal.q));
    hipsLocal.s = hipsGlobal.s;

    if (second)
    {
        destination.m_DoFArray = second->m_DoFArray;
        CopyHandPoseDoF(second->m_LeftHandPose, destination.m_LeftHandPose);
        CopyHandPoseDoF(second->m_RightHandPose, destination.m_RightHandPose);
        FoldMissingBoneMuscles(human, destination);
        ApplyHumanPoseMuscles(human, destination, local);
    }
    local.m_X.Get()[0] = destination.m_RootX;
}
} // namespace kinetra
