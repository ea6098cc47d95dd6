#include "Runtime/Animation/Kinetra/AnimationSet.h"

#include <algorithm>

#include "Runtime/Animation/Kinetra/BlendTree.h"

namespace kinetra
{
namespace
{
template<class T>
T* NewArray(memory::Allocator& allocator, uint32_t count)
{
    return allocator.ConstructArray<T>(count);
}

void FreeArray(memory::Allocator& allocator, void* pointer)
{
    if (pointer != nullptr)
        allocator.Deallocate(pointer);
}
} // namespace

AnimationSet* CreateAnimationSet(const ControllerConstant& controller, memory::Allocator& allocator)
{
    AnimationSet* set = allocator.Construct<AnimationSet>();
    uint32_t widest = 0;
    for (uint32_t s = 0; s < controller.m_StateMachineCount; ++s)
    {
        const StateMachineConstant& machine = *controller.m_StateMachineArray[s];
        for (uint32_t i = 0; i < machine.m_StateConstantCount; ++i)
        {
            const StateConstant& state = *machine.m_StateConstantArray[i];
            for (uint32_t t = 0; t < state.m_BlendTreeConstantCount; ++t)
                widest = std::max(widest, GetBlendTreeMaxBlendedClips(*state.m_BlendTreeConstantArray[t]));
        }
    }
    set->m_BlendingSlotCount = std::max(2u, 2 * widest);
    set->m_LayerCount = controller.m_LayerCount;
    set->m_ClipCount = NewArray<uint32_t>(allocator, set->m_LayerCount);
    set->m_ClipConstant = allocator.ConstructArray<AnimationSetClip*>(set->m_LayerCount);
    set->m_LayerMaskArray = allocator.ConstructArray<ValueArrayMask*>(set->m_LayerCount);
    for (uint32_t l = 0; l < set->m_LayerCount; ++l)
    {
        const LayerConstant& layer = *controller.m_LayerArray[l];
        uint32_t clips = 0;
        if (layer.m_StateMachineIndex != kNoStateMachine && layer.m_StateMachineIndex < controller.m_StateMachineCount)
        {
            const StateMachineConstant& machine = *controller.m_StateMachineArray[layer.m_StateMachineIndex];
            for (uint32_t i = 0; i < machine.m_StateConstantCount; ++i)
            {
                const StateConstant& state = *machine.m_StateConstantArray[i];
                if (layer.m_StateMachineMotionSetIndex < state.m_MotionSetCount)
                    clips += state.m_LeafInfoArray[layer.m_StateMachineMotionSetIndex].m_Count;
            }
        }
        set->m_ClipCount[l] = clips;
        set->m_ClipConstant[l] = NewArray<AnimationSetClip>(allocator, clips);
    }
    const ValueArrayConstant* values = controller.m_Values.Get();
    set->m_ValueCount = values ? values->m_Count : 0;
    set->m_ParameterValueBinding = NewArray<int32_t>(allocator, set->m_ValueCount);
    for (uint32_t i = 0; i < set->m_ValueCount; ++i)
        set->m_ParameterValueBinding[i] = -1;
    return set;
}

void DestroyAnimationSet(AnimationSet* set, memory::Allocator& allocator)
{
    if (set == nullptr)
        return;
    for (uint32_t l = 0; l < set->m_LayerCount; ++l)
    {
        AnimationSetClip* clips = set->m_ClipConstant ? set->m_ClipConstant[l] : nullptr;
        for (uint32_t c = 0; clips && c < set->m_ClipCount[l]; ++c)
            for (void* table : {static_cast<void*>(clips[c].m_PositionIndex), static_cast<void*>(clips[c].m_QuaternionIndex),
                                static_cast<void*>(clips[c].m_ScaleIndex), static_cast<void*>(clips[c].m_FloatIndex),
                                static_cast<void*>(clips[c].m_IntIndex)})
                FreeArray(allocator, table);
        FreeArray(allocator, clips);
        if (set->m_LayerMaskArray)
            DestroyValueArrayMask(set->m_LayerMaskArray[l], allocator);
    }
    FreeArray(allocator, set->m_ClipCount);
    FreeArray(allocator, set->m_ClipConstant);
    FreeArray(allocator, set->m_LayerMaskArray);
    FreeArray(allocator, set->m_ParameterValueBinding);
    DestroyValueArrayConstant(set->m_DynamicValuesConstant, allocator);
    allocator.Deallocate(set);
}
} // namespace kinetra
