#include "Runtime/Particles/InitialModule.h"

#include "Runtime/Interfaces/ModuleInterfaces.h"

#include <cstring>

void InitialModule::InitStartValues(const ParticleMainSettings& settings, const ParticleRuntimeState&,
                                    ParticleArrays& particles, const Matrix4x4f& m, size_t first, float t)
{
    const Vector3f origin = m.GetPosition();
    const Vector3f axis = m.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
    const float u = t / settings.lengthInSec;
    const size_t count = particles.GetParticleCount();
    for (size_t i = first; i < count; ++i)
    {
        const uint32_t v = random.Next();
        const ColorRGBA32 color = EvaluateMinMaxGradient(startColor, u, ParticleRandomByte(v));
        const float r = ParticleRandomFloat(v);
        const float size = EvaluateMinMaxCurve(startSize, u, r);
        const float life = EvaluateMinMaxCurve(startLifetime, u, r);
        const float rotation = EvaluateMinMaxCurve(startRotation, u, r);
        const float lifetime = life > 0.0f ? life : 0.0f;
        WriteStartValues(particles, i, origin, axis, lifetime, lifetime, size, rotation, color);
    }
}

void InitialModule::WriteStartValues(ParticleArrays& particles, size_t i, const Vector3f& origin, const Vector3f& axis,
                                     float lifetime, float startLifetime, float size, float rotation,
                                     const ColorRGBA32& color)
{
    particles.position[i] = origin;
    particles.velocity[i] = axis;
    particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
    particles.lifetime[i] = lifetime;
    particles.startLifetime[i] = startLifetime;
    particles.size[i] = size > 0.0f ? size : 0.0f;
    particles.rotation[i] = rotation;
    if (particles.usesRotationalSpeed)
        particles.rotationalSpeed[i] = 0.0f;
    particles.color[i] = color;
    particles.randomSeed[i] = random.Next();
    if (particles.usesAxisOfRotation)
        particles.axisOfRotation[i] = Vector3f(0.0f, 0.0f, 1.0f);
    for (int k = 0; k < particles.numEmitAccumulators; ++k)
        particles.emitAccumulator[k][i] = 0.0f;
}

void InitialModule::InitReplayedStartValues(const ParticleMainSettings& settings, const ParticleRuntimeState& state,
                                            ParticleArrays& particles, const EmitReplayRecord& record)
{
    const Matrix4x4f m = settings.moveWithTransform ? Matrix4x4f::Identity() : state.localToWorld;
    const Vector3f origin = m.GetPosition();
    const Vector3f axis = m.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
    const float u = record.time / settings.lengthInSec;
    for (int k = 0; k < record.count; ++k)
    {
        const uint32_t v = random.Next();
        const ColorRGBA32 color = EvaluateMinMaxGradient(startColor, u, ParticleRandomByte(v));
        const float r = ParticleRandomFloat(v);
        const float size = EvaluateMinMaxCurve(startSize, u, r);
        const float life = EvaluateMinMaxCurve(startLifetime, u, r);
        const float rotation = EvaluateMinMaxCurve(startRotation, u, r);
        const float lifetime = life > 0.0f ? life : 0.0f;
        const float age =
            record.age + (k < record.continuousCount ? record.spacingTime * (record.carry + float(k)) : 0.0f);
        const float remaining = lifetime - age;
        if (remaining < 0.0f)
            continue;
        const size_t i = particles.GetParticleCount();
        particles.Resize(i + 1);
        WriteStartValues(particles, i, origin, axis, remaining, lifetime, size, rotation, color);
    }
}

Vector3f InitialModule::ComputeGravity(const ParticleMainSettings& settings, const ParticleRuntimeState& state) const
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f g = physics->GetGravity() * gravityModifier;
    if (settings.moveWithTransform)
        g = state.worldToLocal.MultiplyVector3(g);
    return g;
}

void InitialModule::ApplyGravity(const ParticleMainSettings& settings, const ParticleRuntimeState& state,
                                 ParticleArrays& particles, size_t first, size_t end, float dt) const
{
    const Vector3f d = ComputeGravity(settings, state) * dt;
    uint32_t bits = 0x322BCC76u;
    float threshold;
    std::memcpy(&threshold, &bits, sizeof threshold);
    if (!(SqrMagnitude(d) < threshold))
        for (size_t i = first; i < end; ++i)
            particles.velocity[i] += d;
    for (size_t i = first; i < end; ++i)
        particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
    if (particles.usesRotationalSpeed)
        for (size_t i = first; i < end; ++i)
            particles.rotationalSpeed[i] = 0.0f;
}

void InitialModule::ResetRandomSeed(const ParticleMainSettings& settings)
{
    random.Seed(ChooseParticleSeed(settings.randomSeed));
}

void InitialModule::ClampSettings()
{
    // A NaN constant takes the lower limits too.
    const float life = startLifetime.scalar;
    startLifetime.SetScalar(life >= 0.05f ? std::min(life, 100000.0f) : 0.05f);
    startSize.SetScalar(startSize.scalar > 0.0f ? startSize.scalar : 0.0f);
    if (maxNumParticles < 1)
        maxNumParticles = 0;
}
