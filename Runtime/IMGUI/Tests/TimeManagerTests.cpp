#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/IMGUI/Tests/IMGUITestEnvironment.h"

namespace
{
class TimeManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        time = CreateObjectFromCode<TimeManager>();
        time->RestartClocks();
    }
    void TearDown() override { DeleteObjectNow(time); }

    // Runs the first two frames after a restart: one that does not move, one of 0.02 x scale.
    void SkipStartFrames()
    {
        time->AdvanceFrame();
        clock.Advance(0.02);
        time->AdvanceFrame();
    }
    int RunFixedSteps()
    {
        int steps = 0;
        while (time->NextFixedStep())
            ++steps;
        return steps;
    }

    VirtualClock clock{100.0};
    TimeManager* time = nullptr;
};

TEST_F(TimeManagerTest, FirstFramesAfterRestartDoNotFollowRealTime)
{
    clock.Advance(5.0);
    time->AdvanceFrame();
    EXPECT_EQ(time->GetTime(), 0.0);
    EXPECT_EQ(time->GetFrameCount(), 1);

    time->SetTimeScale(0.5f);
    clock.Advance(5.0);
    time->AdvanceFrame();
    EXPECT_DOUBLE_EQ(time->GetTime(), (double)(0.02f * 0.5f));
    EXPECT_FLOAT_EQ(time->GetSmoothDeltaTime(), 0.01f);
    EXPECT_EQ(time->GetFrameClock().smoothingWeight, 0.0f);

    // The smoothing starts afresh: the next frame's smoothed delta is its own delta.
    time->SetTimeScale(1.0f);
    clock.Advance(0.05);
    time->AdvanceFrame();
    EXPECT_FLOAT_EQ(time->GetSmoothDeltaTime(), time->GetDeltaTime());
    EXPECT_EQ(time->GetFrameCount(), 3);
    EXPECT_EQ(time->GetRenderFrameCount(), 3);
}

TEST_F(TimeManagerTest, NormalFrameFollowsRealTimeExactly)
{
    SkipStartFrames();
    clock.Advance(0.1);
    time->AdvanceFrame();
    // Game time 0.02 was re-based on real time at the second frame; the third follows real time directly.
    EXPECT_NEAR(time->GetTime(), 0.12, 1e-9);
    EXPECT_NEAR(time->GetDeltaTime(), 0.1f, 1e-6);
    EXPECT_NEAR(time->GetInverseDeltaTime(), 10.0f, 1e-3);
}

TEST_F(TimeManagerTest, LongFrameIsCappedAndNotCaughtUp)
{
    SkipStartFrames();
    const double before = time->GetTime();
    clock.Advance(2.0);
    time->AdvanceFrame();
    EXPECT_NEAR(time->GetTime() - before, 1.0 / 3.0, 1e-6);
    // The lost time is not caught up on the next normal frame.
    clock.Advance(0.05);
    time->AdvanceFrame();
    EXPECT_NEAR(time->GetDeltaTime(), 0.05f, 1e-5);
}

