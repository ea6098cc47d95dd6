#include "Runtime/Animation/Animator.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/AvatarRootSearch.h"
#include "Runtime/Animation/Kinetra/Human.h"
#include "Runtime/Animation/AnimatorObjectBindings.h"
#include "Runtime/Animation/Kinetra/HumanClip.h"
#include "Runtime/Animation/Kinetra/ClipSampling.h"
#include "Runtime/Animation/Kinetra/StateMachine.h"
#include "Runtime/Animation/Kinetra/BlendTree.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/XformMath.h"
#include "Runtime/Animation/KinetraAnimation.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/RootMotionRecord.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializationFlags.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/LogAssert.h"

VEXIL_IMPLEMENT_OBJECT(Animator)

using namespace kinetra;
using kinetra::memory::ChainedAllocator;

namespace
{
AnimatorManager* gAnimatorManager = nullptr;

float4 ToFloat4(const Vector3f& v, float w)
{
    return float4(v.x, v.y, v.z, w);
}

float4 ToFloat4(const Quaternionf& q)
{
    return float4(q.x, q.y, q.z, q.w);
}

Vector3f ToVector3(const float4& v)
{
    return Vector3f(v.x, v.y, v.z);
}

Quaternionf ToQuaternion(const float4& q)
{
    const float4 n = QuatNormalize(q);
    Quaternionf r;
    r.x = n.x;
    r.y = n.y;
    r.z = n.z;
    r.w = n.w;
    return r;
}

void HandleTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Animator*>(receiver)->OnTransformChanged(data.GetInt());
}

void HandleModified(Object* receiver, int, MessageData&)
{
    static_cast<Animator*>(receiver)->ReleaseRuntime();
}

void HandleDidAddComponent(Object* receiver, int, MessageData& data)
{
    Object* added = data.GetPointer<Object>();
    if (added != nullptr && IsDerivedFrom(added->GetClassID(), kClassRenderer))
        static_cast<Animator*>(receiver)->RefreshCullingRenderers();
}

// Runs one job per animator and waits; a group that cannot be opened skips the stage.
void RunJobs(const std::vector<Animator*>& animators, JobFunction job)
{
    JobScheduler* scheduler = GetJobScheduler();
    if (scheduler == nullptr)
    {
        for (Animator* animator : animators)
            job(animator);
        return;
    }
    const int group = scheduler->BeginGroup(int(animators.size()));
    if (group < 0)
    {
        ErrorString("JobScheduler: too many job groups");
        return;
    }
    for (Animator* animator : animators)
        scheduler->SubmitJob(group, job, animator, nullptr);
    scheduler->WaitForGroup(group);
}

int32_t UpdateJobEntry(void* animator)
{
    static_cast<Animator*>(animator)->UpdateJob();
    return 0;
}

int32_t IKJobEntry(void* animator)
{
    static_cast<Animator*>(animator)->IKJob();
    return 0;
}

int32_t OutputJobEntry(void* animator)
{
    static_cast<Animator*>(animator)->OutputJob();
    return 0;
}

int32_t HumanPoseJobEntry(void* animator)
{
    AnimatorRuntimeSet& set = static_cast<Animator*>(animator)->GetRuntime();
    EvaluateHumanPose(*set.avatarConstant, *set.input, *set.output, *set.memory, *set.workspace,
                      set.controllerConstant);
    return 0;
}
} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Construction, serialization and class start-up

Animator::Animator(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_CullingRenderers(label), m_AvatarUserLink(this), m_ControllerUserLink(this)
{
}

Animator::~Animator()
{
    m_AvatarUserLink.Clear();
    m_ControllerUserLink.Clear();
    UnregisterCullingRenderers();
    ClearSet(m_Runtime);
    m_RuntimeAllocator.Reset();
    ReleaseSampleRuntime();
}

template<class TransferFunction>
void Animator::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Avatar, "m_Avatar");
    transfer.Transfer(m_Controller, "m_Controller");
    if (transfer.IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_CullingMode, "m_CullingMode");
    transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion", kDontAnimateFlag);
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics", kDontAnimateFlag);
    transfer.Transfer(m_HasTransformHierarchy, "m_HasTransformHierarchy", kDontAnimateFlag);
}
IMPLEMENT_OBJECT_SERIALIZE(Animator)

void Animator::InitializeClass()
{
    AddClassMessageHandler(kClassAnimator, kOnTransformChanged, &HandleTransformChanged, kMessageParamInt);
    AddClassMessageHandler(kClassAnimator, kOnDidModifyAnimatorController, &HandleModified);
    AddClassMessageHandler(kClassAnimator, kOnDidModifyMotion, &HandleModified);
    AddClassMessageHandler(kClassAnimator, kOnDidModifyAvatar, &HandleModified);
    AddClassMessageHandler(kClassAnimator, kOnDidAddComponent, &HandleDidAddComponent, kClassComponent);
    if (gAnimatorManager == nullptr)
        gAnimatorManager = VEXIL_NEW(AnimatorManager, kMemAnimation)();
    KinetraAnimation::Create();
    RegisterRuntimeConstantNameConversions();
    RegisterStateConstantNameConversions();
    GetCRC32Table();
    InitializeHumanValueNames();
}

void Animator::CleanupClass()
{
    VEXIL_DELETE(gAnimatorManager, kMemAnimation);
    gAnimatorManager = nullptr;
    KinetraAnimation::Destroy();
}

void Animator::Reset()
{
    Super::Reset();
    m_CullingMode = 0;
    m_ApplyRootMotion = true;
    m_AnimatePhysics = false;
    m_HasTransformHierarchy = true;
}

void Animator::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    RebuildRuntime();
    RefreshCullingRenderers();
    SyncManagerMembership();
}

void Animator::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    ReleaseRuntime();
    UnregisterCullingRenderers();
}

void Animator::AddToManager()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (!GetEnabled() || gameObject == nullptr || !gameObject->IsActive() || !HasController() ||
        gAnimatorManager == nullptr)
        return;
    if (m_NormalListIndex != -1 || m_PhysicsListIndex != -1)
        return;
    gAnimatorManager->Add(*this, m_AnimatePhysics);
}

void Animator::RemoveFromManager()
{
    if (gAnimatorManager != nullptr)
        gAnimatorManager->Remove(*this);
}

void Animator::SyncManagerMembership()
{
    const bool should = HasController() && IsAddedToManager();
    const bool listed = m_NormalListIndex != -1 || m_PhysicsListIndex != -1;
    if (should && !listed)
        AddToManager();
    else if (!should && listed)
        RemoveFromManager();
}

