#pragma once

#include <map>

#include "Runtime/Animation/RuntimeAnimatorController.h"

// A controller asset: the controller constant in its own chained allocator, the clips it plays (in the layers' clip
// order), and the name table. A constant read from outside is checked; one that does not hold together is reported
// once by name and dropped (the controller then holds no constant).
class AnimatorController : public RuntimeAnimatorController
{
    VEXIL_DECLARE_OBJECT(AnimatorController, RuntimeAnimatorController, kClassAnimatorController)
public:
    AnimatorController(MemoryLabel label, ObjectCreationMode mode);
    ~AnimatorController() override;

    DECLARE_OBJECT_SERIALIZE()
    static void InitializeClass();
    void Awake(AwakeFromLoadMode mode) override;

    kinetra::ControllerConstant* GetAsset() override { return m_Controller; }
    AnimationSetBindings* GetAnimationSetBindings() override { return m_AnimationSetBindings; }
    std::vector<PPtr<AnimationClip>> GetAnimationClips() const override { return m_AnimationClips; }
    std::string StringFromID(uint32_t id) const override;
    std::vector<PPtr<AnimationClip>> GetDependencyClips() const override { return m_AnimationClips; }

    // Takes a constant built in this controller's allocator (the data builder's path), with its names and clips.
    kinetra::memory::ChainedAllocator& GetAllocator() { return m_Allocator; }
    void SetController(kinetra::ControllerConstant* constant, const std::map<uint32_t, std::string>& names,
                       const std::vector<PPtr<AnimationClip>>& clips);
    const std::map<uint32_t, std::string>& GetNameTable() const { return m_TOS; }

private:
    void DiscardConstant();

    std::vector<PPtr<AnimationClip>> m_AnimationClips;
    kinetra::memory::ChainedAllocator m_Allocator{4096};
    kinetra::ControllerConstant* m_Controller = nullptr;
    uint32_t m_ControllerSize = 0;
    AnimationSetBindings* m_AnimationSetBindings = nullptr;
    std::map<uint32_t, std::string> m_TOS;
};
