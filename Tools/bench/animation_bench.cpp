// One Animation component playing a 60-curve clip over 20 transforms, against a plain keyframe loop over the same
// keys (segment search and Hermite evaluation into a float array). Reported as ns per curve per frame; the counter
// "ratio" is the component's time over the plain loop's, measured in the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Threads/CurrentThread.h"

namespace
{
const int kTransforms = 20;
const int kCurves = 60;
const int kKeys = 31;

struct Scene
{
    GameObject* root = nullptr;
    Animation* animation = nullptr;
    AnimationClip* clip = nullptr;
    std::vector<std::vector<Keyframe>> keys;
};

Scene& GetScene()
{
    static Scene scene;
    if (scene.root != nullptr)
        return scene;
    SetMainThread();
    InitializeObjectSystem();
    RegisterNativeClasses();
    InitializeClassTable();
    InitializeMessageRegistry();
    RunClassStaticInits();
    BuildMessageSupport();
    scene.root = CreateGameObjectWithComponents("Root", true, 0, {"Transform", "Animation"});
    scene.animation = scene.root->QueryComponent<Animation>();
    scene.clip = CreateObjectFromCode<AnimationClip>(kMemAnimation);
    scene.clip->SetName("run");
    scene.clip->SetWrapMode(2);
    const char* axes[] = {"m_LocalPosition.x", "m_LocalPosition.y", "m_LocalPosition.z"};
    for (int t = 0; t < kTransforms; ++t)
    {
        const std::string name = "T" + std::to_string(t);
        GameObject* child = CreateGameObjectWithComponents(name.c_str(), true, 0, {"Transform"});
        child->QueryComponent<Transform>()->SetParent(scene.root->QueryComponent<Transform>());
        for (int a = 0; a < 3; ++a)
        {
            AnimationCurve curve;
            std::vector<Keyframe> list;
            for (int k = 0; k < kKeys; ++k)
            {
                Keyframe key(k / 30.0f, std::sin(k * 0.3f + t + a), 0.5f, 0.5f);
                curve.AddKey(key);
                list.push_back(key);
            }
            scene.clip->SetCurve(name, 4, PPtr<Object>(), axes[a], &curve);
            scene.keys.push_back(list);
        }
    }
    scene.animation->GetClips().push_back(PPtr<AnimationClip>(scene.clip));
    scene.animation->Play("run", 0);
    return scene;
}

float PlainEvaluate(const std::vector<Keyframe>& keys, float time)
{
    int lo = 0, hi = int(keys.size()) - 1;
    while (hi - lo > 1)
    {
        const int mid = (lo + hi) / 2;
        if (keys[mid].time <= time)
            lo = mid;
        else
            hi = mid;
    }
    const Keyframe& a = keys[lo];
    const Keyframe& b = keys[hi];
    const float d = b.time - a.time;
    const float u = d > 0 ? (time - a.time) / d : 0;
    const float u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * d * a.outSlope + (u3 - u2) * d * b.inSlope +
           (-2 * u3 + 3 * u2) * b.value;
}

double gComponentNs = 0;
double gPlainNs = 0;

void BM_AnimationComponent(benchmark::State& state)
{
    Scene& scene = GetScene();
    double time = 0;
    const auto start = std::chrono::steady_clock::now();
    int64_t frames = 0;
    for (auto _ : state)
    {
        time += 1.0 / 30;
        scene.animation->UpdateAnimation(time);
        ++frames;
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    gComponentNs = ns / double(frames * kCurves);
    state.counters["ns_per_curve"] = gComponentNs;
    if (gPlainNs > 0)
        state.counters["ratio"] = gComponentNs / gPlainNs;
}

void BM_PlainKeyframeLoop(benchmark::State& state)
{
    Scene& scene = GetScene();
    std::vector<float> out(kCurves);
    float time = 0;
    const auto start = std::chrono::steady_clock::now();
    int64_t frames = 0;
    for (auto _ : state)
    {
        time = std::fmod(time + 1.0f / 30, 1.0f);
        for (int c = 0; c < kCurves; ++c)
            out[size_t(c)] = PlainEvaluate(scene.keys[size_t(c)], time);
        benchmark::DoNotOptimize(out.data());
        ++frames;
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    gPlainNs = ns / double(frames * kCurves);
    state.counters["ns_per_curve"] = gPlainNs;
}
} // namespace

BENCHMARK(BM_PlainKeyframeLoop);
BENCHMARK(BM_AnimationComponent);
BENCHMARK_MAIN();
