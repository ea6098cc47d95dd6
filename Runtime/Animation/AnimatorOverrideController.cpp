#include "Runtime/Animation/AnimatorOverrideController.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

VEXIL_IMPLEMENT_OBJECT(AnimatorOverrideController)
IMPLEMENT_OBJECT_SERIALIZE(AnimatorOverrideController)

namespace
{
void OverrideBindingsOutdated(Object* receiver, int, MessageData&)
{
    static_cast<AnimatorOverrideController*>(receiver)->ClearAnimationSetBindings();
}
} // namespace

AnimatorOverrideController::AnimatorOverrideController(MemoryLabel label, ObjectCreationMode mode)
    : RuntimeAnimatorController(label, mode), m_BindingsAllocator(label), m_ControllerLink(this)
{
}

AnimatorOverrideController::~AnimatorOverrideController()
{
    m_ControllerLink.Clear();
    ClearAnimationSetBindings();
    m_Clips.clear();
}

void AnimatorOverrideController::InitializeClass()
{
    AddClassMessageHandler(kClassAnimatorOverrideController, kOnDidModifyAnimatorController, &OverrideBindingsOutdated);
    AddClassMessageHandler(kClassAnimatorOverrideController, kOnDidModifyMotion, &OverrideBindingsOutdated);
}

RuntimeAnimatorController* AnimatorOverrideController::GetController() const
{
    return m_Controller.Get();
}

void AnimatorOverrideController::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    if (RuntimeAnimatorController* controller = GetController())
    {
        m_ControllerLink.Clear();
        controller->GetUsers().AddUser(m_ControllerLink);
    }
    NotifyUsers();
}

kinetra::ControllerConstant* AnimatorOverrideController::GetAsset()
{
    RuntimeAnimatorController* controller = GetController();
    return controller ? controller->GetAsset() : nullptr;
}

const AnimationClipOverride* AnimatorOverrideController::FindOverride(const PPtr<AnimationClip>& clip) const
{
    for (const AnimationClipOverride& pair : m_Clips)
        if (pair.m_OriginalClip.GetInstanceID() == clip.GetInstanceID())
            return &pair;
    return nullptr;
}

std::vector<PPtr<AnimationClip>> AnimatorOverrideController::GetAnimationClips() const
{
    std::vector<PPtr<AnimationClip>> clips;
    RuntimeAnimatorController* controller = GetController();
    if (controller == nullptr)
        return clips;
    for (const PPtr<AnimationClip>& clip : controller->GetAnimationClips())
    {
        const AnimationClipOverride* pair = FindOverride(clip);
        clips.push_back(pair != nullptr && pair->m_OverrideClip.Get() != nullptr ? pair->m_OverrideClip : clip);
    }
    return clips;
}

std::vector<PPtr<AnimationClip>> AnimatorOverrideController::GetDependencyClips() const
{
    std::vector<PPtr<AnimationClip>> clips;
    RuntimeAnimatorController* controller = GetController();
    if (controller == nullptr)
        return clips;
    for (const PPtr<AnimationClip>& clip : controller->GetAnimationClips())
    {
        const AnimationClipOverride* pair = FindOverride(clip);
        clips.push_back(pair != nullptr ? pair->m_OverrideClip : clip);
    }
    return clips;
}

std::string AnimatorOverrideController::StringFromID(uint32_t id) const
{
    RuntimeAnimatorController* controller = GetController();
    return controller ? controller->StringFromID(id) : std::string();
}

AnimationSetBindings* AnimatorOverrideController::GetAnimationSetBindings()
{
    if (m_AnimationSetBindings == nullptr)
        BuildAnimationSetBindings();
    return m_AnimationSetBindings;
}

void AnimatorOverrideController::BuildAnimationSetBindings()
{
    ClearAnimationSetBindings();
    RuntimeAnimatorController* controller = GetController();
    kinetra::ControllerConstant* constant = controller ? controller->GetAsset() : nullptr;
    if (constant == nullptr)
    {
        std::vector<AnimationClipOverride>().swap(m_Clips);
        return;
    }
    RegisterClipDependencies();
    std::vector<AnimationClip*> clips;
    for (const PPtr<AnimationClip>& reference : GetAnimationClips())
        clips.push_back(reference.Get());
    m_AnimationSetBindings = ::BuildAnimationSetBindings(constant, clips, m_BindingsAllocator);
}

void AnimatorOverrideController::ClearAnimationSetBindings()
{
    DestroyAnimationSetBindings(m_AnimationSetBindings, m_BindingsAllocator);
    m_AnimationSetBindings = nullptr;
}

template<class TransferFunction>
void AnimatorOverrideController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_Clips, "m_Clips");
}
