// Controller constants and muscle clips from untrusted bytes. The first byte picks the record; the rest is its stored
// form. A record that reads and passes its check is then used: a controller's state machines run 30 steps with
// changing parameters, a clip is sampled at times taken from the input.

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Animation/Kinetra/ClipBuilding.h"
#include "Runtime/Animation/Kinetra/ClipSampling.h"
#include "Runtime/Animation/Kinetra/StateMachine.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tools/fuzz/FuzzSeeds.h"

using namespace kinetra;

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}

template<class T>
bool ReadRecord(T& record, const uint8_t* data, size_t size, memory::Allocator& allocator)
{
    SerializeByteArray bytes(data, data + size);
    MemoryCacheReader reader(bytes);
    StreamReadTransfer transfer;
    transfer.SetAllocator(&allocator);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    record.Transfer(transfer);
    const bool ok = !transfer.HasFailed();
    transfer.GetCachedReader().End();
    return ok;
}

template<class T>
std::string WriteRecord(char kind, T& record, memory::Allocator& allocator)
{
    SerializeByteArray bytes;
    MemoryCacheWriter writer(bytes);
    StreamWriteTransfer transfer;
    transfer.SetAllocator(&allocator);
    transfer.GetCachedWriter().InitWrite(writer);
    record.Transfer(transfer);
    transfer.GetCachedWriter().CompleteWriting();
    return std::string(1, kind) + std::string(bytes.begin(), bytes.end());
}

std::string ControllerSeed()
{
    memory::ChainedAllocator allocator;
    ControllerConstant* constant = allocator.Construct<ControllerConstant>();
    LayerConstant* layer = allocator.Construct<LayerConstant>();
    OffsetPtr<LayerConstant>* layers = allocator.ConstructArray<OffsetPtr<LayerConstant>>(1);
    layers[0].Set(layer);
    constant->m_LayerArray.Set(layers);
    constant->m_LayerCount = 1;
    ConditionConstant* condition = allocator.Construct<ConditionConstant>();
    condition->m_ConditionMode = kConditionGreater;
    condition->m_EventID = 5;
    condition->m_EventThreshold = 0.5f;
    TransitionConstant* transition = allocator.Construct<TransitionConstant>();
    OffsetPtr<ConditionConstant>* conditions = allocator.ConstructArray<OffsetPtr<ConditionConstant>>(1);
    conditions[0].Set(condition);
    transition->m_ConditionConstantArray.Set(conditions);
    transition->m_ConditionConstantCount = 1;
    transition->m_DestinationState = 1;
    transition->m_TransitionDuration = 0.2f;
    BlendTreeConstant* first = CreateSingleClipBlendTree(0, allocator);
    BlendTreeConstant* second = CreateSingleClipBlendTree(1, allocator);
    StateConstant* states[] = {
        CreateStateConstant(&transition, 1, 1, true, false, 0, &first, 1, 1, 2, 0, true, allocator),
        CreateStateConstant(nullptr, 0, -1, true, true, 0, &second, 1, 3, 4, 0, false, allocator)};
    StateMachineConstant* machine = CreateStateMachineConstant(states, 2, 0, nullptr, 0, 1, allocator);
    OffsetPtr<StateMachineConstant>* machines = allocator.ConstructArray<OffsetPtr<StateMachineConstant>>(1);
    machines[0].Set(machine);
    constant->m_StateMachineArray.Set(machines);
    constant->m_StateMachineCount = 1;
    ValueArrayConstant* values = CreateValueArrayConstant(kFloatType, 1, allocator);
    values->m_ValueArray[0].m_ID = 5;
    constant->m_Values.Set(values);
    constant->m_DefaultValues.Set(CreateValueArray(values, allocator));
    return WriteRecord('\0', *constant, allocator);
}

std::string ClipSeed()
{
    memory::ChainedAllocator allocator;
    ClipMuscleConstant* muscle = allocator.Construct<ClipMuscleConstant>();
    Clip* clip = allocator.Construct<Clip>();
    muscle->m_Clip.Set(clip);
    ClipBuildCurve curve;
    for (int k = 0; k < 4; ++k)
    {
        ClipBuildKey key;
        key.time = float(k) * 0.25f;
        key.value = float(k % 2);
        curve.push_back(key);
    }
    BuildClipStores(*clip, {curve, curve}, {curve}, 30, 0, 1, {1.5f}, allocator);
    muscle->m_IndexArray[7] = 1;
    return WriteRecord('\1', *muscle, allocator);
}

void RunController(const ControllerConstant& constant, const uint8_t* data, size_t size)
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
        if (memory == nullptr || workspace == nullptr || output == nullptr)
            return;
        ValueArray* values = CreateValueArray(constant.m_Values.Get(), allocator);
        CopyValueArray(*constant.m_DefaultValues, *values);
        workspace->m_Values = constant.m_Values.Get();
        std::vector<float> timing(machine.m_MotionSetCount, 1.0f);
        GotoStateInfo info;
        for (int step = 0; step < 30; ++step)
        {
            const uint8_t byte = size ? data[size_t(step) % size] : 0;
            for (uint32_t i = 0; i < values->m_FloatCount; ++i)
                values->m_FloatValues[i] = float(byte) / 64.0f - 1.0f;
            for (uint32_t i = 0; i < values->m_IntCount; ++i)
                values->m_IntValues[i] = byte % 4;
            for (uint32_t i = 0; i < values->m_BoolCount; ++i)
                values->m_BoolValues[i] = (byte >> i) & 1;
            if (byte == 0xEE && machine.m_StateConstantCount)
            {
                info.m_StateID = machine.m_StateConstantArray[step % machine.m_StateConstantCount]->m_NameID;
                info.m_NormalizedTime = 0.25f;
                info.m_TransitionDuration = 0.5f;
                memory->m_ActiveGotoState = true;
            }
            StateMachineInput input;
            input.m_DeltaTime = float(byte % 8) * 0.02f;
            input.m_Values = values;
            input.m_TimingWeights = timing.data();
            input.m_GotoStateInfo = &info;
            EvaluateStateMachine(machine, input, *output, *memory, *workspace);
        }
    }
}

void SampleMuscleClip(const ClipMuscleConstant& muscle, const uint8_t* data, size_t size)
{
    memory::ChainedAllocator allocator;
    const Clip& clip = *muscle.m_Clip;
    const uint32_t count = GetClipCurveCount(clip);
    ClipMemory* memory = CreateClipMemory(clip, count, allocator);
    ClipOutput* output = CreateClipOutput(count, allocator);
    for (size_t i = 0; i + 4 <= size && i < 64; i += 4)
    {
        float time;
        std::memcpy(&time, data + i, 4);
        SampleClip(clip, time, *memory, *output);
        if (count)
            SampleClipCurve(clip, time, *memory, uint32_t(data[i]) % count);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    SetLogOutputHook(&Quiet);
    WriteFuzzSeeds(*argc, *argv, {{"controller", ControllerSeed()}, {"clip", ClipSeed()}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    memory::ChainedAllocator allocator;
    std::string error;
    if (data[0] % 2 == 0)
    {
        ControllerConstant* constant = allocator.Construct<ControllerConstant>();
        if (ReadRecord(*constant, data + 1, size - 1, allocator) && CheckControllerConstant(*constant, 8, error))
            RunController(*constant, data, size);
    }
    else
    {
        ClipMuscleConstant* muscle = allocator.Construct<ClipMuscleConstant>();
        if (ReadRecord(*muscle, data + 1, size - 1, allocator) && CheckClipMuscleConstant(*muscle, 0, error))
            SampleMuscleClip(*muscle, data, size);
    }
    return 0;
}
