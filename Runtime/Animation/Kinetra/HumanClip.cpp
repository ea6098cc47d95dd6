#include "Runtime/Animation/Kinetra/HumanClip.h"

#include <cmath>

#include "Runtime/Animation/Kinetra/XformMath.h"

namespace kinetra
{
namespace
{
// The transforms of the sections that take part, and whether section A (delta and gravity) does.
struct MotionSections
{
    xform MotionOutput::*members[8];
    int count = 0;
    bool gravity = false;
};

MotionSections SectionsOf(bool generic, bool human, const HumanPoseMask& mask)
{
    MotionSections sections;
    const bool root = HumanPoseMaskBit(mask, 0);
    if (generic || (human && root))
    {
        sections.members[sections.count++] = &MotionOutput::m_DX;
        sections.gravity = true;
    }
    if (generic)
    {
        sections.members[sections.count++] = &MotionOutput::m_MotionX;
        sections.members[sections.count++] = &MotionOutput::m_MotionStartX;
        sections.members[sections.count++] = &MotionOutput::m_MotionStopX;
    }
    if (human && HumanPoseMaskHasBothLegs(mask))
    {
        sections.members[sections.count++] = &MotionOutput::m_PrevRootX;
        sections.members[sections.count++] = &MotionOutput::m_PrevLeftFootX;
        sections.members[sections.count++] = &MotionOutput::m_PrevRightFootX;
    }
    if (human && root)
        sections.members[sections.count++] = &MotionOutput::m_TargetX;
    return sections;
}

xform MotionOutput::*const kAllMotionXforms[8] = {
    &MotionOutput::m_DX,          &MotionOutput::m_MotionX,       &MotionOutput::m_MotionStartX,
    &MotionOutput::m_MotionStopX, &MotionOutput::m_PrevRootX,     &MotionOutput::m_PrevLeftFootX,
    &MotionOutput::m_PrevRightFootX, &MotionOutput::m_TargetX};

float4 Yaw(const float4& q)
{
    return QuatNormalize(float4(0, q.y, 0, q.w));
}

float4 OrientationOffset(float degrees)
{
    const float h = Clamp(0.5f * degrees * 0.017453292f, -1.5707955f, 1.5707955f);
    return QuatNormalize(float4(0, std::tan(h), 0, 1));
}

// Steps 1-5 of the motion adjustment of x against the start s.
xform AdjustPartly(const ClipMuscleConstant& clip, const xform& x, const xform& s)
{
    xform r = x;
    r.q = Yaw(r.q);
    if (clip.m_KeepOriginalOrientation)
        r.q = QuatNormalize(QuatMul(QuatConj(Yaw(s.q)), r.q));
    if (clip.m_KeepOriginalPositionY)
        r.t.y -= s.t.y;
    if (clip.m_KeepOriginalPositionXZ)
    {
        r.t.x -= s.t.x;
        r.t.z -= s.t.z;
    }
    r.q = QuatNormalize(QuatMul(OrientationOffset(clip.m_OrientationOffsetY), r.q));
    r.t.y += clip.m_Level;
    return r;
}

// The motion adjustment of x in the set whose start is s.
xform AdjustMotion(const ClipMuscleConstant& clip, const xform& x, const xform& s)
{
    const xform start = AdjustPartly(clip, s, s);
    xform r = AdjustPartly(clip, x, s);
    if (clip.m_LoopBlendOrientation)
        r.q = start.q;
    if (clip.m_LoopBlendPositionY)
        r.t.y = start.t.y;
    if (clip.m_LoopBlendPositionXZ)
    {
        r.t.x = start.t.x;
        r.t.z = start.t.z;
    }
    return r;
}

xform InverseMul(const xform& a, const xform& b)
{
    return XformMul(XformInvert(a), b);
}

// The motion of the frame from the previous P to the current X, through the loop's stop E and start S when the
// normalized time wrapped.
xform MotionDelta(const ClipMuscleConstant& clip, const xform& p, const xform& x, const xform& s, const xform& e,
                  float n, float previousN, bool sameTime)
{
    xform dx;
    if (!clip.m_LoopTime)
        dx = sameTime ? xform() : InverseMul(p, x);
    else
    {
        const float d = n - previousN;
        if (std::fabs(d) <= 0.5f)
            dx = n == previousN ? xform() : InverseMul(p, x);
        else if (n < previousN)
            dx = XformMul(XformMul(InverseMul(p, e), XformInvert(s)), x);
        else
            dx = XformMul(XformMul(InverseMul(p, s), XformInvert(e)), x);
    }
    const float w = dx.q.w == 0 ? 0.000001f : dx.q.w;
    dx.q = QuatNormalize(float4(0, ClampFinite(dx.q.y / w), 0, 1));
    if (clip.m_LoopBlendPositionY)
        dx.t.y = 0;
    if (clip.m_LoopBlendPositionXZ)
        dx.t.x = dx.t.z = 0;
    if (clip.m_LoopBlendOrientation)
        dx.q = float4(0, 0, 0, 1);
    return dx;
}

void ReadXformSlots(xform& x, const ClipMuscleConstant& clip, ClipMemory& memory, float time, int base)
{
    float values[7];
    const Clip* curves = clip.m_Clip.Get();
    for (int i = 0; i < 7; ++i)
    {
        const int32_t index = clip.m_IndexArray[base + i];
        values[i] = index >= 0 && curves ? SampleClipCurve(*curves, time, memory, uint32_t(index)) : (i == 6 ? 1.0f : 0.0f);
    }
    x.t = float4(values[0], values[1], values[2], 0);
    x.q = QuatNormalize(float4(values[3], values[4], values[5], values[6]));
    x.s = float4(1, 1, 1, 1);
}

template<class Value>
void FillHumanPose(const ClipMuscleConstant& clip, HumanPose& pose, Value value)
{
    auto slot = [&](int n, float fallback) {
        const int32_t index = clip.m_IndexArray[n];
        return index >= 0 ? value(uint32_t(index)) : fallback;
    };
    auto readXform = [&](xform& x, int base) {
        x.t = float4(slot(base, 0), slot(base + 1, 0), slot(base + 2, 0), 0);
        x.q = QuatNormalize(float4(slot(base + 3, 0), slot(base + 4, 0), slot(base + 5, 0), slot(base + 6, 1)));
    };
    readXform(pose.m_RootX, 7);
    pose.m_RootX.s = float4(1, 1, 1, 1);
    for (int goal = 0; goal < kHumanGoalCount; ++goal)
        readXform(pose.m_GoalArray[goal].m_X, 14 + 7 * goal);
    for (int i = 0; i < kHumanMuscleCount; ++i)
        pose.m_DoFArray[i] = slot(42 + i, 0);
    for (int k = 0; k < HandPose::kFingerValueCount; ++k)
    {
        pose.m_LeftHandPose.m_DoFArray[k] = slot(94 + k, 0);
        pose.m_RightHandPose.m_DoFArray[k] = slot(114 + k, 0);
    }
}

xform MirrorX(const xform& x)
{
    xform r = x;
    r.t.x = -x.t.x;
    r.q = float4(x.q.x, -x.q.y, -x.q.z, x.q.w);
    return r;
}

// d with its turn about the vertical axis removed on the right.
xform Flat(const xform& d)
{
    xform turn;
    turn.t = d.t;
    turn.q = Yaw(d.q);
    return XformMul(d, XformInvert(turn));
}

// The pose root in the motion frame: M⁻¹·R, corrected by the loop's root delta at normalized time n.
xform CorrectedRoot(const ClipMuscleConstant& clip, const xform& motion, const xform& root, const xform& delta,
                    float n, bool loopBlend)
{
    const xform plain = InverseMul(motion, root);
    if (!loopBlend)
        return plain;
    const xform full = XformMul(plain, XformWeight(delta, n));
    xform corrected = plain;
    corrected.q = clip.m_LoopBlendOrientation ? full.q : XformMul(plain, XformWeight(Flat(delta), n)).q;
    if (clip.m_LoopBlendPositionY)
        corrected.t.y = full.t.y;
    if (clip.m_LoopBlendPositionXZ)
    {
        corrected.t.x = full.t.x;
        corrected.t.z = full.t.z;
    }
    return corrected;
}

float LowestFoot(const xform& left, const xform& right)
{
    const float lowest = left.t.y < right.t.y ? left.t.y : right.t.y;
    return lowest < 0 ? lowest : 0.0f;
}
} // namespace

// Motion output ----------------------------------------------------------------------------------------------------

void ClearMotionOutput(MotionOutput& output)
{
    output = MotionOutput();
}

void CopyMotionOutput(MotionOutput& destination, const MotionOutput& source, bool generic, bool human,
                      const HumanPoseMask& mask)
{
    const MotionSections sections = SectionsOf(generic, human, mask);
    for (int i = 0; i < sections.count; ++i)
        destination.*sections.members[i] = source.*sections.members[i];
    if (sections.gravity)
        destination.m_GravityWeight = source.m_GravityWeight;
}

void BlendMotionOutputs(MotionOutput& destination, const MotionOutput* const* sources, const float* weights,
                        uint32_t count, bool generic, bool human, const HumanPoseMask& mask)
{
    for (xform MotionOutput::*member : kAllMotionXforms)
    {
        xform& x = destination.*member;
        x.t = float4(0, 0, 0, 0);
        x.q = float4(0, 0, 0, 0);
        x.s = float4(1, 1, 1, 1);
    }
    destination.m_GravityWeight = 0;
    const MotionSections sections = SectionsOf(generic, human, mask);
    float sum = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const float w = weights[i];
        sum += w;
        for (int k = 0; k < sections.count; ++k)
        {
            xform& d = destination.*sections.members[k];
            const xform& s = sources[i]->*sections.members[k];
            d.t = Add(d.t, Scale(s.t, w));
            d.q = Add(d.q, Scale(s.q, Dot(d.q, s.q) < 0 ? -w : w));
        }
        if (sections.gravity)
            destination.m_GravityWeight += w * sources[i]->m_GravityWeight;
    }
    const float rest = Clamp(1.0f - sum, 0.0f, 1.0f);
    for (int k = 0; k < sections.count; ++k)
    {
        xform& d = destination.*sections.members[k];
        d.q = QuatNormalize(Add(d.q, float4(0, 0, 0, rest)));
    }
    if (sum > 0)
        destination.m_GravityWeight /= sum;
}

