#include "Runtime/Particles/Legacy/ParticleEmitter.h"

#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Particles/Legacy/ParticleAnimator.h"
#include "Runtime/Particles/Legacy/ParticleRenderer.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeTransfer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
ParticleRandom s_EmitterRandom;

const uint32_t kVectorMeta = 0x200000u;

float LegacyFrameDeltaTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

Transform* EmitterTransform(const Component& component)
{
    return component.GetGameObjectPtr() != nullptr ? component.QueryTransform() : nullptr;
}
} // namespace

void ParticleEmitterInfo::ClearBounds()
{
    const float inf = std::numeric_limits<float>::infinity();
    boundsMin = Vector3f(inf, inf, inf);
    boundsMax = Vector3f(-inf, -inf, -inf);
}

Vector3f LegacyRandomPointInEllipsoid(ParticleRandom& random, const Vector3f& axes, float minRange)
{
    const float a = LegacyRandomFloat(random);
    const float b = LegacyRandomFloat(random);
    const float c = LegacyRandomFloat(random);
    const float z = 1.0f - 2.0f * a;
    const float angle = (1.0f - b) * 6.2831855f;
    const float rho = std::pow(c * minRange + (1.0f - c), 0.33333334f);
    const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vector3f(rho * s * std::cos(angle) * axes.x, rho * s * std::sin(angle) * axes.y, rho * z * axes.z);
}

VEXIL_IMPLEMENT_ABSTRACT_OBJECT(ParticleEmitter)
const int ParticleEmitter::kClassID;
ParticleEmitter* ParticleEmitter::s_ListHead = nullptr;
ParticleEmitter* ParticleEmitter::s_ListTail = nullptr;

ParticleEmitter::ParticleEmitter(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_Particles(kMemParticles)
{
}

ParticleEmitter::~ParticleEmitter()
{
    SetInEmitterList(false);
}

void ParticleEmitter::InitializeClass()
{
    ReseedRandom();
    GetGlobalCallbacks().didLoadLevel().Register(&ParticleEmitter::ReseedRandom);
}

void ParticleEmitter::CleanupClass()
{
    GetGlobalCallbacks().didLoadLevel().Unregister(&ParticleEmitter::ReseedRandom);
}

void ParticleEmitter::ReseedRandom()
{
    s_EmitterRandom.Seed(5);
}

ParticleRandom& ParticleEmitter::GetEmitterRandom()
{
    return s_EmitterRandom;
}

template <class TransferFunction> void ParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(enabled, "m_Enabled", 1);
    transfer.Transfer(emit, "m_Emit", 0x800);
    transfer.Align();
    transfer.Transfer(minSize, "minSize", 0x800);
    transfer.Transfer(maxSize, "maxSize", 0x800);
    transfer.Transfer(minEnergy, "minEnergy", 0x800);
    transfer.Transfer(maxEnergy, "maxEnergy", 0x800);
    transfer.Transfer(minEmission, "minEmission", 0x800);
    transfer.Transfer(maxEmission, "maxEmission", 0x800);
    transfer.Transfer(worldVelocity, "worldVelocity", 0x800 | kVectorMeta);
    transfer.Transfer(localVelocity, "localVelocity", 0x800 | kVectorMeta);
    transfer.Transfer(rndVelocity, "rndVelocity", 0x800 | kVectorMeta);
    transfer.Transfer(emitterVelocityScale, "emitterVelocityScale");
    transfer.Transfer(tangentVelocity, "tangentVelocity", kVectorMeta);
    transfer.Transfer(angularVelocity, "angularVelocity", 0x800);
    transfer.Transfer(rndAngularVelocity, "rndAngularVelocity", 0x800);
    transfer.Transfer(rndRotation, "rndRotation", 0x800);
    transfer.Transfer(useWorldSpace, "Simulate in Worldspace?");
    transfer.Transfer(oneShot, "m_OneShot");
}
IMPLEMENT_OBJECT_SERIALIZE(ParticleEmitter)
INSTANTIATE_TEMPLATE_TRANSFER(ParticleEmitter)

