#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Animation/Kinetra/StateMachine.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraTreeBuilders.h"
#include "Runtime/Serialize/TypeTree.h"

namespace kinetratest
{
using namespace kinetra;

namespace
{
// Parameters: 0 float "speed" (id 1), 1 int "mode" (id 2), 2 bool "go" (id 3), 3 trigger "jump" (id 4).
const uint32_t kSpeedID = 1, kModeID = 2, kGoID = 3, kJumpID = 4;

ConditionConstant* Condition(memory::Allocator& allocator, uint32_t mode, uint32_t event, float threshold = 0,
                             float exitTime = 0)
{
    ConditionConstant* condition = allocator.Construct<ConditionConstant>();
    condition->m_ConditionMode = mode;
    condition->m_EventID = event;
    condition->m_EventThreshold = threshold;
    condition->m_ExitTime = exitTime;
    return condition;
}

TransitionConstant* Transition(memory::Allocator& allocator, uint32_t destination,
                               const std::vector<ConditionConstant*>& conditions, float duration = 0,
                               float offset = 0, bool atomic = true)
{
    TransitionConstant* transition = allocator.Construct<TransitionConstant>();
    kinetra::OffsetPtr<ConditionConstant>* array =
        allocator.ConstructArray<kinetra::OffsetPtr<ConditionConstant>>(conditions.size());
    for (size_t i = 0; i < conditions.size(); ++i)
        array[i].Set(conditions[i]);
    transition->m_ConditionConstantArray.Set(array);
    transition->m_ConditionConstantCount = uint32_t(conditions.size());
    transition->m_DestinationState = destination;
    transition->m_TransitionDuration = duration;
    transition->m_TransitionOffset = offset;
    transition->m_Atomic = atomic;
    return transition;
}

// A machine and every run-time record for it, on one allocator.
struct Machine
{
    memory::ChainedAllocator allocator;
    ValueArrayConstant* parameters;
    ValueArray* values;
    StateMachineConstant* constant = nullptr;
    StateMachineMemory* memory = nullptr;
    StateMachineWorkspace* workspace = nullptr;
    StateMachineOutput* output = nullptr;
    GotoStateInfo info;
    std::vector<float> timing{1.0f};

    Machine()
    {
        const uint32_t types[] = {kFloatType, kIntType, kBoolType, kTriggerType};
        parameters = CreateValueArrayConstantFromTypes(types, 4, allocator);
        for (uint32_t i = 0; i < 4; ++i)
            parameters->m_ValueArray[i].m_ID = i + 1;
        values = CreateValueArray(parameters, allocator);
    }

    StateConstant* State(uint32_t id, const std::vector<TransitionConstant*>& transitions,
                         const std::vector<BlendTreeConstant*>& trees = {}, float speed = 1.0f)
    {
        return CreateStateConstant(transitions.data(), uint32_t(transitions.size()), speed, true, false, 0,
                                   trees.data(), uint32_t(trees.size()), id, id + 1000, 0, false, allocator);
    }

    void Build(const std::vector<StateConstant*>& states, const std::vector<TransitionConstant*>& any = {},
               uint32_t motionSets = 0, uint32_t defaultState = 0)
    {
        constant = CreateStateMachineConstant(states.data(), uint32_t(states.size()), defaultState, any.data(),
                                              uint32_t(any.size()), motionSets, allocator);
        memory = CreateStateMachineMemory(*constant, allocator);
        workspace = CreateStateMachineWorkspace(*constant, 4, allocator);
        workspace->m_Values = parameters;
        output = CreateStateMachineOutput(*constant, 4, allocator);
        for (uint32_t s = 0; s < memory->m_StateMemoryCount; ++s)
            for (uint32_t t = 0; t < memory->m_StateMemoryArray[s]->m_BlendTreeCount; ++t)
            {
                BlendTreeMemory* tree = memory->m_StateMemoryArray[s]->m_BlendTreeMemoryArray[t].Get();
                for (uint32_t l = 0; l < tree->m_NodeCount; ++l)
                    tree->m_NodeDurationArray[l] = 1.0f;
            }
    }

    void Step(float deltaTime)
    {
        StateMachineInput input;
        input.m_DeltaTime = deltaTime;
        input.m_Values = values;
        input.m_TimingWeights = timing.data();
        input.m_GotoStateInfo = &info;
        EvaluateStateMachine(*constant, input, *output, *memory, *workspace);
    }

