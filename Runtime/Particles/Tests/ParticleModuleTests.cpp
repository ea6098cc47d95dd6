#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Particles/EmissionModule.h"
#include "Runtime/Particles/InitialModule.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleHelpers.h"
#include "Runtime/Particles/RenderModules.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeByteArray.h"
#include "Runtime/Serialize/SerializeTransfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// Writes `from` as a stored stream and reads it into `to`.
template <class T> bool RoundTrip(T& from, T& to)
{
    SerializeByteArray bytes;
    {
        MemoryCacheWriter sink(bytes);
        StreamWriteTransfer writer;
        writer.GetCachedWriter().InitWrite(sink);
        from.Transfer(writer);
        if (!writer.GetCachedWriter().CompleteWriting())
            return false;
    }
    MemoryCacheReader source(bytes);
    StreamReadTransfer reader;
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    to.Transfer(reader);
    return !reader.HasFailed();
}

AnimationCurve Line(float t0, float v0, float t1, float v1)
{
    AnimationCurve c;
    const float slope = (v1 - v0) / (t1 - t0);
    c.AddKey(Keyframe(t0, v0, slope, slope));
    c.AddKey(Keyframe(t1, v1, slope, slope));
    return c;
}

class GravityOnly : public IPhysics
{
public:
    Vector3f gravity{0.0f, -9.81f, 0.0f};
    void SetRigidbodyState(Object*, const RigidbodyState&) override {}
    void GetRigidbodyState(Object*, RigidbodyState&) override {}
    Vector3f GetRigidbodyVelocity(Object*) override { return Vector3f(0, 0, 0); }
    Vector3f GetGravity() override { return gravity; }
    void SetCapsuleHeight(Object*, float) override {}
    void* ConvertContactToScript(Collision*) override { return nullptr; }
    int GetColliderMaterial(Object*) override { return 0; }
};
} // namespace

TEST(ParticleHelpers, RandomSeedingAndXorshiftFollowTheStandardWords)
{
    ParticleRandom r;
    r.Seed(1);
    EXPECT_EQ(1u, r.x);
    EXPECT_EQ(1812433254u, r.y);
    EXPECT_EQ(uint32_t(1812433254ull * 1812433253ull + 1ull), r.z);
    EXPECT_EQ(uint32_t(uint64_t(r.z) * 1812433253ull + 1ull), r.w);
    // The closed form of the first value: t = s ^ (s << 11), w = s x 1790253981 + 1900727103.
    for (uint32_t s : {0u, 1u, 7u, 4920u, 0xFFFFFFFFu})
    {
        ParticleRandom g;
        g.Seed(s);
        const uint32_t t = s ^ (s << 11);
        const uint32_t w = s * 1790253981u + 1900727103u;
        EXPECT_EQ(w ^ (w >> 19) ^ t ^ (t >> 8), g.Next()) << s;
    }
}

TEST(ParticleHelpers, Random01SpansZeroToExactlyOne)
{
    EXPECT_EQ(0.0f, ParticleRandomFloat(0xFF800000u));
    EXPECT_EQ(1.0f, ParticleRandomFloat(0x007FFFFFu));
    // Seeds whose first value has the low 23 bits all clear and all set, found by search.
    bool foundZero = false, foundOne = false;
    for (uint32_t s = 0; s < 40000000u && !(foundZero && foundOne); ++s)
    {
        ParticleRandom g;
        g.Seed(s);
        const uint32_t low = g.Next() & 8388607u;
        if (low == 0 && !foundZero)
        {
            foundZero = true;
            EXPECT_EQ(0.0f, ParticleRandom01(s));
        }
        if (low == 8388607u && !foundOne)
        {
            foundOne = true;
            EXPECT_EQ(1.0f, ParticleRandom01(s));
        }
    }
    EXPECT_TRUE(foundZero && foundOne);
}

