#include "Runtime/Particles/Legacy/EllipsoidParticleEmitter.h"

#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Serialize/SerializeTransfer.h"

#include <algorithm>
#include <cmath>

namespace
{
ParticleRandom s_EllipsoidRandom;

// The unit direction of v, or zero when v is 1e-5 long or shorter.
Vector3f TangentDirection(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 1e-5f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}
} // namespace

Vector3f LegacyRandomVelocity(ParticleRandom& random, const ParticleEmitter& emitter, const Matrix3x3f& rotation)
{
    const float d = LegacyRandomFloat(random);
    const float e = LegacyRandomFloat(random);
    const float f = LegacyRandomFloat(random);
    const float z = 1.0f - 2.0f * d;
    const float angle = (1.0f - e) * 6.2831855f;
    const float rho = std::pow(f, 0.33333334f);
    const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const Vector3f& axes = emitter.rndVelocity;
    return rotation.MultiplyVector3(
        Vector3f(rho * s * std::cos(angle) * axes.x, rho * s * std::sin(angle) * axes.y, rho * z * axes.z));
}

float LegacyStartRotation(ParticleRandom& random, const ParticleEmitter& emitter)
{
    return emitter.rndRotation ? LegacyRandomLerp(random, 0.0f, 6.2831855f) : 0.0f;
}

float LegacyStartAngularVelocity(ParticleRandom& random, const ParticleEmitter& emitter)
{
    const float degrees =
        emitter.angularVelocity + LegacyRandomLerp(random, -emitter.rndAngularVelocity, emitter.rndAngularVelocity);
    return degrees / 360.0f * 2.0f * 3.1415927f;
}

VEXIL_IMPLEMENT_OBJECT(EllipsoidParticleEmitter)
const int EllipsoidParticleEmitter::kClassID;

EllipsoidParticleEmitter::EllipsoidParticleEmitter(MemoryLabel label, ObjectCreationMode mode)
    : ParticleEmitter(label, mode)
{
}

EllipsoidParticleEmitter::~EllipsoidParticleEmitter() = default;

void EllipsoidParticleEmitter::InitializeClass()
{
    ReseedRandom();
    GetGlobalCallbacks().didLoadLevel().Register(&EllipsoidParticleEmitter::ReseedRandom);
}

void EllipsoidParticleEmitter::CleanupClass()
{
    GetGlobalCallbacks().didLoadLevel().Unregister(&EllipsoidParticleEmitter::ReseedRandom);
}

void EllipsoidParticleEmitter::ReseedRandom()
{
    s_EllipsoidRandom.Seed(3);
}

template <class TransferFunction> void EllipsoidParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(ellipsoid, "m_Ellipsoid", 2048u | 0x200000u);
    transfer.Transfer(minEmitterRange, "m_MinEmitterRange");
}
IMPLEMENT_OBJECT_SERIALIZE(EllipsoidParticleEmitter)
INSTANTIATE_TEMPLATE_TRANSFER(EllipsoidParticleEmitter)

void EllipsoidParticleEmitter::SetupParticles(LegacyParticleArray& particles, const Vector3f& velocityOffset,
                                              const Matrix3x3f& rotation, int first)
{
    const TimeManager* time = GetTimeManagerPtr();
    const float dt = time != nullptr ? time->GetDeltaTime() : 0.0f;
    for (size_t i = size_t(first); i < particles.size(); ++i)
    {
        InitParticle(particles[i], velocityOffset, rotation, dt);
        m_Info.Encapsulate(particles[i].position);
    }
}

void EllipsoidParticleEmitter::InitParticle(LegacyParticle& particle, const Vector3f& vo, const Matrix3x3f& r,
                                            float dt)
{
    ParticleRandom& random = s_EllipsoidRandom;
    InitParticleEnergy(random, particle, dt);
    Vector3f position = m_PreviousEmitterPosition;
    position += vo * LegacyRandomLerp(random, 0.0f, dt);
    position += (m_EmitterPosition - m_PreviousEmitterPosition) * LegacyRandomFloat(random);
    const Vector3f l = LegacyRandomPointInEllipsoid(random, ellipsoid, minEmitterRange);
    position += r.MultiplyVector3(l);
    particle.position = position;

    Vector3f velocity = vo + LegacyRandomVelocity(random, *this, r);
    particle.rotation = LegacyStartRotation(random, *this);
    particle.angularVelocity = LegacyStartAngularVelocity(random, *this);

    const Vector3f t1 = TangentDirection(Vector3f(l.z, 0.0f, -l.x));
    const Vector3f t2 = TangentDirection(Vector3f(l.x, 0.0f, -l.y));
    const Vector3f t3 = TangentDirection(l);
    velocity += r.MultiplyVector3(t1 * tangentVelocity.x);
    velocity += r.MultiplyVector3(t2 * tangentVelocity.y);
    velocity += r.MultiplyVector3(t3 * tangentVelocity.z);
    particle.velocity = velocity;
    particle.color = ColorRGBA32(255, 255, 255, 255);
    particle.size = LegacyRandomLerp(random, minSize, maxSize);
}
