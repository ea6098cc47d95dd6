#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/Cameras/RendererScene.h"
#include "Runtime/IMGUI/Tests/VirtualClock.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Meshes/Renderers/MeshFilter.h"
#include "Runtime/Particles/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/Particles/Legacy/MeshParticleEmitter.h"
#include "Runtime/Particles/Legacy/ParticleAnimator.h"
#include "Runtime/Particles/Legacy/ParticleRenderer.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/LogAssert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
std::vector<std::string>& LegacyLog()
{
    static std::vector<std::string> messages;
    return messages;
}

void RecordLegacyMessage(const std::string& message, const std::string&, LogType)
{
    LegacyLog().push_back(message);
}

// A legacy emitter (with the named sibling components) on its own game object, with the clock and delayed calls of
// a running player at 60 frames a second. The generators start from their level-load seeds.
struct LegacyParticleFixture : ::testing::Test
{
    VirtualClock clock{10.0};
    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;
    std::vector<int> objectIDs;

    void SetUp() override
    {
        time = CreateObjectFromCode<TimeManager>();
        time->RestartClocks();
        SetManagerSlot(kTimeManager, time);
        calls = CreateObjectFromCode<DelayedCallManager>();
        SetManagerSlot(kDelayedCallManager, calls);
        time->AdvanceFrame();
        time->AdvanceFrame();
        GetGlobalCallbacks().didLoadLevel().Invoke();
        LegacyLog().clear();
    }
    void TearDown() override
    {
        SetLogMessageHook(nullptr);
        for (int id : objectIDs)
            if (GameObject* alive = dynamic_pptr_cast<GameObject>(FindLoadedObject(id)))
                DestroyGameObjectHierarchy(*alive);
        Renderer::UpdatePendingRenderers();
        GetRendererScene().EndFrame();
        SetManagerSlot(kDelayedCallManager, nullptr);
        DeleteObjectNow(calls);
        SetManagerSlot(kTimeManager, nullptr);
        DeleteObjectNow(time);
    }
    GameObject* Make(std::vector<std::string> components)
    {
        components.insert(components.begin(), "Transform");
        std::vector<const char*> names;
        for (const std::string& c : components)
            names.push_back(c.c_str());
        GameObject* go = CreateGameObjectWithComponents("Legacy", true, 0, std::vector<const char*>(names));
        objectIDs.push_back(go->GetInstanceID());
        return go;
    }
    static ParticleEmitter* EmitterOf(GameObject* go)
    {
        return static_cast<ParticleEmitter*>(go->FindComponentDerivedFrom(kClassParticleEmitter));
    }
    static ParticleAnimator* AnimatorOf(GameObject* go)
    {
        return static_cast<ParticleAnimator*>(go->FindComponentDerivedFrom(kClassParticleAnimator));
    }
    void Frame(double seconds = 1.0 / 60.0)
    {
        clock.Advance(seconds);
        time->AdvanceFrame();
        UpdateAllParticleEmitters();
    }
    bool Alive(int id) { return dynamic_pptr_cast<GameObject>(FindLoadedObject(id)) != nullptr; }
};
} // namespace

TEST_F(LegacyParticleFixture, SteadyEmissionReservesItsPopulationAndEmitsItsRate)
{
    GameObject* go = Make({"EllipsoidParticleEmitter"});
    ParticleEmitter* emitter = EmitterOf(go);
    ASSERT_NE(nullptr, emitter);
    EXPECT_TRUE(emitter->IsInEmitterList());
    Frame();
    // 50 a second living 3 s: 150 at once, and one more for the integral product.
    EXPECT_EQ(151u, emitter->GetParticles().capacity());
    // Frames start 0 or 1 particles, adding up to 50 a second; without an animator none dies.
    size_t last = emitter->GetParticleCount();
    for (int i = 1; i < 60; ++i)
    {
        Frame();
        const size_t now = emitter->GetParticleCount();
        EXPECT_LE(now - last, 1u);
        last = now;
    }
    EXPECT_NEAR(50.0, double(last), 1.0);
    for (int i = 0; i < 240; ++i)
        Frame();
    EXPECT_EQ(151u, emitter->GetParticleCount()); // never more than the reserved population
    EXPECT_EQ(151u, emitter->GetParticles().capacity());
    EXPECT_EQ(3.0f, emitter->GetInfo().maxEnergy);
    EXPECT_TRUE(emitter->GetInfo().hasEmitted);
}