void Animator::SetAvatar(Avatar* avatar)
{
    m_Avatar = PPtr<Avatar>(avatar);
    ReleaseRuntime();
}

void Animator::SetController(RuntimeAnimatorController* controller)
{
    m_Controller = PPtr<RuntimeAnimatorController>(controller);
    ReleaseRuntime();
    SyncManagerMembership();
}

Avatar* Animator::GetAvatar() const
{
    return m_Avatar.Get();
}

bool Animator::IsHuman() const
{
    Avatar* avatar = GetAvatar();
    return avatar != nullptr && avatar->IsHuman();
}

bool Animator::HasRootMotion() const
{
    Avatar* avatar = GetAvatar();
    return avatar != nullptr && avatar->HasRootMotion();
}

void Animator::OnTransformChanged(int mask)
{
    if (!m_Runtime.IsReady())
        return;
    Transform* transform = GetGameObject().QueryComponent<Transform>();
    if (transform == nullptr)
        return;
    xform& x = m_Runtime.memory->m_AvatarX;
    if (mask & Transform::kPositionChanged)
        x.t = ToFloat4(transform->GetPosition(), 0.0f);
    if (mask & Transform::kRotationChanged)
        x.q = ToFloat4(transform->GetRotation());
    if (mask & Transform::kScaleChanged)
        x.s = ToFloat4(transform->GetLossyScale(), 1.0f);
}

// ---------------------------------------------------------------------------------------------------------------
// Run-time records

bool Animator::EnsureRuntime()
{
    if (m_Runtime.memory == nullptr || m_Runtime.controllerMemory == nullptr)
        RebuildRuntime();
    if (m_Runtime.memory == nullptr)
        return false;
    return m_Runtime.controllerMemory != nullptr;
}

void Animator::ClearSet(AnimatorRuntimeSet& set)
{
    DestroyAnimatorObjectBindings(set.controllerBindings);
    DestroyAvatarTransformBindings(set.avatarBindings);
    set = AnimatorRuntimeSet();
}

void Animator::ReleaseRuntime()
{
    InvokeEvent(kEventAnimatorClearBindings);
    ClearSet(m_Runtime);
    m_RuntimeAllocator.Reset();
    m_AvatarUserLink.Clear();
    m_ControllerUserLink.Clear();
}

void Animator::RebuildRuntime()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    ReleaseRuntime();
    const AvatarConstant* avatarConstant = nullptr;
    if (Avatar* avatar = GetAvatar())
    {
        avatarConstant = avatar->GetAsset();
        m_AvatarUserLink.AddUser(avatar->GetUsers());
    }
    BuildAvatarRuntime(avatarConstant, m_RuntimeAllocator, m_Runtime);
    if (RuntimeAnimatorController* controller = m_Controller.Get())
    {
        m_ControllerUserLink.AddUser(controller->GetUsers());
        const ControllerConstant* constant = controller->GetAsset();
        AnimationSetBindings* bindings = controller->GetAnimationSetBindings();
        if (constant != nullptr && bindings != nullptr)
            BuildControllerRuntime(constant, bindings, m_RuntimeAllocator, m_Runtime);
    }
}

Transform* Animator::FindBindingRoot()
{
    Transform* transform = GetGameObject().QueryComponent<Transform>();
    Avatar* avatar = GetAvatar();
    const AvatarConstant* constant = avatar != nullptr ? avatar->GetAsset() : nullptr;
    if (transform != nullptr && constant != nullptr && !constant->m_AvatarSkeleton.IsNull() &&
        constant->m_AvatarSkeleton->m_NodeCount > 0)
        if (Transform* root = FindAvatarRoot(*constant->m_AvatarSkeleton, constant->m_SkeletonNameIDArray.Get(),
                                             *transform, m_HasTransformHierarchy))
            return root;
    return transform;
}

void Animator::BuildAvatarRuntime(const AvatarConstant* avatar, ChainedAllocator& allocator, AnimatorRuntimeSet& set)
{
    if (avatar == nullptr)
    {
        set.ownsAvatarConstant = true;
        avatar = CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, xform(), allocator);
    }
    set.avatarConstant = const_cast<AvatarConstant*>(avatar);
    set.flattenedSize = 0;
    if (avatar == nullptr)
        return;
    set.memory = CreateAvatarMemory(*avatar, allocator);
    set.input = CreateAvatarInput(*avatar, allocator);
    set.workspace = CreateAvatarWorkspace(*avatar, allocator);
    set.output = CreateAvatarOutput(*avatar, m_HasTransformHierarchy, allocator);
    Transform* root = FindBindingRoot();
    if (root != nullptr)
        set.avatarBindings = m_HasTransformHierarchy ? BindAvatarTransforms(*root, *avatar, allocator)
                                                     : BindExposedTransforms(*root, *avatar, allocator);
    Transform* transform = GetGameObject().QueryComponent<Transform>();
    if (transform != nullptr && set.memory != nullptr)
    {
        set.memory->m_AvatarX.t = ToFloat4(transform->GetPosition(), 0.0f);
        set.memory->m_AvatarX.q = ToFloat4(transform->GetRotation());
        set.memory->m_AvatarX.s = ToFloat4(transform->GetLossyScale(), 1.0f);
    }
}

void Animator::BuildControllerRuntime(const ControllerConstant* controller, AnimationSetBindings* bindings,
                                      ChainedAllocator& allocator, AnimatorRuntimeSet& set)
{
    set.controllerConstant = controller;
    Transform* root = FindBindingRoot();
    if (root == nullptr || set.avatarConstant == nullptr || set.memory == nullptr || bindings->animationSet == nullptr)
        return;
    const AvatarConstant& avatar = *set.avatarConstant;
    set.controllerBindings = m_HasTransformHierarchy
                                 ? BindAnimatorObjects(*bindings, *root, avatar, *controller, allocator)
                                 : BindAnimatorObjectsOptimized(*bindings, *root, avatar, *controller, allocator);
    if (set.controllerBindings == nullptr || set.controllerBindings->defaults.m_Constant == nullptr)
        return;
    const ValueArrayConstant* values = set.controllerBindings->defaults.m_Constant;
    const AnimationSet& animationSet = *bindings->animationSet;
    set.controllerMemory = CreateControllerMemory(*controller, avatar, animationSet, values, allocator);
    set.memory->m_ControllerMemory.Set(set.controllerMemory);
    set.setMemory = CreateAnimationSetMemory(animationSet, set.controllerBindings->constantsMatch, allocator);
    if (set.workspace != nullptr)
        set.workspace->m_ControllerWorkspace =
            CreateControllerWorkspace(*controller, avatar, animationSet, values, allocator);
    if (set.output != nullptr)
        set.output->m_DynamicValues = CreateValueArray(values, allocator);
    if (set.input != nullptr)
        set.input->m_GotoStateInfos = allocator.ConstructArray<GotoStateInfo>(controller->m_LayerCount);
    if (set.controllerMemory != nullptr)
        InitStateNodeDurations(*controller, animationSet, *set.controllerMemory);
    // A record the allocator could not give leaves the animator unprepared.
    if (set.setMemory == nullptr || set.workspace == nullptr || set.workspace->m_ControllerWorkspace == nullptr ||
        set.output == nullptr || set.output->m_DynamicValues == nullptr || set.input == nullptr)
    {
        set.controllerMemory = nullptr;
        set.memory->m_ControllerMemory.Set(nullptr);
    }
}

