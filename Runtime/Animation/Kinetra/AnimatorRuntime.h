#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/AnimationSet.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/ClipSampling.h"
#include "Runtime/Animation/Kinetra/HumanClip.h"
#include "Runtime/Animation/Kinetra/StateMachine.h"

// The run-time records of one animated object beside its two constants (avatar and controller): what the animator
// writes before an evaluation (input), what persists between frames (memories), scratch (workspaces) and the results
// (output), and the evaluation stages over them. Every stage touches only its own object's records.
namespace kinetra
{
struct ControllerMemory;
struct ControllerWorkspace;

struct AvatarInput
{
    // One request per controller layer (a jump to a state), null without a controller.
    GotoStateInfo* m_GotoStateInfos = nullptr;
    float m_DeltaTime = 0;
    int32_t m_TargetIndex = -1;
    float m_TargetTime = 1.0f;
    float m_PivotDriftFactor = 1.0f;
    bool m_StabilizeFeet = false;
    bool m_IKPoseOnly = false;
};

struct AvatarOutput
{
    ValueArray* m_DynamicValues = nullptr;
    SkeletonPose* m_SkeletonPose = nullptr;
    MotionOutput* m_MotionOutput = nullptr;
    // The layers whose body mask includes the root; all layers (its goals and look-at drive feet and IK).
    HumanPose* m_HumanPose = nullptr;
    HumanPose* m_IKHumanPose = nullptr;
};

struct alignas(16) AvatarMemory
{
    OffsetPtr<ControllerMemory> m_ControllerMemory;
    xform m_AvatarX;
    xform m_LeftFootX;
    xform m_RightFootX;
    float4 m_Pivot;
    float m_PivotWeight = 0.5f;
    bool m_FirstEval = true;
    bool m_SkeletonPoseOutputReady = false;
};

struct alignas(16) AvatarWorkspace
{
    SkeletonPose* m_HumanPoses[3] = {nullptr, nullptr, nullptr};
    SkeletonPose* m_RootMotionPoses[2] = {nullptr, nullptr};
    HumanPose* m_HumanPose = nullptr;
    ControllerWorkspace* m_ControllerWorkspace = nullptr;
    xform m_BodyX;
    // Left linear, left angular, right linear, right angular speed of the feet seen this frame.
    float4 m_FeetSpeeds;
    bool m_IKOnFeet = false;
};

struct BlendingState
{
    OffsetPtr<ValueArray> m_DynamicValuesBlending;
    OffsetPtr<ValueArrayMask> m_DynamicValuesBlendingMask;
    OffsetPtr<MotionOutput> m_MotionBlending;
    OffsetPtr<HumanPose> m_HumanPoseBlending;
    float m_BlendFactor = 0;
};

struct ControllerMemory
{
    uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineMemory>> m_StateMachineMemory;
    uint32_t m_LayerCount = 0;
    OffsetPtr<BlendingState> m_InteruptedTransitionsBlendingStateArray;
    OffsetPtr<float> m_LayerWeights;
    OffsetPtr<ValueArray> m_Values;
};

struct PlayedClip
{
    int32_t m_ClipIndex = -1;
    int32_t m_LayerIndex = -1;
    float m_Weight = 0;
    float m_PreviousTime = 0;
    float m_Time = 0;
    bool m_Reverse = false;
};

struct LayerBlendingBuffer
{
    uint32_t m_SlotCount = 0;
    ValueArray** m_Values = nullptr;
    MotionOutput** m_Motions = nullptr;
    HumanPose** m_HumanPoses = nullptr;
    float* m_Weights = nullptr;
};

struct ControllerWorkspace
{
    StateMachineWorkspace** m_StateMachineWorkspaces = nullptr;
    StateMachineOutput** m_StateMachineOutputs = nullptr;
    uint32_t m_StateMachineCount = 0;
    float* m_MotionSetTimingWeights = nullptr;
    LayerBlendingBuffer m_Blending;
    OffsetPtr<ValueArray> m_LayerValues;
    OffsetPtr<MotionOutput> m_LayerMotion;
    OffsetPtr<HumanPose> m_LayerHumanPose;
    uint32_t m_PlayedClipCount = 0;
    uint32_t m_PlayedClipCapacity = 0;
    PlayedClip* m_PlayedClips = nullptr;
    ValueArray* m_ValuesA = nullptr;
    ValueArray* m_ValuesB = nullptr;
    ValueArrayMask* m_MaskA = nullptr;
    ValueArrayMask* m_MaskB = nullptr;
    ValueArrayMask* m_MaskC = nullptr;
    bool m_IKPassPending = false;
    bool m_OutputPending = false;
};

struct AnimationSetMemory
{
    uint32_t m_LayerCount = 0;
    uint32_t* m_ClipCount = nullptr;
    ClipMemory*** m_ClipMemory = nullptr;
    ClipOutput* m_ClipOutput = nullptr;
};

// What the object bindings of an animator give the evaluation: the value layout and its defaults, the value indices
// of each avatar skeleton node, per layer whether its mask admits the root-motion node, and the constants.
struct DefaultValueSet
{
    const ValueArrayConstant* m_Constant = nullptr;
    ValueArray* m_DefaultValues = nullptr;
    uint32_t m_SkeletonNodeCount = 0;
    int32_t* m_PositionIndex = nullptr;
    int32_t* m_RotationIndex = nullptr;
    int32_t* m_ScaleIndex = nullptr;
    uint32_t m_LayerCount = 0;
    bool* m_LayerRootMotion = nullptr;
    const AvatarConstant* m_Avatar = nullptr;
    const ControllerConstant* m_Controller = nullptr;
    const AnimationSet* m_AnimationSet = nullptr;
};

inline bool HasRootMotionBone(const AvatarConstant& avatar)
{
    return avatar.m_RootMotionBoneIndex != -1;
}

// Constants of objects without an asset.
AvatarConstant* CreateAvatarConstant(Skeleton* skeleton, SkeletonPose* skeletonPose, SkeletonPose* defaultPose,
                                     Human* human, Skeleton* rootMotionSkeleton, int32_t rootMotionBoneIndex,
                                     const xform& rootMotionBoneX, memory::Allocator& allocator);
ControllerConstant* CreateControllerConstant(uint32_t layerCount, LayerConstant* const* layers,
                                             uint32_t stateMachineCount, StateMachineConstant* const* stateMachines,
                                             ValueArrayConstant* values, ValueArray* defaultValues,
                                             memory::Allocator& allocator);
LayerConstant* CreateLayerConstant(uint32_t stateMachineIndex, uint32_t motionSetIndex, memory::Allocator& allocator);
// Data of "AvatarConstant" and "ControllerConstant" stored under their old field names.
void RegisterRuntimeConstantNameConversions();

// Records. The animator takes them all from one chained allocator and frees them together; null is returned when
// the allocator has nothing left for the record itself.
AvatarInput* CreateAvatarInput(const AvatarConstant& avatar, memory::Allocator& allocator);
AvatarMemory* CreateAvatarMemory(const AvatarConstant& avatar, memory::Allocator& allocator);
AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& avatar, memory::Allocator& allocator);
AvatarOutput* CreateAvatarOutput(const AvatarConstant& avatar, bool hasTransformHierarchy,
                                 memory::Allocator& allocator);
