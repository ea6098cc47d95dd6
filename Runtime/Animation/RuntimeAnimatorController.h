#pragma once

#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Scene/UserList.h"

// What an animator plays: a controller constant, its animation set bindings, its clips and the names behind its
// identifiers. Users (animators, override controllers) hear of its changes; its dependencies link it to its clips.
class RuntimeAnimatorController : public NamedObject
{
    VEXIL_DECLARE_OBJECT(RuntimeAnimatorController, NamedObject, kClassRuntimeAnimatorController)
public:
    RuntimeAnimatorController(MemoryLabel label, ObjectCreationMode mode);
    ~RuntimeAnimatorController() override;

    virtual kinetra::ControllerConstant* GetAsset() = 0;
    virtual AnimationSetBindings* GetAnimationSetBindings() = 0;
    virtual std::vector<PPtr<AnimationClip>> GetAnimationClips() const = 0;
    virtual std::string StringFromID(uint32_t id) const = 0;
    virtual void RegisterClipDependencies();
    virtual std::vector<PPtr<AnimationClip>> GetDependencyClips() const = 0;

    // Sends "OnDidModifyAnimatorController" to every user, last link first.
    void NotifyUsers();
    UserList& GetUsers() { return m_Users; }
    UserList& GetDependencies() { return m_Dependencies; }

protected:
    UserList m_Users;
    UserList m_Dependencies;
};
