// Particle collisions: the response at planes, world collisions through a stand-in raycast service, the collision
// messages and the sharing of the ray budget.
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/IMGUI/Tests/VirtualClock.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/Tests/ParticleCollisionProbe.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Boxes that answer the instance IDs of real components; records what each batch asked.
class ScriptedRaycast : public IRaycast
{
public:
    struct Box
    {
        Vector3f min, max;
        int collider, receiver;
    };
    struct Call
    {
        int firstParticle;
        int count;
        bool staticOnly;
    };
    std::vector<Box> boxes;
    std::vector<Call> calls;

    int BatchIntersect(const CollisionSegment* segments, int count, BatchedRaycastResult* results, uint32_t,
                       bool staticOnly) override
    {
        calls.push_back({count > 0 ? segments[0].particleIndex : -1, count, staticOnly});
        int found = 0;
        for (int i = 0; i < count; ++i)
        {
            float best = std::numeric_limits<float>::infinity();
            for (const Box& box : boxes)
            {
                float t;
                Vector3f normal;
                if (Hit(segments[i], box, t, normal) && t < best)
                {
                    best = t;
                    results[found].index = i;
                    results[found].hit.point = segments[i].start + (segments[i].end - segments[i].start) * t;
                    results[found].hit.normal = normal;
                    results[found].hit.colliderInstanceID = box.collider;
                    results[found].hit.rigidbodyOrColliderInstanceID = box.receiver;
                }
            }
            if (best < std::numeric_limits<float>::infinity())
                ++found;
        }
        return found;
    }
    bool Raycast(const Ray&, float, uint32_t, RaycastHitInfo&) override { return false; }

private:
    // Slab test of a segment entering the box from outside.
    static bool Hit(const CollisionSegment& s, const Box& box, float& t, Vector3f& normal)
    {
        const Vector3f d = s.end - s.start;
        float enter = 0.0f, leave = 1.0f;
        int axisIn = -1;
        for (int a = 0; a < 3; ++a)
        {
            if (d[a] == 0.0f)
            {
                if (s.start[a] < box.min[a] || s.start[a] > box.max[a])
                    return false;
                continue;
            }
            float t0 = (box.min[a] - s.start[a]) / d[a];
            float t1 = (box.max[a] - s.start[a]) / d[a];
            if (t0 > t1)
                std::swap(t0, t1);
            if (t0 > enter)
            {
                enter = t0;
                axisIn = a;
            }
            leave = std::min(leave, t1);
            if (enter > leave)
                return false;
        }
        if (axisIn < 0)
            return false;
        t = enter;
        normal = Vector3f(0.0f, 0.0f, 0.0f);
        normal[axisIn] = d[axisIn] > 0.0f ? -1.0f : 1.0f;
        return true;
    }
};

int QualityBudget100()
{
    return 100;
}

struct ParticleCollisionFixture : ::testing::Test
{
    VirtualClock clock{10.0};
    TimeManager* time = nullptr;
    // By instance ID: a test may destroy some of them.
    std::vector<int> objects;
    ScriptedRaycast raycast;

