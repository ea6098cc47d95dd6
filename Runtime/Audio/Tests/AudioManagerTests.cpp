#include "Runtime/Audio/Tests/AudioTestSupport.h"

#include "Runtime/Scene/Transform.h"

using namespace audiotest;
using testobjects::ErrorCapture;

namespace
{
struct DisabledAudio : AudioFixture
{
    void ConfigureManager(AudioManager& m) override { m.SetDisableAudio(true); }
};

TEST_F(DisabledAudio, StartsSilentAndSourcesRefuseToPlayWithoutAWord)
{
    int output = -1;
    manager->GetSystem()->getOutput(&output);
    EXPECT_EQ(output, FMOD::kOutputNoSound);
    AudioSource* source = Make("Source", {"AudioSource"})->QueryComponent<AudioSource>();
    source->SetAudioClip(MakeClip(Wav16(std::vector<int16_t>(100, 1)), false));
    ErrorCapture errors;
    source->Play();
    EXPECT_EQ(source->GetMainChannel(), nullptr);
    EXPECT_TRUE(errors.texts().empty());
}

struct SixSpeakers : AudioFixture
{
    void ConfigureManager(AudioManager& m) override { m.SetSpeakerMode(6); }
};

TEST_F(SixSpeakers, FallsBackToTheDriversModeButRemembersTheRequest)
{
    int mode = 0;
    manager->GetSystem()->getSpeakerMode(&mode);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(manager->GetActiveSpeakerMode(), 6);
    FMOD::System* before = manager->GetSystem();
    manager->Awake(kDefaultAwakeFromLoad);
    EXPECT_EQ(manager->GetSystem(), before);
}

struct SpeakerMode7 : AudioFixture
{
    void ConfigureManager(AudioManager& m) override { m.SetSpeakerMode(7); }
};

TEST_F(SpeakerMode7, IsRequestedAsItIs)
{
    int mode = 0, channelCount = 0;
    manager->GetSystem()->getSpeakerMode(&mode);
    manager->GetSystem()->getSoftwareFormat(nullptr, nullptr, &channelCount, nullptr, nullptr, nullptr);
    EXPECT_EQ(mode, 7);
    EXPECT_EQ(channelCount, 2);
}

TEST(AudioKitSpeakers, ModesGiveTheirChannelCounts)
{
    setenv("VEXIL_AUDIO_OUTPUT", "null", 1);
    const int expected[] = {1, 2, 4, 5, 6, 8, 2};
    for (int mode = 1; mode <= 7; ++mode)
    {
        FMOD::System* system = nullptr;
        FMOD::System_Create(&system);
        system->setSpeakerMode(mode);
        system->init(100, 0, nullptr);
        int channelCount = 0;
        system->getSoftwareFormat(nullptr, nullptr, &channelCount, nullptr, nullptr, nullptr);
        EXPECT_EQ(channelCount, expected[mode - 1]) << mode;
        system->release();
    }
}

struct ListenerFixture : AudioFixture
{
};

TEST_F(ListenerFixture, TheLastEnabledListenerAnswers)
{
    GameObject* first = Make("First", {"AudioListener"});
    GameObject* second = Make("Second", {"AudioListener"});
    EXPECT_EQ(manager->GetListener(), second->QueryComponent<AudioListener>());
    second->QueryComponent<AudioListener>()->SetEnabled(false);
    EXPECT_EQ(manager->GetListener(), first->QueryComponent<AudioListener>());
}

TEST_F(ListenerFixture, UnderARigidBodyTheListenerMovesOnlyInTheFixedStep)
{
    GameObject* body = Make("Body", {"Rigidbody"});
    GameObject* ear = Make("Ear", {"AudioListener"});
    ear->GetTransform().SetParent(&body->GetTransform());
    AudioListener* listener = ear->QueryComponent<AudioListener>();
    ear->GetTransform().SetPosition(Vector3f(0, 0, 3));
    listener->Update();
    EXPECT_EQ(listener->GetLastPosition().z, 0.0f);
    listener->FixedUpdate();
    EXPECT_EQ(listener->GetLastPosition().z, 3.0f);
}
} // namespace
