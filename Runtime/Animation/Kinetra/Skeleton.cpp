#include "Runtime/Animation/Kinetra/Skeleton.h"

#include <cmath>

#include "Runtime/Animation/Kinetra/XformMath.h"

namespace kinetra
{
namespace
{
int32_t ParentOf(const Skeleton& skeleton, int32_t node)
{
    return skeleton.m_Node.Get()[node].m_ParentId;
}

// The chain from node up to stopNode (inclusive) or to the root, as a count of steps; NodeAbove walks it.
int32_t NodeAbove(const Skeleton& skeleton, int32_t node, int32_t steps)
{
    for (int32_t i = 0; i < steps; ++i)
        node = ParentOf(skeleton, node);
    return node;
}

int32_t ChainLength(const Skeleton& skeleton, int32_t node, int32_t stopNode)
{
    int32_t length = 1;
    while (node != stopNode && ParentOf(skeleton, node) != -1)
    {
        node = ParentOf(skeleton, node);
        ++length;
    }
    return length;
}

// Visits the chain from its top down to node, the way the recursive definition does: a root node copies, every
// other node is recomputed from its parent's current global xform.
template<class Visit>
void ForChainTopDown(const Skeleton& skeleton, int32_t node, int32_t stopNode, Visit visit)
{
    const int32_t length = ChainLength(skeleton, node, stopNode);
    for (int32_t step = length - 1; step >= 0; --step)
        visit(NodeAbove(skeleton, node, step));
}

float HalfAngleTangent(float angle)
{
    const float h = Clamp(0.5f * angle, -1.5707954f, 1.5707973f);
    const float h2 = h * h;
    return (h - 0.09578230f * h2 * h) / (1.0f - 0.4291162f * h2 + 0.009709937f * h2 * h2);
}

float LimitAngle(float v, float minimum, float maximum)
{
    if (v < 0)
        return minimum < 0 ? -v * minimum : (minimum > 0 ? v : 0.0f);
    return maximum > 0 ? v * maximum : (maximum < 0 ? v : 0.0f);
}

float LimitValue(float a, float minimum, float maximum)
{
    if (a < 0)
        return minimum < 0 ? -a * ClampFinite(1.0f / minimum) : (minimum > 0 ? a : 0.0f);
    return maximum > 0 ? a * ClampFinite(1.0f / maximum) : (maximum < 0 ? a : 0.0f);
}

float4 AxisRotation(float x, float y, float z, float angle)
{
    const float s = std::sin(0.5f * angle);
    return float4(x * s, y * s, z * s, std::cos(0.5f * angle));
}

float4 AxesRotation(const Axes& axes, const float4& v)
{
    if (axes.m_Type == 3)
        return QuatMul(QuatMul(AxisRotation(0, 0, 1, v.z), AxisRotation(0, 1, 0, v.y)), AxisRotation(1, 0, 0, v.x));
    const Limit& limit = axes.m_Limit;
    const float tx = Sign(axes.m_Sgn.x) * HalfAngleTangent(LimitAngle(v.x, limit.m_Min.x, limit.m_Max.x));
    const float ty = Sign(axes.m_Sgn.y) * HalfAngleTangent(LimitAngle(v.y, limit.m_Min.y, limit.m_Max.y));
    const float tz = Sign(axes.m_Sgn.z) * HalfAngleTangent(LimitAngle(v.z, limit.m_Min.z, limit.m_Max.z));
    if (axes.m_Type == 1)
        return QuatMul(float4(0, ty, tz, 1), float4(tx, 0, 0, 1));
    if (axes.m_Type == 2)
        return QuatMul(float4(tx, 0, 0, 1), float4(0, ty, tz, 1));
    return float4(tx, ty, tz, 1);
}
} // namespace

const Axes* GetNodeAxes(const Skeleton& skeleton, int32_t node)
{
    const int32_t axesId = skeleton.m_Node.Get()[node].m_AxesId;
    if (axesId < 0 || uint32_t(axesId) >= skeleton.m_AxesCount)
        return nullptr;
    return &skeleton.m_AxesArray.Get()[axesId];
}

SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator)
{
    SkeletonPose* pose = allocator.Construct<SkeletonPose>();
    if (pose == nullptr)
        return nullptr;
    xform* transforms = allocator.ConstructArray<xform>(skeleton.m_NodeCount);
    pose->m_X.Set(transforms);
    pose->m_Count = transforms ? skeleton.m_NodeCount : 0;
    return pose;
}