TEST_F(LegacyParticleFixture, TinyFramesAndDisabledEmittersChangeNothing)
{
    GameObject* go = Make({"EllipsoidParticleEmitter", "ParticleAnimator"});
    ParticleEmitter* emitter = EmitterOf(go);
    Frame();
    Frame();
    const size_t count = emitter->GetParticleCount();
    ASSERT_GT(count, 0u);
    const float energy = emitter->GetParticles()[0].energy;
    Frame(0.00005);
    EXPECT_EQ(count, emitter->GetParticleCount());
    EXPECT_EQ(energy, emitter->GetParticles()[0].energy);
    emitter->enabled = false;
    Frame();
    EXPECT_EQ(energy, emitter->GetParticles()[0].energy);
    // An inactive game object leaves the list and keeps its particles frozen.
    emitter->enabled = true;
    go->SetActive(false);
    EXPECT_FALSE(emitter->IsInEmitterList());
    EXPECT_FALSE(emitter->GetInfo().hasEmitted);
    Frame();
    EXPECT_EQ(energy, emitter->GetParticles()[0].energy);
    go->SetActive(true);
    EXPECT_TRUE(emitter->IsInEmitterList());
}

TEST_F(LegacyParticleFixture, OneShotBurstsByTheAnimatorsLifecycle)
{
    // Without an animator nothing dies: one burst only.
    GameObject* lone = Make({"EllipsoidParticleEmitter"});
    ParticleEmitter* e1 = EmitterOf(lone);
    e1->oneShot = true;
    e1->minEmission = e1->maxEmission = 10.0f;
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(10u, e1->GetParticleCount());

    // With an animator the burst repeats once all particles have died.
    GameObject* repeating = Make({"EllipsoidParticleEmitter", "ParticleAnimator"});
    ParticleEmitter* e2 = EmitterOf(repeating);
    e2->oneShot = true;
    e2->minEmission = e2->maxEmission = 4.0f;
    e2->minEnergy = e2->maxEnergy = 0.05f;
    Frame();
    EXPECT_EQ(4u, e2->GetParticleCount());
    int bursts = 1;
    for (int i = 0; i < 30; ++i)
    {
        const size_t before = e2->GetParticleCount();
        Frame();
        if (before == 0 && e2->GetParticleCount() == 4)
            ++bursts;
    }
    EXPECT_GE(bursts, 3);

    // Autodestruct: after the burst has died the game object goes at the next deferred pass.
    GameObject* doomed = Make({"EllipsoidParticleEmitter", "ParticleAnimator"});
    const int doomedID = doomed->GetInstanceID();
    ParticleEmitter* e3 = EmitterOf(doomed);
    e3->oneShot = true;
    e3->minEmission = e3->maxEmission = 3.0f;
    e3->minEnergy = e3->maxEnergy = 0.05f;
    AnimatorOf(doomed)->SetAutodestruct(true);
    Frame();
    EXPECT_EQ(3u, e3->GetParticleCount());
    for (int i = 0; i < 10 && Alive(doomedID); ++i)
    {
        Frame();
        calls->Update(2);
        if (Alive(doomedID))
            EXPECT_LE(EmitterOf(doomed)->GetParticleCount(), 3u);
    }
    EXPECT_FALSE(Alive(doomedID));
}

