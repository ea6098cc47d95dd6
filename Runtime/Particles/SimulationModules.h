#pragma once
// The particle modules that move and spin live particles at every simulation step: velocity over the particle's
// life, force (acceleration) over its life, the scene's wind zones, the speed limit, and the rotational speed over
// its life or by its speed. The system calls them in that order after gravity (rotation over life first).

#include "Runtime/Math/Vector2.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleHelpers.h"
#include "Runtime/Particles/ParticleRuntimeState.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class VelocityModule : public ParticleSystemModule
{
public:
    VelocityModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "VelocityModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
    }

    // Adds the curve velocity at each particle's age to animatedVelocity of [first, end).
    void Update(const ParticleMainSettings& settings, const ParticleRuntimeState& state, ParticleArrays& particles,
                size_t first, size_t end) const;
    // Closed form since birth: the integrated displacement to position, the current velocity to animatedVelocity.
    void UpdateProcedural(const ParticleMainSettings& settings, const ParticleRuntimeState& state,
                          ParticleArrays& particles) const;
    // The box of displacements the curves can cause over duration seconds; a world-space box is taken into the
    // emitter's frame through the inverse of matrix.
    void GetDisplacementBox(Vector3f& min, Vector3f& max, const Matrix4x4f& matrix, float duration) const;

    MinMaxCurve x, y, z;
    bool inWorldSpace = false;
};

class ForceModule : public ParticleSystemModule
{
public:
    ForceModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "ForceModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Transfer(randomizePerFrame, "randomizePerFrame");
        transfer.Align();
    }

    // velocity += dt x the force at each particle's age, for [first, end).
    void ApplyForce(const ParticleMainSettings& settings, const ParticleRuntimeState& state,
                    ParticleArrays& particles, size_t first, size_t end, float dt);
    // Closed form since birth: the integrated force to velocity and its double integral to position.
    void ApplyForceProcedural(const ParticleMainSettings& settings, const ParticleRuntimeState& state,
                              ParticleArrays& particles) const;
    // The displacement the force can cause within span seconds; a world-space box is taken into the emitter's
    // frame through the inverse of matrix.
    void GetForceBounds(Vector3f& min, Vector3f& max, const Matrix4x4f& matrix, float span) const;

    MinMaxCurve x, y, z;
    bool inWorldSpace = false;
    bool randomizePerFrame = false;
    // Draws of the per-step random choice; never reseeded.
    ParticleRandom random;
};

class ExternalForcesModule : public ParticleSystemModule
{
public:
    ExternalForcesModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "ExternalForcesModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(multiplier, "multiplier");
    }

    // The frame's snapshot of every wind zone (main thread, before the job) and its release (after it).
    static void CollectWindZones(ParticleRuntimeState& state);
    static void FreeWindZones(ParticleRuntimeState& state);
    // Pushes [first, end) by every zone of the snapshot: directional along its axis, spherical toward its centre.
    void ApplyExternalForces(const ParticleMainSettings& settings, const ParticleRuntimeState& state,
                             ParticleArrays& particles, size_t first, size_t end, float dt) const;

    float multiplier = 1.0f;
};

class ClampVelocityModule : public ParticleSystemModule
{
public:
    ClampVelocityModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "ClampVelocityModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(magnitude, "magnitude");
        transfer.Transfer(separateAxis, "separateAxis");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
        transfer.Transfer(dampen, "dampen");
    }

    // Limits the speed of [first, end) (per axis or as a whole), removing `dampen` of the excess.
    void Update(const ParticleMainSettings& settings, const ParticleRuntimeState& state, ParticleArrays& particles,
                size_t first, size_t end) const;
    // dampen within [0, 1] (NaN gives 0).
    void CheckConsistency() { dampen = dampen > 0.0f ? std::min(dampen, 1.0f) : 0.0f; }

    MinMaxCurve x, y, z, magnitude;
    bool separateAxis = false;
    bool inWorldSpace = false;
    float dampen = 1.0f;
};

class RotationModule : public ParticleSystemModule
{
public:
    RotationModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "RotationModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(curve, "curve");
    }

    // rotationalSpeed += the curve at each particle's age (nothing unless rotational speeds are in use).
    void ApplyRotation(ParticleArrays& particles, size_t first, size_t end) const;
    // Closed form since birth: the integrated curve added to rotation.
    void ApplyRotationProcedural(ParticleArrays& particles) const;

    MinMaxCurve curve;
};

class RotationBySpeedModule : public ParticleSystemModule
{
public:
    RotationBySpeedModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "RotationBySpeedModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(curve, "curve");
        transfer.Transfer(range, "range");
    }

    // rotationalSpeed += the curve at each particle's speed within the range.
    void ApplyRotationBySpeed(ParticleArrays& particles, size_t first, size_t end) const;
    // Keeps the range non-empty: y at least x + 0.001.
    void ClampSettings() { range.y = std::max(range.y, range.x + 0.001f); }

    MinMaxCurve curve;
    Vector2f range = Vector2f(0.0f, 1.0f);
};

// The integral (or double integral) over normalised age of a curve's lower and upper forms; the particle's
// random value r blends them as the curve itself does.
struct IntegratedMinMaxCurve
{
    OptimizedCurve maxFast, minFast;
    PolynomialCurve maxPoly, minPoly;
    bool fast = false;
    bool twice = false;

    void Build(const MinMaxCurve& curve, bool doubleIntegrate);
    float Evaluate(float t, float r) const;
};
