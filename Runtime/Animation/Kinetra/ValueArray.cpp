#include "Runtime/Animation/Kinetra/ValueArray.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace kinetra
{
namespace
{
enum StorageKind
{
    kBoolStorage,
    kIntStorage,
    kFloatStorage,
    kPositionStorage,
    kQuaternionStorage,
    kScaleStorage,
    kStorageKindCount,
    kNoStorage = -1
};

int StorageOf(uint32_t type)
{
    switch (type)
    {
        case kFloatType: return kFloatStorage;
        case kIntType: return kIntStorage;
        case kBoolType:
        case kTriggerType: return kBoolStorage;
        case kPositionType: return kPositionStorage;
        case kQuaternionType: return kQuaternionStorage;
        case kScaleType: return kScaleStorage;
        default: return kNoStorage;
    }
}

template<class T>
T* AllocateValues(memory::Allocator& allocator, uint32_t count)
{
    if (count == 0)
        return nullptr;
    return static_cast<T*>(allocator.Allocate(sizeof(T) * count, alignof(T)));
}

void FreeValues(memory::Allocator& allocator, void* values)
{
    if (values != nullptr)
        allocator.Deallocate(values);
}

void CountKinds(const ValueArrayConstant* constant, uint32_t counts[kStorageKindCount])
{
    for (int k = 0; k < kStorageKindCount; ++k)
        counts[k] = 0;
    if (constant == nullptr)
        return;
    const ValueConstant* entries = constant->m_ValueArray.Get();
    for (uint32_t i = 0; i < constant->m_Count; ++i)
    {
        const int kind = StorageOf(entries[i].m_Type);
        if (kind != kNoStorage)
            ++counts[kind];
    }
}

template<class Mask>
void ForEachMaskedKind(Mask& destination, const ValueArrayMask* source, void (*apply)(bool&, bool))
{
    struct Pair
    {
        uint32_t count;
        bool* flags;
        const bool* from;
    };
    Pair pairs[] = {
        {destination.m_IntCount, destination.m_IntValues.Get(), source ? source->m_IntValues.Get() : nullptr},
        {destination.m_FloatCount, destination.m_FloatValues.Get(), source ? source->m_FloatValues.Get() : nullptr},
        {destination.m_PositionCount, destination.m_PositionValues.Get(),
         source ? source->m_PositionValues.Get() : nullptr},
        {destination.m_QuaternionCount, destination.m_QuaternionValues.Get(),
         source ? source->m_QuaternionValues.Get() : nullptr},
        {destination.m_ScaleCount, destination.m_ScaleValues.Get(), source ? source->m_ScaleValues.Get() : nullptr},
    };
    for (const Pair& pair : pairs)
        for (uint32_t i = 0; i < pair.count; ++i)
            apply(pair.flags[i], pair.from ? pair.from[i] : false);
}

// Reads the value of entry `from` of one array and writes it to entry `to` of another when both have the same type.
void CopyMappedValue(const ValueConstant& from, const ValueArray& source, const ValueConstant& to,
                     ValueArray& destination)
{
    if (from.m_Type != to.m_Type)
        return;
    switch (StorageOf(to.m_Type))
    {
        case kFloatStorage: destination.m_FloatValues[to.m_Index] = source.m_FloatValues[from.m_Index]; break;
        case kIntStorage: destination.m_IntValues[to.m_Index] = source.m_IntValues[from.m_Index]; break;
        case kBoolStorage: destination.m_BoolValues[to.m_Index] = source.m_BoolValues[from.m_Index]; break;
        case kPositionStorage: destination.m_PositionValues[to.m_Index] = source.m_PositionValues[from.m_Index]; break;
        case kQuaternionStorage:
            destination.m_QuaternionValues[to.m_Index] = source.m_QuaternionValues[from.m_Index];
            break;
        case kScaleStorage: destination.m_ScaleValues[to.m_Index] = source.m_ScaleValues[from.m_Index]; break;
        default: break;
    }
}
} // namespace

// Constants ------------------------------------------------------------------------------------------------------

ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count, memory::Allocator& allocator)
{
    ValueArrayConstant* constant = allocator.Construct<ValueArrayConstant>();
    ValueConstant* entries = allocator.ConstructArray<ValueConstant>(count);
    constant->m_ValueArray.Set(entries);
    constant->m_Count = entries ? count : 0;
    for (uint32_t i = 0; i < constant->m_Count; ++i)
    {
        entries[i].m_Type = type;
        entries[i].m_Index = i;
    }
    return constant;
}

