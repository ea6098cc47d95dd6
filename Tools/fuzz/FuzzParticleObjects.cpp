// A ParticleSystem and its ParticleSystemRenderer read from untrusted bytes (the first two bytes give the split
// between the two stored forms): both are checked and put on one game object, the system plays and simulates one
// frame of 1/30 s and the frame's particle update runs once. The same two parts are also read as the legacy
// components (from the first an ellipsoid emitter, or a mesh emitter when the split is odd, followed by an animator
// read from where the emitter stopped; a legacy renderer from the second) on a second game object, which runs three
// legacy frames and computes its renderer's bounds.
// The corpus starts from systems with every module on and from legacy sets with their features on.

#include <cstdint>
#include <algorithm>
#include <cstring>

#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Particles/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/Particles/Legacy/MeshParticleEmitter.h"
#include "Runtime/Particles/Legacy/ParticleAnimator.h"
#include "Runtime/Particles/Legacy/ParticleRenderer.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeByteArray.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Tools/fuzz/FuzzObjectSupport.h"
#include "Tools/fuzz/FuzzSeeds.h"

namespace
{
double s_Now = 0.0;
double FuzzClock()
{
    return s_Now;
}

TimeManager* s_Time = nullptr;

void Initialize()
{
    InitializeObjectFuzzing(FuzzClasses::kWithPlayerModules);
    SetTimeManagerRealtimeSource(&FuzzClock);
    s_Time = dynamic_pptr_cast<TimeManager>(ManagerSlotPtr(kTimeManager));
    if (s_Time == nullptr)
    {
        s_Time = CreateObjectFromCode<TimeManager>();
        SetManagerSlot(kTimeManager, s_Time);
    }
    s_Time->RestartClocks();
    s_Time->AdvanceFrame();
    s_Time->AdvanceFrame();
}

std::string WriteObject(Object& object)
{
    SerializeByteArray bytes;
    MemoryCacheWriter sink(bytes);
    StreamWriteTransfer writer;
    writer.GetCachedWriter().InitWrite(sink);
    object.TransferWrite(writer);
    writer.GetCachedWriter().CompleteWriting();
    return std::string(bytes.begin(), bytes.end());
}

// The seed's two parts behind their 2-byte split.
std::string JoinParts(const std::string& first, const std::string& second)
{
    std::string seed;
    seed += char(first.size() & 0xFF);
    seed += char((first.size() >> 8) & 0xFF);
    return seed + first + second;
}

// A system with every module enabled (curves, two constants and per-axis limits among them) and its renderer, in
// the target's input form: the system's byte count (2 bytes), the system, the renderer.
std::string ModuleSeed(int variant)
{
    GameObject* host = CreateGameObjectWithComponents("Seed", true, 0, {"Transform", "ParticleSystem"});
    ParticleSystem* system = static_cast<ParticleSystem*>(host->FindComponentByClass(kClassParticleSystem));
    ParticleSystemRenderer* renderer =
        static_cast<ParticleSystemRenderer*>(host->FindComponentByClass(kClassParticleSystemRenderer));
    system->GetSettings().randomSeed = 7;
    system->GetSettings().moveWithTransform = variant != 0;
    system->GetInitialModule().startSpeed.SetScalar(3.0f);
    system->GetEmissionModule().data.rate.SetScalar(200.0f);
    const float sign = variant != 0 ? 1.0f : -1.0f;
    auto curve = [&](MinMaxCurve& c, float value) {
        c.minMaxState = int16_t(variant == 2 ? kMMCTwoConstants : kMMCScalar);
        c.SetScalar(value);
    };
    system->GetSizeModule().enabled = true;
    curve(system->GetSizeModule().curve, 0.5f);
    system->GetRotationModule().enabled = true;
    curve(system->GetRotationModule().curve, 90.0f * sign);
    system->GetColorModule().enabled = true;
    system->GetUVModule().enabled = true;
    VelocityModule& velocity = system->GetVelocityModule();
    velocity.enabled = true;
    velocity.inWorldSpace = variant == 1;
    curve(velocity.x, 1.0f);
    curve(velocity.y, 2.0f * sign);
    curve(velocity.z, 0.5f);
    ForceModule& force = system->GetForceModule();
    force.enabled = true;
    force.inWorldSpace = variant == 2;
    force.randomizePerFrame = variant == 1;
    curve(force.x, 0.0f);
    curve(force.y, -10.0f);
    curve(force.z, 1.0f);
    system->GetExternalForcesModule().enabled = true;
    system->GetExternalForcesModule().multiplier = 2.0f;
    ClampVelocityModule& clamp = system->GetClampVelocityModule();
    clamp.enabled = true;
    clamp.separateAxis = variant == 1;
    clamp.inWorldSpace = variant == 1;
    clamp.dampen = 0.5f;
    curve(clamp.x, 1.0f);
    curve(clamp.y, 2.0f);
    curve(clamp.z, 3.0f);
    curve(clamp.magnitude, 2.0f);
    system->GetSizeBySpeedModule().enabled = true;
    system->GetSizeBySpeedModule().range = Vector2f(0.0f, 5.0f);
    system->GetRotationBySpeedModule().enabled = true;
    curve(system->GetRotationBySpeedModule().curve, 45.0f);
    system->GetColorBySpeedModule().enabled = true;
    CollisionModule& collision = system->GetCollisionModule();
    collision.enabled = true;
    collision.type = variant == 0 ? CollisionModule::kPlanes : CollisionModule::kWorld;
    collision.planes[0] = PPtr<Transform>(&host->GetTransform());
    collision.quality = variant;
    collision.bounce = 0.5f;
    collision.energyLossOnCollision = 0.25f;
    collision.minKillSpeed = 0.5f;
    collision.collisionMessages = true;
    renderer->GetQuadSettings().renderMode = variant;
    const std::string systemBytes = WriteObject(*system);
    const std::string rendererBytes = WriteObject(*renderer);
    DestroyGameObjectHierarchy(*host);
    return JoinParts(systemBytes, rendererBytes);
}

// A legacy set in the target's input form: the emitter followed by the animator, then the renderer. A mesh emitter
// needs an odd first part, an ellipsoid one an even part: one byte of padding after the animator sets the parity.
std::string LegacySeed(bool meshEmitter)
{
    std::string first;
    if (meshEmitter)
    {
        MeshParticleEmitter* emitter = CreateObjectFromCode<MeshParticleEmitter>();
        emitter->systematic = true;
        emitter->interpolateTriangles = true;
        emitter->minNormalVelocity = 0.5f;
        emitter->maxNormalVelocity = 2.0f;
        emitter->oneShot = true;
        emitter->useWorldSpace = false;
        first = WriteObject(*emitter);
        DeleteObjectNow(emitter);
    }
    else
    {
        EllipsoidParticleEmitter* emitter = CreateObjectFromCode<EllipsoidParticleEmitter>();
        emitter->ellipsoid = Vector3f(2.0f, 1.0f, 3.0f);
        emitter->minEmitterRange = 1.0f;
        emitter->minEmission = emitter->maxEmission = 50.0f;
        emitter->rndVelocity = Vector3f(1.0f, 1.0f, 1.0f);
        emitter->tangentVelocity = Vector3f(0.0f, 1.0f, 0.0f);
        emitter->rndRotation = true;
        first = WriteObject(*emitter);
        DeleteObjectNow(emitter);
    }
    ParticleAnimator* animator = CreateObjectFromCode<ParticleAnimator>();
    animator->damping = 0.5f;
    animator->sizeGrow = -1.0f;
    animator->force = Vector3f(0.0f, -2.0f, 0.0f);
    animator->rndForce = Vector3f(1.0f, 0.0f, 1.0f);
    animator->localRotationAxis = Vector3f(0.0f, 1.0f, 0.0f);
    animator->SetAutodestruct(meshEmitter);
    first += WriteObject(*animator);
    DeleteObjectNow(animator);
    if ((first.size() & 1) != (meshEmitter ? 1u : 0u))
        first += '\0';
    ParticleRenderer* renderer = CreateObjectFromCode<ParticleRenderer>();
    renderer->xTile = 4;
    renderer->yTile = 2;
    renderer->cycles = 2.0f;
    renderer->stretchParticles = meshEmitter ? 1 : 0;
    renderer->maxParticleSize = 0.25f;
    const std::string second = WriteObject(*renderer);
    DeleteObjectNow(renderer);
    return JoinParts(first, second);
}

// Reads a component from the bytes; consumed (when given) receives how many bytes the read took.
template <class T> T* ReadComponent(int classID, const uint8_t* data, size_t size, size_t* consumed = nullptr)
{
    Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    T* component = dynamic_pptr_cast<T>(object);
    if (component == nullptr)
        return nullptr;
    SerializeByteArray bytes(data, data + size);
    MemoryCacheReader reader(bytes);
    StreamReadTransfer transfer(0);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    component->TransferRead(transfer);
    if (consumed != nullptr)
        *consumed = std::min(size, transfer.GetCachedReader().GetPosition());
    // A stored game object reference could name a live object that would then list the component too.
    component->SetGameObjectInternal(nullptr);
    component->CheckConsistency();
    return component;
}

// The legacy set on its own game object: emitter, animator and renderer from the bytes, three frames of the legacy
// update, then the renderer's pending update and bounds.
void RunLegacyComponents(const uint8_t* first, size_t firstSize, const uint8_t* second, size_t secondSize,
                         bool meshEmitter)
{
    GameObject* host = CreateGameObjectWithComponents("LegacyHost", true, 0, {"Transform"});
    size_t used = 0;
    ParticleEmitter* emitter =
        meshEmitter ? static_cast<ParticleEmitter*>(
                          ReadComponent<MeshParticleEmitter>(kClassMeshParticleEmitter, first, firstSize, &used))
                    : ReadComponent<EllipsoidParticleEmitter>(kClassEllipsoidParticleEmitter, first, firstSize, &used);
    ParticleAnimator* animator =
        ReadComponent<ParticleAnimator>(kClassParticleAnimator, first + used, firstSize - used);
    ParticleRenderer* renderer = ReadComponent<ParticleRenderer>(kClassParticleRenderer, second, secondSize);
    if (emitter != nullptr)
    {
        // A stored mesh reference could name any live object: the harness gives the emitter none.
        if (meshEmitter)
            static_cast<MeshParticleEmitter*>(emitter)->SetMesh(0);
        host->AddComponentInternal(emitter);
    }
    if (animator != nullptr)
        host->AddComponentInternal(animator);
    if (renderer != nullptr)
        host->AddComponentInternal(renderer);
    for (int frame = 0; frame < 3; ++frame)
    {
        s_Now += 1.0 / 30.0;
        s_Time->AdvanceFrame();
        UpdateAllParticleEmitters();
        Renderer::UpdatePendingRenderers();
    }
    if (renderer != nullptr)
        renderer->GetWorldAABB();
    DestroyGameObjectHierarchy(*host);
    Renderer::UpdatePendingRenderers();
}

bool EnsureInitialized()
{
    static bool initialized = (Initialize(), true);
    return initialized;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    EnsureInitialized();
    WriteFuzzSeeds(*argc, *argv, {{"modules_local", ModuleSeed(1)}, {"modules_world", ModuleSeed(0)},
                                  {"modules_two_constants", ModuleSeed(2)}, {"legacy_ellipsoid", LegacySeed(false)},
                                  {"legacy_mesh", LegacySeed(true)}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureInitialized();
    if (size < 2)
        return 0;
    const size_t split = std::min<size_t>(size - 2, size_t(data[0]) | size_t(data[1]) << 8);
    const uint8_t* systemBytes = data + 2;
    const uint8_t* rendererBytes = data + 2 + split;

    GameObject* host = CreateGameObjectWithComponents("Host", true, 0, {"Transform"});
    ParticleSystemRenderer* renderer =
        ReadComponent<ParticleSystemRenderer>(kClassParticleSystemRenderer, rendererBytes, size - 2 - split);
    if (renderer != nullptr)
        host->AddComponentInternal(renderer);
    ParticleSystem* system = ReadComponent<ParticleSystem>(kClassParticleSystem, systemBytes, split);
    if (system != nullptr)
    {
        // A prewarm fast-forwards the longest particle life in fixed steps, which valid data may make a very long
        // run: the harness keeps it to short lives.
        if (EvaluateMinMaxCurveMinMax(system->GetInitialModule().startLifetime).second > 5.0f)
            system->GetSettings().prewarm = false;
        // Likewise a valid cap of millions of particles or a simulation speed of thousands makes one frame a long
        // run under the sanitizers (every step is walked): the harness keeps both modest. The memory budget for large
        // caps and the step-count limit for absurd speeds have their own checks.
        system->GetInitialModule().maxNumParticles = std::min(system->GetInitialModule().maxNumParticles, 20000);
        system->GetSettings().speed = std::min(system->GetSettings().speed, 100.0f);
        // Joining the active game object awakes the system (which may prewarm): only after the limits above.
        host->AddComponentInternal(system);
        system->Awake(kDefaultAwakeFromLoad);
        system->Play(true);
    }
    s_Now += 1.0 / 30.0;
    s_Time->AdvanceFrame();
    ParticleSystem::BeginUpdateAll();
    ParticleSystem::EndUpdateAll();
    if (system != nullptr)
        system->Simulate(0.1f, true);
    Renderer::UpdatePendingRenderers();

    DestroyGameObjectHierarchy(*host);
    Renderer::UpdatePendingRenderers();

    RunLegacyComponents(systemBytes, split, rendererBytes, size - 2 - split, (data[0] & 1) != 0);
    return 0;
}