    void SetUp() override
    {
        time = CreateObjectFromCode<TimeManager>();
        time->RestartClocks();
        SetManagerSlot(kTimeManager, time);
        time->AdvanceFrame();
        time->AdvanceFrame();
        ParticleCollisionProbe::Heard().clear();
    }
    void TearDown() override
    {
        SetIRaycast(nullptr);
        ParticleSystem::SetRaycastBudgetSource(nullptr);
        for (int id : objects)
            if (GameObject* go = dynamic_cast<GameObject*>(FindLoadedObject(id)))
                DestroyGameObjectHierarchy(*go);
        SetManagerSlot(kTimeManager, nullptr);
        DeleteObjectNow(time);
    }
    GameObject* MakeObject(const char* name, const Vector3f& position, bool probe = false)
    {
        GameObject* go = CreateGameObjectWithComponents(name, true, 0, {"Transform"});
        go->GetTransform().SetPosition(position);
        if (probe)
        {
            std::string error;
            ProduceAndAddComponent(*go, kClassMonoBehaviour, nullptr, &error);
            EXPECT_EQ(error, "");
        }
        objects.push_back(go->GetInstanceID());
        return go;
    }
    // A playing system that emits nothing by itself, with collisions on.
    ParticleSystem* MakeSystem(const char* name, int type, bool probe = false)
    {
        GameObject* go = CreateGameObjectWithComponents(name, true, 0, {"Transform", "ParticleSystem"});
        objects.push_back(go->GetInstanceID());
        if (probe)
        {
            std::string error;
            ProduceAndAddComponent(*go, kClassMonoBehaviour, nullptr, &error);
            EXPECT_EQ(error, "");
        }
        ParticleSystem* system = static_cast<ParticleSystem*>(go->FindComponentByClass(kClassParticleSystem));
        system->Pause();
        system->Clear(true);
        system->GetStateForTests().needRestart = true;
        system->GetSettings().randomSeed = 7;
        system->GetInitialModule().startSpeed.SetScalar(0.0f);
        system->GetInitialModule().maxNumParticles = 100000;
        system->GetEmissionModule().data.rate.SetScalar(0.0f);
        system->GetCollisionModule().enabled = true;
        system->GetCollisionModule().type = type;
        return system;
    }
    static void Add(ParticleSystem& system, const Vector3f& position, const Vector3f& velocity, float life = 5.0f)
    {
        ParticleArrays& p = system.GetParticles();
        const size_t i = p.GetParticleCount();
        p.Resize(i + 1);
        p.position[i] = position;
        p.velocity[i] = velocity;
        p.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        p.rotation[i] = 0.0f;
        p.size[i] = 1.0f;
        p.color[i] = ColorRGBA32(255, 255, 255, 255);
        p.randomSeed[i] = uint32_t(i + 1);
        p.lifetime[i] = life;
        p.startLifetime[i] = life;
    }
    // One frame of the particle update through the player-loop steps.
    void Frame(float dt = 0.02f)
    {
        clock.Advance(dt);
        time->AdvanceFrame();
        ParticleSystem::BeginUpdateAll();
        ParticleSystem::EndUpdateAll();
    }
    // One step of dt for one system on the main thread.
    static void Step(ParticleSystem& system, float dt = 0.02f)
    {
        system.PreUpdate(dt, false);
        system.Update(dt, false, 0);
        system.EndUpdate();
    }
    int CountHeard(int receiver, int other) const
    {
        int n = 0;
        for (const ParticleCollisionProbe::Message& m : ParticleCollisionProbe::Heard())
            n += m.receiver == receiver && m.other == other ? 1 : 0;
        return n;
    }
};
} // namespace

TEST_F(ParticleCollisionFixture, PlaneResponseBouncesSlidesStopsAndKills)
{
    struct Case
    {
        const char* name;
        float bounce, dampen, energyLoss, minKillSpeed;
        Vector3f velocity;
        bool alive;
        Vector3f after; // velocity after the collision
    };
    const Case cases[] = {
        {"head-on, bounce 1", 1.0f, 0.0f, 0.0f, 0.0f, Vector3f(0, -10, 0), true, Vector3f(0, 10, 0)},
        {"bounce 0 slides", 0.0f, 0.0f, 0.0f, 0.0f, Vector3f(3, -10, 0), true, Vector3f(3, 0, 0)},
        {"bounce 2 doubles the normal part", 2.0f, 0.0f, 0.0f, 0.0f, Vector3f(3, -10, 0), true, Vector3f(3, 20, 0)},
        {"dampen 1 stops at the contact", 1.0f, 1.0f, 0.0f, 0.0f, Vector3f(0, -10, 0), true, Vector3f(0, 0, 0)},
        {"energy loss 1 kills", 1.0f, 0.0f, 1.0f, 0.0f, Vector3f(0, -10, 0), false, Vector3f()},
        {"slower than the kill speed", 1.0f, 0.5f, 0.0f, 6.0f, Vector3f(0, -10, 0), false, Vector3f()},
    };
    GameObject* plane = MakeObject("Plane", Vector3f(0, 0, 0));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleSystem* system = MakeSystem("Bouncer", CollisionModule::kPlanes);
        ParticleSystem* death = MakeSystem("Death", CollisionModule::kPlanes);
        ParticleSystem* hit = MakeSystem("Hit", CollisionModule::kPlanes);
        for (ParticleSystem* sub : {death, hit})
        {
            sub->GetCollisionModule().enabled = false;
            EmissionData& e = sub->GetEmissionModule().data;
            e.burstCount = 1;
            e.burstTime[0] = 0.0f;
            e.burstParticleCount[0] = 1;
        }
        CollisionModule& collision = system->GetCollisionModule();
        collision.planes[0] = PPtr<Transform>(&plane->GetTransform());
        collision.bounce = c.bounce;
        collision.dampen = c.dampen;
        collision.energyLossOnCollision = c.energyLoss;
        collision.minKillSpeed = c.minKillSpeed;
        SubModule& subs = system->GetSubModule();
        subs.enabled = true;
        subs.subEmitterDeath = PPtr<ParticleSystem>(death);
        subs.subEmitterCollision = PPtr<ParticleSystem>(hit);
        system->Play();
        Add(*system, Vector3f(0, 0.1f, 0), c.velocity);
        // 0.02 s takes the particle 0.2 down, 0.1 below the plane.
        Step(*system);
        const bool expectAlive = c.alive;
        ASSERT_EQ(system->GetParticleCount(), expectAlive ? 1u : 0u);
        EXPECT_EQ(death->GetParticleCount(), expectAlive ? 0u : 1u);
        EXPECT_EQ(hit->GetParticleCount(), 1u) << "the collision sub-emitter fires at every collision";
        if (!expectAlive)
            continue;
        const ParticleArrays& p = system->GetParticles();
        EXPECT_NEAR(p.velocity[0].x, c.after.x, 1e-4f);
        EXPECT_NEAR(p.velocity[0].y, c.after.y, 1e-4f);
        EXPECT_NEAR(p.velocity[0].z, c.after.z, 1e-4f);
        // The contact is where the particle is exactly the radius in front of the plane.
        const float contact = 0.01f;
        if (c.dampen == 1.0f)
            EXPECT_NEAR(p.position[0].y, contact, 1e-5f);
        else if (c.bounce == 1.0f)
            EXPECT_NEAR(p.position[0].y, contact + 0.11f, 1e-5f) << "mirrored about the contact";
        EXPECT_GE(p.position[0].y, contact - 1e-5f);
    }
}

