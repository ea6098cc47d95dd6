// The closed-form mode: systems whose particles move in closed form stop updating while their renderer is
// invisible and come back rebuilt where a full simulation would have them.
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/IMGUI/Tests/VirtualClock.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Scene/GameObjectUtility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
class ProceduralGravity : public IPhysics
{
public:
    void SetRigidbodyState(Object*, const RigidbodyState&) override {}
    void GetRigidbodyState(Object*, RigidbodyState&) override {}
    Vector3f GetRigidbodyVelocity(Object*) override { return Vector3f(0, 0, 0); }
    Vector3f GetGravity() override { return Vector3f(0.0f, -9.81f, 0.0f); }
    void SetCapsuleHeight(Object*, float) override {}
    void* ConvertContactToScript(Collision*) override { return nullptr; }
    int GetColliderMaterial(Object*) override { return 0; }
};

struct ProceduralFixture : ::testing::Test
{
    VirtualClock clock{10.0};
    TimeManager* time = nullptr;
    ProceduralGravity gravity;
    std::vector<GameObject*> objects;

    void SetUp() override
    {
        time = CreateObjectFromCode<TimeManager>();
        time->RestartClocks();
        SetManagerSlot(kTimeManager, time);
        time->AdvanceFrame();
        time->AdvanceFrame();
        SetIPhysics(&gravity);
    }
    void TearDown() override
    {
        SetIPhysics(nullptr);
        for (GameObject* go : objects)
            DestroyGameObjectHierarchy(*go);
        Renderer::UpdatePendingRenderers();
        SetManagerSlot(kTimeManager, nullptr);
        DeleteObjectNow(time);
    }
    // A local-space system: particles from the origin along +z at 3 per second, 20 a second, living 2 seconds,
    // under gravity; its renderer is in the renderer scene.
    ParticleSystem* MakeSystem(const char* name)
    {
        GameObject* go = CreateGameObjectWithComponents(name, true, 0, {"Transform", "ParticleSystem"});
        objects.push_back(go);
        ParticleSystem* system = static_cast<ParticleSystem*>(go->FindComponentByClass(kClassParticleSystem));
        system->Pause();
        system->Clear(true);
        system->GetStateForTests().needRestart = true;
        system->GetSettings().randomSeed = 11;
        system->GetSettings().lengthInSec = 3.0f;
        system->GetShapeModule().enabled = false;
        InitialModule& initial = system->GetInitialModule();
        initial.startSpeed.SetScalar(3.0f);
        initial.startLifetime.SetScalar(2.0f);
        initial.gravityModifier = 1.0f;
        system->GetEmissionModule().data.rate.SetScalar(20.0f);
        Renderer::UpdatePendingRenderers();
        EXPECT_NE(RendererOf(*system).GetSceneHandle(), -1);
        return system;
    }
    static ParticleSystemRenderer& RendererOf(ParticleSystem& system)
    {
        return *static_cast<ParticleSystemRenderer*>(
            system.GetGameObjectPtr()->FindComponentByClass(kClassParticleSystemRenderer));
    }
    void Frame(float dt = 1.0f / 60.0f)
    {
        clock.Advance(dt);
        time->AdvanceFrame();
        ParticleSystem::BeginUpdateAll();
        ParticleSystem::EndUpdateAll();
    }
    // Every particle must lie where its age puts it: p = (0, 0, 3a) + g a^2 / 2.
    static void ExpectOnTheClosedForm(const ParticleSystem& system, float tolerance)
    {
        const ParticleArrays& p = system.GetParticles();
        for (size_t i = 0; i < p.GetParticleCount(); ++i)
        {
            const float a = p.startLifetime[i] - p.lifetime[i];
            EXPECT_NEAR(p.position[i].z, 3.0f * a, tolerance) << i;
            EXPECT_NEAR(p.position[i].y, -9.81f * 0.5f * a * a, tolerance) << i;
            EXPECT_NEAR(p.velocity[i].y, -9.81f * a, 10.0f * tolerance) << i;
        }
    }
    static std::vector<float> Ages(const ParticleSystem& system)
    {
        const ParticleArrays& p = system.GetParticles();
        std::vector<float> ages;
        for (size_t i = 0; i < p.GetParticleCount(); ++i)
            ages.push_back(p.startLifetime[i] - p.lifetime[i]);
        std::sort(ages.begin(), ages.end());
        return ages;
    }
};
} // namespace

