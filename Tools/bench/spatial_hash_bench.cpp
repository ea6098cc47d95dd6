// The particle collision cache (the spatial hash) against a plain std::unordered_map keyed the same way. Each frame
// looks up every particle's cell and stores a result on a miss, the way particle collision uses the cache. The
// baseline runs the same frames in the same run; the ratio is baseline time / spatial hash time (above 1: faster).

#include "Runtime/Particles/SpatialHash.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace
{
    struct Particle
    {
        Vector3f position;
        Vector3f velocity;
    };

    std::vector<Particle> MakeParticles(int count)
    {
        std::vector<Particle> particles(static_cast<size_t>(count));
        uint32_t x = 12345;
        auto next = [&x]() {
            x = x * 1664525u + 1013904223u;
            return float(x >> 8) / float(1 << 24);
        };
        for (Particle& p : particles)
        {
            p.position = Vector3f(next() * 40.0f - 20.0f, next() * 10.0f, next() * 40.0f - 20.0f);
            p.velocity = Vector3f(next() - 0.5f, -next(), next() - 0.5f);
        }
        return particles;
    }

    const float kCellSize = 0.5f;

    int RunSpatialHash(SpatialHashMap& map, const std::vector<Particle>& particles)
    {
        int hits = 0;
        Vector4f value;
        int a, b;
        for (const Particle& p : particles)
        {
            if (SpatialHashFind(map, p.position, p.velocity, value, a, b, kCellSize))
                ++hits;
            else
                SpatialHashInsert(map, p.position, p.velocity, Vector4f(0, 1, 0, p.position.y), 1, 2, kCellSize);
        }
        return hits;
    }

    int RunBaseline(std::unordered_map<uint64_t, SpatialHashEntry>& map, const std::vector<Particle>& particles)
    {
        int hits = 0;
        for (const Particle& p : particles)
        {
            const uint64_t key = SpatialHashKey(p.position, p.velocity, kCellSize);
            auto it = map.find(key);
            if (it != map.end())
                ++hits;
            else
                map[key] = SpatialHashEntry{Vector4f(0, 1, 0, p.position.y), 1, 2};
        }
        return hits;
    }

    double BaselineSeconds(const std::vector<Particle>& particles, int frames)
    {
        std::unordered_map<uint64_t, SpatialHashEntry> map;
        auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; ++f)
            benchmark::DoNotOptimize(RunBaseline(map, particles));
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
    }

    void BM_ParticleCollisionCache(benchmark::State& state)
    {
        const std::vector<Particle> particles = MakeParticles(int(state.range(0)));
        const double baseline = BaselineSeconds(particles, 20);

        SpatialHashMap* map = SpatialHashCreate();
        double total = 0.0;
        int64_t frames = 0;
        for (auto _ : state)
        {
            auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(RunSpatialHash(*map, particles));
            total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
        }
        state.counters["entries"] = double(map->size());
        state.counters["baseline_us"] = baseline * 1e6;
        state.counters["ratio_vs_unordered_map"] = frames ? baseline / (total / double(frames)) : 0.0;
        state.SetItemsProcessed(frames * int64_t(particles.size()));
        SpatialHashDestroy(map);
    }
}

BENCHMARK(BM_ParticleCollisionCache)->Arg(1000)->Arg(20000)->UseRealTime();

BENCHMARK_MAIN();
