#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/IMGUI/Tests/VirtualClock.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Tests/StreamCopy.h"
#include "Runtime/Utilities/LogAssert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
std::vector<std::string>& LoggedMessages()
{
    static std::vector<std::string> messages;
    return messages;
}

void RecordMessage(const std::string& message, const std::string&, LogType)
{
    LoggedMessages().push_back(message);
}

// A particle system on its own game object, with the clock of a running player at 60 frames a second.
struct ParticleSystemFixture : ::testing::Test
{
    VirtualClock clock{10.0};
    TimeManager* time = nullptr;
    GameObject* go = nullptr;
    ParticleSystem* system = nullptr;
    int goID = 0;

    void SetUp() override
    {
        time = CreateObjectFromCode<TimeManager>();
        time->RestartClocks();
        SetManagerSlot(kTimeManager, time);
        // Past the start-up frames: from here on each frame takes the clock's real step.
        time->AdvanceFrame();
        time->AdvanceFrame();
        go = CreateGameObjectWithComponents("Particles", true, 0, {"Transform", "ParticleSystem"});
        goID = go->GetInstanceID();
        system = static_cast<ParticleSystem*>(go->FindComponentByClass(kClassParticleSystem));
        system->Pause(); // whatever the awake step did, the tests start the system themselves
        system->Clear(true);
        system->GetStateForTests().needRestart = true;
        system->GetSettings().randomSeed = 7;
        LoggedMessages().clear();
    }
    void TearDown() override
    {
        SetLogMessageHook(nullptr);
        if (GameObject* alive = dynamic_pptr_cast<GameObject>(FindLoadedObject(goID)))
            DestroyGameObjectHierarchy(*alive);
        SetManagerSlot(kTimeManager, nullptr);
        DeleteObjectNow(time);
    }
    // One player frame of `seconds`: the clock, then the particle steps around Update and rendering.
    void Frame(double seconds = 1.0 / 60.0)
    {
        clock.Advance(seconds);
        time->AdvanceFrame();
        ParticleSystem::BeginUpdateAll();
        ParticleSystem::EndUpdateAll();
    }
    void SetRate(float rate)
    {
        system->GetEmissionModule().data.rate.SetScalar(rate);
    }
    void Restart()
    {
        system->GetInitialModule().ResetRandomSeed(system->GetSettings());
        system->GetShapeModule().ResetRandomSeed(system->GetSettings());
        system->Play();
    }
};
} // namespace

TEST(ParticleTimeStep, SplitsLongFramesIntoEqualSteps)
{
    EXPECT_FLOAT_EQ(0.02f, GetParticleTimeStep(0.02f, false));
    EXPECT_FLOAT_EQ(0.025f, GetParticleTimeStep(0.1f, false));
    EXPECT_FLOAT_EQ(0.3f / 11.0f, GetParticleTimeStep(0.3f, false));
}

TEST_F(ParticleSystemFixture, RateOverOneSecondFromTheDefaultCone)
{
    SetRate(100.0f);
    system->GetInitialModule().startLifetime.SetScalar(1.0f);
    system->GetInitialModule().startSpeed.SetScalar(5.0f);
    Restart();
    for (int i = 0; i < 60; ++i)
        Frame();
    const ParticleArrays& p = system->GetParticles();
    EXPECT_NEAR(100.0, double(p.GetParticleCount()), 1.0);
    const float maxAngle = 25.0f * 3.14159265f / 180.0f;
    for (size_t i = 0; i < p.GetParticleCount(); ++i)
    {
        const float age = p.startLifetime[i] - p.lifetime[i];
        ASSERT_GE(age, 0.0f);
        // Each particle moved 5 x its age in a straight line from a birth point on the unit disk.
        EXPECT_NEAR(5.0f, Magnitude(p.velocity[i]), 1e-4f);
        const Vector3f birth = p.position[i] - p.velocity[i] * age;
        EXPECT_NEAR(0.0f, birth.z, 1e-4f) << i;
        EXPECT_LE(std::sqrt(birth.x * birth.x + birth.y * birth.y), 1.0f + 1e-4f) << i;
        const float angle = std::acos(std::min(1.0f, p.velocity[i].z / 5.0f));
        EXPECT_LE(angle, maxAngle + 1e-4f) << i;
    }
}

