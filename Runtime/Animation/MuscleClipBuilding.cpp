// Compiles a clip's keyframed curves into its muscle clip: every curve address becomes one generic binding (transform
// channels by path hash and channel, float curves by attribute hash or, when a registered custom binding takes the
// attribute, by that binding's attribute word and custom type), a binding whose component curves are all
// constant goes to the constant store, the others are streamed or sampled densely; a binding's curves stay in one
// store. Float curves of the animator named by a human value ("MotionT.x", "RootQ.w", "Left Arm Down-Up", ...) become
// muscle bindings and fill the clip's human value index; the clip's start and stop transforms, feet and delta pose
// are then read back from the compiled curves.

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Kinetra/ClipBuilding.h"
#include "Runtime/Animation/Kinetra/ClipSampling.h"
#include "Runtime/Animation/Kinetra/HumanClip.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Utilities/CRC32.h"

namespace
{
struct CompiledBinding
{
    GenericBinding binding;
    std::vector<kinetra::ClipBuildCurve> curves;
    bool constant = true;
    int humanSlot = -1;
};

const uint8_t kMuscleBindingCustomType = 8;

// Start and stop transforms, feet and delta pose of a clip whose human value index is filled, read with the same
// readers the evaluation uses.
void ReadHumanClipStartValues(kinetra::ClipMuscleConstant& muscle)
{
    using namespace kinetra;
    const Clip& clip = *muscle.m_Clip;
    const uint32_t count = GetClipCurveCount(clip);
    memory::ChainedAllocator scratch;
    ClipMemory* memory = CreateClipMemory(clip, count, scratch);
    ClipOutput* output = CreateClipOutput(count, scratch);
    if (memory == nullptr || output == nullptr)
        return;
    const float start = muscle.m_StartTime, stop = muscle.m_StopTime;
    if (muscle.m_IndexArray[0] != -1)
    {
        ReadMotionXform(muscle.m_MotionStartX, muscle, *memory, start);
        ReadMotionXform(muscle.m_MotionStopX, muscle, *memory, stop);
    }
    bool human = false;
    for (size_t slot = 7; slot < ClipMuscleConstant::kIndexArrayCapacity; ++slot)
        human = human || muscle.m_IndexArray[slot] != -1;
    if (!human)
        return;
    ReadRootXform(muscle.m_StartX, muscle, *memory, start);
    xform foot;
    ReadGoalXform(foot, muscle, *memory, start, 0);
    muscle.m_LeftFootStartX = XformMul(muscle.m_StartX, foot);
    ReadGoalXform(foot, muscle, *memory, start, 1);
    muscle.m_RightFootStartX = XformMul(muscle.m_StartX, foot);
    HumanPose startPose, stopPose;
    SampleClip(clip, start, *memory, *output);
    FillHumanPoseFromCurves(muscle, output->m_Values, startPose);
    SampleClip(clip, stop, *memory, *output);
    FillHumanPoseFromCurves(muscle, output->m_Values, stopPose);
    // What a loop adds at its end to come back to its start.
    SubtractHumanPoses(muscle.m_DeltaPose, startPose, stopPose);
}

template<class Key, class Component>
kinetra::ClipBuildCurve ComponentCurve(const std::vector<Key>& keys, Component component)
{
    kinetra::ClipBuildCurve curve;
    for (const Key& key : keys)
    {
        kinetra::ClipBuildKey built;
        built.time = key.time;
        built.value = component(key.value);
        built.inSlope = component(key.inSlope);
        built.outSlope = component(key.outSlope);
        curve.push_back(built);
    }
    return curve;
}

bool IsConstant(const kinetra::ClipBuildCurve& curve)
{
    for (const kinetra::ClipBuildKey& key : curve)
        if (key.value != curve.front().value || key.inSlope != 0.0f || key.outSlope != 0.0f)
            return curve.size() <= 1;
    return true;
}

template<class Curve>
std::vector<typename Curve::Keyframe> KeysOf(const Curve& curve)
{
    std::vector<typename Curve::Keyframe> keys;
    for (int i = 0; i < curve.GetKeyCount(); ++i)
        keys.push_back(curve.GetKey(i));
    return keys;
}

void Finish(CompiledBinding& compiled, std::vector<CompiledBinding>& out)
{
    for (const kinetra::ClipBuildCurve& curve : compiled.curves)
        if (curve.empty() || !IsConstant(curve))
            compiled.constant = false;
    bool empty = true;
    for (const kinetra::ClipBuildCurve& curve : compiled.curves)
        empty = empty && curve.empty();
    if (!empty)
        out.push_back(compiled);
}
} // namespace

