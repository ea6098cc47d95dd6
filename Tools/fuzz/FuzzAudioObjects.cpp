// The stored audio classes read from untrusted bytes (the first byte picks the class), put through their
// consistency checks and awakened with a running audio manager, then a few blocks mixed with the object on a
// playing source. The web clip's download callbacks also read truncated data.

#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/Tests/FakeDownload.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeByteArray.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tools/fuzz/FuzzObjectSupport.h"

namespace
{
AudioManager* gManager = nullptr;

void Initialize()
{
    setenv("VEXIL_AUDIO_OUTPUT", "null", 1);
    InitializeObjectFuzzing(FuzzClasses::kNative);
    gManager = CreateObjectFromCode<AudioManager>(kMemAudio);
    SetManagerSlot(kAudioManager, gManager);
    gManager->Awake(kDefaultAwakeFromLoad);
}

const int kClasses[] = {kClassAudioClip,        kClassAudioSource,     kClassAudioLowPassFilter,
                        kClassAudioHighPassFilter, kClassAudioEchoFilter, kClassAudioDistortionFilter,
                        kClassAudioChorusFilter, kClassAudioReverbFilter, kClassAudioReverbZone};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool initialized = (Initialize(), true);
    (void)initialized;
    if (size < 1)
        return 0;
    const size_t kinds = sizeof(kClasses) / sizeof(kClasses[0]);
    if (data[0] % (kinds + 1) == kinds)
    {
        // A download of the remaining bytes, truncated where the second byte says, as a clip of the type the
        // third byte picks.
        if (size < 3)
            return 0;
        static const int kTypes[] = {0, 13, 16, 20, 21, 12};
        std::vector<uint8_t> bytes(data + 3, data + size);
        const size_t arrived = bytes.size() * data[1] / 255;
        const float progress = bytes.empty() ? 1.0f : (float)arrived / (float)bytes.size();
        FakeDownload* download = VEXIL_NEW(FakeDownload, kMemNetwork)("http://fuzz/sound.wav", bytes, arrived, progress);
        AudioModule module;
        AudioClip* clip = module.CreateAudioClipFromWWW(*download, false, (data[2] & 0x80) != 0,
                                                        kTypes[data[2] % (sizeof(kTypes) / sizeof(kTypes[0]))]);
        if (clip != nullptr)
        {
            clip->ReadyToPlay();
            if (FMOD::Channel* channel = clip->PlayClip(nullptr))
            {
                channel->setPaused(false);
                gManager->GetSystem()->mixBlocks(1);
            }
            DeleteObjectNow(clip);
        }
        download->Release();
        return 0;
    }
    const int classID = kClasses[data[0] % kinds];
    GameObject* go = CreateGameObjectWithComponents("Fuzz", true, 0, {"Transform", "AudioSource"});
    AudioSource* source = go->QueryComponent<AudioSource>();
    AudioClip* clip = nullptr;
    if (classID == kClassAudioClip)
    {
        clip = CreateObjectFromCode<AudioClip>(kMemAudio);
        ReadObjectFromBytes(*clip, data + 1, size - 1);
        clip->CheckConsistency();
        clip->Awake(kDidLoadFromDisk);
        source->SetAudioClip(clip);
    }
    else if (classID == kClassAudioSource)
    {
        // The component's own fields come from the bytes; its link to the game object stays.
        ReadObjectFromBytes(*source, data + 1, size - 1);
        source->SetGameObjectInternal(go);
        source->CheckConsistency();
        source->Awake(kDidLoadFromDisk);
    }
    else
    {
        Component* component = AddComponent(*go, classID);
        if (component != nullptr)
        {
            ReadObjectFromBytes(*component, data + 1, size - 1);
            component->SetGameObjectInternal(go);
            component->CheckConsistency();
            component->Awake(kDidLoadFromDisk);
        }
    }
    source->SetAudioClip(clip);
    source->Play();
    gManager->Update();
    if (gManager->GetSystem() != nullptr)
        gManager->GetSystem()->mixBlocks(2);
    DestroyObjectImmediate(go);
    if (clip != nullptr)
        DeleteObjectNow(clip);
    return 0;
}