ControllerMemory* CreateControllerMemory(const ControllerConstant& controller, const AvatarConstant& avatar,
                                         const AnimationSet& set, const ValueArrayConstant* values,
                                         memory::Allocator& allocator);
ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& controller, const AvatarConstant& avatar,
                                               const AnimationSet& set, const ValueArrayConstant* values,
                                               memory::Allocator& allocator);
AnimationSetMemory* CreateAnimationSetMemory(const AnimationSet& set, bool constantsMatch,
                                             memory::Allocator& allocator);
void InitStateNodeDurations(const ControllerConstant& controller, const AnimationSet& set, ControllerMemory& memory);

// Update stages.
void EvaluateStateMachines(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                           AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller);
void EvaluateLayers(const DefaultValueSet& defaults, const AvatarInput& input, AvatarOutput& output,
                    AvatarMemory& memory, AvatarWorkspace& workspace, AnimationSetMemory& setMemory);
void AccumulateAvatarX(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                       AvatarMemory& memory);
// Output stages.
void EvaluateHumanPose(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                       AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller);
void SolveFootGoal(int side, const AvatarConstant& avatar, const AvatarInput& input, AvatarMemory& memory,
                   AvatarWorkspace& workspace, AvatarOutput& output);
void EvaluateIKPass(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                    AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller);
void RetargetToSkeleton(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                        AvatarMemory& memory, AvatarWorkspace& workspace);
// Node i takes the values at its indices (defaults where an index is -1), from firstNode on; nodes whose mask entry
// is not -1 are left alone.
void SkeletonPoseFromValues(const Skeleton& skeleton, const SkeletonPose& defaults, const ValueArray& values,
                            const DefaultValueSet& bindings, SkeletonPose& pose, const int32_t* nodeMask,
                            uint32_t firstNode);
void ValuesFromSkeletonPose(const Skeleton& skeleton, const SkeletonPose& pose, const DefaultValueSet& bindings,
                            ValueArray& values);
// A clip's sampled curves as values of the layout (defaults where the clip animates nothing); mask marks what it
// animates.
void ValuesFromClipOutput(const DefaultValueSet& defaults, const AnimationSetClip& entry, const ClipOutput& output,
                          int32_t referenceStride, ValueArray& values, ValueArrayMask& mask);
// The angle of a rotation as the length of 2·atan(q.xyz / q.w).
float QuaternionAngle(const float4& q);
} // namespace kinetra
