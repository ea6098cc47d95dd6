#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/Tests/AnimationTestSupport.h"

using namespace animtest;

namespace
{
std::vector<std::string>& StateEventsFired()
{
    static std::vector<std::string> fired;
    return fired;
}
float gSpeedAtEvent = 1;
bool gSetSpeedInHandler = false;

int RecordStateEvent(AnimationEvent& event, AnimationState* state, Component&)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%g", event.time);
    StateEventsFired().push_back(text);
    if (gSetSpeedInHandler && state != nullptr && event.functionName == "pause")
        state->SetSpeed(gSpeedAtEvent);
    return 1;
}

AnimationEvent StateEvent(float time, const char* name = "e")
{
    AnimationEvent e;
    e.time = time;
    e.functionName = name;
    return e;
}

struct StateFixture : HierarchyFixture
{
    void SetUp() override
    {
        HierarchyFixture::SetUp();
        StateEventsFired().clear();
        gSetSpeedInHandler = false;
        SetAnimationEventInvoker(&RecordStateEvent);
    }
    void TearDown() override
    {
        SetAnimationEventInvoker(nullptr);
        HierarchyFixture::TearDown();
    }
};
} // namespace

TEST(WrapStateTime, Table)
{
    struct Case
    {
        float t;
        int mode;
        float expected;
    } cases[] = {
        {3.5f, kWrapPingPong, 0.5f}, {4.0f, kWrapPingPong, 0.0f}, {2.0f, kWrapPingPong, 2.0f},
        {2.5f, kWrapLoop, 0.5f},     {2.0f, kWrapLoop, 0.0f},     {-0.5f, kWrapLoop, 1.5f},
        {3.0f, kWrapOnce, 2.0f},     {-1.0f, kWrapClampForever, 0.0f}, {3.0f, kWrapDefault, 3.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(WrapStateTime(c.t, 0, 2, c.mode), c.expected) << c.t << " mode " << c.mode;
}

TEST_F(StateFixture, LoopCrossingTheEndFiresInOrder)
{
    AnimationClip* clip = MakeMoveClip("loop", 0, 1, 1.0f, kWrapLoop);
    for (float t : {0.0f, 0.1f, 0.95f, 1.0f})
        clip->AddEvent(StateEvent(t));
    AnimationState state;
    state.Init("loop", clip, 0, kWrapLoop, false);
    state.SetEnabled(true);
    state.SetTime(0.9);
    state.UpdateTime(0.0, *animation);
    StateEventsFired().clear();
    state.UpdateTime(0.3, *animation);
    EXPECT_NEAR(state.GetWrappedTime(), 0.2f, 1e-5f);
    EXPECT_EQ(StateEventsFired(), (std::vector<std::string>{"0.95", "1", "0", "0.1"}));
    // The next update neither repeats nor skips.
    StateEventsFired().clear();
    state.UpdateTime(0.4, *animation);
    EXPECT_TRUE(StateEventsFired().empty());
}

TEST_F(StateFixture, OnceClampsAndFadesOutAtTheEnd)
{
    AnimationClip* clip = MakeMoveClip("once", 0, 1, 1.0f, kWrapOnce);
    AnimationState state;
    state.Init("once", clip, 0, kWrapOnce, false);
    state.SetEnabled(true);
    state.SetWeightImmediate(1, false);
    state.SetFadeOutLength(0.3f);
    EXPECT_FALSE(state.UpdateTime(0.6, *animation));
    EXPECT_FALSE(state.IsFading());
    EXPECT_FALSE(state.UpdateTime(0.8, *animation));
    EXPECT_TRUE(state.IsFading());
    EXPECT_LT(state.GetWeight(), 1.0f);
    bool stopped = false;
    for (double t = 0.9; t < 1.5 && !stopped; t += 0.1)
        stopped = state.UpdateTime(t, *animation);
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(state.IsEnabled());
    EXPECT_EQ(state.GetWeight(), 0.0f);
}

TEST_F(StateFixture, ClampForeverNeverFadesOut)
{
    AnimationClip* clip = MakeMoveClip("clamp", 0, 1, 1.0f, kWrapClampForever);
    AnimationState state;
    state.Init("clamp", clip, 0, kWrapClampForever, false);
    state.SetEnabled(true);
    state.SetWeightImmediate(1, false);
    for (double t = 0.5; t < 3; t += 0.5)
        EXPECT_FALSE(state.UpdateTime(t, *animation));
    EXPECT_TRUE(state.IsEnabled());
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 1.0f);
}

TEST_F(StateFixture, FadesKeepTheFasterRunningFade)
{
    AnimationClip* clip = MakeMoveClip("fade", 0, 1);
    AnimationState state;
    state.Init("fade", clip, 0, kWrapLoop, false);
    state.StartFade(1, 0.2f, false);
    const float fast = state.GetFadeSpeed();
    state.StartFade(1, 1.0f, false);
    EXPECT_EQ(state.GetFadeSpeed(), fast);
    state.StartFade(0.00002f, 0.5f, false);
    EXPECT_EQ(state.GetFadeSpeed(), 100000.0f);
}

TEST_F(StateFixture, SpeedZeroInAHandlerPausesAtTheEvent)
{
    AnimationClip* clip = MakeMoveClip("pause", 0, 1, 1.0f, kWrapLoop);
    clip->AddEvent(StateEvent(0.3f, "pause"));
    clip->AddEvent(StateEvent(0.6f, "after"));
    AnimationState state;
    state.Init("pause", clip, 0, kWrapLoop, false);
    state.SetEnabled(true);
    gSetSpeedInHandler = true;
    gSpeedAtEvent = 0;
    state.UpdateTime(0.5, *animation);
    EXPECT_EQ(state.GetCursorState(), uint32_t(AnimationState::kCursorPaused));
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 0.3f);
    gSetSpeedInHandler = false;
    StateEventsFired().clear();
    state.SetSpeed(1);
    state.UpdateTime(1.0, *animation);
    EXPECT_EQ(StateEventsFired(), (std::vector<std::string>{"0.6"}));
}

TEST_F(StateFixture, ClipDestructionLeavesStatesWithoutClip)
{
    AnimationClip* clip = MakeMoveClip("gone", 0, 1);
    AnimationState state;
    state.Init("gone", clip, 0, kWrapLoop, false);
    DeleteObjectNow(clip);
    clips.clear();
    EXPECT_EQ(state.GetClip(), nullptr);
}