TEST_F(LegacyParticleFixture, CapacityTargetsAtTheEdges)
{
    struct Case
    {
        float rate, energy;
        bool oneShot;
        size_t capacity;
    } cases[] = {
        {50.0f, 3.0f, false, 151},       // integral product: one more
        {10.0f, 0.25f, false, 3},        // 2.5 rounds up
        {1000.0f, 100.0f, false, 16251}, // the ceiling, plus one
        {50.0f, 0.0f, false, 0},         // nothing lives: nothing is reserved or emitted
        {7.0f, 1.0f, true, 7},
        {7.4f, 1.0f, true, 7},
    };
    for (const Case& c : cases)
    {
        GameObject* go = Make({"EllipsoidParticleEmitter"});
        ParticleEmitter* e = EmitterOf(go);
        e->minEmission = e->maxEmission = c.rate;
        e->minEnergy = e->maxEnergy = c.energy;
        e->oneShot = c.oneShot;
        e->TimedEmit(1.0f / 60.0f);
        EXPECT_EQ(c.capacity, e->GetParticles().capacity()) << c.rate << " " << c.energy;
        EXPECT_LE(e->GetParticleCount(), size_t(kMaxLegacyParticles));
        if (c.capacity == 0)
            EXPECT_EQ(0u, e->GetParticleCount());
        e->SetInEmitterList(false);
    }
}

TEST_F(LegacyParticleFixture, EllipsoidPlacesParticlesInItsShell)
{
    struct Case
    {
        float range, minRadius, maxRadius;
    } cases[] = {{1.0f, 0.9999f, 1.0001f}, {0.125f, 0.4999f, 1.0001f}, {0.0f, 0.0f, 1.0001f}};
    for (const Case& c : cases)
    {
        GameObject* go = Make({"EllipsoidParticleEmitter"});
        go->QueryTransform()->SetPosition(Vector3f(5, 0, 0));
        EllipsoidParticleEmitter* e = static_cast<EllipsoidParticleEmitter*>(EmitterOf(go));
        e->ellipsoid = Vector3f(2, 3, 4);
        e->minEmitterRange = c.range;
        e->minEmission = e->maxEmission = 600.0f;
        Frame();
        Frame();
        ASSERT_GT(e->GetParticleCount(), 10u);
        for (const LegacyParticle& p : e->GetParticles())
        {
            const Vector3f l = p.position - Vector3f(5, 0, 0);
            const float r = std::sqrt(l.x * l.x / 4 + l.y * l.y / 9 + l.z * l.z / 16);
            EXPECT_GE(r, c.minRadius);
            EXPECT_LE(r, c.maxRadius);
            // No velocity terms: every particle has exactly the (zero) velocity offset.
            EXPECT_EQ(0.0f, SqrMagnitude(p.velocity));
            EXPECT_EQ(255, p.color.a);
            EXPECT_FLOAT_EQ(0.1f, p.size);
            EXPECT_GE(p.position.x, e->GetInfo().boundsMin.x);
            EXPECT_LE(p.position.x, e->GetInfo().boundsMax.x);
        }
        e->SetInEmitterList(false);
    }
}

