#include "Runtime/Animation/Kinetra/AnimatorRuntime.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Serialize/TypeTree.h"

namespace kinetra
{
namespace
{
template<class T>
T** NewPointers(memory::Allocator& allocator, uint32_t count)
{
    if (count == 0)
        return nullptr;
    T** array = static_cast<T**>(allocator.Allocate(sizeof(T*) * count, alignof(T*)));
    if (array != nullptr)
        std::memset(array, 0, sizeof(T*) * count);
    return array;
}

bool IsHuman(const AvatarConstant& avatar)
{
    return IsHumanAvatar(avatar);
}

MotionOutput* NewMotionOutput(memory::Allocator& allocator)
{
    MotionOutput* motion = allocator.Construct<MotionOutput>();
    if (motion != nullptr)
        ClearMotionOutput(*motion);
    return motion;
}

HumanPose* NewHumanPose(memory::Allocator& allocator)
{
    HumanPose* pose = allocator.Construct<HumanPose>();
    if (pose != nullptr)
        ClearHumanPose(*pose);
    return pose;
}

uint32_t LargestMotionSetCount(const ControllerConstant& controller)
{
    uint32_t largest = 0;
    for (uint32_t i = 0; i < controller.m_StateMachineCount; ++i)
        largest = std::max(largest, controller.m_StateMachineArray[i]->m_MotionSetCount);
    return largest;
}
} // namespace

AvatarConstant* CreateAvatarConstant(Skeleton* skeleton, SkeletonPose* skeletonPose, SkeletonPose* defaultPose,
                                     Human* human, Skeleton* rootMotionSkeleton, int32_t rootMotionBoneIndex,
                                     const xform& rootMotionBoneX, memory::Allocator& allocator)
{
    AvatarConstant* avatar = allocator.Construct<AvatarConstant>();
    if (avatar == nullptr)
        return nullptr;
    avatar->m_AvatarSkeleton.Set(skeleton);
    avatar->m_AvatarSkeletonPose.Set(skeletonPose);
    avatar->m_DefaultPose.Set(defaultPose);
    avatar->m_Human.Set(human);
    avatar->m_RootMotionSkeleton.Set(rootMotionSkeleton);
    avatar->m_RootMotionBoneIndex = rootMotionBoneIndex;
    avatar->m_RootMotionBoneX = rootMotionBoneX;
    if (human != nullptr && skeleton != nullptr && !human->m_Skeleton.IsNull())
    {
        const Skeleton& humanSkeleton = *human->m_Skeleton;
        avatar->m_HumanSkeletonIndexCount = humanSkeleton.m_NodeCount;
        int32_t* map = allocator.ConstructArray<int32_t>(humanSkeleton.m_NodeCount);
        avatar->m_HumanSkeletonIndexArray.Set(map);
        if (map != nullptr)
            BuildSkeletonIndexMap(map, humanSkeleton, *skeleton);
        avatar->m_HumanSkeletonReverseIndexCount = skeleton->m_NodeCount;
        int32_t* reverse = allocator.ConstructArray<int32_t>(skeleton->m_NodeCount);
        avatar->m_HumanSkeletonReverseIndexArray.Set(reverse);
        if (reverse != nullptr && map != nullptr)
            InvertSkeletonIndexMap(reverse, map, humanSkeleton, *skeleton);
    }
    else if (rootMotionBoneIndex != -1 && rootMotionSkeleton != nullptr && skeleton != nullptr)
    {
        avatar->m_RootMotionSkeletonIndexCount = rootMotionSkeleton->m_NodeCount;
        int32_t* map = allocator.ConstructArray<int32_t>(rootMotionSkeleton->m_NodeCount);
        avatar->m_RootMotionSkeletonIndexArray.Set(map);
        if (map != nullptr)
            BuildSkeletonIndexMap(map, *rootMotionSkeleton, *skeleton);
    }
    return avatar;
}

ControllerConstant* CreateControllerConstant(uint32_t layerCount, LayerConstant* const* layers,
                                             uint32_t stateMachineCount, StateMachineConstant* const* stateMachines,
                                             ValueArrayConstant* values, ValueArray* defaultValues,
                                             memory::Allocator& allocator)
{
    ControllerConstant* controller = allocator.Construct<ControllerConstant>();
    if (controller == nullptr)
        return nullptr;
    controller->m_LayerCount = layerCount;
    OffsetPtr<LayerConstant>* layerArray = allocator.ConstructArray<OffsetPtr<LayerConstant>>(layerCount);
    for (uint32_t i = 0; layerArray != nullptr && i < layerCount; ++i)
        layerArray[i].Set(layers[i]);
    controller->m_LayerArray.Set(layerArray);
    controller->m_StateMachineCount = stateMachineCount;
    OffsetPtr<StateMachineConstant>* machineArray =
        allocator.ConstructArray<OffsetPtr<StateMachineConstant>>(stateMachineCount);
    for (uint32_t i = 0; machineArray != nullptr && i < stateMachineCount; ++i)
        machineArray[i].Set(stateMachines[i]);
    controller->m_StateMachineArray.Set(machineArray);
    controller->m_Values.Set(values);
    controller->m_DefaultValues.Set(defaultValues);
    return controller;
}

LayerConstant* CreateLayerConstant(uint32_t stateMachineIndex, uint32_t motionSetIndex, memory::Allocator& allocator)
{
    LayerConstant* layer = allocator.Construct<LayerConstant>();
    if (layer == nullptr)
        return nullptr;
    layer->m_StateMachineIndex = stateMachineIndex;
    layer->m_StateMachineMotionSetIndex = motionSetIndex;
    SetFullHumanPoseMask(layer->m_BodyMask);
    layer->m_DefaultWeight = 0.0f;
    return layer;
}

void RegisterRuntimeConstantNameConversions()
{
    RegisterFieldNameConversion("AvatarConstant", "m_Skeleton", "m_AvatarSkeleton");
    RegisterFieldNameConversion("AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose");
    RegisterFieldNameConversion("ControllerConstant", "m_HumanLayerCount", "m_LayerCount");
    RegisterFieldNameConversion("ControllerConstant", "m_HumanLayerArray", "m_LayerArray");
}

AvatarInput* CreateAvatarInput(const AvatarConstant&, memory::Allocator& allocator)
{
    return allocator.Construct<AvatarInput>();
}

AvatarMemory* CreateAvatarMemory(const AvatarConstant&, memory::Allocator& allocator)
{
    return allocator.Construct<AvatarMemory>();
}

AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& avatar, memory::Allocator& allocator)
{
    AvatarWorkspace* workspace = allocator.Construct<AvatarWorkspace>();
    if (workspace == nullptr)
        return nullptr;
    const bool human = IsHuman(avatar);
    if (human && !avatar.m_AvatarSkeleton.IsNull())
    {
        const Skeleton& humanSkeleton = *avatar.m_Human->m_Skeleton;
        for (SkeletonPose*& pose : workspace->m_HumanPoses)
            pose = CreateSkeletonPose(humanSkeleton, allocator);
        workspace->m_HumanPose = NewHumanPose(allocator);
    }
    if (!human && HasRootMotionBone(avatar) && !avatar.m_RootMotionSkeleton.IsNull())
        for (SkeletonPose*& pose : workspace->m_RootMotionPoses)
            pose = CreateSkeletonPose(*avatar.m_RootMotionSkeleton, allocator);
    return workspace;
}