void ParticleEmitter::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    GameObject* go = GetGameObjectPtr();
    const bool active = go != nullptr && IsGameObjectActive(*go);
    if (active)
        ResetEmitterPositions();
    if (oneShot)
        ClearParticles();
    SetInEmitterList(active);
}

void ParticleEmitter::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    m_Info.hasEmitted = false;
    SetInEmitterList(false);
}

void ParticleEmitter::SetInEmitterList(bool on)
{
    const bool listed = IsInEmitterList();
    if (on && !listed)
    {
        m_ListPrev = s_ListTail;
        m_ListNext = nullptr;
        if (s_ListTail != nullptr)
            s_ListTail->m_ListNext = this;
        else
            s_ListHead = this;
        s_ListTail = this;
    }
    else if (!on && listed)
    {
        if (m_ListPrev != nullptr)
            m_ListPrev->m_ListNext = m_ListNext;
        else
            s_ListHead = m_ListNext;
        if (m_ListNext != nullptr)
            m_ListNext->m_ListPrev = m_ListPrev;
        else
            s_ListTail = m_ListPrev;
        m_ListPrev = m_ListNext = nullptr;
    }
}

int ParticleEmitter::CountListedEmitters()
{
    int n = 0;
    for (ParticleEmitter* e = s_ListHead; e != nullptr; e = e->m_ListNext)
        ++n;
    return n;
}

void ParticleEmitter::ClearParticles()
{
    m_Particles.resize_uninitialized(0);
    GameObject* go = GetGameObjectPtr();
    SetInEmitterList(go != nullptr && IsGameObjectActive(*go));
}

void ParticleEmitter::ResetEmitterPositions()
{
    Transform* transform = EmitterTransform(*this);
    if (useWorldSpace && transform != nullptr)
        m_EmitterPosition = transform->GetPosition();
    else
        m_EmitterPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_PreviousEmitterPosition = m_EmitterPosition;
}

void ParticleEmitter::InitParticleEnergy(ParticleRandom& random, LegacyParticle& particle, float dt) const
{
    float e = LegacyRandomLerp(random, minEnergy, maxEnergy);
    e = e < 0.0f ? 0.0f : std::min(e, 1e20f);
    particle.startEnergy = e;
    particle.energy = e + dt + 0.001f;
}

void ParticleEmitter::UpdateEmitter(float dt)
{
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr || !IsGameObjectActive(*go) || !enabled)
        return;
    m_Info.maxSize = m_Info.maxGrownSize = maxSize;
    m_Info.maxEnergy = maxEnergy > 0.0f ? std::min(maxEnergy, 1e20f) : 0.0f;
    m_Info.worldSpace = useWorldSpace;
    if (emit)
        m_Info.hasEmitted = true;
    m_Info.emitting = emit;

    ParticleAnimator* animator = static_cast<ParticleAnimator*>(go->FindComponentDerivedFrom(kClassParticleAnimator));
    if (emit)
    {
        if (animator == nullptr || !oneShot || !m_Particles.empty() || !animator->IsAutodestructDue(m_Info))
            TimedEmit(dt);
    }
    if (animator != nullptr)
        animator->UpdateAnimator(m_Particles, m_Info, dt);
    // The animator may have destroyed nothing yet (destruction is deferred), so the game object is still here.
    if (ParticleRenderer* renderer =
            static_cast<ParticleRenderer*>(go->FindComponentDerivedFrom(kClassParticleRenderer)))
        renderer->QueueRendererUpdate();
}

