// SampleClip of a 200-curve muscle clip played forward at 30 frames per second, its curves streamed and dense,
// against a plain keyframe loop over the same keys (segment search and Hermite evaluation into a float array).
// Reported as ns per curve per frame in the thread's processor time; the counter "speedup" is the plain loop's time
// over the sampler's, measured in the same run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/Animation/Kinetra/ClipBuilding.h"
#include "Runtime/Animation/Kinetra/ClipSampling.h"
#include "Tools/bench/BenchClock.h"

using namespace kinetra;

namespace
{
const int kCurves = 200;
const int kKeys = 31;
const float kLength = 1.0f;

struct Clips
{
    memory::ChainedAllocator allocator;
    std::vector<ClipBuildCurve> curves;
    Clip* streamed = nullptr;
    Clip* dense = nullptr;
};

Clips& GetClips()
{
    static Clips clips;
    if (clips.streamed != nullptr)
        return clips;
    for (int c = 0; c < kCurves; ++c)
    {
        ClipBuildCurve curve;
        for (int k = 0; k < kKeys; ++k)
        {
            ClipBuildKey key;
            key.time = float(k) * kLength / float(kKeys - 1);
            key.value = std::sin(float(k) * 0.3f + float(c));
            key.inSlope = key.outSlope = std::cos(float(k) * 0.3f + float(c));
            curve.push_back(key);
        }
        clips.curves.push_back(curve);
    }
    clips.streamed = clips.allocator.Construct<Clip>();
    BuildClipStores(*clips.streamed, clips.curves, {}, 0, 0, 0, {}, clips.allocator);
    clips.dense = clips.allocator.Construct<Clip>();
    BuildClipStores(*clips.dense, {}, clips.curves, 30.0f, 0, kLength, {}, clips.allocator);
    return clips;
}

float PlainEvaluate(const ClipBuildCurve& keys, float time)
{
    int lo = 0, hi = int(keys.size()) - 1;
    while (hi - lo > 1)
    {
        const int mid = (lo + hi) / 2;
        if (keys[size_t(mid)].time <= time)
            lo = mid;
        else
            hi = mid;
    }
    const ClipBuildKey& a = keys[size_t(lo)];
    const ClipBuildKey& b = keys[size_t(hi)];
    const float d = b.time - a.time;
    const float u = d > 0 ? (time - a.time) / d : 0;
    const float u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * d * a.outSlope + (u3 - u2) * d * b.inSlope +
           (-2 * u3 + 3 * u2) * b.value;
}

double gPlainNs = 0;

// Plays the clip forward: each frame advances 1/30 s and wraps at the clip's end (the streamed cache rewinds then).
double TimeSampler(benchmark::State& state, Clip& clip)
{
    memory::ChainedAllocator allocator;
    ClipMemory* memory = CreateClipMemory(clip, GetClipCurveCount(clip), allocator);
    ClipOutput* output = CreateClipOutput(GetClipCurveCount(clip), allocator);
    float time = 0;
    int64_t frames = 0;
    const auto start = ThreadCpuClock::now();
    for (auto _ : state)
    {
        time = std::fmod(time + 1.0f / 30, kLength);
        SampleClip(clip, time, *memory, *output);
        benchmark::DoNotOptimize(output->m_Values);
        ++frames;
    }
    const double ns = std::chrono::duration<double, std::nano>(ThreadCpuClock::now() - start).count();
    return ns / double(frames * kCurves);
}

void Report(benchmark::State& state, double ns)
{
    state.counters["ns_per_curve"] = ns;
    if (gPlainNs > 0)
        state.counters["speedup"] = gPlainNs / ns;
}

void BM_PlainKeyframeLoop(benchmark::State& state)
{
    Clips& clips = GetClips();
    std::vector<float> out(kCurves);
    float time = 0;
    int64_t frames = 0;
    const auto start = ThreadCpuClock::now();
    for (auto _ : state)
    {
        time = std::fmod(time + 1.0f / 30, kLength);
        for (int c = 0; c < kCurves; ++c)
            out[size_t(c)] = PlainEvaluate(clips.curves[size_t(c)], time);
        benchmark::DoNotOptimize(out.data());
        ++frames;
    }
    const double ns = std::chrono::duration<double, std::nano>(ThreadCpuClock::now() - start).count();
    gPlainNs = ns / double(frames * kCurves);
    state.counters["ns_per_curve"] = gPlainNs;
}

void BM_SampleClipStreamed(benchmark::State& state)
{
    Report(state, TimeSampler(state, *GetClips().streamed));
}

void BM_SampleClipDense(benchmark::State& state)
{
    Report(state, TimeSampler(state, *GetClips().dense));
}
} // namespace

BENCHMARK(BM_PlainKeyframeLoop);
BENCHMARK(BM_SampleClipStreamed);
BENCHMARK(BM_SampleClipDense);
BENCHMARK_MAIN();