TEST_F(LegacyParticleFixture, EllipsoidVelocityTermsAndLocalSpace)
{
    GameObject* go = Make({"EllipsoidParticleEmitter"});
    go->QueryTransform()->SetPosition(Vector3f(0, 10, 0));
    EllipsoidParticleEmitter* e = static_cast<EllipsoidParticleEmitter*>(EmitterOf(go));
    e->ellipsoid = Vector3f(0, 0, 0); // on the emitter's path only: tangential directions are zero
    e->tangentVelocity = Vector3f(5, 5, 5);
    e->worldVelocity = Vector3f(0, 1, 0);
    e->rndVelocity = Vector3f(1, 0, 0);
    e->angularVelocity = 90.0f;
    e->minEmission = e->maxEmission = 600.0f;
    Frame();
    ASSERT_GT(e->GetParticleCount(), 0u);
    for (const LegacyParticle& p : e->GetParticles())
    {
        EXPECT_EQ(1.0f, p.velocity.y);
        EXPECT_LE(std::fabs(p.velocity.x), 1.0f);
        EXPECT_EQ(0.0f, p.velocity.z);
        EXPECT_FLOAT_EQ(1.5707964f, p.angularVelocity);
        EXPECT_NEAR(10.0f, p.position.y, 0.1f); // the velocity offset over a random part of the frame
        EXPECT_EQ(0.0f, p.rotation);
    }
    // Local space: positions relative to the emitter; the emitter's motion gives no velocity.
    GameObject* local = Make({"EllipsoidParticleEmitter"});
    local->QueryTransform()->SetPosition(Vector3f(100, 0, 0));
    ParticleEmitter* l = EmitterOf(local);
    l->useWorldSpace = false;
    l->emitterVelocityScale = 1.0f;
    l->minEmission = l->maxEmission = 600.0f;
    Frame();
    local->QueryTransform()->SetPosition(Vector3f(200, 0, 0));
    Frame();
    for (const LegacyParticle& p : l->GetParticles())
    {
        EXPECT_LE(Magnitude(p.position), 1.0001f);
        EXPECT_EQ(0.0f, SqrMagnitude(p.velocity));
    }
}

TEST_F(LegacyParticleFixture, FirstEmissionInheritsNoEmitterVelocity)
{
    GameObject* go = Make({"EllipsoidParticleEmitter"});
    ParticleEmitter* e = EmitterOf(go);
    e->emitterVelocityScale = 1.0f;
    static_cast<EllipsoidParticleEmitter*>(e)->ellipsoid = Vector3f(0, 0, 0);
    e->minEmission = e->maxEmission = 600.0f;
    go->QueryTransform()->SetPosition(Vector3f(50, 0, 0)); // moved far before the first emission
    Frame();
    ASSERT_GT(e->GetParticleCount(), 0u);
    for (const LegacyParticle& p : e->GetParticles())
        EXPECT_EQ(0.0f, SqrMagnitude(p.velocity));
    // Afterwards the emitter's velocity is inherited at the given share: 1 unit a frame is 60 a second.
    const size_t first = e->GetParticleCount();
    go->QueryTransform()->SetPosition(Vector3f(51, 0, 0));
    Frame();
    ASSERT_GT(e->GetParticleCount(), first);
    EXPECT_NEAR(60.0f, e->GetParticles()[first].velocity.x, 0.01f);
    EXPECT_GE(e->GetParticles()[first].position.x, 50.0f);
    EXPECT_LE(e->GetParticles()[first].position.x, 52.0f);
}

