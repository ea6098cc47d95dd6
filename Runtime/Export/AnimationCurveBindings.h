#pragma once
// The native curves behind VexilEngine.AnimationCurve wrappers.

#include "Runtime/Animation/AnimationCurve.h"

// Recomputes both tangents of the key at index from its neighbours; weight 0 averages the two segment slopes.
void SmoothCurveTangents(AnimationCurve& curve, int index, float weight);
// Removes the key at index and inserts key at its time; the new index, or -1 (curve unchanged) when another key
// already has that time.
int MoveCurveKey(AnimationCurve& curve, int index, const Keyframe& key);

// Finalizers run on the collector's thread: they only queue the curve, and the main thread frees the queue (also
// done by the next curve made on the main thread).
void QueueAnimationCurveRelease(AnimationCurve* curve);
void DrainAnimationCurveReleaseQueue();
int GetLiveAnimationCurveCount();
