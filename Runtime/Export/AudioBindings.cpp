// Native bodies of VexilEngine.AudioClip and VexilEngine.AudioSource: clip length and format, float sample access,
// clips made from code, and playing, stopping and pausing sources with their volume, time, loop, mute and distances.

#include <algorithm>
#include <cmath>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingBinding.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    AudioClip* Clip(ScriptingObjectPtr& self) { return ScriptingToNativeOrRaise<AudioClip>(&self); }
    AudioSource* Source(ScriptingObjectPtr& self) { return ScriptingToNativeOrRaise<AudioSource>(&self); }

    // The frames a float array holds for the clip; a null array raises NullReferenceException and gives false.
    bool ArrayFrames(AudioClip& clip, ScriptingArrayPtr data, float*& first, unsigned int& frames)
    {
        if (data == nullptr)
        {
            RaiseNullReferenceExceptionNoMessage();
            return false;
        }
        const size_t length = GetScriptingArrayLength(data);
        const int channels = clip.GetChannelCount();
        frames = channels > 0 ? (unsigned int)(length / (size_t)channels) : 0u;
        first = length > 0 ? static_cast<float*>(GetScriptingArrayElementAddress(data, 0, sizeof(float))) : nullptr;
        return true;
    }
}

static float AudioClip_CUSTOM_get_length(ScriptingObjectPtr self)
{
    AudioClip* clip = Clip(self);
    return clip ? clip->GetLengthSec() : 0.0f;
}

static int AudioClip_CUSTOM_get_samples(ScriptingObjectPtr self)
{
    AudioClip* clip = Clip(self);
    return clip ? (int)clip->GetSampleCount() : 0;
}

static int AudioClip_CUSTOM_get_channels(ScriptingObjectPtr self)
{
    AudioClip* clip = Clip(self);
    return clip ? clip->GetChannelCount() : 0;
}

static int AudioClip_CUSTOM_get_frequency(ScriptingObjectPtr self)
{
    AudioClip* clip = Clip(self);
    return clip ? clip->GetFrequency() : 0;
}

static ScriptingBool AudioClip_CUSTOM_get_isReadyToPlay(ScriptingObjectPtr self)
{
    AudioClip* clip = Clip(self);
    return clip != nullptr && clip->ReadyToPlay();
}

static void AudioClip_CUSTOM_GetData(ScriptingObjectPtr self, ScriptingArrayPtr data, int offsetSamples)
{
    AudioClip* clip = Clip(self);
    float* first = nullptr;
    unsigned int frames = 0;
    if (clip == nullptr || !ArrayFrames(*clip, data, first, frames) || frames == 0)
        return;
    clip->GetData(first, frames, (unsigned int)std::max(0, offsetSamples));
}

static void AudioClip_CUSTOM_SetData(ScriptingObjectPtr self, ScriptingArrayPtr data, int offsetSamples)
{
    AudioClip* clip = Clip(self);
    float* first = nullptr;
    unsigned int frames = 0;
    if (clip == nullptr || !ArrayFrames(*clip, data, first, frames) || frames == 0)
        return;
    clip->SetData(first, frames, (unsigned int)std::max(0, offsetSamples));
}

static ScriptingObjectPtr AudioClip_CUSTOM_Construct_Internal()
{
    AudioClip* clip = CreateObjectFromCode<AudioClip>(kMemAudio);
    return GetScriptingWrapper(clip);
}

static void AudioClip_CUSTOM_Init_Internal(ScriptingObjectPtr self, ScriptingStringPtr name, int lengthSamples,
                                           int channels, int frequency, ScriptingBool threeD, ScriptingBool stream)
{
    AudioClip* clip = Clip(self);
    if (clip == nullptr)
        return;
    if (lengthSamples <= 0 || channels <= 0 || frequency <= 0)
    {
        ErrorStringObject("An audio clip needs a positive length, channel count and frequency", clip->GetInstanceID());
        return;
    }
    clip->InitUserClip(ScriptingStringToString(name).c_str(), (unsigned int)lengthSamples, channels, frequency,
                       threeD != 0, stream != 0);
}

static void AudioSource_CUSTOM_set_volume(ScriptingObjectPtr self, float value)
{
    if (AudioSource* source = Source(self))
        source->SetVolume(value);
}

static float AudioSource_CUSTOM_get_time(ScriptingObjectPtr self)
{
    AudioSource* source = Source(self);
    return source ? source->GetTime() : 0.0f;
}

