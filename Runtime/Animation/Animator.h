#pragma once

#include <cstdint>

#include "Runtime/Allocator/dynamic_array.h"
#include "Runtime/Animation/AnimatorObjectBindings.h"
#include "Runtime/Animation/AnimatorRecorder.h"
#include "Runtime/Animation/Kinetra/AnimatorRuntime.h"
#include "Runtime/Animation/Kinetra/Memory.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/UserList.h"

class Avatar;
class AnimationClip;
class Renderer;
class RuntimeAnimatorController;

// The records an animator evaluates every frame (or for one clip sample), all taken from one chained allocator.
struct AnimatorRuntimeSet
{
    kinetra::AvatarConstant* avatarConstant = nullptr;
    kinetra::AvatarInput* input = nullptr;
    kinetra::AvatarOutput* output = nullptr;
    kinetra::AvatarMemory* memory = nullptr;
    kinetra::AvatarWorkspace* workspace = nullptr;
    const kinetra::ControllerConstant* controllerConstant = nullptr;
    kinetra::ControllerMemory* controllerMemory = nullptr;
    kinetra::AnimationSetMemory* setMemory = nullptr;
    AnimatorObjectBindings* controllerBindings = nullptr;
    AvatarTransformBindings* avatarBindings = nullptr;
    uint32_t flattenedSize = 0;
    bool ownsAvatarConstant = false;

    bool IsReady() const { return memory != nullptr && controllerMemory != nullptr; }
};

// The script-visible record of a layer's current state.
struct AnimatorStateInfo
{
    int32_t nameHash;
    int32_t pathHash;
    float normalizedTime;
    float length;
    int32_t tagHash;
    int32_t loop;
};

class Animator : public Behaviour
{
    VEXIL_DECLARE_OBJECT(Animator, Behaviour, kClassAnimator)
public:
    Animator(MemoryLabel label, ObjectCreationMode mode);
    ~Animator() override;