TEST_F(ParticleCollisionFixture, PlanesTakeTheFirstPlaneInContactAndLeaveRestingParticles)
{
    GameObject* floor = MakeObject("Floor", Vector3f(0, 0, 0));
    GameObject* tilted = MakeObject("Wall", Vector3f(0, 0, 0));
    tilted->GetTransform().SetRotation(Quaternionf(0.0f, 0.0f, std::sqrt(0.5f), std::sqrt(0.5f))); // up -> -x
    ParticleSystem* system = MakeSystem("Planes", CollisionModule::kPlanes);
    CollisionModule& collision = system->GetCollisionModule();
    collision.planes[1] = PPtr<Transform>(&floor->GetTransform());
    collision.planes[3] = PPtr<Transform>(&tilted->GetTransform());
    collision.planes[4] = PPtr<Transform>::FromInstanceID(123456789); // resolves to nothing: skipped
    collision.collisionMessages = true;
    system->Play();
    // Below the floor and beyond the wall at once: the floor (the earlier reference) answers.
    Add(*system, Vector3f(0.05f, 0.1f, 0), Vector3f(5, -10, 0));
    // Exactly the radius above the floor, at rest: not moved.
    Add(*system, Vector3f(-5, 0.01f, 0), Vector3f(0, 0, 0));
    Step(*system);
    const ParticleArrays& p = system->GetParticles();
    ASSERT_EQ(p.GetParticleCount(), 2u);
    EXPECT_NEAR(p.velocity[0].x, 5.0f, 1e-4f);
    EXPECT_NEAR(p.velocity[0].y, 10.0f, 1e-4f);
    EXPECT_EQ(p.position[1], Vector3f(-5, 0.01f, 0));
    EXPECT_EQ(p.velocity[1], Vector3f(0, 0, 0));
    // Plane hits never record events.
    EXPECT_TRUE(p.collisionEvents.GetFilling().empty());
    EXPECT_TRUE(p.collisionEvents.GetDelivered().empty());
}

