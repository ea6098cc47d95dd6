// One particle system frame for 10,000 particles (gravity, ageing with kills and rebirths, integration, colour
// over life for drawing) against a plain loop written here doing the same work on plain arrays. The baseline is
// measured in the same run; "ratio_vs_baseline" is baseline time / engine time (above 1 is a gain). A second case
// reports the time per particle of 16 systems updated as jobs by the frame's two particle steps. A third case adds
// a constant velocity over life, a constant force and a speed limit to the system and to the plain loop alike.

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Misc/PlayerClassRegistration.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Tools/bench/BenchClock.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace
{
const int kParticles = 10000;
const float kFrame = 1.0f / 60.0f;

double s_Now = 100.0;
double BenchClockNow()
{
    return s_Now;
}

class BenchGravity : public IPhysics
{
public:
    void SetRigidbodyState(Object*, const RigidbodyState&) override {}
    void GetRigidbodyState(Object*, RigidbodyState&) override {}
    Vector3f GetRigidbodyVelocity(Object*) override { return Vector3f(0, 0, 0); }
    Vector3f GetGravity() override { return Vector3f(0, -9.81f, 0); }
    void SetCapsuleHeight(Object*, float) override {}
    void* ConvertContactToScript(Collision*) override { return nullptr; }
    int GetColliderMaterial(Object*) override { return 0; }
};

TimeManager* StartEngine()
{
    static TimeManager* time = nullptr;
    if (time != nullptr)
        return time;
    SetMainThread();
    InitializeObjectSystem();
    RegisterNativeClasses();
    RegisterPlayerModuleClasses();
    InitializeClassTable();
    InitializeManagerClassIds();
    InitializeMessageRegistry();
    RunClassStaticInits();
    BuildMessageSupport();
    static BenchGravity gravity;
    SetIPhysics(&gravity);
    SetTimeManagerRealtimeSource(&BenchClockNow);
    time = CreateObjectFromCode<TimeManager>();
    SetManagerSlot(kTimeManager, time);
    time->RestartClocks();
    time->AdvanceFrame();
    time->AdvanceFrame();
    if (GetJobScheduler() == nullptr)
        CreateJobScheduler();
    return time;
}

// A system that keeps about `count` particles alive: lifetime 1 s, rate `count` per second, gravity, white to black
// over each particle's life.
ParticleSystem* MakeSystem(int count)
{
    GameObject* go = CreateGameObjectWithComponents("Bench", true, 0, {"Transform", "ParticleSystem"});
    ParticleSystem* system = static_cast<ParticleSystem*>(go->FindComponentByClass(kClassParticleSystem));
    system->GetSettings().randomSeed = 7;
    InitialModule& initial = system->GetInitialModule();
    initial.maxNumParticles = count * 2;
    initial.startLifetime.SetScalar(1.0f);
    initial.startSpeed.SetScalar(5.0f);
    initial.gravityModifier = 1.0f;
    system->GetEmissionModule().data.rate.SetScalar(float(count));
    ColorModule& color = system->GetColorModule();
    color.enabled = true;
    color.gradient.minMaxState = kMMGGradient;
    Gradient::ColorKey keys[2];
    keys[0].r = keys[0].g = keys[0].b = 1.0f;
    keys[1].time = 1.0f;
    Gradient::AlphaKey alpha[2];
    alpha[0].alpha = alpha[1].alpha = 1.0f;
    alpha[1].time = 1.0f;
    color.gradient.maxGradient.SetKeys(keys, 2, alpha, 2);
    system->Simulate(1.5f, true);
    system->Play();
    return system;
}

const Vector3f kMotionVelocity(0.5f, 0.0f, 0.0f);
const Vector3f kMotionForce(0.0f, 2.0f, 0.0f);
const float kMotionSpeedLimit = 6.0f;

void EnableMotionModules(ParticleSystem& system)
{
    VelocityModule& velocity = system.GetVelocityModule();
    velocity.enabled = true;
    velocity.x.SetScalar(kMotionVelocity.x);
    velocity.y.SetScalar(kMotionVelocity.y);
    velocity.z.SetScalar(kMotionVelocity.z);
    ForceModule& force = system.GetForceModule();
    force.enabled = true;
    force.x.SetScalar(kMotionForce.x);
    force.y.SetScalar(kMotionForce.y);
    force.z.SetScalar(kMotionForce.z);
    ClampVelocityModule& clamp = system.GetClampVelocityModule();
    clamp.enabled = true;
    clamp.magnitude.SetScalar(kMotionSpeedLimit);
    clamp.dampen = 0.5f;
}

// The plain loop: the same arrays and the same work, written directly.
struct PlainParticles
{
    std::vector<Vector3f> position, velocity;
    std::vector<float> lifetime, startLifetime;
    std::vector<uint32_t> color;
    std::vector<uint32_t> drawn;

    explicit PlainParticles(int n)
        : position(size_t(n)), velocity(size_t(n)), lifetime(size_t(n)), startLifetime(size_t(n)), color(size_t(n)),
          drawn(size_t(n))
    {
        for (int i = 0; i < n; ++i)
        {
            velocity[size_t(i)] = Vector3f(0.1f * float(i % 7), 5.0f, 0.0f);
            startLifetime[size_t(i)] = 1.0f;
            lifetime[size_t(i)] = float(i) / float(n);
            color[size_t(i)] = 0xFFFFFFFFu;
        }
    }
    void Frame(float dt, bool motion = false)
    {
        const Vector3f g = Vector3f(0, -9.81f, 0) * dt;
        size_t n = position.size();
        for (size_t i = 0; i < n; ++i)
            velocity[i] += g;
        if (motion)
        {
            // Constant velocity over life, constant force, and half the excess over the speed limit removed.
            const Vector3f f = kMotionForce * dt;
            for (size_t i = 0; i < n; ++i)
            {
                velocity[i] += f;
                const Vector3f v = velocity[i] + kMotionVelocity;
                float s = Magnitude(v);
                if (s > kMotionSpeedLimit)
                {
                    const Vector3f d = v / s;
                    s = 0.5f * s + 0.5f * kMotionSpeedLimit;
                    velocity[i] = d * s - kMotionVelocity;
                }
            }
        }
        for (size_t i = 0; i < n;)
        {
            lifetime[i] -= dt;
            if (lifetime[i] < 0.0f)
            {
                // Reborn in place, as the engine's emission keeps the count steady.
                position[i] = Vector3f(0, 0, 0);
                velocity[i] = Vector3f(0, 5, 0);
                lifetime[i] += startLifetime[i];
            }
            ++i;
        }
        const Vector3f extra = motion ? kMotionVelocity : Vector3f(0, 0, 0);
        for (size_t i = 0; i < n; ++i)
            position[i] += (velocity[i] + extra) * dt;
        for (size_t i = 0; i < n; ++i)
        {
            const float t = (startLifetime[i] - lifetime[i]) / startLifetime[i];
            const uint32_t grey = uint32_t((1.0f - t) * 255.0f);
            const uint32_t c = color[i];
            const uint32_t r = (((grey + 1) * (c & 0xFF)) >> 8);
            drawn[i] = r | (r << 8) | (r << 16) | (c & 0xFF000000u);
        }
    }
};

template <class F> double CpuSecondsPerPass(F&& pass, int repeats)
{
    const auto start = ThreadCpuClock::now();
    for (int r = 0; r < repeats; ++r)
        pass();
    return std::chrono::duration<double>(ThreadCpuClock::now() - start).count() / repeats;
}

void BM_ParticleFrame(benchmark::State& state)
{
    StartEngine();
    const bool motion = state.range(0) != 0;
    ParticleSystem* system = MakeSystem(kParticles);
    if (motion)
        EnableMotionModules(*system);
    std::vector<ColorRGBA32> colors(size_t(kParticles) * 2);
    std::vector<float> sizes(size_t(kParticles) * 2);
    auto engine = [&] {
        system->PreUpdate(kFrame, false);
        system->Update(kFrame, false, 0);
        system->EndUpdate();
        system->ApplyRenderModules(colors.data(), sizes.data(), nullptr, 0, system->GetParticleCount());
        benchmark::DoNotOptimize(colors.data());
    };
    PlainParticles plain(int(system->GetParticleCount()));
    auto baseline = [&] {
        plain.Frame(kFrame, motion);
        benchmark::DoNotOptimize(plain.drawn.data());
    };
    const double baselineSeconds = CpuSecondsPerPass(baseline, 50);
    double engineSeconds = 0.0;
    int64_t passes = 0;
    for (auto _ : state)
    {
        engineSeconds += CpuSecondsPerPass(engine, 1);
        ++passes;
    }
    const double perPass = passes ? engineSeconds / double(passes) : 0.0;
    state.counters["particles"] = double(system->GetParticleCount());
    state.counters["ns_per_particle"] = perPass * 1e9 / double(system->GetParticleCount());
    state.counters["baseline_ns_per_particle"] = baselineSeconds * 1e9 / double(plain.position.size());
    state.counters["ratio_vs_baseline"] = perPass > 0.0 ? baselineSeconds / perPass : 0.0;
    DestroyGameObjectHierarchy(system->GetGameObject());
}
// 0: gravity, ageing and colour over life; 1: also velocity over life, force and the speed limit.
BENCHMARK(BM_ParticleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SixteenSystemsAsJobs(benchmark::State& state)
{
    TimeManager* time = StartEngine();
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 16; ++i)
        systems.push_back(MakeSystem(kParticles / 16));
    size_t total = 0;
    for (ParticleSystem* s : systems)
        total += s->GetParticleCount();
    // Wall time: the work runs on the scheduler's workers.
    double seconds = 0.0;
    int64_t passes = 0;
    for (auto _ : state)
    {
        s_Now += kFrame;
        time->AdvanceFrame();
        const auto start = std::chrono::steady_clock::now();
        ParticleSystem::BeginUpdateAll();
        ParticleSystem::EndUpdateAll();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++passes;
    }
    state.counters["particles"] = double(total);
    state.counters["ns_per_particle"] = passes ? seconds / double(passes) * 1e9 / double(total) : 0.0;
    for (ParticleSystem* s : systems)
        DestroyGameObjectHierarchy(s->GetGameObject());
}
BENCHMARK(BM_SixteenSystemsAsJobs)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
