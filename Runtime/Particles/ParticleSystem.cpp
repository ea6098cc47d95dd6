#include "Runtime/Particles/ParticleSystem.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace
{
// The active list: every system that plays or still holds particles, each knowing its index.
dynamic_array<ParticleSystem*>& ActiveSystems()
{
    static dynamic_array<ParticleSystem*> systems(kMemParticles);
    return systems;
}

bool s_JobsInFlight = false;
// The jobs of the systems that cast collision rays this frame (finished inside BeginUpdateAll) and the others.
int s_RayJobGroup = -1;
int s_JobGroup = -1;
int (*s_RaycastBudgetSource)() = nullptr;

// A corrupt system (a huge particle cap and rate) must not exhaust memory: the particle buffers of one system stay
// below this many bytes.
const uint64_t kMaxParticleBufferBytes = 256ull * 1024ull * 1024ull;
// Steps one update may take; far above what valid data needs (a 100000 s prewarm in 0.02 s steps is 5 million).
const float kMaxStepsPerUpdate = 16777216.0f;

void ParticleMeshDeleted(Object* receiver, int, MessageData&)
{
    static_cast<ParticleSystem*>(receiver)->OnMeshDeleted();
}

void ParticleMeshModified(Object* receiver, int, MessageData&)
{
    static_cast<ParticleSystem*>(receiver)->OnMeshModified();
}

float FrameDeltaTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

float FixedDeltaTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
}
} // namespace

float GetParticleTimeStep(float dt, bool fixedTimeStep)
{
    if (fixedTimeStep)
        return FixedDeltaTime();
    if (dt <= 0.03f)
        return dt;
    return dt / std::ceil(dt / 0.03f);
}

VEXIL_IMPLEMENT_OBJECT(ParticleSystem)
const int ParticleSystem::kClassID;

ParticleSystem::ParticleSystem(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

ParticleSystem::~ParticleSystem()
{
    SyncJobs();
    RemoveFromActiveList();
}

void ParticleSystem::InitializeClass()
{
    AddClassMessageHandler(kClassParticleSystem, kOnDidModifyMeshDelete, &ParticleMeshDeleted, 0);
    AddClassMessageHandler(kClassParticleSystem, kOnDidModifyMesh, &ParticleMeshModified, 0);
}

template <class TransferFunction> void ParticleSystem::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    m_Settings.Transfer(transfer);
    transfer.Transfer(m_InitialModule, "InitialModule");
    m_InitialModule.ClampSettings();
    transfer.Transfer(m_ShapeModule, "ShapeModule");
    m_ShapeModule.ClampSettings();
    transfer.Transfer(m_EmissionModule, "EmissionModule");
    m_EmissionModule.CheckConsistency();
    transfer.Transfer(m_SizeModule, "SizeModule");
    transfer.Transfer(m_RotationModule, "RotationModule");
    transfer.Transfer(m_ColorModule, "ColorModule");
    transfer.Transfer(m_UVModule, "UVModule");
    m_UVModule.CheckConsistency();
    transfer.Transfer(m_VelocityModule, "VelocityModule");
    transfer.Transfer(m_ForceModule, "ForceModule");
    transfer.Transfer(m_ExternalForcesModule, "ExternalForcesModule");
    transfer.Transfer(m_ClampVelocityModule, "ClampVelocityModule");
    m_ClampVelocityModule.CheckConsistency();
    transfer.Transfer(m_SizeBySpeedModule, "SizeBySpeedModule");
    m_SizeBySpeedModule.CheckConsistency();
    transfer.Transfer(m_RotationBySpeedModule, "RotationBySpeedModule");
    m_RotationBySpeedModule.ClampSettings();
    transfer.Transfer(m_ColorBySpeedModule, "ColorBySpeedModule");
    m_ColorBySpeedModule.CheckConsistency();
    transfer.Transfer(m_CollisionModule, "CollisionModule");
    m_CollisionModule.CheckConsistency();
    transfer.Transfer(m_SubModule, "SubModule");
    if (transfer.IsReading())
    {
        m_State.supportsProcedural = ComputeSupportsProcedural();
        m_State.invalidateProcedural = true;
    }
}
IMPLEMENT_OBJECT_SERIALIZE(ParticleSystem)
INSTANTIATE_TEMPLATE_TRANSFER(ParticleSystem)

void ParticleSystem::CheckConsistency()
{
    Super::CheckConsistency();
    m_Settings.Clamp();
    m_InitialModule.ClampSettings();
    m_ShapeModule.ClampSettings();
    m_EmissionModule.CheckConsistency();
    m_UVModule.CheckConsistency();
    m_ClampVelocityModule.CheckConsistency();
    m_SizeBySpeedModule.CheckConsistency();
    m_RotationBySpeedModule.ClampSettings();
    m_ColorBySpeedModule.CheckConsistency();
    m_CollisionModule.CheckConsistency();
}

void ParticleSystem::GetUVTiles(int& x, int& y) const
{
    x = y = 1;
    if (m_UVModule.enabled)
        m_UVModule.GetNumTiles(x, y);
}

void ParticleSystem::Reset()
{
    Super::Reset();
    EnsureRenderer();
}

void ParticleSystem::EnsureRenderer()
{
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr || go->FindComponentByClass(kClassParticleSystemRenderer) != nullptr)
        return;
    std::string error;
    Component* added = AddComponent(*go, kClassParticleSystemRenderer, nullptr, &error);
    if (!error.empty())
        ErrorStringObject(error.c_str(), GetInstanceID());
    else if (Renderer* renderer = dynamic_pptr_cast<Renderer>(added))
        renderer->SetMaterial(0, 0);
}

bool ParticleSystem::IsOwnerActive() const
{
    const GameObject* go = GetGameObjectPtr();
    return go != nullptr && go->IsActive();
}

void ParticleSystem::ResetSeeds()
{
    m_InitialModule.ResetRandomSeed(m_Settings);
    m_ShapeModule.ResetRandomSeed(m_Settings);
}

