#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/ClipSampling.h"
#include "Runtime/Animation/Kinetra/Human.h"

// Root motion of clips and the humanoid clip evaluation: the motion output record and its blends, the clip time
// rule, readers of single transforms from a clip's curves, the generic clip's root motion, and the humanoid clip
// turned into a pose in its motion frame with its motion delta, previous feet and target.
namespace kinetra
{
struct MotionOutput
{
    xform m_DX;
    xform m_MotionX;
    xform m_MotionStartX;
    xform m_MotionStopX;
    xform m_PrevRootX;
    xform m_PrevLeftFootX;
    xform m_PrevRightFootX;
    xform m_TargetX;
    float m_GravityWeight = 0;
};

struct ClipInput
{
    float m_Time = 0;
    float m_PreviousTime = 0;
    int32_t m_TargetIndex = 0;
    float m_TargetTime = 1.0f;
    bool m_Reverse = false;
    bool m_Mirror = false;
    float m_CycleOffset = 0;
};

enum AvatarTarget
{
    kTargetRoot,
    kTargetBody,
    kTargetLeftFoot,
    kTargetRightFoot,
    kTargetLeftHand,
    kTargetRightHand
};

void ClearMotionOutput(MotionOutput& output);
void CopyMotionOutput(MotionOutput& destination, const MotionOutput& source, bool generic, bool human,
                      const HumanPoseMask& mask);
void BlendMotionOutputs(MotionOutput& destination, const MotionOutput* const* sources, const float* weights,
                        uint32_t count, bool generic, bool human, const HumanPoseMask& mask);
void OverrideMotionOutputLayer(MotionOutput& destination, const MotionOutput& source, float weight, bool generic,
                               bool human, const HumanPoseMask& mask);
void AddMotionOutputLayer(MotionOutput& destination, const MotionOutput& source, float weight, bool generic,
                          bool human, const HumanPoseMask& mask);

// The clip time of normalized time u: looping clips wrap (with the cycle offset), others clamp; reverse plays from
// the stop. normalized and cycles receive the normalized time and the whole cycles of u + cycleOffset.
float ComputeClipTime(float u, float start, float stop, float cycleOffset, bool loop, bool reverse, float& normalized,
                      float& cycles);
// The clip's own rule (its loop flag, its cycle offset plus the input's, the input's reverse flag).
float ComputeMuscleClipTime(const ClipMuscleConstant& clip, const ClipInput& input, float u, float& normalized);

void ReadMotionXform(xform& x, const ClipMuscleConstant& clip, ClipMemory& memory, float time);
void ReadRootXform(xform& x, const ClipMuscleConstant& clip, ClipMemory& memory, float time);
void ReadGoalXform(xform& x, const ClipMuscleConstant& clip, ClipMemory& memory, float time, int goal);

void ComputeGenericClipMotion(const ClipMuscleConstant& clip, const ClipInput& input, MotionOutput& output,
                              ClipMemory& memory);
void ReadPreviousHumanXforms(const ClipMuscleConstant& clip, const ClipInput& input, MotionOutput& output,
                             ClipMemory& memory);

// A human pose from a humanoid clip's sampled curve values (indexed by curve), or from the start values of its
// value deltas. Slots without a curve give 0 (1 for a rotation's w).
void FillHumanPoseFromCurves(const ClipMuscleConstant& clip, const float* values, HumanPose& pose);
void FillHumanPoseFromDeltas(const ClipMuscleConstant& clip, const ValueDelta* deltas, HumanPose& pose);

// One weighted humanoid clip: values are its curves sampled at the current clip time; the motion output already
// holds the previous root and feet (ReadPreviousHumanXforms).
void EvaluateHumanClip(const ClipMuscleConstant& clip, const ClipInput& input, const float* values,
                       MotionOutput& output, HumanPose& pose, ClipMemory& memory);
} // namespace kinetra
