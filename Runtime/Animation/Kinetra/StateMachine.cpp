#include "Runtime/Animation/Kinetra/StateMachine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Runtime/Serialize/TypeTree.h"

namespace kinetra
{
namespace
{
template<class T>
T** NewPointerArray(memory::Allocator& allocator, uint32_t count)
{
    if (count == 0)
        return nullptr;
    T** array = static_cast<T**>(allocator.Allocate(sizeof(T*) * count, alignof(T*)));
    if (array)
        for (uint32_t i = 0; i < count; ++i)
            array[i] = nullptr;
    return array;
}

void Free(memory::Allocator& allocator, void* pointer)
{
    if (pointer != nullptr)
        allocator.Deallocate(pointer);
}

// The entry of the parameter a condition tests, or null.
const ValueConstant* FindParameter(const ValueArrayConstant* values, uint32_t id)
{
    const int32_t position = FindValueIndex(values, id);
    return position < 0 ? nullptr : &values->m_ValueArray[uint32_t(position)];
}

bool ReadBool(const ValueArray& values, uint32_t index)
{
    return index < values.m_BoolCount && values.m_BoolValues[index];
}

bool ReadInt(const ValueArray& values, uint32_t index, float& value)
{
    if (index >= values.m_IntCount)
        return false;
    value = float(values.m_IntValues[index]);
    return true;
}

bool ReadNumber(const ValueArray& values, const ValueConstant& parameter, float& value)
{
    if (parameter.m_Type == kFloatType)
    {
        if (parameter.m_Index >= values.m_FloatCount)
            return false;
        value = values.m_FloatValues[parameter.m_Index];
        return true;
    }
    if (parameter.m_Type == kIntType)
        return ReadInt(values, parameter.m_Index, value);
    return false;
}

bool EvaluateExitTime(float e, float previous, float time, float& overshoot)
{
    if (!(e <= 1.0f))
    {
        if (previous < e && e <= time)
        {
            overshoot = time - e;
            return true;
        }
        return false;
    }
    const float fp = std::fmod(previous, 1.0f);
    const float fc = std::fmod(time, 1.0f);
    const float lo = fp > fc ? fp - 1.0f : fp;
    const float hi = fp > fc ? fc + 1.0f : fc;
    if (lo < e && e <= fc)
    {
        overshoot = fc - e;
        return true;
    }
    if (fp < e && e <= hi)
    {
        overshoot = hi - e;
        return true;
    }
    return false;
}

bool EvaluateCondition(const ConditionConstant& condition, const TransitionInput& input,
                       const ValueArrayConstant* values, const TransitionConstant& transition,
                       TransitionOutput& output)
{
    const uint32_t mode = condition.m_ConditionMode;
    if (mode == kConditionExitTime)
    {
        float overshoot = 0.0f;
        if (!EvaluateExitTime(condition.m_ExitTime, input.m_PreviousTime, input.m_Time, overshoot))
            return false;
        output.m_Overshoot = overshoot;
        output.m_InitialProgress =
            transition.m_TransitionDuration == 0.0f ? 1.0f : overshoot / transition.m_TransitionDuration;
        output.m_DestinationStartTime = transition.m_TransitionOffset;
        return true;
    }
    if (mode == kConditionNever || mode > kConditionNotEqual || input.m_Values == nullptr)
        return false;
    const ValueConstant* parameter = FindParameter(values, condition.m_EventID);
    if (parameter == nullptr)
        return false;
    const ValueArray& store = *input.m_Values;
    float value = 0.0f;
    switch (mode)
    {
        case kConditionIf: return ReadBool(store, parameter->m_Index);
        case kConditionIfNot: return parameter->m_Index < store.m_BoolCount && !store.m_BoolValues[parameter->m_Index];
        case kConditionGreater: return ReadNumber(store, *parameter, value) && value > condition.m_EventThreshold;
        case kConditionLess: return ReadNumber(store, *parameter, value) && value < condition.m_EventThreshold;
        case kConditionEquals: return ReadInt(store, parameter->m_Index, value) && value == condition.m_EventThreshold;
        case kConditionNotEqual:
            return ReadInt(store, parameter->m_Index, value) && value != condition.m_EventThreshold;
        default: return false;
    }
}

void ClearLists(StateOutput& output, uint32_t motionSetCount)
{
    if (output.m_Lists == nullptr)
        return;
    for (uint32_t m = 0; m < motionSetCount; ++m)
        output.m_Lists[m].m_Count = 0;
}

bool HasEntries(const StateOutput& output, uint32_t motionSet)
{
    return output.m_Lists != nullptr && output.m_Lists[motionSet].m_Count != 0;
}

void ResetTriggers(const TransitionConstant& transition, const ValueArrayConstant* values, ValueArray* store)
{
    if (store == nullptr)
        return;
    for (uint32_t c = 0; c < transition.m_ConditionConstantCount; ++c)
    {
        const ConditionConstant& condition = *transition.m_ConditionConstantArray[c].Get();
        if (condition.m_ConditionMode != kConditionIf)
            continue;
        const ValueConstant* parameter = FindParameter(values, condition.m_EventID);
        if (parameter != nullptr && parameter->m_Type == kTriggerType && parameter->m_Index < store->m_BoolCount)
            store->m_BoolValues[parameter->m_Index] = false;
    }
}
} // namespace

// Builders ---------------------------------------------------------------------------------------------------------

StateConstant* CreateStateConstant(TransitionConstant* const* transitions, uint32_t transitionCount, float speed,
                                   bool ikOnFeet, bool mirror, float cycleOffset, BlendTreeConstant* const* blendTrees,
                                   uint32_t motionSetCount, uint32_t nameID, uint32_t pathID, uint32_t tagID,
                                   bool loop, memory::Allocator& allocator)
{
    StateConstant* state = allocator.Construct<StateConstant>();
    state->m_TransitionConstantCount = transitionCount;
    state->m_Speed = speed;
    state->m_IKOnFeet = ikOnFeet;
    state->m_Mirror = mirror;
    state->m_Loop = loop;
    state->m_CycleOffset = cycleOffset;
    state->m_NameID = nameID;
    state->m_PathID = pathID;
    state->m_TagID = tagID;
    state->m_MotionSetCount = motionSetCount;
    if (motionSetCount != 0)
    {
        state->m_BlendTreeConstantIndexArray.Set(allocator.ConstructArray<int32_t>(motionSetCount));
        state->m_LeafInfoArray.Set(allocator.ConstructArray<LeafInfoConstant>(motionSetCount));
    }
    OffsetPtr<TransitionConstant>* transitionArray =
        allocator.ConstructArray<OffsetPtr<TransitionConstant>>(transitionCount);
    for (uint32_t i = 0; i < transitionCount; ++i)
        transitionArray[i].Set(transitions[i]);
    state->m_TransitionConstantArray.Set(transitionArray);

    uint32_t treeCount = 0;
    for (uint32_t m = 0; m < motionSetCount; ++m)
    {
        const BlendTreeConstant* tree = blendTrees ? blendTrees[m] : nullptr;
        if (tree == nullptr)
        {
            state->m_BlendTreeConstantIndexArray[m] = -1;
            continue;
        }
        state->m_BlendTreeConstantIndexArray[m] = int32_t(treeCount++);
        LeafInfoConstant& leafInfo = state->m_LeafInfoArray[m];
        leafInfo.m_Count = GetBlendTreeLeafCount(*tree);
        uint32_t* ids = allocator.ConstructArray<uint32_t>(leafInfo.m_Count);
        if (ids != nullptr)
            GetBlendTreeClipIDs(*tree, ids);
        leafInfo.m_IDArray.Set(ids);
    }
    OffsetPtr<BlendTreeConstant>* treeArray = allocator.ConstructArray<OffsetPtr<BlendTreeConstant>>(treeCount);
    uint32_t next = 0;
    for (uint32_t m = 0; m < motionSetCount && treeArray; ++m)
        if (blendTrees && blendTrees[m])
            treeArray[next++].Set(blendTrees[m]);
    state->m_BlendTreeConstantArray.Set(treeArray);
    state->m_BlendTreeConstantCount = treeCount;
    return state;
}

StateMachineConstant* CreateStateMachineConstant(StateConstant* const* states, uint32_t stateCount,
                                                 uint32_t defaultState, TransitionConstant* const* anyStateTransitions,
                                                 uint32_t anyStateTransitionCount, uint32_t motionSetCount,
                                                 memory::Allocator& allocator)
{
    StateMachineConstant* machine = allocator.Construct<StateMachineConstant>();
    OffsetPtr<StateConstant>* stateArray = allocator.ConstructArray<OffsetPtr<StateConstant>>(stateCount);
    for (uint32_t i = 0; i < stateCount; ++i)
        stateArray[i].Set(states[i]);
    machine->m_StateConstantArray.Set(stateArray);
    machine->m_StateConstantCount = stateCount;
    OffsetPtr<TransitionConstant>* anyArray =
        allocator.ConstructArray<OffsetPtr<TransitionConstant>>(anyStateTransitionCount);
    for (uint32_t i = 0; i < anyStateTransitionCount; ++i)
        anyArray[i].Set(anyStateTransitions[i]);
    machine->m_AnyStateTransitionConstantArray.Set(anyArray);
    machine->m_AnyStateTransitionConstantCount = anyStateTransitionCount;
    machine->m_DefaultState = defaultState;
    machine->m_MotionSetCount = motionSetCount;
    for (uint32_t m = 0; m < motionSetCount; ++m)
    {
        uint32_t sum = 0;
        for (uint32_t i = 0; i < stateCount; ++i)
        {
            StateConstant* state = states[i];
            if (state == nullptr || m >= state->m_MotionSetCount)
                continue;
            LeafInfoConstant& leafInfo = state->m_LeafInfoArray[m];
            leafInfo.m_IndexOffset = sum;
            sum += leafInfo.m_Count;
        }
    }
    return machine;
}

int32_t FindStateIndex(const StateMachineConstant& constant, uint32_t id)
{
    for (uint32_t i = 0; i < constant.m_StateConstantCount; ++i)
    {
        const StateConstant& state = *constant.m_StateConstantArray[i].Get();
        if (state.m_PathID == id || state.m_NameID == id)
            return int32_t(i);
    }
    return -1;
}

const TransitionConstant* GetTransitionConstant(const StateMachineConstant& constant, const StateConstant& state,
                                                uint32_t transitionID)
{
    if (transitionID >= kJumpTransitionID)
        return nullptr;
    if (transitionID >= kAnyStateTransitionBase)
    {
        const uint32_t index = transitionID - kAnyStateTransitionBase;
        return index < constant.m_AnyStateTransitionConstantCount
                   ? constant.m_AnyStateTransitionConstantArray[index].Get()
                   : nullptr;
    }
    return transitionID < state.m_TransitionConstantCount ? state.m_TransitionConstantArray[transitionID].Get()
                                                          : nullptr;
}

void RegisterStateConstantNameConversions()
{
    RegisterFieldNameConversion("StateConstant", "m_ID", "m_PathID");
}

// Run-time records -------------------------------------------------------------------------------------------------

StateMemory* CreateStateMemory(const StateConstant& state, memory::Allocator& allocator)
{
    StateMemory* memory = allocator.Construct<StateMemory>();
    if (memory == nullptr)
        return nullptr;
    OffsetPtr<BlendTreeMemory>* trees =
        allocator.ConstructArray<OffsetPtr<BlendTreeMemory>>(state.m_BlendTreeConstantCount);
    for (uint32_t i = 0; i < state.m_BlendTreeConstantCount && trees; ++i)
        trees[i].Set(CreateBlendTreeMemory(*state.m_BlendTreeConstantArray[i].Get(), allocator));
    memory->m_BlendTreeMemoryArray.Set(trees);
    memory->m_BlendTreeCount = trees ? state.m_BlendTreeConstantCount : 0;
    return memory;
}

void DestroyStateMemory(StateMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    for (uint32_t i = 0; i < memory->m_BlendTreeCount; ++i)
        DestroyBlendTreeMemory(memory->m_BlendTreeMemoryArray[i].Get(), allocator);
    Free(allocator, memory->m_BlendTreeMemoryArray.Get());
    allocator.Deallocate(memory);
}

StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant, memory::Allocator& allocator)
{
    StateMachineMemory* memory = allocator.Construct<StateMachineMemory>();
    memory->m_MotionSetCount = constant.m_MotionSetCount;
    memory->m_MotionSetAutoWeightArray.Set(allocator.ConstructArray<float>(constant.m_MotionSetCount));
    memory->m_CurrentStateIndex = constant.m_DefaultState;
    OffsetPtr<StateMemory>* states = allocator.ConstructArray<OffsetPtr<StateMemory>>(constant.m_StateConstantCount);
    memory->m_StateMemoryArray.Set(states);
    memory->m_StateMemoryCount = states ? constant.m_StateConstantCount : 0;
    for (uint32_t i = 0; i < memory->m_StateMemoryCount; ++i)
    {
        StateMemory* state = CreateStateMemory(*constant.m_StateConstantArray[i].Get(), allocator);
        if (state == nullptr)
        {
            memory->m_StateMemoryCount = i;
            DestroyStateMachineMemory(memory, allocator);
            return nullptr;
        }
        states[i].Set(state);
    }
    return memory;
}