TEST_F(LegacyParticleFixture, AnimatorAgesMovesAndColours)
{
    GameObject* go = Make({"EllipsoidParticleEmitter", "ParticleAnimator"});
    ParticleEmitter* e = EmitterOf(go);
    e->SetInEmitterList(false);
    ParticleAnimator* a = AnimatorOf(go);
    for (int i = 0; i < 5; ++i)
        a->colorAnimation[i] = ColorRGBA32(uint8_t(i * 50), 0, uint8_t(255 - i * 50), 255);

    LegacyParticleArray particles(kMemParticles);
    LegacyParticle p = {};
    p.velocity = Vector3f(4, 0, 0);
    p.size = 2.0f;
    p.startEnergy = 2.0f;
    p.energy = 3.0f;
    p.angularVelocity = 1.0f;
    particles.push_back(p);
    ParticleEmitterInfo info;
    info.maxSize = 2.0f;
    info.maxEnergy = 2.0f;
    info.worldSpace = true;

    // Damping 0.25 per second over one second; a force of (0, -10, 0).
    a->damping = 0.25f;
    a->force = Vector3f(0, -10, 0);
    a->UpdateAnimator(particles, info, 1.0f);
    ASSERT_EQ(1u, particles.size());
    EXPECT_FLOAT_EQ(1.0f, particles[0].velocity.x);
    EXPECT_FLOAT_EQ(-10.0f, particles[0].velocity.y);
    EXPECT_FLOAT_EQ(1.0f, particles[0].position.x);
    EXPECT_FLOAT_EQ(-10.0f, particles[0].position.y);
    EXPECT_FLOAT_EQ(1.0f, particles[0].rotation);
    EXPECT_EQ(2.0f, particles[0].energy);
    // Energy = start energy: t clamps below 4, the blend of [1] and [0] at 255/256.
    EXPECT_EQ(0, particles[0].color.r);
    EXPECT_EQ(255 - 50 + (50 * 255) / 256, particles[0].color.b);
    EXPECT_EQ(Vector3f(1, -10, 0), info.boundsMin);
    EXPECT_EQ(info.boundsMin, info.boundsMax);

    // Half its life: key [2] exactly.
    a->damping = 1.0f;
    a->force = Vector3f(0, 0, 0);
    a->UpdateAnimator(particles, info, 1.0f);
    EXPECT_EQ(100, particles[0].color.r);
    EXPECT_EQ(155, particles[0].color.b);

    // Growth -1 shrinks to 0 at once and leaves the bound at the emitter's size.
    a->sizeGrow = -1.0f;
    a->UpdateAnimator(particles, info, 0.5f);
    EXPECT_EQ(0.0f, particles[0].size);
    EXPECT_EQ(2.0f, info.maxGrownSize);
    a->sizeGrow = 1.0f;
    a->UpdateAnimator(particles, info, 0.25f);
    EXPECT_FLOAT_EQ(8.0f, info.maxGrownSize); // 2 x 2^2

    // Energy reaching exactly 0 kills; the last particle takes the slot and is aged in the same pass.
    LegacyParticle a0 = p, a1 = p, a2 = p;
    a0.energy = 0.5f;
    a1.energy = 5.0f;
    a2.energy = 0.25f;
    particles.clear();
    particles.push_back(a0);
    particles.push_back(a1);
    particles.push_back(a2);
    a->UpdateAnimator(particles, info, 0.5f);
    ASSERT_EQ(1u, particles.size());
    EXPECT_EQ(4.5f, particles[0].energy);

    // Stopped simulation: particles keep their energy.
    a->stopSimulation = true;
    a->UpdateAnimator(particles, info, 0.5f);
    EXPECT_EQ(4.5f, particles[0].energy);
}

TEST_F(LegacyParticleFixture, AnimatorRotatesVelocityAndDrawsBoundedRandomForces)
{
    GameObject* go = Make({"EllipsoidParticleEmitter", "ParticleAnimator"});
    EmitterOf(go)->SetInEmitterList(false);
    ParticleAnimator* a = AnimatorOf(go);
    LegacyParticleArray particles(kMemParticles);
    LegacyParticle p = {};
    p.velocity = Vector3f(1, 0, 0);
    p.startEnergy = p.energy = 10.0f;
    particles.push_back(p);
    ParticleEmitterInfo info;
    info.worldSpace = true;
    a->worldRotationAxis = Vector3f(0, 0, 2);
    a->UpdateAnimator(particles, info, 0.5f);
    // v + cross((0, 0, 1), v) = (1, 1, 0).
    EXPECT_FLOAT_EQ(1.0f, particles[0].velocity.x);
    EXPECT_FLOAT_EQ(1.0f, particles[0].velocity.y);

    a->worldRotationAxis = Vector3f(0, 0, 0);
    a->rndForce = Vector3f(2, 4, 0);
    for (int i = 0; i < 50; ++i)
    {
        const Vector3f before = particles[0].velocity;
        a->UpdateAnimator(particles, info, 0.1f);
        const Vector3f d = particles[0].velocity - before;
        EXPECT_LE(std::fabs(d.x), 0.2f + 1e-5f);
        EXPECT_LE(std::fabs(d.y), 0.4f + 1e-5f);
        EXPECT_EQ(0.0f, d.z);
    }
}