void ParticleSystem::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    m_InitialModule.ResetRandomSeed(m_Settings);
    m_ShapeModule.BindToSystem(this, m_Settings);
    if (mode == kDefaultAwakeFromLoad || !IsOwnerActive())
        return;
    if (Transform* transform = GetGameObjectPtr()->QueryTransform())
    {
        m_State.localToWorld = transform->GetLocalToWorldMatrixNoScale();
        if (!m_State.localToWorld.InvertAffine(m_State.worldToLocal))
            m_State.worldToLocal.SetIdentity();
    }
    m_State.minimumBoundsMargin = 0.0f;
    m_State.invalidateProcedural = false;
    if (IsPlayMode() && m_Settings.playOnAwake)
        Play(true);
    if (GetParticleCount() > 0 || m_State.playing)
        AddToActiveList();
}

void ParticleSystem::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    SyncJobs();
    RemoveFromActiveList();
}

void ParticleSystem::Play(bool fromScript)
{
    if (!IsOwnerActive() || m_State.isSubEmitter)
        return;
    m_State.stopEmitting = false;
    m_State.playing = true;
    if (m_State.needRestart)
    {
        if (m_Settings.prewarm)
        {
            if (fromScript && m_Settings.looping)
                Simulate(0.0f, true);
        }
        else
            m_State.delayRemaining = m_Settings.startDelay;
        m_State.playing = true;
        m_State.time = 0.0f;
        m_State.loopCount = 0;
        m_State.invalidateProcedural = false;
        m_State.accumulatedTime = 0.0f;
        m_State.emission = EmissionState();
    }
    // A culled system stays culled until its renderer is visible again.
    if (m_State.culled && UsesProcedural())
    {
        CullProcedural();
        return;
    }
    AddToActiveList();
}

void ParticleSystem::Pause()
{
    m_State.playing = false;
    m_State.needRestart = false;
    RemoveFromActiveList();
}

void ParticleSystem::SetStartColor(float r, float g, float b, float a)
{
    auto toByte = [](float x) {
        x = std::max(0.0f, x); // NaN becomes 0 too
        return uint8_t(x > 1.0f ? 255.0f : x * 255.0f + 0.5f);
    };
    m_InitialModule.startColor.maxColor = ColorRGBA32(toByte(r), toByte(g), toByte(b), toByte(a));
}

void ParticleSystem::Clear(bool finishFrame)
{
    m_ProceduralBounds = UsesProcedural();
    m_Particles.Resize(0);
    m_Staging.Resize(0);
    m_State.emitReplay.clear_dealloc();
    if (m_State.stopEmitting)
    {
        m_State.playing = false;
        RemoveFromActiveList();
    }
    if (finishFrame)
    {
        UpdateBounds();
        EndUpdate();
    }
}

void ParticleSystem::Simulate(float t, bool restart)
{
    if (restart)
    {
        ResetSeeds();
        m_State.needRestart = true;
        m_State.stopEmitting = true;
        Clear(true);
        Play(false);
        if (m_State.delayRemaining > 0.0f)
        {
            const float d = m_State.delayRemaining - t;
            m_State.delayRemaining = std::max(0.0f, d);
            t = d > -0.0f ? 0.0f : -d;
        }
        float span = 0.0f;
        if (!ComputeStartTime(t, span))
        {
            m_State.needRestart = true;
            m_State.stopEmitting = true;
            Clear(true);
            return;
        }
        SimulateFor(span, true, UsesProcedural());
    }
    else
    {
        m_State.playing = true;
        SimulateFor(t, true);
    }
    m_State.playing = false;
    m_State.needRestart = false;
    RemoveFromActiveList();
}

bool ParticleSystem::ComputeStartTime(float t, float& span)
{
    const float step = FixedDeltaTime();
    const float length = m_Settings.lengthInSec;
    const float maxLife = EvaluateMinMaxCurveMinMax(m_InitialModule.startLifetime).second;
    if (!m_Settings.looping && maxLife + length < t)
        return false;
    const float life = std::max(maxLife, m_SubModule.enabled ? MaxLifetimeWithSubEmitters(maxLife) : 0.0f);
    span = life + std::fmod(t, step);
    float start = t - span;
    float sign = 1.0f;
    float run;
    if (!m_Settings.prewarm)
    {
        span = std::min(t, span);
        start = std::max(0.0f, start);
        run = start;
    }
    else
    {
        sign = start >= 0.0f ? 1.0f : -1.0f;
        run = std::fabs(start);
        while (start < 0.0f)
            start += length;
    }
    m_State.time = std::fmod(start, length);
    if (!(start + step > start) || !((start + run) + step > start + run))
    {
        ErrorStringObject("Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is likely "
                          "a too large value.",
                          GetInstanceID());
        return false;
    }
    EmissionState local;
    int continuous = 0;
    for (float s = start; s + 0.0001f < start + run; s += step)
        EmitFromModules(local, continuous, Vector3f(0.0f, 0.0f, 0.0f), std::fmod(s, length),
                        std::fmod(s + step, length), step);
    m_State.emission.carry = (sign > 0.0f ? local.carry : 1.0f - local.carry) + 0.0001f;
    return true;
}

void ParticleSystem::SimulateFor(float t, bool fixedTimeStep, bool procedural)
{
    m_State.recordSubEmits = false;
    PreUpdate(t, fixedTimeStep);
    Update(t, fixedTimeStep, 0, procedural);
    EndUpdate();
}

bool ParticleSystem::ComputeSupportsProcedural() const
{
    if (!m_Settings.moveWithTransform)
        return false;
    const int lifetimeMode = m_InitialModule.startLifetime.minMaxState;
    if (lifetimeMode != kMMCScalar && lifetimeMode != kMMCCurve)
        return false;
    if (m_EmissionModule.data.type == 1)
        return false;
    if (m_ExternalForcesModule.enabled || m_ClampVelocityModule.enabled || m_RotationBySpeedModule.enabled ||
        m_CollisionModule.enabled || m_SubModule.enabled)
        return false;
    if (m_RotationModule.enabled && !IsProceduralCurve(m_RotationModule.curve))
        return false;
    if (m_VelocityModule.enabled && !(IsProceduralCurve(m_VelocityModule.x) && IsProceduralCurve(m_VelocityModule.y) &&
                                      IsProceduralCurve(m_VelocityModule.z)))
        return false;
    if (m_ForceModule.enabled &&
        (m_ForceModule.randomizePerFrame || !(IsProceduralCurve(m_ForceModule.x) &&
                                              IsProceduralCurve(m_ForceModule.y) && IsProceduralCurve(m_ForceModule.z))))
        return false;
    return true;
}