void OverrideMotionOutputLayer(MotionOutput& destination, const MotionOutput& source, float weight, bool generic,
                               bool human, const HumanPoseMask& mask)
{
    if (!(weight < 1))
    {
        CopyMotionOutput(destination, source, generic, human, mask);
        return;
    }
    const MotionSections sections = SectionsOf(generic, human, mask);
    for (int k = 0; k < sections.count; ++k)
    {
        xform& a = destination.*sections.members[k];
        const xform& b = source.*sections.members[k];
        a.t = Add(a.t, Scale(Sub(b.t, a.t), weight));
        const float4 target = Dot(a.q, b.q) < 0 ? Scale(b.q, -1.0f) : b.q;
        a.q = QuatNormalize(Add(a.q, Scale(Sub(target, a.q), weight)));
        a.s = Mul(Mul(Pow(Abs(a.s), 1 - weight), Pow(Abs(b.s), weight)), weight > 0.5f ? Sign(b.s) : Sign(a.s));
    }
    if (sections.gravity)
        destination.m_GravityWeight += weight * (source.m_GravityWeight - destination.m_GravityWeight);
}

void AddMotionOutputLayer(MotionOutput& destination, const MotionOutput& source, float weight, bool generic,
                          bool human, const HumanPoseMask& mask)
{
    const MotionSections sections = SectionsOf(generic, human, mask);
    for (int k = 0; k < sections.count; ++k)
    {
        xform& d = destination.*sections.members[k];
        d = XformMul(d, XformWeight(source.*sections.members[k], weight));
    }
    if (sections.gravity)
        destination.m_GravityWeight += weight * source.m_GravityWeight;
}

