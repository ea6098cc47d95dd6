#include "Runtime/Audio/AudioModule.h"

#include <string>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/VideoTexture.h"
#include "Runtime/Audio/WebCamTexture.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/Scene/Behaviour.h"

void AudioModule::SetPause(bool paused)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetPause(paused);
}

void AudioModule::FixedUpdate()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->FixedUpdate();
}

void AudioModule::Update()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->Update();
}

void AudioModule::StopVideoTextures()
{
    BaseVideoTexture::StopVideoTextures();
}

void AudioModule::UpdateVideoTextures()
{
    BaseVideoTexture::UpdateVideoTextures();
}

void AudioModule::PauseVideoTextures()
{
    BaseVideoTexture::PauseVideoTextures();
}

AudioClip* AudioModule::CreateAudioClipFromWWW(WWW& download, bool threeD, bool stream, int type)
{
    AudioClip* clip = CreateObjectFromCode<AudioClip>(kMemAudio);
    if (clip == nullptr)
        return nullptr;
    clip->Set3D(threeD);
    if (!clip->InitStream(&download, stream, type))
    {
        DeleteObjectNow(clip);
        return nullptr;
    }
    return clip;
}

AudioClip* AudioModule::CreateAudioClipFromMovie(const char* path, const uint8_t* bytes, size_t length)
{
    AudioClip* clip = CreateObjectFromCode<AudioClip>(kMemAudio);
    if (clip == nullptr)
        return nullptr;
    std::string name = path ? path : "";
    const size_t slash = name.find_last_of('/');
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    clip->SetName(name.c_str());
    if (bytes == nullptr || !clip->InitFromMemory(bytes, length, false, false, 1, FMOD::kTypeOggVorbis, 2))
    {
        DeleteObjectNow(clip);
        return nullptr;
    }
    return clip;
}

bool AudioModule::IsFormatSupported(const char* extension)
{
    return extension != nullptr && IsAudioFormatSupported(extension);
}

FMOD::DSP* AudioModule::GetOrCreateDSPFromCustomFilter(AudioCustomFilter* filter)
{
    return filter ? filter->GetOrCreateUnit() : nullptr;
}

AudioCustomFilter* AudioModule::CreateAudioCustomFilter(MonoBehaviour* behaviour)
{
    // A script behaviour is a behaviour: the filter keeps it as such.
    return CreateAudioCustomFilterFor(reinterpret_cast<Behaviour*>(behaviour));
}

FMOD::DSP* AudioModule::GetDSPFromCustomFilter(AudioCustomFilter* filter)
{
    return filter ? filter->GetUnit() : nullptr;
}

void AudioModule::SetDSPBypass(FMOD::DSP* dsp, bool bypass)
{
    if (dsp != nullptr)
        dsp->setBypass(bypass);
}

void AudioModule::ReapplySettings(int mode)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->Awake(mode);
}

namespace
{
template<class T>
void Declare()
{
    if (!IsClassDeclared(T::kClassID))
        T::RegisterClass();
}

AudioModule* gModule = nullptr;
} // namespace

void DeclareAudioClasses()
{
    Declare<AudioManager>();
    Declare<AudioListener>();
    Declare<AudioSource>();
    Declare<AudioClip>();
    Declare<AudioBehaviour>();
    Declare<AudioReverbFilter>();
    Declare<AudioHighPassFilter>();
    Declare<AudioChorusFilter>();
    Declare<AudioReverbZone>();
    Declare<AudioEchoFilter>();
    Declare<AudioLowPassFilter>();
    Declare<AudioDistortionFilter>();
    Declare<AudioFilter>();
    Declare<WebCamTexture>();
}

void RegisterAudioModule()
{
    if (gModule != nullptr)
        return;
    RegisterRuntimeModule(&DeclareAudioClasses, nullptr);
    static AudioModule module;
    gModule = &module;
    SetIAudio(gModule);
}

void InitializeAudioClasses()
{
    AudioManager::InitializeClass();
    AudioSource::InitializeClass();
    AudioListener::InitializeClass();
}
