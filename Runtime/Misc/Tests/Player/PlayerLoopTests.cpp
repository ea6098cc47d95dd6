#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/Tests/Player/PlayerTestEnvironment.h"

namespace
{
using namespace playertest;

std::vector<std::string>& Recorded()
{
    static std::vector<std::string> recorded;
    return recorded;
}

void Observe(const char* phase)
{
    Recorded().push_back(phase);
}

template<int Word>
void RecordHook()
{
    Recorded().push_back("hook" + std::to_string(Word));
}

void InstallRecordingHooks()
{
    SetModuleHook(0, &RecordHook<0>);
    SetModuleHook(1, &RecordHook<1>);
    SetModuleHook(2, &RecordHook<2>);
    SetModuleHook(3, &RecordHook<3>);
    SetModuleHook(4, &RecordHook<4>);
    SetModuleHook(5, &RecordHook<5>);
    SetModuleHook(6, &RecordHook<6>);
    SetModuleHook(7, &RecordHook<7>);
    SetModuleHook(8, &RecordHook<8>);
    SetModuleHook(9, &RecordHook<9>);
    SetModuleHook(10, &RecordHook<10>);
    SetModuleHook(11, &RecordHook<11>);
    SetModuleHook(12, &RecordHook<12>);
    SetModuleHook(14, &RecordHook<14>);
}

class PlayerLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        time = EnsureManager<TimeManager>(kTimeManager);
        EnsureManager<InputManager>(kInputManager);
        EnsureManager<DelayedCallManager>(kDelayedCallManager);
        time->SetTimeScale(1.0f);
        time->RestartClocks();
        ResetPlayerLoopState();
        Recorded().clear();
        SetPlayerLoopPhaseObserver(&Observe);
        // The first frames after a restart: no movement, then 0.02.
        PlayerLoop();
        clock.Advance(0.02);
        PlayerLoop();
        Recorded().clear();
    }
    void TearDown() override
    {
        SetPlayerLoopPhaseObserver(nullptr);
        for (int word = 0; word < kPlayerLoopHookCount; ++word)
            SetModuleHook(word, nullptr);
    }
    int Count(const std::string& name) const
    {
        int n = 0;
        for (const std::string& entry : Recorded())
            n += entry == name;
        return n;
    }

    VirtualClock clock{50.0};
    TimeManager* time = nullptr;
};

TEST_F(PlayerLoopTest, PhasesRunInOrderWithTheHookWords)
{
    InstallRecordingHooks();
    clock.Advance(0.04); // two fixed steps of 0.02 are due
    EXPECT_TRUE(PlayerLoop());
    const std::vector<std::string> expected = {
        "ProceduralMaterials", "MouseInsideScreen", "TimeUpdate", "WebStreams", "Preload", "RendererScene",
        "TempRenderTextures", "TextLayouts", "Input", "DelayedCallsFrameStart", "ManagedCallbacks",
        "BeforeFixedSteps", "hook8", "hook11",
        "FixedStep", "hook3", "hook14", "hook4", "hook10", "hook0",
        "FixedStep", "hook3", "hook14", "hook4", "hook10", "hook0",
        "AfterFixedSteps", "hook5", "hook9", "GUIEvents", "MouseEvents", "NavMesh", "hook12", "Update",
        "DelayedCallsAfterUpdate", "Animation", "hook2", "hook14", "hook1", "NetworkUpdate", "ParticlesBegin",
        "LateUpdate", "DelayedCallsAfterLateUpdate", "Audio", "LegacyParticles", "hook7", "Skinning",
        "PluginMessages", "Render", "RenderCameras", "GUIRepaint", "DelayedCallsEndOfFrame", "Present",
        "EndOfFrame", "AllocatorMaintenance", "SocialCallbacks"};
    EXPECT_EQ(Recorded(), expected);
    EXPECT_EQ(Count("hook6"), 0);
}