    void Jump(uint32_t stateID, float normalizedTime, float duration, float transitionTime)
    {
        info.m_StateID = stateID;
        info.m_NormalizedTime = normalizedTime;
        info.m_TransitionDuration = duration;
        info.m_TransitionTime = transitionTime;
        memory->m_ActiveGotoState = true;
    }
};

float StateTime(Machine& m, uint32_t state)
{
    return m.memory->m_StateMemoryArray[state]->m_PreviousTime;
}
} // namespace

TEST(StateMachineConstant, BuildersLookupsAndTheOldFieldName)
{
    memory::ChainedAllocator allocator;
    BlendTreeConstant* three = Tree1D(allocator, {0, 1, 2});
    BlendTreeConstant* two = Tree1D(allocator, {0, 1});
    BlendTreeConstant* trees[] = {nullptr, three, two};
    StateConstant* first = CreateStateConstant(nullptr, 0, 1, true, false, 0, trees, 3, 11, 12, 0, false, allocator);
    EXPECT_EQ(first->m_BlendTreeConstantIndexArray[0], -1);
    EXPECT_EQ(first->m_BlendTreeConstantIndexArray[1], 0);
    EXPECT_EQ(first->m_BlendTreeConstantIndexArray[2], 1);
    EXPECT_EQ(first->m_LeafInfoArray[0].m_Count, 0u);
    EXPECT_EQ(first->m_LeafInfoArray[1].m_Count, 3u);
    EXPECT_EQ(first->m_LeafInfoArray[2].m_Count, 2u);
    EXPECT_EQ(first->m_BlendTreeConstantCount, 2u);

    BlendTreeConstant* single[] = {three};
    BlendTreeConstant* pair[] = {two};
    StateConstant* a = CreateStateConstant(nullptr, 0, 1, true, false, 0, single, 1, 21, 22, 0, false, allocator);
    StateConstant* b = CreateStateConstant(nullptr, 0, 1, true, false, 0, pair, 1, 31, 21, 0, false, allocator);
    TransitionConstant* any[4];
    for (TransitionConstant*& t : any)
        t = Transition(allocator, 0, {});
    StateConstant* states[] = {a, b};
    StateMachineConstant* machine = CreateStateMachineConstant(states, 2, 0, any, 4, 1, allocator);
    EXPECT_EQ(a->m_LeafInfoArray[0].m_IndexOffset, 0u);
    EXPECT_EQ(b->m_LeafInfoArray[0].m_IndexOffset, 3u);
    // The earlier state's name wins over the later state's path; paths are found too; unknown IDs are -1.
    EXPECT_EQ(FindStateIndex(*machine, 21), 0);
    EXPECT_EQ(FindStateIndex(*machine, 31), 1);
    EXPECT_EQ(FindStateIndex(*machine, 5), -1);
    EXPECT_EQ(GetTransitionConstant(*machine, *a, 20003), any[3]);
    EXPECT_EQ(GetTransitionConstant(*machine, *a, 30000), nullptr);

    RegisterStateConstantNameConversions();
    const std::list<std::string> old = GetFieldNameConversions("StateConstant", "m_PathID");
    EXPECT_EQ(old, std::list<std::string>{"m_ID"});

    // Records sized from a machine without states, and with blend trees in motion sets 0 and 2 of 3.
    StateMachineConstant* none = CreateStateMachineConstant(nullptr, 0, 0, nullptr, 0, 0, allocator);
    StateMachineWorkspace* emptyWorkspace = CreateStateMachineWorkspace(*none, 2, allocator);
    EXPECT_EQ(CreateStateMachineMemory(*none, allocator)->m_StateMemoryCount, 0u);
    EXPECT_EQ(emptyWorkspace->m_StateCount, 0u);
    BlendTreeConstant* gapped[] = {three, nullptr, two};
    StateConstant* gappedState =
        CreateStateConstant(nullptr, 0, 1, true, false, 0, gapped, 3, 1, 2, 0, false, allocator);
    EXPECT_EQ(CreateStateMemory(*gappedState, allocator)->m_BlendTreeCount, 2u);
    StateWorkspace* gappedWorkspace = CreateStateWorkspace(*gappedState, 2, allocator);
    EXPECT_EQ(gappedWorkspace->m_BlendTreeOutputs[1], nullptr);
    EXPECT_NE(gappedWorkspace->m_BlendTreeOutputs[2], nullptr);
    StateMachineOutput* bare = CreateStateMachineOutput(*machine, 0, allocator);
    EXPECT_EQ(bare->m_Current.m_Lists[0].m_Weight, nullptr);
    DestroyStateMachineMemory(nullptr, allocator);
    DestroyStateMachineWorkspace(nullptr, allocator);
    DestroyStateMachineOutput(nullptr, allocator);
}

TEST(StateMachineEvaluation, ExitTimeWindows)
{
    memory::ChainedAllocator allocator;
    struct Case
    {
        float exitTime, previous, time;
        bool holds;
        float overshoot;
    };
    const Case cases[] = {
        {0.95f, 0.9f, 1.1f, true, 0.15f}, // second window, across the wrap
        {0.05f, 0.9f, 1.1f, true, 0.05f}, // first window
        {0.0f, 0.0f, 0.1f, false, 0},
        {1.5f, 1.4f, 1.6f, true, 0.1f},   // beyond 1: only the step that passes it
        {1.5f, 1.6f, 1.7f, false, 0},
        {1.5f, 2.4f, 2.6f, false, 0},
    };
    for (const Case& c : cases)
    {
        TransitionConstant* transition =
            Transition(allocator, 0, {Condition(allocator, kConditionExitTime, 0, 0, c.exitTime)}, 0.25f, 0.3f);
        TransitionInput input;
        input.m_PreviousTime = c.previous;
        input.m_Time = c.time;
        TransitionOutput output;
        EvaluateTransition(*transition, input, output, nullptr);
        EXPECT_EQ(output.m_Met, c.holds) << c.exitTime << " " << c.previous;
        if (c.holds)
        {
            EXPECT_NEAR(output.m_Overshoot, c.overshoot, 1e-5f) << c.exitTime;
            EXPECT_NEAR(output.m_InitialProgress, c.overshoot / 0.25f, 1e-4f) << c.exitTime;
            EXPECT_EQ(output.m_DestinationStartTime, 0.3f);
        }
    }
    // No conditions: never.
    TransitionOutput output;
    EvaluateTransition(*Transition(allocator, 0, {}), TransitionInput(), output, nullptr);
    EXPECT_FALSE(output.m_Met);
}

TEST(StateMachineEvaluation, ConditionModes)
{
    Machine m;
    m.values->m_IntValues[0] = 2;
    m.values->m_FloatValues[0] = 0.5f;
    m.values->m_BoolValues[0] = true;
    struct Case
    {
        uint32_t mode, event;
        float threshold;
        bool holds;
    };
    const Case cases[] = {
        {kConditionGreater, kModeID, 1.5f, true},   // an int compared as a float
        {kConditionLess, kModeID, 1.5f, false},
        {kConditionGreater, kSpeedID, 0.4f, true},
        {kConditionGreater, kGoID, -1.0f, false},   // a bool is not a number
        {kConditionEquals, kModeID, 2.0f, true},
        {kConditionEquals, kSpeedID, 2.0f, true},   // reads the int store at the float parameter's index
        {kConditionNotEqual, kModeID, 2.0f, false},
        {kConditionIf, kGoID, 0, true},
        {kConditionIfNot, kGoID, 0, false},
        {kConditionIf, 999, 0, false},               // a parameter the controller does not hold
        {kConditionNever, kGoID, 0, false},
        {8, kGoID, 0, false},
    };
    for (const Case& c : cases)
    {
        TransitionConstant* transition = Transition(m.allocator, 0, {Condition(m.allocator, c.mode, c.event, c.threshold)});
        TransitionInput input;
        input.m_Values = m.values;
        TransitionOutput output;
        EvaluateTransition(*transition, input, output, m.parameters);
        EXPECT_EQ(output.m_Met, c.holds) << c.mode << " " << c.event;
    }
}

TEST(StateMachineEvaluation, JumpRequestsAndCrossFades)
{
    Machine m;
    m.Build({m.State(1, {}), m.State(2, {})});
    m.Step(0.1f);
    EXPECT_NEAR(StateTime(m, 0), 0.1f, 1e-6f); // no motions: time advances by the delta time itself

    m.Jump(1002, 0.25f, 0.5f, 0.1f); // by path
    m.Step(0.1f);
    EXPECT_EQ(m.memory->m_TransitionId, kJumpTransitionID);
    EXPECT_NEAR(m.memory->m_TransitionTime, 0.1f, 1e-6f);
    EXPECT_NEAR(m.output->m_Next.m_Time, 0.45f, 1e-6f);
    EXPECT_NEAR(m.output->m_BlendFactor, 0.1f, 1e-6f);
    for (float expected : {0.3f, 0.5f, 0.7f, 0.9f})
    {
        m.Step(0.1f);
        EXPECT_NEAR(m.memory->m_TransitionTime, expected, 1e-5f);
    }
    m.Step(0.1f);
    EXPECT_FALSE(m.memory->m_InTransition);
    EXPECT_EQ(m.memory->m_CurrentStateIndex, 1u);

    // A request for a state the machine does not hold stays pending.
    m.Jump(77, 0, 0, 0);
    m.Step(0.1f);
    EXPECT_TRUE(m.memory->m_ActiveGotoState);
    EXPECT_FALSE(m.memory->m_InTransition);
}

TEST(StateMachineEvaluation, TransitionsStartCompleteAndResetTriggers)
{
    struct Case
    {
        const char* name;
        float duration;
        bool exitTime;
        int completesAfter;
        float firstProgress;
    };
    const Case cases[] = {
        {"exit time, zero duration", 0.0f, true, 1, 0},
        {"parameters, zero duration", 0.0f, false, 2, 0},
        {"exit time overshoot", 0.25f, true, -1, 0.2f},
    };
    for (const Case& c : cases)
    {
        Machine m;
        ConditionConstant* condition = c.exitTime ? Condition(m.allocator, kConditionExitTime, 0, 0, 0.45f)
                                                  : Condition(m.allocator, kConditionIf, kJumpID);
        TransitionConstant* toB = Transition(m.allocator, 1, {condition}, c.duration, 0.3f);
        m.Build({m.State(1, {toB}, {CreateSingleClipBlendTree(0, m.allocator)}),
                 m.State(2, {}, {CreateSingleClipBlendTree(1, m.allocator)})},
                {}, 1);
        m.values->m_BoolValues[1] = true; // the trigger
        // Four steps of 0.125 reach 0.5: the exit time 0.45 passes with overshoot 0.05.
        int steps = 0;
        while (!m.memory->m_InTransition && m.memory->m_CurrentStateIndex == 0 && steps < 8)
        {
            m.Step(c.exitTime ? 0.125f : 0.1f);
            ++steps;
        }
        ASSERT_TRUE(m.memory->m_InTransition || m.memory->m_CurrentStateIndex == 1) << c.name;
        if (c.completesAfter == 1)
        {
            EXPECT_EQ(m.memory->m_CurrentStateIndex, 1u) << c.name;
            EXPECT_FALSE(m.memory->m_InTransition) << c.name;
            continue;
        }
        if (c.completesAfter == 2)
        {
            EXPECT_EQ(m.memory->m_TransitionTime, 0.0f) << c.name;
            m.Step(0.1f);
            EXPECT_EQ(m.memory->m_CurrentStateIndex, 1u) << c.name;
            EXPECT_FALSE(m.values->m_BoolValues[1]) << c.name; // the consumed trigger is reset
            continue;
        }
        EXPECT_NEAR(m.memory->m_TransitionTime, c.firstProgress, 1e-4f) << c.name;
        // The destination starts at the offset plus the overshoot in its own time (both states last 1 s).
        EXPECT_NEAR(m.output->m_Next.m_Time, 0.3f + 0.05f, 1e-4f) << c.name;
    }
}

TEST(StateMachineEvaluation, InterruptionPriorities)
{
    Machine m;
    std::vector<TransitionConstant*> own, any;
    std::vector<ConditionConstant*> gates;
    // Every transition is gated by its own int value: mode 6 on int parameter "mode" equal to its number.
    for (int i = 0; i < 4; ++i)
        own.push_back(Transition(m.allocator, 1, {Condition(m.allocator, kConditionEquals, kModeID, float(i))}, 0.5f,
                                 0, false));
    for (int i = 0; i < 4; ++i)
        any.push_back(Transition(m.allocator, 2, {Condition(m.allocator, kConditionEquals, kModeID, float(10 + i))},
                                 0.5f, 0, false));
    m.Build({m.State(1, own), m.State(2, {}), m.State(3, {})}, any);

    struct Case
    {
        uint32_t running;
        int request;
        bool interrupts;
    };
    const Case cases[] = {
        {20002, 11, true}, {20002, 12, false}, {20002, 13, false}, {20002, 2, false},
        {3, 13, true},     {3, 2, true},       {3, 3, false},
    };
    for (const Case& c : cases)
    {
        m.memory->m_CurrentStateIndex = 0;
        m.memory->m_InTransition = true;
        m.memory->m_TransitionId = c.running;
        m.memory->m_NextStateIndex = 2;
        m.memory->m_TransitionTime = 0.1f;
        m.memory->m_TransitionDuration = 10.0f;
        m.values->m_IntValues[0] = c.request;
        m.Step(0.1f);
        const bool replaced = m.memory->m_TransitionId != c.running;
        EXPECT_EQ(replaced, c.interrupts) << c.running << " " << c.request;
        if (replaced)
        {
            // An interrupting transition is advanced in the step it fires: 0.1 / (0.5 * 1).
            EXPECT_NEAR(m.memory->m_TransitionTime, 0.2f, 1e-5f);
            EXPECT_TRUE(m.memory->m_InInterruptedTransition);
        }
    }
    // Nothing interrupts an atomic transition.
    own[3]->m_Atomic = true;
    m.memory->m_TransitionId = 3;
    m.memory->m_TransitionTime = 0.1f;
    m.values->m_IntValues[0] = 10;
    m.Step(0.1f);
    EXPECT_EQ(m.memory->m_TransitionId, 3u);
}

TEST(StateMachineEvaluation, MotionsSpeedsAndTiming)
{
    Machine m;
    BlendTreeConstant* a = CreateSingleClipBlendTree(0, m.allocator);
    BlendTreeConstant* b = CreateSingleClipBlendTree(1, m.allocator);
    StateConstant* backwards = m.State(1, {}, {a}, -1.0f);
    StateConstant* still = m.State(2, {}, {b}, 0.0f);
    m.Build({backwards, still}, {}, 1);
    m.Step(0.25f);
    EXPECT_NEAR(StateTime(m, 0), 0.25f, 1e-6f); // speed -1 still moves time forward
    ASSERT_EQ(m.output->m_Current.m_Lists[0].m_Count, 1u);
    EXPECT_TRUE(m.output->m_Current.m_Lists[0].m_Reverse[0]);
    EXPECT_EQ(m.memory->m_MotionSetAutoWeightArray[0], 1.0f);
    m.memory->m_CurrentStateIndex = 1;
    m.Step(0.25f);
    EXPECT_EQ(StateTime(m, 1), 0.0f); // speed 0: infinite duration, time stands still

    // Timing weights of two motion sets.
    Machine t;
    BlendTreeConstant* first = CreateSingleClipBlendTree(0, t.allocator);
    BlendTreeConstant* second = CreateSingleClipBlendTree(0, t.allocator);
    StateConstant* state = t.State(1, {}, {first, second});
    t.Build({state}, {}, 2);
    t.memory->m_StateMemoryArray[0]->m_BlendTreeMemoryArray[0]->m_NodeDurationArray[0] = 2.0f;
    t.memory->m_StateMemoryArray[0]->m_BlendTreeMemoryArray[1]->m_NodeDurationArray[0] = 3.0f;
    for (auto [weight, expected] : {std::pair<float, float>{0.5f, 2.5f}, {1.0f, 3.0f}})
    {
        t.timing = {1.0f, weight};
        t.Step(0.0f);
        EXPECT_FLOAT_EQ(t.memory->m_StateMemoryArray[0]->m_Duration, expected);
    }

    // A machine without states: auto weights 0, lists empty.
    Machine e;
    e.Build({}, {}, 1);
    e.Step(0.1f);
    EXPECT_EQ(e.memory->m_MotionSetAutoWeightArray[0], 0.0f);
}
} // namespace kinetratest