TEST_F(ParticleCollisionFixture, WorldHitsSendOneMessagePairPerReceiver)
{
    SetIRaycast(&raycast);
    // Made first, the doomed receiver sorts before the others.
    GameObject* doomed = MakeObject("Doomed", Vector3f(0, 0, 0), true);
    GameObject* wall = MakeObject("Wall", Vector3f(0, 0, 0), true);
    GameObject* body = MakeObject("Body", Vector3f(0, 0, 0), true);
    Component* wallCollider = wall->FindComponentByClass(kClassMonoBehaviour);
    Component* bodyA = body->FindComponentByClass(kClassMonoBehaviour);
    Component* bodyB = &body->GetTransform();
    // Wall: a box at x in [1, 2]. Body: two colliders at y = 10 and y = 20 on one receiver. Doomed: z = 10.
    raycast.boxes = {{Vector3f(1, -5, -5), Vector3f(2, 5, 5), wallCollider->GetInstanceID(), wallCollider->GetInstanceID()},
                     {Vector3f(1, 9, -1), Vector3f(2, 11, 1), bodyA->GetInstanceID(), bodyB->GetInstanceID()},
                     {Vector3f(1, 19, -1), Vector3f(2, 21, 1), bodyB->GetInstanceID(), bodyB->GetInstanceID()},
                     {Vector3f(1, -1, 9), Vector3f(2, 1, 11), doomed->GetTransform().GetInstanceID(),
                      doomed->GetTransform().GetInstanceID()}};
    ParticleSystem* system = MakeSystem("Spray", CollisionModule::kWorld, true);
    system->GetCollisionModule().collisionMessages = true;
    system->GetCollisionModule().dampen = 0.0f;
    system->Play();
    for (int i = 0; i < 50; ++i)
        Add(*system, Vector3f(0.9f, -4.0f + 0.15f * float(i), 0), Vector3f(10, 0, 0));
    Add(*system, Vector3f(0.9f, 10, 0), Vector3f(10, 0, 0));
    Add(*system, Vector3f(0.9f, 20, 0), Vector3f(10, 0, 0));
    Add(*system, Vector3f(0.9f, 0, 10), Vector3f(10, 0, 0));
    const int own = system->GetGameObjectPtr()->GetInstanceID();

    clock.Advance(0.02);
    time->AdvanceFrame();
    ParticleSystem::BeginUpdateAll();
    // The receiver goes before the end of the frame: it gets nothing, and the others still do.
    DestroyGameObjectHierarchy(*doomed);
    ParticleSystem::EndUpdateAll();

    const ParticleArrays& p = system->GetParticles();
    ASSERT_EQ(p.GetParticleCount(), 53u);
    for (size_t i = 0; i < p.GetParticleCount(); ++i)
    {
        EXPECT_NEAR(p.velocity[i].x, -10.0f, 1e-4f) << i;
        EXPECT_LT(p.position[i].x, 1.0f) << i;
    }
    EXPECT_EQ(CountHeard(own, wall->GetInstanceID()), 1);
    EXPECT_EQ(CountHeard(wall->GetInstanceID(), own), 1);
    EXPECT_EQ(CountHeard(own, body->GetInstanceID()), 1) << "two colliders of one body share a pair";
    EXPECT_EQ(CountHeard(body->GetInstanceID(), own), 1);
    EXPECT_EQ(ParticleCollisionProbe::Heard().size(), 4u);
    // The delivered buffer holds the frame's events, grouped by receiver.
    const dynamic_array<CollisionEventRecord>& events = p.collisionEvents.GetDelivered();
    ASSERT_EQ(events.size(), 53u);
    for (size_t i = 1; i < events.size(); ++i)
        EXPECT_LE(events[i - 1].receiverInstanceID, events[i].receiverInstanceID);
    EXPECT_NEAR(events[0].intersection.x, 1.0f, 1e-4f);
    EXPECT_EQ(events[0].velocity, Vector3f(10, 0, 0));

    // Without messages nothing is swapped or sent.
    ParticleCollisionProbe::Heard().clear();
    system->GetCollisionModule().collisionMessages = false;
    Frame();
    EXPECT_TRUE(ParticleCollisionProbe::Heard().empty());
    EXPECT_TRUE(p.collisionEvents.GetDelivered().empty() && p.collisionEvents.GetFilling().empty());
}

TEST_F(ParticleCollisionFixture, WorldCollisionInLocalSpaceConvertsSegmentsAndHits)
{
    SetIRaycast(&raycast);
    GameObject* wall = MakeObject("Wall", Vector3f(0, 0, 0));
    const int id = wall->GetTransform().GetInstanceID();
    raycast.boxes = {{Vector3f(11, -5, -5), Vector3f(12, 5, 5), id, id}};
    ParticleSystem* system = MakeSystem("Local", CollisionModule::kWorld);
    system->GetGameObjectPtr()->GetTransform().SetPosition(Vector3f(10, 0, 0));
    system->GetSettings().moveWithTransform = true;
    system->Play();
    Add(*system, Vector3f(0.9f, 0, 0), Vector3f(10, 0, 0));
    Step(*system);
    const ParticleArrays& p = system->GetParticles();
    ASSERT_EQ(p.GetParticleCount(), 1u);
    EXPECT_NEAR(p.velocity[0].x, -10.0f, 1e-4f);
    EXPECT_NEAR(p.position[0].x, 0.9f - 2e-5f, 1e-4f);
    // Without a raycast service world collision does nothing.
    SetIRaycast(nullptr);
    Add(*system, Vector3f(0.9f, 0, 0), Vector3f(10, 0, 0));
    Step(*system);
    EXPECT_NEAR(p.velocity[1].x, 10.0f, 1e-4f);
}

