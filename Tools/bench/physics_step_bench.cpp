// The engine's fixed physics step against the physics kit's own step.
//
// 1,000 bodies (alternating spheres of radius 0.5 and unit boxes) drop from a 32 x 32 grid onto a static plane and
// are stepped 150 times at 0.02 s. The engine side is the physics manager's fixed step (simulate, touch reports,
// write-back to the transforms, message dispatch) over colliders and rigid bodies; the baseline builds the same
// scene directly in Bullet and calls stepSimulation. The counter "ratio_vs_bullet" is Bullet's time / the engine's
// time for the same steps in the same run (the goal is 0.75 or more).

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Misc/PlayerClassRegistration.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Threads/CurrentThread.h"

namespace
{
const int kBodies = 1000;
const int kSteps = 150;
const float kStep = 0.02f;

Vector3f StartPosition(int i)
{
    return Vector3f((float)(i % 32) * 1.5f - 24.0f, 2.0f + (float)(i % 5), (float)(i / 32) * 1.5f - 24.0f);
}

double EngineSteps()
{
    std::vector<GameObject*> objects;
    GameObject* ground = CreateGameObjectWithComponents("Ground", true, 0, {"Transform", "BoxCollider"});
    ground->GetTransform().SetPosition(Vector3f(0, -0.5f, 0));
    ground->GetComponent<BoxCollider>().SetSize(Vector3f(200, 1, 200));
    objects.push_back(ground);
    for (int i = 0; i < kBodies; ++i)
    {
        GameObject* go = CreateGameObjectWithComponents("Body", true, 0, {"Transform"});
        go->GetTransform().SetPosition(StartPosition(i));
        AddComponentByName(*go, (i & 1) ? "BoxCollider" : "SphereCollider");
        AddComponentByName(*go, "Rigidbody");
        objects.push_back(go);
    }
    PhysicsManager& manager = GetPhysicsManager();
    const auto start = std::chrono::steady_clock::now();
    for (int s = 0; s < kSteps; ++s)
        manager.Simulate(kStep);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (GameObject* go : objects)
        DestroyObjectImmediate(go);
    return seconds;
}

double BulletSteps()
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));
    // The settings the engine's scene runs with: solver iterations, allowed penetration, bounce threshold, and the
    // sleep thresholds of each body.
    world.getSolverInfo().m_numIterations = 6;
    world.getSolverInfo().m_linearSlop = 0.01f;
    world.getSolverInfo().m_restitutionVelocityThreshold = 2.0f;
    btBoxShape groundShape(btVector3(100, 0.5f, 100));
    btSphereShape sphere(0.5f);
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btRigidBody::btRigidBodyConstructionInfo groundInfo(0.0f, nullptr, &groundShape);
    bodies.emplace_back(new btRigidBody(groundInfo));
    bodies.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addRigidBody(bodies.back().get());
    for (int i = 0; i < kBodies; ++i)
    {
        btCollisionShape* shape = (i & 1) ? static_cast<btCollisionShape*>(&box) : &sphere;
        btVector3 inertia;
        shape->calculateLocalInertia(1.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, inertia);
        bodies.emplace_back(new btRigidBody(info));
        const Vector3f p = StartPosition(i);
        bodies.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        bodies.back()->setSleepingThresholds(0.15f, 0.14f);
        bodies.back()->setDamping(0.0f, 0.05f);
        world.addRigidBody(bodies.back().get());
    }
    const auto start = std::chrono::steady_clock::now();
    for (int s = 0; s < kSteps; ++s)
        world.stepSimulation(kStep, 1, kStep);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (auto& body : bodies)
        world.removeRigidBody(body.get());
    return seconds;
}

void BM_PhysicsFixedStep(benchmark::State& state)
{
    double own = 0.0;
    double bullet = 0.0;
    for (auto _ : state)
    {
        own += EngineSteps();
        bullet += BulletSteps();
    }
    state.counters["ms_per_step"] = own * 1000.0 / (double)(state.iterations() * kSteps);
    state.counters["bullet_ms_per_step"] = bullet * 1000.0 / (double)(state.iterations() * kSteps);
    state.counters["ratio_vs_bullet"] = own > 0.0 ? bullet / own : 0.0;
}
} // namespace

BENCHMARK(BM_PhysicsFixedStep)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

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
    PhysicsManager* manager = CreateObjectFromCode<PhysicsManager>();
    SetManagerSlot(kPhysicsManager, manager);
    manager->Awake(kDefaultAwakeFromLoad);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ThreadCleanupTempAllocator();
    return 0;
}
