// The hot math paths of transforms, culling and skinning against plain scalar loops over the same data. Each
// benchmark measures its baseline in the same run and reports the ratio (baseline time / engine time; above 1 is a
// gain).

#include "Runtime/Math/Matrix4x4.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace
{
    const int kCount = 1024;

    std::vector<Matrix4x4f> MakeMatrices(int count)
    {
        std::vector<Matrix4x4f> matrices(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
        {
            float f = float(i) * 0.37f;
            Quaternionf q = Normalize(Quaternionf(std::sin(f), std::cos(f * 1.3f), std::sin(f * 0.7f), 2.0f));
            matrices[size_t(i)].SetTRS(Vector3f(f, -f, 0.5f * f), q, Vector3f(1.0f + 0.01f * f, 1.0f, 0.9f));
        }
        return matrices;
    }

    // Row-by-column product through the element accessor, one element at a time.
    void ScalarProduct(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
    {
        Matrix4x4f r;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
            {
                float s = 0.0f;
                for (int k = 0; k < 4; ++k)
                    s += a.Get(row, k) * b.Get(k, col);
                r.Get(row, col) = s;
            }
        out = r;
    }

    template <class F>
    double SecondsPerPass(F&& pass)
    {
        const int kRepeats = 200;
        auto start = std::chrono::steady_clock::now();
        for (int r = 0; r < kRepeats; ++r)
            pass();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRepeats;
    }

    template <class Engine, class Baseline>
    void RunWithBaseline(benchmark::State& state, Engine&& engine, Baseline&& baseline, int items)
    {
        double baselineSeconds = SecondsPerPass(baseline);
        double engineSeconds = 0.0;
        int64_t passes = 0;
        for (auto _ : state)
        {
            auto start = std::chrono::steady_clock::now();
            engine();
            engineSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++passes;
        }
        state.counters["baseline_us"] = baselineSeconds * 1e6;
        state.counters["ratio_vs_baseline"] = passes ? baselineSeconds / (engineSeconds / double(passes)) : 0.0;
        state.SetItemsProcessed(passes * items);
    }

    void BM_MultiplyMatrices4x4f(benchmark::State& state)
    {
        std::vector<Matrix4x4f> a = MakeMatrices(kCount), b = MakeMatrices(kCount), out(kCount);
        RunWithBaseline(
            state,
            [&] {
                for (int i = 0; i < kCount; ++i)
                    MultiplyMatrices4x4f(a[size_t(i)], b[size_t(kCount - 1 - i)], out[size_t(i)]);
                benchmark::DoNotOptimize(out.data());
                benchmark::ClobberMemory();
            },
            [&] {
                for (int i = 0; i < kCount; ++i)
                    ScalarProduct(a[size_t(i)], b[size_t(kCount - 1 - i)], out[size_t(i)]);
                benchmark::DoNotOptimize(out.data());
                benchmark::ClobberMemory();
            },
            kCount);
    }

    void BM_TransformPoints3x4(benchmark::State& state)
    {
        const int points = int(state.range(0));
        Matrix4x4f m = MakeMatrices(7)[6];
        std::vector<Vector3f> in(static_cast<size_t>(points)), out(static_cast<size_t>(points));
        for (int i = 0; i < points; ++i)
            in[size_t(i)] = Vector3f(float(i), float(i % 17), -float(i % 5));
        RunWithBaseline(
            state,
            [&] {
                TransformPoints3x4(m, in.data(), out.data(), points);
                benchmark::DoNotOptimize(out.data());
                benchmark::ClobberMemory();
            },
            [&] {
                // Full homogeneous product per point with the divide the batch form leaves out.
                for (int i = 0; i < points; ++i)
                {
                    Vector3f p;
                    m.PerspectiveMultiplyPoint3(in[size_t(i)], p);
                    out[size_t(i)] = p;
                }
                benchmark::DoNotOptimize(out.data());
                benchmark::ClobberMemory();
            },
            points);
    }

    void BM_InvertAffine(benchmark::State& state)
    {
        std::vector<Matrix4x4f> in = MakeMatrices(kCount), out(kCount);
        RunWithBaseline(
            state,
            [&] {
                for (int i = 0; i < kCount; ++i)
                    in[size_t(i)].InvertAffine(out[size_t(i)]);
                benchmark::DoNotOptimize(out.data());
                benchmark::ClobberMemory();
            },
            [&] {
                // The general inverse on the same affine matrices.
                for (int i = 0; i < kCount; ++i)
                    in[size_t(i)].Invert(out[size_t(i)]);
                benchmark::DoNotOptimize(out.data());
                benchmark::ClobberMemory();
            },
            kCount);
    }
}

BENCHMARK(BM_MultiplyMatrices4x4f)->UseRealTime();
BENCHMARK(BM_TransformPoints3x4)->Arg(1024)->Arg(16384)->UseRealTime();
BENCHMARK(BM_InvertAffine)->UseRealTime();

BENCHMARK_MAIN();