void NumberValueArrayConstant(ValueArrayConstant& constant)
{
    uint32_t counters[kStorageKindCount] = {};
    ValueConstant* entries = constant.m_ValueArray.Get();
    for (uint32_t i = 0; i < constant.m_Count; ++i)
    {
        const int kind = StorageOf(entries[i].m_Type);
        entries[i].m_Index = kind == kNoStorage ? 0 : counters[kind]++;
    }
}

ValueArrayConstant* CreateValueArrayConstantFromTypes(const uint32_t* types, uint32_t count,
                                                      memory::Allocator& allocator)
{
    ValueArrayConstant* constant = allocator.Construct<ValueArrayConstant>();
    ValueConstant* entries = allocator.ConstructArray<ValueConstant>(count);
    constant->m_ValueArray.Set(entries);
    constant->m_Count = entries ? count : 0;
    for (uint32_t i = 0; i < constant->m_Count; ++i)
        entries[i].m_Type = types[i];
    NumberValueArrayConstant(*constant);
    return constant;
}

ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant& source, uint32_t count,
                                           memory::Allocator& allocator)
{
    ValueArrayConstant* constant = allocator.Construct<ValueArrayConstant>();
    ValueConstant* entries = allocator.ConstructArray<ValueConstant>(count);
    constant->m_ValueArray.Set(entries);
    constant->m_Count = entries ? count : 0;
    if (entries != nullptr)
        std::memcpy(entries, source.m_ValueArray.Get(), sizeof(ValueConstant) * count);
    return constant;
}

void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    FreeValues(allocator, constant->m_ValueArray.Get());
    allocator.Deallocate(constant);
}

int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id)
{
    if (constant == nullptr)
        return -1;
    const ValueConstant* entries = constant->m_ValueArray.Get();
    for (uint32_t i = 0; i < constant->m_Count; ++i)
        if (entries[i].m_ID == id)
            return int32_t(i);
    return -1;
}

// Arrays and masks -------------------------------------------------------------------------------------------------

ValueArray* CreateValueArray(const ValueArrayConstant* constant, memory::Allocator& allocator)
{
    uint32_t counts[kStorageKindCount];
    CountKinds(constant, counts);
    ValueArray* values = allocator.Construct<ValueArray>();
    values->m_BoolCount = counts[kBoolStorage];
    values->m_BoolValues.Set(AllocateValues<bool>(allocator, values->m_BoolCount));
    values->m_IntCount = counts[kIntStorage];
    values->m_IntValues.Set(AllocateValues<int32_t>(allocator, values->m_IntCount));
    values->m_FloatCount = counts[kFloatStorage];
    values->m_FloatValues.Set(AllocateValues<float>(allocator, values->m_FloatCount));
    values->m_PositionCount = counts[kPositionStorage];
    values->m_PositionValues.Set(AllocateValues<float4>(allocator, values->m_PositionCount));
    values->m_QuaternionCount = counts[kQuaternionStorage];
    values->m_QuaternionValues.Set(AllocateValues<float4>(allocator, values->m_QuaternionCount));
    values->m_ScaleCount = counts[kScaleStorage];
    values->m_ScaleValues.Set(AllocateValues<float4>(allocator, values->m_ScaleCount));
    for (uint32_t i = 0; i < values->m_BoolCount; ++i)
        values->m_BoolValues[i] = false;
    for (uint32_t i = 0; i < values->m_IntCount; ++i)
        values->m_IntValues[i] = 0;
    for (uint32_t i = 0; i < values->m_FloatCount; ++i)
        values->m_FloatValues[i] = 0.0f;
    for (uint32_t i = 0; i < values->m_PositionCount; ++i)
        new (&values->m_PositionValues[i]) float4(0, 0, 0, 0);
    for (uint32_t i = 0; i < values->m_QuaternionCount; ++i)
        new (&values->m_QuaternionValues[i]) float4(0, 0, 0, 1);
    for (uint32_t i = 0; i < values->m_ScaleCount; ++i)
        new (&values->m_ScaleValues[i]) float4(1, 1, 1, 1);
    return values;
}

