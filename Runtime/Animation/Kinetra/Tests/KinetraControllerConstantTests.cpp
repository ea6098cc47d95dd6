#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/StateMachine.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraTreeBuilders.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

namespace kinetratest
{
using namespace kinetra;

namespace
{
template<class T>
SerializeByteArray WriteConstant(T& value, memory::Allocator& allocator)
{
    SerializeByteArray bytes;
    MemoryCacheWriter writer(bytes);
    StreamWriteTransfer transfer;
    transfer.SetAllocator(&allocator);
    transfer.GetCachedWriter().InitWrite(writer);
    value.Transfer(transfer);
    EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    return bytes;
}

template<class T>
bool ReadConstant(T& value, SerializeByteArray& bytes, memory::Allocator& allocator)
{
    MemoryCacheReader reader(bytes);
    StreamReadTransfer transfer;
    transfer.SetAllocator(&allocator);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    value.Transfer(transfer);
    const bool ok = !transfer.HasFailed();
    transfer.GetCachedReader().End();
    return ok;
}

int32_t StreamWord(const SerializeByteArray& bytes, size_t offset)
{
    int32_t value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

template<class T>
kinetra::OffsetPtr<T>* PointerArray(memory::Allocator& allocator, const std::vector<T*>& records)
{
    kinetra::OffsetPtr<T>* array = allocator.ConstructArray<kinetra::OffsetPtr<T>>(records.size());
    for (size_t i = 0; i < records.size(); ++i)
        array[i].Set(records[i]);
    return array;
}

// Two layers (the second without a state machine) over one machine of two states: "Idle" plays a 1D tree of two
// clips over parameter kParamX, "Run" one clip; Idle goes to Run when kParamX > 0.5.
struct SmallController
{
    memory::ChainedAllocator allocator;
    ControllerConstant* constant;

    SmallController()
    {
        constant = allocator.Construct<ControllerConstant>();
        LayerConstant* base = allocator.Construct<LayerConstant>();
        base->m_DefaultWeight = 1;
        LayerConstant* empty = allocator.Construct<LayerConstant>();
        empty->m_StateMachineIndex = kNoStateMachine;
        constant->m_LayerArray.Set(PointerArray<LayerConstant>(allocator, {base, empty}));
        constant->m_LayerCount = 2;

        ConditionConstant* faster = allocator.Construct<ConditionConstant>();
        faster->m_ConditionMode = kConditionGreater;
        faster->m_EventID = kParamX;
        faster->m_EventThreshold = 0.5f;
        TransitionConstant* toRun = allocator.Construct<TransitionConstant>();
        toRun->m_ConditionConstantArray.Set(PointerArray<ConditionConstant>(allocator, {faster}));
        toRun->m_ConditionConstantCount = 1;
        toRun->m_DestinationState = 1;
        toRun->m_TransitionDuration = 0.25f;
        BlendTreeConstant* idleTree = Tree1D(allocator, {0, 1});
        BlendTreeConstant* runTree = CreateSingleClipBlendTree(2, allocator);
        StateConstant* idle =
            CreateStateConstant(&toRun, 1, 1, true, false, 0, &idleTree, 1, 11, 12, 0, true, allocator);
        StateConstant* run = CreateStateConstant(nullptr, 0, 1, true, false, 0, &runTree, 1, 21, 22, 0, true, allocator);
        StateConstant* states[] = {idle, run};
        StateMachineConstant* machine = CreateStateMachineConstant(states, 2, 0, nullptr, 0, 1, allocator);
        constant->m_StateMachineArray.Set(PointerArray<StateMachineConstant>(allocator, {machine}));
        constant->m_StateMachineCount = 1;

        ValueArrayConstant* values = CreateValueArrayConstant(kFloatType, 1, allocator);
        values->m_ValueArray[0].m_ID = kParamX;
        constant->m_Values.Set(values);
        constant->m_DefaultValues.Set(CreateValueArray(values, allocator));
    }
    StateMachineConstant& Machine() { return *constant->m_StateMachineArray[0]; }
    StateConstant& State(uint32_t i) { return *Machine().m_StateConstantArray[i]; }
    BlendTreeNodeConstant& IdleNode(uint32_t i) { return *State(0).m_BlendTreeConstantArray[0]->m_NodeArray[i]; }
};

// Runs 30 steps of the first layer's machine on a checked constant, with parameter values that change.
void RunThirtySteps(const ControllerConstant& constant)
{
    memory::ChainedAllocator allocator;
    for (uint32_t l = 0; l < constant.m_LayerCount; ++l)
    {
        const LayerConstant& layer = *constant.m_LayerArray[l];
        if (layer.m_StateMachineIndex == kNoStateMachine)
            continue;
        const StateMachineConstant& machine = *constant.m_StateMachineArray[layer.m_StateMachineIndex];
        StateMachineMemory* memory = CreateStateMachineMemory(machine, allocator);
        StateMachineWorkspace* workspace = CreateStateMachineWorkspace(machine, 8, allocator);
        StateMachineOutput* output = CreateStateMachineOutput(machine, 8, allocator);
        ValueArray* values = CreateValueArray(constant.m_Values.Get(), allocator);
        CopyValueArray(*constant.m_DefaultValues, *values);
        workspace->m_Values = constant.m_Values.Get();
        std::vector<float> timing(machine.m_MotionSetCount, 1.0f);
        GotoStateInfo info;
        for (int step = 0; step < 30; ++step)
        {
            if (values->m_FloatCount)
                values->m_FloatValues[0] = float(step % 7) * 0.2f;
            StateMachineInput input;
            input.m_DeltaTime = 0.05f;
            input.m_Values = values;
            input.m_TimingWeights = timing.data();
            input.m_GotoStateInfo = &info;
            EvaluateStateMachine(machine, input, *output, *memory, *workspace);
        }
    }
}
} // namespace

TEST(ControllerConstant, RoundTripsItsRecords)
{
    SmallController source;
    SerializeByteArray bytes = WriteConstant(*source.constant, source.allocator);
    memory::ChainedAllocator allocator;
    ControllerConstant* copy = allocator.Construct<ControllerConstant>();
    ASSERT_TRUE(ReadConstant(*copy, bytes, allocator));
    ASSERT_EQ(copy->m_LayerCount, 2u);
    EXPECT_EQ(copy->m_LayerArray[1]->m_StateMachineIndex, kNoStateMachine);
    EXPECT_TRUE(copy->m_LayerArray[1]->m_IKPass);
    const StateMachineConstant& machine = *copy->m_StateMachineArray[0];
    ASSERT_EQ(machine.m_StateConstantCount, 2u);
    const StateConstant& idle = *machine.m_StateConstantArray[0];
    EXPECT_EQ(idle.m_MotionSetCount, 1u);
    EXPECT_EQ(idle.m_LeafInfoArray[0].m_Count, 2u);
    EXPECT_EQ(idle.m_TransitionConstantArray[0]->m_ConditionConstantArray[0]->m_EventThreshold, 0.5f);
    EXPECT_EQ(machine.m_StateConstantArray[1]->m_LeafInfoArray[0].m_IndexOffset, 2u);
    EXPECT_EQ(copy->m_Values->m_ValueArray[0].m_ID, kParamX);
    std::string error;
    EXPECT_TRUE(CheckControllerConstant(*copy, 3, error)) << error;
    // Writing again gives the same bytes.
    EXPECT_EQ(WriteConstant(*copy, allocator), bytes);

    // A constant never filled writes and reads back as empty records.
    ControllerConstant fresh;
    SerializeByteArray empty = WriteConstant(fresh, allocator);
    ControllerConstant back;
    ASSERT_TRUE(ReadConstant(back, empty, allocator));
    EXPECT_EQ(back.m_LayerCount, 0u);
    EXPECT_FALSE(back.m_Values.IsNull());
    EXPECT_FALSE(back.m_DefaultValues.IsNull());
}

TEST(ControllerConstant, StateCountIsStoredTwiceAndMustAgree)
{
    memory::ChainedAllocator allocator;
    BlendTreeConstant* none[] = {nullptr, nullptr};
    StateConstant* state = CreateStateConstant(nullptr, 0, 1, true, false, 0, none, 2, 1, 2, 0, false, allocator);
    SerializeByteArray bytes = WriteConstant(*state, allocator);
    // Transitions (count 0), the index array (count 2, two ints), then the leaf infos (count 2).
    EXPECT_EQ(StreamWord(bytes, 4), 2);
    EXPECT_EQ(StreamWord(bytes, 16), 2);
    StateConstant read;
    ASSERT_TRUE(ReadConstant(read, bytes, allocator));
    EXPECT_EQ(read.m_MotionSetCount, 2u);
    const int32_t one = 1;
    std::memcpy(bytes.data() + 16, &one, 4);
    StateConstant mismatched;
    ReadConstant(mismatched, bytes, allocator);
    EXPECT_EQ(mismatched.m_MotionSetCount, kMismatchedMotionSetCount);

    // Three bools: the next array's count starts at the following multiple of 4.
    const uint32_t types[] = {kBoolType, kBoolType, kTriggerType, kIntType};
    ValueArray* values = CreateValueArray(CreateValueArrayConstantFromTypes(types, 4, allocator), allocator);
    values->m_IntValues[0] = 77;
    SerializeByteArray valueBytes = WriteConstant(*values, allocator);
    EXPECT_EQ(StreamWord(valueBytes, 8), 1);
    EXPECT_EQ(StreamWord(valueBytes, 12), 77);
}

TEST(ControllerConstant, TypeTreeNamesBothBlendDataRecordsAlike)
{
    BlendTreeNodeConstant node;
    TypeTree root;
    TypeTreeBuilder builder(root, 0);
    builder.BeginField("data", "BlendTreeNodeConstant", &node, 0);
    node.Transfer(builder);
    builder.EndField();
    EXPECT_EQ(root.m_Version, 2);
    const TypeTree* oneD = FindTypeTreeChild(root, "m_Blend1dData.data");
    const TypeTree* twoD = FindTypeTreeChild(root, "m_Blend2dData.data");
    ASSERT_NE(oneD, nullptr);
    ASSERT_NE(twoD, nullptr);
    EXPECT_EQ(oneD->m_Type, "Blend2dDataConstant");
    EXPECT_EQ(twoD->m_Type, "Blend2dDataConstant");
    EXPECT_EQ(oneD->m_Children.size(), 1u);
    EXPECT_EQ(twoD->m_Children.size(), 5u);
    LayerConstant layer;
    TypeTree layerRoot;
    TypeTreeBuilder layerBuilder(layerRoot, 0);
    layerBuilder.BeginField("data", "LayerConstant", &layer, 0);
    layer.Transfer(layerBuilder);
    layerBuilder.EndField();
    EXPECT_NE(FindTypeTreeChild(layerRoot, "(int&)m_LayerBlendingMode"), nullptr);
}

TEST(ControllerConstant, CheckNamesEachFault)
{
    struct Case
    {
        const char* name;
        std::function<void(SmallController&)> mutate;
    };
    const Case cases[] = {
        {"sound", [](SmallController&) {}},
        {"layer machine out of range", [](SmallController& c) { c.constant->m_LayerArray[0]->m_StateMachineIndex = 3; }},
        {"layer motion set out of range",
         [](SmallController& c) { c.constant->m_LayerArray[0]->m_StateMachineMotionSetIndex = 1; }},
        {"default state out of range", [](SmallController& c) { c.Machine().m_DefaultState = 2; }},
        {"destination out of range",
         [](SmallController& c) { c.State(0).m_TransitionConstantArray[0]->m_DestinationState = 9; }},
        {"motion-set counts differ", [](SmallController& c) { c.State(1).m_MotionSetCount = kMismatchedMotionSetCount; }},
        {"blend tree index out of range", [](SmallController& c) { c.State(1).m_BlendTreeConstantIndexArray[0] = 4; }},
        {"child out of range", [](SmallController& c) { c.IdleNode(0).m_ChildIndices[1] = 7; }},
        {"child listed twice", [](SmallController& c) { c.IdleNode(0).m_ChildIndices[1] = 1; }},
        {"child before its parent", [](SmallController& c) { c.IdleNode(0).m_ChildIndices[0] = 0; }},
        {"unknown blend type", [](SmallController& c) { c.IdleNode(0).m_BlendType = 4; }},
        {"threshold count", [](SmallController& c) { c.IdleNode(0).m_Blend1dData->m_ChildCount = 1; }},
        {"2D without positions", [](SmallController& c) { c.IdleNode(0).m_BlendType = kBlend2DFreeformCartesian; }},
        {"leaf clip beyond the clips", [](SmallController& c) { c.IdleNode(2).m_ClipID = 3; }},
        {"parameter without default", [](SmallController& c) { c.constant->m_DefaultValues->m_FloatCount = 0; }},
    };
    for (const Case& c : cases)
    {
        SmallController controller;
        c.mutate(controller);
        std::string error;
        const bool sound = CheckControllerConstant(*controller.constant, 3, error);
        EXPECT_EQ(sound, std::string(c.name) == "sound") << c.name;
        EXPECT_EQ(error.empty(), sound) << c.name << ": " << error;
    }
}

TEST(ControllerConstant, MutatedStreamsReadWithoutHarm)
{
    SmallController source;
    const SerializeByteArray bytes = WriteConstant(*source.constant, source.allocator);
    // Every word in turn becomes a huge count, a small count and -1; then the stream is cut short. A constant that
    // reads and passes the check also runs.
    for (size_t offset = 0; offset + 4 <= bytes.size(); offset += 4)
        for (int32_t word : {0x7ffffff0, 3, -1})
        {
            SerializeByteArray changed = bytes;
            std::memcpy(changed.data() + offset, &word, 4);
            memory::ChainedAllocator allocator;
            ControllerConstant* copy = allocator.Construct<ControllerConstant>();
            std::string error;
            if (ReadConstant(*copy, changed, allocator) && CheckControllerConstant(*copy, 3, error))
                RunThirtySteps(*copy);
        }
    for (size_t cut = 0; cut < bytes.size(); cut += 5)
    {
        SerializeByteArray shortened(bytes.begin(), bytes.begin() + long(cut));
        memory::ChainedAllocator allocator;
        ControllerConstant* copy = allocator.Construct<ControllerConstant>();
        EXPECT_FALSE(ReadConstant(*copy, shortened, allocator)) << cut;
    }
    SmallController sound;
    RunThirtySteps(*sound.constant);
}
} // namespace kinetratest
