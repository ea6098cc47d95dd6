#include "Runtime/Particles/SimulationModules.h"

#include "Runtime/Graphics/GeometryHelpers.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Cameras/WindZone.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace
{
// Successive random values of one particle for one module: a generator seeded with the particle's seed plus the
// module's offset, each draw taken as ParticleRandom01 takes its first.
struct ParticleDraws
{
    ParticleRandom random;
    explicit ParticleDraws(uint32_t seed) { random.Seed(seed); }
    float Next() { return ParticleRandomFloat(random.Next()); }
};

inline float NormalizedAge(const ParticleArrays& p, size_t i)
{
    return (p.startLifetime[i] - p.lifetime[i]) / p.startLifetime[i];
}

inline bool IsConstant(const MinMaxCurve& c)
{
    return c.minMaxState == kMMCScalar;
}

// The 3x3 part of m applied to v.
inline Vector3f Turn(const Matrix4x4f& m, const Vector3f& v)
{
    return m.MultiplyVector3(v);
}

const uint32_t kVelocitySeedOffset = 0u - 520366028u;
const uint32_t kForceSeedOffset = 306581307u;
const uint32_t kClampSeedOffset = 0x13371337u;
const uint32_t kRotationSeedOffset = 1793934638u;
const uint32_t kRotationBySpeedSeedOffset = 3737431713u;
} // namespace

void IntegratedMinMaxCurve::Build(const MinMaxCurve& curve, bool doubleIntegrate)
{
    twice = doubleIntegrate;
    fast = curve.optimized;
    if (fast)
    {
        maxFast = curve.maxOptimized;
        minFast = curve.minOptimized;
        if (twice)
        {
            maxFast.DoubleIntegrate();
            minFast.DoubleIntegrate();
        }
        else
        {
            maxFast.Integrate();
            minFast.Integrate();
        }
        return;
    }
    const bool two = curve.minMaxState == kMMCTwoCurves || curve.minMaxState == kMMCTwoConstants;
    maxPoly.Build(curve.maxCurve, curve.scalar);
    minPoly.Build(two ? curve.minCurve : curve.maxCurve, curve.scalar);
    if (twice)
    {
        maxPoly.DoubleIntegrate();
        minPoly.DoubleIntegrate();
    }
    else
    {
        maxPoly.Integrate();
        minPoly.Integrate();
    }
}

namespace
{
float EvaluatePolyIntegral(const PolynomialCurve& p, float t, bool twice)
{
    int i = 0;
    while (i + 1 < p.segmentCount && t > p.segmentEnds[i])
        ++i;
    const float u = t - p.SegmentStart(i);
    const float* s = p.segments[i];
    const float cubic = ((s[0] * u + s[1]) * u + s[2]) * u + s[3];
    if (!twice)
        return p.integralOffsets[i] + u * cubic;
    return p.doubleIntegralOffsets[i] + p.integralOffsets[i] * u + u * u * cubic;
}
} // namespace

float IntegratedMinMaxCurve::Evaluate(float t, float r) const
{
    float lo, hi;
    if (fast)
    {
        lo = twice ? minFast.EvaluateDoubleIntegrated(t) : minFast.EvaluateIntegrated(t);
        hi = twice ? maxFast.EvaluateDoubleIntegrated(t) : maxFast.EvaluateIntegrated(t);
    }
    else
    {
        lo = EvaluatePolyIntegral(minPoly, t, twice);
        hi = EvaluatePolyIntegral(maxPoly, t, twice);
    }
    return (1.0f - r) * lo + r * hi;
}

// ---- velocity over lifetime ----

void VelocityModule::Update(const ParticleMainSettings& settings, const ParticleRuntimeState& state,
                            ParticleArrays& particles, size_t first, size_t end) const
{
    bool convert = false;
    const Matrix4x4f m = SelectCurveSpaceMatrix(!settings.moveWithTransform, inWorldSpace, state.localToWorld, convert);
    if (IsConstant(x) && IsConstant(y) && IsConstant(z))
    {
        Vector3f v(x.scalar, y.scalar, z.scalar);
        if (convert)
            v = Turn(m, v);
        for (size_t i = first; i < end; ++i)
            particles.animatedVelocity[i] += v;
        return;
    }
    for (size_t i = first; i < end; ++i)
    {
        const float t = NormalizedAge(particles, i);
        ParticleDraws draws(particles.randomSeed[i] + kVelocitySeedOffset);
        const float rx = draws.Next(), ry = draws.Next(), rz = draws.Next();
        Vector3f v(EvaluateMinMaxCurve(x, t, rx), EvaluateMinMaxCurve(y, t, ry), EvaluateMinMaxCurve(z, t, rz));
        if (convert)
            v = Turn(m, v);
        particles.animatedVelocity[i] += v;
    }
}