const AvatarConstant* Animator::GetAvatarConstant()
{
    if (m_Runtime.memory == nullptr)
        RebuildRuntime();
    return m_Runtime.avatarConstant;
}

const SkeletonPose* Animator::GetSkeletonPoseOutput() const
{
    if (m_Runtime.avatarConstant == nullptr || m_Runtime.memory == nullptr || m_Runtime.output == nullptr ||
        !m_Runtime.memory->m_SkeletonPoseOutputReady)
        return nullptr;
    return m_Runtime.output->m_SkeletonPose;
}

// ---------------------------------------------------------------------------------------------------------------
// The recorder

void Animator::StartRecording(int32_t frameCount)
{
    m_Recorder.Allocate(frameCount);
    m_RecorderMode = kRecorderRecording;
}

void Animator::StopRecording()
{
    if (m_RecorderMode == kRecorderRecording)
        m_RecorderMode = kRecorderIdle;
}

void Animator::StartPlayback()
{
    m_RecorderMode = kRecorderPlaying;
}

void Animator::StopPlayback()
{
    if (m_RecorderMode == kRecorderPlaying)
        m_RecorderMode = kRecorderIdle;
    m_PlaybackDeltaTime = 0.0f;
}

void Animator::SetPlaybackTime(float time)
{
    if (m_RecorderMode == kRecorderPlaying)
        PlaybackAt(time);
}

void Animator::PlaybackAt(float time)
{
    auto warn = [this](const char* message) {
        if (m_WarningsEnabled)
            WarningStringObject(message, GetInstanceID());
    };
    const AnimatorRecorder::Frame* frame = m_Recorder.FindFrameAt(time);
    if (frame == nullptr)
    {
        warn("Can't playback from recorder, no recorded data found");
        m_PlaybackDeltaTime = m_PlaybackTime = 0.0f;
        return;
    }
    if (frame->time > time)
        warn(m_RecorderMode == kRecorderRecording && m_Speed < 0.0f
                 ? "Cannot rewind Animator Recorder anymore. No more recorded data"
                 : "Animator Recorder does not have recorded data at given time");
    else if (time > m_Recorder.StopTime())
        warn("Animator Recorder does not have recorded data at given time, Animator will update based on current "
             "AnimatorParameters");
    m_PlaybackTime = time;
    if (frame->snapshot == nullptr || !RestoreSnapshot(*frame->snapshot, frame->size))
    {
        warn("Can't playback from recorder, cannot allocate memory for recorded data.");
        m_PlaybackDeltaTime = m_PlaybackTime = 0.0f;
        return;
    }
    m_PlaybackDeltaTime = time - frame->time;
}

bool Animator::FlattenAvatarMemory()
{
    AnimatorRuntimeSet& set = m_Runtime;
    if (set.flattenedSize != 0)
        return true;
    if (set.memory == nullptr)
        return false;
    const size_t size = MeasureAvatarMemory(*set.memory);
    if (size == 0 || size > UINT32_MAX)
        return false;
    void* block = m_RuntimeAllocator.Allocate(size, alignof(AvatarMemory));
    AvatarMemory* flat = block != nullptr ? WriteAvatarMemory(*set.memory, block, size) : nullptr;
    if (flat == nullptr)
        return false;
    // The separate records stay in the runtime allocator until it is reset; the block is the live state from now.
    set.memory = flat;
    set.controllerMemory = flat->m_ControllerMemory.Get();
    set.flattenedSize = uint32_t(size);
    return true;
}

