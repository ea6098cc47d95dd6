#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/Tests/Player/PlayerTestEnvironment.h"
#include "Runtime/Scene/Behaviour.h"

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

// A behaviour in the fixed, frame and late managers that notes what the loop really calls, apart from the loop's own
// phase labels.
class LoopRecorder : public Behaviour
{
public:
    LoopRecorder() : Behaviour(kMemBaseObject, kCreateObjectDefault), m_Fixed(this), m_Frame(this), m_Late(this) {}
    void AddToManager() override
    {
        GetFixedBehaviourManager().Join(m_Fixed, 0);
        GetBehaviourManager().Join(m_Frame, 0);
        GetLateBehaviourManager().Join(m_Late, 0);
    }
    void RemoveFromManager() override
    {
        BaseBehaviourManager::Leave(m_Fixed);
        BaseBehaviourManager::Leave(m_Frame);
        BaseBehaviourManager::Leave(m_Late);
    }
    void FixedUpdate() override { Recorded().push_back("= FixedUpdate"); }
    void Update() override { Recorded().push_back("= Update"); }
    void LateUpdate() override { Recorded().push_back("= LateUpdate"); }

private:
    ManagerListLink m_Fixed, m_Frame, m_Late;
};

void RecordDelayedCall(Object*, void* userData)
{
    Recorded().push_back(static_cast<const char*>(userData));
}

std::vector<std::string> RecordedEffects()
{
    std::vector<std::string> effects;
    for (const std::string& entry : Recorded())
        if (entry.compare(0, 2, "= ") == 0)
            effects.push_back(entry.substr(2));
    return effects;
}

TEST_F(PlayerLoopTest, BehavioursAndDelayedCallsRunInTheFramesOrder)
{
    LoopRecorder recorder;
    recorder.AddToManager();
    const struct
    {
        const char* name;
        int mode;
    } calls[] = {{"= delayed at end of frame", kDelayedCallEndOfFrame},
                 {"= delayed after update", kDelayedCallAfterUpdate},
                 {"= delayed at fixed step", kDelayedCallFixedStep},
                 {"= delayed at frame start", kDelayedCallFrameStart}};
    for (const auto& call : calls)
        ScheduleDelayedCall(&RecordDelayedCall, PPtr<Object>(time), 0.0f, const_cast<char*>(call.name), 0.0f, nullptr,
                            call.mode);
    // A call allowed in either pass runs in the first one it meets: the fixed step.
    ScheduleDelayedCall(&RecordDelayedCall, PPtr<Object>(time), 0.0f, const_cast<char*>("= delayed after a pass"),
                        0.0f, nullptr, kDelayedCallFixedStep | kDelayedCallAfterUpdate);
    clock.Advance(0.02); // one fixed step is due
    PlayerLoop();
    recorder.RemoveFromManager();
    const std::vector<std::string> expected = {"delayed at frame start", "FixedUpdate", "delayed at fixed step",
                                               "delayed after a pass", "Update", "delayed after update",
                                               "LateUpdate", "delayed at end of frame"};
    EXPECT_EQ(RecordedEffects(), expected);
}

// A device that keeps the frame's statistics until the next loop starts: the frame is presented there.
class DeferredPresentDevice : public GfxDevice
{
public:
    bool ClearsStatsAtLoopEnd() override { return false; }
    void PresentFrame() override { Recorded().push_back("= present"); }
    void ResetFrameStats() override { Recorded().push_back("= reset statistics"); }
};

class FrameMarker : public Behaviour
{
public:
    FrameMarker() : Behaviour(kMemBaseObject, kCreateObjectDefault), m_Frame(this) {}
    void AddToManager() override { GetBehaviourManager().Join(m_Frame, 0); }
    void RemoveFromManager() override { BaseBehaviourManager::Leave(m_Frame); }
    void Update() override { Recorded().push_back("= update"); }

private:
    ManagerListLink m_Frame;
};

TEST_F(PlayerLoopTest, ADeviceThatKeepsItsStatisticsPresentsTheRenderedFrameWhenTheNextLoopStarts)
{
    SetGfxDevice(new DeferredPresentDevice());
    ResetPlayerLoopState(); // no frame presented yet
    FrameMarker marker;
    marker.AddToManager();
    for (int frame = 0; frame < 3; ++frame)
    {
        clock.Advance(0.02);
        PlayerLoop();
    }
    marker.RemoveFromManager();
    // The first frame is presented at once; each later one when the next loop starts, before its statistics are
    // cleared.
    const std::vector<std::string> expected = {"reset statistics", "update", "present",
                                               "reset statistics", "update",
                                               "present", "reset statistics", "update"};
    EXPECT_EQ(RecordedEffects(), expected);
    EXPECT_TRUE(IsFramePending());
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
