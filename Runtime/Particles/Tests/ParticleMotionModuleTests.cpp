// The modules that move, limit, spin and size live particles: velocity and force over the particle's life, wind
// zones, the speed limit, rotation over life and by speed, size over life and by speed.
#include "Runtime/Cameras/WindZone.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/RenderModules.h"
#include "Runtime/Particles/SimulationModules.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Tests/StreamCopy.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// n particles at rest, mid-life (age 1 of 2), seeds 1, 2, ...
void Rest(ParticleArrays& p, size_t n)
{
    p.Resize(n);
    for (size_t i = 0; i < n; ++i)
    {
        p.position[i] = p.velocity[i] = p.animatedVelocity[i] = Vector3f(0, 0, 0);
        p.rotation[i] = 0.0f;
        p.size[i] = 1.0f;
        p.color[i] = ColorRGBA32(255, 255, 255, 255);
        p.randomSeed[i] = uint32_t(i + 1);
        p.startLifetime[i] = 2.0f;
        p.lifetime[i] = 1.0f;
        if (p.usesRotationalSpeed)
            p.rotationalSpeed[i] = 0.0f;
    }
}

Matrix4x4f TurnedAboutX180()
{
    Matrix4x4f m = Matrix4x4f::Identity();
    m.Get(1, 1) = -1.0f;
    m.Get(2, 2) = -1.0f;
    return m;
}

void ExpectVector(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-4f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// A linear curve from a to b over the particle's life.
void SetLinear(MinMaxCurve& curve, float a, float b)
{
    AnimationCurve line;
    AnimationCurve::Keyframe k0, k1;
    k0.time = 0.0f;
    k0.value = a;
    k0.inSlope = k0.outSlope = b - a;
    k1.time = 1.0f;
    k1.value = b;
    k1.inSlope = k1.outSlope = b - a;
    line.AddKey(k0);
    line.AddKey(k1);
    curve.maxCurve = line;
    curve.minMaxState = kMMCCurve;
    curve.SetScalar(1.0f);
}
} // namespace

TEST(VelocityModule, ConstantVelocityConvertedWhenTheSpacesDiffer)
{
    ParticleMainSettings settings; // local simulation
    ParticleRuntimeState state;
    state.localToWorld = TurnedAboutX180();
    VelocityModule velocity;
    velocity.x.SetScalar(3.0f);
    velocity.y.SetScalar(0.0f);
    velocity.z.SetScalar(1.0f);
    ParticleArrays p;
    Rest(p, 2);
    velocity.Update(settings, state, p, 0, 2);
    ExpectVector(Vector3f(3, 0, 1), p.animatedVelocity[1]);
    // World-space curves in a local simulation are turned by the inverse of the system's matrix.
    velocity.inWorldSpace = true;
    Rest(p, 1);
    velocity.Update(settings, state, p, 0, 1);
    ExpectVector(Vector3f(3, 0, -1), p.animatedVelocity[0]);
    // Both in world space: no conversion.
    settings.moveWithTransform = false;
    Rest(p, 1);
    velocity.Update(settings, state, p, 0, 1);
    ExpectVector(Vector3f(3, 0, 1), p.animatedVelocity[0]);
    // Procedural: the integral since birth (age 1 of a 2 s life at constant speed: 1 s of travel).
    settings.moveWithTransform = true;
    velocity.inWorldSpace = false;
    Rest(p, 1);
    velocity.UpdateProcedural(settings, state, p);
    ExpectVector(Vector3f(3, 0, 1), p.position[0]);
}

