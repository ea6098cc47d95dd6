// Particle systems colliding with the scene's colliders through the physics module's raycast service.
#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"

#include "Runtime/IMGUI/Tests/VirtualClock.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Particles/ParticleSystem.h"

using namespace physicstest;

namespace
{
class ParticleWorldCollision : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        m_Time = CreateObjectFromCode<TimeManager>();
        m_Time->RestartClocks();
        SetManagerSlot(kTimeManager, m_Time);
        m_Time->AdvanceFrame();
        m_Time->AdvanceFrame();
    }
    void TearDown() override
    {
        PhysicsTest::TearDown();
        SetManagerSlot(kTimeManager, nullptr);
        DeleteObjectNow(m_Time);
    }
    void Frame()
    {
        m_Clock.Advance(0.02);
        m_Time->AdvanceFrame();
        ParticleSystem::BeginUpdateAll();
        ParticleSystem::EndUpdateAll();
    }
    VirtualClock m_Clock{10.0};
    TimeManager* m_Time = nullptr;
};
} // namespace

TEST_F(ParticleWorldCollision, ParticlesBounceOffABoxColliderAndBothSidesHearIt)
{
    // A wall whose near face is at x = 2, with a script on it.
    GameObject* wall = Make("Wall", {"BoxCollider", "Probe"}, Vector3f(2.5f, 0, 0));
    wall->GetComponent<BoxCollider>().SetSize(Vector3f(1, 10, 10));
    GameObject* emitter = Make("Emitter", {"ParticleSystem", "Probe"}, Vector3f(0, 0, 0));
    ParticleSystem& system = emitter->GetComponent<ParticleSystem>();
    system.Pause();
    system.Clear(true);
    system.GetStateForTests().needRestart = true;
    system.GetSettings().randomSeed = 3;
    // 20 particles at once at the origin, flying along +x at 10 per second (the default cone points along +z:
    // the emitter is turned to face +x).
    emitter->GetTransform().SetRotation(Quaternionf(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)));
    system.GetShapeModule().enabled = false;
    system.GetInitialModule().startSpeed.SetScalar(10.0f);
    system.GetInitialModule().startLifetime.SetScalar(5.0f);
    EmissionData& emission = system.GetEmissionModule().data;
    emission.rate.SetScalar(0.0f);
    emission.burstCount = 1;
    emission.burstTime[0] = 0.0f;
    emission.burstParticleCount[0] = 20;
    CollisionModule& collision = system.GetCollisionModule();
    collision.enabled = true;
    collision.type = CollisionModule::kWorld;
    collision.collisionMessages = true;
    system.Play();

    int frame = 0;
    for (; frame < 30 && Count("OnParticleCollision") == 0; ++frame)
        Frame();
    ASSERT_EQ(Count("OnParticleCollision"), 2) << "one message to each side for the whole burst";
    EXPECT_EQ(Count("OnParticleCollision", wall->GetInstanceID()), 1);
    EXPECT_EQ(Count("OnParticleCollision", emitter->GetInstanceID()), 1);
    for (const Heard& heard : Log())
        EXPECT_EQ(heard.about, heard.receiver == wall->GetInstanceID() ? emitter->GetInstanceID()
                                                                         : wall->GetInstanceID());
    const ParticleArrays& particles = system.GetParticles();
    ASSERT_EQ(particles.GetParticleCount(), 20u);
    // About 0.2 s to reach the face at x = 2; every particle is back in front of it, flying away.
    EXPECT_GE(frame, 9);
    for (size_t i = 0; i < particles.GetParticleCount(); ++i)
    {
        const Vector3f world = emitter->GetTransform().TransformPoint(particles.position[i]);
        const Vector3f velocity = emitter->GetTransform().TransformDirection(particles.velocity[i]);
        EXPECT_LT(world.x, 2.0f) << i;
        EXPECT_NEAR(velocity.x, -10.0f, 1e-3f) << i;
    }
}
