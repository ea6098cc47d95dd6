// Culling one group of renderer nodes by a camera's six planes (CullNodesByPlanes with its per-node filter: layer
// mask, renderer present, LOD and layer distances) against a bare six-plane box test over the same bounds writing
// the same index list. Both are timed in the thread's processor time in the same run; the ratio is engine time /
// baseline time (the goal is at most 1.5).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Runtime/Cameras/BaseRenderer.h"
#include "Runtime/Cameras/Culling.h"
#include "Runtime/Cameras/RendererScene.h"
#include "Tools/bench/BenchClock.h"

namespace
{
class StillRenderer : public BaseRenderer
{
public:
    StillRenderer() : BaseRenderer(kRendererMesh) {}
    void Render(int, const ShaderChannelBindings*) override {}
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    int GetMaterialID(int) const override { return 0; }
};

struct Scene
{
    std::vector<AABB> bounds;
    std::vector<SceneNode> nodes;
    StillRenderer renderer;
    CullingParameters parameters;

    explicit Scene(int count)
    {
        uint32_t x = 2463534242u;
        auto next = [&x]() {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            return float(x >> 8) / float(1 << 24);
        };
        bounds.resize((size_t)count);
        nodes.resize((size_t)count);
        for (int i = 0; i < count; ++i)
        {
            bounds[(size_t)i] = AABB(Vector3f(next() * 200 - 100, next() * 200 - 100, next() * 200 - 100),
                                     Vector3f(0.5f, 0.5f, 0.5f));
            nodes[(size_t)i].renderer = &renderer;
        }
        Matrix4x4f projection, view;
        projection.SetPerspective(60.0f, 1.5f, 0.3f, 120.0f);
        view.SetScale(Vector3f(1, 1, -1));
        ExtractFrustumPlanes(projection * view, parameters.planes);
        parameters.planeCount = 6;
        parameters.groups[kDynamicSceneGroup] = {bounds.data(), nodes.data(), count};
    }
};

int BareLoop(const Scene& scene, std::vector<int>& out)
{
    out.clear();
    const CullingPlane* planes = scene.parameters.planes;
    const int count = (int)scene.bounds.size();
    for (int i = 0; i < count; ++i)
    {
        const AABB& box = scene.bounds[(size_t)i];
        bool inside = true;
        for (int p = 0; p < 6 && inside; ++p)
            inside = !IsAABBOutsidePlane(box, planes[p]);
        if (inside)
            out.push_back(i);
    }
    return (int)out.size();
}

void BM_CullNodesByPlanes(benchmark::State& state)
{
    Scene scene((int)state.range(0));
    std::vector<int> bare;
    bare.reserve(scene.bounds.size());
    VisibleIndices visible[kCullingGroupCount];
    visible[kDynamicSceneGroup].indices.reserve(scene.bounds.size());
    double engine = 0, baseline = 0;
    int64_t rounds = 0;
    for (auto _ : state)
    {
        auto a = ThreadCpuClock::now();
        CullNodesByPlanes(scene.parameters, visible);
        auto b = ThreadCpuClock::now();
        benchmark::DoNotOptimize(BareLoop(scene, bare));
        auto c = ThreadCpuClock::now();
        engine += std::chrono::duration<double>(b - a).count();
        baseline += std::chrono::duration<double>(c - b).count();
        ++rounds;
    }
    if (visible[kDynamicSceneGroup].indices != bare)
        state.SkipWithError("engine and baseline disagree");
    state.counters["visible"] = double(bare.size());
    state.counters["ratio_vs_bare_planes"] = baseline > 0 ? engine / baseline : 0.0;
    state.SetItemsProcessed(rounds * int64_t(scene.bounds.size()));
}
} // namespace

BENCHMARK(BM_CullNodesByPlanes)->Arg(10000)->Arg(100000);

BENCHMARK_MAIN();