bool ParticleSystem::UsesProcedural() const
{
    const GameObject* go = GetGameObjectPtr();
    const ParticleSystemRenderer* renderer =
        go != nullptr ? static_cast<ParticleSystemRenderer*>(go->FindComponentByClass(kClassParticleSystemRenderer))
                      : nullptr;
    if (renderer != nullptr && renderer->GetRenderMode() == kParticleStretched)
        return false;
    // The stored answer comes from the last read; settings changed since then (from code) are checked again, so a
    // system never takes the closed form with modules that have none.
    return m_State.supportsProcedural && !m_State.invalidateProcedural && ComputeSupportsProcedural();
}

void ParticleSystem::CullProcedural()
{
    if (!IsPlayMode())
        return;
    m_State.culled = true;
    Clear(false);
    const TimeManager* time = GetTimeManagerPtr();
    m_State.cullTime = time != nullptr ? time->GetTime() : 0.0;
    RemoveFromActiveList();
}

void ParticleSystem::OnRendererInvisible()
{
    const GameObject* go = GetGameObjectPtr();
    const ParticleSystemRenderer* renderer =
        go != nullptr ? static_cast<ParticleSystemRenderer*>(go->FindComponentByClass(kClassParticleSystemRenderer))
                      : nullptr;
    if (renderer == nullptr || renderer->GetSceneHandle() == -1 || m_State.culled)
        return;
    SyncJobs();
    if (UsesProcedural())
        CullProcedural();
}

void ParticleSystem::OnRendererVisible()
{
    if (!m_State.culled)
        return;
    m_State.culled = false;
    if (m_State.stopEmitting || !m_State.playing || !IsPlayMode() || !UsesProcedural())
        return;
    SyncJobs();
    const TimeManager* time = GetTimeManagerPtr();
    const double now = time != nullptr ? time->GetTime() : m_State.cullTime;
    const double t = double(m_State.time) + double(m_State.loopCount) * double(m_Settings.lengthInSec) +
                     (now - m_State.cullTime);
    Simulate(float(t), true);
    Play(true);
}

void ParticleSystem::RecordEmitReplay(float t1, float step, int continuousCount, int amount)
{
    int64_t total = 0;
    for (const EmitReplayRecord& record : m_State.emitReplay)
        total += record.count;
    const int64_t cap = std::max<int64_t>(0, m_InitialModule.maxNumParticles);
    const int64_t added = std::max<int64_t>(0, std::min<int64_t>(cap, total + amount) - total);
    if (added == 0)
        return;
    const EmitReplayRecord record = {t1,   0.0f, m_State.emission.carry, step * m_State.emission.spacing,
                                     int32_t(added), continuousCount, 0};
    m_State.emitReplay.push_back(record);
}

void ParticleSystem::UpdateProcedural()
{
    m_Particles.Resize(0);
    const Matrix4x4f matrix = m_Settings.moveWithTransform ? Matrix4x4f::Identity() : m_State.localToWorld;
    const Vector3f g = m_InitialModule.ComputeGravity(m_Settings, m_State);
    dynamic_array<EmitReplayRecord>& records = m_State.emitReplay;
    for (size_t j = 0; j < records.size();)
    {
        const EmitReplayRecord r = records[j];
        const size_t first = GetParticleCount();
        m_InitialModule.InitReplayedStartValues(m_Settings, m_State, m_Particles, r);
        if (m_ShapeModule.enabled)
            m_ShapeModule.EmitFromShape(m_Settings, m_State, m_Particles, matrix, first);
        const size_t count = GetParticleCount();
        const float u = r.time / m_Settings.lengthInSec;
        for (size_t i = first; i < count; ++i)
        {
            const size_t k = i - first;
            const float speed = EvaluateMinMaxCurve(m_InitialModule.startSpeed, u,
                                                    ParticleRandom01(m_Particles.randomSeed[i] + 2527743459u));
            const Vector3f start = m_Particles.velocity[i] * speed;
            const float a =
                r.age + (k < size_t(std::max(r.continuousCount, 0)) ? (float(k) + r.carry) * r.spacingTime : 0.0f);
            m_Particles.position[i] += start * a + g * (a * a * 0.5f);
            m_Particles.velocity[i] = start + g * a;
        }
        if (count == first)
        {
            records[j] = records.back();
            records.pop_back();
            continue;
        }
        ++j;
    }
    if (m_RotationModule.enabled)
        m_RotationModule.ApplyRotationProcedural(m_Particles);
    if (m_VelocityModule.enabled)
        m_VelocityModule.UpdateProcedural(m_Settings, m_State, m_Particles);
    if (m_ForceModule.enabled)
        m_ForceModule.ApplyForceProcedural(m_Settings, m_State, m_Particles);
}