AvatarOutput* CreateAvatarOutput(const AvatarConstant& avatar, bool hasTransformHierarchy,
                                 memory::Allocator& allocator)
{
    AvatarOutput* output = allocator.Construct<AvatarOutput>();
    if (output == nullptr)
        return nullptr;
    const bool human = IsHuman(avatar);
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    if (skeleton != nullptr && skeleton->m_NodeCount > 0 && (!hasTransformHierarchy || !avatar.m_Human.IsNull()))
        output->m_SkeletonPose = CreateSkeletonPose(*skeleton, allocator);
    if (!avatar.m_Human.IsNull() || HasRootMotionBone(avatar))
        output->m_MotionOutput = NewMotionOutput(allocator);
    if (!avatar.m_Human.IsNull())
    {
        output->m_HumanPose = NewHumanPose(allocator);
        output->m_IKHumanPose = NewHumanPose(allocator);
    }
    (void)human;
    return output;
}

ControllerMemory* CreateControllerMemory(const ControllerConstant& controller, const AvatarConstant& avatar,
                                         const AnimationSet&, const ValueArrayConstant* values,
                                         memory::Allocator& allocator)
{
    ControllerMemory* memory = allocator.Construct<ControllerMemory>();
    if (memory == nullptr)
        return nullptr;
    const bool human = IsHuman(avatar);
    const bool motion = human || HasRootMotionBone(avatar);
    memory->m_StateMachineCount = controller.m_StateMachineCount;
    OffsetPtr<StateMachineMemory>* machines =
        allocator.ConstructArray<OffsetPtr<StateMachineMemory>>(controller.m_StateMachineCount);
    for (uint32_t i = 0; machines != nullptr && i < controller.m_StateMachineCount; ++i)
        machines[i].Set(CreateStateMachineMemory(*controller.m_StateMachineArray[i], allocator));
    memory->m_StateMachineMemory.Set(machines);
    memory->m_LayerCount = controller.m_LayerCount;
    BlendingState* blending = allocator.ConstructArray<BlendingState>(controller.m_LayerCount);
    float* weights = allocator.ConstructArray<float>(controller.m_LayerCount);
    for (uint32_t i = 0; i < controller.m_LayerCount; ++i)
    {
        if (blending != nullptr)
        {
            blending[i].m_DynamicValuesBlending.Set(CreateValueArray(values, allocator));
            blending[i].m_DynamicValuesBlendingMask.Set(CreateValueArrayMask(values, allocator));
            if (motion)
                blending[i].m_MotionBlending.Set(NewMotionOutput(allocator));
            if (human)
                blending[i].m_HumanPoseBlending.Set(NewHumanPose(allocator));
        }
        if (weights != nullptr)
            weights[i] = controller.m_LayerArray[i]->m_DefaultWeight;
    }
    memory->m_InteruptedTransitionsBlendingStateArray.Set(blending);
    memory->m_LayerWeights.Set(weights);
    ValueArray* parameters = CreateValueArray(controller.m_Values.Get(), allocator);
    if (parameters != nullptr && !controller.m_DefaultValues.IsNull())
        CopyValueArray(*controller.m_DefaultValues, *parameters);
    memory->m_Values.Set(parameters);
    return memory;
}

ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& controller, const AvatarConstant& avatar,
                                               const AnimationSet& set, const ValueArrayConstant* values,
                                               memory::Allocator& allocator)
{
    ControllerWorkspace* workspace = allocator.Construct<ControllerWorkspace>();
    if (workspace == nullptr)
        return nullptr;
    const bool human = IsHuman(avatar);
    const bool motion = human || HasRootMotionBone(avatar);
    const uint32_t slots = set.m_BlendingSlotCount;
    workspace->m_StateMachineCount = controller.m_StateMachineCount;
    workspace->m_StateMachineWorkspaces = NewPointers<StateMachineWorkspace>(allocator, controller.m_StateMachineCount);
    workspace->m_StateMachineOutputs = NewPointers<StateMachineOutput>(allocator, controller.m_StateMachineCount);
    for (uint32_t i = 0; i < controller.m_StateMachineCount; ++i)
    {
        const StateMachineConstant& machine = *controller.m_StateMachineArray[i];
        if (workspace->m_StateMachineWorkspaces != nullptr)
            workspace->m_StateMachineWorkspaces[i] = CreateStateMachineWorkspace(machine, slots, allocator);
        if (workspace->m_StateMachineOutputs != nullptr)
            workspace->m_StateMachineOutputs[i] = CreateStateMachineOutput(machine, slots, allocator);
    }
    workspace->m_MotionSetTimingWeights = allocator.ConstructArray<float>(LargestMotionSetCount(controller));

    LayerBlendingBuffer& buffer = workspace->m_Blending;
    buffer.m_SlotCount = slots;
    buffer.m_Values = NewPointers<ValueArray>(allocator, slots);
    if (motion)
        buffer.m_Motions = NewPointers<MotionOutput>(allocator, slots);
    if (human)
        buffer.m_HumanPoses = NewPointers<HumanPose>(allocator, slots);
    buffer.m_Weights = allocator.ConstructArray<float>(slots);
    for (uint32_t k = 0; k < slots; ++k)
    {
        if (buffer.m_Values != nullptr)
            buffer.m_Values[k] = CreateValueArray(values, allocator);
        if (buffer.m_Motions != nullptr)
            buffer.m_Motions[k] = NewMotionOutput(allocator);
        if (buffer.m_HumanPoses != nullptr)
            buffer.m_HumanPoses[k] = NewHumanPose(allocator);
    }
    workspace->m_LayerValues.Set(CreateValueArray(values, allocator));
    if (motion)
        workspace->m_LayerMotion.Set(NewMotionOutput(allocator));
    if (human)
        workspace->m_LayerHumanPose.Set(NewHumanPose(allocator));
    workspace->m_PlayedClipCapacity = slots * controller.m_LayerCount;
    workspace->m_PlayedClips = allocator.ConstructArray<PlayedClip>(workspace->m_PlayedClipCapacity);
    workspace->m_ValuesA = CreateValueArray(values, allocator);
    workspace->m_ValuesB = CreateValueArray(values, allocator);
    workspace->m_MaskA = CreateValueArrayMask(values, allocator);
    workspace->m_MaskB = CreateValueArrayMask(values, allocator);
    workspace->m_MaskC = CreateValueArrayMask(values, allocator);
    return workspace;
}