TEST(ParticleHelpers, SeedCounterAndModuleSeeding)
{
    // The counter is process-wide: a fresh process sees 4920 and then 4921.
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            const uint32_t a = NextParticleSeed();
            const uint32_t b = NextParticleSeed();
            std::exit(a == 4920u && b == 4921u ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    const uint32_t first = NextParticleSeed();
    EXPECT_EQ(first + 1u, NextParticleSeed());
    ParticleMainSettings settings;
    settings.randomSeed = 7;
    InitialModule a, b;
    a.ResetRandomSeed(settings);
    b.ResetRandomSeed(settings);
    EXPECT_EQ(a.random.Next(), b.random.Next());
    settings.randomSeed = 0;
    a.ResetRandomSeed(settings);
    const uint32_t next = NextParticleSeed();
    a.ResetRandomSeed(settings);
    EXPECT_EQ(next + 1u, a.random.x);
}

TEST(ParticleHelpers, CurveSpaceMatrixAndSpeedRange)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(1, 2, 3));
    bool changed = true;
    EXPECT_EQ(Vector3f(0, 0, 0), SelectCurveSpaceMatrix(false, false, m, changed).GetPosition());
    EXPECT_FALSE(changed);
    EXPECT_EQ(Vector3f(-1, -2, -3), SelectCurveSpaceMatrix(false, true, m, changed).GetPosition());
    EXPECT_TRUE(changed);
    EXPECT_EQ(Vector3f(1, 2, 3), SelectCurveSpaceMatrix(true, false, m, changed).GetPosition());
    float scale, offset;
    RangeToScaleOffset(2.0f, 6.0f, scale, offset);
    EXPECT_FLOAT_EQ(0.0f, 2.0f * scale + offset);
    EXPECT_FLOAT_EQ(1.0f, 6.0f * scale + offset);
}

