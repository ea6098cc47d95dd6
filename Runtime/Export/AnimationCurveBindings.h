#pragma once
// The native curves behind VexilEngine.AnimationCurve wrappers.

#include "Runtime/Animation/AnimationCurve.h"

// Finalizers run on the collector's thread: they only queue the curve, and the main thread frees the queue (also
// done by the next curve made on the main thread).
void QueueAnimationCurveRelease(AnimationCurve* curve);
void DrainAnimationCurveReleaseQueue();
int GetLiveAnimationCurveCount();