AnimationSetMemory* CreateAnimationSetMemory(const AnimationSet& set, bool constantsMatch,
                                             memory::Allocator& allocator)
{
    AnimationSetMemory* memory = allocator.Construct<AnimationSetMemory>();
    if (memory == nullptr)
        return nullptr;
    memory->m_LayerCount = set.m_LayerCount;
    memory->m_ClipCount = allocator.ConstructArray<uint32_t>(set.m_LayerCount);
    memory->m_ClipMemory = NewPointers<ClipMemory*>(allocator, set.m_LayerCount);
    uint32_t largest = 0;
    for (uint32_t layer = 0; layer < set.m_LayerCount; ++layer)
    {
        const uint32_t count = set.m_ClipCount[layer];
        if (memory->m_ClipCount != nullptr)
            memory->m_ClipCount[layer] = count;
        ClipMemory** clips = NewPointers<ClipMemory>(allocator, count);
        if (memory->m_ClipMemory != nullptr)
            memory->m_ClipMemory[layer] = clips;
        for (uint32_t k = 0; k < count && clips != nullptr; ++k)
        {
            const AnimationSetClip& entry = set.m_ClipConstant[layer][k];
            if (entry.m_Clip == nullptr || entry.m_Clip->m_Clip.IsNull())
                continue;
            const Clip& clip = *entry.m_Clip->m_Clip;
            const uint32_t curves = constantsMatch ? entry.m_TotalUsedOptimizedCurveCount : GetClipCurveCount(clip);
            clips[k] = CreateClipMemory(clip, curves, allocator);
            largest = std::max(largest, curves);
        }
    }
    memory->m_ClipOutput = CreateClipOutput(largest, allocator);
    return memory;
}