void DestroyValueArray(ValueArray* values, memory::Allocator& allocator)
{
    if (values == nullptr)
        return;
    FreeValues(allocator, values->m_BoolValues.Get());
    FreeValues(allocator, values->m_IntValues.Get());
    FreeValues(allocator, values->m_FloatValues.Get());
    FreeValues(allocator, values->m_PositionValues.Get());
    FreeValues(allocator, values->m_QuaternionValues.Get());
    FreeValues(allocator, values->m_ScaleValues.Get());
    allocator.Deallocate(values);
}

ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant* constant, memory::Allocator& allocator)
{
    uint32_t counts[kStorageKindCount];
    CountKinds(constant, counts);
    ValueArrayMask* mask = allocator.Construct<ValueArrayMask>();
    mask->m_IntCount = counts[kIntStorage];
    mask->m_IntValues.Set(AllocateValues<bool>(allocator, mask->m_IntCount));
    mask->m_FloatCount = counts[kFloatStorage];
    mask->m_FloatValues.Set(AllocateValues<bool>(allocator, mask->m_FloatCount));
    mask->m_PositionCount = counts[kPositionStorage];
    mask->m_PositionValues.Set(AllocateValues<bool>(allocator, mask->m_PositionCount));
    mask->m_QuaternionCount = counts[kQuaternionStorage];
    mask->m_QuaternionValues.Set(AllocateValues<bool>(allocator, mask->m_QuaternionCount));
    mask->m_ScaleCount = counts[kScaleStorage];
    mask->m_ScaleValues.Set(AllocateValues<bool>(allocator, mask->m_ScaleCount));
    SetValueArrayMask(*mask, false);
    return mask;
}

void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator)
{
    if (mask == nullptr)
        return;
    FreeValues(allocator, mask->m_BoolValues.Get());
    FreeValues(allocator, mask->m_IntValues.Get());
    FreeValues(allocator, mask->m_FloatValues.Get());
    FreeValues(allocator, mask->m_PositionValues.Get());
    FreeValues(allocator, mask->m_QuaternionValues.Get());
    FreeValues(allocator, mask->m_ScaleValues.Get());
    allocator.Deallocate(mask);
}

void SetValueArrayMask(ValueArrayMask& mask, bool flag)
{
    ForEachMaskedKind(mask, nullptr, flag ? +[](bool& d, bool) { d = true; } : +[](bool& d, bool) { d = false; });
}

void CopyValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    ForEachMaskedKind(destination, &source, [](bool& d, bool s) { d = s; });
}

void OrValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    ForEachMaskedKind(destination, &source, [](bool& d, bool s) { d = d || s; });
}

void AndValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    ForEachMaskedKind(destination, &source, [](bool& d, bool s) { d = d && s; });
}

void InvertValueArrayMask(ValueArrayMask& mask)
{
    ForEachMaskedKind(mask, nullptr, [](bool& d, bool) { d = !d; });
}

// Copies -----------------------------------------------------------------------------------------------------------