void ParticleSystem::UpdateProceduralBounds(Vector3f& lo, Vector3f& hi) const
{
    const float life = EvaluateMinMaxCurveMinMax(m_InitialModule.startLifetime).second;
    const std::pair<float, float> speeds = EvaluateMinMaxCurveMinMax(m_InitialModule.startSpeed);
    const float nearDistance = life * speeds.first, farDistance = life * speeds.second;
    lo = hi = Vector3f(0.0f, 0.0f, 0.0f);
    for (float d : {nearDistance, farDistance})
    {
        lo = Min(lo, Vector3f(0.0f, 0.0f, d));
        hi = Max(hi, Vector3f(0.0f, 0.0f, d));
    }
    if (m_ShapeModule.enabled)
        m_ShapeModule.ExtendProceduralBounds(lo, hi, m_State.emitterScale, nearDistance, farDistance);
    const Vector3f h = m_InitialModule.ComputeGravity(m_Settings, m_State) * (life * life * 0.5f);
    hi += Max(h, Vector3f(0.0f, 0.0f, 0.0f));
    lo += Min(h, Vector3f(0.0f, 0.0f, 0.0f));
    if (m_VelocityModule.enabled)
    {
        Vector3f boxMin, boxMax;
        m_VelocityModule.GetDisplacementBox(boxMin, boxMax, m_State.localToWorld, life);
        lo += boxMin;
        hi += boxMax;
    }
    if (m_ForceModule.enabled)
    {
        Vector3f boxMin, boxMax;
        m_ForceModule.GetForceBounds(boxMin, boxMax, m_State.localToWorld, life);
        lo += boxMin;
        hi += boxMax;
    }
}

void ParticleSystem::UseRotationalSpeed()
{
    m_Particles.SetUsesRotationalSpeed();
    m_Staging.SetUsesRotationalSpeed();
}

void ParticleSystem::UseAxisOfRotation()
{
    m_Particles.SetUsesAxisOfRotation();
    m_Staging.SetUsesAxisOfRotation();
}

void ParticleSystem::AddToActiveList()
{
    if (m_ActiveIndex >= 0)
        return;
    dynamic_array<ParticleSystem*>& list = ActiveSystems();
    if (list.capacity() == 0)
        list.reserve(32);
    m_ActiveIndex = int(list.size());
    list.push_back(this);
}

void ParticleSystem::RemoveFromActiveList()
{
    if (m_ActiveIndex < 0)
        return;
    dynamic_array<ParticleSystem*>& list = ActiveSystems();
    ParticleSystem* last = list.back();
    list[size_t(m_ActiveIndex)] = last;
    last->m_ActiveIndex = m_ActiveIndex;
    list.pop_back();
    m_ActiveIndex = -1;
}

int ParticleSystem::GetActiveSystemCount()
{
    return int(ActiveSystems().size());
}

int32_t ParticleSystem::UpdateJob(void* data)
{
    ParticleSystem* system = static_cast<ParticleSystem*>(data);
    system->Update(system->m_FrameDeltaTime, false, system->m_RayBudget);
    return 0;
}

void ParticleSystem::BeginUpdateAll()
{
    const float dt = FrameDeltaTime();
    if (dt < 0.0001f)
        return;
    SyncJobs();
    dynamic_array<ParticleSystem*>& list = ActiveSystems();
    for (size_t i = 0; i < list.size();)
    {
        ParticleSystem* system = list[i];
        if (!system->IsOwnerActive())
        {
            system->RemoveFromActiveList();
            continue;
        }
        system->m_State.recordSubEmits = true;
        system->PreUpdate(dt, false);
        ++i;
    }
    s_JobsInFlight = true;
    DistributeRayBudget();
    int rayUsers = 0;
    for (ParticleSystem* system : list)
        rayUsers += system->m_RayBudget > 0 ? 1 : 0;
    const int others = int(list.size()) - rayUsers;
    JobScheduler* scheduler = GetJobScheduler();
    s_RayJobGroup = scheduler != nullptr && rayUsers > 0 ? scheduler->BeginGroup(rayUsers) : -1;
    s_JobGroup = scheduler != nullptr && others > 0 ? scheduler->BeginGroup(others) : -1;
    for (ParticleSystem* system : list)
    {
        system->m_FrameDeltaTime = dt;
        const int group = system->m_RayBudget > 0 ? s_RayJobGroup : s_JobGroup;
        if (group < 0 || !scheduler->SubmitJob(group, &UpdateJob, system, nullptr))
            UpdateJob(system);
    }
    // The systems that cast rays finish here.
    if (s_RayJobGroup >= 0)
        scheduler->WaitForGroup(s_RayJobGroup);
    s_RayJobGroup = -1;
}

void ParticleSystem::SetRaycastBudgetSource(int (*source)())
{
    s_RaycastBudgetSource = source;
}

bool ParticleSystem::UsesWorldCollisionRays() const
{
    return IsOwnerActive() && m_CollisionModule.enabled && m_CollisionModule.type == CollisionModule::kWorld &&
           m_RayCountdown == 0;
}

void ParticleSystem::DistributeRayBudget()
{
    dynamic_array<ParticleSystem*>& list = ActiveSystems();
    int users = 0;
    for (ParticleSystem* system : list)
    {
        const int q = system->m_CollisionModule.quality;
        if (q != system->m_LastCollisionQuality)
        {
            system->m_RayInterval = system->m_RayCountdown = q == 2 ? 4 : 0;
            system->m_LastCollisionQuality = q;
        }
        system->m_RayBudget = 0;
        if (system->UsesWorldCollisionRays())
        {
            if (q <= 0)
                system->m_RayBudget = int(std::min<size_t>(system->GetParticleCount(), INT_MAX));
            else
                ++users;
        }
    }
    if (users > 0)
    {
        auto sharedUser = [](const ParticleSystem& system) {
            return system.m_CollisionModule.quality > 0 && system.UsesWorldCollisionRays();
        };
        int total = s_RaycastBudgetSource != nullptr ? s_RaycastBudgetSource() : 0;
        const int share = total / users;
        for (ParticleSystem* system : list)
        {
            if (!sharedUser(*system))
                continue;
            const int particles = int(std::min<size_t>(system->GetParticleCount(), INT_MAX));
            system->m_RayBudget = std::min(std::max(share, 0), particles);
            total = std::max(0, total - system->m_RayBudget);
        }
        for (ParticleSystem* system : list)
        {
            if (!sharedUser(*system))
                continue;
            const int particles = int(std::min<size_t>(system->GetParticleCount(), INT_MAX));
            const int more = std::min(particles - system->m_RayBudget, total);
            system->m_RayBudget += more;
            total -= more;
        }
    }
    for (ParticleSystem* system : list)
        system->m_RayCountdown = system->m_RayCountdown > 0 ? system->m_RayCountdown - 1 : system->m_RayInterval;
}

