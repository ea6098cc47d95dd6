// The engine's 2D fixed step against Box2D's own step.
//
// 1,000 bodies (alternating circles of radius 0.5 and unit boxes) drop from a 40-wide grid onto a static ground box
// and are stepped 150 times at 0.02 s. The engine side is the 2D manager's fixed step (world step, write-back to the
// transforms, collision messages) over colliders and rigid bodies; the baseline builds the same scene directly in
// Box2D (the same frictions, masses and damping) and calls b2World::Step; both sides start from a new world. The counter
// "ratio_vs_box2d" is Box2D's time / the engine's time for the same steps in the same run (the goal is 0.8 or more),
// both measured in the thread's processor time.

#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <ctime>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Misc/PlayerClassRegistration.h"
#include "Runtime/Physics2D/Colliders2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Threads/CurrentThread.h"

namespace
{
const int kBodies = 1000;
const int kSteps = 150;
const float kStep = 0.02f;

// The thread's processor time: the ratio holds on a machine busy with other work.
double ThreadSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

b2Vec2 StartPosition(int i)
{
    return b2Vec2((float)(i % 40) * 1.5f - 30.0f, 2.0f + (float)(i / 40) * 1.2f);
}

double EngineSteps()
{
    // A fresh world for each run, as the baseline's: a world that held the last run's bodies hands the new ones other
    // proxy and contact orders, and the same scene then settles differently (it ended with 3,738 contacts instead of
    // 1,000), which compares other work rather than the engine's overhead.
    CleanupPhysics2D();
    InitializePhysics2D();
    std::vector<GameObject*> objects;
    GameObject* ground = CreateGameObjectWithComponents("Ground", true, 0, {"Transform", "BoxCollider2D"});
    ground->GetTransform().SetPosition(Vector3f(0, -0.5f, 0));
    ground->GetComponent<BoxCollider2D>().SetSize(Vector2f(200, 1));
    objects.push_back(ground);
    for (int i = 0; i < kBodies; ++i)
    {
        GameObject* go = CreateGameObjectWithComponents("Body", true, 0, {"Transform"});
        const b2Vec2 p = StartPosition(i);
        go->GetTransform().SetPosition(Vector3f(p.x, p.y, 0));
        AddComponentByName(*go, "Rigidbody2D");
        AddComponentByName(*go, (i & 1) ? "BoxCollider2D" : "CircleCollider2D");
        objects.push_back(go);
    }
    Physics2DManager& manager = *GetPhysics2DManager();
    const double start = ThreadSeconds();
    for (int s = 0; s < kSteps; ++s)
        manager.Step(kStep);
    const double seconds = ThreadSeconds() - start;
    for (GameObject* go : objects)
        DestroyObjectImmediate(go);
    return seconds;
}

double Box2DSteps()
{
    b2World world(b2Vec2(0.0f, -9.81f));
    b2BodyDef groundDef;
    groundDef.position.Set(0.0f, -0.5f);
    b2Body* ground = world.CreateBody(&groundDef);
    b2PolygonShape groundShape;
    groundShape.SetAsBox(100.0f, 0.5f);
    b2FixtureDef groundFixture;
    groundFixture.shape = &groundShape;
    groundFixture.friction = 0.4f;
    ground->CreateFixture(&groundFixture);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    for (int i = 0; i < kBodies; ++i)
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = StartPosition(i);
        def.angularDamping = 0.05f;
        b2Body* body = world.CreateBody(&def);
        b2FixtureDef fixture;
        fixture.shape = (i & 1) ? static_cast<b2Shape*>(&box) : &circle;
        fixture.density = 1.0f;
        fixture.friction = 0.4f;
        body->CreateFixture(&fixture);
        // The engine's bodies weigh their "m_Mass" (1), the shapes' inertia scaled to it.
        b2MassData mass;
        body->GetMassData(&mass);
        mass.I *= 1.0f / mass.mass;
        mass.mass = 1.0f;
        body->SetMassData(&mass);
    }
    const double start = ThreadSeconds();
    for (int s = 0; s < kSteps; ++s)
        world.Step(kStep, 8, 3);
    return ThreadSeconds() - start;
}

void BM_Physics2DFixedStep(benchmark::State& state)
{
    double own = 0.0;
    double box2d = 0.0;
    for (auto _ : state)
    {
        own += EngineSteps();
        box2d += Box2DSteps();
    }
    state.counters["ms_per_step"] = own * 1000.0 / (double)(state.iterations() * kSteps);
    state.counters["box2d_ms_per_step"] = box2d * 1000.0 / (double)(state.iterations() * kSteps);
    state.counters["ratio_vs_box2d"] = own > 0.0 ? box2d / own : 0.0;
}
} // namespace

BENCHMARK(BM_Physics2DFixedStep)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv)
{
    SetMainThread();
    ThreadInitializeTempAllocator(0);
    InitializeObjectSystem();
    RegisterNativeClasses();
    RegisterPlayerModuleClasses();
    InitializeClassTable();
    InitializeManagerClassIds();
    InitializeMessageRegistry();
    RunClassStaticInits();
    BuildMessageSupport();
    Physics2DSettings* settings = CreateObjectFromCode<Physics2DSettings>();
    SetManagerSlot(kPhysics2DSettings, settings);
    settings->Awake(kDefaultAwakeFromLoad);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ThreadCleanupTempAllocator();
    return 0;
}