void CopyValueArray(const ValueArray& source, ValueArray& destination)
{
    const uint32_t bools = std::min(source.m_BoolCount, destination.m_BoolCount);
    for (uint32_t i = 0; i < bools; ++i)
        destination.m_BoolValues[i] = source.m_BoolValues[i] ? true : false;
    const uint32_t ints = std::min(source.m_IntCount, destination.m_IntCount);
    for (uint32_t i = 0; i < ints; ++i)
        destination.m_IntValues[i] = source.m_IntValues[i];
    const uint32_t floats = std::min(source.m_FloatCount, destination.m_FloatCount);
    for (uint32_t i = 0; i < floats; ++i)
        destination.m_FloatValues[i] = source.m_FloatValues[i];
    const uint32_t positions = std::min(source.m_PositionCount, destination.m_PositionCount);
    for (uint32_t i = 0; i < positions; ++i)
        destination.m_PositionValues[i] = source.m_PositionValues[i];
    const uint32_t quaternions = std::min(source.m_QuaternionCount, destination.m_QuaternionCount);
    for (uint32_t i = 0; i < quaternions; ++i)
        destination.m_QuaternionValues[i] = source.m_QuaternionValues[i];
    const uint32_t scales = std::min(source.m_ScaleCount, destination.m_ScaleCount);
    for (uint32_t i = 0; i < scales; ++i)
        destination.m_ScaleValues[i] = source.m_ScaleValues[i];
}

void CopyValuesByDestination(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                             const ValueArrayConstant& destinationConstant, ValueArray& destination,
                             const int32_t* map)
{
    const ValueConstant* from = sourceConstant.m_ValueArray.Get();
    const ValueConstant* to = destinationConstant.m_ValueArray.Get();
    for (uint32_t i = 0; i < destinationConstant.m_Count; ++i)
        if (map[i] != -1)
            CopyMappedValue(from[map[i]], source, to[i], destination);
}

void CopyValuesBySource(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                        const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* map)
{
    const ValueConstant* from = sourceConstant.m_ValueArray.Get();
    const ValueConstant* to = destinationConstant.m_ValueArray.Get();
    for (uint32_t i = 0; i < sourceConstant.m_Count; ++i)
        if (map[i] != -1)
            CopyMappedValue(from[i], source, to[map[i]], destination);
}

void CopyValueArrayMasked(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask)
{
    for (uint32_t i = 0; i < destination.m_BoolCount; ++i)
        if (mask.m_BoolValues[i])
            destination.m_BoolValues[i] = source.m_BoolValues[i];
    for (uint32_t i = 0; i < destination.m_IntCount; ++i)
        if (mask.m_IntValues[i])
            destination.m_IntValues[i] = source.m_IntValues[i];
    for (uint32_t i = 0; i < destination.m_FloatCount; ++i)
        if (mask.m_FloatValues[i])
            destination.m_FloatValues[i] = source.m_FloatValues[i];
    for (uint32_t i = 0; i < destination.m_PositionCount; ++i)
        if (mask.m_PositionValues[i])
            destination.m_PositionValues[i] = source.m_PositionValues[i];
    for (uint32_t i = 0; i < destination.m_QuaternionCount; ++i)
        if (mask.m_QuaternionValues[i])
            destination.m_QuaternionValues[i] = source.m_QuaternionValues[i];
    for (uint32_t i = 0; i < destination.m_ScaleCount; ++i)
        if (mask.m_ScaleValues[i])
            destination.m_ScaleValues[i] = source.m_ScaleValues[i];
}

// Blends -----------------------------------------------------------------------------------------------------------