TEST(ParticleMainSettings, ReadClampsLengthDelayAndSpeed)
{
    struct Case
    {
        float length, delay, speed;
        float expectLength, expectDelay, expectSpeed;
    } cases[] = {
        {0.0f, 1.0f, -2.0f, 0.1f, 1.0f, 0.0f},
        {200000.0f, -1.0f, 3.0f, 100000.0f, 0.0f, 3.0f},
        {5.0f, 0.0f, 1.0f, 5.0f, 0.0f, 1.0f},
        {NAN, NAN, NAN, 0.1f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        ParticleMainSettings stored;
        stored.lengthInSec = c.length;
        stored.startDelay = c.delay;
        stored.speed = c.speed;
        // Write without the clamps, as damaged data would hold them.
        SerializeByteArray bytes;
        {
            MemoryCacheWriter sink(bytes);
            StreamWriteTransfer writer;
            writer.GetCachedWriter().InitWrite(sink);
            writer.Transfer(stored.lengthInSec, "lengthInSec");
            writer.Transfer(stored.startDelay, "startDelay");
            writer.Transfer(stored.speed, "speed");
            writer.Transfer(stored.randomSeed, "randomSeed");
            writer.Transfer(stored.looping, "looping");
            writer.Transfer(stored.prewarm, "prewarm");
            writer.Transfer(stored.playOnAwake, "playOnAwake");
            writer.Transfer(stored.moveWithTransform, "moveWithTransform");
            ASSERT_TRUE(writer.GetCachedWriter().CompleteWriting());
        }
        MemoryCacheReader source(bytes);
        StreamReadTransfer reader;
        reader.GetCachedReader().InitRead(source, 0, bytes.size());
        ParticleMainSettings read;
        read.Transfer(reader);
        EXPECT_FLOAT_EQ(c.expectLength, read.lengthInSec);
        EXPECT_FLOAT_EQ(c.expectDelay, read.startDelay);
        EXPECT_FLOAT_EQ(c.expectSpeed, read.speed);
    }
}

TEST(MinMaxCurve, OptimisedOnlyWhenTheKeysSpanZeroToOne)
{
    MinMaxCurve near;
    near.minMaxState = kMMCCurve;
    near.maxCurve = Line(0.00005f, 0.0f, 0.99995f, 1.0f);
    EXPECT_TRUE(near.BuildOptimized());
    EXPECT_NEAR(0.5f, EvaluateMinMaxCurve(near, 0.5f, 0.3f), 0.001f);

    MinMaxCurve off;
    off.minMaxState = kMMCCurve;
    off.maxCurve = Line(0.001f, 0.0f, 1.0f, 1.0f);
    EXPECT_FALSE(off.BuildOptimized());
    // Evaluated through the curve itself, times the scalar.
    off.scalar = 2.0f;
    off.BuildOptimized();
    EXPECT_NEAR(2.0f * (0.5f - 0.001f) / 0.999f, EvaluateMinMaxCurve(off, 0.5f, 0.0f), 0.001f);

    // Three keys: two segments split at the middle key.
    MinMaxCurve tent;
    tent.minMaxState = kMMCCurve;
    tent.maxCurve = AnimationCurve();
    tent.maxCurve.AddKey(Keyframe(0.0f, 0.0f, 2.0f, 2.0f));
    tent.maxCurve.AddKey(Keyframe(0.5f, 1.0f, 0.0f, 0.0f));
    tent.maxCurve.AddKey(Keyframe(1.0f, 0.0f, -2.0f, -2.0f));
    ASSERT_TRUE(tent.BuildOptimized());
    EXPECT_FLOAT_EQ(0.5f, tent.maxOptimized.split);
    for (float t : {0.1f, 0.25f, 0.5f, 0.7f, 0.95f})
        EXPECT_NEAR(tent.maxCurve.Evaluate(t), EvaluateMinMaxCurve(tent, t, 0.0f), 1e-5f) << t;
}

TEST(MinMaxCurve, ModesEvaluate)
{
    MinMaxCurve constants;
    constants.minMaxState = kMMCTwoConstants;
    constants.minCurve = Line(0.0f, 2.0f, 1.0f, 2.0f);
    constants.maxCurve = Line(0.0f, 5.0f, 1.0f, 5.0f);
    constants.BuildOptimized();
    for (float t : {0.0f, 0.4f, 1.0f})
    {
        EXPECT_FLOAT_EQ(2.0f, EvaluateMinMaxCurve(constants, t, 0.0f));
        EXPECT_FLOAT_EQ(5.0f, EvaluateMinMaxCurve(constants, t, 1.0f));
        EXPECT_FLOAT_EQ(3.5f, EvaluateMinMaxCurve(constants, t, 0.5f));
    }
    MinMaxCurve scalar;
    scalar.scalar = 3.0f;
    scalar.maxCurve = Line(0.0f, 7.0f, 1.0f, 9.0f);
    scalar.BuildOptimized();
    EXPECT_FLOAT_EQ(3.0f, EvaluateMinMaxCurve(scalar, 0.7f, 0.2f));

    MinMaxCurve two;
    two.minMaxState = kMMCTwoCurves;
    two.minCurve = Line(0.0f, 0.0f, 1.0f, 0.0f);
    two.maxCurve = Line(0.0f, 0.0f, 1.0f, 4.0f);
    two.BuildOptimized();
    EXPECT_NEAR(1.0f, EvaluateMinMaxCurve(two, 0.5f, 0.5f), 1e-5f);
}

TEST(MinMaxCurve, MinMaxRange)
{
    MinMaxCurve def;
    def.scalar = 3.0f;
    def.BuildOptimized();
    EXPECT_EQ(std::make_pair(3.0f, 3.0f), EvaluateMinMaxCurveMinMax(def));

    MinMaxCurve tent;
    tent.minMaxState = kMMCCurve;
    tent.scalar = 2.0f;
    tent.maxCurve = AnimationCurve();
    tent.maxCurve.AddKey(Keyframe(0.0f, 0.0f, 4.0f, 4.0f));
    tent.maxCurve.AddKey(Keyframe(1.0f, 0.0f, -4.0f, -4.0f));
    tent.BuildOptimized();
    // 4 t (1 - t) peaks at 1 inside the segment.
    const auto range = EvaluateMinMaxCurveMinMax(tent);
    EXPECT_NEAR(0.0f, range.first, 1e-5f);
    EXPECT_NEAR(2.0f, range.second, 1e-4f);
    tent.scalar = -1.0f;
    const auto negative = EvaluateMinMaxCurveMinMax(tent);
    EXPECT_NEAR(-1.0f, negative.first, 1e-4f);
    EXPECT_NEAR(0.0f, negative.second, 1e-5f);
}

TEST(MinMaxCurve, ProceduralTestCountsSegments)
{
    MinMaxCurve curve;
    curve.minMaxState = kMMCCurve;
    curve.maxCurve = AnimationCurve();
    for (int i = 0; i < 8; ++i)
        curve.maxCurve.AddKey(Keyframe(0.1f + 0.1f * float(i), float(i)));
    // Keys at 0.1 .. 0.8: 7 segments plus one before the first key, plus one after the last.
    EXPECT_EQ(9, CountPolynomialSegments(curve.maxCurve));
    EXPECT_FALSE(IsProceduralCurve(curve));
    curve.maxCurve.GetKey(7).time = 1.0f;
    curve.maxCurve.InvalidateCache();
    EXPECT_EQ(8, CountPolynomialSegments(curve.maxCurve));
    EXPECT_TRUE(IsProceduralCurve(curve));
}

TEST(MinMaxCurve, IntegratedRangesOfAConstant)
{
    MinMaxCurve c;
    c.scalar = 2.0f;
    c.minMaxState = kMMCCurve;
    c.BuildOptimized();
    auto range = GetIntegratedRange(c);
    EXPECT_NEAR(0.0f, range.first, 1e-5f);
    EXPECT_NEAR(2.0f, range.second, 1e-5f);
    range = GetDoubleIntegratedRange(c);
    EXPECT_NEAR(1.0f, range.second, 1e-5f);
    // The polynomial path gives the same for a curve that is not optimised.
    c.maxCurve = AnimationCurve();
    c.maxCurve.AddKey(Keyframe(0.2f, 1.0f));
    c.maxCurve.AddKey(Keyframe(0.5f, 1.0f));
    c.maxCurve.AddKey(Keyframe(0.7f, 1.0f));
    c.maxCurve.AddKey(Keyframe(0.8f, 1.0f));
    c.BuildOptimized();
    ASSERT_FALSE(c.optimized);
    range = GetIntegratedRange(c);
    EXPECT_NEAR(2.0f, range.second, 1e-4f);
    range = GetDoubleIntegratedRange(c);
    EXPECT_NEAR(1.0f, range.second, 1e-4f);
}

TEST(MinMaxCurve, SolveCubicRoots)
{
    float roots[3];
    ASSERT_EQ(3, SolveCubic(1.0f, 0.0f, -1.0f, 0.0f, roots));
    std::sort(roots, roots + 3);
    EXPECT_NEAR(-1.0f, roots[0], 1e-5f);
    EXPECT_NEAR(0.0f, roots[1], 1e-5f);
    EXPECT_NEAR(1.0f, roots[2], 1e-5f);
    // Quadratic and linear fall-backs.
    ASSERT_EQ(2, SolveCubic(0.0f, 1.0f, 0.0f, -4.0f, roots));
    EXPECT_NEAR(4.0f, std::fabs(roots[0] * roots[1]), 1e-5f);
    ASSERT_EQ(1, SolveCubic(0.0f, 0.0f, 2.0f, -1.0f, roots));
    EXPECT_FLOAT_EQ(0.5f, roots[0]);
    EXPECT_EQ(0, SolveCubic(0.0f, 0.0f, 0.0f, 1.0f, roots));
    // One real root: x^3 + x + 2 = (x + 1)(x^2 - x + 2).
    ASSERT_EQ(1, SolveCubic(1.0f, 0.0f, 1.0f, 2.0f, roots));
    EXPECT_NEAR(-1.0f, roots[0], 1e-5f);
}

TEST(MinMaxCurve, RoundTripRebuildsTheFastForm)
{
    MinMaxCurve c;
    c.minMaxState = kMMCCurve;
    c.scalar = 4.0f;
    c.maxCurve = Line(0.0f, 0.0f, 1.0f, 1.0f);
    MinMaxCurve read;
    ASSERT_TRUE(RoundTrip(c, read));
    EXPECT_TRUE(read.optimized);
    EXPECT_NEAR(2.0f, EvaluateMinMaxCurve(read, 0.5f, 0.0f), 1e-5f);
}

TEST(MinMaxGradient, ModesAndIntegerMix)
{
    MinMaxGradient g;
    g.minColor = ColorRGBA32(0, 0, 0, 0);
    g.maxColor = ColorRGBA32(255, 100, 0, 255);
    EXPECT_EQ(g.maxColor.GetUInt32(), EvaluateMinMaxGradient(g, 0.3f, 77).GetUInt32());
    g.minMaxState = kMMGTwoColors;
    EXPECT_EQ(ColorRGBA32(0, 0, 0, 0).GetUInt32(), EvaluateMinMaxGradient(g, 0.3f, 0).GetUInt32());
    const ColorRGBA32 half = EvaluateMinMaxGradient(g, 0.3f, 128);
    EXPECT_EQ(127, half.r);
    EXPECT_EQ(50, half.g);
    g.minMaxState = kMMGGradient;
    Gradient::ColorKey keys[2];
    keys[0].r = keys[0].g = keys[0].b = 1.0f;
    keys[1].time = 1.0f;
    Gradient::AlphaKey alpha[2];
    alpha[0].alpha = alpha[1].alpha = 1.0f;
    alpha[1].time = 1.0f;
    g.maxGradient.SetKeys(keys, 2, alpha, 2);
    const ColorRGBA32 mid = EvaluateMinMaxGradient(g, 0.5f, 0);
    EXPECT_NEAR(127.5, mid.r, 1.0);
    MinMaxGradient read;
    ASSERT_TRUE(RoundTrip(g, read));
    EXPECT_EQ(mid.GetUInt32(), EvaluateMinMaxGradient(read, 0.5f, 0).GetUInt32());
}

TEST(EmissionModule, RateCarryAndBursts)
{
    EmissionData data;
    data.rate.SetScalar(10.0f);
    EmissionState state;
    int rateCount = 0;
    const Vector3f still(0, 0, 0);
    // 0.5 particles this step, the carry makes one the next.
    EXPECT_EQ(0, EmitParticleCount(data, state, rateCount, still, 0.50f, 0.55f, 0.05f, 5.0f));
    EXPECT_EQ(1, EmitParticleCount(data, state, rateCount, still, 0.55f, 0.60f, 0.05f, 5.0f));
    EXPECT_EQ(1, rateCount);

    // A wrap from 4.98 to 0.02 of a 5 s loop fires the bursts at 0 and at 5.0.
    data.rate.SetScalar(0.0f);
    data.burstCount = 3;
    data.burstTime[0] = 0.0f;
    data.burstTime[1] = 5.0f;
    data.burstTime[2] = 2.0f;
    data.burstParticleCount[0] = 3;
    data.burstParticleCount[1] = 4;
    data.burstParticleCount[2] = 100;
    state = EmissionState();
    EXPECT_EQ(7, EmitParticleCount(data, state, rateCount, still, 4.98f, 0.02f, 0.04f, 5.0f));
    EXPECT_EQ(0, rateCount);
    // A burst at the step's end fires in the next step.
    EXPECT_EQ(0, EmitParticleCount(data, state, rateCount, still, 1.9f, 2.0f, 0.1f, 5.0f));
    EXPECT_EQ(100, EmitParticleCount(data, state, rateCount, still, 2.0f, 2.1f, 0.1f, 5.0f));

    // Distance emission: nothing at rest, rate x distance when moving.
    EmissionData distance;
    distance.type = 1;
    distance.rate.SetScalar(10.0f);
    state = EmissionState();
    EXPECT_EQ(0, EmitParticleCount(distance, state, rateCount, still, 0.0f, 1.0f, 1.0f, 5.0f));
    EXPECT_EQ(20, EmitParticleCount(distance, state, rateCount, Vector3f(2, 0, 0), 0.0f, 1.0f, 1.0f, 5.0f));
}

TEST(EmissionModule, StoredBurstCountAboveFourReadsAsFour)
{
    EmissionModule stored;
    stored.data.burstCount = 200;
    SerializeByteArray bytes;
    {
        MemoryCacheWriter sink(bytes);
        StreamWriteTransfer writer;
        writer.GetCachedWriter().InitWrite(sink);
        // Written past the module's own clamp, as damaged data holds it.
        stored.enabled = true;
        writer.Transfer(stored.enabled, "enabled");
        writer.Align();
        writer.Transfer(stored.data.type, "m_Type");
        writer.Transfer(stored.data.rate, "rate");
        for (int i = 0; i < 4; ++i)
            writer.Transfer(stored.data.burstParticleCount[i], "cnt");
        for (int i = 0; i < 4; ++i)
            writer.Transfer(stored.data.burstTime[i], "time");
        writer.Transfer(stored.data.burstCount, "m_BurstCount");
        writer.Align();
        ASSERT_TRUE(writer.GetCachedWriter().CompleteWriting());
    }
    MemoryCacheReader source(bytes);
    StreamReadTransfer reader;
    reader.GetCachedReader().InitRead(source, 0, bytes.size());
    EmissionModule read;
    read.Transfer(reader);
    EXPECT_FALSE(reader.HasFailed());
    EXPECT_EQ(4, read.data.burstCount);
}

TEST(InitialModule, StartValuesShareOneRandomValue)
{
    ParticleMainSettings settings;
    settings.randomSeed = 99;
    ParticleRuntimeState state;
    InitialModule m;
    m.startLifetime.minMaxState = kMMCTwoConstants;
    m.startLifetime.minCurve = Line(0.0f, 1.0f, 1.0f, 1.0f);
    m.startLifetime.maxCurve = Line(0.0f, 3.0f, 1.0f, 3.0f);
    m.startLifetime.BuildOptimized();
    m.startSize.minMaxState = kMMCTwoConstants;
    m.startSize.minCurve = Line(0.0f, 2.0f, 1.0f, 2.0f);
    m.startSize.maxCurve = Line(0.0f, 6.0f, 1.0f, 6.0f);
    m.startSize.BuildOptimized();
    m.ResetRandomSeed(settings);
    ParticleArrays particles;
    particles.Resize(50);
    Matrix4x4f emitter;
    emitter.SetTranslate(Vector3f(1, 2, 3));
    m.InitStartValues(settings, state, particles, emitter, 0, 2.5f);
    for (size_t i = 0; i < 50; ++i)
    {
        EXPECT_NEAR(2.0f * particles.lifetime[i], particles.size[i], 1e-4f);
        EXPECT_EQ(particles.lifetime[i], particles.startLifetime[i]);
        EXPECT_EQ(Vector3f(1, 2, 3), particles.position[i]);
        EXPECT_EQ(Vector3f(0, 0, 1), particles.velocity[i]);
    }
    // The same seed gives the same particles again.
    ParticleArrays again;
    again.Resize(50);
    m.ResetRandomSeed(settings);
    m.InitStartValues(settings, state, again, emitter, 0, 2.5f);
    for (size_t i = 0; i < 50; ++i)
        EXPECT_EQ(particles.randomSeed[i], again.randomSeed[i]);
}

TEST(InitialModule, NegativeStartValuesAndClamp)
{
    ParticleMainSettings settings;
    ParticleRuntimeState state;
    InitialModule m;
    m.startLifetime.scalar = -2.0f;
    m.startSize.scalar = -1.0f;
    ParticleArrays particles;
    particles.Resize(1);
    m.InitStartValues(settings, state, particles, Matrix4x4f::Identity(), 0, 0.0f);
    EXPECT_EQ(0.0f, particles.lifetime[0]);
    EXPECT_EQ(0.0f, particles.size[0]);
    m.maxNumParticles = -5;
    m.startLifetime.scalar = 0.01f;
    m.ClampSettings();
    EXPECT_EQ(0, m.maxNumParticles);
    EXPECT_FLOAT_EQ(0.05f, m.startLifetime.scalar);
    EXPECT_FLOAT_EQ(0.0f, m.startSize.scalar);
}

TEST(InitialModule, GravityInLocalSpaceAndClearedStepFields)
{
    ParticleMainSettings settings;
    ParticleRuntimeState state;
    InitialModule m;
    m.gravityModifier = 1.0f;
    ParticleArrays particles;
    particles.SetUsesRotationalSpeed();
    particles.Resize(2);
    for (size_t i = 0; i < 2; ++i)
    {
        particles.velocity[i] = Vector3f(0, 0, 0);
        particles.animatedVelocity[i] = Vector3f(1, 1, 1);
        particles.rotationalSpeed[i] = 3.0f;
    }
    // No physics module: velocities stay, the step fields are cleared.
    m.ApplyGravity(settings, state, particles, 0, 2, 1.0f);
    EXPECT_EQ(Vector3f(0, 0, 0), particles.velocity[0]);
    EXPECT_EQ(Vector3f(0, 0, 0), particles.animatedVelocity[1]);
    EXPECT_EQ(0.0f, particles.rotationalSpeed[1]);

    GravityOnly physics;
    SetIPhysics(&physics);
    // The emitter turned 90 degrees about z: world down is local -x.
    Matrix4x4f turned;
    turned.SetTR(Vector3f(0, 0, 0), AxisAngleToQuaternion(Vector3f(0, 0, 1), 1.5707964f));
    state.localToWorld = turned;
    turned.InvertAffine(state.worldToLocal);
    const Vector3f g = m.ComputeGravity(settings, state);
    EXPECT_NEAR(-9.81f, g.x, 1e-4f);
    EXPECT_NEAR(0.0f, g.y, 1e-4f);
    m.ApplyGravity(settings, state, particles, 0, 1, 0.5f);
    EXPECT_NEAR(-4.905f, particles.velocity[0].x, 1e-4f);
    EXPECT_EQ(Vector3f(0, 0, 0), particles.velocity[1]);
    SetIPhysics(nullptr);
}

namespace
{
Gradient WhiteToBlack()
{
    Gradient g;
    Gradient::ColorKey keys[2];
    keys[0].r = keys[0].g = keys[0].b = 1.0f;
    keys[1].time = 1.0f;
    Gradient::AlphaKey alpha[2];
    alpha[0].alpha = alpha[1].alpha = 1.0f;
    alpha[1].time = 1.0f;
    g.SetKeys(keys, 2, alpha, 2);
    return g;
}

ParticleArrays AgedParticles(std::initializer_list<float> ages)
{
    ParticleArrays p;
    p.Resize(ages.size());
    size_t i = 0;
    for (float age : ages)
    {
        p.startLifetime[i] = 1.0f;
        p.lifetime[i] = 1.0f - age;
        p.velocity[i] = Vector3f(0, 0, 0);
        p.animatedVelocity[i] = Vector3f(0, 0, 0);
        p.randomSeed[i] = uint32_t(i * 7919u);
        ++i;
    }
    return p;
}
} // namespace

TEST(ColorModules, OverLifetimeAndBySpeedMultiplyTheRenderColour)
{
    ColorModule overLife;
    overLife.gradient.minMaxState = kMMGGradient;
    overLife.gradient.maxGradient = WhiteToBlack();
    ParticleArrays p = AgedParticles({0.0f, 0.5f, 1.0f});
    ColorRGBA32 colors[3];
    for (ColorRGBA32& c : colors)
        c = ColorRGBA32(255, 255, 255, 255);
    overLife.Update(p, colors, 0, 3);
    EXPECT_EQ(255, colors[0].r);
    EXPECT_TRUE(colors[1].r == 127 || colors[1].r == 128) << int(colors[1].r);
    EXPECT_EQ(0, colors[2].r);
    EXPECT_EQ(255, colors[1].a);

    ColorBySpeedModule bySpeed;
    bySpeed.gradient = overLife.gradient;
    bySpeed.range = Vector2f(2.0f, 4.0f);
    p.velocity[0] = Vector3f(1, 0, 0);
    p.velocity[1] = Vector3f(0, 3, 0);
    p.velocity[2] = Vector3f(0, 0, 9);
    for (ColorRGBA32& c : colors)
        c = ColorRGBA32(255, 255, 255, 255);
    bySpeed.Update(p, colors, 0, 3);
    EXPECT_EQ(255, colors[0].g);
    EXPECT_TRUE(colors[1].g == 127 || colors[1].g == 128) << int(colors[1].g);
    EXPECT_EQ(0, colors[2].g);

    bySpeed.range = Vector2f(5.0f, 5.0f);
    bySpeed.CheckConsistency();
    EXPECT_FLOAT_EQ(4.999f, bySpeed.range.x);
}

TEST(UVModule, SheetFramesAndConsistency)
{
    UVModule uv;
    uv.tilesX = uv.tilesY = 4;
    ParticleArrays p = AgedParticles({0.0f, 0.5f, 0.9f});
    float frames[3];
    // The constant 1 wraps to frame 0 at every age.
    uv.Update(p, frames, 0, 3);
    EXPECT_EQ(0.0f, frames[1]);
    uv.frameOverTime.minMaxState = kMMCCurve;
    uv.frameOverTime.maxCurve = Line(0.0f, 0.0f, 1.0f, 1.0f);
    uv.frameOverTime.BuildOptimized();
    uv.Update(p, frames, 0, 3);
    EXPECT_NEAR(0.5f, frames[1], 1e-5f); // tile 8 of 16
    uv.cycles = 2.0f;
    uv.Update(p, frames, 0, 3);
    EXPECT_NEAR(0.8f, frames[2], 1e-4f);
    // One row: row 2 of 4 spans [0.5, 0.75).
    uv.animationType = 1;
    uv.randomRow = false;
    uv.rowIndex = 2;
    uv.cycles = 1.0f;
    uv.Update(p, frames, 0, 3);
    for (float f : frames)
    {
        EXPECT_GE(f, 0.5f);
        EXPECT_LT(f, 0.75f);
    }
    UVModule stored;
    stored.cycles = 2.7f;
    stored.tilesX = 0;
    stored.rowIndex = 9;
    stored.CheckConsistency();
    EXPECT_EQ(2.0f, stored.cycles);
    EXPECT_EQ(1, stored.tilesX);
    EXPECT_EQ(0, stored.rowIndex);
    stored.cycles = 0.5f;
    stored.CheckConsistency();
    EXPECT_EQ(1.0f, stored.cycles);
}