void VelocityModule::UpdateProcedural(const ParticleMainSettings& settings, const ParticleRuntimeState& state,
                                      ParticleArrays& particles) const
{
    bool convert = false;
    const Matrix4x4f m = SelectCurveSpaceMatrix(!settings.moveWithTransform, inWorldSpace, state.localToWorld, convert);
    IntegratedMinMaxCurve ix, iy, iz;
    ix.Build(x, false);
    iy.Build(y, false);
    iz.Build(z, false);
    for (size_t i = 0; i < particles.GetParticleCount(); ++i)
    {
        const float t = NormalizedAge(particles, i);
        const float life = particles.startLifetime[i];
        ParticleDraws draws(particles.randomSeed[i] + kVelocitySeedOffset);
        const float rx = draws.Next(), ry = draws.Next(), rz = draws.Next();
        Vector3f d(life * ix.Evaluate(t, rx), life * iy.Evaluate(t, ry), life * iz.Evaluate(t, rz));
        Vector3f v(EvaluateMinMaxCurve(x, t, rx), EvaluateMinMaxCurve(y, t, ry), EvaluateMinMaxCurve(z, t, rz));
        if (convert)
        {
            d = Turn(m, d);
            v = Turn(m, v);
        }
        particles.position[i] += d;
        particles.animatedVelocity[i] += v;
    }
}

namespace
{
// The smallest and largest value the integral of the curve's lower and upper forms takes over normalised age
// [0, 1], from 65 samples of each.
void IntegralRange(const MinMaxCurve& curve, bool twice, float& lo, float& hi)
{
    IntegratedMinMaxCurve integral;
    integral.Build(curve, twice);
    lo = hi = 0.0f;
    const int samples = 64;
    for (int k = 0; k <= samples; ++k)
    {
        const float t = float(k) / float(samples);
        for (float r : {0.0f, 1.0f})
        {
            const float value = integral.Evaluate(t, r);
            lo = std::min(lo, value);
            hi = std::max(hi, value);
        }
    }
}

// A box given in world space, in the frame whose local-to-world matrix is given.
void BoxIntoEmitterFrame(Vector3f& min, Vector3f& max, const Matrix4x4f& localToWorld)
{
    Matrix4x4f inverse;
    if (!localToWorld.InvertAffine(inverse))
        return;
    AABB box;
    box.SetMinMax(min, max);
    const AABB turned = TransformAABB(box, inverse);
    min = turned.GetMin();
    max = turned.GetMax();
}
} // namespace

void VelocityModule::GetDisplacementBox(Vector3f& min, Vector3f& max, const Matrix4x4f& matrix, float duration) const
{
    const MinMaxCurve* curves[3] = {&x, &y, &z};
    for (int a = 0; a < 3; ++a)
    {
        float lo, hi;
        IntegralRange(*curves[a], false, lo, hi);
        min[a] = duration * lo;
        max[a] = duration * hi;
    }
    if (inWorldSpace)
        BoxIntoEmitterFrame(min, max, matrix);
}

// ---- force over lifetime ----

void ForceModule::GetForceBounds(Vector3f& min, Vector3f& max, const Matrix4x4f& matrix, float span) const
{
    const MinMaxCurve* curves[3] = {&x, &y, &z};
    for (int a = 0; a < 3; ++a)
    {
        float lo, hi;
        IntegralRange(*curves[a], true, lo, hi);
        min[a] = span * (span * lo);
        max[a] = span * (span * hi);
    }
    if (inWorldSpace)
        BoxIntoEmitterFrame(min, max, matrix);
}

void ForceModule::ApplyForce(const ParticleMainSettings& settings, const ParticleRuntimeState& state,
                             ParticleArrays& particles, size_t first, size_t end, float dt)
{
    bool convert = false;
    const Matrix4x4f m = SelectCurveSpaceMatrix(!settings.moveWithTransform, inWorldSpace, state.localToWorld, convert);
    if (IsConstant(x) && IsConstant(y) && IsConstant(z))
    {
        Vector3f f(x.scalar, y.scalar, z.scalar);
        if (convert)
            f = Turn(m, f);
        const Vector3f dv = f * dt;
        for (size_t i = first; i < end; ++i)
            particles.velocity[i] += dv;
        return;
    }
    for (size_t i = first; i < end; ++i)
    {
        const float t = NormalizedAge(particles, i);
        float rx, ry, rz;
        if (randomizePerFrame)
        {
            rx = ParticleRandomFloat(random.Next());
            ry = ParticleRandomFloat(random.Next());
            rz = ParticleRandomFloat(random.Next());
        }
        else
        {
            ParticleDraws draws(particles.randomSeed[i] + kForceSeedOffset);
            rx = draws.Next();
            ry = draws.Next();
            rz = draws.Next();
        }
        Vector3f f(EvaluateMinMaxCurve(x, t, rx), EvaluateMinMaxCurve(y, t, ry), EvaluateMinMaxCurve(z, t, rz));
        if (convert)
            f = Turn(m, f);
        particles.velocity[i] += f * dt;
    }
}