void BlendValueArrays(const ValueArray* defaults, ValueArray& output, const ValueArray* const* sources,
                      const float* weights, uint32_t count, const ValueArrayMask& mask)
{
    float total = 0.0f;
    for (uint32_t k = 0; k < count; ++k)
        total += weights[k];
    const float rest = 1.0f - total;
    const bool fill = total < 1.0f;

    for (uint32_t i = 0; i < output.m_PositionCount; ++i)
    {
        if (!mask.m_PositionValues[i])
            continue;
        float4 acc(0, 0, 0, 0);
        for (uint32_t k = 0; k < count; ++k)
            acc = Add(acc, Scale(sources[k]->m_PositionValues[i], weights[k]));
        if (fill)
            acc = Add(acc, Scale(defaults ? defaults->m_PositionValues[i] : float4(0, 0, 0, 0), rest));
        output.m_PositionValues[i] = acc;
    }
    for (uint32_t i = 0; i < output.m_QuaternionCount; ++i)
    {
        if (!mask.m_QuaternionValues[i])
            continue;
        float4 acc(0, 0, 0, 0);
        for (uint32_t k = 0; k < count; ++k)
        {
            const float4& q = sources[k]->m_QuaternionValues[i];
            acc = Dot(acc, q) < 0.0f ? Sub(acc, Scale(q, weights[k])) : Add(acc, Scale(q, weights[k]));
        }
        if (fill)
        {
            const float4 d = defaults ? defaults->m_QuaternionValues[i] : float4(0, 0, 0, 1);
            acc = Dot(acc, d) < 0.0f ? Sub(acc, Scale(d, rest)) : Add(acc, Scale(d, rest));
        }
        output.m_QuaternionValues[i] = QuatNormalize(acc);
    }
    for (uint32_t i = 0; i < output.m_ScaleCount; ++i)
    {
        if (!mask.m_ScaleValues[i])
            continue;
        float4 acc(1, 1, 1, 1);
        for (uint32_t k = 0; k < count; ++k)
        {
            const float4& s = sources[k]->m_ScaleValues[i];
            acc = Mul(Mul(Sign(s), Abs(acc)), Pow(Abs(s), weights[k]));
        }
        if (fill)
        {
            const float4 d = defaults ? defaults->m_ScaleValues[i] : float4(1, 1, 1, 1);
            acc = Mul(Mul(Sign(d), Abs(acc)), Pow(Abs(d), rest));
        }
        output.m_ScaleValues[i] = acc;
    }
    for (uint32_t i = 0; i < output.m_FloatCount; ++i)
    {
        if (!mask.m_FloatValues[i])
            continue;
        float acc = 0.0f;
        for (uint32_t k = 0; k < count; ++k)
            acc += weights[k] * sources[k]->m_FloatValues[i];
        if (fill)
            acc += rest * (defaults ? defaults->m_FloatValues[i] : 0.0f);
        output.m_FloatValues[i] = acc;
    }
    if (count == 0)
        return;
    uint32_t heaviest = 0;
    for (uint32_t k = 1; k < count; ++k)
        if (weights[k] > weights[heaviest])
            heaviest = k;
    for (uint32_t i = 0; i < output.m_IntCount; ++i)
        if (mask.m_IntValues[i])
            output.m_IntValues[i] = sources[heaviest]->m_IntValues[i];
}

void BlendValuesIntoOutput(const ValueArray& defaults, const ValueArray& layer, const ValueArrayMask& layerMask,
                           float weight, bool additive, ValueArray& output, ValueArrayMask& openMask)
{
    const float w = weight;
    for (uint32_t i = 0; i < output.m_PositionCount; ++i)
    {
        if (!layerMask.m_PositionValues[i])
            continue;
        const float4 base = openMask.m_PositionValues[i] ? defaults.m_PositionValues[i] : output.m_PositionValues[i];
        const float4& l = layer.m_PositionValues[i];
        if (additive)
            output.m_PositionValues[i] = Add(base, Scale(l, w));
        else
            output.m_PositionValues[i] = w < 1.0f ? Add(base, Scale(Sub(l, base), w)) : l;
        openMask.m_PositionValues[i] = false;
    }
    for (uint32_t i = 0; i < output.m_QuaternionCount; ++i)
    {
        if (!layerMask.m_QuaternionValues[i])
            continue;
        const float4 base =
            openMask.m_QuaternionValues[i] ? defaults.m_QuaternionValues[i] : output.m_QuaternionValues[i];
        const float4& l = layer.m_QuaternionValues[i];
        if (additive)
            output.m_QuaternionValues[i] = QuatMul(base, WeightRotation(l, w));
        else if (w < 1.0f)
        {
            const float4 target = std::signbit(Dot(base, l)) ? Scale(l, -1.0f) : l;
            output.m_QuaternionValues[i] = QuatNormalize(Add(base, Scale(Sub(target, base), w)));
        }
        else
            output.m_QuaternionValues[i] = l;
        openMask.m_QuaternionValues[i] = false;
    }
    for (uint32_t i = 0; i < output.m_ScaleCount; ++i)
    {
        if (!layerMask.m_ScaleValues[i])
            continue;
        const float4 base = openMask.m_ScaleValues[i] ? defaults.m_ScaleValues[i] : output.m_ScaleValues[i];
        const float4& l = layer.m_ScaleValues[i];
        if (additive)
            output.m_ScaleValues[i] = Mul(Mul(base, Sign(l)), Pow(Abs(l), w));
        else if (w < 1.0f)
        {
            const float4 sign = w > 0.5f ? Sign(l) : Sign(base);
            output.m_ScaleValues[i] = Mul(Mul(sign, Pow(Abs(l), w)), Pow(Abs(base), 1.0f - w));
        }
        else
            output.m_ScaleValues[i] = l;
        openMask.m_ScaleValues[i] = false;
    }
    for (uint32_t i = 0; i < output.m_FloatCount; ++i)
    {
        if (!layerMask.m_FloatValues[i])
            continue;
        const float base = openMask.m_FloatValues[i] ? defaults.m_FloatValues[i] : output.m_FloatValues[i];
        const float l = layer.m_FloatValues[i];
        if (additive)
            output.m_FloatValues[i] = base + w * l;
        else
            output.m_FloatValues[i] = w < 1.0f ? base * (1.0f - w) + l * w : l;
        openMask.m_FloatValues[i] = false;
    }
    for (uint32_t i = 0; i < output.m_IntCount; ++i)
    {
        if (!layerMask.m_IntValues[i])
            continue;
        const int32_t base = openMask.m_IntValues[i] ? defaults.m_IntValues[i] : output.m_IntValues[i];
        output.m_IntValues[i] = w > 0.5f ? layer.m_IntValues[i] : base;
        openMask.m_IntValues[i] = false;
    }
}

