#pragma once

#include <map>
#include <string>

#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Scene/UserList.h"

// The asset that describes a character's skeleton to the state-machine animation: an avatar constant in a chained
// allocator of its own and the names behind its identifiers. Animators link themselves into its user list and hear
// "OnDidModifyAvatar" when it changes or goes away. A constant read from outside is checked: one that does not hold
// together is reported once by name and dropped (the avatar then holds no constant); a humanoid description that
// lacks a required bone is reported as a warning and the avatar is treated as generic.
class Avatar : public NamedObject
{
    VEXIL_DECLARE_OBJECT(Avatar, NamedObject, kClassAvatar)
public:
    Avatar(MemoryLabel label, ObjectCreationMode mode);
    ~Avatar() override;

    DECLARE_OBJECT_SERIALIZE()
    void Awake(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;

    kinetra::AvatarConstant* GetAsset() const { return m_Avatar; }
    bool IsHuman() const;
    bool HasRootMotion() const { return m_Avatar != nullptr && m_Avatar->m_RootMotionBoneIndex != -1; }
    std::string StringFromID(uint32_t id) const;
    const std::map<uint32_t, std::string>& GetNameTable() const { return m_TOS; }

    // Takes a constant built in this avatar's allocator (the data builder's path) with its names; it is checked as a
    // read one would be. Returns false when it was refused.
    kinetra::memory::ChainedAllocator& GetAllocator() { return m_Allocator; }
    bool SetAsset(kinetra::AvatarConstant* constant, const std::map<uint32_t, std::string>& names);

    // Sends "OnDidModifyAvatar" to every user, last link first.
    void NotifyUsers();
    UserList& GetUsers() { return m_Users; }

private:
    bool CheckAsset(const char* failure);
    void DiscardConstant();

    kinetra::memory::ChainedAllocator m_Allocator{4096};
    kinetra::AvatarConstant* m_Avatar = nullptr;
    std::map<uint32_t, std::string> m_TOS;
    uint32_t m_AvatarSize = 0;
    bool m_HumanUsable = false;
    UserList m_Users;
};