void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator)
{
    if (pose == nullptr)
        return;
    if (!pose->m_X.IsNull())
        allocator.Deallocate(pose->m_X.Get());
    allocator.Deallocate(pose);
}

void CopySkeletonPose(const SkeletonPose& source, SkeletonPose& destination)
{
    const uint32_t count = source.m_Count < destination.m_Count ? source.m_Count : destination.m_Count;
    const xform* from = source.m_X.Get();
    xform* to = destination.m_X.Get();
    for (uint32_t i = 0; i < count; ++i)
        to[i] = from[i];
}

void CopySkeletonPoseMapped(const SkeletonPose& source, SkeletonPose& destination, uint32_t count, const int32_t* map)
{
    const xform* from = source.m_X.Get();
    xform* to = destination.m_X.Get();
    for (uint32_t i = 0; i < count; ++i)
        to[map[i]] = from[i];
}

int32_t FindSkeletonNode(const Skeleton& skeleton, uint32_t id)
{
    const uint32_t* ids = skeleton.m_ID.Get();
    for (uint32_t i = 0; i < skeleton.m_NodeCount; ++i)
        if (ids[i] == id)
            return int32_t(i);
    return -1;
}

void BuildSkeletonIndexMap(int32_t* map, const Skeleton& source, const Skeleton& destination)
{
    const uint32_t* ids = source.m_ID.Get();
    for (uint32_t i = 0; i < source.m_NodeCount; ++i)
        map[i] = FindSkeletonNode(destination, ids[i]);
}

void InvertSkeletonIndexMap(int32_t* inverse, const int32_t* map, const Skeleton& a, const Skeleton& b)
{
    for (uint32_t i = 0; i < b.m_NodeCount; ++i)
        inverse[i] = -1;
    for (uint32_t i = 0; i < a.m_NodeCount; ++i)
        if (map[i] != -1)
            inverse[map[i]] = int32_t(i);
}

void LocalToGlobalPose(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global)
{
    if (skeleton.m_NodeCount == 0)
        return;
    const xform* l = local.m_X.Get();
    xform* g = global.m_X.Get();
    g[0] = l[0];
    for (uint32_t i = 1; i < skeleton.m_NodeCount; ++i)
    {
        const int32_t parent = ParentOf(skeleton, int32_t(i));
        g[i] = parent < 0 ? l[i] : XformMul(g[parent], l[i]);
    }
}

void LocalToGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node,
                        int32_t stopNode)
{
    const xform* l = local.m_X.Get();
    xform* g = global.m_X.Get();
    ForChainTopDown(skeleton, node, stopNode, [&](int32_t k) {
        const int32_t parent = ParentOf(skeleton, k);
        g[k] = parent < 0 ? l[k] : XformMul(g[parent], l[k]);
    });
}

void LocalToGlobalRotationChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node,
                                int32_t stopNode)
{
    const xform* l = local.m_X.Get();
    xform* g = global.m_X.Get();
    ForChainTopDown(skeleton, node, stopNode, [&](int32_t k) {
        const int32_t parent = ParentOf(skeleton, k);
        g[k].q = parent < 0 ? l[k].q : QuatNormalize(QuatMul(g[parent].q, l[k].q));
    });
}

void GlobalToLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node,
                        int32_t stopNode)
{
    const xform* g = global.m_X.Get();
    xform* l = local.m_X.Get();
    ForChainTopDown(skeleton, node, stopNode, [&](int32_t k) {
        const int32_t parent = ParentOf(skeleton, k);
        l[k] = parent < 0 ? g[k] : XformInvMul(g[parent], g[k]);
    });
}

void GlobalToLocalRotationChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                                int32_t node, int32_t stopNode)
{
    const xform* g = global.m_X.Get();
    xform* l = local.m_X.Get();
    ForChainTopDown(skeleton, node, stopNode, [&](int32_t k) {
        const int32_t parent = ParentOf(skeleton, k);
        l[k].q = parent < 0 ? g[k].q : QuatNormalize(QuatMul(QuatConj(g[parent].q), g[k].q));
    });
}