TEST_F(TimeManagerTest, FixedStepsCatchUpWithTheFrameClock)
{
    // After a restart one fixed step runs at time 0.
    EXPECT_TRUE(time->NextFixedStep());
    EXPECT_EQ(time->GetFixedClockTime(), 0.0);
    EXPECT_FALSE(time->NextFixedStep());

    SkipStartFrames(); // frame time 0.02
    EXPECT_EQ(RunFixedSteps(), 1);
    clock.Advance(0.1);
    time->AdvanceFrame(); // frame time 0.12
    EXPECT_TRUE(time->NextFixedStep());
    EXPECT_TRUE(time->IsInFixedStep());
    EXPECT_FLOAT_EQ(time->GetDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(time->GetSmoothDeltaTime(), 0.02f);
    EXPECT_DOUBLE_EQ(time->GetTime(), time->GetFixedClockTime());
    EXPECT_EQ(RunFixedSteps(), 4);
    EXPECT_FALSE(time->IsInFixedStep());
    EXPECT_LE(time->GetFixedClockTime(), time->GetTime());
    EXPECT_GT(time->GetFixedClockTime() + 0.02, time->GetTime());
    // Outside the fixed loop the getters read the frame clock again.
    EXPECT_NEAR(time->GetDeltaTime(), 0.1f, 1e-5);
}

TEST_F(TimeManagerTest, TimeScaleZeroStopsGameTime)
{
    SkipStartFrames();
    RunFixedSteps();
    time->SetTimeScale(0.0f);
    const double before = time->GetTime();
    const double sinceLoad = time->GetTimeSinceLevelLoad();
    for (int i = 0; i < 3; ++i)
    {
        clock.Advance(0.05);
        time->AdvanceFrame();
        EXPECT_EQ(RunFixedSteps(), 0);
    }
    EXPECT_EQ(time->GetTime(), before);
    EXPECT_EQ(time->GetTimeSinceLevelLoad(), sinceLoad);
    EXPECT_EQ(time->GetDeltaTime(), 0.0f);
    EXPECT_EQ(time->GetInverseDeltaTime(), 1.0f);
    EXPECT_EQ(time->GetFrameCount(), 5);
}

TEST_F(TimeManagerTest, PauseAndLevelLoadRestartTheFrameStep)
{
    SkipStartFrames();
    time->OnPauseChanged();
    clock.Advance(30.0);
    time->AdvanceFrame();
    EXPECT_NEAR(time->GetDeltaTime(), 0.02f, 1e-6);

    clock.Advance(0.05);
    time->AdvanceFrame();
    const double loadedAt = time->GetTime();
    time->OnLevelLoaded();
    EXPECT_EQ(time->GetTimeSinceLevelLoad(), 0.0);
    clock.Advance(0.05);
    time->AdvanceFrame(); // first frame after the load: no movement
    EXPECT_EQ(time->GetTime(), loadedAt);
    time->AdvanceFrame();
    EXPECT_NEAR(time->GetTimeSinceLevelLoad(), 0.02, 1e-6);
}

TEST_F(TimeManagerTest, ConsistencyClampsTheSettings)
{
    const float nan = std::nanf("");
    struct Case
    {
        float step, maximum, scale;
        float expectedStep, expectedMaximum, expectedScale;
    } cases[] = {
        {0.0f, 0.3f, 1.0f, 0.0001f, 0.3f, 1.0f},
        {100.0f, 0.3f, 1.0f, 10.0f, 10.0f, 1.0f},
        {0.05f, 0.01f, 1.0f, 0.05f, 0.05f, 1.0f},
        {0.02f, 0.5f, 0.5f, 0.02f, 0.5f, 0.5f},
        {nan, nan, nan, 0.0001f, 0.0001f, 1.0f},
        // Beyond what a frame can run: the maximum step and the scale are bounded, time never runs backwards.
        {0.02f, 1e30f, 1e30f, 0.02f, 10.0f, 100.0f},
        {0.02f, 0.3f, -2.0f, 0.02f, 0.3f, 0.0f},
    };
    for (const Case& c : cases)
    {
        time->SetFixedDeltaTime(c.step);
        time->SetMaximumTimestep(c.maximum);
        time->SetTimeScale(c.scale);
        time->CheckConsistency();
        EXPECT_FLOAT_EQ(time->GetFixedDeltaTime(), c.expectedStep) << c.step;
        EXPECT_FLOAT_EQ(time->GetMaximumTimestep(), c.expectedMaximum) << c.step;
        EXPECT_FLOAT_EQ(time->GetTimeScale(), c.expectedScale) << c.scale;
    }
}

TEST(InverseDeltaTime, SmallDeltasGiveOne)
{
    EXPECT_EQ(InverseDeltaTime(0.0f), 1.0f);
    EXPECT_EQ(InverseDeltaTime(1e-5f), 1.0f);
    EXPECT_FLOAT_EQ(InverseDeltaTime(0.02f), 50.0f);
}
} // namespace
