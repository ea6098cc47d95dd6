#pragma once

#include "Runtime/Animation/RuntimeAnimatorController.h"

struct AnimationClipOverride
{
    PPtr<AnimationClip> m_OriginalClip;
    PPtr<AnimationClip> m_OverrideClip;
    static const char* GetTypeString() { return "AnimationClipOverride"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_OriginalClip, "m_OriginalClip");
        transfer.Transfer(m_OverrideClip, "m_OverrideClip");
    }
};

// Another controller with some of its clips replaced: the first pair whose original is a clip of the controller
// substitutes its override, when that override still exists.
class AnimatorOverrideController : public RuntimeAnimatorController
{
    VEXIL_DECLARE_OBJECT(AnimatorOverrideController, RuntimeAnimatorController, kClassAnimatorOverrideController)
public:
    AnimatorOverrideController(MemoryLabel label, ObjectCreationMode mode);
    ~AnimatorOverrideController() override;

    DECLARE_OBJECT_SERIALIZE()
    static void InitializeClass();
    void Awake(AwakeFromLoadMode mode) override;

    kinetra::ControllerConstant* GetAsset() override;
    AnimationSetBindings* GetAnimationSetBindings() override;
    std::vector<PPtr<AnimationClip>> GetAnimationClips() const override;
    std::string StringFromID(uint32_t id) const override;
    std::vector<PPtr<AnimationClip>> GetDependencyClips() const override;

    virtual void BuildAnimationSetBindings();
    virtual void ClearAnimationSetBindings();
    const AnimationClipOverride* FindOverride(const PPtr<AnimationClip>& clip) const;

    PPtr<RuntimeAnimatorController> m_Controller;
    std::vector<AnimationClipOverride> m_Clips;

private:
    RuntimeAnimatorController* GetController() const;

    AnimationSetBindings* m_AnimationSetBindings = nullptr;
    kinetra::memory::KinetraAllocator m_BindingsAllocator;
    UserList m_ControllerLink;
};
