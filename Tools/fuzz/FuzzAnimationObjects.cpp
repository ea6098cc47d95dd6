// Stored animation objects read from untrusted bytes: the first byte picks a clip (its compressed flag from the
// second) or an Animation component that plays the clip read from the rest. Each is awakened, its states sampled at
// three times, and the clip posed onto a small hierarchy with SampleAnimation. Another kind gives an Animator on the
// hierarchy a controller, an avatar and a clip read from three parts of the bytes and runs three frames of both
// phases.

#include <cstdarg>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorOverrideController.h"
#include "Runtime/Animation/Kinetra/ClipSampling.h"
#include "Runtime/Animation/Kinetra/StateMachine.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeByteArray.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tools/fuzz/FuzzObjectSupport.h"

namespace
{
GameObject* gRoot = nullptr;

void Initialize()
{
    InitializeObjectFuzzing(FuzzClasses::kNative);
    gRoot = CreateGameObjectWithComponents("Root", true, 0, {"Transform"});
    GameObject* bone0 = CreateGameObjectWithComponents("Bone0", true, 0, {"Transform"});
    GameObject* bone1 = CreateGameObjectWithComponents("Bone1", true, 0, {"Transform"});
    bone0->QueryComponent<Transform>()->SetParent(gRoot->QueryComponent<Transform>());
    bone1->QueryComponent<Transform>()->SetParent(bone0->QueryComponent<Transform>());
}

void Read(Object& object, const uint8_t* data, size_t size)
{
    SerializeByteArray bytes(data, data + size);
    MemoryCacheReader reader(bytes);
    StreamReadTransfer transfer(0);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    object.TransferRead(transfer);
    transfer.GetCachedReader().End();
}
} // namespace

namespace
{
// Runs every layer's state machine of a checked controller for 30 steps with parameters taken from the input.
void RunControllerSteps(kinetra::ControllerConstant& constant, const uint8_t* data, size_t size)
{
    kinetra::memory::ChainedAllocator allocator;
    for (uint32_t l = 0; l < constant.m_LayerCount; ++l)
    {
        const kinetra::LayerConstant& layer = *constant.m_LayerArray[l];
        if (layer.m_StateMachineIndex == kinetra::kNoStateMachine)
            continue;
        const kinetra::StateMachineConstant& machine = *constant.m_StateMachineArray[layer.m_StateMachineIndex];
        kinetra::StateMachineMemory* memory = kinetra::CreateStateMachineMemory(machine, allocator);
        kinetra::StateMachineWorkspace* workspace = kinetra::CreateStateMachineWorkspace(machine, 8, allocator);
        kinetra::StateMachineOutput* output = kinetra::CreateStateMachineOutput(machine, 8, allocator);
        kinetra::ValueArray* values = kinetra::CreateValueArray(constant.m_Values.Get(), allocator);
        kinetra::CopyValueArray(*constant.m_DefaultValues, *values);
        workspace->m_Values = constant.m_Values.Get();
        std::vector<float> timing(machine.m_MotionSetCount, 1.0f);
        kinetra::GotoStateInfo info;
        for (int step = 0; step < 30; ++step)
        {
            const uint8_t byte = data[size_t(step) % size];
            for (uint32_t i = 0; i < values->m_FloatCount; ++i)
                values->m_FloatValues[i] = float(byte) / 64.0f - 1.0f;
            for (uint32_t i = 0; i < values->m_BoolCount; ++i)
                values->m_BoolValues[i] = (byte >> (i % 8)) & 1;
            kinetra::StateMachineInput input;
            input.m_DeltaTime = float(byte % 8) * 0.02f;
            input.m_Values = values;
            input.m_TimingWeights = timing.data();
            input.m_GotoStateInfo = &info;
            kinetra::EvaluateStateMachine(machine, input, *output, *memory, *workspace);
        }
    }
}
} // namespace

namespace
{
void SampleMuscleClip(AnimationClip& clip, const uint8_t* data, size_t size)
{
    const kinetra::ClipMuscleConstant* muscle = clip.GetMuscleClipAlways();
    if (muscle == nullptr || muscle->m_Clip.IsNull())
        return;
    const kinetra::Clip& curves = *muscle->m_Clip;
    kinetra::memory::ChainedAllocator allocator;
    const uint32_t count = kinetra::GetClipCurveCount(curves);
    kinetra::ClipMemory* memory = kinetra::CreateClipMemory(curves, count, allocator);
    kinetra::ClipOutput* output = kinetra::CreateClipOutput(count, allocator);
    for (size_t i = 0; i + 4 <= size && i < 32; i += 4)
    {
        float time;
        std::memcpy(&time, data + i, 4);
        kinetra::SampleClip(curves, time, *memory, *output);
    }
}
} // namespace