bool Animator::RestoreSnapshot(const AvatarMemory& snapshot, uint32_t size)
{
    AnimatorRuntimeSet& set = m_Runtime;
    // The snapshot's offsets are checked before anything reads through them.
    if (set.memory == nullptr || !RelocateAvatarMemory(snapshot, size) ||
        !SameAvatarMemoryShape(snapshot, *set.memory) || !FlattenAvatarMemory())
        return false;
    if (size <= set.flattenedSize)
    {
        // In place: the avatar memory keeps its address.
        AvatarMemory* restored = CopyAvatarMemoryBlock(snapshot, size, set.memory);
        if (restored == nullptr)
            return false;
        set.flattenedSize = size;
        set.controllerMemory = restored->m_ControllerMemory.Get();
        return true;
    }
    void* block = m_RuntimeAllocator.Allocate(size, alignof(AvatarMemory));
    AvatarMemory* restored = block != nullptr ? CopyAvatarMemoryBlock(snapshot, size, block) : nullptr;
    if (restored == nullptr)
        return false;
    set.memory = restored;
    set.controllerMemory = restored->m_ControllerMemory.Get();
    set.flattenedSize = size;
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Sampling one clip

void Animator::ReleaseSampleRuntime()
{
    ClearSet(m_SampleRuntime);
    m_SampleAllocator.Reset();
}

bool Animator::SampleClipPose(AnimationClip& clip, float time)
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    if (!clip.IsStateMachineClip() || transform == nullptr)
        return false;
    ReleaseSampleRuntime();
    AnimatorRuntimeSet& set = m_SampleRuntime;
    Avatar* avatarAsset = GetAvatar();
    BuildAvatarRuntime(avatarAsset != nullptr ? avatarAsset->GetAsset() : nullptr, m_SampleAllocator, set);
    if (set.avatarConstant == nullptr || set.memory == nullptr || set.output == nullptr || set.workspace == nullptr ||
        set.input == nullptr)
        return false;
    const AvatarConstant& avatar = *set.avatarConstant;
    const bool human = IsHumanAvatar(avatar) && set.output->m_HumanPose != nullptr &&
                       set.output->m_IKHumanPose != nullptr && set.workspace->m_HumanPoses[0] != nullptr &&
                       set.workspace->m_HumanPoses[1] != nullptr && set.output->m_SkeletonPose != nullptr;

    const ClipMuscleConstant* muscle = clip.GetMuscleClip();
    if (muscle == nullptr)
    {
        // A humanoid without the clip's curves takes its default pose.
        if (human)
        {
            ClearHumanPose(*set.output->m_HumanPose);
            ClearHumanPose(*set.output->m_IKHumanPose);
            HumanPoseToSkeletonPose(*avatar.m_Human, *set.output->m_HumanPose, nullptr, set.memory->m_AvatarX,
                                    *set.output->m_IKHumanPose, *set.workspace->m_HumanPoses[0],
                                    *set.workspace->m_HumanPoses[1]);
            RetargetToSkeleton(avatar, *set.input, *set.output, *set.memory, *set.workspace);
            if (set.avatarBindings != nullptr)
            {
                WriteSkeletonPoseToTransforms(*set.avatarBindings, *set.output->m_SkeletonPose);
                NotifyAvatarTransformsChanged(*transform, set.avatarBindings, true,
                                              Transform::kPositionChanged | Transform::kRotationChanged |
                                                  Transform::kScaleChanged);
            }
        }
        return false;
    }

    // A controller of one layer whose only state plays this clip.
    const uint32_t id = ComputeCRC32(clip.GetName());
    BlendTreeConstant* tree = CreateSingleClipBlendTree(0, m_SampleAllocator);
    StateConstant* state = tree != nullptr ? CreateStateConstant(nullptr, 0, 1.0f, false, false, 0.0f, &tree, 1, id,
                                                                 id, 0, false, m_SampleAllocator)
                                           : nullptr;
    StateMachineConstant* machine =
        state != nullptr ? CreateStateMachineConstant(&state, 1, 0, nullptr, 0, 1, m_SampleAllocator) : nullptr;
    LayerConstant* layer = CreateLayerConstant(0, 0, m_SampleAllocator);
    ValueArrayConstant* parameters = CreateValueArrayConstant(kFloatType, 0, m_SampleAllocator);
    ValueArray* parameterDefaults = parameters != nullptr ? CreateValueArray(parameters, m_SampleAllocator) : nullptr;
    if (machine == nullptr || layer == nullptr || parameterDefaults == nullptr)
        return false;
    layer->m_DefaultWeight = 1.0f;
    const ControllerConstant* controller =
        CreateControllerConstant(1, &layer, 1, &machine, parameters, parameterDefaults, m_SampleAllocator);
    AnimationSetBindings* bindings =
        controller != nullptr ? BuildAnimationSetBindings(controller, {&clip}, m_SampleAllocator) : nullptr;
    if (bindings == nullptr || bindings->animationSet == nullptr)
        return false;
    BuildControllerRuntime(controller, bindings, m_SampleAllocator, set);
    if (!set.IsReady() || set.controllerBindings == nullptr || set.setMemory == nullptr ||
        set.setMemory->m_ClipOutput == nullptr || set.workspace->m_ControllerWorkspace == nullptr)
        return false;
    const AnimationSet& animationSet = *bindings->animationSet;
    if (animationSet.m_LayerCount == 0 || animationSet.m_ClipCount[0] == 0 || set.setMemory->m_ClipMemory[0][0] == nullptr)
        return false;

    // The clip's values at the time, then the human pose and skeleton when humanoid.
    const AnimationSetClip& entry = animationSet.m_ClipConstant[0][0];
    ClipOutput& output = *set.setMemory->m_ClipOutput;
    SampleClip(*muscle->m_Clip, time, *set.setMemory->m_ClipMemory[0][0], output);
    ControllerWorkspace& ws = *set.workspace->m_ControllerWorkspace;
    SetValueArrayMask(*ws.m_MaskA, false);
    ValuesFromClipOutput(set.controllerBindings->defaults, entry, output, animationSet.m_ReferenceTableStride,
                         *set.output->m_DynamicValues, *ws.m_MaskA);
    if (human)
    {
        FillHumanPoseFromCurves(*muscle, output.m_Values, *set.output->m_HumanPose);
        CopyHumanPose(*set.output->m_IKHumanPose, *set.output->m_HumanPose, false);
        EvaluateHumanPose(avatar, *set.input, *set.output, *set.memory, *set.workspace, controller);
        RetargetToSkeleton(avatar, *set.input, *set.output, *set.memory, *set.workspace);
        if (set.avatarBindings != nullptr)
            WriteSkeletonPoseToTransforms(*set.avatarBindings, *set.output->m_SkeletonPose);
    }
    WriteTransformValues(*set.controllerBindings, *set.output->m_DynamicValues, nullptr);
    NotifyBoundTransformsChanged(*transform, set.controllerBindings, set.avatarBindings, human);
    WriteFloatValues(*set.controllerBindings, *set.output->m_DynamicValues);
    WriteReferenceValues(*set.controllerBindings, *set.output->m_DynamicValues);
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Culling

void Animator::UnregisterCullingRenderers()
{
    for (Renderer* renderer : m_CullingRenderers)
        renderer->RemoveEvent(&Animator::OnRendererEvent, this);
    m_CullingRenderers.clear();
}

void Animator::RefreshCullingRenderers()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    UnregisterCullingRenderers();
    if (m_CullingMode != 1)
    {
        m_Visible = true;
        return;
    }
    Transform* transform = gameObject->QueryComponent<Transform>();
    if (transform != nullptr)
        Transform::WalkHierarchy(*transform, [&](Transform& node, bool) {
            if (Renderer* renderer = node.GetGameObject().QueryComponent<Renderer>())
            {
                m_CullingRenderers.push_back(renderer);
                renderer->AddEvent(&Animator::OnRendererEvent, this);
            }
        });
    if (m_CullingRenderers.empty())
        m_Visible = false;
}

bool Animator::AnyCullingRendererVisible() const
{
    for (Renderer* renderer : m_CullingRenderers)
        if (renderer->IsVisibleInScene())
            return true;
    return false;
}

void Animator::OnRendererEvent(void* userData, Object* sender, int kind)
{
    Animator& animator = *static_cast<Animator*>(userData);
    if (kind == kEventRendererBecameVisible)
        animator.SetVisible(true);
    else if (kind == kEventRendererBecameInvisible)
        animator.SetVisible(animator.AnyCullingRendererVisible());
    else if (kind == kEventWillDestroy)
    {
        for (size_t i = 0; i < animator.m_CullingRenderers.size(); ++i)
            if (animator.m_CullingRenderers[i] == sender)
            {
                animator.m_CullingRenderers[i] = animator.m_CullingRenderers.back();
                animator.m_CullingRenderers.pop_back();
                break;
            }
        animator.SetVisible(animator.AnyCullingRendererVisible());
    }
}

