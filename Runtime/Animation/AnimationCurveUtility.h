#pragma once

#include "Runtime/Animation/AnimationCurve.h"

class AnimationClip;

// Editing operations on keyframed curves: tangent smoothing, loop frames, nearest keys, splitting and extracting
// ranges, merging a float curve into one component of a vector or quaternion curve, quaternion continuity, moving
// keys and copying a clip's curves over a time range.

// Each component divided by the time difference; all zero when |dt| <= 0.00001.
float SafeDeltaDivide(float value, float dt);

void SmoothFloatTangent(AnimationCurve& curve, int index, float bias);
void SmoothQuaternionTangent(AnimationCurveQuat& curve, int index, float bias);
void LoopedFloatTangent(AnimationCurve& curve, int index, float bias);
void LoopedVector3Tangent(AnimationCurveVec3& curve, int index, float bias);
void LoopedQuaternionTangent(AnimationCurveQuat& curve, int index, float bias);

void AddFloatLoopFrame(AnimationCurve& curve, float time);
void AddVector3LoopFrame(AnimationCurveVec3& curve, float time);
void AddQuaternionLoopFrame(AnimationCurveQuat& curve, float time);

// Adds {time, value, 0, 0} and smooths it and its neighbours; the new index or -1 (a key has that time).
int AddKeySmooth(AnimationCurve& curve, float time, float value);
// Removes the key at index and adds key; a time within 0.00001 of a neighbour keeps the old time. The new index.
int MoveKey(AnimationCurve& curve, int index, const Keyframe& key);

int NearestFloatKey(const AnimationCurve& curve, float time);
int NearestVector3Key(const AnimationCurveVec3& curve, float time);
int NearestQuaternionKey(const AnimationCurveQuat& curve, float time);

Keyframe SplitFloatKey(const Keyframe& a, const Keyframe& b, float time);
KeyframeTpl<Vector3f> SplitVector3Key(const KeyframeTpl<Vector3f>& a, const KeyframeTpl<Vector3f>& b, float time);
KeyframeTpl<Quaternionf> SplitQuaternionKey(const KeyframeTpl<Quaternionf>& a, const KeyframeTpl<Quaternionf>& b,
                                            float time);

bool ExtractFloatRange(const AnimationCurve& source, AnimationCurve& destination, float start, float end);
bool ExtractVector3Range(const AnimationCurveVec3& source, AnimationCurveVec3& destination, float start, float end);
bool ExtractQuaternionRange(const AnimationCurveQuat& source, AnimationCurveQuat& destination, float start, float end);

void CombineIntoVector3Curve(const AnimationCurve& source, int component, AnimationCurveVec3& destination);
void CombineIntoQuaternionCurve(const AnimationCurve& source, int component, AnimationCurveQuat& destination);

void EnsureQuaternionContinuity(AnimationCurveQuat& curve);

void CopyClipCurvesInRange(const AnimationClip& source, AnimationClip& destination, float a, float b, bool addLoopFrame);
