#pragma once
// The module every particle system always runs: the start values of new particles (read over the system's cycle),
// gravity on live particles, and the clearing of the per-step fields the later modules refill. It also holds the
// start speed, the inherited share of the emitter velocity and the particle cap, which the system applies itself.

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleHelpers.h"
#include "Runtime/Particles/ParticleRuntimeState.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class InitialModule : public ParticleSystemModule
{
public:
    InitialModule() : ParticleSystemModule(true) {}

    static const char* GetTypeString() { return "InitialModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBase(transfer);
        transfer.Transfer(startLifetime, "startLifetime");
        transfer.Transfer(startSpeed, "startSpeed");
        transfer.Transfer(startColor, "startColor");
        transfer.Transfer(startSize, "startSize");
        transfer.Transfer(startRotation, "startRotation");
        transfer.Transfer(gravityModifier, "gravityModifier");
        transfer.Transfer(inheritVelocity, "inheritVelocity");
        transfer.Transfer(maxNumParticles, "maxNumParticles");
    }

    // Start values of every particle from first to the end of the arrays, at cycle time t with emitter matrix m.
    void InitStartValues(const ParticleMainSettings& settings, const ParticleRuntimeState& state,
                         ParticleArrays& particles, const Matrix4x4f& m, size_t first, float t);
    // Appends the particles of one replay record that are still alive at the record's age (every particle of the
    // record draws its start values, also one that is then left out).
    void InitReplayedStartValues(const ParticleMainSettings& settings, const ParticleRuntimeState& state,
                                 ParticleArrays& particles, const EmitReplayRecord& record);
    // Gravity in the simulation space: zero without a physics module.
    Vector3f ComputeGravity(const ParticleMainSettings& settings, const ParticleRuntimeState& state) const;
    void ApplyGravity(const ParticleMainSettings& settings, const ParticleRuntimeState& state,
                      ParticleArrays& particles, size_t first, size_t end, float dt) const;
    void ResetRandomSeed(const ParticleMainSettings& settings);
    void ClampSettings();

    MinMaxCurve startLifetime;
    MinMaxCurve startSpeed;
    MinMaxGradient startColor;
    MinMaxCurve startSize;
    MinMaxCurve startRotation;
    float gravityModifier = 0.0f;
    float inheritVelocity = 0.0f;
    int maxNumParticles = 1000;
    ParticleRandom random;

private:
    // Writes particle i's start values; its random seed is the generator's next draw.
    void WriteStartValues(ParticleArrays& particles, size_t i, const Vector3f& origin, const Vector3f& axis,
                          float lifetime, float startLifetime, float size, float rotation, const ColorRGBA32& color);
};

// The draw's random byte for gradients: bits 15 to 22.
inline uint32_t ParticleRandomByte(uint32_t draw)
{
    return (draw >> 15) & 0xFFu;
}