void Animator::SetVisible(bool visible)
{
    const bool newlyVisible = visible && !m_Visible;
    m_Visible = visible;
    TimeManager* time = GetTimeManagerPtr();
    const float deltaTime = time != nullptr ? time->GetDeltaTime() : 0.0f;
    if (!newlyVisible || !IsPlayMode() || (m_NormalListIndex == -1 && m_PhysicsListIndex == -1) ||
        deltaTime == 0.0f || !EnsureRuntime())
        return;
    const bool firstEval = m_Runtime.memory->m_FirstEval;
    m_Runtime.memory->m_FirstEval = true;
    m_Runtime.memory->m_SkeletonPoseOutputReady = false;
    Animator* self = this;
    UpdateAnimatorsBatch(&self, 1, deltaTime, firstEval ? 1 : 0, 1);
}

// ---------------------------------------------------------------------------------------------------------------
// State requests and queries

int32_t Animator::StringToHash(const char* text)
{
    return text == nullptr ? 0 : int32_t(ComputeCRC32(text));
}

bool Animator::CheckLayerIndex(int layer) const
{
    if (!m_Runtime.IsReady() || m_Runtime.controllerConstant == nullptr)
        return false;
    if (layer < 0 || uint32_t(layer) >= m_Runtime.controllerConstant->m_LayerCount)
    {
        ErrorString("Invalid Layer Index");
        return false;
    }
    return true;
}

bool Animator::FindLayerOfState(uint32_t stateID, int& layer, int& stateIndex) const
{
    const ControllerConstant* controller = m_Runtime.controllerConstant;
    if (controller == nullptr)
        return false;
    for (uint32_t i = 0; i < controller->m_LayerCount; ++i)
    {
        const LayerConstant& constant = *controller->m_LayerArray[i];
        if (constant.m_StateMachineMotionSetIndex != 0 || constant.m_StateMachineIndex >= controller->m_StateMachineCount)
            continue;
        const int32_t found = FindStateIndex(*controller->m_StateMachineArray[constant.m_StateMachineIndex], stateID);
        if (found >= 0)
        {
            layer = int(i);
            stateIndex = found;
            return true;
        }
    }
    return false;
}

void Animator::GotoState(int layer, uint32_t stateID, float normalizedTime, float transitionDuration,
                         float transitionTime)
{
    if (!m_Runtime.IsReady() || m_Runtime.controllerConstant == nullptr)
        return;
    const ControllerConstant& controller = *m_Runtime.controllerConstant;
    if (layer == -1)
    {
        int stateIndex = 0;
        if (stateID == 0)
            layer = 0;
        else if (!FindLayerOfState(stateID, layer, stateIndex))
        {
            ErrorString("Animator.GotoState: State could not be found");
            layer = -1;
        }
    }
    if (!CheckLayerIndex(layer))
        return;
    const LayerConstant& layerConstant = *controller.m_LayerArray[uint32_t(layer)];
    const uint32_t s = layerConstant.m_StateMachineIndex;
    if (s == kNoStateMachine)
        return;
    if (s >= controller.m_StateMachineCount)
    {
        ErrorString("Animator.GotoState: Cannot find statemachine");
        return;
    }
    if (layerConstant.m_StateMachineMotionSetIndex != 0)
    {
        ErrorString("Calling Animator.GotoState on Synchronize layer");
        return;
    }
    ControllerMemory* memory = m_Runtime.memory->m_ControllerMemory.Get();
    if (memory == nullptr || s >= memory->m_StateMachineCount)
        return;
    StateMachineMemory& machine = *memory->m_StateMachineMemory[s];
    if (normalizedTime == -std::numeric_limits<float>::infinity())
    {
        AnimatorStateInfo info{};
        if (GetCurrentStateInfo(layer, info) && (uint32_t(info.pathHash) == stateID || uint32_t(info.nameHash) == stateID))
            return;
        normalizedTime = 0.0f;
    }
    machine.m_ActiveGotoState = true;
    GotoStateInfo& request = m_Runtime.input->m_GotoStateInfos[layer];
    request.m_StateID = stateID;
    request.m_NormalizedTime = normalizedTime;
    request.m_TransitionDuration = transitionDuration;
    request.m_TransitionTime = transitionTime;
}