TEST_F(PlayerLoopTest, TimeScaleZeroRunsTheStoppedHookAndNoFixedStep)
{
    InstallRecordingHooks();
    time->SetTimeScale(0.0f);
    clock.Advance(0.1);
    PlayerLoop();
    EXPECT_EQ(Count("hook6"), 1);
    EXPECT_EQ(Count("FixedStep"), 0);
    EXPECT_EQ(Count("hook8"), 0);
    EXPECT_EQ(Count("hook11"), 0);
    EXPECT_EQ(Count("hook5"), 1);
}

// Reads the loop's totals while presenting, as the device's statistics do.
class StatisticsDevice : public GfxDevice
{
public:
    void PresentFrame() override { presentedSteps.push_back(GetPlayerLoopTimings().fixedStepCount); }
    std::vector<int> presentedSteps;
};

TEST_F(PlayerLoopTest, SeveralFixedStepsRunTheBeforeHooksOnce)
{
    InstallRecordingHooks();
    StatisticsDevice* device = new StatisticsDevice();
    SetGfxDevice(device);
    clock.Advance(0.1);
    PlayerLoop();
    EXPECT_EQ(device->presentedSteps, std::vector<int>{5});
    EXPECT_EQ(GetPlayerLoopTimings().fixedStepCount, 0);
    SetGfxDevice(new GfxDevice());
    EXPECT_EQ(Count("FixedStep"), 5);
    EXPECT_EQ(Count("hook4"), 5);
    EXPECT_EQ(Count("hook8"), 1);
    EXPECT_EQ(Count("hook11"), 1);
    EXPECT_EQ(Count("hook14"), 6); // five fixed steps and once in the frame
}

int s_InnerResult = -1;
void ReenterLoop()
{
    s_InnerResult = PlayerLoop() ? 1 : 0;
}

TEST_F(PlayerLoopTest, RecursiveCallIsRefusedAndTheOuterFrameGoesOn)
{
    OutputCapture capture;
    SetModuleHook(kHookNavMesh, &ReenterLoop);
    const int frames = GetPlayerFrameCounter();
    clock.Advance(0.02);
    EXPECT_TRUE(PlayerLoop());
    EXPECT_EQ(s_InnerResult, 1);
    EXPECT_EQ(capture.Count("PlayerLoop called recursively!"), 1u);
    EXPECT_EQ(GetPlayerFrameCounter(), frames + 1);
    EXPECT_EQ(Count("SocialCallbacks"), 1);
}

class LostDevice : public GfxDevice
{
public:
    bool IsDeviceReady() override { return ready; }
    bool TryRecoverDevice() override { return ready; }
    bool ready = false;
};

TEST_F(PlayerLoopTest, LostDeviceSkipsTheFrameAndTheNextCallTriesAgain)
{
    OutputCapture capture;
    LostDevice* device = new LostDevice();
    SetGfxDevice(device);
    const int frames = GetPlayerFrameCounter();
    EXPECT_FALSE(PlayerLoop());
    EXPECT_TRUE(capture.PrintedContains("Skipped frame because GfxDevice is in invalid state (device lost)") ||
                capture.Count("Skipped frame because GfxDevice is in invalid state (device lost)") == 1u);
    EXPECT_EQ(GetPlayerFrameCounter(), frames);
    EXPECT_TRUE(Recorded().empty());
    device->ready = true;
    EXPECT_TRUE(PlayerLoop());
    EXPECT_EQ(GetPlayerFrameCounter(), frames + 1);
    SetGfxDevice(new GfxDevice());
}

TEST_F(PlayerLoopTest, TimingTotalsAreClearedByThePresentStep)
{
    clock.Advance(0.05);
    PlayerLoop();
    const PlayerLoopTimings& timings = GetPlayerLoopTimings();
    // The present step clears every total; only the render time of this frame is added after it.
    EXPECT_EQ(timings.fixedStepCount, 0);
    EXPECT_EQ(timings.behaviourTime, 0u);
    EXPECT_EQ(timings.delayedCallTime, 0u);
}
} // namespace
