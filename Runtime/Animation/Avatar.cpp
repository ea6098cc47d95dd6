#include "Runtime/Animation/Avatar.h"

#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/LogAssert.h"

VEXIL_IMPLEMENT_OBJECT(Avatar)

Avatar::Avatar(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode), m_Users(this)
{
}

Avatar::~Avatar()
{
    NotifyUsers();
    m_Users.Clear();
    m_TOS.clear();
    m_Avatar = nullptr;
    m_Allocator.Reset();
}

void Avatar::NotifyUsers()
{
    m_Users.SendMessage(kOnDidModifyAvatar);
}

void Avatar::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    NotifyUsers();
}

bool Avatar::IsHuman() const
{
    return m_Avatar != nullptr && m_HumanUsable && kinetra::IsHumanAvatar(*m_Avatar);
}

std::string Avatar::StringFromID(uint32_t id) const
{
    const auto found = m_TOS.find(id);
    return found == m_TOS.end() ? std::string() : found->second;
}

void Avatar::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_Avatar == nullptr || !kinetra::IsHumanAvatar(*m_Avatar))
        return;
    const kinetra::Skeleton& humanSkeleton = *m_Avatar->m_Human.Get()->m_Skeleton.Get();
    if (m_Avatar->m_HumanSkeletonIndexCount == humanSkeleton.m_NodeCount)
        return;
    const kinetra::Skeleton* avatarSkeleton = m_Avatar->m_AvatarSkeleton.Get();
    int32_t* indices = m_Allocator.ConstructArray<int32_t>(humanSkeleton.m_NodeCount);
    if (indices == nullptr || avatarSkeleton == nullptr)
        return;
    kinetra::BuildSkeletonIndexMap(indices, humanSkeleton, *avatarSkeleton);
    m_Avatar->m_HumanSkeletonIndexArray.Set(indices);
    m_Avatar->m_HumanSkeletonIndexCount = humanSkeleton.m_NodeCount;
}

void Avatar::DiscardConstant()
{
    m_Avatar = nullptr;
    m_HumanUsable = false;
    m_Allocator.Reset();
}

bool Avatar::CheckAsset(const char* failure)
{
    std::string reason, warning;
    bool usable = false;
    if (failure != nullptr)
        reason = failure;
    else if (m_Avatar == nullptr || kinetra::CheckAvatarConstant(*m_Avatar, reason, usable, warning))
    {
        m_HumanUsable = usable;
        if (!warning.empty())
            WarningStringObject((std::string("The Avatar '") + GetName() + "' is not a usable humanoid (" + warning +
                                 ") and is treated as generic.")
                                    .c_str(),
                                GetInstanceID());
        return true;
    }
    ErrorStringObject(
        (std::string("The Avatar '") + GetName() + "' does not hold together (" + reason + ") and has no skeleton.")
            .c_str(),
        GetInstanceID());
    DiscardConstant();
    return false;
}

bool Avatar::SetAsset(kinetra::AvatarConstant* constant, const std::map<uint32_t, std::string>& names)
{
    m_Avatar = constant;
    m_TOS = names;
    const bool accepted = CheckAsset(nullptr);
    NotifyUsers();
    return accepted;
}

template<class TransferFunction>
void Avatar::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AvatarSize, "m_AvatarSize");
    if constexpr (TransferFunction::IsRemapPPtrTransfer() || TransferFunction::IsTypeTreeTransfer())
    {
        // Described and walked over a temporary, never over the avatar's own constant.
        kinetra::memory::ChainedAllocator temporaryAllocator;
        kinetra::AvatarConstant temporary;
        kinetra::memory::Allocator* previous = transfer.GetAllocator();
        transfer.SetAllocator(&temporaryAllocator);
        transfer.Transfer(temporary, "m_Avatar");
        transfer.SetAllocator(previous);
    }
    else
    {
        if (m_Avatar == nullptr)
        {
            bool reserve = true;
            if constexpr (TransferFunction::IsReading())
                reserve = m_AvatarSize <= transfer.GetCachedReader().GetBytesRemaining();
            if (reserve)
                m_Allocator.Reserve(m_AvatarSize);
            m_Avatar = m_Allocator.Construct<kinetra::AvatarConstant>();
        }
        kinetra::memory::Allocator* previous = transfer.GetAllocator();
        transfer.SetAllocator(&m_Allocator);
        if (m_Avatar != nullptr)
            transfer.Transfer(*m_Avatar, "m_Avatar");
        else
        {
            kinetra::AvatarConstant temporary;
            transfer.Transfer(temporary, "m_Avatar");
        }
        transfer.SetAllocator(previous);
    }
    if constexpr (TransferFunction::IsReading())
        m_TOS.clear();
    transfer.Transfer(m_TOS, "m_TOS");
}

void Avatar::TransferWrite(StreamWriteTransfer& transfer)
{
    Transfer(transfer);
}

void Avatar::TransferRead(StreamReadTransfer& transfer)
{
    Transfer(transfer);
    CheckAsset(transfer.HasFailed() ? "its stored data are cut short or hold impossible counts" : nullptr);
}

void Avatar::TransferRemap(RemapTransfer& transfer)
{
    Transfer(transfer);
}

void Avatar::TransferTypeTree(TypeTreeBuilder& transfer)
{
    transfer.BeginField("Base", "Avatar", this, 0);
    Transfer(transfer);
    transfer.EndField();
}