TEST(ForceModule, ConstantForceLocalAndWorldAndClosedForm)
{
    ParticleMainSettings settings;
    ParticleRuntimeState state;
    ForceModule force;
    force.x.SetScalar(0.0f);
    force.y.SetScalar(-10.0f);
    force.z.SetScalar(0.0f);
    ParticleArrays p;
    Rest(p, 1);
    for (int step = 0; step < 10; ++step)
        force.ApplyForce(settings, state, p, 0, 1, 0.1f);
    ExpectVector(Vector3f(0, -10, 0), p.velocity[0]);
    // The same force in world space on an emitter turned 180 degrees about x: +10 in local space.
    force.inWorldSpace = true;
    state.localToWorld = TurnedAboutX180();
    Rest(p, 1);
    for (int step = 0; step < 10; ++step)
        force.ApplyForce(settings, state, p, 0, 1, 0.1f);
    ExpectVector(Vector3f(0, 10, 0), p.velocity[0]);
    // Closed form, start lifetime 2 at age 1: velocity gains f, position 0.5 f.
    force.inWorldSpace = false;
    Rest(p, 1);
    force.ApplyForceProcedural(settings, state, p);
    ExpectVector(Vector3f(0, -10, 0), p.velocity[0]);
    ExpectVector(Vector3f(0, -5, 0), p.position[0]);
    // Two constants -1 and 1 fixed per particle: the same acceleration at every step.
    force.y.minMaxState = kMMCTwoConstants;
    AnimationCurve lo, hi;
    AnimationCurve::Keyframe k;
    k.value = -1.0f;
    lo.AddKey(k);
    k.value = 1.0f;
    hi.AddKey(k);
    force.y.minCurve = lo;
    force.y.maxCurve = hi;
    force.y.SetScalar(1.0f);
    Rest(p, 1);
    force.ApplyForce(settings, state, p, 0, 1, 1.0f);
    const float first = p.velocity[0].y;
    force.ApplyForce(settings, state, p, 0, 1, 1.0f);
    EXPECT_FLOAT_EQ(2.0f * first, p.velocity[0].y);
}

TEST(ExternalForcesModule, DirectionalAndSphericalZones)
{
    GameObject* go = CreateGameObjectWithComponents("Wind", true, 0, {"Transform"});
    Transform* transform = go->QueryTransform();
    {
        WindZone zone;
        zone.transform = transform;
        zone.mode = 0;
        zone.windMain = 2.0f;
        zone.windPulseMagnitude = 0.0f;
        GetWindZoneList().Add(zone);

        ParticleMainSettings settings;
        ParticleRuntimeState state;
        ExternalForcesModule wind;
        wind.multiplier = 0.5f;
        ExternalForcesModule::CollectWindZones(state);
        ASSERT_EQ(1u, state.windZones.size());
        ParticleArrays p;
    Rest(p, 1);
        wind.ApplyExternalForces(settings, state, p, 0, 1, 0.1f);
        ExpectVector(Vector3f(0, 0, 0.1f), p.velocity[0]); // 2 x 0.5 x dt along the zone's forward axis

        // Spherical, radius 10, centre at (0, 0, 5): a particle at the origin is pulled with 0.75 x strength.
        zone.mode = 1;
        zone.radius = 10.0f;
        transform->SetPosition(Vector3f(0, 0, 5));
        ExternalForcesModule::CollectWindZones(state);
        state.boundsMin = Vector3f(-1, -1, -1);
        state.boundsMax = Vector3f(1, 1, 1);
        Rest(p, 3);
        p.position[1] = Vector3f(0, 0, 5);   // at the centre: no push
        p.position[2] = Vector3f(0, 0, -6); // 11 away: nothing
        wind.ApplyExternalForces(settings, state, p, 0, 3, 1.0f);
        ExpectVector(Vector3f(0, 0, 0.75f * 2.0f * 0.5f), p.velocity[0]);
        ExpectVector(Vector3f(0, 0, 0), p.velocity[1]);
        ExpectVector(Vector3f(0, 0, 0), p.velocity[2]);
        ExternalForcesModule::FreeWindZones(state);
        EXPECT_TRUE(state.windZones.empty());
    }
    // No zones: nothing collected.
    ParticleRuntimeState state;
    ExternalForcesModule::CollectWindZones(state);
    EXPECT_TRUE(state.windZones.empty());
    DestroyGameObjectHierarchy(*go);
}

