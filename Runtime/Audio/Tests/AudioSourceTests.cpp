#include "Runtime/Audio/Tests/AudioTestSupport.h"

#include <cmath>

#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Scene/Transform.h"

using namespace audiotest;
using testobjects::ErrorCapture;

namespace
{
struct SourceFixture : AudioFixture
{
    AudioSource* source = nullptr;
    AudioClip* dc = nullptr;
    void SetUp() override
    {
        AudioFixture::SetUp();
        dc = MakeClip(Wav16(std::vector<int16_t>(44100 * 4, 16384)), false);
        GameObject* go = Make("Source", {"AudioSource"});
        source = go->QueryComponent<AudioSource>();
        source->SetAudioClip(dc);
    }
    // Plays, moves the clock one frame and mixes one block.
    void PlayAndMix(int blocks = 1)
    {
        source->Play();
        manager->Update();
        mixed.clear();
        Mix(blocks);
    }
};

TEST_F(SourceFixture, VolumeScalesBothSides)
{
    const float cases[][2] = {{1.0f, 0.5f}, {0.5f, 0.25f}, {0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        source->SetVolume(c[0]);
        PlayAndMix();
        EXPECT_FLOAT_EQ(Left(100), c[1]) << c[0];
        EXPECT_FLOAT_EQ(Right(100), c[1]) << c[0];
        source->Stop(true);
    }
}

TEST_F(SourceFixture, FullLeftPanSilencesTheRight)
{
    source->SetPan(-1);
    PlayAndMix();
    EXPECT_FLOAT_EQ(Left(10), 0.5f);
    EXPECT_FLOAT_EQ(Right(10), 0.0f);
}

TEST_F(SourceFixture, PitchResamplesTheClip)
{
    std::vector<int16_t> ramp(44100);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = (int16_t)(i % 30000);
    source->SetAudioClip(MakeClip(Wav16(ramp), false));
    source->SetPitch(2.0f);
    PlayAndMix();
    for (size_t i : {0, 1, 5, 700})
        EXPECT_FLOAT_EQ(Left(i), (float)(2 * i) / 32768.0f);
    source->Stop(true);
    source->SetPitch(0.5f);
    PlayAndMix();
    for (size_t i : {0, 1, 3, 301})
        EXPECT_FLOAT_EQ(Left(i), (float)(0.5 * i) / 32768.0f);
}

TEST_F(SourceFixture, OneShotAddsUnderTheMainClip)
{
    source->Play();
    source->PlayOneShot(*dc, 0.5f);
    manager->Update();
    Mix(1);
    EXPECT_FLOAT_EQ(Left(10), 0.75f);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(SourceFixture, ScheduledStartsCountFromTheClockOrThePausedTime)
{
    // Relative: half a second after the clock read in the update.
    Mix(4);
    source->Play(-0.5);
    manager->Update();
    unsigned hi = 0, lo = 0;
    source->GetMainChannel()->getDelay(FMOD::kDelayDSPClockStart, &hi, &lo);
    EXPECT_EQ(lo, 4096u + 22050u);
    source->Stop(true);
    // Absolute: 2 s on the audio clock plus 1 s of global pause.
    // The clock moves in whole blocks: 43 blocks are the nearest to one second.
    manager->SetPause(true);
    Mix(43);
    manager->SetPause(false);
    const uint64_t paused = manager->GetPausedSamples();
    EXPECT_EQ(paused, 43u * 1024u);
    source->Play(2.0);
    manager->Update();
    source->GetMainChannel()->getDelay(FMOD::kDelayDSPClockStart, &hi, &lo);
    EXPECT_EQ(lo, 88200u + paused);
}

TEST_F(SourceFixture, DelayedPlayStartsAtItsSample)
{
    source->Play(-(1000.0 / 44100.0));
    manager->Update();
    mixed.clear();
    Mix(1);
    EXPECT_EQ(Left(999), 0.0f);
    EXPECT_FLOAT_EQ(Left(1000), 0.5f);
}

TEST_F(SourceFixture, PauseThenPlayResumesAndGlobalPauseHides)
{
    PlayAndMix(2);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(source->GetOwnPaused());
    unsigned position = 0;
    source->GetMainChannel()->getPosition(&position, FMOD::kTimeUnitPCM);
    EXPECT_EQ(position, 2048u);
    manager->SetPause(true);
    EXPECT_FALSE(source->IsPlaying());
    manager->SetPause(true);
    manager->SetPause(false);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(SourceFixture, StopKeepsOneShotsUnlessAsked)
{
    source->Play();
    source->PlayOneShot(*dc, 1.0f);
    source->Stop(false);
    manager->Update();
    mixed.clear();
    Mix(1);
    EXPECT_FLOAT_EQ(Left(10), 0.5f);
    source->Stop(true);
    mixed.clear();
    Mix(1);
    EXPECT_EQ(Left(10), 0.0f);
}

TEST_F(SourceFixture, SettingsClamp)
{
    source->SetPriority(-5);
    EXPECT_EQ(source->GetPriority(), 0);
    source->SetPriority(300);
    EXPECT_EQ(source->GetPriority(), 255);
    source->SetMaxDistance(0.5f);
    EXPECT_EQ(source->GetMaxDistance(), 1.0f);
    ErrorCapture errors;
    source->SetPitch(INFINITY);
    source->SetPitch(NAN);
    EXPECT_EQ(source->GetPitch(), 1.0f);
    EXPECT_TRUE(errors.Contains("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!"));
    EXPECT_TRUE(errors.Contains("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!"));
}

TEST_F(SourceFixture, DisabledSourceWarnsAndDisabledAudioIsSilent)
{
    ErrorCapture errors;
    source->SetEnabled(false);
    source->Play();
    EXPECT_TRUE(errors.Contains("Can not play a disabled audio source"));
    EXPECT_EQ(source->GetMainChannel(), nullptr);
}

TEST_F(SourceFixture, SourceWithoutClipAndOnlyABuiltInFilterWarns)
{
    GameObject* go = Make("Filtered", {"AudioSource", "AudioLowPassFilter"});
    ErrorCapture errors;
    go->QueryComponent<AudioSource>()->Play();
    EXPECT_TRUE(errors.Contains("Only custom filters can be played. Please add a custom filter or an audioclip to the "
                                "audiosource (Filtered)."));
}

// A listener at the origin and a 3D source ahead at a distance.
struct Source3DFixture : SourceFixture
{
    GameObject* listenerObject = nullptr;
    void SetUp() override
    {
        SourceFixture::SetUp();
        listenerObject = Make("Listener", {"AudioListener"});
        source->SetAudioClip(MakeClip(Wav16(std::vector<int16_t>(44100, 16384)), true));
        source->SetVolume(0.5f);
    }
    float GainAt(const Vector3f& position)
    {
        source->GetGameObject().GetTransform().SetPosition(position);
        source->Play();
        manager->Update();
        mixed.clear();
        Mix(1);
        const float left = Left(100);
        source->Stop(true);
        return left / 0.5f;
    }
};

TEST_F(Source3DFixture, RolloffModes)
{
    struct Case
    {
        int mode;
        float minimum, maximum, distance, expected;
    } cases[] = {
        {0, 1, 500, 0.5f, 0.5f}, {0, 1, 500, 10, 0.05f}, {1, 1, 11, 6, 0.25f}, {1, 1, 11, 20, 0.0f},
    };
    for (const Case& c : cases)
    {
        source->SetRolloffMode(c.mode);
        source->SetMinDistance(c.minimum);
        source->SetMaxDistance(c.maximum);
        EXPECT_NEAR(GainAt(Vector3f(0, 0, c.distance)), c.expected, 1e-5) << c.mode << " " << c.distance;
    }
}

TEST_F(Source3DFixture, RolloffScaleAndCustomCurve)
{
    source->SetRolloffMode(0);
    source->SetMinDistance(1);
    source->SetMaxDistance(500);
    manager->SetRolloffScale(2.0f);
    EXPECT_NEAR(GainAt(Vector3f(0, 0, 10)), 0.5f / 19.0f, 1e-6);
    manager->SetRolloffScale(1.0f);
    source->SetRolloffMode(2);
    source->SetMinDistance(0);
    source->SetMaxDistance(0);
    EXPECT_NEAR(GainAt(Vector3f(0, 0, 10)), 0.5f, 1e-6);
}

TEST_F(Source3DFixture, SourceOnTheRightSilencesTheLeft)
{
    source->SetRolloffMode(1);
    source->SetMinDistance(1);
    source->SetMaxDistance(100);
    source->GetGameObject().GetTransform().SetPosition(Vector3f(1, 0, 0));
    source->Play();
    manager->Update();
    mixed.clear();
    Mix(1);
    EXPECT_FLOAT_EQ(Left(10), 0.0f);
    EXPECT_GT(Right(10), 0.0f);
}

TEST_F(Source3DFixture, LowPassCurveFollowsDistance)
{
    GameObject& go = source->GetGameObject();
    AddComponentByName(go, "AudioLowPassFilter");
    AudioLowPassFilter* filter = go.QueryComponent<AudioLowPassFilter>();
    ASSERT_NE(filter, nullptr);
    AnimationCurve& curve = filter->GetCustomLowpassLevelCurve();
    AnimationCurve::Keyframe keys[] = {AnimationCurve::Keyframe(0, 1), AnimationCurve::Keyframe(1, 0)};
    curve.Assign(keys, keys + 2);
    source->SetMaxDistance(500);
    go.GetTransform().SetPosition(Vector3f(0, 0, 250));
    source->Play();
    EXPECT_NEAR(filter->GetCutoffFrequency(), 11005.0f, 0.01f);
}

TEST(AudioFilterDefaults, ClampsAndDefaults)
{
    GameObject* go = testobjects::MakeGameObject("Filters", {"Transform", "AudioSource", "AudioEchoFilter", "AudioChorusFilter",
                                                             "AudioLowPassFilter", "AudioReverbZone"});
    AudioEchoFilter* echo = go->QueryComponent<AudioEchoFilter>();
    echo->m_Delay = 3;
    echo->CheckConsistency();
    EXPECT_EQ(echo->m_Delay, 10u);
    echo->m_Delay = 6000;
    echo->CheckConsistency();
    EXPECT_EQ(echo->m_Delay, 5000u);
    AudioChorusFilter* chorus = go->QueryComponent<AudioChorusFilter>();
    chorus->m_Delay = 0;
    chorus->CheckConsistency();
    EXPECT_FLOAT_EQ(chorus->m_Delay, 0.1f);
    AudioLowPassFilter* lowPass = go->QueryComponent<AudioLowPassFilter>();
    ASSERT_EQ(lowPass->GetCustomLowpassLevelCurve().GetKeyCount(), 1);
    EXPECT_FLOAT_EQ(lowPass->GetCustomLowpassLevelCurve().GetKey(0).value, 0.7727273f);
    AudioReverbZone* zone = go->QueryComponent<AudioReverbZone>();
    zone->m_ReverbPreset = 0;
    zone->LoadPreset();
    EXPECT_EQ(zone->m_Room, -10000);
    EXPECT_EQ(zone->m_RoomHF, -10000);
    zone->m_MinDistance = 10;
    zone->m_MaxDistance = 5;
    zone->CheckConsistency();
    EXPECT_EQ(zone->m_MaxDistance, 10.0f);
    DestroyObjectImmediate(go);
}
} // namespace

namespace
{
struct ReverbFixture : AudioFixture
{
};

float Parameter(FMOD::DSP* unit, int index)
{
    float value = 0;
    unit->getParameter(index, &value);
    return value;
}

TEST_F(ReverbFixture, PresetsOverwriteTheFieldsTheUnitReceives)
{
    GameObject* go = Make("Reverb", {"AudioSource", "AudioReverbFilter"});
    AudioReverbFilter* filter = go->QueryComponent<AudioReverbFilter>();
    filter->m_Room = -5;
    filter->m_Density = 3;
    filter->m_ReflectionsDelay = 5;
    filter->m_ReverbPreset = 4;
    FMOD::DSP* unit = filter->GetUnit();
    ASSERT_NE(unit, nullptr);
    filter->Update();
    EXPECT_EQ(Parameter(unit, 1), -1000.0f);
    EXPECT_EQ(Parameter(unit, 2), -1200.0f);
    EXPECT_FLOAT_EQ(Parameter(unit, 3), 1.49f);
    EXPECT_EQ(Parameter(unit, 7), 1030.0f);
    EXPECT_EQ(Parameter(unit, 10), 60.0f);
    EXPECT_EQ(Parameter(unit, 6), 5.0f);
    filter->m_ReverbPreset = 27;
    filter->m_Room = -7;
    filter->Update();
    EXPECT_EQ(Parameter(unit, 1), -7.0f);
}

TEST_F(ReverbFixture, ZoneSendsItsOwnFieldsOutsideThePresets)
{
    GameObject* go = Make("Zone", {"AudioReverbZone"});
    AudioReverbZone* zone = go->QueryComponent<AudioReverbZone>();
    ASSERT_NE(zone->GetReverb(), nullptr);
    zone->m_ReverbPreset = 27;
    zone->m_Room = -123;
    zone->m_DecayTime = 2.5f;
    zone->ApplyReverb();
    FMOD::ReverbProperties sent = {};
    zone->GetReverb()->getProperties(&sent);
    EXPECT_EQ(sent.environment, -1);
    EXPECT_EQ(sent.flags, 0x33fu);
    EXPECT_EQ(sent.room, -123);
    EXPECT_FLOAT_EQ(sent.decayTime, 2.5f);
    // Moving the game object moves the reverb at the next audio update.
    go->GetTransform().SetPosition(Vector3f(3, 4, 5));
    manager->Update();
    FMOD::Vector position = {};
    float minimum = 0, maximum = 0;
    zone->GetReverb()->get3DAttributes(&position, &minimum, &maximum);
    EXPECT_EQ(position.x, 3.0f);
    EXPECT_EQ(position.z, 5.0f);
    EXPECT_EQ(minimum, 10.0f);
    EXPECT_EQ(maximum, 15.0f);
}

TEST_F(ReverbFixture, FilterAddedToTheListenerAtRunTimeFiltersTheMix)
{
    GameObject* listener = Make("Listener", {"AudioListener"});
    GameObject* sourceObject = Make("Source", {"AudioSource"});
    AudioSource* source = sourceObject->QueryComponent<AudioSource>();
    std::vector<int16_t> tone(44100);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = (int16_t)(16000 * std::sin(2 * M_PI * 8000.0 * (double)i / 44100.0));
    source->SetAudioClip(MakeClip(Wav16(tone), false));
    AddComponentByName(*listener, "AudioLowPassFilter");
    AudioLowPassFilter* lowPass = listener->QueryComponent<AudioLowPassFilter>();
    lowPass->SetCutoffFrequency(1000);
    lowPass->Update();
    source->Play();
    manager->Update();
    mixed.clear();
    Mix(8);
    double sum = 0;
    for (size_t i = 4096; i < 8192; ++i)
        sum += Left(i) * Left(i);
    EXPECT_LT(std::sqrt(sum / 4096), 0.49 * 0.1 / std::sqrt(2.0)); // more than 20 dB below the tone
}
} // namespace
