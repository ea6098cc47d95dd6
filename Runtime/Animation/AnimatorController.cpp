#include "Runtime/Animation/AnimatorController.h"

#include "Runtime/Animation/Kinetra/StateMachine.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/LogAssert.h"

VEXIL_IMPLEMENT_OBJECT(AnimatorController)

namespace
{
void ControllerHeardOfAClip(Object* receiver, int, MessageData&)
{
    static_cast<AnimatorController*>(receiver)->NotifyUsers();
}

uint32_t ClipCountOf(const std::vector<PPtr<AnimationClip>>& clips)
{
    return clips.size() > UINT32_MAX ? UINT32_MAX : uint32_t(clips.size());
}
} // namespace

AnimatorController::AnimatorController(MemoryLabel label, ObjectCreationMode mode)
    : RuntimeAnimatorController(label, mode)
{
}

AnimatorController::~AnimatorController()
{
    NotifyUsers();
    m_TOS.clear();
    m_AnimationSetBindings = nullptr;
    m_Controller = nullptr;
    m_Allocator.Reset();
}

void AnimatorController::InitializeClass()
{
    AddClassMessageHandler(kClassAnimatorController, kOnDidModifyMotion, &ControllerHeardOfAClip);
    kinetra::RegisterStateConstantNameConversions();
}

void AnimatorController::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    if (m_AnimationSetBindings != nullptr || m_Controller == nullptr)
        return;
    RegisterClipDependencies();
    std::vector<AnimationClip*> clips;
    for (const PPtr<AnimationClip>& reference : GetAnimationClips())
        clips.push_back(reference.Get());
    m_AnimationSetBindings = BuildAnimationSetBindings(m_Controller, clips, m_Allocator);
}

std::string AnimatorController::StringFromID(uint32_t id) const
{
    const auto found = m_TOS.find(id);
    return found == m_TOS.end() ? std::string() : found->second;
}

void AnimatorController::DiscardConstant()
{
    m_Controller = nullptr;
    m_AnimationSetBindings = nullptr;
    m_Allocator.Reset();
}

void AnimatorController::SetController(kinetra::ControllerConstant* constant,
                                       const std::map<uint32_t, std::string>& names,
                                       const std::vector<PPtr<AnimationClip>>& clips)
{
    m_Controller = constant;
    m_AnimationSetBindings = nullptr;
    m_TOS = names;
    m_AnimationClips = clips;
    NotifyUsers();
}

template<class TransferFunction>
void AnimatorController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_ControllerSize, "m_ControllerSize");
    if constexpr (TransferFunction::IsRemapPPtrTransfer() || TransferFunction::IsTypeTreeTransfer())
    {
        // Described and walked over a temporary, never over the controller's own constant.
        kinetra::memory::ChainedAllocator temporaryAllocator;
        kinetra::ControllerConstant temporary;
        kinetra::memory::Allocator* previous = transfer.GetAllocator();
        transfer.SetAllocator(&temporaryAllocator);
        transfer.Transfer(temporary, "m_Controller");
        transfer.SetAllocator(previous);
    }
    else
    {
        if (m_Controller == nullptr)
        {
            bool reserve = true;
            if constexpr (TransferFunction::IsReading())
                reserve = m_ControllerSize <= transfer.GetCachedReader().GetBytesRemaining();
            if (reserve)
                m_Allocator.Reserve(m_ControllerSize);
            m_Controller = m_Allocator.Construct<kinetra::ControllerConstant>();
        }
        kinetra::memory::Allocator* previous = transfer.GetAllocator();
        transfer.SetAllocator(&m_Allocator);
        if (m_Controller != nullptr)
            transfer.Transfer(*m_Controller, "m_Controller");
        else
        {
            kinetra::ControllerConstant temporary;
            transfer.Transfer(temporary, "m_Controller");
        }
        transfer.SetAllocator(previous);
    }
    if constexpr (TransferFunction::IsReading())
        m_TOS.clear();
    transfer.Transfer(m_TOS, "m_TOS");
    transfer.Transfer(m_AnimationClips, "m_AnimationClips");
    transfer.Align();
}

void AnimatorController::TransferWrite(StreamWriteTransfer& transfer)
{
    Transfer(transfer);
}

void AnimatorController::TransferRead(StreamReadTransfer& transfer)
{
    Transfer(transfer);
    std::string reason;
    if (transfer.HasFailed())
        reason = "its stored data are cut short or hold impossible counts";
    else if (m_Controller != nullptr &&
             !kinetra::CheckControllerConstant(*m_Controller, ClipCountOf(m_AnimationClips), reason))
        ;
    else
        return;
    ErrorStringObject(
        (std::string("The AnimatorController '") + GetName() + "' does not hold together (" + reason + ") and has no states.")
            .c_str(),
        GetInstanceID());
    DiscardConstant();
}

void AnimatorController::TransferRemap(RemapTransfer& transfer)
{
    Transfer(transfer);
}

void AnimatorController::TransferTypeTree(TypeTreeBuilder& transfer)
{
    transfer.BeginField("Base", "AnimatorController", this, 0);
    Transfer(transfer);
    transfer.EndField();
}