void AnimationClip::BuildMuscleClip(bool dense, float denseSampleRate)
{
    std::vector<CompiledBinding> bindings;
    for (const Vector3Curve& curve : m_PositionCurves)
    {
        CompiledBinding compiled;
        compiled.binding.path = ComputeCRC32(curve.path.c_str());
        compiled.binding.attribute = kGenericBindingPosition;
        compiled.binding.classID = kTransformBindingClassID;
        const auto keys = KeysOf(curve.curve);
        compiled.curves = {ComponentCurve(keys, [](const Vector3f& v) { return v.x; }),
                           ComponentCurve(keys, [](const Vector3f& v) { return v.y; }),
                           ComponentCurve(keys, [](const Vector3f& v) { return v.z; })};
        Finish(compiled, bindings);
    }
    for (const QuaternionCurve& curve : m_RotationCurves)
    {
        CompiledBinding compiled;
        compiled.binding.path = ComputeCRC32(curve.path.c_str());
        compiled.binding.attribute = kGenericBindingRotation;
        compiled.binding.classID = kTransformBindingClassID;
        const auto keys = KeysOf(curve.curve);
        compiled.curves = {ComponentCurve(keys, [](const Quaternionf& q) { return q.x; }),
                           ComponentCurve(keys, [](const Quaternionf& q) { return q.y; }),
                           ComponentCurve(keys, [](const Quaternionf& q) { return q.z; }),
                           ComponentCurve(keys, [](const Quaternionf& q) { return q.w; })};
        Finish(compiled, bindings);
    }
    for (const Vector3Curve& curve : m_ScaleCurves)
    {
        CompiledBinding compiled;
        compiled.binding.path = ComputeCRC32(curve.path.c_str());
        compiled.binding.attribute = kGenericBindingScale;
        compiled.binding.classID = kTransformBindingClassID;
        const auto keys = KeysOf(curve.curve);
        compiled.curves = {ComponentCurve(keys, [](const Vector3f& v) { return v.x; }),
                           ComponentCurve(keys, [](const Vector3f& v) { return v.y; }),
                           ComponentCurve(keys, [](const Vector3f& v) { return v.z; })};
        Finish(compiled, bindings);
    }
    for (const FloatCurve& curve : m_FloatCurves)
    {
        CompiledBinding compiled;
        compiled.binding.path = ComputeCRC32(curve.path.c_str());
        uint32_t word = 0;
        int customType = 0;
        const uint32_t id = ComputeCRC32(curve.attribute.c_str());
        const int humanSlot = curve.classID == kClassAnimator ? kinetra::FindHumanValueSlot(id) : -1;
        if (humanSlot >= 0)
        {
            compiled.binding.attribute = id;
            compiled.binding.customType = kMuscleBindingCustomType;
            compiled.humanSlot = humanSlot;
        }
        else if (GetGenericBindingCache().GenerateCustomBinding(curve.classID, curve.attribute, false, word, customType))
        {
            compiled.binding.attribute = word;
            compiled.binding.customType = uint8_t(customType);
        }
        else
            compiled.binding.attribute = id;
        compiled.binding.classID = uint16_t(curve.classID);
        compiled.binding.script = curve.script;
        compiled.curves = {ComponentCurve(KeysOf(curve.curve), [](float v) { return v; })};
        Finish(compiled, bindings);
    }

    // Curve order: sampled bindings (streamed or dense), then constant ones.
    std::stable_partition(bindings.begin(), bindings.end(), [](const CompiledBinding& b) { return !b.constant; });
    std::vector<kinetra::ClipBuildCurve> sampled;
    std::vector<float> constants;
    DiscardMuscleClip();
    // Curve numbers: sampled curves first, then constants, each in binding order.
    size_t sampledCount = 0;
    for (const CompiledBinding& compiled : bindings)
        if (!compiled.constant)
            sampledCount += compiled.curves.size();
    std::vector<std::pair<int, int32_t>> humanCurves;
    for (const CompiledBinding& compiled : bindings)
    {
        if (compiled.humanSlot >= 0)
            humanCurves.push_back(
                {compiled.humanSlot, int32_t(compiled.constant ? sampledCount + constants.size() : sampled.size())});
        m_ClipBindingConstant.genericBindings.push_back(compiled.binding);
        for (const kinetra::ClipBuildCurve& curve : compiled.curves)
        {
            if (compiled.constant)
                constants.push_back(curve.front().value);
            else
                sampled.push_back(curve);
        }
    }

    const std::pair<float, float> range = GetRange();
    const float start = std::isfinite(range.first) ? range.first : 0.0f;
    const float stop = std::isfinite(range.second) ? std::max(range.second, start) : 0.0f;
    m_MuscleClip = m_ClipAllocator.Construct<kinetra::ClipMuscleConstant>();
    if (m_MuscleClip == nullptr)
        return;
    kinetra::Clip* clip = m_ClipAllocator.Construct<kinetra::Clip>();
    if (clip == nullptr)
    {
        DiscardMuscleClip();
        return;
    }
    m_MuscleClip->m_Clip.Set(clip);
    if (dense)
        kinetra::BuildClipStores(*clip, {}, sampled, denseSampleRate, start, stop, constants, m_ClipAllocator);
    else
        kinetra::BuildClipStores(*clip, sampled, {}, 0.0f, 0.0f, 0.0f, constants, m_ClipAllocator);
    m_MuscleClip->m_StartTime = start;
    m_MuscleClip->m_StopTime = stop;
    m_MuscleClip->m_LoopTime = m_WrapMode == 2;
    for (const auto& [slot, curveIndex] : humanCurves)
        m_MuscleClip->m_IndexArray[size_t(slot)] = curveIndex;
    if (!humanCurves.empty())
        ReadHumanClipStartValues(*m_MuscleClip);
    // Start and stop values per curve.
    std::vector<kinetra::ValueDelta> deltas;
    for (const kinetra::ClipBuildCurve& curve : sampled)
        deltas.push_back({kinetra::EvaluateClipBuildCurve(curve, start), kinetra::EvaluateClipBuildCurve(curve, stop)});
    for (float value : constants)
        deltas.push_back({value, value});
    kinetra::ValueDelta* array = m_ClipAllocator.ConstructArray<kinetra::ValueDelta>(deltas.size());
    if (array != nullptr)
        std::copy(deltas.begin(), deltas.end(), array);
    m_MuscleClip->m_ValueArrayDelta.Set(array);
    m_MuscleClip->m_ValueArrayDeltaCount = array ? uint32_t(deltas.size()) : 0;
    // A size that reserves one block for the stored muscle clip when it is read back.
    m_MuscleClipSize = uint32_t(sizeof(kinetra::ClipMuscleConstant) + sizeof(kinetra::Clip) +
                                4 * (clip->m_StreamedClip.m_DataCount + clip->m_DenseClip.m_SampleArraySize +
                                     clip->m_ConstantClip.m_DataCount) +
                                sizeof(kinetra::ValueDelta) * deltas.size());
}
