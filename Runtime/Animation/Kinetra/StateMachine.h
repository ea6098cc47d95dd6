#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/BlendTree.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"

// State machines of controller layers: builders of the constant records, the run-time memory, workspace and output
// sized from a constant, and one evaluation step.
namespace kinetra
{
// Transition identifiers: below 20000 the current state's transition of that index, 20000-29999 the any-state
// transition (id - 20000), 30000 a jump request.
enum : uint32_t
{
    kAnyStateTransitionBase = 20000,
    kJumpTransitionID = 30000
};

// A layer's pending jump: state ID (0: the hand-over written when a transition fires), where the state starts, the
// cross-fade's duration and initial progress, and a time offset in seconds for the destination's first step.
struct GotoStateInfo
{
    uint32_t m_StateID = 0;
    float m_NormalizedTime = 0;
    float m_TransitionDuration = 0;
    float m_TransitionTime = 0;
    float m_TimeOffset = 0;
};

struct StateMemory
{
    uint32_t m_BlendTreeCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeMemory>> m_BlendTreeMemoryArray;
    float m_PreviousTime = 0;
    float m_Duration = 0;
};

struct StateMachineMemory
{
    uint32_t m_MotionSetCount = 0;
    OffsetPtr<float> m_MotionSetAutoWeightArray;
    uint32_t m_StateMemoryCount = 0;
    OffsetPtr<OffsetPtr<StateMemory>> m_StateMemoryArray;
    uint32_t m_CurrentStateIndex = 0;
    uint32_t m_NextStateIndex = 0;
    uint32_t m_TransitionId = 0;
    float m_TransitionTime = 0;
    float m_TransitionDuration = 0;
    float m_TransitionOffset = 0;
    bool m_InInterruptedTransition = false;
    bool m_InTransition = false;
    bool m_ActiveGotoState = false;
};

struct TransitionWorkspace
{
    uint32_t m_ConditionCount = 0;
};

struct StateWorkspace
{
    uint32_t m_TransitionCount = 0;
    TransitionWorkspace** m_Transitions = nullptr;
    uint32_t m_MotionSetCount = 0;
    BlendTreeValues** m_BlendTreeValues = nullptr;
    BlendTreeOutput** m_BlendTreeOutputs = nullptr;
    BlendTreeWorkspace** m_BlendTreeWorkspaces = nullptr;
};

struct StateMachineWorkspace
{
    uint32_t m_StateCount = 0;
    StateWorkspace** m_States = nullptr;
    uint32_t m_AnyStateTransitionCount = 0;
    TransitionWorkspace** m_AnyStateTransitions = nullptr;
    // The controller's parameter descriptions (not owned), set before each evaluation.
    const ValueArrayConstant* m_Values = nullptr;
};

struct StateClipList
{
    uint32_t m_Count = 0;
    uint32_t m_Capacity = 0;
    int32_t* m_ClipIndex = nullptr;
    float* m_Weight = nullptr;
    bool* m_Reverse = nullptr;
    bool* m_Mirror = nullptr;
    float* m_CycleOffset = nullptr;
};

struct StateOutput
{
    StateClipList* m_Lists = nullptr;
    float m_Time = 0;
    float m_PreviousTime = 0;
    bool m_IKOnFeet = false;
};

struct StateMachineOutput
{
    float m_BlendFactor = 0;
    StateOutput m_Current;
    StateOutput m_Next;
    uint32_t m_MotionSetCount = 0;
};

struct StateMachineInput
{
    float m_DeltaTime = 0;
    ValueArray* m_Values = nullptr;
    const float* m_TimingWeights = nullptr;
    GotoStateInfo* m_GotoStateInfo = nullptr;
};

struct StateResult
{
    float m_Duration = 0;
    StateOutput* m_Output = nullptr;
};

struct TransitionInput
{
    const ValueArray* m_Values = nullptr;
    float m_Time = 0;
    float m_PreviousTime = 0;
};

struct TransitionOutput
{
    bool m_Met = false;
    float m_InitialProgress = 0;
    float m_DestinationStartTime = 0;
    float m_Overshoot = 0;
    float m_Duration = 0;
    float m_Offset = 0;
};

// Builders.
StateConstant* CreateStateConstant(TransitionConstant* const* transitions, uint32_t transitionCount, float speed,
                                   bool ikOnFeet, bool mirror, float cycleOffset, BlendTreeConstant* const* blendTrees,
                                   uint32_t motionSetCount, uint32_t nameID, uint32_t pathID, uint32_t tagID,
                                   bool loop, memory::Allocator& allocator);
StateMachineConstant* CreateStateMachineConstant(StateConstant* const* states, uint32_t stateCount,
                                                 uint32_t defaultState, TransitionConstant* const* anyStateTransitions,
                                                 uint32_t anyStateTransitionCount, uint32_t motionSetCount,
                                                 memory::Allocator& allocator);
int32_t FindStateIndex(const StateMachineConstant& constant, uint32_t id);
const TransitionConstant* GetTransitionConstant(const StateMachineConstant& constant, const StateConstant& state,
                                                uint32_t transitionID);
// Data of "StateConstant" stored under the old field name "m_ID" reads into m_PathID.
void RegisterStateConstantNameConversions();

// Run-time records.
StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant, memory::Allocator& allocator);
void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator);
StateMemory* CreateStateMemory(const StateConstant& state, memory::Allocator& allocator);
void DestroyStateMemory(StateMemory* memory, memory::Allocator& allocator);
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t capacity,
                                                   memory::Allocator& allocator);
void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator);
StateWorkspace* CreateStateWorkspace(const StateConstant& state, uint32_t capacity, memory::Allocator& allocator);
void DestroyStateWorkspace(StateWorkspace* workspace, memory::Allocator& allocator);
TransitionWorkspace* CreateTransitionWorkspace(const TransitionConstant& transition, memory::Allocator& allocator);
StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& constant, uint32_t capacity,
                                             memory::Allocator& allocator);
void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator);
BlendTreeMemory* GetStateBlendTreeMemory(const StateConstant& state, const StateMemory& memory, uint32_t motionSet);

// Evaluation.
void EvaluateTransition(const TransitionConstant& transition, const TransitionInput& input, TransitionOutput& output,
                        const ValueArrayConstant* values);
float EvaluateStateMotions(const StateConstant& state, StateResult& result, StateMemory& memory,
                           StateWorkspace& workspace, const ValueArrayConstant* values, const StateMachineInput& input);
void EvaluateState(const ValueArrayConstant* values, const StateConstant& state, const StateMachineInput& input,
                   StateMachineMemory& machineMemory, StateResult& result, StateMemory& memory,
                   StateWorkspace& workspace);
void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace);
} // namespace kinetra