// Clip time and root motion ----------------------------------------------------------------------------------------

float ComputeClipTime(float u, float start, float stop, float cycleOffset, bool loop, bool reverse, float& normalized,
                      float& cycles)
{
    const float fraction = std::modf(u + cycleOffset, &cycles);
    float n = Clamp(u, 0.0f, 1.0f);
    if (loop)
        n = fraction;
    if (reverse)
        n = 1.0f - n;
    normalized = n;
    return start + n * (stop - start);
}

float ComputeMuscleClipTime(const ClipMuscleConstant& clip, const ClipInput& input, float u, float& normalized)
{
    float cycles;
    return ComputeClipTime(u, clip.m_StartTime, clip.m_StopTime, clip.m_CycleOffset + input.m_CycleOffset,
                           clip.m_LoopTime, input.m_Reverse, normalized, cycles);
}

void ReadMotionXform(xform& x, const ClipMuscleConstant& clip, ClipMemory& memory, float time)
{
    ReadXformSlots(x, clip, memory, time, 0);
}

void ReadRootXform(xform& x, const ClipMuscleConstant& clip, ClipMemory& memory, float time)
{
    ReadXformSlots(x, clip, memory, time, 7);
}

void ReadGoalXform(xform& x, const ClipMuscleConstant& clip, ClipMemory& memory, float time, int goal)
{
    ReadXformSlots(x, clip, memory, time, 14 + 7 * goal);
}