static void AudioSource_CUSTOM_set_time(ScriptingObjectPtr self, float value)
{
    if (AudioSource* source = Source(self))
        source->SetTime(value);
}

static ScriptingObjectPtr AudioSource_CUSTOM_get_clip(ScriptingObjectPtr self)
{
    AudioSource* source = Source(self);
    return source ? GetScriptingWrapper(source->GetAudioClip()) : nullptr;
}

static void AudioSource_CUSTOM_set_clip(ScriptingObjectPtr self, ScriptingObjectPtr value)
{
    AudioSource* source = Source(self);
    if (source != nullptr)
        source->SetAudioClip(ScriptingToNative<AudioClip>(&value));
}

static void AudioSource_CUSTOM_Play(ScriptingObjectPtr self, uint64_t delay)
{
    if (delay != 0)
    {
        AudioSource* named = ScriptingToNative<AudioSource>(&self);
        WarningStringObject("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!",
                            named ? named->GetInstanceID() : 0);
    }
    const double seconds = (double)delay * -0.000022675736961451248;
    if (AudioSource* source = Source(self))
        source->Play(seconds);
}

static void AudioSource_CUSTOM_Stop(ScriptingObjectPtr self)
{
    if (AudioSource* source = Source(self))
        source->Stop(true);
}

static void AudioSource_CUSTOM_INTERNAL_CALL_Pause(ScriptingObjectPtr self)
{
    if (AudioSource* source = Source(self))
        source->Pause();
}

static ScriptingBool AudioSource_CUSTOM_get_isPlaying(ScriptingObjectPtr self)
{
    AudioSource* source = Source(self);
    return source != nullptr && source->IsPlaying();
}

static void AudioSource_CUSTOM_PlayOneShot(ScriptingObjectPtr self, ScriptingObjectPtr clip, float volumeScale)
{
    if (ScriptingToNative<AudioClip>(&clip) == nullptr)
        return;
    AudioSource* source = Source(self);
    if (source == nullptr)
        return;
    AudioClip* native = ScriptingToNativeOrRaise<AudioClip>(&clip);
    if (native != nullptr)
        source->PlayOneShot(*native, volumeScale);
}

static ScriptingBool AudioSource_CUSTOM_get_loop(ScriptingObjectPtr self)
{
    AudioSource* source = Source(self);
    return source != nullptr && source->GetLoop();
}

static void AudioSource_CUSTOM_set_loop(ScriptingObjectPtr self, ScriptingBool value)
{
    if (AudioSource* source = Source(self))
        source->SetLoop(value != 0);
}

static ScriptingBool AudioSource_CUSTOM_get_mute(ScriptingObjectPtr self)
{
    AudioSource* source = Source(self);
    return source != nullptr && source->GetMute();
}

static void AudioSource_CUSTOM_set_mute(ScriptingObjectPtr self, ScriptingBool value)
{
    if (AudioSource* source = Source(self))
        source->SetMute(value != 0);
}

static void AudioSource_CUSTOM_set_minDistance(ScriptingObjectPtr self, float value)
{
    if (AudioSource* source = Source(self))
        source->SetMinDistance(std::isnan(value) ? 0.0f : value);
}

static void AudioSource_CUSTOM_set_maxDistance(ScriptingObjectPtr self, float value)
{
    if (AudioSource* source = Source(self))
        source->SetMaxDistance(value);
}

void Register_VexilEngine_AudioClip_get_length()
{
    ScriptingAddInternalCall("VexilEngine.AudioClip::get_length", (const void*)&AudioClip_CUSTOM_get_length);
}

void Register_VexilEngine_AudioClip_get_samples()
{
    ScriptingAddInternalCall("VexilEngine.AudioClip::get_samples", (const void*)&AudioClip_CUSTOM_get_samples);
}

void Register_VexilEngine_AudioClip_get_channels()
{
    ScriptingAddInternalCall("VexilEngine.AudioClip::get_channels", (const void*)&AudioClip_CUSTOM_get_channels);
}

void Register_VexilEngine_AudioClip_get_frequency()
{
    ScriptingAddInternalCall("VexilEngine.AudioClip::get_frequency", (const void*)&AudioClip_CUSTOM_get_frequency);
}

void Register_VexilEngine_AudioClip_get_isReadyToPlay()
{
    ScriptingAddInternalCall("VexilEngine.AudioClip::get_isReadyToPlay", (const void*)&AudioClip_CUSTOM_get_isReadyToPlay);
}