    DECLARE_OBJECT_SERIALIZE()
    void Awake(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void OnTransformChanged(int mask);

    static void InitializeClass();
    static void CleanupClass();

    // Preparation.
    bool EnsureRuntime();
    void RebuildRuntime();
    void ReleaseRuntime();
    bool HasController() const { return m_Controller.GetInstanceID() != 0; }
    bool IsHuman() const;
    bool HasRootMotion() const;
    Avatar* GetAvatar() const;
    const kinetra::AvatarConstant* GetAvatarConstant();
    const kinetra::SkeletonPose* GetSkeletonPoseOutput() const;
    void SyncManagerMembership();
    // Poses the hierarchy with one state-machine clip at one time through the controller path (records of their
    // own, apart from the running ones); false when the clip is not a state-machine clip or has no muscle clip.
    bool SampleClipPose(AnimationClip& clip, float time);
    void ReleaseSampleRuntime();

    // Culling.
    void RefreshCullingRenderers();
    void SetVisible(bool visible);
    bool IsVisible() const { return m_Visible; }

    // State requests and queries.
    bool CheckLayerIndex(int layer) const;
    bool FindLayerOfState(uint32_t stateID, int& layer, int& stateIndex) const;
    void GotoState(int layer, uint32_t stateID, float normalizedTime, float transitionDuration, float transitionTime);
    bool GetCurrentStateInfo(int layer, AnimatorStateInfo& info) const;
    static int32_t StringToHash(const char* text);

    // The recorder: record frames (up to a capacity, 0 for no limit), then play them back from a time.
    enum RecorderMode
    {
        kRecorderIdle = 0,
        kRecorderPlaying = 1,
        kRecorderRecording = 2
    };
    void StartRecording(int32_t frameCount);
    void StopRecording();
    void StartPlayback();
    void StopPlayback();
    void SetPlaybackTime(float time);
    float GetPlaybackTime() const { return m_PlaybackTime; }
    int GetRecorderMode() const { return m_RecorderMode; }
    AnimatorRecorder& GetRecorder() { return m_Recorder; }
    void PlaybackAt(float time);
    // Makes the avatar memory with everything it reaches one snapshot-shaped block (once; the runtime set's
    // flattened size then holds the block's size). False when the block cannot be had.
    bool FlattenAvatarMemory();
    // Puts a snapshot block of size bytes (a recorded frame or a copy of one) in place of the avatar memory's state,
    // in the same block when it fits. False, with the state untouched, when the snapshot is of another shape than
    // the running memory or no block can be had.
    bool RestoreSnapshot(const kinetra::AvatarMemory& snapshot, uint32_t size);

    // Target matching (humanoids): while layer 0 plays the state, from its normalized time start to target, the root
    // motion is corrected so that the body part (0 root, 1 body, 2-5 feet and hands) reaches the match. Nothing in
    // the player sets a match; the engine's own callers and tests do.
    void MatchTarget(const Vector3f& position, const Quaternionf& rotation, int bodyPart,
                     const Vector3f& positionWeight, float rotationWeight, int32_t stateID, float start, float target);
    bool IsMatchingTarget() const { return m_MatchStartTime >= 0.0f; }

    // Settings.
    void SetAvatar(Avatar* avatar);
    void SetController(RuntimeAnimatorController* controller);
    void SetCullingMode(int mode) { m_CullingMode = mode; }
    int GetCullingMode() const { return m_CullingMode; }
    void SetApplyRootMotion(bool apply) { m_ApplyRootMotion = apply; }
    bool GetApplyRootMotion() const { return m_ApplyRootMotion; }
    void SetAnimatePhysics(bool physics) { m_AnimatePhysics = physics; }
    bool GetAnimatePhysics() const { return m_AnimatePhysics; }
    void SetHasTransformHierarchy(bool has) { m_HasTransformHierarchy = has; }
    bool GetHasTransformHierarchy() const { return m_HasTransformHierarchy; }
    void SetSpeed(float speed) { m_Speed = speed; }
    float GetSpeed() const { return m_Speed; }
    int GetNormalListIndex() const { return m_NormalListIndex; }
    int GetPhysicsListIndex() const { return m_PhysicsListIndex; }
    void SetListIndex(bool physics, int index) { (physics ? m_PhysicsListIndex : m_NormalListIndex) = index; }
    AnimatorRuntimeSet& GetRuntime() { return m_Runtime; }
    const Vector3f& GetDeltaPosition() const { return m_DeltaPosition; }

    // The pipeline's per-animator steps (Animator update batches).
    void ApplyDeltaTime(float deltaTime);
    void UpdateJob();
    void FireAnimationEvents();
    void ApplyRootMotion();
    void ApplyBuiltinRootMotion();
    void SendAnimatorIK(int layer);
    void IKJob();
    void OutputJob();
    void WriteBack(float deltaTime);

private:
    void BuildAvatarRuntime(const kinetra::AvatarConstant* avatar, kinetra::memory::ChainedAllocator& allocator,
                            AnimatorRuntimeSet& set);
    void BuildControllerRuntime(const kinetra::ControllerConstant* controller, AnimationSetBindings* bindings,
                                kinetra::memory::ChainedAllocator& allocator, AnimatorRuntimeSet& set);
    Transform* FindBindingRoot();
    void UnregisterCullingRenderers();
    static void OnRendererEvent(void* userData, Object* sender, int kind);
    bool AnyCullingRendererVisible() const;
    void ClearSet(AnimatorRuntimeSet& set);

    int32_t m_NormalListIndex = -1;
    int32_t m_PhysicsListIndex = -1;
    bool m_Visible = false;
    int32_t m_CullingMode = 0;
    PPtr<Avatar> m_Avatar;
    PPtr<RuntimeAnimatorController> m_Controller;
    kinetra::memory::ChainedAllocator m_RuntimeAllocator{16384};
    AnimatorRuntimeSet m_Runtime;
    kinetra::memory::ChainedAllocator m_SampleAllocator{16384};
    AnimatorRecorder m_Recorder;
    int m_RecorderMode = kRecorderIdle;
    float m_PlaybackDeltaTime = 0;
    float m_PlaybackTime = 0;
    AnimatorRuntimeSet m_SampleRuntime;
    Vector3f m_DeltaPosition{0, 0, 0};
    float m_MatchStartTime = -1.0f;
    int32_t m_MatchStateID = -1;
    Vector3f m_MatchPosition{0, 0, 0};
    Quaternionf m_MatchRotation{0, 0, 0, 1};
    Vector3f m_MatchPositionWeight{1, 1, 1};
    float m_MatchRotationWeight = 0;
    bool m_MatchCompleteNow = false;
    void MatchTargetStep();
    bool m_ApplyRootMotion = true;
    bool m_AnimatePhysics = false;
    float m_Speed = 1.0f;
    bool m_WarningsEnabled = true;
    bool m_FireEvents = true;
    dynamic_array<Renderer*> m_CullingRenderers;
    UserList m_AvatarUserLink;
    UserList m_ControllerUserLink;
    bool m_HasTransformHierarchy = true;
};

// Runs both phases of the frame for a list of animators (a phase runs when its selector is 1): the evaluation
// stages as jobs, one per animator and stage, everything touching scripts and the scene on the calling thread.
void UpdateAnimatorsBatch(Animator* const* animators, int count, float deltaTime, int doUpdatePhase,
                          int doOutputPhase);

// The owner of the per-frame schedule: animators with a controller that are enabled and active, in the normal
// list or (animating physics) in the physics list.
class AnimatorManager
{
public:
    virtual ~AnimatorManager() = default;
    virtual void UpdatePhysicsStateMachines();
    virtual void UpdatePhysicsOutput();
    virtual void UpdateNormalStateMachines();
    virtual void UpdateNormalOutput();

    void Add(Animator& animator, bool physics);
    void Remove(Animator& animator);
    const dynamic_array<Animator*>& GetNormalList() const { return m_Normal; }
    const dynamic_array<Animator*>& GetPhysicsList() const { return m_Physics; }

private:
    dynamic_array<Animator*> m_Normal{kMemAnimation};
    dynamic_array<Animator*> m_Physics{kMemAnimation};
};

AnimatorManager* GetAnimatorManager();
// The four player-loop hook functions, in hook-word order 0 to 3.
void AnimatorHookPhysicsOutput();
void AnimatorHookNormalOutput();
void AnimatorHookNormalStateMachines();
void AnimatorHookPhysicsStateMachines();