TEST_F(LegacyParticleFixture, LevelLoadsRepeatTheSameParticles)
{
    auto run = [&]() {
        GetGlobalCallbacks().didLoadLevel().Invoke();
        GameObject* go = Make({"EllipsoidParticleEmitter", "ParticleAnimator"});
        ParticleEmitter* e = EmitterOf(go);
        e->rndVelocity = Vector3f(1, 2, 3);
        e->rndRotation = true;
        e->minSize = 0.1f;
        e->maxSize = 0.5f;
        e->minEmission = 20.0f;
        e->maxEmission = 80.0f;
        AnimatorOf(go)->rndForce = Vector3f(1, 1, 1);
        for (int i = 0; i < 30; ++i)
            Frame();
        std::vector<LegacyParticle> out(e->GetParticles().begin(), e->GetParticles().end());
        DestroyGameObjectHierarchy(*go);
        return out;
    };
    const std::vector<LegacyParticle> first = run();
    const std::vector<LegacyParticle> second = run();
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
    {
        EXPECT_EQ(first[i].position, second[i].position);
        EXPECT_EQ(first[i].velocity, second[i].velocity);
        EXPECT_EQ(first[i].size, second[i].size);
        EXPECT_EQ(first[i].rotation, second[i].rotation);
    }
}

namespace
{
// A mesh of the given positions (normals when given) and one sub-mesh of the indices with the topology.
Mesh* MakeEmitterMesh(const std::vector<Vector3f>& positions, const std::vector<Vector3f>& normals,
                      const std::vector<uint32_t>& indices, int topology)
{
    Mesh* mesh = CreateObjectFromCode<Mesh>();
    mesh->SetVertices(positions.data(), positions.size());
    if (!normals.empty())
        mesh->SetNormals(normals.data(), normals.size());
    mesh->SetSubMeshCount(1);
    mesh->SetIndices(indices.data(), indices.size(), 0, topology);
    return mesh;
}
} // namespace

TEST_F(LegacyParticleFixture, SystematicMeshEmitterWalksTheVertices)
{
    GameObject* go = Make({"MeshParticleEmitter"});
    MeshParticleEmitter* e = static_cast<MeshParticleEmitter*>(EmitterOf(go));
    e->SetInEmitterList(false);
    const std::vector<Vector3f> corners = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)};
    Mesh* mesh = MakeEmitterMesh(corners, {}, {0, 1, 2, 0, 2, 3}, 0);
    e->SetMesh(mesh->GetInstanceID());
    e->systematic = true;
    e->interpolateTriangles = true; // the walk wins
    e->minNormalVelocity = e->maxNormalVelocity = 5.0f; // no normals: no normal speed
    e->GetParticles().reserve(16);
    e->EmitParticles(6, 60.0f);
    ASSERT_EQ(6u, e->GetParticleCount());
    const int expected[] = {0, 1, 2, 3, 0, 1};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(corners[size_t(expected[i])], e->GetParticles()[size_t(i)].position) << i;
        EXPECT_EQ(0.0f, SqrMagnitude(e->GetParticles()[size_t(i)].velocity));
    }
    e->EmitParticles(1, 60.0f);
    EXPECT_EQ(corners[2], e->GetParticles()[6].position);
    EXPECT_EQ(3, e->GetVertexCounter());
    DeleteObjectNow(mesh);
}