void ParticleEmitter::TimedEmit(float dt)
{
    // The capacity target in single precision: an integral product p gives p + 1.
    int target;
    if (!oneShot)
    {
        const float product = std::min(maxEmission * maxEnergy, float(kMaxLegacyParticles));
        const float sum = product + 0.99999994f;
        target = sum > 0.0f ? int(sum) : 0;
    }
    else
    {
        const float sum = std::min(maxEmission, float(kMaxLegacyParticles)) + 0.5f;
        target = sum > 0.0f ? int(sum) : 0;
    }
    if (size_t(target) > m_Particles.capacity())
        m_Particles.reserve(size_t(target));

    float rate = LegacyRandomLerp(s_EmitterRandom, minEmission, maxEmission);
    rate = std::min(rate, float(target));

    int n = 0;
    if (!oneShot)
    {
        const float a = rate * dt + m_EmissionRemainder;
        // A NaN or negative total starts nothing; an enormous one is capped by the room below.
        n = a > 0.0f ? int(std::min(a, float(kMaxLegacyParticles))) : 0;
        m_EmissionRemainder = a - float(n);
        if (!(m_EmissionRemainder == m_EmissionRemainder) || m_EmissionRemainder > 1.0f)
            m_EmissionRemainder = 0.0f;
    }
    else if (m_Particles.empty())
    {
        const float r = rate + 0.5f;
        n = r > 0.0f ? int(std::min(r, float(kMaxLegacyParticles))) : 0;
    }
    const int room = int(m_Particles.capacity()) - int(m_Particles.size());
    n = std::min(n, std::max(room, 0));

    Transform* transform = EmitterTransform(*this);
    if (useWorldSpace && transform != nullptr)
    {
        m_PreviousEmitterPosition = m_EmitterPosition;
        m_EmitterPosition = transform->GetPosition();
    }
    else
        m_EmitterPosition = m_PreviousEmitterPosition = Vector3f(0.0f, 0.0f, 0.0f);

    if (n >= 1)
        EmitParticles(n, InverseDeltaTime(dt));
}

void ParticleEmitter::EmitParticles(int count, float inverseDeltaTime)
{
    if (count <= 0)
        return;
    if (m_FirstEmission)
    {
        ResetEmitterPositions();
        m_FirstEmission = false;
    }
    const size_t oldCount = m_Particles.size();
    const size_t newCount = std::min<size_t>(oldCount + size_t(count), size_t(kMaxLegacyParticles));
    if (newCount <= oldCount)
        return;
    LegacyParticle zero;
    std::memset(static_cast<void*>(&zero), 0, sizeof(zero));
    m_Particles.resize_initialized(newCount, zero);
    Vector3f velocityOffset;
    Matrix3x3f rotation;
    ComputeEmitVelocityAndRotation(inverseDeltaTime, velocityOffset, rotation);
    SetupParticles(m_Particles, velocityOffset, rotation, int(oldCount));
}

void ParticleEmitter::ComputeEmitVelocityAndRotation(float inverseDeltaTime, Vector3f& velocityOffset,
                                                     Matrix3x3f& rotation)
{
    Transform* transform = EmitterTransform(*this);
    if (useWorldSpace)
    {
        rotation.SetIdentity();
        if (transform != nullptr)
        {
            m_EmitterPosition = transform->GetPosition();
            QuaternionToMatrix(transform->GetRotation(), rotation);
        }
        velocityOffset = rotation.MultiplyVector3(localVelocity) + worldVelocity +
                         (m_EmitterPosition - m_PreviousEmitterPosition) * (emitterVelocityScale * inverseDeltaTime);
    }
    else
    {
        rotation.SetIdentity();
        velocityOffset = localVelocity + (transform != nullptr ? transform->InverseTransformDirection(worldVelocity)
                                                               : worldVelocity);
    }
}

void UpdateAllParticleEmitters()
{
    const float dt = LegacyFrameDeltaTime();
    if (!(dt >= 0.0001f))
        return;
    for (ParticleEmitter* e = ParticleEmitter::s_ListHead; e != nullptr;)
    {
        ParticleEmitter* next = e->m_ListNext;
        e->UpdateEmitter(dt);
        e = next;
    }
}
