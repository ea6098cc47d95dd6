// Sub-emitters: systems that emit along the life of another system's particles, or when they die.
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/IMGUI/Tests/VirtualClock.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Scene/GameObjectUtility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// A parent and a sub system on their own game objects, on the clock of a player at 60 frames a second.
struct SubEmitterFixture : ::testing::Test
{
    VirtualClock clock{10.0};
    TimeManager* time = nullptr;
    std::vector<GameObject*> objects;

    void SetUp() override
    {
        time = CreateObjectFromCode<TimeManager>();
        time->RestartClocks();
        SetManagerSlot(kTimeManager, time);
        time->AdvanceFrame();
        time->AdvanceFrame();
    }
    void TearDown() override
    {
        for (GameObject* go : objects)
            DestroyGameObjectHierarchy(*go);
        SetManagerSlot(kTimeManager, nullptr);
        DeleteObjectNow(time);
    }
    // A stopped system without continuous emission.
    ParticleSystem* MakeSystem(const char* name)
    {
        GameObject* go = CreateGameObjectWithComponents(name, true, 0, {"Transform", "ParticleSystem"});
        objects.push_back(go);
        ParticleSystem* system = static_cast<ParticleSystem*>(go->FindComponentByClass(kClassParticleSystem));
        system->Pause();
        system->Clear(true);
        system->GetStateForTests().needRestart = true;
        system->GetSettings().randomSeed = 7;
        system->GetInitialModule().startSpeed.SetScalar(0.0f);
        system->GetInitialModule().maxNumParticles = 100000;
        system->GetEmissionModule().data.rate.SetScalar(0.0f);
        return system;
    }
    static void Burst(ParticleSystem& system, int count)
    {
        EmissionData& e = system.GetEmissionModule().data;
        e.burstCount = 1;
        e.burstTime[0] = 0.0f;
        e.burstParticleCount[0] = uint16_t(count);
    }
    void Frame()
    {
        clock.Advance(1.0 / 60.0);
        time->AdvanceFrame();
        ParticleSystem::BeginUpdateAll();
        ParticleSystem::EndUpdateAll();
    }
};
} // namespace

TEST_F(SubEmitterFixture, DeathBurstFiresOncePerDyingParticleAndTheSubSystemStopsAfterward)
{
    ParticleSystem* parent = MakeSystem("Parent");
    ParticleSystem* sub = MakeSystem("Sub");
    Burst(*parent, 5);
    parent->GetInitialModule().startLifetime.SetScalar(0.5f);
    Burst(*sub, 3);
    sub->GetInitialModule().startLifetime.SetScalar(0.25f);
    SubModule& module = parent->GetSubModule();
    module.enabled = true;
    module.subEmitterDeath = PPtr<ParticleSystem>(sub);
    parent->Play();
    sub->Play(); // a sub-emitter never plays by itself
    Frame();
    ASSERT_EQ(5u, parent->GetParticleCount());
    for (int frame = 0; frame < 60 && parent->GetParticleCount() > 0; ++frame)
    {
        Frame();
        EXPECT_EQ(0u, sub->GetParticleCount() % 3);
    }
    ASSERT_EQ(0u, parent->GetParticleCount());
    EXPECT_EQ(15u, sub->GetParticleCount()); // 3 for each of the 5 deaths, once
    EXPECT_TRUE(sub->IsPlaying());
    EXPECT_TRUE(sub->GetState().stopEmitting);
    for (int k = 0; k < 30; ++k)
        Frame();
    EXPECT_EQ(0u, sub->GetParticleCount());
    EXPECT_TRUE(sub->IsStopped());
}

TEST_F(SubEmitterFixture, DelayedBirthSubEmitterEmitsFromParentsAgedOneToThree)
{
    ParticleSystem* parent = MakeSystem("Parent");
    ParticleSystem* sub = MakeSystem("Sub");
    Burst(*parent, 1);
    parent->GetInitialModule().startLifetime.SetScalar(5.0f);
    sub->GetSettings().looping = false;
    sub->GetSettings().startDelay = 1.0f;
    sub->GetSettings().lengthInSec = 2.0f;
    sub->GetEmissionModule().data.rate.SetScalar(10.0f);
    sub->GetInitialModule().startLifetime.SetScalar(10.0f);
    sub->GetShapeModule().enabled = false;
    parent->GetShapeModule().enabled = false;
    SubModule& module = parent->GetSubModule();
    module.enabled = true;
    module.subEmitterBirth1 = PPtr<ParticleSystem>(sub); // only the second reference: the first birth slot
    parent->Play();
    size_t atOne = 0, atThree = 0;
    for (int frame = 1; frame <= 270; ++frame)
    {
        Frame();
        if (frame == 57) // parent aged 0.95 s
            atOne = sub->GetParticleCount();
        if (frame == 186) // 3.1 s
            atThree = sub->GetParticleCount();
    }
    EXPECT_EQ(0u, atOne);
    EXPECT_NEAR(20.0, double(atThree), 2.0); // 10 a second for 2 s
    EXPECT_EQ(atThree, sub->GetParticleCount()); // nothing after the sub-emitter's cycle
    ASSERT_EQ(1u, parent->GetParticleCount());
    // The sub particles left from where the parent particle was (the origin: it does not move).
    for (size_t i = 0; i < sub->GetParticleCount(); ++i)
        EXPECT_NEAR(0.0f, Magnitude(sub->GetParticles().position[i]), 1e-4f);
}

TEST_F(SubEmitterFixture, LifetimesThroughSubEmittersStopAtASystemAlreadyOnTheChain)
{
    ParticleSystem* a = MakeSystem("A");
    ParticleSystem* b = MakeSystem("B");
    a->GetInitialModule().startLifetime.SetScalar(1.0f);
    b->GetInitialModule().startLifetime.SetScalar(2.0f);
    a->GetSubModule().enabled = b->GetSubModule().enabled = true;
    a->GetSubModule().subEmitterDeath = PPtr<ParticleSystem>(b);
    b->GetSubModule().subEmitterBirth = PPtr<ParticleSystem>(a);
    EXPECT_FLOAT_EQ(3.0f, a->MaxLifetimeWithSubEmitters(1.0f));
    EXPECT_FLOAT_EQ(3.0f, b->MaxLifetimeWithSubEmitters(2.0f));
    EXPECT_EQ(1, a->GetSubModule().CountSubEmitters(SubModule::kDeath));
    EXPECT_EQ(0, a->GetSubModule().CountSubEmitters(3));
    // Simulating the chain finishes and gives particles through the sub-emitter.
    Burst(*a, 2);
    a->Simulate(0.5f, true);
    EXPECT_TRUE(a->GetParticleCount() > 0 || b->GetParticleCount() > 0);
}
