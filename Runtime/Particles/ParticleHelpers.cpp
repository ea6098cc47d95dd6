#include "Runtime/Particles/ParticleHelpers.h"

#include <atomic>

namespace
{
std::atomic<uint32_t> s_ParticleSeed{4919u};
}

uint32_t NextParticleSeed()
{
    return s_ParticleSeed.fetch_add(1u) + 1u;
}

uint32_t ChooseParticleSeed(uint32_t randomSeed)
{
    return randomSeed != 0 ? randomSeed : NextParticleSeed();
}

Matrix4x4f SelectCurveSpaceMatrix(bool simulateInWorld, bool curvesInWorld, const Matrix4x4f& localToWorld,
                                  bool& changed)
{
    Matrix4x4f result;
    result.SetIdentity();
    changed = simulateInWorld != curvesInWorld;
    if (!changed)
        return result;
    if (curvesInWorld)
    {
        if (!localToWorld.InvertAffine(result))
            result.SetIdentity();
    }
    else
        result = localToWorld;
    return result;
}