bool Animator::GetCurrentStateInfo(int layer, AnimatorStateInfo& info) const
{
    if (!CheckLayerIndex(layer))
        return false;
    const ControllerConstant& controller = *m_Runtime.controllerConstant;
    const uint32_t s = controller.m_LayerArray[uint32_t(layer)]->m_StateMachineIndex;
    const ControllerMemory* memory = m_Runtime.memory->m_ControllerMemory.Get();
    if (s == kNoStateMachine || s >= controller.m_StateMachineCount || memory == nullptr ||
        s >= memory->m_StateMachineCount)
        return false;
    const StateMachineMemory& machine = *memory->m_StateMachineMemory[s];
    const StateMachineConstant& constant = *controller.m_StateMachineArray[s];
    const uint32_t current = machine.m_CurrentStateIndex;
    if (current >= machine.m_StateMemoryCount || current >= constant.m_StateConstantCount)
        return false;
    const StateConstant& state = *constant.m_StateConstantArray[current];
    const StateMemory& stateMemory = *machine.m_StateMemoryArray[current];
    info.nameHash = int32_t(state.m_NameID);
    info.pathHash = int32_t(state.m_PathID);
    info.normalizedTime = stateMemory.m_PreviousTime;
    info.length = stateMemory.m_Duration;
    info.tagHash = int32_t(state.m_TagID);
    info.loop = state.m_Loop ? 1 : 0;
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// The pipeline's steps

void Animator::ApplyDeltaTime(float deltaTime)
{
    const bool rewinding = m_RecorderMode == kRecorderRecording && m_Speed < 0.0f;
    if (rewinding)
        PlaybackAt(m_Recorder.CurrentFrameTime() + m_Speed * deltaTime);
    else
        m_Runtime.input->m_DeltaTime = m_Speed * deltaTime;
    if (m_RecorderMode == kRecorderPlaying || rewinding)
    {
        m_Runtime.input->m_DeltaTime = m_PlaybackDeltaTime;
        m_PlaybackDeltaTime = 0.0f;
    }
    // The avatar transform starts from wherever scripts or the scene left the transform, whether or not its
    // change notification reached this animator.
    OnTransformChanged(Transform::kPositionChanged | Transform::kRotationChanged | Transform::kScaleChanged);
}

void Animator::UpdateJob()
{
    AnimatorRuntimeSet& set = m_Runtime;
    m_DeltaPosition = Vector3f(0, 0, 0);
    const AvatarConstant& avatar = *set.avatarConstant;
    EvaluateStateMachines(avatar, *set.input, *set.output, *set.memory, *set.workspace, set.controllerConstant);
    EvaluateLayers(set.controllerBindings->defaults, *set.input, *set.output, *set.memory, *set.workspace,
                   *set.setMemory);
    const MotionOutput* motion = set.output->m_MotionOutput;
    const bool human = IsHumanAvatar(avatar);
    const xform& avatarX = set.memory->m_AvatarX;
    if (human && motion != nullptr)
    {
        const float scale = avatar.m_Human->m_Scale;
        set.output->m_MotionOutput->m_TargetX.t = Scale(motion->m_TargetX.t, scale);
        MatchTargetStep();
        m_MatchCompleteNow = false;
        m_DeltaPosition = ToVector3(QuatRotate(QuatNormalize(avatarX.q), Scale(Mul(motion->m_DX.t, avatarX.s), scale)));
    }
    else if (HasRootMotionBone(avatar) && motion != nullptr)
        m_DeltaPosition = ToVector3(QuatRotate(QuatNormalize(avatarX.q), Mul(motion->m_DX.t, avatarX.s)));
    if (human || HasRootMotionBone(avatar))
        AccumulateAvatarX(avatar, *set.input, *set.output, *set.memory);
}

void Animator::MatchTarget(const Vector3f& position, const Quaternionf& rotation, int bodyPart,
                           const Vector3f& positionWeight, float rotationWeight, int32_t stateID, float start,
                           float target)
{
    if (m_Runtime.input == nullptr)
        return;
    m_MatchPosition = position;
    m_MatchRotation = rotation;
    m_MatchPositionWeight = positionWeight;
    m_MatchRotationWeight = rotationWeight;
    m_MatchStateID = stateID;
    m_MatchStartTime = std::max(0.0f, start);
    m_Runtime.input->m_TargetIndex = std::min(5, std::max(0, bodyPart));
    m_Runtime.input->m_TargetTime = target;
}

void Animator::MatchTargetStep()
{
    AnimatorRuntimeSet& set = m_Runtime;
    if (m_MatchStartTime < 0.0f || set.memory == nullptr || set.controllerConstant == nullptr ||
        set.output->m_MotionOutput == nullptr)
        return;
    const ControllerMemory* controllerMemory = set.memory->m_ControllerMemory.Get();
    const ControllerConstant& controller = *set.controllerConstant;
    if (controllerMemory == nullptr || controller.m_LayerCount == 0)
        return;
    // The gate: layer 0 plays the match's state at or after the start time.
    const uint32_t s = controller.m_LayerArray[0]->m_StateMachineIndex;
    if (s == kNoStateMachine || s >= controller.m_StateMachineCount || s >= controllerMemory->m_StateMachineCount)
        return;
    const StateMachineMemory& machine = *controllerMemory->m_StateMachineMemory[s];
    const StateMachineConstant& constant = *controller.m_StateMachineArray[s];
    float normalized = 0.0f, duration = 1.0f;
    if (constant.m_StateConstantCount > 0)
    {
        const uint32_t current = machine.m_CurrentStateIndex;
        if (current >= constant.m_StateConstantCount || current >= machine.m_StateMemoryCount)
            return;
        const StateConstant& state = *constant.m_StateConstantArray[current];
        if (int32_t(state.m_PathID) != m_MatchStateID && int32_t(state.m_NameID) != m_MatchStateID)
            return;
        normalized = machine.m_StateMemoryArray[current]->m_PreviousTime;
        duration = machine.m_StateMemoryArray[current]->m_Duration;
    }
    if (normalized < m_MatchStartTime)
        return;

    // The share of the remaining window this frame covers.
    const AvatarInput& input = *set.input;
    const float remaining = input.m_TargetTime - normalized;
    float f = 1.0f;
    if (remaining > 0.0f && duration > 0.0f)
        f = (input.m_DeltaTime / duration) / remaining;
    f = Clamp(f, 0.0f, 1.0f);

    // The body part relative to the avatar.
    const AvatarConstant& avatar = *set.avatarConstant;
    const float scale = avatar.m_Human->m_Scale;
    MotionOutput& motion = *set.output->m_MotionOutput;
    const int part = std::min(5, std::max(0, input.m_TargetIndex));
    xform body = motion.m_TargetX;
    if (m_MatchCompleteNow && set.output->m_IKHumanPose != nullptr)
    {
        f = 1.0f;
        body = part == 0 ? xform() : part == 1 ? set.output->m_IKHumanPose->m_RootX
                                                : set.output->m_IKHumanPose->m_GoalArray[part - 2].m_X;
    }
    if (part >= 2)
        body.q = QuatNormalize(QuatMul(body.q, GetGoalOrientationOffset(part - 2)));

    // The avatar after this frame, corrected toward the match: first its turn, then its place.
    const xform& avatarX = set.memory->m_AvatarX;
    xform delta = motion.m_DX;
    delta.t = Scale(delta.t, scale);
    xform predicted = XformMul(avatarX, delta);
    const float4 matchQ = QuatNormalize(ToFloat4(m_MatchRotation));
    const float4 partQ = QuatNormalize(QuatMul(predicted.q, body.q));
    float4 turn = QuatNormalize(QuatMul(matchQ, QuatConj(partQ)));
    if (turn.w < 0.0f)
        turn = Scale(turn, -1.0f);
    const float w = Clamp(m_MatchRotationWeight * f, 0.0f, 1.0f);
    turn = QuatNormalize(float4(turn.x * w, turn.y * w, turn.z * w, 1.0f - w + w * turn.w));
    predicted.q = QuatNormalize(QuatMul(turn, predicted.q));
    const float4 partT = Add(predicted.t, QuatRotate(predicted.q, Mul(body.t, predicted.s)));
    const float4 error = Sub(ToFloat4(m_MatchPosition, 0.0f), partT);
    predicted.t = Add(predicted.t, Scale(Mul(error, ToFloat4(m_MatchPositionWeight, 0.0f)), f));

    // Back into the frame's motion delta, in the avatar's frame and unscaled.
    xform corrected = XformInvMul(avatarX, predicted);
    if (scale != 0.0f)
        corrected.t = Scale(corrected.t, 1.0f / scale);
    corrected.t.w = 0.0f;
    motion.m_DX.t = corrected.t;
    motion.m_DX.q = corrected.q;
    if (f >= 1.0f)
    {
        m_MatchStartTime = -1.0f;
        m_MatchStateID = -1;
    }
}

void Animator::FireAnimationEvents()
{
    RuntimeAnimatorController* controller = m_Controller.Get();
    ControllerWorkspace* ws = m_Runtime.workspace->m_ControllerWorkspace;
    if (!m_FireEvents || controller == nullptr || ws == nullptr || ws->m_PlayedClipCount == 0)
        return;
    const std::vector<PPtr<AnimationClip>> clips = controller->GetAnimationClips();
    for (uint32_t i = 0; i < ws->m_PlayedClipCount; ++i)
    {
        const PlayedClip& played = ws->m_PlayedClips[i];
        if (played.m_ClipIndex < 0 || size_t(played.m_ClipIndex) >= clips.size())
            continue;
        AnimationClip* clip = clips[size_t(played.m_ClipIndex)].Get();
        if (clip == nullptr || !clip->HasEvents())
            continue;
        if (played.m_Reverse)
            clip->FireEvents(played.m_Time, played.m_PreviousTime, *this);
        else
            clip->FireEvents(played.m_PreviousTime, played.m_Time, *this);
    }
}

void Animator::ApplyRootMotion()
{
    GameObject& gameObject = GetGameObject();
    Transform* transform = gameObject.QueryComponent<Transform>();
    if (transform == nullptr || m_Runtime.memory == nullptr)
        return;
    // Played back frames place the transform where they were recorded.
    if (m_RecorderMode == kRecorderPlaying || (m_RecorderMode == kRecorderRecording && m_Speed < 0.0f))
    {
        const xform& x = m_Runtime.memory->m_AvatarX;
        const float4 q = QuatNormalize(x.q);
        transform->SetPositionAndRotation(Vector3f(x.t.x, x.t.y, x.t.z), Quaternionf(q.x, q.y, q.z, q.w));
        return;
    }
    if (gameObject.WillHandleMessage(kOnAnimatorMove))
    {
        MessageData data;
        SendMessageToGameObject(kOnAnimatorMove, data);
    }
    else if (m_ApplyRootMotion)
        ApplyBuiltinRootMotion();
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    m_Runtime.memory->m_AvatarX.t = ToFloat4(position, 0.0f);
    m_Runtime.memory->m_AvatarX.q = ToFloat4(rotation);
}

void Animator::ApplyBuiltinRootMotion()
{
    GameObject& gameObject = GetGameObject();
    Transform* transform = gameObject.QueryComponent<Transform>();
    if (transform == nullptr)
        return;
    RootMotionRecord record{};
    record.deltaPosition[0] = m_DeltaPosition.x;
    record.deltaPosition[1] = m_DeltaPosition.y;
    record.deltaPosition[2] = m_DeltaPosition.z;
    const Quaternionf rotation =
        m_Runtime.memory != nullptr ? ToQuaternion(m_Runtime.memory->m_AvatarX.q) : Quaternionf();
    record.rotation[0] = rotation.x;
    record.rotation[1] = rotation.y;
    record.rotation[2] = rotation.z;
    record.rotation[3] = rotation.w;
    record.gravityWeight = m_Runtime.output != nullptr && m_Runtime.output->m_MotionOutput != nullptr
                               ? m_Runtime.output->m_MotionOutput->m_GravityWeight
                               : 0.0f;
    record.handled = 0;
    MessageData data;
    data.SetPointer(&record, kMessageParamRootMotion);
    SendMessageToGameObject(kOnAnimatorMoveBuiltin, data);
    if (record.handled)
        return;
    const float4 t = m_Runtime.memory != nullptr ? m_Runtime.memory->m_AvatarX.t : float4();
    transform->SetPositionAndRotation(ToVector3(t), rotation);
}

void Animator::SendAnimatorIK(int layer)
{
    GameObject& gameObject = GetGameObject();
    if (!gameObject.WillHandleMessage(kOnAnimatorIK))
        return;
    MessageData data;
    data.SetInt(layer);
    SendMessageToGameObject(kOnAnimatorIK, data);
}

void Animator::IKJob()
{
    AnimatorRuntimeSet& set = m_Runtime;
    ControllerWorkspace* ws = set.workspace->m_ControllerWorkspace;
    if (ws == nullptr || !ws->m_IKPassPending)
        return;
    EvaluateIKPass(*set.avatarConstant, *set.input, *set.output, *set.memory, *set.workspace, set.controllerConstant);
    RetargetToSkeleton(*set.avatarConstant, *set.input, *set.output, *set.memory, *set.workspace);
}

void Animator::OutputJob()
{
    AnimatorRuntimeSet& set = m_Runtime;
    ControllerWorkspace* ws = set.workspace->m_ControllerWorkspace;
    if (ws == nullptr || !ws->m_OutputPending)
        return;
    ws->m_OutputPending = false;
    const AvatarConstant& avatar = *set.avatarConstant;
    const bool human = IsHumanAvatar(avatar);
    const bool rootDriven = human || HasRootMotionBone(avatar);
    if (m_HasTransformHierarchy)
    {
        if (human && set.avatarBindings != nullptr && set.output->m_SkeletonPose != nullptr)
            WriteSkeletonPoseToTransforms(*set.avatarBindings, *set.output->m_SkeletonPose);
        const Transform* skip = rootDriven ? GetGameObject().QueryComponent<Transform>() : nullptr;
        WriteTransformValues(*set.controllerBindings, *set.output->m_DynamicValues, skip);
        return;
    }
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    if (skeleton == nullptr || skeleton->m_NodeCount == 0 || set.output->m_SkeletonPose == nullptr ||
        avatar.m_AvatarSkeletonPose.IsNull())
        return;
    SkeletonPose& pose = *set.output->m_SkeletonPose;
    SkeletonPoseFromValues(*skeleton, *avatar.m_AvatarSkeletonPose, *set.output->m_DynamicValues,
                           set.controllerBindings->defaults, pose,
                           human ? avatar.m_HumanSkeletonReverseIndexArray.Get() : nullptr, rootDriven ? 1 : 0);
    if (!human && pose.m_Count > 0)
        pose.m_X[0] = set.memory->m_AvatarX;
    LocalToGlobalPose(*skeleton, pose, pose);
    set.memory->m_SkeletonPoseOutputReady = true;
}

void Animator::WriteBack(float deltaTime)
{
    GameObject* gameObject = GetGameObjectPtr();
    AnimatorRuntimeSet& set = m_Runtime;
    if (gameObject != nullptr && gameObject->IsActive())
    {
        Transform* transform = gameObject->QueryComponent<Transform>();
        if (m_HasTransformHierarchy && transform != nullptr)
            NotifyBoundTransformsChanged(*transform, set.controllerBindings, set.avatarBindings,
                                         IsHumanAvatar(*set.avatarConstant) || HasRootMotionBone(*set.avatarConstant));
        else if (!m_HasTransformHierarchy && set.memory->m_SkeletonPoseOutputReady &&
                 set.output->m_SkeletonPose != nullptr && set.avatarBindings != nullptr)
            WriteExposedTransforms(*set.avatarBindings, *set.output->m_SkeletonPose);
        WriteFloatValues(*set.controllerBindings, *set.output->m_DynamicValues);
        WriteReferenceValues(*set.controllerBindings, *set.output->m_DynamicValues);
        if (m_RecorderMode == kRecorderRecording && m_Speed >= 0.0f)
        {
            if (m_Recorder.GetCapacity() == -1)
                WarningString("Could not record Animator. Frame allocation has failed.");
            else
                m_Recorder.RecordFrame(m_Speed * deltaTime, *set.memory, set.flattenedSize);
        }
    }
    set.memory->m_FirstEval = set.memory->m_FirstEval && deltaTime == 0.0f;
}

// ---------------------------------------------------------------------------------------------------------------
// The batch

void UpdateAnimatorsBatch(Animator* const* animators, int count, float deltaTime, int doUpdatePhase,
                          int doOutputPhase)
{
    if (doUpdatePhase == 1)
    {
        std::vector<Animator*> ready;
        ready.reserve(size_t(std::max(count, 0)));
        for (int i = 0; i < count; ++i)
            if (animators[i]->EnsureRuntime())
                ready.push_back(animators[i]);
        for (Animator* animator : ready)
            animator->ApplyDeltaTime(deltaTime);
        RunJobs(ready, &UpdateJobEntry);
        for (Animator* animator : ready)
        {
            animator->FireAnimationEvents();
            animator->ApplyRootMotion();
        }
    }
    if (doOutputPhase != 1)
        return;
    std::vector<Animator*> visible, human;
    visible.reserve(size_t(std::max(count, 0)));
    human.reserve(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        if (animators[i]->EnsureRuntime() && animators[i]->IsVisible())
            visible.push_back(animators[i]);
    uint32_t layers = 0;
    for (Animator* animator : visible)
    {
        AnimatorRuntimeSet& set = animator->GetRuntime();
        ControllerWorkspace* ws = set.workspace->m_ControllerWorkspace;
        ws->m_OutputPending = true;
        if (IsHumanAvatar(*set.avatarConstant))
        {
            ws->m_IKPassPending = true;
            human.push_back(animator);
        }
        layers = std::max(layers, set.controllerConstant->m_LayerCount);
    }
    RunJobs(human, &HumanPoseJobEntry);
    RunJobs(human, &IKJobEntry);
    RunJobs(human, &OutputJobEntry);
    for (uint32_t i = 0; i < layers; ++i)
    {
        bool any = false;
        for (Animator* animator : human)
        {
            AnimatorRuntimeSet& set = animator->GetRuntime();
            ControllerWorkspace* ws = set.workspace->m_ControllerWorkspace;
            const bool pass = i < set.controllerConstant->m_LayerCount && set.controllerConstant->m_LayerArray[i]->m_IKPass;
            if (pass)
                animator->SendAnimatorIK(int(i));
            ws->m_IKPassPending = pass;
            ws->m_OutputPending = pass;
            any = any || pass;
        }
        if (!any)
            continue;
        RunJobs(human, &IKJobEntry);
        RunJobs(human, &OutputJobEntry);
    }
    RunJobs(visible, &OutputJobEntry);
    for (Animator* animator : visible)
        animator->WriteBack(deltaTime);
}

// ---------------------------------------------------------------------------------------------------------------
// The manager and its hooks

void AnimatorManager::Add(Animator& animator, bool physics)
{
    dynamic_array<Animator*>& list = physics ? m_Physics : m_Normal;
    animator.SetListIndex(physics, int(list.size()));
    list.push_back(&animator);
}

void AnimatorManager::Remove(Animator& animator)
{
    for (bool physics : {false, true})
    {
        const int index = physics ? animator.GetPhysicsListIndex() : animator.GetNormalListIndex();
        dynamic_array<Animator*>& list = physics ? m_Physics : m_Normal;
        if (index < 0 || size_t(index) >= list.size())
            continue;
        Animator* last = list.back();
        list[size_t(index)] = last;
        last->SetListIndex(physics, index);
        animator.SetListIndex(physics, -1);
        list.pop_back();
    }
}

namespace
{
float FrameDeltaTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

float FixedDeltaTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFixedDeltaTime() : 0.0f;
}

void RunList(const dynamic_array<Animator*>& list, float deltaTime, int update, int output)
{
    if (list.empty() || deltaTime == 0.0f)
        return;
    // The batch may change the list (a script disabling an animator): it works on a copy.
    std::vector<Animator*> copy(list.begin(), list.end());
    UpdateAnimatorsBatch(copy.data(), int(copy.size()), deltaTime, update, output);
}
} // namespace

void AnimatorManager::UpdatePhysicsStateMachines()
{
    RunList(m_Physics, FixedDeltaTime(), 1, 0);
}

void AnimatorManager::UpdatePhysicsOutput()
{
    RunList(m_Physics, FixedDeltaTime(), 0, 1);
}

void AnimatorManager::UpdateNormalStateMachines()
{
    RunList(m_Normal, FrameDeltaTime(), 1, 0);
}

void AnimatorManager::UpdateNormalOutput()
{
    RunList(m_Normal, FrameDeltaTime(), 0, 1);
}

AnimatorManager* GetAnimatorManager()
{
    return gAnimatorManager;
}

void AnimatorHookPhysicsOutput()
{
    if (gAnimatorManager != nullptr)
        gAnimatorManager->UpdatePhysicsOutput();
}

void AnimatorHookNormalOutput()
{
    if (gAnimatorManager != nullptr)
        gAnimatorManager->UpdateNormalOutput();
}

void AnimatorHookNormalStateMachines()
{
    if (gAnimatorManager != nullptr)
        gAnimatorManager->UpdateNormalStateMachines();
}

void AnimatorHookPhysicsStateMachines()
{
    if (gAnimatorManager != nullptr)
        gAnimatorManager->UpdatePhysicsStateMachines();
}