void InitStateNodeDurations(const ControllerConstant& controller, const AnimationSet& set, ControllerMemory& memory)
{
    for (uint32_t layer = 0; layer < controller.m_LayerCount && layer < set.m_LayerCount; ++layer)
    {
        const LayerConstant& layerConstant = *controller.m_LayerArray[layer];
        const uint32_t machineIndex = layerConstant.m_StateMachineIndex;
        if (machineIndex == kNoStateMachine || machineIndex >= memory.m_StateMachineCount)
            continue;
        const uint32_t motionSet = layerConstant.m_StateMachineMotionSetIndex;
        const StateMachineConstant& machine = *controller.m_StateMachineArray[machineIndex];
        StateMachineMemory& machineMemory = *memory.m_StateMachineMemory[machineIndex];
        for (uint32_t s = 0; s < machine.m_StateConstantCount && s < machineMemory.m_StateMemoryCount; ++s)
        {
            const StateConstant& state = *machine.m_StateConstantArray[s];
            if (motionSet >= state.m_MotionSetCount || state.m_MotionSetCount == kMismatchedMotionSetCount)
                continue;
            BlendTreeMemory* tree = GetStateBlendTreeMemory(state, *machineMemory.m_StateMemoryArray[s], motionSet);
            if (tree == nullptr)
                continue;
            const LeafInfoConstant& leaves = state.m_LeafInfoArray[motionSet];
            for (uint32_t k = 0; k < leaves.m_Count && k < tree->m_NodeCount; ++k)
            {
                const uint32_t entry = leaves.m_IndexOffset + k;
                const ClipMuscleConstant* clip =
                    entry < set.m_ClipCount[layer] ? set.m_ClipConstant[layer][entry].m_Clip : nullptr;
                tree->m_NodeDurationArray[k] = clip != nullptr ? clip->m_StopTime - clip->m_StartTime : 0.0f;
            }
        }
    }
}
} // namespace kinetra