void ForceModule::ApplyForceProcedural(const ParticleMainSettings& settings, const ParticleRuntimeState& state,
                                       ParticleArrays& particles) const
{
    bool convert = false;
    const Matrix4x4f m = SelectCurveSpaceMatrix(!settings.moveWithTransform, inWorldSpace, state.localToWorld, convert);
    IntegratedMinMaxCurve once[3], twice[3];
    const MinMaxCurve* curves[3] = {&x, &y, &z};
    for (int a = 0; a < 3; ++a)
    {
        once[a].Build(*curves[a], false);
        twice[a].Build(*curves[a], true);
    }
    for (size_t i = 0; i < particles.GetParticleCount(); ++i)
    {
        const float t = NormalizedAge(particles, i);
        const float life = particles.startLifetime[i];
        ParticleDraws draws(particles.randomSeed[i] + kForceSeedOffset);
        float r[3];
        for (float& value : r)
            value = draws.Next();
        Vector3f dv, dp;
        for (int a = 0; a < 3; ++a)
        {
            dv[a] = life * once[a].Evaluate(t, r[a]);
            dp[a] = life * life * twice[a].Evaluate(t, r[a]);
        }
        if (convert)
        {
            dv = Turn(m, dv);
            dp = Turn(m, dp);
        }
        particles.position[i] += dp;
        particles.velocity[i] += dv;
    }
}

// ---- external forces (wind zones) ----

void ExternalForcesModule::CollectWindZones(ParticleRuntimeState& state)
{
    state.windZones.clear();
    const TimeManager* timeManager = GetTimeManagerPtr();
    const float time = timeManager != nullptr ? float(timeManager->GetTimeSinceLevelLoad()) : 0.0f;
    WindZoneList& list = GetWindZoneList();
    for (WindZone* zone = list.Begin(); zone != list.End(); zone = zone->next)
    {
        WindZoneRecord record;
        if (zone->transform != nullptr)
        {
            const Matrix4x4f m = zone->transform->GetLocalToWorldMatrix();
            record.position = m.GetPosition();
            record.axis = Vector3f(m.Get(0, 2), m.Get(1, 2), m.Get(2, 2));
        }
        record.mode = zone->mode;
        record.radius = zone->radius;
        const float w = time * 3.1415927f * zone->windPulseFrequency;
        record.strength = zone->windMain *
                          (zone->windPulseMagnitude * ((std::cos(w) + std::cos(0.05f * w) + std::cos(0.375f * w)) * 0.333f) +
                           1.0f);
        state.windZones.push_back(record);
    }
}

void ExternalForcesModule::FreeWindZones(ParticleRuntimeState& state)
{
    state.windZones.clear();
}

void ExternalForcesModule::ApplyExternalForces(const ParticleMainSettings& settings, const ParticleRuntimeState& state,
                                               ParticleArrays& particles, size_t first, size_t end, float dt) const
{
    if (state.windZones.empty())
        return;
    const Matrix4x4f& m = settings.moveWithTransform ? state.worldToLocal : Matrix4x4f::Identity();
    for (const WindZoneRecord& zone : state.windZones)
    {
        const Vector3f p = m.MultiplyPoint3(zone.position);
        const Vector3f d = m.MultiplyVector3(zone.axis);
        const float s = zone.strength * multiplier;
        if (zone.mode == 0)
        {
            const Vector3f dv = d * (s * dt);
            for (size_t i = first; i < end; ++i)
                particles.velocity[i] += dv;
        }
        else if (zone.mode == 1)
        {
            // Only when the zone's sphere reaches the system's bounds.
            const Vector3f closest = Min(Max(p, state.boundsMin), state.boundsMax);
            const float r = zone.radius;
            if (!(SqrMagnitude(p - closest) < r * r))
                continue;
            for (size_t i = first; i < end; ++i)
            {
                const Vector3f v = p - particles.position[i];
                const float dist = Magnitude(v);
                const Vector3f n = dist > 1e-5f ? v / dist : Vector3f(0.0f, 0.0f, 0.0f);
                float q = dist / r;
                q = q > 0.0f ? std::min(q, 1.0f) : 0.0f;
                particles.velocity[i] += n * (s * (1.0f - q * q) * dt);
            }
        }
    }
}