void SubtractValueArray(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask)
{
    for (uint32_t i = 0; i < values.m_PositionCount; ++i)
        if (mask.m_PositionValues[i])
            values.m_PositionValues[i] = Sub(values.m_PositionValues[i], reference.m_PositionValues[i]);
    for (uint32_t i = 0; i < values.m_QuaternionCount; ++i)
        if (mask.m_QuaternionValues[i])
            values.m_QuaternionValues[i] =
                QuatNormalize(QuatMul(QuatConj(reference.m_QuaternionValues[i]), values.m_QuaternionValues[i]));
    for (uint32_t i = 0; i < values.m_ScaleCount; ++i)
        if (mask.m_ScaleValues[i])
            values.m_ScaleValues[i] = Mul(ClampedReciprocal(reference.m_ScaleValues[i]), values.m_ScaleValues[i]);
    for (uint32_t i = 0; i < values.m_FloatCount; ++i)
        if (mask.m_FloatValues[i])
            values.m_FloatValues[i] -= reference.m_FloatValues[i];
}

void AddWeightedValueDifference(const ValueArray& a, const ValueArray& b, ValueArray& output, float weight,
                                const ValueArrayMask& mask)
{
    for (uint32_t i = 0; i < output.m_PositionCount; ++i)
        if (mask.m_PositionValues[i])
            output.m_PositionValues[i] =
                Add(output.m_PositionValues[i], Scale(Sub(a.m_PositionValues[i], b.m_PositionValues[i]), weight));
    for (uint32_t i = 0; i < output.m_QuaternionCount; ++i)
        if (mask.m_QuaternionValues[i])
        {
            const float4 d = QuatMul(QuatConj(b.m_QuaternionValues[i]), a.m_QuaternionValues[i]);
            output.m_QuaternionValues[i] =
                QuatNormalize(QuatMul(output.m_QuaternionValues[i], WeightRotation(d, weight)));
        }
    for (uint32_t i = 0; i < output.m_ScaleCount; ++i)
        if (mask.m_ScaleValues[i])
        {
            const float4 r = Mul(a.m_ScaleValues[i], ClampedReciprocal(b.m_ScaleValues[i]));
            output.m_ScaleValues[i] = Mul(Mul(output.m_ScaleValues[i], Sign(r)), Pow(Abs(r), weight));
        }
    for (uint32_t i = 0; i < output.m_FloatCount; ++i)
        if (mask.m_FloatValues[i])
            output.m_FloatValues[i] += (a.m_FloatValues[i] - b.m_FloatValues[i]) * weight;
}
} // namespace kinetra
