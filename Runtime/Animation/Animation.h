#pragma once

#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/CurveBinding.h"
#include "Runtime/Scene/Behaviour.h"

class Transform;

// The legacy animation component: plays its clips through named states, blends them by layer and weight every
// frame into the transforms and properties below its game object, and fires the clips' events.
class Animation : public Behaviour
{
    VEXIL_DECLARE_OBJECT(Animation, Behaviour, kClassAnimation)
public:
    enum
    {
        kMaxActiveStates = 32
    };
    enum CullingType
    {
        kAnimateAlways = 0,
        kAnimateWhenVisible = 1
    };
    enum PlayMode
    {
        kPlayStopSameLayer = 0,
        kPlayEnqueue = 1,
        kPlayStopAll = 4
    };
    enum QueueMode
    {
        kQueueAfterOthers = 0,
        kQueueStartNow = 2
    };
    enum
    {
        kDirtyBoundCurves = 1,
        kDirtySort = 2
    };
    struct QueuedPlay
    {
        int playMode;
        float fadeLength;
        AnimationState* state;
    };

    Animation(MemoryLabel label, ObjectCreationMode mode);
    ~Animation() override;

    DECLARE_OBJECT_SERIALIZE()
    void Awake(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    static void InitializeClass();
    static void CleanupClass();

    // Clips and states.
    void BuildAnimationStates();
    AnimationClip* CheckLegacyClip(AnimationClip* clip);
    void AddClip(AnimationClip* clip, const std::string& name, int firstFrame, int lastFrame, bool addLoopFrame);
    void RemoveClip(AnimationClip* clip);
    void RemoveClipByName(const std::string& name);
    int GetClipCount() const { return int(m_Animations.size()); }
    void SetClip(AnimationClip* clip) { m_Animation = PPtr<AnimationClip>(clip); }
    AnimationClip* GetClip() const { return m_Animation.Get(); }
    bool PlayDefaultAnimation(int playMode);
    AnimationState* GetStateByClip(AnimationClip* clip);
    int GetStateCount();
    AnimationState* GetStateAtIndex(int index);
    std::vector<PPtr<AnimationClip>>& GetClips() { return m_Animations; }
    const std::vector<AnimationState*>& GetStates() const { return m_AnimationStates; }

    // Commands.
    bool Play(const std::string& name, int mode);
    bool Play(AnimationState& state, int mode);
    void CrossFade(const std::string& name, float fadeLength, int mode);
    void CrossFade(AnimationState& target, float fadeLength, int mode, bool purgeQueue);
    void Blend(const std::string& name, float targetWeight, float fadeLength);
    void Blend(AnimationState& target, float targetWeight, float fadeLength);
    AnimationState* CrossFadeQueued(const std::string& name, float fadeLength, int queueMode, int playMode);
    AnimationState* CrossFadeQueued(AnimationState& state, float fadeLength, int queueMode, int playMode);
    AnimationState* CloneState(AnimationState& state);
    void Stop();
    void StopByName(const std::string& name);
    void Rewind();
    void RewindByName(const std::string& name);
    bool IsPlaying() const;
    bool IsPlayingByName(const std::string& name);
    AnimationState* GetState(const std::string& name);
    void SyncLayer(int layer);
    void SyncLayerTimes(int layer);
    void ProcessQueue(bool& started);
    void RemainingPlayTime(int layer, float& all, float& layerOnly);
    const std::vector<QueuedPlay>& GetQueue() const { return m_Queue; }

    // Update and sampling.
    void UpdateAnimation(double time);
    void Sample();
    void SampleInternal();

    // Settings.
    int GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int mode);
    bool GetPlayAutomatically() const { return m_PlayAutomatically; }
    void SetPlayAutomatically(bool play) { m_PlayAutomatically = play; }
    bool GetAnimatePhysics() const { return m_AnimatePhysics; }
    void SetAnimatePhysics(bool animatePhysics);
    int GetCullingType() const { return m_CullingType; }
    void SetCullingType(int type);
    bool IsVisible() const { return m_Visible; }
    void SetVisible(bool visible);
    bool IsLinked() const { return m_ManagerNode.IsInList(); }
    ManagerListLink& GetManagerNode() { return m_ManagerNode; }

    // Visibility of the renderers below the game object.
    void RebuildRendererList();
    void ClearRendererList();
    void RecomputeVisibility();
    static void OnRendererEvent(void* userData, Object* sender, int eventKind);
    const std::vector<Object*>& GetVisibilityRenderers() const { return m_VisibilityRenderers; }

    const std::vector<BoundTarget>& GetBoundTargets() const { return m_BoundCurves; }
    const std::vector<Transform*>& GetAffectedTransforms() const { return m_AffectedTransforms; }
    int GetAffectedChannels() const { return m_AffectedChannels; }
    int GetDirtyMask() const { return m_DirtyMask; }

private:
    void NotFound(const std::string& name);
    void NotAttached(const AnimationState& state);
    bool Owns(const AnimationState* state) const;
    void DestroyStateAt(size_t index);
    void DestroyAllStates();
    int WrapModeFor(AnimationClip& clip) const;
    void CollectRenderers(Transform& transform);

    void ValidateBoundCurves();
    void RebuildBoundCurves();
    void SortStates();
    bool UpdateActiveStates();
    void BlendActiveStates();
    void BlendAllStates();
    void BlendAdditiveStates();
    void SendTransformChanged();

    int m_WrapMode = 0;
    bool m_PlayAutomatically = true;
    bool m_AnimatePhysics = false;
    bool m_Visible = false;
    int m_CullingType = kAnimateAlways;
    std::vector<Transform*> m_AffectedTransforms;
    int m_AffectedChannels = 0;
    std::vector<Object*> m_VisibilityRenderers;
    std::vector<BoundTarget> m_BoundCurves;
    std::vector<AnimationState*> m_AnimationStates;
    AnimationState* m_ActiveStates[kMaxActiveStates] = {};
    int m_ActiveStateCount = 0;
    int m_DirtyMask = 0;
    ManagerListLink m_ManagerNode;
    std::vector<int> m_SyncedLayers;
    PPtr<AnimationClip> m_Animation;
    std::vector<PPtr<AnimationClip>> m_Animations;
    std::vector<QueuedPlay> m_Queue;
};

// Poses a game object with one clip at one time without an animation component (the legacy path).
void SampleAnimation(GameObject& gameObject, AnimationClip& clip, float time, int wrapMode);

// Whether a renderer is visible, answered by the renderer module (null: never visible).
void SetRendererVisibilityQuery(bool (*isVisible)(Object* renderer));