TEST_F(ParticleSystemFixture, LongFrameRunsFourStepsAndDelayWaitsThreeFrames)
{
    Restart();
    Frame(0.1);
    EXPECT_NEAR(0.1f, system->GetState().time, 1e-5f);
    EXPECT_NEAR(0.0f, system->GetState().accumulatedTime, 1e-5f);

    system->GetSettings().startDelay = 1.0f;
    system->GetStateForTests().needRestart = true;
    Restart();
    for (int i = 0; i < 3; ++i)
    {
        Frame(0.3);
        EXPECT_EQ(0.0f, system->GetState().time) << i;
    }
    EXPECT_NEAR(0.1f, system->GetState().delayRemaining, 1e-5f);
    Frame(0.3);
    EXPECT_NEAR(0.2f, system->GetState().time, 0.03f);
}

TEST_F(ParticleSystemFixture, SpeedZeroFreezesEverythingAndTheCapLimitsBirths)
{
    SetRate(1000.0f);
    system->GetInitialModule().maxNumParticles = 30;
    Restart();
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(30u, system->GetParticleCount());
    const Vector3f first = system->GetParticles().position[0];
    const Vector3f boundsMax = system->GetState().boundsMax;
    system->GetSettings().speed = 0.0f;
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(first, system->GetParticles().position[0]);
    EXPECT_EQ(boundsMax, system->GetState().boundsMax);
}

TEST_F(ParticleSystemFixture, NonLoopingSystemStopsEmittingThenStops)
{
    ParticleMainSettings& settings = system->GetSettings();
    settings.looping = false;
    settings.lengthInSec = 2.0f;
    SetRate(30.0f);
    system->GetInitialModule().startLifetime.SetScalar(0.5f);
    Restart();
    int frame = 0;
    while (!system->GetState().stopEmitting && frame < 200)
    {
        Frame();
        ++frame;
    }
    // The step whose end reaches 2 s (120 frames of 1/60 s, give or take the float sum) stops emission.
    EXPECT_NEAR(120.0, double(frame), 1.0);
    EXPECT_FLOAT_EQ(2.0f, system->GetState().time);
    EXPECT_GT(system->GetParticleCount(), 0u);
    EXPECT_FALSE(system->IsStopped());
    while (system->GetParticleCount() > 0 && frame < 400)
    {
        Frame();
        ++frame;
    }
    // The frame in which the last particle died already stopped the system.
    EXPECT_TRUE(system->IsStopped());
    EXPECT_EQ(-1, system->GetActiveIndex());
    EXPECT_NEAR(2.5 * 60.0, double(frame), 2.0);
}

TEST_F(ParticleSystemFixture, PlayRestartsAndPauseKeepsTheTime)
{
    Restart();
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_NEAR(0.5f, system->GetState().time, 1e-3f);
    system->Play();
    EXPECT_EQ(0.0f, system->GetState().time);
    for (int i = 0; i < 30; ++i)
        Frame();
    system->Pause();
    const size_t count = system->GetParticleCount();
    Frame();
    EXPECT_EQ(count, system->GetParticleCount());
    system->Play();
    EXPECT_NEAR(0.5f, system->GetState().time, 1e-3f);
    Frame();
    EXPECT_NEAR(0.5f + 1.0f / 60.0f, system->GetState().time, 1e-3f);
}