void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    for (uint32_t i = 0; i < memory->m_StateMemoryCount; ++i)
        DestroyStateMemory(memory->m_StateMemoryArray[i].Get(), allocator);
    Free(allocator, memory->m_StateMemoryArray.Get());
    Free(allocator, memory->m_MotionSetAutoWeightArray.Get());
    allocator.Deallocate(memory);
}

TransitionWorkspace* CreateTransitionWorkspace(const TransitionConstant& transition, memory::Allocator& allocator)
{
    TransitionWorkspace* workspace = allocator.Construct<TransitionWorkspace>();
    if (workspace)
        workspace->m_ConditionCount = transition.m_ConditionConstantCount;
    return workspace;
}

StateWorkspace* CreateStateWorkspace(const StateConstant& state, uint32_t capacity, memory::Allocator& allocator)
{
    StateWorkspace* workspace = allocator.Construct<StateWorkspace>();
    if (workspace == nullptr)
        return nullptr;
    workspace->m_TransitionCount = state.m_TransitionConstantCount;
    workspace->m_Transitions = NewPointerArray<TransitionWorkspace>(allocator, state.m_TransitionConstantCount);
    for (uint32_t i = 0; i < state.m_TransitionConstantCount; ++i)
        workspace->m_Transitions[i] = CreateTransitionWorkspace(*state.m_TransitionConstantArray[i].Get(), allocator);
    const uint32_t motionSets = state.m_MotionSetCount;
    workspace->m_MotionSetCount = motionSets;
    workspace->m_BlendTreeValues = NewPointerArray<BlendTreeValues>(allocator, motionSets);
    workspace->m_BlendTreeOutputs = NewPointerArray<BlendTreeOutput>(allocator, motionSets);
    workspace->m_BlendTreeWorkspaces = NewPointerArray<BlendTreeWorkspace>(allocator, motionSets);
    for (uint32_t m = 0; m < motionSets; ++m)
    {
        const int32_t index = state.m_BlendTreeConstantIndexArray[m];
        if (index < 0)
            continue;
        const BlendTreeConstant& tree = *state.m_BlendTreeConstantArray[uint32_t(index)].Get();
        workspace->m_BlendTreeValues[m] = CreateBlendTreeValues(tree, allocator);
        workspace->m_BlendTreeOutputs[m] = CreateBlendTreeOutput(tree, capacity, allocator);
        workspace->m_BlendTreeWorkspaces[m] = CreateBlendTreeWorkspace(tree, allocator);
    }
    return workspace;
}

