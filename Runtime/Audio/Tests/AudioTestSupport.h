#pragma once

// A started audio manager on the silent output whose mixed blocks are kept, over the shared object test
// environment; the kit mixes up to a clock the tests move.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Misc/Tests/ObjectTestEnvironment.h"

namespace audiotest
{
inline double& Clock()
{
    static double seconds = 0;
    return seconds;
}
inline double ReadClock()
{
    return Clock();
}

struct AudioFixture : ::testing::Test
{
    AudioManager* manager = nullptr;
    std::vector<float> mixed;
    int channels = 2;
    std::vector<int> objectIDs;

    static void Tap(const float* frames, int count, int channelCount, void* context)
    {
        AudioFixture& self = *static_cast<AudioFixture*>(context);
        self.channels = channelCount;
        self.mixed.insert(self.mixed.end(), frames, frames + count * channelCount);
    }
    void SetUp() override
    {
        setenv("VEXIL_AUDIO_OUTPUT", "null", 1);
        Clock() = 0;
        AudioManager::SetClockSource(&ReadClock);
        manager = CreateObjectFromCode<AudioManager>(kMemAudio);
        SetManagerSlot(kAudioManager, manager);
        ConfigureManager(*manager);
        manager->Awake(kDefaultAwakeFromLoad);
        ASSERT_NE(manager->GetSystem(), nullptr);
        manager->GetSystem()->setOutputTap(&Tap, this);
    }
    virtual void ConfigureManager(AudioManager&) {}
    void TearDown() override
    {
        // Children go with their parents: destroy only what is still loaded.
        for (int id : objectIDs)
            if (Object* go = FindLoadedObject(id))
                DestroyObjectImmediate(go);
        objectIDs.clear();
        SetManagerSlot(kAudioManager, nullptr);
        DeleteObjectNow(manager);
    }
    GameObject* Make(const char* name, std::vector<const char*> components)
    {
        components.insert(components.begin(), "Transform");
        GameObject* go = testobjects::MakeGameObject(name, components);
        objectIDs.push_back(go->GetInstanceID());
        return go;
    }
    // Mixes the given number of blocks.
    void Mix(int blocks) { manager->GetSystem()->mixBlocks(blocks); }
    float Left(size_t frame) const { return mixed[frame * channels]; }
    float Right(size_t frame) const { return mixed[frame * channels + 1]; }

    // A clip of 16-bit mono PCM WAV bytes.
    static std::vector<uint8_t> Wav16(const std::vector<int16_t>& samples, int channelCount = 1, int rate = 44100)
    {
        std::vector<uint8_t> out;
        auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i))); };
        auto u16 = [&](uint16_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); };
        const uint32_t bytes = (uint32_t)samples.size() * 2;
        out.insert(out.end(), {'R', 'I', 'F', 'F'});
        u32(36 + bytes);
        out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
        u32(16);
        u16(1);
        u16((uint16_t)channelCount);
        u32((uint32_t)rate);
        u32((uint32_t)(rate * channelCount * 2));
        u16((uint16_t)(channelCount * 2));
        u16(16);
        out.insert(out.end(), {'d', 'a', 't', 'a'});
        u32(bytes);
        for (int16_t s : samples)
            u16((uint16_t)s);
        return out;
    }
    AudioClip* MakeClip(const std::vector<uint8_t>& bytes, bool is3D, int type = FMOD::kTypeWAV)
    {
        AudioClip* clip = CreateObjectFromCode<AudioClip>(kMemAudio);
        clip->SetAudioData(bytes, type, 0, 0);
        clip->Set3D(is3D);
        clip->LoadSound();
        clips.push_back(clip);
        return clip;
    }
    std::vector<AudioClip*> clips;
    ~AudioFixture() override
    {
        for (AudioClip* clip : clips)
            DeleteObjectNow(clip);
    }
};
} // namespace audiotest