// ---- speed limit ----

void ClampVelocityModule::Update(const ParticleMainSettings& settings, const ParticleRuntimeState& state,
                                 ParticleArrays& particles, size_t first, size_t end) const
{
    const float d = dampen;
    if (separateAxis)
    {
        bool convert = false;
        const Matrix4x4f toSimulation =
            SelectCurveSpaceMatrix(!settings.moveWithTransform, inWorldSpace, state.localToWorld, convert);
        Matrix4x4f toLimits = Matrix4x4f::Identity();
        if (convert && !toSimulation.InvertAffine(toLimits))
            toLimits.SetIdentity();
        for (size_t i = first; i < end; ++i)
        {
            const float t = NormalizedAge(particles, i);
            Vector3f v = particles.velocity[i] + particles.animatedVelocity[i];
            if (convert)
                v = Turn(toLimits, v);
            ParticleDraws draws(particles.randomSeed[i] + kClampSeedOffset);
            const float r1 = draws.Next(), r2 = draws.Next(), r3 = draws.Next();
            const float limits[3] = {EvaluateMinMaxCurve(x, t, r1), EvaluateMinMaxCurve(y, t, r2),
                                     EvaluateMinMaxCurve(z, t, r3)};
            for (int a = 0; a < 3; ++a)
            {
                float speed = std::fabs(v[a]);
                if (speed > limits[a])
                    speed = limits[a] * d + speed * (1.0f - d);
                v[a] = v[a] < 0.0f ? -speed : speed;
            }
            Vector3f result = v - particles.animatedVelocity[i];
            if (convert)
                result = Turn(toSimulation, result);
            particles.velocity[i] = result;
        }
        return;
    }
    const bool constant = IsConstant(magnitude);
    Vector3f* velocity = particles.velocity.data();
    const Vector3f* animated = particles.animatedVelocity.data();
    for (size_t i = first; i < end; ++i)
    {
        const Vector3f v = velocity[i] + animated[i];
        const float s = Magnitude(v);
        if (!(s > 1e-5f))
        {
            // No direction to keep: the particle stops.
            velocity[i] = -animated[i];
            continue;
        }
        const float limit = constant ? magnitude.scalar
                                     : EvaluateMinMaxCurve(magnitude, NormalizedAge(particles, i),
                                                           ParticleRandom01(particles.randomSeed[i] + kClampSeedOffset));
        // Within the limit the velocity stays as it is (rescaling it to its own length would only round it).
        if (s > limit)
            velocity[i] = v * (((1.0f - d) * s + d * limit) / s) - animated[i];
    }
}

// ---- rotation ----

void RotationModule::ApplyRotation(ParticleArrays& particles, size_t first, size_t end) const
{
    if (!particles.usesRotationalSpeed)
        return;
    if (IsConstant(curve))
    {
        for (size_t i = first; i < end; ++i)
            particles.rotationalSpeed[i] += curve.scalar;
        return;
    }
    for (size_t i = first; i < end; ++i)
        particles.rotationalSpeed[i] += EvaluateMinMaxCurve(
            curve, NormalizedAge(particles, i), ParticleRandom01(particles.randomSeed[i] + kRotationSeedOffset));
}

void RotationModule::ApplyRotationProcedural(ParticleArrays& particles) const
{
    IntegratedMinMaxCurve integral;
    integral.Build(curve, false);
    for (size_t i = 0; i < particles.GetParticleCount(); ++i)
    {
        const float r = ParticleRandom01(particles.randomSeed[i] + kRotationSeedOffset);
        particles.rotation[i] += particles.startLifetime[i] * integral.Evaluate(NormalizedAge(particles, i), r);
    }
}

void RotationBySpeedModule::ApplyRotationBySpeed(ParticleArrays& particles, size_t first, size_t end) const
{
    if (!particles.usesRotationalSpeed)
        return;
    if (IsConstant(curve))
    {
        for (size_t i = first; i < end; ++i)
            particles.rotationalSpeed[i] += curve.scalar;
        return;
    }
    float scale, offset;
    RangeToScaleOffset(range.x, range.y, scale, offset);
    for (size_t i = first; i < end; ++i)
    {
        const float speed = Magnitude(particles.velocity[i] + particles.animatedVelocity[i]);
        float t = offset + scale * speed;
        t = t > 0.0f ? std::min(t, 1.0f) : 0.0f;
        particles.rotationalSpeed[i] +=
            EvaluateMinMaxCurve(curve, t, ParticleRandom01(particles.randomSeed[i] + kRotationBySpeedSeedOffset));
    }
}