void DestroyStateWorkspace(StateWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    for (uint32_t i = 0; i < workspace->m_TransitionCount; ++i)
        Free(allocator, workspace->m_Transitions[i]);
    Free(allocator, workspace->m_Transitions);
    for (uint32_t m = 0; m < workspace->m_MotionSetCount; ++m)
    {
        DestroyBlendTreeValues(workspace->m_BlendTreeValues[m], allocator);
        DestroyBlendTreeOutput(workspace->m_BlendTreeOutputs[m], allocator);
        DestroyBlendTreeWorkspace(workspace->m_BlendTreeWorkspaces[m], allocator);
    }
    Free(allocator, workspace->m_BlendTreeValues);
    Free(allocator, workspace->m_BlendTreeOutputs);
    Free(allocator, workspace->m_BlendTreeWorkspaces);
    allocator.Deallocate(workspace);
}

StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t capacity,
                                                   memory::Allocator& allocator)
{
    StateMachineWorkspace* workspace = allocator.Construct<StateMachineWorkspace>();
    workspace->m_States = NewPointerArray<StateWorkspace>(allocator, constant.m_StateConstantCount);
    workspace->m_StateCount = constant.m_StateConstantCount;
    for (uint32_t i = 0; i < constant.m_StateConstantCount; ++i)
    {
        workspace->m_States[i] = CreateStateWorkspace(*constant.m_StateConstantArray[i].Get(), capacity, allocator);
        if (workspace->m_States[i] == nullptr)
        {
            DestroyStateMachineWorkspace(workspace, allocator);
            return nullptr;
        }
    }
    workspace->m_AnyStateTransitionCount = constant.m_AnyStateTransitionConstantCount;
    workspace->m_AnyStateTransitions =
        NewPointerArray<TransitionWorkspace>(allocator, constant.m_AnyStateTransitionConstantCount);
    for (uint32_t i = 0; i < constant.m_AnyStateTransitionConstantCount; ++i)
        workspace->m_AnyStateTransitions[i] =
            CreateTransitionWorkspace(*constant.m_AnyStateTransitionConstantArray[i].Get(), allocator);
    return workspace;
}

