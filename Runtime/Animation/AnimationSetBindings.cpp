#include "Runtime/Animation/AnimationSetBindings.h"

#include <cstring>
#include <map>

#include "Runtime/Animation/Kinetra/PredefinedIdentifiers.h"

namespace
{
enum BindingState
{
    kFirstSeen = 0,
    kConstantValue = 2,
    kAnimatedValue = 3
};

const uint32_t kAnimatorClassID = 95;
const uint8_t kMuscleCustomType = 8;

struct BindingInfo
{
    uint32_t type = 10;
    int32_t index = -1;
    int32_t count = -1;
    int state = kFirstSeen;
    float values[4] = {};
};

bool IsTransform(const GenericBinding& binding)
{
    return binding.classID == kTransformBindingClassID;
}

int BindingValueCount(const GenericBinding& binding)
{
    return IsTransform(binding) ? TransformChannelValueCount(binding.attribute) : 1;
}

template<class T>
T* CopyToArray(kinetra::memory::Allocator& allocator, const std::vector<T>& values)
{
    T* array = allocator.ConstructArray<T>(values.size());
    for (size_t i = 0; array && i < values.size(); ++i)
        array[i] = values[i];
    return array;
}

int16_t* NewIndexTable(kinetra::memory::Allocator& allocator, uint32_t count)
{
    int16_t* table = allocator.ConstructArray<int16_t>(count);
    for (uint32_t i = 0; table && i < count; ++i)
        table[i] = -1;
    return table;
}

struct ClipSlot
{
    kinetra::AnimationSetClip* entry;
    const AnimationClip* clip;
};
} // namespace

bool GenericBindingLess::operator()(const GenericBinding& a, const GenericBinding& b) const
{
    const bool ta = IsTransform(a), tb = IsTransform(b);
    if (ta != tb)
        return ta;
    if (a.classID != b.classID)
        return a.classID < b.classID;
    if (ta)
    {
        if (a.attribute != b.attribute)
            return a.attribute < b.attribute;
        return a.path < b.path;
    }
    if (a.isPPtrCurve != b.isPPtrCurve)
        return a.isPPtrCurve < b.isPPtrCurve;
    if (a.customType != b.customType)
        return a.customType < b.customType;
    if (a.path != b.path)
        return a.path < b.path;
    if (a.script.GetInstanceID() != b.script.GetInstanceID())
        return uint32_t(a.script.GetInstanceID()) < uint32_t(b.script.GetInstanceID());
    return a.attribute < b.attribute;
}

int TransformChannelValueCount(uint32_t channel)
{
    if (channel == kGenericBindingRotation)
        return 4;
    if (channel == kGenericBindingPosition || channel == kGenericBindingScale)
        return 3;
    return 1;
}

