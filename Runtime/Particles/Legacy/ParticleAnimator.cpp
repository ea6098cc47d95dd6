#include "Runtime/Particles/Legacy/ParticleAnimator.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeGeometryTraits.h"
#include "Runtime/Serialize/SerializeTransfer.h"

#include <algorithm>
#include <cmath>

namespace
{
ParticleRandom s_AnimatorRandom;

void DestroyAnimatedObject(Object* object, void*)
{
    if (object != nullptr)
        DestroyObjectImmediate(object);
}

int BlendChannel(int a, int b, int w)
{
    // Floor division of a possibly negative product.
    const int num = (b - a) * w;
    return a + (num >= 0 ? num / 256 : -((-num + 255) / 256));
}
} // namespace

ColorRGBA32 BlendLegacyParticleColor(const ColorRGBA32& a, const ColorRGBA32& b, int w)
{
    return ColorRGBA32(uint8_t(BlendChannel(a.r, b.r, w)), uint8_t(BlendChannel(a.g, b.g, w)),
                       uint8_t(BlendChannel(a.b, b.b, w)), uint8_t(BlendChannel(a.a, b.a, w)));
}

VEXIL_IMPLEMENT_OBJECT(ParticleAnimator)
const int ParticleAnimator::kClassID;

ParticleAnimator::ParticleAnimator(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

ParticleAnimator::~ParticleAnimator() = default;

void ParticleAnimator::InitializeClass()
{
    ReseedRandom();
    GetGlobalCallbacks().didLoadLevel().Register(&ParticleAnimator::ReseedRandom);
}

void ParticleAnimator::CleanupClass()
{
    GetGlobalCallbacks().didLoadLevel().Unregister(&ParticleAnimator::ReseedRandom);
}

void ParticleAnimator::ReseedRandom()
{
    s_AnimatorRandom.Seed(2);
}

template <class TransferFunction> void ParticleAnimator::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    const uint32_t vectorMeta = 0x200000u;
    transfer.Transfer(doesAnimateColor, "Does Animate Color?");
    transfer.Align();
    char name[] = "colorAnimation[0]";
    for (int i = 0; i < 5; ++i)
    {
        name[15] = char('0' + i);
        transfer.Transfer(colorAnimation[i], name, 0x800);
    }
    transfer.Transfer(worldRotationAxis, "worldRotationAxis", vectorMeta);
    transfer.Transfer(localRotationAxis, "localRotationAxis", vectorMeta);
    transfer.Transfer(sizeGrow, "sizeGrow", 0x800);
    transfer.Transfer(rndForce, "rndForce", 0x800 | vectorMeta);
    transfer.Transfer(force, "force", 0x800 | vectorMeta);
    transfer.Transfer(damping, "damping", 0x800);
    transfer.Transfer(stopSimulation, "stopSimulation", 1);
    bool autodestruct = m_Autodestruct != kAutodestructOff;
    transfer.Transfer(autodestruct, "autodestruct");
    if (transfer.IsReading())
    {
        if (!autodestruct)
            m_Autodestruct = kAutodestructOff;
        else if (m_Autodestruct == kAutodestructOff)
            m_Autodestruct = kAutodestructOn;
    }
    // A NaN keeps no velocity.
    damping = damping > 0.0f ? std::min(damping, 1.0f) : 0.0f;
}
IMPLEMENT_OBJECT_SERIALIZE(ParticleAnimator)
INSTANTIATE_TEMPLATE_TRANSFER(ParticleAnimator)

bool ParticleAnimator::IsAutodestructDue(const ParticleEmitterInfo& info) const
{
    if (m_Autodestruct == kAutodestructOff || !IsPlayMode())
        return false;
    return m_Autodestruct == kAutodestructSeenParticles || (info.hasEmitted && !info.emitting);
}

void ParticleAnimator::UpdateAnimator(LegacyParticleArray& particles, ParticleEmitterInfo& info, float dt)
{
    if (particles.empty())
    {
        if (IsAutodestructDue(info))
            if (GameObject* go = GetGameObjectPtr())
                ScheduleDelayedCall(&DestroyAnimatedObject, PPtr<Object>(go), -100.0f);
        return;
    }
    if (m_Autodestruct == kAutodestructOn)
        m_Autodestruct = kAutodestructSeenParticles;
    if (stopSimulation)
        return;
    info.ClearBounds();
    UpdateParticles(particles, info, dt);
    if (sizeGrow >= 0.0f)
        info.maxGrownSize = info.maxSize * std::pow(sizeGrow + 1.0f, info.maxEnergy);
    else
        info.maxGrownSize = info.maxSize;
}

void ParticleAnimator::UpdateParticles(LegacyParticleArray& particles, ParticleEmitterInfo& info, float dt)
{
    const Vector3f forceStep = force * dt;
    Transform* transform = GetGameObjectPtr() != nullptr ? QueryTransform() : nullptr;
    Vector3f axis;
    if (info.worldSpace)
        axis = worldRotationAxis + (transform != nullptr ? transform->TransformDirection(localRotationAxis)
                                                         : localRotationAxis);
    else
        axis = localRotationAxis + (transform != nullptr ? transform->InverseTransformDirection(worldRotationAxis)
                                                         : worldRotationAxis);
    const Vector3f axisStep = axis * dt;
    const float dampingFactor = std::pow(damping, dt);
    const float sizeFactor = std::pow(sizeGrow + 1.0f, dt);
    const Vector3f bound = rndForce * dt;
    const ColorRGBA32 keys[5] = {colorAnimation[4], colorAnimation[3], colorAnimation[2], colorAnimation[1],
                                 colorAnimation[0]};
    const float maxT = 4.0f - 1e-5f;

    size_t count = particles.size();
    LegacyParticle* p = particles.data();
    size_t i = 0;
    while (i < count)
    {
        LegacyParticle& particle = p[i];
        particle.energy -= dt;
        if (!(particle.energy > 0.0f))
        {
            particle = p[count - 1];
            --count;
            continue;
        }
        if (doesAnimateColor)
        {
            float t = 4.0f * particle.energy / particle.startEnergy;
            // A start energy of 0 (or damaged values) reads as the particle's birth.
            t = t < maxT ? t : maxT;
            if (!(t >= 0.0f))
                t = 0.0f;
            const int k = int(t);
            const int w = int((t - float(k)) * 255.0f + 0.5f);
            particle.color = BlendLegacyParticleColor(keys[k], keys[k + 1], w);
        }
        Vector3f v = particle.velocity * dampingFactor + forceStep;
        const float rx = LegacyRandomFloat(s_AnimatorRandom);
        v.x += rx * -bound.x + (1.0f - rx) * bound.x;
        const float ry = LegacyRandomFloat(s_AnimatorRandom);
        v.y += ry * -bound.y + (1.0f - ry) * bound.y;
        const float rz = LegacyRandomFloat(s_AnimatorRandom);
        v.z += rz * -bound.z + (1.0f - rz) * bound.z;
        v = v + Cross(axisStep, v);
        particle.velocity = v;
        particle.position = particle.position + v * dt;
        particle.size *= sizeFactor;
        info.Encapsulate(particle.position);
        particle.rotation += particle.angularVelocity * dt;
        ++i;
    }
    particles.resize_uninitialized(count);
}
