#pragma once

#include "Runtime/Interfaces/ModuleInterfaces.h"

// The audio module's interface to the engine core: every operation forwards to the manager, the clip or the script
// filter. Stateless; one instance made at start-up.
class AudioModule : public IAudio
{
public:
    void SetPause(bool paused) override;
    void FixedUpdate() override;
    void Update() override;
    void StopVideoTextures() override;
    void UpdateVideoTextures() override;
    void PauseVideoTextures() override;
    AudioClip* CreateAudioClipFromWWW(WWW& download, bool threeD, bool stream, int type) override;
    AudioClip* CreateAudioClipFromMovie(const char* path, const uint8_t* bytes, size_t length) override;
    bool IsFormatSupported(const char* extension) override;
    FMOD::DSP* GetOrCreateDSPFromCustomFilter(AudioCustomFilter* filter) override;
    AudioCustomFilter* CreateAudioCustomFilter(MonoBehaviour* behaviour) override;
    FMOD::DSP* GetDSPFromCustomFilter(AudioCustomFilter* filter) override;
    void SetDSPBypass(FMOD::DSP* dsp, bool bypass) override;
    void ReapplySettings(int mode) override;
};