void Register_VexilEngine_AudioClip_GetData()
{
    ScriptingAddInternalCall("VexilEngine.AudioClip::GetData", (const void*)&AudioClip_CUSTOM_GetData);
}

void Register_VexilEngine_AudioClip_SetData()
{
    ScriptingAddInternalCall("VexilEngine.AudioClip::SetData", (const void*)&AudioClip_CUSTOM_SetData);
}

void Register_VexilEngine_AudioClip_Construct_Internal()
{
    ScriptingAddInternalCall("VexilEngine.AudioClip::Construct_Internal", (const void*)&AudioClip_CUSTOM_Construct_Internal);
}

void Register_VexilEngine_AudioClip_Init_Internal()
{
    ScriptingAddInternalCall("VexilEngine.AudioClip::Init_Internal", (const void*)&AudioClip_CUSTOM_Init_Internal);
}

void Register_VexilEngine_AudioSource_set_volume()
{
    ScriptingAddInternalCall("VexilEngine.AudioSource::set_volume", (const void*)&AudioSource_CUSTOM_set_volume);
}

void Register_VexilEngine_AudioSource_get_time()
{
    ScriptingAddInternalCall("VexilEngine.AudioSource::get_time", (const void*)&AudioSource_CUSTOM_get_time);
}

void Register_VexilEngine_AudioSource_set_time()
{
    ScriptingAddInternalCall("VexilEngine.AudioSource::set_time", (const void*)&AudioSource_CUSTOM_set_time);
}

void Register_VexilEngine_AudioSource_get_clip()
{
    ScriptingAddInternalCall("VexilEngine.AudioSource::get_clip", (const void*)&AudioSource_CUSTOM_get_clip);
}

void Register_VexilEngine_AudioSource_set_clip()
{
    ScriptingAddInternalCall("VexilEngine.AudioSource::set_clip", (const void*)&AudioSource_CUSTOM_set_clip);
}

void Register_VexilEngine_AudioSource_Play()
{
    ScriptingAddInternalCall("VexilEngine.AudioSource::Play", (const void*)&AudioSource_CUSTOM_Play);
}

void Register_VexilEngine_AudioSource_Stop()
{
    ScriptingAddInternalCall("VexilEngine.AudioSource::Stop", (const void*)&AudioSource_CUSTOM_Stop);
}

void Register_VexilEngine_AudioSource_INTERNAL_CALL_Pause()
{
    ScriptingAddInternalCall("VexilEngine.AudioSource::INTERNAL_CALL_Pause", (const void*)&AudioSource_CUSTOM_INTERNAL_CALL_Pause);
}

void Register_VexilEngine_AudioSource_get_isPlaying()
{
    ScriptingAddInternalCall("VexilEngine.AudioSource::get_isPlaying", (const void*)&AudioSource_CUSTOM_get_isPlaying);
}

void Register_VexilEngine_AudioSource_PlayOneShot()
{
    ScriptingAddInternalCall("VexilEngine.AudioSource::PlayOneShot", (const void*)&AudioSource_CUSTOM_PlayOneShot);
}

void Register_VexilEngine_AudioSource_get_loop()
{
    ScriptingAddInternalCall("VexilEngine.AudioSource::get_loop", (const void*)&AudioSource_CUSTOM_get_loop);
}

void Register_VexilEngine_AudioSource_set_loop()
{
    ScriptingAddInternalCall("VexilEngine.AudioSource::set_loop", (const void*)&AudioSource_CUSTOM_set_loop);
}

void Register_VexilEngine_AudioSource_get_mute()
{
    ScriptingAddInternalCall("VexilEngine.AudioSource::get_mute", (const void*)&AudioSource_CUSTOM_get_mute);
}

void Register_VexilEngine_AudioSource_set_mute()
{
    ScriptingAddInternalCall("VexilEngine.AudioSource::set_mute", (const void*)&AudioSource_CUSTOM_set_mute);
}

void Register_VexilEngine_AudioSource_set_minDistance()
{
    ScriptingAddInternalCall("VexilEngine.AudioSource::set_minDistance", (const void*)&AudioSource_CUSTOM_set_minDistance);
}

void Register_VexilEngine_AudioSource_set_maxDistance()
{
    ScriptingAddInternalCall("VexilEngine.AudioSource::set_maxDistance", (const void*)&AudioSource_CUSTOM_set_maxDistance);
}