TEST_F(ProceduralFixture, CulledWhileInvisibleAndRebuiltWhereAFullSimulationPutsThem)
{
    // One cycle of 10.5 s: after 1 s in view and 10 s out of it, emission has stopped half a second ago.
    ParticleSystem* culled = MakeSystem("Culled");
    ParticleSystem* reference = MakeSystem("Reference");
    for (ParticleSystem* system : {culled, reference})
    {
        system->GetSettings().looping = false;
        system->GetSettings().lengthInSec = 10.5f;
    }
    ASSERT_TRUE(culled->UsesProcedural());
    culled->Play();
    reference->Play();
    for (int frame = 0; frame < 60; ++frame)
        Frame();
    ASSERT_GT(culled->GetParticleCount(), 15u);

    RendererOf(*culled).RendererBecameInvisible();
    EXPECT_TRUE(culled->IsCulled());
    EXPECT_EQ(culled->GetParticleCount(), 0u);
    EXPECT_EQ(culled->GetActiveIndex(), -1);
    // Ten seconds out of view: no update at all.
    for (int frame = 0; frame < 600; ++frame)
        Frame();
    EXPECT_EQ(culled->GetParticleCount(), 0u);
    EXPECT_EQ(culled->GetActiveIndex(), -1);

    RendererOf(*culled).RendererBecameVisible();
    EXPECT_FALSE(culled->IsCulled());
    EXPECT_TRUE(culled->IsPlaying());
    EXPECT_GE(culled->GetActiveIndex(), 0);
    // The same particles by age as the system that kept stepping (its emission placed in frames, the rebuild's
    // in fixed steps of 0.02 s): born between 9 s and 10.5 s, none younger than half a second.
    const std::vector<float> rebuilt = Ages(*culled), stepped = Ages(*reference);
    ASSERT_NEAR(double(rebuilt.size()), 30.0, 2.0);
    ASSERT_NEAR(double(rebuilt.size()), double(stepped.size()), 1.0);
    EXPECT_GT(rebuilt.front(), 0.45f);
    EXPECT_GT(stepped.front(), 0.45f);
    for (size_t i = 0; i < std::min(rebuilt.size(), stepped.size()); ++i)
        EXPECT_NEAR(rebuilt[i], stepped[i], 0.1f) << i;
    ExpectOnTheClosedForm(*culled, 1e-3f);
    // Stepping under gravity drifts from the closed form by about g x age x step / 2.
    ExpectOnTheClosedForm(*reference, 0.2f);
    // It plays on from there.
    Frame();
    EXPECT_TRUE(culled->IsPlaying());
    ExpectOnTheClosedForm(*culled, 0.01f);
    // The analytic bounds hold every particle.
    const ParticleRuntimeState& state = culled->GetState();
    for (size_t i = 0; i < culled->GetParticleCount(); ++i)
    {
        const Vector3f& p = culled->GetParticles().position[i];
        EXPECT_TRUE(p.x >= state.boundsMin.x && p.y >= state.boundsMin.y && p.z >= state.boundsMin.z) << i;
        EXPECT_TRUE(p.x <= state.boundsMax.x && p.y <= state.boundsMax.y && p.z <= state.boundsMax.z) << i;
    }
}

TEST_F(ProceduralFixture, SystemsWithoutAClosedFormKeepUpdatingWhileInvisible)
{
    struct Case
    {
        const char* name;
        void (*setUp)(ParticleSystem&);
    };
    const Case cases[] = {
        {"world space", [](ParticleSystem& s) { s.GetSettings().moveWithTransform = false; }},
        {"stretched", [](ParticleSystem& s) { ProceduralFixture::RendererOf(s).GetQuadSettings().renderMode = 1; }},
        {"colliding", [](ParticleSystem& s) { s.GetCollisionModule().enabled = true; }},
        {"random lifetime",
         [](ParticleSystem& s) { s.GetInitialModule().startLifetime.minMaxState = kMMCTwoConstants; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleSystem* system = MakeSystem(c.name);
        c.setUp(*system);
        EXPECT_FALSE(system->UsesProcedural());
        system->Play();
        for (int frame = 0; frame < 10; ++frame)
            Frame();
        const size_t before = system->GetParticleCount();
        RendererOf(*system).RendererBecameInvisible();
        EXPECT_FALSE(system->IsCulled());
        for (int frame = 0; frame < 10; ++frame)
            Frame();
        EXPECT_GT(system->GetParticleCount(), before);
        RendererOf(*system).RendererBecameVisible();
    }
}

TEST_F(ProceduralFixture, ReplayRecordsStayWithinTheCapAndDeadRecordsAreDropped)
{
    ParticleSystem* system = MakeSystem("Capped");
    system->GetInitialModule().maxNumParticles = 7;
    system->Simulate(1.0f, true);
    EXPECT_EQ(system->GetParticleCount(), 7u);
    int recorded = 0;
    for (const EmitReplayRecord& record : system->GetState().emitReplay)
        recorded += record.count;
    EXPECT_EQ(recorded, 7);

    system->GetInitialModule().maxNumParticles = 1000;
    // Ten seconds of a two-second life: only the steps of the last two seconds keep a record.
    system->Simulate(10.0f, true);
    EXPECT_NEAR(double(system->GetParticleCount()), 40.0, 2.0);
    EXPECT_LE(system->GetState().emitReplay.size(), size_t(2.0f / 0.02f) + 2);
    for (const EmitReplayRecord& record : system->GetState().emitReplay)
        EXPECT_LE(record.age, 2.0f + 0.02f);
    ExpectOnTheClosedForm(*system, 1e-3f);
}
