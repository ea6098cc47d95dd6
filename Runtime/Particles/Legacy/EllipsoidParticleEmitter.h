#pragma once
// The legacy emitter that starts particles inside an ellipsoid around its transform, optionally only in an outer
// shell, with a random velocity inside a second ellipsoid and a tangential velocity about the first.

#include "Runtime/Particles/Legacy/ParticleEmitter.h"

class EllipsoidParticleEmitter : public ParticleEmitter
{
    VEXIL_DECLARE_OBJECT(EllipsoidParticleEmitter, ParticleEmitter, kClassEllipsoidParticleEmitter)
public:
    EllipsoidParticleEmitter(MemoryLabel label, ObjectCreationMode mode);
    ~EllipsoidParticleEmitter() override;

    static void InitializeClass();
    static void CleanupClass();
    // The ellipsoid emitters' generator back at its start (seed 3).
    static void ReseedRandom();

    DECLARE_OBJECT_SERIALIZE()

    void SetupParticles(LegacyParticleArray& particles, const Vector3f& velocityOffset, const Matrix3x3f& rotation,
                        int first) override;
    void InitParticle(LegacyParticle& particle, const Vector3f& velocityOffset, const Matrix3x3f& rotation, float dt);

    Vector3f ellipsoid = Vector3f(1.0f, 1.0f, 1.0f);
    float minEmitterRange = 0.0f;
};

// The draws both concrete emitters share after the position: the random velocity inside the "rndVelocity"
// ellipsoid turned by the rotation, then rotation, angular velocity and (after the caller's own terms) size.
Vector3f LegacyRandomVelocity(ParticleRandom& random, const ParticleEmitter& emitter, const Matrix3x3f& rotation);
float LegacyStartRotation(ParticleRandom& random, const ParticleEmitter& emitter);
float LegacyStartAngularVelocity(ParticleRandom& random, const ParticleEmitter& emitter);