void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    for (uint32_t i = 0; i < workspace->m_StateCount; ++i)
        DestroyStateWorkspace(workspace->m_States[i], allocator);
    Free(allocator, workspace->m_States);
    for (uint32_t i = 0; i < workspace->m_AnyStateTransitionCount; ++i)
        Free(allocator, workspace->m_AnyStateTransitions ? workspace->m_AnyStateTransitions[i] : nullptr);
    Free(allocator, workspace->m_AnyStateTransitions);
    allocator.Deallocate(workspace);
}

StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& constant, uint32_t capacity,
                                             memory::Allocator& allocator)
{
    StateMachineOutput* output = allocator.Construct<StateMachineOutput>();
    output->m_MotionSetCount = constant.m_MotionSetCount;
    for (StateOutput* side : {&output->m_Current, &output->m_Next})
    {
        side->m_Lists = allocator.ConstructArray<StateClipList>(constant.m_MotionSetCount);
        for (uint32_t m = 0; m < constant.m_MotionSetCount && side->m_Lists; ++m)
        {
            StateClipList& list = side->m_Lists[m];
            list.m_Capacity = capacity;
            list.m_ClipIndex = allocator.ConstructArray<int32_t>(capacity);
            list.m_Weight = allocator.ConstructArray<float>(capacity);
            list.m_Reverse = allocator.ConstructArray<bool>(capacity);
            list.m_Mirror = allocator.ConstructArray<bool>(capacity);
            list.m_CycleOffset = allocator.ConstructArray<float>(capacity);
        }
    }
    return output;
}