TEST(ClampVelocityModule, DampenedLimitsByMagnitudeAndAxis)
{
    ParticleMainSettings settings;
    ParticleRuntimeState state;
    ClampVelocityModule clamp;
    clamp.magnitude.SetScalar(2.0f);
    ParticleArrays p;
    Rest(p, 1);
    p.velocity[0] = Vector3f(3, 4, 0);
    clamp.Update(settings, state, p, 0, 1);
    EXPECT_NEAR(2.0f, Magnitude(p.velocity[0]), 1e-5f);

    clamp.dampen = 0.5f;
    p.velocity[0] = Vector3f(0, 0, 6);
    clamp.Update(settings, state, p, 0, 1);
    EXPECT_NEAR(4.0f, p.velocity[0].z, 1e-5f);
    clamp.Update(settings, state, p, 0, 1);
    EXPECT_NEAR(3.0f, p.velocity[0].z, 1e-5f);

    // The animated velocity counts toward the speed; velocity absorbs the whole change.
    clamp.dampen = 1.0f;
    p.velocity[0] = Vector3f(0, 0, 0);
    p.animatedVelocity[0] = Vector3f(0, 0, 0.000001f);
    clamp.Update(settings, state, p, 0, 1);
    ExpectVector(Vector3f(0, 0, 0), p.velocity[0] + p.animatedVelocity[0], 0.0f);

    // Per axis: -5 limited to 2 gives -2.
    clamp.separateAxis = true;
    clamp.x.SetScalar(2.0f);
    clamp.y.SetScalar(10.0f);
    clamp.z.SetScalar(10.0f);
    p.animatedVelocity[0] = Vector3f(0, 0, 0);
    p.velocity[0] = Vector3f(-5, 3, 0);
    clamp.Update(settings, state, p, 0, 1);
    ExpectVector(Vector3f(-2, 3, 0), p.velocity[0]);

    clamp.dampen = 3.0f;
    clamp.CheckConsistency();
    EXPECT_EQ(1.0f, clamp.dampen);
}

TEST(RotationModules, OverLifetimeAndBySpeed)
{
    ParticleArrays p;
    Rest(p, 1);
    RotationModule rotation;
    rotation.curve.SetScalar(90.0f);
    rotation.ApplyRotation(p, 0, 1); // no rotational speeds in use: nothing
    // A fresh set of particles switches the array on with zero speeds.
    p.SetUsesRotationalSpeed();
    EXPECT_EQ(0.0f, p.rotationalSpeed[0]);
    rotation.ApplyRotation(p, 0, 1);
    EXPECT_EQ(90.0f, p.rotationalSpeed[0]);
    // Closed form: age 1 at constant 90 gains 90.
    rotation.ApplyRotationProcedural(p);
    EXPECT_NEAR(90.0f, p.rotation[0], 1e-3f);

    RotationBySpeedModule bySpeed;
    SetLinear(bySpeed.curve, 0.0f, 1.0f);
    bySpeed.range = Vector2f(0.0f, 10.0f);
    const float speeds[] = {5.0f, 20.0f, 0.0f};
    const float expected[] = {0.5f, 1.0f, 0.0f};
    for (int k = 0; k < 3; ++k)
    {
        p.rotationalSpeed[0] = 0.0f;
        p.velocity[0] = Vector3f(speeds[k], 0, 0);
        bySpeed.ApplyRotationBySpeed(p, 0, 1);
        EXPECT_NEAR(expected[k], p.rotationalSpeed[0], 1e-4f) << speeds[k];
    }
    bySpeed.range = Vector2f(5.0f, 2.0f);
    bySpeed.ClampSettings();
    EXPECT_FLOAT_EQ(5.001f, bySpeed.range.y);
}

TEST(SizeModules, OverLifetimeAndBySpeedScaleTheDrawnSize)
{
    ParticleArrays p;
    Rest(p, 2);
    float sizes[2] = {2.0f, 4.0f};
    SizeModule size;
    size.curve.SetScalar(0.5f);
    size.Update(p, sizes, 0, 2);
    EXPECT_EQ(1.0f, sizes[0]);
    EXPECT_EQ(2.0f, sizes[1]);
    size.curve.SetScalar(-1.0f);
    size.Update(p, sizes, 0, 2);
    EXPECT_EQ(0.0f, sizes[0]);

    SizeBySpeedModule bySpeed;
    bySpeed.range = Vector2f(2.0f, 2.0f);
    bySpeed.CheckConsistency();
    EXPECT_FLOAT_EQ(1.999f, bySpeed.range.x);
    EXPECT_EQ(2.0f, bySpeed.range.y);
    SetLinear(bySpeed.curve, 0.0f, 1.0f);
    p.velocity[0] = Vector3f(2.5f, 0, 0);
    p.velocity[1] = Vector3f(1.0f, 0, 0);
    float drawn[2] = {1.0f, 1.0f};
    bySpeed.Update(p, drawn, 0, 2);
    EXPECT_NEAR(1.0f, drawn[0], 1e-5f); // faster than the range: the curve's end
    EXPECT_NEAR(0.0f, drawn[1], 1e-5f); // slower: its start
}

