#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Animation/Kinetra/ClipConstant.h"
#include "Runtime/Animation/Kinetra/Memory.h"

// Builds the three curve stores of a muscle clip from keyframed curves (Hermite keys): streamed curves as one cubic
// per key segment, dense curves sampled at a rate, constant curves as one value each.
namespace kinetra
{
struct ClipBuildKey
{
    float time = 0;
    float value = 0;
    float inSlope = 0;
    float outSlope = 0;
};
typedef std::vector<ClipBuildKey> ClipBuildCurve;

// The cubic (a, b, c, d) in x = t - from.time that runs from one key to the next.
void HermiteSegmentCoefficients(const ClipBuildKey& from, const ClipBuildKey& to, float coefficients[4]);
// The value of a keyframed curve at a time (clamped to its keys), as the legacy curves evaluate it.
float EvaluateClipBuildCurve(const ClipBuildCurve& curve, float time);

// The word stream of the streamed curves: a frame per distinct key time with a key for every curve keyed there, then
// a closing frame at +infinity.
std::vector<uint32_t> BuildStreamedClipData(const std::vector<ClipBuildCurve>& curves);

// Fills a clip's stores in the allocator: streamed curves, dense curves sampled at sampleRate from begin to end
// (inclusive), constants. Curves are numbered in that order.
void BuildClipStores(Clip& clip, const std::vector<ClipBuildCurve>& streamed, const std::vector<ClipBuildCurve>& dense,
                     float sampleRate, float begin, float end, const std::vector<float>& constants,
                     memory::Allocator& allocator);
} // namespace kinetra
