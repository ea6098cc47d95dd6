#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/ClipConstant.h"
#include "Runtime/Animation/Kinetra/Memory.h"
#include "Runtime/Animation/Kinetra/XformMath.h"

// Typed value storage of the state-machine runtime: one array per storage kind, described by a ValueArrayConstant
// whose entries name each value and give its index among the values of its kind; masks with one flag per value; the
// copies between arrays and the four blends the layer evaluation uses.
namespace kinetra
{
enum ValueType : uint32_t
{
    kFloatType = 1,
    kIntType = 3,
    kBoolType = 4,
    kPositionType = 6,
    kQuaternionType = 7,
    kScaleType = 8,
    kTriggerType = 9,
    kNewValueType = 10
};

struct ValueArray
{
    uint32_t m_BoolCount = 0;
    OffsetPtr<bool> m_BoolValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<int32_t> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<float> m_FloatValues;
    uint32_t m_PositionCount = 0;
    OffsetPtr<float4> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<float4> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<float4> m_ScaleValues;

    static const char* GetTypeString() { return "ValueArray"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_BoolValues, m_BoolCount, "m_BoolValues");
        transfer.Align();
        TransferBlobArray(transfer, m_IntValues, m_IntCount, "m_IntValues");
        TransferBlobArray(transfer, m_FloatValues, m_FloatCount, "m_FloatValues");
        TransferBlobArray(transfer, m_PositionValues, m_PositionCount, "m_PositionValues");
        TransferBlobArray(transfer, m_QuaternionValues, m_QuaternionCount, "m_QuaternionValues");
        TransferBlobArray(transfer, m_ScaleValues, m_ScaleCount, "m_ScaleValues");
    }
};

// One flag byte per value; a mask made from a constant has no bool flags.
struct ValueArrayMask
{
    uint32_t m_BoolCount = 0;
    OffsetPtr<bool> m_BoolValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<bool> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<bool> m_FloatValues;
    uint32_t m_PositionCount = 0;
    OffsetPtr<bool> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<bool> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<bool> m_ScaleValues;
};

// Constants.
ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count, memory::Allocator& allocator);
ValueArrayConstant* CreateValueArrayConstantFromTypes(const uint32_t* types, uint32_t count,
                                                      memory::Allocator& allocator);
ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant& source, uint32_t count,
                                           memory::Allocator& allocator);
void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator);
// The position of the first entry with this identifier, or -1.
int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id);
// Gives every entry its index among the entries of its storage kind, in order (bools and triggers share one).
void NumberValueArrayConstant(ValueArrayConstant& constant);

// Arrays and masks.
ValueArray* CreateValueArray(const ValueArrayConstant* constant, memory::Allocator& allocator);
void DestroyValueArray(ValueArray* values, memory::Allocator& allocator);
ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant* constant, memory::Allocator& allocator);
void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator);
void SetValueArrayMask(ValueArrayMask& mask, bool flag);
void CopyValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source);
void OrValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source);
void AndValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source);
void InvertValueArrayMask(ValueArrayMask& mask);

// Copies.
void CopyValueArray(const ValueArray& source, ValueArray& destination);
void CopyValuesByDestination(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                             const ValueArrayConstant& destinationConstant, ValueArray& destination,
                             const int32_t* map);
void CopyValuesBySource(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                        const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* map);
void CopyValueArrayMasked(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask);

// Blends (every array built from one constant; only masked values change; bools never).
void BlendValueArrays(const ValueArray* defaults, ValueArray& output, const ValueArray* const* sources,
                      const float* weights, uint32_t count, const ValueArrayMask& mask);
void BlendValuesIntoOutput(const ValueArray& defaults, const ValueArray& layer, const ValueArrayMask& layerMask,
                           float weight, bool additive, ValueArray& output, ValueArrayMask& openMask);
void SubtractValueArray(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask);
void AddWeightedValueDifference(const ValueArray& a, const ValueArray& b, ValueArray& output, float weight,
                                const ValueArrayMask& mask);

} // namespace kinetra