void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    for (StateOutput* side : {&output->m_Current, &output->m_Next})
    {
        for (uint32_t m = 0; m < output->m_MotionSetCount && side->m_Lists; ++m)
        {
            StateClipList& list = side->m_Lists[m];
            Free(allocator, list.m_ClipIndex);
            Free(allocator, list.m_Weight);
            Free(allocator, list.m_Reverse);
            Free(allocator, list.m_Mirror);
            Free(allocator, list.m_CycleOffset);
        }
        Free(allocator, side->m_Lists);
    }
    allocator.Deallocate(output);
}

BlendTreeMemory* GetStateBlendTreeMemory(const StateConstant& state, const StateMemory& memory, uint32_t motionSet)
{
    if (motionSet >= state.m_MotionSetCount)
        return nullptr;
    const int32_t index = state.m_BlendTreeConstantIndexArray[motionSet];
    if (index < 0 || uint32_t(index) >= memory.m_BlendTreeCount)
        return nullptr;
    return memory.m_BlendTreeMemoryArray[uint32_t(index)].Get();
}

// Evaluation -------------------------------------------------------------------------------------------------------

void EvaluateTransition(const TransitionConstant& transition, const TransitionInput& input, TransitionOutput& output,
                        const ValueArrayConstant* values)
{
    output.m_Met = transition.m_ConditionConstantCount != 0;
    output.m_Duration = transition.m_TransitionDuration;
    output.m_Offset = transition.m_TransitionOffset;
    output.m_DestinationStartTime = transition.m_TransitionOffset;
    output.m_InitialProgress = 0.0f;
    output.m_Overshoot = 0.0f;
    for (uint32_t c = 0; c < transition.m_ConditionConstantCount && output.m_Met; ++c)
        output.m_Met = EvaluateCondition(*transition.m_ConditionConstantArray[c].Get(), input, values, transition, output);
}

