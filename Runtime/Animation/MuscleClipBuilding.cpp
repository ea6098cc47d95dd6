// Compiles a clip's keyframed curves into its muscle clip: every curve address becomes one generic binding (transform
// channels by path hash and channel, float curves by attribute hash or, when a registered custom binding takes the
// attribute, by that binding's attribute word and custom type), a binding whose component curves are all
// constant goes to the constant store, the others are streamed or sampled densely; a binding's curves stay in one
// store.

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Kinetra/ClipBuilding.h"
#include "Runtime/Utilities/CRC32.h"

namespace
{
struct CompiledBinding
{
    GenericBinding binding;
    std::vector<kinetra::ClipBuildCurve> curves;
    bool constant = true;
};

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
        if (GetGenericBindingCache().GenerateCustomBinding(curve.classID, curve.attribute, false, word, customType))
        {
            compiled.binding.attribute = word;
            compiled.binding.customType = uint8_t(customType);
        }
        else
            compiled.binding.attribute = ComputeCRC32(curve.attribute.c_str());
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
    for (const CompiledBinding& compiled : bindings)
    {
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