AnimationSetBindings* BuildAnimationSetBindings(const kinetra::ControllerConstant* controller,
                                                const std::vector<AnimationClip*>& clips,
                                                kinetra::memory::Allocator& allocator)
{
    using namespace kinetra;
    if (controller == nullptr)
        return nullptr;
    AnimationSet* set = CreateAnimationSet(*controller, allocator);
    set->m_ReferenceTableStride = 4;

    // Clip entries, layer after layer.
    std::vector<ClipSlot> slots;
    uint32_t g = 0;
    for (uint32_t l = 0; l < set->m_LayerCount; ++l)
        for (uint32_t c = 0; c < set->m_ClipCount[l]; ++c, ++g)
        {
            AnimationSetClip& entry = set->m_ClipConstant[l][c];
            entry.m_ClipIndex = int32_t(g);
            AnimationClip* clip = g < clips.size() ? clips[g] : nullptr;
            const ClipMuscleConstant* muscle = clip ? clip->GetMuscleClip() : nullptr;
            entry.m_Clip = muscle;
            if (muscle == nullptr || muscle->m_Clip.IsNull())
                continue;
            entry.m_ReferenceTable = clip->GetBindingConstant().pptrCurveMapping.data();
            slots.push_back({&entry, clip});
        }

    // Every distinct binding, with whether some clip animates it.
    std::map<GenericBinding, BindingInfo, GenericBindingLess> infos;
    for (const ClipSlot& slot : slots)
    {
        const Clip& data = *slot.entry->m_Clip->m_Clip;
        const uint32_t sampled = data.m_StreamedClip.curveCount + data.m_DenseClip.m_CurveCount;
        uint32_t w = 0;
        for (const GenericBinding& binding : slot.clip->GetBindingConstant().genericBindings)
        {
            BindingInfo& info = infos[binding];
            const int count = BindingValueCount(binding);
            if (!IsTransform(binding) || w < sampled || w - sampled + uint32_t(count) > data.m_ConstantClip.m_DataCount)
                info.state = kAnimatedValue;
            else if (info.state != kAnimatedValue)
            {
                const float* values = data.m_ConstantClip.data.Get() + (w - sampled);
                if (info.state == kFirstSeen)
                {
                    std::memcpy(info.values, values, sizeof(float) * size_t(count));
                    info.state = kConstantValue;
                }
                else if (std::memcmp(info.values, values, sizeof(float) * size_t(count)) != 0)
                    info.state = kAnimatedValue;
            }
            w += uint32_t(count);
        }
    }

    // The value list: animated entries, then constant ones, each in map order; numbered within their type.
    std::vector<GenericBinding> floats, references;
    std::vector<TransformBinding> transforms;
    std::vector<float> defaults;
    uint32_t animatedTransforms = 0;
    int32_t counters[11] = {};
    for (int pass : {kAnimatedValue, kConstantValue})
        for (auto& [binding, info] : infos)
        {
            if (info.state != pass)
                continue;
            if (IsTransform(binding))
            {
                if (binding.attribute < kGenericBindingPosition || binding.attribute > kGenericBindingScale)
                    continue;
                info.type = binding.attribute == kGenericBindingPosition
                                ? kPositionType
                                : (binding.attribute == kGenericBindingRotation ? kQuaternionType : kScaleType);
                info.count = TransformChannelValueCount(binding.attribute);
                info.index = counters[info.type]++;
                transforms.push_back({binding.path, binding.attribute});
                if (pass == kAnimatedValue)
                    animatedTransforms = uint32_t(transforms.size());
                else
                    defaults.insert(defaults.end(), info.values, info.values + info.count);
            }
            else if (binding.isPPtrCurve)
            {
                info.type = kIntType;
                info.count = 1;
                info.index = counters[kIntType]++;
                references.push_back(binding);
            }
            else if (binding.classID == kAnimatorClassID && binding.customType == kMuscleCustomType)
            {
                info.type = 10;
                info.index = -1;
                info.count = 1;
            }
            else
            {
                info.type = kFloatType;
                info.count = 1;
                info.index = counters[kFloatType]++;
                floats.push_back(binding);
            }
        }

    // Each clip's curve index per value.
    for (const ClipSlot& slot : slots)
    {
        AnimationSetClip& entry = *slot.entry;
        entry.m_PositionIndex = NewIndexTable(allocator, uint32_t(counters[kPositionType]));
        entry.m_QuaternionIndex = NewIndexTable(allocator, uint32_t(counters[kQuaternionType]));
        entry.m_ScaleIndex = NewIndexTable(allocator, uint32_t(counters[kScaleType]));
        entry.m_FloatIndex = NewIndexTable(allocator, uint32_t(counters[kFloatType]));
        entry.m_IntIndex = NewIndexTable(allocator, uint32_t(counters[kIntType]));
        uint32_t sum = 0, animatedEnd = 0;
        for (const GenericBinding& binding : slot.clip->GetBindingConstant().genericBindings)
        {
            const BindingInfo& info = infos[binding];
            int16_t* table = nullptr;
            switch (info.type)
            {
                case kPositionType: table = entry.m_PositionIndex; break;
                case kQuaternionType: table = entry.m_QuaternionIndex; break;
                case kScaleType: table = entry.m_ScaleIndex; break;
                case kFloatType: table = entry.m_FloatIndex; break;
                case kIntType: table = entry.m_IntIndex; break;
                default: break;
            }
            if (table != nullptr && info.index >= 0 && sum <= uint32_t(INT16_MAX))
                table[info.index] = int16_t(sum);
            sum += uint32_t(BindingValueCount(binding));
            if (info.state == kAnimatedValue)
                animatedEnd = sum;
        }
        int32_t largest = -1;
        for (size_t i = 0; i < entry.m_Clip->m_IndexArray.size(); ++i)
            largest = std::max(largest, entry.m_Clip->m_IndexArray[i]);
        entry.m_TotalUsedOptimizedCurveCount = std::max(animatedEnd, uint32_t(largest + 1));
    }

    // The dynamic values: floats, references, then transforms.
    std::vector<uint32_t> types;
    for (size_t i = 0; i < floats.size(); ++i)
        types.push_back(kFloatType);
    for (size_t i = 0; i < references.size(); ++i)
        types.push_back(kIntType);
    for (const TransformBinding& transform : transforms)
        types.push_back(transform.bindType == kGenericBindingPosition
                            ? kPositionType
                            : (transform.bindType == kGenericBindingRotation ? kQuaternionType : kScaleType));
    ValueArrayConstant* values = CreateValueArrayConstantFromTypes(types.data(), uint32_t(types.size()), allocator);
    uint32_t v = 0;
    for (const GenericBinding& binding : floats)
        values->m_ValueArray[v++].m_ID = binding.attribute;
    for (const GenericBinding& binding : references)
        values->m_ValueArray[v++].m_ID = binding.attribute;
    for (const TransformBinding& transform : transforms)
        values->m_ValueArray[v++].m_ID = transform.pathHash;
    set->m_DynamicValuesConstant = values;

    // The values each layer may write.
    for (uint32_t l = 0; l < set->m_LayerCount; ++l)
    {
        ValueArrayMask* mask = CreateValueArrayMask(values, allocator);
        const SkeletonMask* skeletonMask = controller->m_LayerArray[l]->m_SkeletonMask.Get();
        const bool everything = skeletonMask == nullptr || skeletonMask->m_Count == 0;
        for (uint32_t i = 0; i < values->m_Count; ++i)
        {
            const ValueConstant& value = values->m_ValueArray[i];
            bool admitted = everything || value.m_Type == kFloatType;
            for (uint32_t e = 0; !admitted && e < skeletonMask->m_Count; ++e)
                admitted = skeletonMask->m_Data[e].m_PathHash == value.m_ID && skeletonMask->m_Data[e].m_Weight > 0.0f;
            switch (value.m_Type)
            {
                case kFloatType: mask->m_FloatValues[value.m_Index] = admitted; break;
                case kIntType: mask->m_IntValues[value.m_Index] = admitted; break;
                case kPositionType: mask->m_PositionValues[value.m_Index] = admitted; break;
                case kQuaternionType: mask->m_QuaternionValues[value.m_Index] = admitted; break;
                case kScaleType: mask->m_ScaleValues[value.m_Index] = admitted; break;
                default: break;
            }
        }
        set->m_LayerMaskArray[l] = mask;
    }

    // Parameter curves drive the controller's parameters.
    for (size_t f = 0; f < floats.size(); ++f)
        if (floats[f].classID == kAnimatorClassID)
        {
            const int32_t parameter = FindValueIndex(controller->m_Values.Get(), floats[f].attribute);
            if (parameter >= 0 && uint32_t(parameter) < set->m_ValueCount)
                set->m_ParameterValueBinding[parameter] = int32_t(f);
        }
    set->m_GravityWeightIndex = FindValueIndex(values, GetPredefinedIdentifier(kGravityWeightIdentifier));

    AnimationSetBindings* result = allocator.Construct<AnimationSetBindings>();
    result->floatBindingCount = uint32_t(floats.size());
    result->floatBindings = CopyToArray(allocator, floats);
    result->referenceBindingCount = uint32_t(references.size());
    result->referenceBindings = CopyToArray(allocator, references);
    result->animatedTransformCount = animatedTransforms;
    result->transformBindingCount = uint32_t(transforms.size());
    result->transformBindings = CopyToArray(allocator, transforms);
    result->defaultValueCount = uint32_t(defaults.size());
    result->defaultValues = CopyToArray(allocator, defaults);
    result->animationSet = set;
    return result;
}

void DestroyAnimationSetBindings(AnimationSetBindings* bindings, kinetra::memory::Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    for (void* array : {static_cast<void*>(bindings->floatBindings), static_cast<void*>(bindings->referenceBindings),
                        static_cast<void*>(bindings->transformBindings), static_cast<void*>(bindings->defaultValues)})
        if (array != nullptr)
            allocator.Deallocate(array);
    kinetra::DestroyAnimationSet(bindings->animationSet, allocator);
    allocator.Deallocate(bindings);
}