TEST_F(ParticleCollisionFixture, RayBudgetIsSharedByQualityAndFrame)
{
    SetIRaycast(&raycast);
    ParticleSystem::SetRaycastBudgetSource(&QualityBudget100);
    ParticleSystem* a = MakeSystem("A", CollisionModule::kWorld);
    ParticleSystem* b = MakeSystem("B", CollisionModule::kWorld);
    ParticleSystem* exact = MakeSystem("Exact", CollisionModule::kWorld);
    ParticleSystem* slow = MakeSystem("Slow", CollisionModule::kWorld);
    a->GetCollisionModule().quality = 1;
    b->GetCollisionModule().quality = 1;
    slow->GetCollisionModule().quality = 2;
    for (ParticleSystem* system : {a, b, exact, slow})
    {
        system->Play();
        for (int i = 0; i < (system == exact ? 300 : 80); ++i)
            Add(*system, Vector3f(0, 0, float(i)), Vector3f(0, 1, 0), 100.0f);
    }
    std::vector<int> slowFrames;
    for (int frame = 1; frame <= 10; ++frame)
    {
        Frame();
        if (slow->GetRayBudget() > 0)
            slowFrames.push_back(frame);
        if (frame == 1)
        {
            EXPECT_EQ(a->GetRayBudget(), 50);
            EXPECT_EQ(b->GetRayBudget(), 50);
            EXPECT_EQ(exact->GetRayBudget(), 300) << "quality 0 casts one ray per particle";
        }
    }
    EXPECT_EQ(slowFrames, (std::vector<int>{5, 10})) << "quality 2 casts every fifth frame";
    // Quality 1 rays go to static colliders only; quality 0 rays to all.
    bool sawStatic = false, sawAll = false;
    for (const ScriptedRaycast::Call& call : raycast.calls)
        (call.staticOnly ? sawStatic : sawAll) = true;
    EXPECT_TRUE(sawStatic && sawAll);
}

TEST_F(ParticleCollisionFixture, CachedModeCastsSuccessiveWindowsAndReusesPlanes)
{
    SetIRaycast(&raycast);
    ParticleSystem::SetRaycastBudgetSource(&QualityBudget100);
    GameObject* floor = MakeObject("Floor", Vector3f(0, 0, 0));
    const int id = floor->GetTransform().GetInstanceID();
    raycast.boxes = {{Vector3f(-100, -10, -100), Vector3f(100, 0, 100), id, id}};
    ParticleSystem* system = MakeSystem("Rain", CollisionModule::kWorld);
    CollisionModule& collision = system->GetCollisionModule();
    collision.quality = 1;
    collision.voxelSize = 0.5f;
    system->Play();
    // 250 particles falling slowly onto the floor, in one voxel column each pair.
    for (int i = 0; i < 250; ++i)
        Add(*system, Vector3f(0.1f + 0.5f * float(i % 125), 1.5f, 0.1f), Vector3f(0, -1, 0), 100.0f);
    std::vector<int> firsts;
    for (int frame = 0; frame < 4; ++frame)
    {
        raycast.calls.clear();
        Frame();
        ASSERT_EQ(raycast.calls.size(), 1u);
        EXPECT_TRUE(raycast.calls[0].staticOnly);
        firsts.push_back(raycast.calls[0].firstParticle);
    }
    EXPECT_EQ(firsts, (std::vector<int>{0, 100, 200, 0}));
    // The long rays (4 voxels) found the floor for every column: the cache holds it.
    EXPECT_FALSE(collision.GetPlaneCache().empty());
    // Let them fall onto the floor (1.5 at 1 per second): every particle, raycast in its frame or not, bounces
    // off the plane and none passes through.
    for (int frame = 0; frame < 100; ++frame)
        Frame();
    const ParticleArrays& p = system->GetParticles();
    ASSERT_EQ(p.GetParticleCount(), 250u);
    for (size_t i = 0; i < p.GetParticleCount(); ++i)
    {
        EXPECT_GE(p.position[i].y, -1e-3f) << i;
        EXPECT_NEAR(p.velocity[i].y, 1.0f, 1e-4f) << i;
    }
}