void SetNodeDoF(const Skeleton& skeleton, SkeletonPose& pose, const float4& dof, int32_t node)
{
    xform& x = pose.m_X.Get()[node];
    const Axes* axes = GetNodeAxes(skeleton, node);
    if (axes == nullptr)
    {
        x.q = QuatNormalize(float4(dof.x, dof.y, dof.z, 1));
        return;
    }
    x.q = QuatNormalize(QuatMul(QuatMul(axes->m_PreQ, AxesRotation(*axes, dof)), QuatConj(axes->m_PostQ)));
}

void GetNodeDoF(float4& dof, const Skeleton& skeleton, const SkeletonPose& pose, int32_t node)
{
    const float4& q = pose.m_X.Get()[node].q;
    const Axes* axes = GetNodeAxes(skeleton, node);
    if (axes == nullptr)
    {
        const float w = q.w == 0 ? 1e-6f : q.w;
        dof = float4(q.x / w, q.y / w, q.z / w, 0);
        return;
    }
    const float4 r = QuatNormalize(QuatMul(QuatMul(QuatConj(axes->m_PreQ), q), axes->m_PostQ));
    float4 angle;
    if (axes->m_Type != 3)
    {
        const float w = r.w == 0 ? 1e-6f : r.w;
        const float a = r.x / w, b = r.y / w, c = r.z / w;
        float4 t(a, b, c, 0);
        if (axes->m_Type == 1)
            t = float4(a, (b - a * c) / (1 + a * a), (c + a * b) / (1 + a * a), 0);
        else if (axes->m_Type == 2)
            t = float4(a, (b + a * c) / (1 + a * a), (c - a * b) / (1 + a * a), 0);
        angle = float4(2.0f * std::atan(Sign(axes->m_Sgn.x) * t.x), 2.0f * std::atan(Sign(axes->m_Sgn.y) * t.y),
                       2.0f * std::atan(Sign(axes->m_Sgn.z) * t.z), 0);
    }
    else
    {
        const float x = r.x, y = r.y, z = r.z, w = r.w;
        const float test = x * z - w * y;
        const float halfPi = 1.5707964f;
        if (test >= 0.49999899f)
            angle = float4(std::atan2(w * x - y * z, -(x * z + w * y)), -halfPi, 0, 0);
        else if (test <= -0.49999899f)
            angle = float4(std::atan2(x * y - w * z, w * w + y * y - 0.5f), halfPi, 0, 0);
        else
            angle = float4(std::atan2(w * x + y * z, w * w + z * z - 0.5f), float(-std::asin(2.0 * double(test))),
                           std::atan2(x * y + w * z, w * w + x * x - 0.5f), 0);
    }
    const Limit& limit = axes->m_Limit;
    dof = float4(LimitValue(angle.x, limit.m_Min.x, limit.m_Max.x), LimitValue(angle.y, limit.m_Min.y, limit.m_Max.y),
                 LimitValue(angle.z, limit.m_Min.z, limit.m_Max.z), 0);
}

void AlignNodeAxis(const Skeleton& skeleton, const float4& reference, float4& rotation, int32_t node)
{
    const Axes* axes = GetNodeAxes(skeleton, node);
    if (axes == nullptr)
        return;
    const float4 xAxis(1, 0, 0, 0);
    const float4 u = Normalize3(QuatRotate(QuatMul(rotation, axes->m_PostQ), xAxis));
    const float4 v = Normalize3(QuatRotate(QuatMul(reference, axes->m_PostQ), xAxis));
    const float w = 1.0f + Dot3(u, v);
    float4 swing;
    if (w > 1e-6f)
    {
        const float4 axis = Cross3(u, v);
        swing = QuatNormalize(float4(axis.x, axis.y, axis.z, w));
    }
    else
    {
        // Opposite directions: a half turn about the axis perpendicular to u that lies nearest x (y when u is x).
        float4 axis = Sub(xAxis, Scale(u, Dot3(xAxis, u)));
        if (Length3(axis) < 1e-4f)
            axis = Sub(float4(0, 1, 0, 0), Scale(u, u.y));
        axis = Normalize3(axis);
        swing = float4(axis.x, axis.y, axis.z, 0);
    }
    rotation = QuatNormalize(QuatMul(swing, rotation));
}