// The modules inside a playing system: rotation 90 adds 90 a second, the velocity module carries particles, and
// all modules survive a stream copy.
TEST(ParticleMotionModules, InsideASystemAndThroughAStreamCopy)
{
    GameObject* go = CreateGameObjectWithComponents("Motion", true, 0, {"Transform", "ParticleSystem"});
    ParticleSystem* system = static_cast<ParticleSystem*>(go->FindComponentByClass(kClassParticleSystem));
    system->Pause();
    system->GetStateForTests().needRestart = true;
    system->GetSettings().randomSeed = 7;
    system->GetInitialModule().startSpeed.SetScalar(0.0f);
    system->GetEmissionModule().data.rate.SetScalar(0.0f);
    system->GetEmissionModule().data.burstCount = 1;
    system->GetEmissionModule().data.burstParticleCount[0] = 1;
    system->GetRotationModule().enabled = true;
    system->GetRotationModule().curve.SetScalar(90.0f);
    VelocityModule& velocity = system->GetVelocityModule();
    velocity.enabled = true;
    velocity.x.SetScalar(2.0f);
    velocity.y.SetScalar(0.0f);
    velocity.z.SetScalar(0.0f);
    system->GetClampVelocityModule().enabled = true;
    system->GetClampVelocityModule().magnitude.SetScalar(100.0f);
    system->GetShapeModule().enabled = false;
    system->Simulate(0.5f, true);
    ASSERT_EQ(1u, system->GetParticleCount());
    const ParticleArrays& p = system->GetParticles();
    EXPECT_EQ(90.0f, p.rotationalSpeed[0]);
    const float rotation = p.rotation[0];
    const Vector3f position = p.position[0];
    const float age = p.startLifetime[0] - p.lifetime[0];
    // The same particle later: 90 more and 2 units further along x for every second it aged.
    system->Simulate(1.0f, true);
    ASSERT_EQ(1u, system->GetParticleCount());
    const float aged = p.startLifetime[0] - p.lifetime[0] - age;
    EXPECT_GT(aged, 0.4f);
    EXPECT_NEAR(90.0f * aged, p.rotation[0] - rotation, 0.01f);
    EXPECT_NEAR(2.0f * aged, p.position[0].x - position.x, 1e-3f);

    GameObject* other = CreateGameObjectWithComponents("Copy", true, 0, {"Transform", "ParticleSystem"});
    ParticleSystem* copy = static_cast<ParticleSystem*>(other->FindComponentByClass(kClassParticleSystem));
    system->GetClampVelocityModule().dampen = 0.25f;
    system->GetSizeBySpeedModule().range = Vector2f(3.0f, 4.0f);
    system->GetForceModule().randomizePerFrame = true;
    system->GetExternalForcesModule().multiplier = 0.5f;
    ASSERT_TRUE(CopyThroughStream(*system, *copy));
    EXPECT_TRUE(copy->GetRotationModule().enabled);
    EXPECT_EQ(90.0f, EvaluateMinMaxCurve(copy->GetRotationModule().curve, 0.5f, 0.5f));
    EXPECT_EQ(2.0f, EvaluateMinMaxCurve(copy->GetVelocityModule().x, 0.5f, 0.5f));
    EXPECT_EQ(0.25f, copy->GetClampVelocityModule().dampen);
    EXPECT_EQ(3.0f, copy->GetSizeBySpeedModule().range.x);
    EXPECT_TRUE(copy->GetForceModule().randomizePerFrame);
    EXPECT_EQ(0.5f, copy->GetExternalForcesModule().multiplier);
    DestroyGameObjectHierarchy(*other);
    DestroyGameObjectHierarchy(*go);
}
