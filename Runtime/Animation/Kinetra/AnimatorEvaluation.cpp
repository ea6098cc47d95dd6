#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Animation/Kinetra/AnimatorRuntime.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/XformMath.h"

namespace kinetra
{
namespace
{
const float kUnitWeightEpsilon = 1e-6f;

struct LayerContext
{
    const DefaultValueSet* defaults;
    const AvatarInput* input;
    AvatarMemory* memory;
    AvatarWorkspace* workspace;
    AnimationSetMemory* setMemory;
    ControllerWorkspace* controllerWorkspace;
    uint32_t layer;
    bool human;
    bool rootMotion;
    bool additive;
};

// Composition of an avatar transform with a motion delta whose translation is already scaled.
xform ComposeAvatarX(const xform& avatarX, const float4& translation, const xform& delta)
{
    xform result;
    result.t = Add(avatarX.t, QuatRotate(avatarX.q, Mul(translation, avatarX.s)));
    result.t.w = 0.0f;
    result.q = QuatNormalize(QuatMul(avatarX.q, delta.q));
    result.s = Mul(avatarX.s, delta.s);
    return result;
}

float4 Lerp(const float4& a, const float4& b, float t)
{
    return Add(a, Scale(Sub(b, a), t));
}

void ValuesFromClip(const ValueArray& defaults, const AnimationSetClip& entry, const ClipOutput& clipOutput,
                    int32_t referenceStride, ValueArray& values, ValueArrayMask& mask)
{
    const float* curves = clipOutput.m_Values;
    for (uint32_t i = 0; i < values.m_PositionCount; ++i)
    {
        const int16_t c = entry.m_PositionIndex ? entry.m_PositionIndex[i] : int16_t(-1);
        mask.m_PositionValues[i] = c != -1;
        values.m_PositionValues[i] =
            c != -1 ? float4(curves[c], curves[c + 1], curves[c + 2], 0.0f) : defaults.m_PositionValues[i];
    }
    for (uint32_t i = 0; i < values.m_QuaternionCount; ++i)
    {
        const int16_t c = entry.m_QuaternionIndex ? entry.m_QuaternionIndex[i] : int16_t(-1);
        mask.m_QuaternionValues[i] = c != -1;
        values.m_QuaternionValues[i] = c != -1 ? float4(curves[c], curves[c + 1], curves[c + 2], curves[c + 3])
                                               : defaults.m_QuaternionValues[i];
    }
    for (uint32_t i = 0; i < values.m_ScaleCount; ++i)
    {
        const int16_t c = entry.m_ScaleIndex ? entry.m_ScaleIndex[i] : int16_t(-1);
        mask.m_ScaleValues[i] = c != -1;
        values.m_ScaleValues[i] =
            c != -1 ? float4(curves[c], curves[c + 1], curves[c + 2], 1.0f) : defaults.m_ScaleValues[i];
    }
    for (uint32_t i = 0; i < values.m_FloatCount; ++i)
    {
        const int16_t c = entry.m_FloatIndex ? entry.m_FloatIndex[i] : int16_t(-1);
        mask.m_FloatValues[i] = c != -1;
        values.m_FloatValues[i] = c != -1 ? curves[c] : defaults.m_FloatValues[i];
    }
    for (uint32_t i = 0; i < values.m_IntCount; ++i)
    {
        const int16_t c = entry.m_IntIndex ? entry.m_IntIndex[i] : int16_t(-1);
        mask.m_IntValues[i] = c != -1;
        if (c == -1 || entry.m_ReferenceTable == nullptr || referenceStride <= 0)
        {
            values.m_IntValues[i] = defaults.m_IntValues[i];
            continue;
        }
        const uint32_t selected = uint32_t(curves[c]);
        const uint8_t* table = static_cast<const uint8_t*>(entry.m_ReferenceTable);
        int32_t reference = 0;
        std::memcpy(&reference, table + size_t(selected) * size_t(referenceStride), sizeof(reference));
        values.m_IntValues[i] = reference;
    }
}

void DeltasFromClip(const ClipMuscleConstant& clip, const AnimationSetClip& entry, const ValueArrayMask& mask,
                    ValueArray& start, ValueArray& stop)
{
    const ValueDelta* deltas = clip.m_ValueArrayDelta.Get();
    const uint32_t count = clip.m_ValueArrayDeltaCount;
    auto delta = [&](int c, bool stopValue) {
        if (c < 0 || uint32_t(c) >= count)
            return 0.0f;
        return stopValue ? deltas[c].m_Stop : deltas[c].m_Start;
    };
    for (uint32_t i = 0; i < start.m_PositionCount && entry.m_PositionIndex; ++i)
        if (mask.m_PositionValues[i])
        {
            const int c = entry.m_PositionIndex[i];
            start.m_PositionValues[i] = float4(delta(c, false), delta(c + 1, false), delta(c + 2, false), 0.0f);
            stop.m_PositionValues[i] = float4(delta(c, true), delta(c + 1, true), delta(c + 2, true), 0.0f);
        }
    for (uint32_t i = 0; i < start.m_QuaternionCount && entry.m_QuaternionIndex; ++i)
        if (mask.m_QuaternionValues[i])
        {
            const int c = entry.m_QuaternionIndex[i];
            start.m_QuaternionValues[i] =
                float4(delta(c, false), delta(c + 1, false), delta(c + 2, false), delta(c + 3, false));
            stop.m_QuaternionValues[i] =
                float4(delta(c, true), delta(c + 1, true), delta(c + 2, true), delta(c + 3, true));
        }
    for (uint32_t i = 0; i < start.m_ScaleCount && entry.m_ScaleIndex; ++i)
        if (mask.m_ScaleValues[i])
        {
            const int c = entry.m_ScaleIndex[i];
            start.m_ScaleValues[i] = float4(delta(c, false), delta(c + 1, false), delta(c + 2, false), 0.0f);
            stop.m_ScaleValues[i] = float4(delta(c, true), delta(c + 1, true), delta(c + 2, true), 0.0f);
        }
    for (uint32_t i = 0; i < start.m_FloatCount && entry.m_FloatIndex; ++i)
        if (mask.m_FloatValues[i])
        {
            start.m_FloatValues[i] = delta(entry.m_FloatIndex[i], false);
            stop.m_FloatValues[i] = delta(entry.m_FloatIndex[i], true);
        }
}

// Places the root-motion node of a generic avatar at x while its bone keeps its place: the chain from the bone up to
// the root is loaded from the values (the avatar's pose where a node has no value), the root takes x, the bone's
// ancestors under it are recomputed, the bone's local transform is taken again from its unchanged global one, and
// the chain below the root goes back into the values.
void RootMotionXToValues(const LayerContext& context, const xform& x, ValueArray& values)
{
    const DefaultValueSet& defaults = *context.defaults;
    const AvatarConstant& avatar = *defaults.m_Avatar;
    const Skeleton* skeleton = avatar.m_RootMotionSkeleton.Get();
    const int32_t* map = avatar.m_RootMotionSkeletonIndexArray.Get();
    const SkeletonPose* avatarPose = avatar.m_AvatarSkeletonPose.Get();
    SkeletonPose* local = context.workspace->m_RootMotionPoses[0];
    SkeletonPose* global = context.workspace->m_RootMotionPoses[1];
    if (skeleton == nullptr || map == nullptr || avatarPose == nullptr || local == nullptr || global == nullptr ||
        skeleton->m_NodeCount < 2 || avatar.m_RootMotionSkeletonIndexCount < skeleton->m_NodeCount)
        return;
    const int32_t count = int32_t(skeleton->m_NodeCount);
    auto valueIndex = [&](const int32_t* table, int32_t node) {
        return table != nullptr && node >= 0 && uint32_t(node) < defaults.m_SkeletonNodeCount ? table[node] : -1;
    };
    for (int32_t k = 1; k < count; ++k)
    {
        const int32_t node = map[k];
        xform& l = local->m_X[uint32_t(k)];
        l = node >= 0 && uint32_t(node) < avatarPose->m_Count ? avatarPose->m_X[uint32_t(node)] : xform();
        const int32_t p = valueIndex(defaults.m_PositionIndex, node);
        const int32_t q = valueIndex(defaults.m_RotationIndex, node);
        const int32_t s = valueIndex(defaults.m_ScaleIndex, node);
        if (p >= 0 && uint32_t(p) < values.m_PositionCount)
            l.t = values.m_PositionValues[p];
        if (q >= 0 && uint32_t(q) < values.m_QuaternionCount)
            l.q = values.m_QuaternionValues[q];
        if (s >= 0 && uint32_t(s) < values.m_ScaleCount)
            l.s = values.m_ScaleValues[s];
    }
    local->m_X[0] = xform();
    LocalToGlobalPose(*skeleton, *local, *global);
    const int32_t bone = count - 1;
    const int32_t parent = skeleton->m_Node[uint32_t(bone)].m_ParentId;
    local->m_X[0] = x;
    if (parent >= 0)
        LocalToGlobalChain(*skeleton, *local, *global, parent, 0);
    GlobalToLocalChain(*skeleton, *global, *local, bone, bone);
    local->m_X[0] = xform();
    for (int32_t k = 1; k < count; ++k)
    {
        const int32_t node = map[k];
        const xform& l = local->m_X[uint32_t(k)];
        const int32_t p = valueIndex(defaults.m_PositionIndex, node);
        const int32_t q = valueIndex(defaults.m_RotationIndex, node);
        const int32_t s = valueIndex(defaults.m_ScaleIndex, node);
        if (p >= 0 && uint32_t(p) < values.m_PositionCount)
            values.m_PositionValues[p] = float4(l.t.x, l.t.y, l.t.z, 0.0f);
        if (q >= 0 && uint32_t(q) < values.m_QuaternionCount)
            values.m_QuaternionValues[q] = l.q;
        if (s >= 0 && uint32_t(s) < values.m_ScaleCount)
            values.m_ScaleValues[s] = float4(l.s.x, l.s.y, l.s.z, 1.0f);
    }
}

// An additive layer's slot pose relative to its clip's start: goals in the frame of the pose root, the root in the
// frame of the clip's motion, minus the start pose rebuilt from the clip's start values.
void MakeHumanPoseAdditive(const ClipMuscleConstant& clip, const MotionOutput& motion, HumanPose& pose,
                           HumanPose& start)
{
    const xform root = pose.m_RootX;
    for (int goal = 0; goal < kHumanGoalCount; ++goal)
        pose.m_GoalArray[goal].m_X = XformInvMul(root, pose.m_GoalArray[goal].m_X);
    pose.m_RootX = XformInvMul(motion.m_MotionX, root);
    if (clip.m_ValueArrayDelta.IsNull() || clip.m_Clip.IsNull() ||
        clip.m_ValueArrayDeltaCount < GetClipCurveCount(*clip.m_Clip))
        return;
    FillHumanPoseFromDeltas(clip, clip.m_ValueArrayDelta.Get(), start);
    SubtractHumanPoses(pose, pose, start);
}

// Samples the clips of one side of the layer's state machine output into slots.
void EvaluateLayerSide(const LayerContext& context, const StateOutput& side, float sideWeight, uint32_t motionSet,
                       uint32_t& slot, ValueArray* outputValues)
{
    if (side.m_Lists == nullptr)
        return;
    const StateClipList& list = side.m_Lists[motionSet];
    const AnimationSet& set = *context.defaults->m_AnimationSet;
    ControllerWorkspace& ws = *context.controllerWorkspace;
    LayerBlendingBuffer& buffer = ws.m_Blending;
    const uint32_t clipCount = set.m_ClipCount[context.layer];
    for (uint32_t k = 0; k < list.m_Count && slot < buffer.m_SlotCount; ++k)
    {
        const int32_t index = list.m_ClipIndex[k];
        if (index < 0 || uint32_t(index) >= clipCount)
            continue;
        const AnimationSetClip& entry = set.m_ClipConstant[context.layer][index];
        ClipMemory* clipMemory = context.setMemory->m_ClipMemory[context.layer][index];
        if (entry.m_Clip == nullptr || entry.m_Clip->m_Clip.IsNull() || clipMemory == nullptr)
            continue;
        const ClipMuscleConstant& clip = *entry.m_Clip;
        ClipInput clipInput;
        clipInput.m_Time = side.m_Time;
        clipInput.m_PreviousTime = side.m_PreviousTime;
        clipInput.m_Reverse = list.m_Reverse[k];
        clipInput.m_Mirror = list.m_Mirror[k];
        clipInput.m_CycleOffset = list.m_CycleOffset[k];
        MotionOutput* motion = buffer.m_Motions ? buffer.m_Motions[slot] : nullptr;
        if (motion != nullptr)
        {
            if (context.human)
                ReadPreviousHumanXforms(clip, clipInput, *motion, *clipMemory);
            else if (context.rootMotion)
                ComputeGenericClipMotion(clip, clipInput, *motion, *clipMemory);
        }
        float normalized = 0.0f;
        const float clipTime = ComputeMuscleClipTime(clip, clipInput, side.m_Time, normalized);
        float previousNormalized = 0.0f;
        const float previousClipTime = ComputeMuscleClipTime(clip, clipInput, side.m_PreviousTime, previousNormalized);
        ClipOutput& clipOutput = *context.setMemory->m_ClipOutput;
        SampleClip(*clip.m_Clip, clipTime, *clipMemory, clipOutput);
        ValueArray& values = (outputValues != nullptr && slot == 0) ? *outputValues : *buffer.m_Values[slot];
        ValuesFromClip(*context.defaults->m_DefaultValues, entry, clipOutput, set.m_ReferenceTableStride, values,
                       *ws.m_MaskA);
        OrValueArrayMask(*ws.m_MaskB, *ws.m_MaskA);
        const bool loopBlend = clip.m_LoopTime && clip.m_LoopBlend;
        if (context.additive || loopBlend)
            DeltasFromClip(clip, entry, *ws.m_MaskA, *ws.m_ValuesA, *ws.m_ValuesB);
        if (context.human && buffer.m_HumanPoses != nullptr && motion != nullptr)
        {
            ClipInput humanInput = clipInput;
            humanInput.m_TargetIndex = std::min(5, std::max(0, context.input->m_TargetIndex));
            humanInput.m_TargetTime = context.input->m_TargetTime;
            EvaluateHumanClip(clip, humanInput, clipOutput.m_Values, *motion, *buffer.m_HumanPoses[slot],
                              *clipMemory);
            if (context.additive && context.workspace->m_HumanPose != nullptr)
                MakeHumanPoseAdditive(clip, *motion, *buffer.m_HumanPoses[slot], *context.workspace->m_HumanPose);
        }
        else if (context.rootMotion && motion != nullptr)
        {
            RootMotionXToValues(context, motion->m_MotionStartX, *ws.m_ValuesA);
            RootMotionXToValues(context, motion->m_MotionStopX, *ws.m_ValuesB);
            RootMotionXToValues(context, motion->m_MotionX, values);
        }
        if (motion != nullptr)
        {
            const int32_t gravity = set.m_GravityWeightIndex;
            if (gravity >= 0 && uint32_t(gravity) < set.m_DynamicValuesConstant->m_Count)
            {
                const ValueConstant& value = set.m_DynamicValuesConstant->m_ValueArray[uint32_t(gravity)];
                if (ws.m_MaskA->m_FloatValues[value.m_Index])
                    motion->m_GravityWeight = values.m_FloatValues[value.m_Index];
                else
                    motion->m_GravityWeight = clip.m_LoopBlendPositionY ? 1.0f : 0.0f;
            }
            else
                motion->m_GravityWeight = clip.m_LoopBlendPositionY ? 1.0f : 0.0f;
        }
        if (context.additive)
            SubtractValueArray(*ws.m_ValuesA, values, *ws.m_MaskA);
        if (loopBlend)
            AddWeightedValueDifference(*ws.m_ValuesA, *ws.m_ValuesB, values, normalized, *ws.m_MaskA);
        buffer.m_Weights[slot] = list.m_Weight[k] * sideWeight;
        if (ws.m_PlayedClipCount < ws.m_PlayedClipCapacity)
        {
            PlayedClip& played = ws.m_PlayedClips[ws.m_PlayedClipCount++];
            played.m_ClipIndex = entry.m_ClipIndex;
            played.m_LayerIndex = int32_t(context.layer);
            played.m_Weight = buffer.m_Weights[slot];
            played.m_PreviousTime = previousClipTime;
            played.m_Time = clipTime;
            played.m_Reverse = list.m_Reverse[k];
        }
        ++slot;
    }
}

void UpdateFeetSpeeds(const LayerContext& context, uint32_t slots)
{
    const float dt = context.input->m_DeltaTime;
    LayerBlendingBuffer& buffer = context.controllerWorkspace->m_Blending;
    if (!context.human || dt == 0.0f || slots == 0 || buffer.m_HumanPoses == nullptr || buffer.m_Motions == nullptr)
        return;
    float4& speeds = context.workspace->m_FeetSpeeds;
    for (uint32_t k = 0; k < slots; ++k)
    {
        const MotionOutput& motion = *buffer.m_Motions[k];
        const HumanPose& pose = *buffer.m_HumanPoses[k];
        for (int foot = 0; foot < 2; ++foot)
        {
            const xform current = XformMul(motion.m_DX, pose.m_GoalArray[size_t(foot)].m_X);
            const xform& previous = foot == 0 ? motion.m_PrevLeftFootX : motion.m_PrevRightFootX;
            const float linear = Length3(Sub(current.t, previous.t)) / dt;
            const float angular = QuaternionAngle(QuatMul(QuatConj(previous.q), current.q)) / dt;
            float* lanes = &speeds.x;
            lanes[foot * 2] = std::max(lanes[foot * 2], linear);
            lanes[foot * 2 + 1] = std::max(lanes[foot * 2 + 1], angular);
        }
    }
}

// Returns the filled slot count.
uint32_t EvaluateLayer(const LayerContext& context, const StateMachineOutput& machineOutput,
                       const StateMachineMemory& machineMemory, BlendingState& blending, ValueArray* outputValues,
                       const HumanPoseMask& bodyMask, uint32_t motionSet, bool& plainCopy)
{
    ControllerWorkspace& ws = *context.controllerWorkspace;
    LayerBlendingBuffer& buffer = ws.m_Blending;
    const ValueArray& defaults = *context.defaults->m_DefaultValues;
    plainCopy = false;
    SetValueArrayMask(*ws.m_MaskB, false);
    const float blend = machineOutput.m_BlendFactor;
    uint32_t slots = 0;
    if (!machineMemory.m_InInterruptedTransition)
    {
        EvaluateLayerSide(context, machineOutput.m_Current, 1.0f - blend, motionSet, slots, outputValues);
        EvaluateLayerSide(context, machineOutput.m_Next, blend, motionSet, slots, outputValues);
    }
    else
    {
        // The frozen blend of the interrupted transition continues against the new destination.
        buffer.m_Weights[0] = 1.0f - blend;
        ValueArray& frozen = outputValues != nullptr ? *outputValues : *buffer.m_Values[0];
        CopyValueArray(*blending.m_DynamicValuesBlending, frozen);
        CopyValueArrayMask(*ws.m_MaskA, *blending.m_DynamicValuesBlendingMask);
        OrValueArrayMask(*ws.m_MaskB, *ws.m_MaskA);
        if (buffer.m_Motions != nullptr && !blending.m_MotionBlending.IsNull())
            CopyMotionOutput(*buffer.m_Motions[0], *blending.m_MotionBlending, context.rootMotion, context.human,
                             bodyMask);
        if (buffer.m_HumanPoses != nullptr && !blending.m_HumanPoseBlending.IsNull())
            CopyHumanPose(*buffer.m_HumanPoses[0], *blending.m_HumanPoseBlending, false);
        slots = 1;
        EvaluateLayerSide(context, machineOutput.m_Next, blend, motionSet, slots, outputValues);
    }

    ValueArray& layerValues = *ws.m_LayerValues;
    if (slots == 0)
        CopyValueArrayMasked(defaults, layerValues, *ws.m_MaskB);
    else if (slots == 1 && std::fabs(buffer.m_Weights[0] - 1.0f) < kUnitWeightEpsilon)
    {
        if (outputValues != nullptr)
            plainCopy = true;
        else
            CopyValueArrayMasked(*buffer.m_Values[0], layerValues, *ws.m_MaskB);
    }
    else
    {
        const ValueArray* sources[64];
        const uint32_t count = std::min<uint32_t>(slots, 64);
        for (uint32_t k = 0; k < count; ++k)
            sources[k] = (k == 0 && outputValues != nullptr) ? outputValues : buffer.m_Values[k];
        BlendValueArrays(context.additive ? nullptr : &defaults, layerValues, sources, buffer.m_Weights, count,
                         *ws.m_MaskB);
    }
    if (machineMemory.m_InTransition)
    {
        CopyValueArrayMasked(plainCopy ? *outputValues : layerValues, *blending.m_DynamicValuesBlending,
                             *ws.m_MaskB);
        CopyValueArrayMask(*blending.m_DynamicValuesBlendingMask, *ws.m_MaskB);
    }

    if (buffer.m_Motions != nullptr && slots > 0 && !ws.m_LayerMotion.IsNull())
    {
        MotionOutput& layerMotion = *ws.m_LayerMotion;
        if (slots == 1 && std::fabs(buffer.m_Weights[0] - 1.0f) < kUnitWeightEpsilon)
            CopyMotionOutput(layerMotion, *buffer.m_Motions[0], context.rootMotion, context.human, bodyMask);
        else
            BlendMotionOutputs(layerMotion, buffer.m_Motions, buffer.m_Weights, slots, context.rootMotion,
                               context.human, bodyMask);
        if (machineMemory.m_InTransition && !blending.m_MotionBlending.IsNull())
            CopyMotionOutput(*blending.m_MotionBlending, layerMotion, context.rootMotion, context.human, bodyMask);
    }
    if (buffer.m_HumanPoses != nullptr && slots > 0 && !ws.m_LayerHumanPose.IsNull())
    {
        HumanPose& layerPose = *ws.m_LayerHumanPose;
        if (slots == 1 && std::fabs(buffer.m_Weights[0] - 1.0f) < kUnitWeightEpsilon)
            CopyHumanPose(layerPose, *buffer.m_HumanPoses[0], false);
        else
            BlendHumanPoses(layerPose, buffer.m_HumanPoses, buffer.m_Weights, slots);
        if (machineMemory.m_InTransition && !blending.m_HumanPoseBlending.IsNull())
            CopyHumanPose(*blending.m_HumanPoseBlending, layerPose, false);
    }
    UpdateFeetSpeeds(context, slots);
    return slots;
}

void BlendMotionIntoOutput(const MotionOutput& layer, uint32_t layerIndex, float weight, bool additive,
                           MotionOutput& output, bool rootMotion, bool human, const HumanPoseMask& bodyMask)
{
    if (layerIndex == 0)
    {
        output = layer;
        return;
    }
    if (weight <= 0.0f)
        return;
    if (additive)
        AddMotionOutputLayer(output, layer, weight, rootMotion, human, bodyMask);
    else
        OverrideMotionOutputLayer(output, layer, weight, rootMotion, human, bodyMask);
}

void BlendHumanPoseIntoOutput(const Human& human, const HumanPose& layer, const HumanPoseMask& bodyMask,
                              uint32_t layerIndex, float weight, bool additive, HumanPose& ikPose, HumanPose& pose)
{
    if (layerIndex == 0)
    {
        CopyHumanPoseMasked(ikPose, layer, bodyMask);
        CopyHumanPoseMasked(pose, layer, bodyMask);
        return;
    }
    if (weight <= 0.0f)
        return;
    HumanPoseMask mask = bodyMask;
    // Bits 57 and 58 (the fingers) live in the second word.
    if (!human.m_HasLeftHand)
        mask.word1 &= ~(1u << (57 - 32));
    if (!human.m_HasRightHand)
        mask.word1 &= ~(1u << (58 - 32));
    if (additive)
        BlendHumanPoseAdditive(ikPose, layer, weight, mask);
    else
        BlendHumanPoseOverride(ikPose, layer, weight, mask);
    if (HumanPoseMaskBit(mask, 0))
    {
        if (additive)
            BlendHumanPoseAdditive(pose, layer, weight, mask);
        else
            BlendHumanPoseOverride(pose, layer, weight, mask);
    }
}
} // namespace

float QuaternionAngle(const float4& q)
{
    if (q.w == 0.0f)
        return 3.14159265f;
    const float4 v(2.0f * std::atan(q.x / q.w), 2.0f * std::atan(q.y / q.w), 2.0f * std::atan(q.z / q.w), 0.0f);
    return Length3(v);
}

void EvaluateStateMachines(const AvatarConstant&, const AvatarInput& input, AvatarOutput&, AvatarMemory& memory,
                           AvatarWorkspace& workspace, const ControllerConstant* controller)
{
    workspace.m_IKOnFeet = false;
    ControllerWorkspace* ws = workspace.m_ControllerWorkspace;
    ControllerMemory* cm = memory.m_ControllerMemory.Get();
    if (controller == nullptr || ws == nullptr || cm == nullptr)
        return;
    const float* layerWeights = cm->m_LayerWeights.Get();
    for (uint32_t i = 0; i < controller->m_StateMachineCount && i < cm->m_StateMachineCount; ++i)
    {
        StateMachineInput machineInput;
        machineInput.m_DeltaTime = input.m_DeltaTime;
        machineInput.m_Values = cm->m_Values.Get();
        machineInput.m_TimingWeights = ws->m_MotionSetTimingWeights;
        const StateMachineConstant& machine = *controller->m_StateMachineArray[i];
        for (uint32_t j = 0; j < controller->m_LayerCount; ++j)
        {
            const LayerConstant& layer = *controller->m_LayerArray[j];
            if (layer.m_StateMachineIndex != i)
                continue;
            const uint32_t m = layer.m_StateMachineMotionSetIndex;
            if (m == 0 && input.m_GotoStateInfos != nullptr)
                machineInput.m_GotoStateInfo = &input.m_GotoStateInfos[j];
            if (ws->m_MotionSetTimingWeights != nullptr && m < machine.m_MotionSetCount)
                ws->m_MotionSetTimingWeights[m] =
                    m == 0 ? 1.0f : (layer.m_SyncedLayerAffectsTiming ? layerWeights[j] : 0.0f);
        }
        StateMachineWorkspace& machineWorkspace = *ws->m_StateMachineWorkspaces[i];
        machineWorkspace.m_Values = controller->m_Values.Get();
        StateMachineOutput& output = *ws->m_StateMachineOutputs[i];
        EvaluateStateMachine(machine, machineInput, output, *cm->m_StateMachineMemory[i], machineWorkspace);
        workspace.m_IKOnFeet = workspace.m_IKOnFeet || output.m_Current.m_IKOnFeet || output.m_Next.m_IKOnFeet;
    }
}

void EvaluateLayers(const DefaultValueSet& defaults, const AvatarInput& input, AvatarOutput& output,
                    AvatarMemory& memory, AvatarWorkspace& workspace, AnimationSetMemory& setMemory)
{
    const AvatarConstant& avatar = *defaults.m_Avatar;
    const ControllerConstant* controller = defaults.m_Controller;
    ControllerWorkspace* ws = workspace.m_ControllerWorkspace;
    ControllerMemory* cm = memory.m_ControllerMemory.Get();
    const bool human = IsHumanAvatar(avatar);
    const bool rootMotion = HasRootMotionBone(avatar);
    if (ws == nullptr || output.m_DynamicValues == nullptr)
        return;
    SetValueArrayMask(*ws->m_MaskC, true);
    ws->m_PlayedClipCount = 0;
    if ((human || rootMotion) && output.m_MotionOutput != nullptr)
        ClearMotionOutput(*output.m_MotionOutput);
    if (human)
        workspace.m_FeetSpeeds = float4();

    if (controller != nullptr && cm != nullptr && cm->m_StateMachineCount > 0)
    {
        LayerContext context{&defaults, &input,    &memory, &workspace, &setMemory, ws, 0, human, rootMotion,
                             false};
        const float* layerWeights = cm->m_LayerWeights.Get();
        for (uint32_t i = 0; i < controller->m_LayerCount && i < cm->m_LayerCount; ++i)
        {
            const LayerConstant& layer = *controller->m_LayerArray[i];
            const uint32_t s = layer.m_StateMachineIndex;
            if (s == kNoStateMachine || s >= cm->m_StateMachineCount)
                continue;
            const StateMachineMemory& machineMemory = *cm->m_StateMachineMemory[s];
            const uint32_t motionSet = layer.m_StateMachineMotionSetIndex;
            float w = 1.0f;
            if (i != 0)
            {
                const float* autoWeights = machineMemory.m_MotionSetAutoWeightArray.Get();
                w = layerWeights[i] *
                    (autoWeights != nullptr && motionSet < machineMemory.m_MotionSetCount ? autoWeights[motionSet]
                                                                                          : 0.0f);
            }
            context.layer = i;
            context.additive = layer.m_LayerBlendingMode == 1;
            bool plainCopy = false;
            BlendingState& blending = cm->m_InteruptedTransitionsBlendingStateArray[i];
            const uint32_t slots =
                EvaluateLayer(context, *ws->m_StateMachineOutputs[s], machineMemory, blending,
                              i == 0 ? output.m_DynamicValues : nullptr, layer.m_BodyMask, motionSet, plainCopy);
            // A later layer that plays nothing leaves the output as the layers below made it.
            if (slots == 0 && i != 0)
                continue;
            if (defaults.m_AnimationSet->m_LayerMaskArray != nullptr &&
                defaults.m_AnimationSet->m_LayerMaskArray[i] != nullptr)
                AndValueArrayMask(*ws->m_MaskB, *defaults.m_AnimationSet->m_LayerMaskArray[i]);
            if (plainCopy)
            {
                CopyValueArrayMask(*ws->m_MaskC, *ws->m_MaskB);
                InvertValueArrayMask(*ws->m_MaskC);
            }
            else
                BlendValuesIntoOutput(*defaults.m_DefaultValues, *ws->m_LayerValues, *ws->m_MaskB, w,
                                      context.additive, *output.m_DynamicValues, *ws->m_MaskC);
            if ((human || rootMotion) && output.m_MotionOutput != nullptr && !ws->m_LayerMotion.IsNull())
            {
                if (slots == 0)
                    ClearMotionOutput(*output.m_MotionOutput);
                else
                {
                    const bool layerRootMotion = rootMotion && defaults.m_LayerRootMotion != nullptr &&
                                                 i < defaults.m_LayerCount && defaults.m_LayerRootMotion[i];
                    BlendMotionIntoOutput(*ws->m_LayerMotion, i, w, context.additive, *output.m_MotionOutput,
                                          layerRootMotion, human, layer.m_BodyMask);
                }
            }
            if (human && output.m_HumanPose != nullptr && !ws->m_LayerHumanPose.IsNull())
            {
                if (slots == 0)
                {
                    ClearHumanPose(*output.m_HumanPose);
                    ClearHumanPose(*output.m_IKHumanPose);
                }
                else
                    BlendHumanPoseIntoOutput(*avatar.m_Human, *ws->m_LayerHumanPose, layer.m_BodyMask, i, w,
                                             context.additive, *output.m_IKHumanPose, *output.m_HumanPose);
            }
        }
        CopyValueArrayMasked(*defaults.m_DefaultValues, *output.m_DynamicValues, *ws->m_MaskC);
        const AnimationSet& set = *defaults.m_AnimationSet;
        if (set.m_ParameterValueBinding != nullptr && !controller->m_Values.IsNull() && !cm->m_Values.IsNull())
            CopyValuesByDestination(*defaults.m_Constant, *output.m_DynamicValues, *controller->m_Values,
                                    *cm->m_Values, set.m_ParameterValueBinding);
    }
    else
        CopyValueArrayMasked(*defaults.m_DefaultValues, *output.m_DynamicValues, *ws->m_MaskC);

    if (!human || output.m_MotionOutput == nullptr || output.m_IKHumanPose == nullptr)
        return;
    MotionOutput& motion = *output.m_MotionOutput;
    if (!memory.m_FirstEval)
    {
        float4 pivot = Lerp(motion.m_PrevLeftFootX.t, motion.m_PrevRightFootX.t, memory.m_PivotWeight);
        float4 d = Sub(memory.m_Pivot, pivot);
        d.y = 0.0f;
        d = Mul(Scale(d, input.m_PivotDriftFactor), motion.m_DX.s);
        d = QuatRotate(motion.m_DX.q, d);
        motion.m_DX.t = Add(motion.m_DX.t, d);
        motion.m_DX.t.w = 0.0f;
    }
    const float a = workspace.m_FeetSpeeds.x, c = workspace.m_FeetSpeeds.z;
    memory.m_PivotWeight = Clamp((a + 0.25f) / (a + c + 0.5f), 0.0f, 1.0f);
    memory.m_Pivot = Lerp(output.m_IKHumanPose->m_GoalArray[0].m_X.t, output.m_IKHumanPose->m_GoalArray[1].m_X.t,
                          memory.m_PivotWeight);
    const float s = avatar.m_Human->m_Skeleton->m_NodeCount > 0 ? avatar.m_Human->m_Scale : 1.0f;
    workspace.m_BodyX = ComposeAvatarX(memory.m_AvatarX, Scale(motion.m_DX.t, s), motion.m_DX);
}

void AccumulateAvatarX(const AvatarConstant& avatar, const AvatarInput&, AvatarOutput& output, AvatarMemory& memory)
{
    if (output.m_MotionOutput == nullptr)
        return;
    const MotionOutput& motion = *output.m_MotionOutput;
    float4 d;
    if (IsHumanAvatar(avatar))
        d = Scale(motion.m_DX.t, avatar.m_Human->m_Scale);
    else if (!HasRootMotionBone(avatar))
        return;
    else
        d = motion.m_DX.t;
    memory.m_AvatarX = ComposeAvatarX(memory.m_AvatarX, d, motion.m_DX);
}

void EvaluateHumanPose(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                       AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller)
{
    if (!IsHumanAvatar(avatar) || controller == nullptr || output.m_HumanPose == nullptr ||
        workspace.m_HumanPoses[0] == nullptr)
        return;
    const Human& human = *avatar.m_Human;
    const xform x = memory.m_AvatarX;
    HumanPose* extra = nullptr;
    if (input.m_IKPoseOnly)
        CopyHumanPose(*output.m_HumanPose, *output.m_IKHumanPose, false);
    else if (controller->m_LayerCount >= 2 && workspace.m_HumanPose != nullptr)
    {
        CopyHumanPose(*workspace.m_HumanPose, *output.m_IKHumanPose, false);
        for (size_t g = 0; g < HumanPose::kGoalCount; ++g)
            workspace.m_HumanPose->m_GoalArray[g] = output.m_IKHumanPose->m_GoalArray[g];
        extra = workspace.m_HumanPose;
    }
    HumanPoseToSkeletonPose(human, *output.m_HumanPose, extra, x, *output.m_IKHumanPose, *workspace.m_HumanPoses[0],
                            *workspace.m_HumanPoses[1]);
    if (workspace.m_IKOnFeet)
    {
        SolveFootGoal(1, avatar, input, memory, workspace, output);
        SolveFootGoal(0, avatar, input, memory, workspace, output);
    }
}

void SolveFootGoal(int side, const AvatarConstant& avatar, const AvatarInput& input, AvatarMemory& memory,
                   AvatarWorkspace& workspace, AvatarOutput& output)
{
    if (!IsHumanAvatar(avatar) || output.m_IKHumanPose == nullptr)
        return;
    const Human& human = *avatar.m_Human;
    const bool left = side == 1;
    HumanGoal& goal = output.m_IKHumanPose->m_GoalArray[left ? 0 : 1];
    xform& previous = left ? memory.m_LeftFootX : memory.m_RightFootX;
    const float dt = input.m_DeltaTime;
    goal.m_WeightT = 1.0f;
    goal.m_WeightR = 1.0f;
    if (input.m_StabilizeFeet && !memory.m_FirstEval && dt > 0.0f)
    {
        const float bodyLinear = Length3(Sub(workspace.m_BodyX.t, memory.m_AvatarX.t)) / dt;
        const float bodyAngular =
            QuaternionAngle(QuatMul(QuatConj(memory.m_AvatarX.q), workspace.m_BodyX.q)) / dt;
        const float* feet = &workspace.m_FeetSpeeds.x;
        float v = bodyLinear + feet[left ? 0 : 2];
        float linearLimit = v > 0.1f ? (v > 1.0f ? 2.0f * v : v) : 0.0f;
        float4 move = Sub(goal.m_X.t, previous.t);
        move.w = 0.0f;
        const float length = Length3(move);
        const float maxLength = linearLimit * dt;
        if (length > maxLength)
            move = length > 0.0f ? Scale(move, maxLength / length) : float4();
        float a = bodyAngular + feet[left ? 1 : 3];
        float angularLimit = a > 0.174533f ? (a > 1.74533f ? 2.0f * a : a) : 0.0f;
        float4 r = QuatMul(QuatConj(previous.q), goal.m_X.q);
        const float angle = QuaternionAngle(r);
        const float maxAngle = angularLimit * dt;
        if (angle > maxAngle)
        {
            float4 vq(2.0f * std::atan(r.x / r.w), 2.0f * std::atan(r.y / r.w), 2.0f * std::atan(r.z / r.w), 0.0f);
            vq = angle > 0.0f ? Scale(vq, maxAngle / angle) : float4();
            auto half = [](float value) { return std::tan(Clamp(value * 0.5f, -1.5707963f, 1.5707963f)); };
            r = QuatNormalize(float4(half(vq.x), half(vq.y), half(vq.z), 1.0f));
        }
        xform moved;
        moved.t = Add(previous.t, move);
        moved.q = QuatNormalize(QuatMul(previous.q, r));
        moved.s = previous.s;
        goal.m_X = moved;
        previous = moved;
    }
    const float s = left ? -1.0f : 1.0f;
    float4 offset = QuatRotate(goal.m_X.q, float4(0.0f, 0.0f, s * human.m_Scale * human.m_FeetSpacing, 0.0f));
    offset.y = 0.0f;
    offset = Mul(offset, memory.m_AvatarX.s);
    goal.m_X.t = Add(goal.m_X.t, offset);
    goal.m_X.t.w = 0.0f;
}

void EvaluateIKPass(const AvatarConstant& avatar, const AvatarInput&, AvatarOutput& output, AvatarMemory& memory,
                    AvatarWorkspace& workspace, const ControllerConstant* controller)
{
    if (!IsHumanAvatar(avatar) || controller == nullptr || output.m_IKHumanPose == nullptr ||
        workspace.m_HumanPoses[0] == nullptr)
        return;
    HumanPose& pose = *output.m_IKHumanPose;
    bool needed = pose.m_LookAtWeight.x > 0 || pose.m_LookAtWeight.y > 0 || pose.m_LookAtWeight.z > 0 ||
                  pose.m_LookAtWeight.w > 0;
    for (size_t g = 0; g < HumanPose::kGoalCount && !needed; ++g)
        needed = pose.m_GoalArray[g].m_WeightT > 0 || pose.m_GoalArray[g].m_WeightR > 0;
    SkeletonPose& local = *workspace.m_HumanPoses[0];
    if (local.m_Count > 0)
        local.m_X[0] = pose.m_RootX;
    if (needed)
    {
        LocalToGlobalPose(*avatar.m_Human->m_Skeleton, local, *workspace.m_HumanPoses[1]);
        SolveHumanIK(*avatar.m_Human, pose, local, *workspace.m_HumanPoses[1], *workspace.m_HumanPoses[2]);
    }
    memory.m_LeftFootX = pose.m_GoalArray[0].m_X;
    memory.m_RightFootX = pose.m_GoalArray[1].m_X;
    pose.m_LookAtWeight = float4();
    for (size_t g = 0; g < HumanPose::kGoalCount; ++g)
    {
        pose.m_GoalArray[g].m_WeightT = 0.0f;
        pose.m_GoalArray[g].m_WeightR = 0.0f;
    }
}

void ValuesFromClipOutput(const DefaultValueSet& defaults, const AnimationSetClip& entry, const ClipOutput& output,
                          int32_t referenceStride, ValueArray& values, ValueArrayMask& mask)
{
    if (defaults.m_DefaultValues != nullptr)
        ValuesFromClip(*defaults.m_DefaultValues, entry, output, referenceStride, values, mask);
}

void RetargetToSkeleton(const AvatarConstant& avatar, const AvatarInput&, AvatarOutput& output,
                        AvatarMemory& memory, AvatarWorkspace& workspace)
{
    if (!IsHumanAvatar(avatar) || output.m_SkeletonPose == nullptr || workspace.m_HumanPoses[0] == nullptr ||
        avatar.m_AvatarSkeletonPose.IsNull())
        return;
    const Human& human = *avatar.m_Human;
    const Skeleton& humanSkeleton = *human.m_Skeleton;
    const Skeleton& skeleton = *avatar.m_AvatarSkeleton;
    (void)humanSkeleton;
    SkeletonPose& pose1 = *workspace.m_HumanPoses[0];
    SkeletonPose& pose2 = *workspace.m_HumanPoses[1];
    SkeletonPose& pose3 = *workspace.m_HumanPoses[2];
    CopySkeletonPose(pose1, pose2);
    DistributeLimbTwist(human, pose2, pose3);
    SkeletonPose& out = *output.m_SkeletonPose;
    CopySkeletonPose(*avatar.m_AvatarSkeletonPose, out);
    if (out.m_Count > 0)
        out.m_X[0] = memory.m_AvatarX;
    const int32_t* map = avatar.m_HumanSkeletonIndexArray.Get();
    const uint32_t count = std::min(avatar.m_HumanSkeletonIndexCount, pose2.m_Count);
    if (map == nullptr || count == 0)
        return;
    const int32_t b = map[0];
    if (b >= 0 && uint32_t(b) < out.m_Count && pose2.m_Count > 1)
    {
        // The hips' world transform, expressed under the avatar node of the human root (b), whose world transform
        // comes from the avatar's pose with the root at the avatar transform.
        xform bGlobal = out.m_X[b];
        const Node* nodes = skeleton.m_Node.Get();
        for (int32_t k = nodes[b].m_ParentId, guard = 0; k >= 0 && uint32_t(k) < out.m_Count && guard < 1024;
             k = nodes[k].m_ParentId, ++guard)
            bGlobal = XformMul(out.m_X[k], bGlobal);
        const xform hipsGlobal = XformMul(pose2.m_X[0], pose2.m_X[1]);
        pose2.m_X[0] = bGlobal;
        pose2.m_X[1] = XformInvMul(bGlobal, hipsGlobal);
    }
    // Human nodes without an avatar node are skipped.
    for (uint32_t i = 1; i < count; ++i)
        if (map[i] >= 0 && uint32_t(map[i]) < out.m_Count)
            out.m_X[map[i]] = pose2.m_X[i];
}

void SkeletonPoseFromValues(const Skeleton& skeleton, const SkeletonPose& defaults, const ValueArray& values,
                            const DefaultValueSet& bindings, SkeletonPose& pose, const int32_t* nodeMask,
                            uint32_t firstNode)
{
    const uint32_t count = std::min(skeleton.m_NodeCount, pose.m_Count);
    for (uint32_t i = firstNode; i < count; ++i)
    {
        if (nodeMask != nullptr && nodeMask[i] != -1)
            continue;
        const xform& fallback = defaults.m_X[i];
        xform& x = pose.m_X[i];
        const bool bound = i < bindings.m_SkeletonNodeCount;
        const int32_t p = bound ? bindings.m_PositionIndex[i] : -1;
        const int32_t r = bound ? bindings.m_RotationIndex[i] : -1;
        const int32_t s = bound ? bindings.m_ScaleIndex[i] : -1;
        x.t = p != -1 ? values.m_PositionValues[p] : fallback.t;
        x.q = r != -1 ? values.m_QuaternionValues[r] : fallback.q;
        x.s = s != -1 ? values.m_ScaleValues[s] : fallback.s;
    }
}

void ValuesFromSkeletonPose(const Skeleton& skeleton, const SkeletonPose& pose, const DefaultValueSet& bindings,
                            ValueArray& values)
{
    const uint32_t count = std::min({skeleton.m_NodeCount, pose.m_Count, bindings.m_SkeletonNodeCount});
    for (uint32_t i = 0; i < count; ++i)
    {
        if (bindings.m_PositionIndex[i] != -1)
            values.m_PositionValues[bindings.m_PositionIndex[i]] = pose.m_X[i].t;
        if (bindings.m_RotationIndex[i] != -1)
            values.m_QuaternionValues[bindings.m_RotationIndex[i]] = pose.m_X[i].q;
        if (bindings.m_ScaleIndex[i] != -1)
            values.m_ScaleValues[bindings.m_ScaleIndex[i]] = pose.m_X[i].s;
    }
}
} // namespace kinetra
