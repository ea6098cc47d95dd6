#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/ControllerConstant.h"

// The clips a controller plays, laid out per layer, and the layout of every value they animate. Created from a
// controller constant; the binding builder fills the clips, the value constant and the layer masks.
namespace kinetra
{
struct AnimationSetClip
{
    const ClipMuscleConstant* m_Clip = nullptr;
    int32_t m_ClipIndex = -1;
    uint32_t m_TotalUsedOptimizedCurveCount = 0;
    // Curve index per dynamic value of each kind (-1: the clip does not animate it).
    int16_t* m_PositionIndex = nullptr;
    int16_t* m_QuaternionIndex = nullptr;
    int16_t* m_ScaleIndex = nullptr;
    int16_t* m_FloatIndex = nullptr;
    int16_t* m_IntIndex = nullptr;
    // The clip's object reference table, read by the values its int curves select.
    const void* m_ReferenceTable = nullptr;
};

struct AnimationSet
{
    uint32_t m_BlendingSlotCount = 0;
    uint32_t m_LayerCount = 0;
    uint32_t* m_ClipCount = nullptr;
    AnimationSetClip** m_ClipConstant = nullptr;
    uint32_t m_ValueCount = 0;
    int32_t* m_ParameterValueBinding = nullptr;
    ValueArrayConstant* m_DynamicValuesConstant = nullptr;
    ValueArrayMask** m_LayerMaskArray = nullptr;
    int32_t m_GravityWeightIndex = -1;
    int32_t m_ReferenceTableStride = -1;
};

AnimationSet* CreateAnimationSet(const ControllerConstant& controller, memory::Allocator& allocator);
void DestroyAnimationSet(AnimationSet* set, memory::Allocator& allocator);
} // namespace kinetra