void ParticleSystem::SyncJobs()
{
    if (!s_JobsInFlight)
        return;
    if (s_JobGroup >= 0)
        if (JobScheduler* scheduler = GetJobScheduler())
            scheduler->WaitForGroup(s_JobGroup);
    s_JobGroup = -1;
    s_JobsInFlight = false;
    if (FrameDeltaTime() < 0.0001f)
        return;
    dynamic_array<ParticleSystem*>& list = ActiveSystems();
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->EndUpdate();
}

void ParticleSystem::EndUpdateAll()
{
    SyncJobs();
    dynamic_array<ParticleSystem*>& list = ActiveSystems();
    // Scripts answering the messages may destroy or stop systems: the systems are taken by instance ID first.
    std::vector<int> messaging;
    for (ParticleSystem* system : list)
        if (system->IsOwnerActive() && system->m_CollisionModule.collisionMessages)
            messaging.push_back(system->GetInstanceID());
    for (int id : messaging)
    {
        ParticleSystem* system = dynamic_cast<ParticleSystem*>(FindLoadedObject(id));
        if (system == nullptr || !system->IsOwnerActive())
            continue;
        CollisionEventBuffers& events = system->m_Particles.collisionEvents;
        events.Swap();
        // The delivered buffer stays with the system until the next swap; a copy keeps it safe from the scripts.
        const dynamic_array<CollisionEventRecord> delivered(events.GetDelivered());
        DeliverParticleCollisionEvents(*system->GetGameObjectPtr(), delivered);
    }
    for (size_t i = 0; i < list.size();)
    {
        ParticleSystem* system = list[i];
        if (system->GetParticleCount() == 0 && system->m_State.playing && system->m_State.stopEmitting)
        {
            system->m_State.playing = false;
            system->RemoveFromActiveList();
            continue;
        }
        ++i;
    }
}

void ParticleSystem::PreUpdate(float dt, bool)
{
    m_ProceduralBounds = UsesProcedural();
    const Vector3f previous = m_State.localToWorld.GetPosition();
    Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObjectPtr()->QueryTransform() : nullptr;
    if (transform != nullptr)
    {
        m_State.localToWorld = transform->GetLocalToWorldMatrixNoScale();
        if (!m_State.localToWorld.InvertAffine(m_State.worldToLocal))
            m_State.worldToLocal.SetIdentity();
        m_State.emitterScale = transform->GetLossyScale();
    }
    if (m_State.playing && dt > 0.0001f)
        m_State.emitterVelocity = m_Settings.moveWithTransform
                                      ? Vector3f(0.0f, 0.0f, 0.0f)
                                      : (m_State.localToWorld.GetPosition() - previous) / dt;
    if (m_RotationModule.enabled || m_RotationBySpeedModule.enabled)
        UseRotationalSpeed();
    MergeStagingParticles();
    if (m_SubModule.enabled)
    {
        const int births = m_SubModule.CountSubEmitters(SubModule::kBirth);
        if (births > 0)
        {
            m_Particles.SetEmitAccumulatorCount(births);
            m_Staging.SetEmitAccumulatorCount(births);
        }
    }
    if (PrepareSubEmitters() > 0 && m_State.recordSubEmits)
        m_SubEmitRequests.reserve(kMaxSubEmitRequests);
    if (m_CollisionModule.enabled)
        m_CollisionModule.PreparePlanes(m_Settings, m_State);
    if (m_ExternalForcesModule.enabled)
        ExternalForcesModule::CollectWindZones(m_State);
}

void ParticleSystem::Update(float dt, bool fixedTimeStep, int rayBudget, bool procedural)
{
    m_State.rayBudget = rayBudget;
    dt *= std::max(m_Settings.speed, 0.0f);
    const float step = GetParticleTimeStep(dt, fixedTimeStep);
    if (!(step >= 0.00001f))
        return;
    if (m_State.playing)
    {
        m_State.accumulatedTime += dt;
        if (m_EmissionModule.data.type == 1)
        {
            float t1 = m_State.time + m_State.accumulatedTime;
            t1 = m_Settings.looping ? std::fmod(t1, m_Settings.lengthInSec) : std::min(t1, m_Settings.lengthInSec);
            int continuous = 0;
            const int amount =
                EmitFromModules(m_State.emission, continuous, m_State.emitterVelocity, m_State.time, t1, dt);
            StartParticles(m_State.time, t1, dt, continuous, amount, 0);
        }
        StepSimulation(step, procedural);
        if (procedural)
            UpdateProcedural();
    }
    UpdateBounds();
}

void ParticleSystem::AdvanceSystemTime(float step)
{
    m_State.time += step;
    for (SubEmitRequest& request : m_SubEmitRequests)
        request.age += step;
    if (m_Settings.looping)
    {
        if (m_State.time > m_Settings.lengthInSec)
        {
            m_State.time -= m_Settings.lengthInSec;
            ++m_State.loopCount;
        }
    }
    else
        m_State.time = std::min(m_State.time, m_Settings.lengthInSec);
}