TEST_F(LegacyParticleFixture, MeshEmitterPushesAlongNormalsAndSamplesTriangles)
{
    GameObject* go = Make({"MeshParticleEmitter"});
    go->QueryTransform()->SetLocalScale(Vector3f(2, 2, 2));
    MeshParticleEmitter* e = static_cast<MeshParticleEmitter*>(EmitterOf(go));
    e->SetInEmitterList(false);
    const std::vector<Vector3f> positions = {Vector3f(0, 0, 1), Vector3f(1, 0, 1), Vector3f(0, 1, 1)};
    const std::vector<Vector3f> normals = {Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1)};
    Mesh* mesh = MakeEmitterMesh(positions, normals, {0, 1, 2}, 0);
    e->SetMesh(mesh->GetInstanceID());
    e->minNormalVelocity = e->maxNormalVelocity = 2.0f;
    e->GetParticles().reserve(64);
    e->EmitParticles(20, 60.0f);
    for (const LegacyParticle& p : e->GetParticles())
    {
        EXPECT_FLOAT_EQ(2.0f, p.velocity.z); // along the normal at speed 2, whatever the scale
        EXPECT_FLOAT_EQ(2.0f, p.position.z); // the vertex scaled by the transform
    }
    // Triangles: points inside the scaled triangle.
    e->GetParticles().clear();
    e->interpolateTriangles = true;
    e->EmitParticles(40, 60.0f);
    for (const LegacyParticle& p : e->GetParticles())
    {
        EXPECT_GE(p.position.x, -1e-5f);
        EXPECT_GE(p.position.y, -1e-5f);
        EXPECT_LE(p.position.x + p.position.y, 2.0f + 1e-4f);
    }
    DeleteObjectNow(mesh);
}

TEST_F(LegacyParticleFixture, MeshEmitterStripsSkipDegenerateTriangles)
{
    GameObject* go = Make({"MeshParticleEmitter"});
    MeshParticleEmitter* e = static_cast<MeshParticleEmitter*>(EmitterOf(go));
    e->SetInEmitterList(false);
    e->interpolateTriangles = true;
    e->GetParticles().reserve(128);
    // Only (0, 1, 2) is a proper triangle: the joints towards vertex 3 are degenerate.
    const std::vector<Vector3f> positions = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 5)};
    Mesh* strip = MakeEmitterMesh(positions, {}, {0, 1, 2, 2, 3, 3}, 1);
    e->SetMesh(strip->GetInstanceID());
    e->EmitParticles(50, 60.0f);
    ASSERT_EQ(50u, e->GetParticleCount());
    for (const LegacyParticle& p : e->GetParticles())
        EXPECT_EQ(0.0f, p.position.z);
    // A strip of degenerate triangles only: the emitter behaves as one without a mesh.
    Mesh* flat = MakeEmitterMesh(positions, {}, {0, 0, 3, 3}, 1);
    e->SetMesh(flat->GetInstanceID());
    e->GetParticles().clear();
    e->EmitParticles(10, 60.0f);
    for (const LegacyParticle& p : e->GetParticles())
        EXPECT_EQ(Vector3f(0, 0, 0), p.position);
    // No mesh at all: the same.
    e->SetMesh(0);
    e->GetParticles().clear();
    e->EmitParticles(3, 60.0f);
    EXPECT_EQ(3u, e->GetParticleCount());
    EXPECT_EQ(Vector3f(0, 0, 0), e->GetParticles()[2].position);
    DeleteObjectNow(strip);
    DeleteObjectNow(flat);
}

TEST_F(LegacyParticleFixture, MeshFilterHandsItsMeshToTheEmitter)
{
    GameObject* go = Make({"MeshParticleEmitter", "MeshFilter"});
    MeshParticleEmitter* e = static_cast<MeshParticleEmitter*>(EmitterOf(go));
    Mesh* mesh = MakeEmitterMesh({Vector3f(0, 0, 0)}, {}, {0, 0, 0}, 0);
    static_cast<MeshFilter*>(go->FindComponentByClass(kClassMeshFilter))->SetSharedMesh(mesh->GetInstanceID());
    EXPECT_EQ(mesh->GetInstanceID(), e->GetMeshID());
    DestroyGameObjectHierarchy(*go);
    DeleteObjectNow(mesh);
}