TEST_F(ParticleSystemFixture, PrewarmAndSimulate)
{
    SetRate(20.0f);
    system->GetInitialModule().startLifetime.SetScalar(2.0f);
    system->GetSettings().prewarm = true;
    Restart();
    // A looping system with prewarm starts as developed as after a whole particle life: about 40 particles.
    EXPECT_NEAR(40.0, double(system->GetParticleCount()), 2.0);
    EXPECT_TRUE(system->IsPlaying());

    // Simulating past the life of a non-looping system leaves it empty and stopped.
    system->GetSettings().prewarm = false;
    system->GetSettings().looping = false;
    system->Simulate(5.0f + 2.0f + 1.0f, true);
    EXPECT_EQ(0u, system->GetParticleCount());
    EXPECT_TRUE(system->IsStopped());
    EXPECT_EQ(-1, system->GetActiveIndex());
    // Within its life it is left paused at the reached time.
    system->Simulate(1.0f, true);
    EXPECT_NEAR(20.0, double(system->GetParticleCount()), 1.0);
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_FALSE(system->IsStopped());
}

TEST_F(ParticleSystemFixture, InactiveObjectLeavesTheActiveList)
{
    Restart();
    Frame();
    EXPECT_GE(system->GetActiveIndex(), 0);
    go->Deactivate(kDefaultDeactivate);
    Frame();
    EXPECT_EQ(-1, system->GetActiveIndex());
}

TEST_F(ParticleSystemFixture, SameSeedRepeatsAfterRestart)
{
    SetRate(50.0f);
    Restart();
    for (int i = 0; i < 10; ++i)
        Frame();
    std::vector<uint32_t> seeds(system->GetParticles().randomSeed.begin(), system->GetParticles().randomSeed.end());
    Restart();
    system->Clear(true);
    system->GetStateForTests().needRestart = true;
    Restart();
    for (int i = 0; i < 10; ++i)
        Frame();
    ASSERT_EQ(seeds.size(), system->GetParticleCount());
    for (size_t i = 0; i < seeds.size(); ++i)
        EXPECT_EQ(seeds[i], system->GetParticles().randomSeed[i]);
}

TEST_F(ParticleSystemFixture, ShapesPlaceParticles)
{
    ShapeModule& shape = system->GetShapeModule();
    system->GetInitialModule().startSpeed.SetScalar(0.0f);
    SetRate(0.0f);
    EmissionData& emission = system->GetEmissionModule().data;
    emission.burstCount = 1;
    emission.burstParticleCount[0] = 200;

    shape.type = kShapeSphereShell;
    shape.radius = 2.0f;
    Restart();
    Frame();
    ASSERT_EQ(200u, system->GetParticleCount());
    for (size_t i = 0; i < 200; ++i)
        EXPECT_NEAR(2.0f, Magnitude(system->GetParticles().position[i]), 1e-4f);

    shape.type = kShapeBox;
    shape.boxX = 2.0f;
    shape.boxY = shape.boxZ = 0.0f;
    system->Clear(true);
    system->GetStateForTests().needRestart = true;
    system->GetInitialModule().startSpeed.SetScalar(1.0f);
    Restart();
    Frame();
    ASSERT_EQ(200u, system->GetParticleCount());
    float lo = 1.0f, hi = -1.0f;
    for (size_t i = 0; i < 200; ++i)
    {
        const Vector3f v = system->GetParticles().velocity[i];
        EXPECT_EQ(Vector3f(0, 0, 1), v);
        const Vector3f birth = system->GetParticles().position[i] - v * (system->GetParticles().startLifetime[i] -
                                                                         system->GetParticles().lifetime[i]);
        EXPECT_NEAR(0.0f, birth.y, 1e-5f);
        lo = std::min(lo, birth.x);
        hi = std::max(hi, birth.x);
    }
    EXPECT_LT(lo, -0.9f);
    EXPECT_GT(hi, 0.9f);
}