namespace
{
// Bytes: kind, two part lengths, then the clip, the avatar and the controller (the rest).
void RunAnimator(const uint8_t* data, size_t size)
{
    if (size < 3)
        return;
    const size_t clipSize = std::min<size_t>(data[1] * 8u, size - 3);
    const size_t avatarSize = std::min<size_t>(data[2] * 8u, size - 3 - clipSize);
    const uint8_t* clipBytes = data + 3;
    const uint8_t* avatarBytes = clipBytes + clipSize;
    const uint8_t* controllerBytes = avatarBytes + avatarSize;
    const size_t controllerSize = size - 3 - clipSize - avatarSize;

    AnimationClip* clip = CreateObjectFromCode<AnimationClip>(kMemAnimation);
    Read(*clip, clipBytes, clipSize);
    clip->CheckConsistency();
    clip->Awake(kDefaultAwakeFromLoad);
    Avatar* avatar = CreateObjectFromCode<Avatar>(kMemAnimation);
    Read(*avatar, avatarBytes, avatarSize);
    avatar->CheckConsistency();
    avatar->Awake(kDefaultAwakeFromLoad);
    AnimatorController* controller = CreateObjectFromCode<AnimatorController>(kMemAnimation);
    Read(*controller, controllerBytes, controllerSize);
    // Every clip the controller names is the clip read here.
    std::vector<PPtr<AnimationClip>> clips(controller->GetAnimationClips().size(), PPtr<AnimationClip>(clip));
    const std::map<uint32_t, std::string> names = controller->GetNameTable();
    controller->SetController(controller->GetAsset(), names, clips);
    controller->Awake(kDefaultAwakeFromLoad);

    Animator* animator = static_cast<Animator*>(AddComponent(*gRoot, kClassAnimator));
    if (animator != nullptr)
    {
        animator->SetHasTransformHierarchy((data[0] & 8) == 0);
        animator->SetApplyRootMotion((data[0] & 16) != 0);
        animator->SetAvatar(avatar);
        animator->SetController(controller);
        animator->Awake(kDefaultAwakeFromLoad);
        Animator* list[] = {animator};
        for (int frame = 0; frame < 3; ++frame)
            UpdateAnimatorsBatch(list, 1, 1.0f / 30.0f, 1, 1);
        AnimatorStateInfo info;
        animator->GetCurrentStateInfo(0, info);
        DestroyObjectImmediate(animator);
    }
    // The animator left the hierarchy where it was: put the bones back for the next input.
    gRoot->QueryComponent<Transform>()->SetPositionAndRotation(Vector3f(0, 0, 0), Quaternionf());
    DeleteObjectNow(controller);
    DeleteObjectNow(avatar);
    DeleteObjectNow(clip);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool initialized = (Initialize(), true);
    (void)initialized;
    if (size < 2)
        return 0;
    const uint8_t kind = data[0] % 6;
    if (kind == 5)
    {
        RunAnimator(data, size);
        return 0;
    }
    if (kind == 3 || kind == 4)
    {
        // A controller (checked on read, bindings built on awake, its machines run), or an override controller of
        // one read from the same bytes.
        AnimatorController* controller = CreateObjectFromCode<AnimatorController>(kMemAnimation);
        Read(*controller, data + 1, size - 1);
        controller->Awake(kDefaultAwakeFromLoad);
        if (kind == 4)
        {
            AnimatorOverrideController* override = CreateObjectFromCode<AnimatorOverrideController>(kMemAnimation);
            Read(*override, data + 1, size - 1);
            override->m_Controller = controller;
            override->Awake(kDefaultAwakeFromLoad);
            override->GetAnimationSetBindings();
            override->GetAnimationClips();
            DeleteObjectNow(override);
        }
        if (kinetra::ControllerConstant* constant = controller->GetAsset())
            RunControllerSteps(*constant, data, size);
        DeleteObjectNow(controller);
        return 0;
    }
    AnimationClip* clip = CreateObjectFromCode<AnimationClip>(kMemAnimation);
    if (kind == 2)
    {
        Animation* animation = static_cast<Animation*>(
            AddComponent(*gRoot, kClassAnimation));
        if (animation != nullptr)
        {
            Read(*animation, data + 2, size - 2);
            // The bytes may name another game object: the component stays on the root.
            animation->SetGameObjectInternal(gRoot);
            animation->GetClips().clear();
            animation->SetClip(clip);
            animation->GetClips().push_back(PPtr<AnimationClip>(clip));
            clip->SetName("fuzz");
            animation->Awake(kDefaultAwakeFromLoad);
            animation->Play("fuzz", data[1] & 5);
            for (double t : {0.1, 0.7, 2.5})
                animation->UpdateAnimation(t);
            animation->Sample();
            DestroyObjectImmediate(animation);
        }
    }
    else
    {
        Read(*clip, data + 1, size - 1);
        clip->CheckConsistency();
        clip->Awake(kDefaultAwakeFromLoad);
        if (kind == 1)
        {
            // Written compressed and read back.
            clip->SetCompressed(true);
            SerializeByteArray bytes;
            MemoryCacheWriter writer(bytes);
            StreamWriteTransfer transfer;
            transfer.GetCachedWriter().InitWrite(writer);
            clip->TransferWrite(transfer);
            transfer.GetCachedWriter().CompleteWriting();
            Read(*clip, bytes.data(), bytes.size());
        }
        clip->GetRange();
        SampleMuscleClip(*clip, data, size);
        for (float t : {0.0f, 0.5f, 3.0f})
            SampleAnimation(*gRoot, *clip, t, clip->GetWrapMode());
    }
    DeleteObjectNow(clip);
    return 0;
}