void ComputeGenericClipMotion(const ClipMuscleConstant& clip, const ClipInput& input, MotionOutput& output,
                              ClipMemory& memory)
{
    output.m_DX = xform();
    output.m_MotionX = xform();
    if (clip.m_IndexArray[0] == -1)
        return;
    float n, previousN;
    const float time = ComputeMuscleClipTime(clip, input, input.m_Time, n);
    const float previousTime = ComputeMuscleClipTime(clip, input, input.m_PreviousTime, previousN);
    xform x, p;
    ReadMotionXform(x, clip, memory, time);
    ReadMotionXform(p, clip, memory, previousTime);
    const xform& start = clip.m_MotionStartX;
    const xform s = AdjustMotion(clip, start, start);
    const xform e = AdjustMotion(clip, clip.m_MotionStopX, start);
    x = AdjustMotion(clip, x, start);
    p = AdjustMotion(clip, p, start);
    output.m_MotionX = x;
    output.m_MotionStartX = s;
    output.m_MotionStopX = e;
    output.m_DX = MotionDelta(clip, p, x, s, e, n, previousN, input.m_Time == input.m_PreviousTime);
}

void ReadPreviousHumanXforms(const ClipMuscleConstant& clip, const ClipInput& input, MotionOutput& output,
                             ClipMemory& memory)
{
    float n;
    const float time = ComputeMuscleClipTime(clip, input, input.m_PreviousTime, n);
    ReadRootXform(output.m_PrevRootX, clip, memory, time);
    ReadGoalXform(output.m_PrevLeftFootX, clip, memory, time, 0);
    ReadGoalXform(output.m_PrevRightFootX, clip, memory, time, 1);
}

void FillHumanPoseFromCurves(const ClipMuscleConstant& clip, const float* values, HumanPose& pose)
{
    FillHumanPose(clip, pose, [values](uint32_t index) { return values[index]; });
}

void FillHumanPoseFromDeltas(const ClipMuscleConstant& clip, const ValueDelta* deltas, HumanPose& pose)
{
    FillHumanPose(clip, pose, [deltas](uint32_t index) { return deltas[index].m_Start; });
}

// Humanoid clip ----------------------------------------------------------------------------------------------------