TEST_F(ParticleSystemFixture, MeshTrianglesAreChosenByArea)
{
    Mesh* mesh = CreateObjectFromCode<Mesh>();
    // Triangle A (area 3) in x >= 0, triangle B (area 1) in x <= -1.
    const Vector3f vertices[6] = {Vector3f(0, 0, 0),  Vector3f(3, 0, 0),  Vector3f(0, 2, 0),
                                  Vector3f(-1, 0, 0), Vector3f(-2, 0, 0), Vector3f(-1, 2, 0)};
    mesh->SetVertices(vertices, 6);
    const uint32_t triangles[6] = {0, 1, 2, 3, 4, 5};
    mesh->SetSubMeshCount(1);
    mesh->SetIndices(triangles, 6, 0, 0);
    ShapeModule& shape = system->GetShapeModule();
    shape.type = kShapeMesh;
    shape.placementMode = 2;
    shape.mesh = PPtr<Mesh>(mesh);
    shape.BindToSystem(system, system->GetSettings());
    ASSERT_EQ(2u, shape.GetTriangleCache().size());
    EXPECT_FLOAT_EQ(3.0f, shape.GetTriangleCache()[0].area);
    EXPECT_FLOAT_EQ(4.0f, shape.GetTotalArea());
    system->GetInitialModule().startSpeed.SetScalar(0.0f);
    system->GetInitialModule().maxNumParticles = 5000;
    SetRate(0.0f);
    EmissionData& emission = system->GetEmissionModule().data;
    emission.burstCount = 1;
    emission.burstParticleCount[0] = 4000;
    Restart();
    Frame();
    ASSERT_EQ(4000u, system->GetParticleCount());
    int inLarger = 0;
    for (size_t i = 0; i < 4000; ++i)
        inLarger += system->GetParticles().position[i].x >= -0.5f ? 1 : 0;
    EXPECT_NEAR(3000.0, double(inLarger), 120.0);
    // Deleting the mesh stops mesh emission: new particles stay at the origin.
    DeleteObjectNow(mesh);
    system->Clear(true);
    system->GetStateForTests().needRestart = true;
    emission.burstParticleCount[0] = 5;
    Restart();
    Frame();
    ASSERT_EQ(5u, system->GetParticleCount());
    EXPECT_EQ(Vector3f(0, 0, 0), system->GetParticles().position[0]);
}

TEST_F(ParticleSystemFixture, HugeCapAndRateStayBoundedAndReportOnce)
{
    SetLogMessageHook(&RecordMessage);
    system->GetInitialModule().maxNumParticles = 2147483647;
    SetRate(1e9f);
    Restart();
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_LT(system->GetParticleCount() * size_t(ParticleArrays::kBytesPerParticle), size_t(256u << 20));
    int reports = 0;
    for (const std::string& m : LoggedMessages())
        reports += m.find("cannot hold that many particles") != std::string::npos ? 1 : 0;
    EXPECT_EQ(1, reports);
}

TEST_F(ParticleSystemFixture, StreamRoundTripKeepsSettingsAndModules)
{
    system->GetSettings().lengthInSec = 3.0f;
    system->GetSettings().looping = false;
    system->GetInitialModule().startSpeed.SetScalar(7.0f);
    system->GetShapeModule().type = kShapeBox;
    system->GetEmissionModule().data.burstCount = 2;
    GameObject* other = CreateGameObjectWithComponents("Copy", true, 0, {"Transform", "ParticleSystem"});
    ParticleSystem* copy = static_cast<ParticleSystem*>(other->FindComponentByClass(kClassParticleSystem));
    ASSERT_TRUE(CopyThroughStream(*system, *copy));
    EXPECT_FLOAT_EQ(3.0f, copy->GetSettings().lengthInSec);
    EXPECT_FALSE(copy->GetSettings().looping);
    EXPECT_FLOAT_EQ(7.0f, EvaluateMinMaxCurve(copy->GetInitialModule().startSpeed, 0.0f, 0.0f));
    EXPECT_EQ(int(kShapeBox), copy->GetShapeModule().type);
    EXPECT_EQ(2, copy->GetEmissionModule().data.burstCount);
    DestroyGameObjectHierarchy(*other);
}

TEST_F(ParticleSystemFixture, SetStartColorStoresEightBits)
{
    system->SetStartColor(1.0f, 0.5f, -1.0f, 2.0f);
    const ColorRGBA32 c = system->GetInitialModule().startColor.maxColor;
    EXPECT_EQ(255, c.r);
    EXPECT_EQ(128, c.g);
    EXPECT_EQ(0, c.b);
    EXPECT_EQ(255, c.a);
}