float EvaluateStateMotions(const StateConstant& state, StateResult& result, StateMemory& memory,
                           StateWorkspace& workspace, const ValueArrayConstant* values, const StateMachineInput& input)
{
    const uint32_t motionSets = state.m_MotionSetCount;
    float duration = 0.0f;
    for (uint32_t m = 0; m < motionSets; ++m)
    {
        const int32_t index = state.m_BlendTreeConstantIndexArray[m];
        BlendTreeMemory* treeMemory = GetStateBlendTreeMemory(state, memory, m);
        if (index < 0 || treeMemory == nullptr || workspace.m_BlendTreeOutputs[m] == nullptr)
            continue;
        const BlendTreeConstant& tree = *state.m_BlendTreeConstantArray[uint32_t(index)].Get();
        BlendTreeValues& treeValues = *workspace.m_BlendTreeValues[m];
        const ValueArrayConstant* events = tree.m_BlendEventArrayConstant.Get();
        if (events != nullptr && treeValues.m_Values != nullptr)
            for (uint32_t e = 0; e < events->m_Count; ++e)
            {
                const ValueConstant& event = events->m_ValueArray[e];
                const ValueConstant* parameter = FindParameter(values, event.m_ID);
                float value = 0.0f;
                if (parameter != nullptr && input.m_Values != nullptr &&
                    parameter->m_Index < input.m_Values->m_FloatCount)
                    value = input.m_Values->m_FloatValues[parameter->m_Index];
                if (event.m_Index < treeValues.m_Values->m_FloatCount)
                    treeValues.m_Values->m_FloatValues[event.m_Index] = value;
            }
        BlendTreeOutput& treeOutput = *workspace.m_BlendTreeOutputs[m];
        EvaluateBlendTree(tree, treeValues, *treeMemory, treeOutput, *workspace.m_BlendTreeWorkspaces[m]);

        StateClipList* list = result.m_Output && result.m_Output->m_Lists ? &result.m_Output->m_Lists[m] : nullptr;
        const LeafInfoConstant& leafInfo = state.m_LeafInfoArray[m];
        const uint32_t* ids = leafInfo.m_IDArray.Get();
        uint32_t cursor = 0;
        for (uint32_t k = 0; k < treeOutput.m_MaxBlendedClip && list; ++k)
        {
            const BlendTreeLeafOutput& leaf = treeOutput.m_OutputBlendArray[k];
            if (leaf.m_ClipID == -1)
                break;
            while (cursor < leafInfo.m_Count && ids[cursor] != uint32_t(leaf.m_ClipID))
                ++cursor;
            if (cursor >= leafInfo.m_Count || list->m_Count >= list->m_Capacity)
                break;
            const uint32_t slot = list->m_Count++;
            list->m_ClipIndex[slot] = int32_t(leafInfo.m_IndexOffset + cursor);
            list->m_Weight[slot] = leaf.m_Weight;
            list->m_Reverse[slot] = state.m_Speed < 0.0f ? !leaf.m_Reverse : leaf.m_Reverse;
            list->m_Mirror[slot] = state.m_Mirror ? !leaf.m_Mirror : leaf.m_Mirror;
            list->m_CycleOffset[slot] = state.m_CycleOffset + leaf.m_CycleOffset;
            ++cursor;
        }

        // Later motion sets with a motion take (1 - their timing weight) of the earlier ones' timing.
        float weight = input.m_TimingWeights ? input.m_TimingWeights[m] : (m == 0 ? 1.0f : 0.0f);
        for (uint32_t n = motionSets; n-- > m + 1;)
            if (state.m_BlendTreeConstantIndexArray[n] >= 0)
                weight *= 1.0f - (input.m_TimingWeights ? input.m_TimingWeights[n] : 0.0f);
        duration += treeOutput.m_Duration * weight;
    }
    return duration;
}

