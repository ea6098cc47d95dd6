#pragma once
// What the particle modules share: the xorshift generator of the start modules, the per-particle random value
// derived from a particle's seed, the process-wide seed counter, curve-space matrices and the speed-range mapping.

#include "Runtime/Math/Matrix4x4.h"

#include <cstdint>

struct ParticleRandom
{
    uint32_t x = 0, y = 1, z = 1812433254u, w = 1900727103u; // as if seeded with 0

    void Seed(uint32_t s)
    {
        x = s;
        y = x * 1812433253u + 1u;
        z = y * 1812433253u + 1u;
        w = z * 1812433253u + 1u;
    }
    uint32_t Next()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
};

// The float with bit pattern 0x34000001, the nearest to 1 / 8388607: 23 random bits times it span [0, 1].
const float kParticleRandomScale = 1.1920930376163597e-07f;

inline float ParticleRandomFloat(uint32_t draw)
{
    return float(draw & 8388607u) * kParticleRandomScale;
}

// The first value of a generator seeded with seed, as a float in [0, 1].
inline float ParticleRandom01(uint32_t seed)
{
    ParticleRandom r;
    r.Seed(seed);
    return ParticleRandomFloat(r.Next());
}

// A process-wide counter starting at 4919: each call returns the next value (the first call 4920).
uint32_t NextParticleSeed();
// The seed a start module takes: randomSeed, or the next counter value when it is 0.
uint32_t ChooseParticleSeed(uint32_t randomSeed);

// The matrix that turns curve vectors into the simulation space: the identity (changed false) unless exactly one
// of the two spaces is world space.
Matrix4x4f SelectCurveSpaceMatrix(bool simulateInWorld, bool curvesInWorld, const Matrix4x4f& localToWorld,
                                  bool& changed);

// Maps [min, max] onto [0, 1]: value x scale + offset.
inline void RangeToScaleOffset(float min, float max, float& scale, float& offset)
{
    scale = 1.0f / (max - min);
    offset = -min * scale;
}