void EvaluateHumanClip(const ClipMuscleConstant& clip, const ClipInput& input, const float* values,
                       MotionOutput& output, HumanPose& pose, ClipMemory& memory)
{
    float n, previousN;
    ComputeMuscleClipTime(clip, input, input.m_Time, n);
    ComputeMuscleClipTime(clip, input, input.m_PreviousTime, previousN);
    const bool mirror = clip.m_Mirror != input.m_Mirror;
    const bool loopBlend = clip.m_LoopTime && clip.m_LoopBlend;
    const HumanPose& delta = clip.m_DeltaPose;
    const xform& start = clip.m_StartX;

    xform s = AdjustMotion(clip, start, start);
    xform e = AdjustMotion(clip, XformMul(start, XformInvert(delta.m_RootX)), start);

    FillHumanPoseFromCurves(clip, values, pose);
    const xform root = pose.m_RootX;
    xform motion = AdjustMotion(clip, root, start);
    xform previous = AdjustMotion(clip, output.m_PrevRootX, start);

    if (loopBlend)
    {
        HumanPose weighted;
        WeightHumanPose(weighted, delta, n);
        AddHumanPoses(pose, pose, weighted);
    }
    pose.m_RootX = CorrectedRoot(clip, motion, root, delta.m_RootX, n, loopBlend);
    for (int goal = 0; goal < kHumanGoalCount; ++goal)
        pose.m_GoalArray[goal].m_X = XformMul(pose.m_RootX, pose.m_GoalArray[goal].m_X);

    const xform previousRoot = CorrectedRoot(clip, previous, output.m_PrevRootX, delta.m_RootX, previousN, loopBlend);
    xform storedFeet[2] = {output.m_PrevLeftFootX, output.m_PrevRightFootX};
    for (int foot = 0; foot < 2; ++foot)
        if (loopBlend)
            storedFeet[foot] = XformMul(storedFeet[foot], XformWeight(delta.m_GoalArray[foot].m_X, previousN));
    output.m_PrevLeftFootX = XformMul(previousRoot, storedFeet[0]);
    output.m_PrevRightFootX = XformMul(previousRoot, storedFeet[1]);

    if (clip.m_HeightFromFeet)
    {
        const float h = LowestFoot(pose.m_GoalArray[0].m_X, pose.m_GoalArray[1].m_X);
        pose.m_RootX.t.y -= h;
        for (int goal = 0; goal < kHumanGoalCount; ++goal)
            pose.m_GoalArray[goal].m_X.t.y -= h;
        motion.t.y += h;
        const float previousH = LowestFoot(output.m_PrevLeftFootX, output.m_PrevRightFootX);
        output.m_PrevLeftFootX.t.y -= previousH;
        output.m_PrevRightFootX.t.y -= previousH;
        previous.t.y += previousH;
        s.t.y += LowestFoot(clip.m_LeftFootStartX, clip.m_RightFootStartX);
        e.t.y += LowestFoot(XformMul(clip.m_LeftFootStartX, XformInvert(delta.m_GoalArray[0].m_X)),
                            XformMul(clip.m_RightFootStartX, XformInvert(delta.m_GoalArray[1].m_X)));
    }

    output.m_MotionX = motion;
    output.m_DX = MotionDelta(clip, previous, motion, s, e, n, previousN, input.m_Time == input.m_PreviousTime);

    // The target read at its own time, in the motion frame.
    int target = input.m_TargetIndex;
    if (mirror && target >= kTargetLeftFoot && target <= kTargetRightHand)
        target = target ^ 1;
    float targetN;
    const float targetTime = ComputeMuscleClipTime(clip, input, input.m_TargetTime, targetN);
    xform targetRoot;
    ReadRootXform(targetRoot, clip, memory, targetTime);
    if (loopBlend)
    {
        const xform corrected = XformMul(targetRoot, XformWeight(clip.m_LoopBlendOrientation ? delta.m_RootX
                                                                                             : Flat(delta.m_RootX),
                                                                 targetN));
        targetRoot.q = corrected.q;
    }
    const xform motionInverse = XformInvert(motion);
    if (target <= kTargetRoot)
    {
        xform adjusted = AdjustMotion(clip, targetRoot, start);
        if (clip.m_HeightFromFeet)
        {
            xform feet[2];
            for (int foot = 0; foot < 2; ++foot)
            {
                ReadGoalXform(feet[foot], clip, memory, targetTime, foot);
                feet[foot] = InverseMul(adjusted, XformMul(targetRoot, feet[foot]));
            }
            adjusted.t.y += LowestFoot(feet[0], feet[1]);
        }
        output.m_TargetX = XformMul(motionInverse, adjusted);
    }
    else if (target == kTargetBody)
        output.m_TargetX = XformMul(motionInverse, targetRoot);
    else
    {
        const int goal = target > kTargetRightHand ? 3 : target - kTargetLeftFoot;
        xform goalX;
        ReadGoalXform(goalX, clip, memory, targetTime, goal);
        if (loopBlend)
            goalX = XformMul(goalX, XformWeight(delta.m_GoalArray[goal].m_X, targetN));
        output.m_TargetX = XformMul(XformMul(motionInverse, targetRoot), goalX);
    }

    if (mirror)
    {
        MirrorHumanPose(pose);
        output.m_DX = MirrorX(output.m_DX);
        const float4 footTurn(0, 1, 0, 0), handTurn(0, 0, 1, 0);
        const xform left = output.m_PrevLeftFootX;
        output.m_PrevLeftFootX = MirrorX(output.m_PrevRightFootX);
        output.m_PrevLeftFootX.q = QuatMul(output.m_PrevLeftFootX.q, footTurn);
        output.m_PrevRightFootX = MirrorX(left);
        output.m_PrevRightFootX.q = QuatMul(output.m_PrevRightFootX.q, footTurn);
        output.m_TargetX = MirrorX(output.m_TargetX);
        if (input.m_TargetIndex == kTargetLeftFoot || input.m_TargetIndex == kTargetRightFoot)
            output.m_TargetX.q = QuatMul(output.m_TargetX.q, footTurn);
        else if (input.m_TargetIndex == kTargetLeftHand || input.m_TargetIndex == kTargetRightHand)
            output.m_TargetX.q = QuatMul(output.m_TargetX.q, handTurn);
    }
}
} // namespace kinetra