void EvaluateState(const ValueArrayConstant* values, const StateConstant& state, const StateMachineInput& input,
                   StateMachineMemory& machineMemory, StateResult& result, StateMemory& memory,
                   StateWorkspace& workspace)
{
    StateOutput& output = *result.m_Output;
    ClearLists(output, state.m_MotionSetCount);
    output.m_IKOnFeet = state.m_IKOnFeet;
    const float motions = EvaluateStateMotions(state, result, memory, workspace, values, input);
    // A state without motions has no duration, whatever its speed.
    const float duration = motions == 0.0f ? 0.0f : motions / std::fabs(state.m_Speed);
    result.m_Duration = duration;
    const float h = duration == 0.0f ? 1.0f : duration;
    const float normalizedDelta = input.m_DeltaTime / h;
    GotoStateInfo* info = input.m_GotoStateInfo;
    float time, previous;
    if (machineMemory.m_ActiveGotoState && info != nullptr && info->m_StateID == 0)
    {
        time = info->m_NormalizedTime + info->m_TimeOffset / h;
        previous = info->m_NormalizedTime - normalizedDelta;
        machineMemory.m_ActiveGotoState = false;
        info->m_TimeOffset = 0.0f;
    }
    else
    {
        time = memory.m_PreviousTime + normalizedDelta;
        previous = memory.m_PreviousTime;
    }
    output.m_Time = time;
    output.m_PreviousTime = previous;
    memory.m_PreviousTime = time;
    memory.m_Duration = duration;
}