void ParticleSystem::StepSimulation(float step, bool procedural)
{
    if (m_State.delayRemaining > 0.0f)
    {
        const float d = m_State.delayRemaining - m_State.accumulatedTime;
        m_State.accumulatedTime = d > -0.0f ? 0.0f : -d;
        m_State.delayRemaining = std::max(0.0f, d);
    }
    if (m_State.accumulatedTime < step)
        return;
    // Damaged data (a huge speed or duration) could ask for more steps than float time can count down: such a
    // span is dropped with one error instead of stepping without end.
    const float steps = m_State.accumulatedTime / step;
    if (!(steps < kMaxStepsPerUpdate))
    {
        if (!m_State.reportedStepOverflow)
        {
            m_State.reportedStepOverflow = true;
            ErrorStringObject("Particle system asked to simulate more steps than it can count: that time is skipped.",
                              GetInstanceID());
        }
        m_State.accumulatedTime = 0.0f;
        return;
    }
    const int n = int(steps);
    for (int k = 0; m_State.accumulatedTime >= step; ++k)
    {
        const float t0 = m_State.time;
        AdvanceSystemTime(step);
        const float t1 = m_State.time;
        if (!m_Settings.looping && t1 >= m_Settings.lengthInSec)
        {
            m_State.needRestart = true;
            m_State.stopEmitting = true;
        }
        if (procedural)
        {
            for (EmitReplayRecord& record : m_State.emitReplay)
                record.age += step;
        }
        else
            UpdateModulesForStep(0, step);
        if (m_EmissionModule.data.type != 1 && !m_State.stopEmitting)
        {
            int continuous = 0;
            const int amount = EmitFromModules(m_State.emission, continuous, m_State.emitterVelocity, t0, t1, step);
            if (procedural)
                RecordEmitReplay(t1, step, continuous, amount);
            else
                StartParticles(t0, t1, step, continuous, amount, std::max(0, n - 1 - k));
        }
        m_State.accumulatedTime -= step;
        MergeStagingParticles();
        // The wind zones' reach is tested against the bounds: keep them current between steps.
        if (!procedural && m_State.accumulatedTime >= step && m_ExternalForcesModule.enabled)
            UpdateBounds();
    }
}

int ParticleSystem::EmitFromModules(EmissionState& emission, int& continuousCount, const Vector3f& emitterVelocity,
                                    float t0, float t1, float dt) const
{
    continuousCount = 0;
    if (!m_EmissionModule.enabled)
        return 0;
    return EmitParticleCount(m_EmissionModule.data, emission, continuousCount, emitterVelocity, t0, t1, dt,
                             m_Settings.lengthInSec);
}

bool ParticleSystem::GrowParticles(size_t amount)
{
    const size_t first = GetParticleCount();
    const int64_t cap = std::max<int64_t>(0, m_InitialModule.maxNumParticles);
    const int64_t newCount = std::min<int64_t>(int64_t(first) + int64_t(amount), cap);
    if (uint64_t(std::max<int64_t>(newCount, 0)) * ParticleArrays::kBytesPerParticle > kMaxParticleBufferBytes)
    {
        // Checked in 64 bits before anything grows: this step emits nothing.
        if (!m_State.reportedParticleMemory)
        {
            m_State.reportedParticleMemory = true;
            ErrorStringObject("Particle system cannot hold that many particles: emission stopped for this step.",
                              GetInstanceID());
        }
        return false;
    }
    m_Particles.Resize(size_t(std::max<int64_t>(newCount, int64_t(first))));
    return true;
}

void ParticleSystem::StartParticles(float, float t1, float dt, int continuousCount, int amount, int stepsAfter)
{
    if (amount <= 0)
        return;
    size_t first = GetParticleCount();
    if (!GrowParticles(size_t(amount)))
        return;
    first = std::min(first, GetParticleCount());
    const Matrix4x4f matrix = m_Settings.moveWithTransform ? Matrix4x4f::Identity() : m_State.localToWorld;
    InitNewParticles(m_State.emission, m_State.emitterVelocity, matrix, first, dt, t1, continuousCount, stepsAfter);
}

void ParticleSystem::InitNewParticles(const EmissionState& e, const Vector3f& v, const Matrix4x4f& matrix,
                                      size_t first, float dt, float t, int continuousCount, int stepsAfter)
{
    m_InitialModule.InitStartValues(m_Settings, m_State, m_Particles, matrix, first, t);
    if (m_ShapeModule.enabled)
        m_ShapeModule.EmitFromShape(m_Settings, m_State, m_Particles, matrix, first);
    size_t count = GetParticleCount();
    const float u = t / m_Settings.lengthInSec;
    for (size_t i = first; i < count; ++i)
    {
        const float speed =
            EvaluateMinMaxCurve(m_InitialModule.startSpeed, u, ParticleRandom01(m_Particles.randomSeed[i] + 2527743459u));
        m_Particles.velocity[i] = m_Particles.velocity[i] * speed + v * m_InitialModule.inheritVelocity;
    }
    for (size_t i = first; i < count;)
    {
        const size_t k = i - first;
        float f = 0.0f;
        if (k < size_t(std::max(continuousCount, 0)))
        {
            f = (float(k) + e.carry) * e.spacing;
            f = f < 0.0f ? 0.0f : std::min(f, 1.0f);
        }
        const float share = f * dt;
        ApplySimulationModules(i, i + 1, share);
        m_Particles.position[i] -= v * ((f + float(stepsAfter)) * dt);
        m_Particles.lifetime[i] -= share;
        if (m_Particles.lifetime[i] < 0.0f && count > 0)
        {
            KillParticle(i, count);
            continue;
        }
        m_Particles.position[i] += (m_Particles.velocity[i] + m_Particles.animatedVelocity[i]) * share;
        if (m_Particles.usesRotationalSpeed)
            m_Particles.rotation[i] += m_Particles.rotationalSpeed[i] * share;
        if (m_SubModule.enabled)
            UpdateBirthSubEmitters(i, i + 1, share);
        ++i;
    }
    m_Particles.Resize(count);
}

void ParticleSystem::ApplySimulationModules(size_t first, size_t end, float dt)
{
    m_InitialModule.ApplyGravity(m_Settings, m_State, m_Particles, first, end, dt);
    if (m_RotationModule.enabled)
        m_RotationModule.ApplyRotation(m_Particles, first, end);
    if (m_VelocityModule.enabled)
        m_VelocityModule.Update(m_Settings, m_State, m_Particles, first, end);
    if (m_ForceModule.enabled)
        m_ForceModule.ApplyForce(m_Settings, m_State, m_Particles, first, end, dt);
    if (m_ExternalForcesModule.enabled)
        m_ExternalForcesModule.ApplyExternalForces(m_Settings, m_State, m_Particles, first, end, dt);
    if (m_ClampVelocityModule.enabled)
        m_ClampVelocityModule.Update(m_Settings, m_State, m_Particles, first, end);
    if (m_RotationBySpeedModule.enabled)
        m_RotationBySpeedModule.ApplyRotationBySpeed(m_Particles, first, end);
}

