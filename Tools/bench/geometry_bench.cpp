// Box transforms of the renderer bounds against transforming each box's eight corners in a plain loop over the same
// boxes. The baseline is measured in the same run; the counter "ratio_vs_baseline" is baseline time / engine time
// (above 1 is a gain).

#include "Runtime/Graphics/GeometryHelpers.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace
{
const int kBoxes = 100000;

std::vector<AABB> MakeBoxes()
{
    std::vector<AABB> boxes;
    boxes.reserve(kBoxes);
    for (int i = 0; i < kBoxes; ++i)
    {
        const float f = (float)i * 0.013f;
        boxes.emplace_back(Vector3f(std::sin(f) * 10.0f, f, std::cos(f)), Vector3f(0.5f + 0.1f * std::sin(f), 1, 2));
    }
    return boxes;
}

// The eight corners through the full matrix, boxed by per-axis minimum and maximum.
AABB CornerLoop(const AABB& box, const Matrix4x4f& m)
{
    Vector3f lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    for (int i = 0; i < 8; ++i)
    {
        const Vector3f corner(box.m_Center.x + ((i & 1) ? box.m_Extent.x : -box.m_Extent.x),
                              box.m_Center.y + ((i & 2) ? box.m_Extent.y : -box.m_Extent.y),
                              box.m_Center.z + ((i & 4) ? box.m_Extent.z : -box.m_Extent.z));
        const Vector3f p = m.MultiplyPoint3(corner);
        for (int a = 0; a < 3; ++a)
        {
            lo[a] = p[a] < lo[a] ? p[a] : lo[a];
            hi[a] = p[a] > hi[a] ? p[a] : hi[a];
        }
    }
    return AABB((hi + lo) * 0.5f, (hi - lo) * 0.5f);
}

template<class F>
double SecondsPerPass(F&& pass)
{
    const int kRepeats = 20;
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < kRepeats; ++r)
        pass();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRepeats;
}

void BM_TransformAABB(benchmark::State& state)
{
    const std::vector<AABB> boxes = MakeBoxes();
    std::vector<AABB> out(boxes.size());
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, 2, 3), AxisAngleToQuaternion(Normalize(Vector3f(1, 2, 0.5f)), 0.8f), Vector3f(2, 1, 0.5f));
    auto baseline = [&] {
        for (size_t i = 0; i < boxes.size(); ++i)
            out[i] = CornerLoop(boxes[i], m);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    };
    auto engine = [&] {
        for (size_t i = 0; i < boxes.size(); ++i)
            out[i] = TransformAABB(boxes[i], m);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    };
    const double baselineSeconds = SecondsPerPass(baseline);
    double engineSeconds = 0.0;
    int64_t passes = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        engine();
        engineSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++passes;
    }
    state.counters["baseline_us"] = baselineSeconds * 1e6;
    state.counters["ratio_vs_baseline"] = passes ? baselineSeconds / (engineSeconds / (double)passes) : 0.0;
    state.SetItemsProcessed(passes * kBoxes);
}
BENCHMARK(BM_TransformAABB)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
