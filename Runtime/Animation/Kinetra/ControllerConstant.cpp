#include "Runtime/Animation/Kinetra/ControllerConstant.h"

#include <string>
#include <vector>

namespace kinetra
{
namespace
{
bool Fail(std::string& error, const char* reason)
{
    error = reason;
    return false;
}

template<class T>
bool AllSet(const OffsetPtr<OffsetPtr<T>>& array, uint32_t count)
{
    if (count != 0 && array.IsNull())
        return false;
    for (uint32_t i = 0; i < count; ++i)
        if (array[i].IsNull())
            return false;
    return true;
}

bool CheckBlend2dData(const Blend2dDataConstant& data, uint32_t children, bool freeform, std::string& error)
{
    if (data.m_ChildPositionCount != children || (children != 0 && data.m_ChildPositionArray.IsNull()))
        return Fail(error, "a blend node has not one position per child");
    if (!freeform)
        return true;
    const uint64_t pairs = uint64_t(children) * children;
    if (data.m_ChildMagnitudeCount != children || data.m_ChildPairVectorCount != pairs ||
        data.m_ChildPairAvgMagInvCount != pairs || data.m_ChildNeighborListCount != children)
        return Fail(error, "a freeform blend node's child data do not match its children");
    const MotionNeighborList* lists = data.m_ChildNeighborListArray.Get();
    for (uint32_t i = 0; i < children; ++i)
        for (uint32_t n = 0; n < lists[i].m_Count; ++n)
            if (lists[i].m_NeighborArray[n] >= children)
                return Fail(error, "a freeform blend node names a neighbour it does not have");
    return true;
}

bool CheckBlendTree(const BlendTreeConstant& tree, uint32_t clipCount, std::string& error)
{
    if (!AllSet(tree.m_NodeArray, tree.m_NodeCount))
        return Fail(error, "a blend tree node is missing");
    std::vector<uint8_t> parents(tree.m_NodeCount, 0);
    for (uint32_t i = 0; i < tree.m_NodeCount; ++i)
    {
        const BlendTreeNodeConstant& node = *tree.m_NodeArray[i].Get();
        if (node.m_ClipID != kNoClip)
        {
            if (node.m_ClipID >= clipCount)
                return Fail(error, "a blend tree leaf names a clip the controller does not have");
            continue;
        }
        if (node.m_ChildCount == 0)
            continue;
        if (node.m_BlendType > kBlend2DFreeformCartesian)
            return Fail(error, "a blend node has an unknown blend type");
        for (uint32_t k = 0; k < node.m_ChildCount; ++k)
        {
            const uint32_t child = node.m_ChildIndices[k];
            // Children come after their parents, so one forward pass reaches every node.
            if (child >= tree.m_NodeCount || child <= i)
                return Fail(error, "a blend node names a child out of range");
            if (parents[child]++ != 0)
                return Fail(error, "a blend tree node is the child of more than one node");
        }
        if (node.m_BlendType == kBlend1D)
        {
            const Blend1dDataConstant* data = node.m_Blend1dData.Get();
            if (data == nullptr || data->m_ChildCount != node.m_ChildCount)
                return Fail(error, "a blend node has not one threshold per child");
        }
        else
        {
            const Blend2dDataConstant* data = node.m_Blend2dData.Get();
            if (data == nullptr ||
                !CheckBlend2dData(*data, node.m_ChildCount, node.m_BlendType != kBlend2DSimpleDirectional, error))
                return data == nullptr ? Fail(error, "a blend node has not one position per child") : false;
        }
    }
    for (uint32_t i = 1; i < tree.m_NodeCount; ++i)
        if (parents[i] != 1)
            return Fail(error, "a blend tree node is the child of no node");
    return true;
}

bool CheckTransitions(const OffsetPtr<OffsetPtr<TransitionConstant>>& array, uint32_t count, uint32_t stateCount,
                      std::string& error)
{
    if (!AllSet(array, count))
        return Fail(error, "a transition is missing");
    for (uint32_t i = 0; i < count; ++i)
    {
        const TransitionConstant& transition = *array[i].Get();
        if (transition.m_DestinationState >= stateCount)
            return Fail(error, "a transition leads to a state the state machine does not have");
        if (!AllSet(transition.m_ConditionConstantArray, transition.m_ConditionConstantCount))
            return Fail(error, "a condition is missing");
    }
    return true;
}

bool CheckValues(const ControllerConstant& constant, std::string& error)
{
    const ValueArrayConstant* values = constant.m_Values.Get();
    const ValueArray* defaults = constant.m_DefaultValues.Get();
    if (values == nullptr || defaults == nullptr)
        return Fail(error, "the parameters are missing");
    for (uint32_t i = 0; i < values->m_Count; ++i)
    {
        const ValueConstant& value = values->m_ValueArray[i];
        uint32_t available = UINT32_MAX;
        switch (value.m_Type)
        {
            case kFloatType: available = defaults->m_FloatCount; break;
            case kIntType: available = defaults->m_IntCount; break;
            case kBoolType:
            case kTriggerType: available = defaults->m_BoolCount; break;
            case kPositionType: available = defaults->m_PositionCount; break;
            case kQuaternionType: available = defaults->m_QuaternionCount; break;
            case kScaleType: available = defaults->m_ScaleCount; break;
            default: break;
        }
        if (value.m_Index >= available)
            return Fail(error, "a parameter has no default value");
    }
    return true;
}
} // namespace

bool CheckControllerConstant(const ControllerConstant& constant, uint32_t clipCount, std::string& error)
{
    if (!AllSet(constant.m_StateMachineArray, constant.m_StateMachineCount) ||
        !AllSet(constant.m_LayerArray, constant.m_LayerCount))
        return Fail(error, "a layer or state machine is missing");
    if (!CheckValues(constant, error))
        return false;
    for (uint32_t l = 0; l < constant.m_LayerCount; ++l)
    {
        const LayerConstant& layer = *constant.m_LayerArray[l].Get();
        if (layer.m_StateMachineIndex == kNoStateMachine)
            continue;
        if (layer.m_StateMachineIndex >= constant.m_StateMachineCount)
            return Fail(error, "a layer names a state machine the controller does not have");
        const StateMachineConstant& machine = *constant.m_StateMachineArray[layer.m_StateMachineIndex].Get();
        if (layer.m_StateMachineMotionSetIndex >= machine.m_MotionSetCount)
            return Fail(error, "a layer names a motion set its state machine does not have");
    }
    for (uint32_t s = 0; s < constant.m_StateMachineCount; ++s)
    {
        const StateMachineConstant& machine = *constant.m_StateMachineArray[s].Get();
        const uint32_t stateCount = machine.m_StateConstantCount;
        if (!AllSet(machine.m_StateConstantArray, stateCount))
            return Fail(error, "a state is missing");
        // Motion set 0 is its own layer's, every further one a synchronized layer's.
        if (machine.m_MotionSetCount > constant.m_LayerCount)
            return Fail(error, "a state machine has more motion sets than the controller has layers");
        if (stateCount != 0 && machine.m_DefaultState >= stateCount)
            return Fail(error, "the default state is out of range");
        if (!CheckTransitions(machine.m_AnyStateTransitionConstantArray, machine.m_AnyStateTransitionConstantCount,
                              stateCount, error))
            return false;
        for (uint32_t i = 0; i < stateCount; ++i)
        {
            const StateConstant& state = *machine.m_StateConstantArray[i].Get();
            if (state.m_MotionSetCount == kMismatchedMotionSetCount)
                return Fail(error, "a state's two motion-set counts differ");
            if (state.m_MotionSetCount != machine.m_MotionSetCount)
                return Fail(error, "a state's motion-set count differs from its state machine's");
            if (!CheckTransitions(state.m_TransitionConstantArray, state.m_TransitionConstantCount, stateCount,
                                  error))
                return false;
            if (!AllSet(state.m_BlendTreeConstantArray, state.m_BlendTreeConstantCount))
                return Fail(error, "a blend tree is missing");
            for (uint32_t m = 0; m < state.m_MotionSetCount; ++m)
            {
                const int32_t index = state.m_BlendTreeConstantIndexArray[m];
                if (index < -1 || (index >= 0 && uint32_t(index) >= state.m_BlendTreeConstantCount))
                    return Fail(error, "a state names a blend tree it does not have");
            }
            for (uint32_t t = 0; t < state.m_BlendTreeConstantCount; ++t)
                if (!CheckBlendTree(*state.m_BlendTreeConstantArray[t].Get(), clipCount, error))
                    return false;
        }
    }
    return true;
}
} // namespace kinetra