void ParticleSystem::KillParticle(size_t index, size_t& count)
{
    const std::vector<SubEmitterSlot>& deaths = m_SubEmitterSlots[SubModule::kDeath];
    for (size_t j = 0; j < deaths.size(); ++j)
    {
        EmissionState fresh;
        RecordSubEmit(fresh, deaths[j], SubModule::kDeath, int(j), index, 0.0f, 0.0001f, 1.0f);
    }
    m_Particles.CopyParticle(count - 1, index);
    --count;
}

void ParticleSystem::IntegrateAndAge(size_t first, float dt)
{
    size_t count = GetParticleCount();
    for (size_t i = first; i < count;)
    {
        m_Particles.lifetime[i] -= dt;
        if (m_Particles.lifetime[i] < 0.0f)
        {
            KillParticle(i, count);
            continue;
        }
        ++i;
    }
    m_Particles.Resize(count);
    for (size_t i = first; i < count; ++i)
        m_Particles.position[i] += (m_Particles.velocity[i] + m_Particles.animatedVelocity[i]) * dt;
    if (m_Particles.usesRotationalSpeed)
        for (size_t i = first; i < count; ++i)
            m_Particles.rotation[i] += m_Particles.rotationalSpeed[i] * dt;
}

void ParticleSystem::UpdateModulesForStep(size_t first, float dt)
{
    ApplySimulationModules(first, GetParticleCount(), dt);
    IntegrateAndAge(first, dt);
    if (m_SubModule.enabled)
        UpdateBirthSubEmitters(first, GetParticleCount(), dt);
    if (m_CollisionModule.enabled)
        m_CollisionModule.Update(*this, m_Settings, m_State, m_Particles, first, dt);
}

void ParticleSystem::MergeStagingParticles()
{
    if (m_Staging.GetParticleCount() == 0)
        return;
    m_Particles.AppendAt(m_Staging, m_Particles.GetParticleCount());
    m_Staging.Resize(0);
}

void ParticleSystem::EndUpdate()
{
    if (!m_SubEmitRequests.empty())
        ProcessSubEmitRequests();
    m_SubEmitRequests.clear();
    for (std::vector<SubEmitterSlot>& slots : m_SubEmitterSlots)
        slots.clear();
    ExternalForcesModule::FreeWindZones(m_State);
    CollisionModule::FreePlanes(m_State);
    MergeStagingParticles();
    GameObject* go = GetGameObjectPtr();
    ParticleSystemRenderer* renderer =
        go != nullptr ? static_cast<ParticleSystemRenderer*>(go->FindComponentByClass(kClassParticleSystemRenderer))
                      : nullptr;
    if (renderer == nullptr)
        return;
    Vector3f lo, hi;
    renderer->CombineBounds(*this, lo, hi, true);
    AABB box;
    box.SetMinMax(lo, hi);
    renderer->SetLocalAABB(box);
}

void ParticleSystem::UpdateBounds()
{
    const size_t count = GetParticleCount();
    if (count == 0)
    {
        m_State.boundsMin = m_State.boundsMax = Vector3f(0.0f, 0.0f, 0.0f);
        return;
    }
    const float inf = std::numeric_limits<float>::infinity();
    Vector3f lo(inf, inf, inf), hi(-inf, -inf, -inf);
    if (m_ProceduralBounds)
        UpdateProceduralBounds(lo, hi);
    else
        for (size_t i = 0; i < count; ++i)
        {
            lo = Min(lo, m_Particles.position[i]);
            hi = Max(hi, m_Particles.position[i]);
        }
    float margin = EvaluateMinMaxCurveMinMax(m_InitialModule.startSize).second * 0.71f;
    if (m_SizeModule.enabled)
        margin *= EvaluateMinMaxCurveMinMax(m_SizeModule.curve).second;
    if (m_SizeBySpeedModule.enabled)
        margin *= EvaluateMinMaxCurveMinMax(m_SizeBySpeedModule.curve).second;
    margin = std::max(margin, m_State.minimumBoundsMargin);
    m_State.boundsMin = lo - Vector3f(margin, margin, margin);
    m_State.boundsMax = hi + Vector3f(margin, margin, margin);
}

void ParticleSystem::ApplyRenderModules(ColorRGBA32* colors, float* sizes, float* frames, size_t first,
                                        size_t end) const
{
    for (size_t i = first; i < end; ++i)
    {
        colors[i] = m_Particles.color[i];
        sizes[i] = m_Particles.size[i];
    }
    if (m_ColorModule.enabled)
        m_ColorModule.Update(m_Particles, colors, first, end);
    if (m_ColorBySpeedModule.enabled)
        m_ColorBySpeedModule.Update(m_Particles, colors, first, end);
    if (m_SizeModule.enabled)
        m_SizeModule.Update(m_Particles, sizes, first, end);
    if (m_SizeBySpeedModule.enabled)
        m_SizeBySpeedModule.Update(m_Particles, sizes, first, end);
    if (frames == nullptr)
        return;
    if (m_UVModule.enabled)
        m_UVModule.Update(m_Particles, frames, first, end);
    else
        std::fill(frames + first, frames + end, 0.0f);
}

int ParticleSystem::PrepareSubEmitters()
{
    for (std::vector<SubEmitterSlot>& slots : m_SubEmitterSlots)
        slots.clear();
    if (!m_SubModule.enabled)
        return 0;
    int total = 0;
    for (int kind = 0; kind < 3; ++kind)
    {
        ParticleSystem* systems[2];
        const int n = m_SubModule.GetSubEmittersOfKind(kind, systems);
        for (int i = 0; i < n; ++i)
        {
            ParticleSystem* sub = systems[i];
            // A system naming itself would add to the particles it is walking: such a reference is passed over.
            if (sub == this)
                continue;
            SubEmitterSlot slot;
            slot.emission = sub->m_EmissionModule.data;
            slot.startDelay = sub->m_Settings.startDelay;
            slot.cycleLength = sub->m_Settings.looping ? std::numeric_limits<float>::max() : sub->m_Settings.lengthInSec;
            slot.system = sub;
            m_SubEmitterSlots[kind].push_back(slot);
            sub->m_State.stopEmitting = true;
            sub->m_State.invalidateProcedural = true;
            sub->m_State.isSubEmitter = true;
            ++total;
        }
    }
    return total;
}