void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace)
{
    const uint32_t motionSets = std::min(constant.m_MotionSetCount, memory.m_MotionSetCount);
    float* autoWeights = memory.m_MotionSetAutoWeightArray.Get();
    output.m_BlendFactor = 0.0f;
    ClearLists(output.m_Current, motionSets);
    ClearLists(output.m_Next, motionSets);
    const uint32_t stateCount = std::min(constant.m_StateConstantCount, memory.m_StateMemoryCount);
    if (stateCount == 0 || memory.m_CurrentStateIndex >= stateCount)
    {
        for (uint32_t m = 0; m < motionSets; ++m)
            autoWeights[m] = 0.0f;
        return;
    }
    const ValueArrayConstant* values = workspace.m_Values;
    const uint32_t current = memory.m_CurrentStateIndex;
    const StateConstant& currentState = *constant.m_StateConstantArray[current].Get();
    StateResult currentResult;
    currentResult.m_Output = &output.m_Current;
    EvaluateState(values, currentState, input, memory, currentResult, *memory.m_StateMemoryArray[current].Get(),
                  *workspace.m_States[current]);
    const float D = currentResult.m_Duration;

    TransitionInput transitionInput;
    transitionInput.m_Values = input.m_Values;
    transitionInput.m_Time = output.m_Current.m_Time;
    transitionInput.m_PreviousTime = output.m_Current.m_PreviousTime;
    const bool wasInTransition = memory.m_InTransition;

    for (uint32_t m = 0; m < motionSets; ++m)
        autoWeights[m] = HasEntries(output.m_Current, m) ? 1.0f : 0.0f;

    GotoStateInfo* info = input.m_GotoStateInfo;
    bool jumped = false;
    if (memory.m_ActiveGotoState && info != nullptr)
    {
        const int32_t found = FindStateIndex(constant, info->m_StateID);
        if (found >= 0 && uint32_t(found) < stateCount)
        {
            memory.m_ActiveGotoState = false;
            memory.m_InTransition = true;
            memory.m_NextStateIndex = uint32_t(found);
            memory.m_TransitionId = kJumpTransitionID;
            memory.m_TransitionDuration = info->m_TransitionDuration;
            memory.m_TransitionOffset = info->m_NormalizedTime;
            memory.m_TransitionTime = info->m_TransitionTime;
            memory.m_StateMemoryArray[uint32_t(found)]->m_PreviousTime =
                info->m_NormalizedTime + info->m_TransitionTime;
            memory.m_InInterruptedTransition = wasInTransition;
            jumped = true;
        }
    }

    if (!jumped && memory.m_TransitionId != kJumpTransitionID)
    {
        // Which candidates may interrupt what runs now.
        uint32_t anyLimit = constant.m_AnyStateTransitionConstantCount;
        uint32_t ownLimit = currentState.m_TransitionConstantCount;
        if (memory.m_InTransition)
        {
            const TransitionConstant* running = GetTransitionConstant(constant, currentState, memory.m_TransitionId);
            if (running == nullptr || running->m_Atomic)
                anyLimit = ownLimit = 0;
            else if (memory.m_TransitionId >= kAnyStateTransitionBase)
            {
                anyLimit = std::min(anyLimit, memory.m_TransitionId - kAnyStateTransitionBase);
                ownLimit = 0;
            }
            else
                ownLimit = std::min(ownLimit, memory.m_TransitionId);
        }
        TransitionOutput result;
        const TransitionConstant* fired = nullptr;
        uint32_t firedID = 0;
        for (uint32_t i = 0; i < anyLimit && fired == nullptr; ++i)
        {
            const TransitionConstant& candidate = *constant.m_AnyStateTransitionConstantArray[i].Get();
            EvaluateTransition(candidate, transitionInput, result, values);
            if (result.m_Met)
            {
                fired = &candidate;
                firedID = kAnyStateTransitionBase + i;
            }
        }
        for (uint32_t i = 0; i < ownLimit && fired == nullptr; ++i)
        {
            const TransitionConstant& candidate = *currentState.m_TransitionConstantArray[i].Get();
            EvaluateTransition(candidate, transitionInput, result, values);
            if (result.m_Met)
            {
                fired = &candidate;
                firedID = i;
            }
        }
        if (fired != nullptr && fired->m_DestinationState < stateCount)
        {
            memory.m_InTransition = true;
            memory.m_NextStateIndex = fired->m_DestinationState;
            memory.m_TransitionId = firedID;
            memory.m_TransitionDuration = result.m_Duration;
            memory.m_TransitionOffset = result.m_Offset;
            memory.m_TransitionTime = result.m_InitialProgress;
            memory.m_InInterruptedTransition = wasInTransition;
            memory.m_ActiveGotoState = true;
            if (info != nullptr)
            {
                info->m_StateID = 0;
                info->m_NormalizedTime = result.m_DestinationStartTime;
                info->m_TimeOffset = result.m_Overshoot * D;
            }
        }
    }

    if (!memory.m_InTransition || memory.m_NextStateIndex >= stateCount)
        return;

    if (wasInTransition)
        memory.m_TransitionTime += memory.m_TransitionDuration == 0.0f
                                       ? 1.0f
                                       : input.m_DeltaTime / (memory.m_TransitionDuration * (D == 0.0f ? 1.0f : D));
    output.m_BlendFactor = std::min(1.0f, std::max(0.0f, memory.m_TransitionTime));
    const uint32_t next = memory.m_NextStateIndex;
    StateResult nextResult;
    nextResult.m_Output = &output.m_Next;
    EvaluateState(values, *constant.m_StateConstantArray[next].Get(), input, memory, nextResult,
                  *memory.m_StateMemoryArray[next].Get(), *workspace.m_States[next]);
    for (uint32_t m = 0; m < motionSets; ++m)
    {
        const bool fromCurrent = HasEntries(output.m_Current, m), fromNext = HasEntries(output.m_Next, m);
        if (!fromCurrent && fromNext)
            autoWeights[m] = output.m_BlendFactor;
        else if (fromCurrent && !fromNext)
            autoWeights[m] = 1.0f - output.m_BlendFactor;
    }

    if (memory.m_TransitionTime >= 1.0f)
    {
        if (const TransitionConstant* completing =
                GetTransitionConstant(constant, currentState, memory.m_TransitionId))
            ResetTriggers(*completing, values, input.m_Values);
        memory.m_InTransition = false;
        memory.m_TransitionId = 0;
        memory.m_TransitionTime = 0.0f;
        memory.m_TransitionDuration = 0.0f;
        memory.m_TransitionOffset = 0.0f;
        memory.m_CurrentStateIndex = memory.m_NextStateIndex;
        memory.m_InInterruptedTransition = false;
        std::swap(output.m_Current, output.m_Next);
        output.m_BlendFactor = 0.0f;
        if (motionSets != 0 && output.m_Next.m_Lists != nullptr)
            output.m_Next.m_Lists[0].m_Count = 0;
    }
}
} // namespace kinetra