float4 GetNodeZeroRotation(const Skeleton& skeleton, int32_t node)
{
    const Axes* axes = GetNodeAxes(skeleton, node);
    if (axes == nullptr)
        return float4(0, 0, 0, 1);
    return QuatNormalize(QuatMul(axes->m_PreQ, QuatConj(axes->m_PostQ)));
}

void StretchLimb(const Skeleton&, int32_t top, int32_t middle, int32_t end, const float4& goal, float stretch,
                 SkeletonPose& local, SkeletonPose& global)
{
    const xform* g = global.m_X.Get();
    const float length = Length3(Sub(g[middle].t, g[top].t)) + Length3(Sub(g[end].t, g[middle].t));
    if (!(length > 0))
        return;
    const float ratio = Length3(Sub(goal, g[top].t)) / length;
    if (!(ratio > 1.0f - stretch))
        return;
    const float f = stretch > 0 ? Clamp((ratio - (1.0f - stretch)) / (2.0f * stretch), 0.0f, 1.0f) : 0.0f;
    const float k = 1.0f + stretch * f * f;
    xform* l = local.m_X.Get();
    l[middle].t = Scale(l[middle].t, k);
    l[end].t = Scale(l[end].t, k);
}

void SolveTwoBoneIK(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const float4& goal,
                    float weight, SkeletonPose& local, SkeletonPose& global)
{
    xform* l = local.m_X.Get();
    xform* g = global.m_X.Get();
    const float4 topStart = l[top].q;
    const float4 middleStart = l[middle].q;

    float4 dof;
    GetNodeDoF(dof, skeleton, local, middle);
    SetNodeDoF(skeleton, local, float4(dof.x, 0, 0.9f * dof.z, 0), middle);
    LocalToGlobalChain(skeleton, local, global, end, middle);

    const float4 a = Sub(g[middle].t, g[top].t);
    const float4 b = Sub(g[end].t, g[middle].t);
    const float4 c = Sub(g[end].t, g[top].t);
    const float4 d = Sub(goal, g[top].t);
    const float la = Length3(a), lb = Length3(b);
    if (la > 0 && lb > 0)
    {
        const float denominator = 2.0f * la * lb;
        const float cur = std::acos(Clamp((la * la + lb * lb - Dot3(c, c)) / denominator, -1.0f, 1.0f));
        const float want = std::acos(Clamp((la * la + lb * lb - Dot3(d, d)) / denominator, -1.0f, 1.0f));
        float4 n = Cross3(a, b);
        if (Length3(n) < 1e-6f * la * lb)
        {
            // A straight limb bends about the middle joint's stretch axis (the z axis of its joint frame).
            const Axes* axes = GetNodeAxes(skeleton, middle);
            const int32_t parent = skeleton.m_Node.Get()[middle].m_ParentId;
            const float4 frame = QuatMul(parent >= 0 ? g[parent].q : float4(0, 0, 0, 1),
                                         axes ? axes->m_PreQ : float4(0, 0, 0, 1));
            n = QuatRotate(frame, float4(0, 0, 1, 0));
        }
        n = Normalize3(n);
        const float delta = 0.5f * (cur - want);
        const float s = std::sin(delta);
        g[middle].q = QuatNormalize(QuatMul(float4(n.x * s, n.y * s, n.z * s, std::cos(delta)), g[middle].q));
        GlobalToLocalChain(skeleton, global, local, middle, middle);
    }

    const float4 solvedMiddle = l[middle].q;
    const float middleSign = Dot(middleStart, solvedMiddle) < 0 ? -1.0f : 1.0f;
    l[middle].q = QuatNormalize(Add(middleStart, Scale(Sub(Scale(solvedMiddle, middleSign), middleStart), weight)));
    LocalToGlobalChain(skeleton, local, global, end, middle);

    const float4 e = Sub(g[end].t, g[top].t);
    g[top].q = QuatNormalize(QuatMul(QuatFromTo(e, d), g[top].q));
    GlobalToLocalChain(skeleton, global, local, top, top);

    const float4 solvedTop = l[top].q;
    const float topSign = Dot(solvedTop, topStart) < 0 ? -1.0f : 1.0f;
    const float f = (1.0f - weight) * (1.0f - weight) * (1.0f - weight) * (1.0f - weight);
    l[top].q = QuatNormalize(Add(solvedTop, Scale(Sub(Scale(topStart, topSign), solvedTop), f)));
}
} // namespace kinetra