void ParticleSystem::RecordSubEmit(EmissionState& e, const SubEmitterSlot& slot, int kind, int slotIndex,
                                   size_t particle, float t0, float dt, float tMax)
{
    Vector3f p = m_Particles.position[particle];
    Vector3f v = m_Particles.velocity[particle] + m_Particles.animatedVelocity[particle];
    if (m_Settings.moveWithTransform)
    {
        p = m_State.localToWorld.MultiplyPoint3(p);
        v = m_State.localToWorld.MultiplyVector3(v);
    }
    const float t1 = std::min(t0 + dt, tMax);
    int continuous = 0;
    const int count = EmitParticleCount(slot.emission, e, continuous, Vector3f(0.0f, 0.0f, 0.0f), t0, t1, dt, tMax);
    if (count <= 0)
        return;
    const SubEmitRequest request = {e.spacing, e.carry, p, v, kind, slotIndex, count, continuous, dt, t0, 0.0f};
    if (!m_State.recordSubEmits)
    {
        // Outside the frame's jobs (Simulate, on the main thread): the sub system takes the particles at once.
        if (slot.system != nullptr)
            slot.system->EmitFromRequest(request);
        return;
    }
    if (m_SubEmitRequests.size() < size_t(kMaxSubEmitRequests))
        m_SubEmitRequests.push_back(request);
}

void ParticleSystem::UpdateBirthSubEmitters(size_t first, size_t end, float dt)
{
    const std::vector<SubEmitterSlot>& births = m_SubEmitterSlots[SubModule::kBirth];
    const size_t slots = std::min(births.size(), size_t(std::max(m_Particles.numEmitAccumulators, 0)));
    for (size_t s = 0; s < slots; ++s)
    {
        const SubEmitterSlot& slot = births[s];
        for (size_t k = first; k < end; ++k)
        {
            const float age = m_Particles.startLifetime[k] - m_Particles.lifetime[k];
            const float t0 = std::max(age - dt, 0.0f) - slot.startDelay;
            if (t0 < 0.0f || !(t0 < slot.cycleLength))
                continue;
            EmissionState e;
            e.carry = m_Particles.emitAccumulator[s][k];
            RecordSubEmit(e, slot, SubModule::kBirth, int(s), k, t0, dt, slot.cycleLength);
            m_Particles.emitAccumulator[s][k] = e.carry;
        }
    }
}

void ParticleSystem::ProcessSubEmitRequests()
{
    // Emission may start a sub system and so add to the active list: the queue is taken first.
    std::vector<SubEmitRequest> requests;
    requests.swap(m_SubEmitRequests);
    for (const SubEmitRequest& request : requests)
    {
        ParticleSystem* systems[2];
        const int n = m_SubModule.GetSubEmittersOfKind(request.kind, systems);
        if (request.slot < n && systems[request.slot] != this)
            systems[request.slot]->EmitFromRequest(request);
    }
}

void ParticleSystem::EmitFromRequest(const SubEmitRequest& r)
{
    if (r.count < 1)
        return;
    // Facing along the parent particle's velocity, up as near +y as the direction allows.
    const float speed = Magnitude(r.velocity);
    const Vector3f d = speed > 0.00001f ? r.velocity / speed : Vector3f(0.0f, 0.0f, 0.0f);
    const float c = std::fabs(d.z);
    Matrix4x4f m = Matrix4x4f::Identity();
    Matrix3x3f rotation;
    if (LookRotationToMatrix(d, Vector3f(0.0f, 1.0f, 0.0f) * c + Vector3f(0.0f, 0.0f, 1.0f) * (1.0f - c), rotation))
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                m.Get(row, column) = rotation.Get(row, column);
    m.SetPosition(r.position);
    Vector3f v = r.velocity;
    if (m_Settings.moveWithTransform)
    {
        m = m_State.worldToLocal * m;
        v = m_State.worldToLocal.MultiplyVector3(v);
    }
    const float time = m_Settings.looping ? std::fmod(r.time, m_Settings.lengthInSec) : r.time;
    const size_t before = GetParticleCount();
    if (!GrowParticles(size_t(r.count)))
        return;
    const size_t first = std::min(before, GetParticleCount());
    if (first == GetParticleCount())
        return;
    EmissionState e;
    e.spacing = r.spacing;
    e.carry = r.carry;
    InitNewParticles(e, v, m, first, r.step, time, r.continuousCount, 0);
    if (first == 0 && IsOwnerActive())
    {
        m_State.playing = true;
        m_State.stopEmitting = true;
        AddToActiveList();
    }
    const float step = FixedDeltaTime();
    if (step > 0.0001f)
        for (float remaining = r.age; step <= remaining; remaining -= step)
            UpdateModulesForStep(first, step);
}

float ParticleSystem::MaxLifetimeWithSubEmitters(float base) const
{
    std::vector<const ParticleSystem*> chain(1, this);
    return MaxLifetimeAlongChain(base, chain);
}

float ParticleSystem::MaxLifetimeAlongChain(float base, std::vector<const ParticleSystem*>& chain) const
{
    float result = 0.0f;
    ParticleSystem* subs[6];
    const int n = m_SubModule.GetSubEmitters(subs);
    for (int i = 0; i < n; ++i)
    {
        const ParticleSystem* sub = subs[i];
        if (std::find(chain.begin(), chain.end(), sub) != chain.end())
            continue;
        const float m = base + EvaluateMinMaxCurveMinMax(sub->m_InitialModule.startLifetime).second;
        chain.push_back(sub);
        result = std::max(result, std::max(m, sub->MaxLifetimeAlongChain(m, chain)));
        chain.pop_back();
    }
    return result;
}
