#include "Runtime/Animation/RuntimeAnimatorController.h"

#include "Runtime/BaseClasses/MessageIdentifiers.h"

VEXIL_IMPLEMENT_ABSTRACT_OBJECT(RuntimeAnimatorController)

RuntimeAnimatorController::RuntimeAnimatorController(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Users(this), m_Dependencies(this)
{
}

RuntimeAnimatorController::~RuntimeAnimatorController()
{
    // A user still linked hears again, after the constant is gone; it only drops its reference.
    NotifyUsers();
    m_Dependencies.Clear();
    m_Users.Clear();
}

void RuntimeAnimatorController::NotifyUsers()
{
    m_Users.SendMessage(kOnDidModifyAnimatorController);
}

void RuntimeAnimatorController::RegisterClipDependencies()
{
    const std::vector<PPtr<AnimationClip>> clips = GetDependencyClips();
    m_Dependencies.Clear();
    m_Dependencies.Reserve(int(clips.size()));
    for (const PPtr<AnimationClip>& reference : clips)
        if (AnimationClip* clip = reference.Get())
            clip->AddUser(m_Dependencies);
}
