#pragma once

#include <cstdint>
#include <string>

#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Behaviour.h"

class AudioSource;
class AudioListener;
class AudioReverbZone;

// What the audio manager reads of the player settings (installed by the player layer; both false without it).
struct AudioPlayerSettingsQuery
{
    bool (*overrideIPodMusic)();
    bool (*prepareIOSForRecording)();
};
void SetAudioPlayerSettingsQuery(const AudioPlayerSettingsQuery* query);

// The audio subsystem's global manager (slot 3): owns the audio kit, the shared channel groups and the lists of
// live listeners, sources and reverb zones; pauses and resumes all sound; starts scheduled sources at their exact
// output sample; runs the kit once a frame.
class AudioManager : public GlobalGameManager
{
    VEXIL_DECLARE_OBJECT(AudioManager, GlobalGameManager, kClassAudioManager)
public:
    DECLARE_OBJECT_SERIALIZE()

    AudioManager(MemoryLabel label, ObjectCreationMode mode);
    ~AudioManager() override;
    void Awake(AwakeFromLoadMode mode) override;
    void Reset() override;

    static void InitializeClass();

    FMOD::System* GetSystem() const { return m_System; }
    FMOD::ChannelGroup* GetChannelGroup_FX_IgnoreVol() const { return m_FX_IgnoreVol; }
    FMOD::ChannelGroup* GetChannelGroup_FX_UseVol() const { return m_FX_UseVol; }
    FMOD::ChannelGroup* GetChannelGroup_NoFX_IgnoreVol() const { return m_NoFX_IgnoreVol; }
    FMOD::ChannelGroup* GetChannelGroup_NoFX_UseVol() const { return m_NoFX_UseVol; }

    void CloseSystem();
    void ReloadSystem();
    void SetPause(bool paused);
    bool GetPause() const { return m_IsPaused != 0; }
    void Update();
    void FixedUpdate();

    FMOD::Sound* CreateSound(const char* nameOrData, uint32_t mode, FMOD::CreateSoundExInfo* exinfo);
    FMOD::Channel* PlaySound(FMOD::Sound* sound, bool paused);
    void SetListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& forward,
                               const Vector3f& up);
    static int GetVelocityUpdateMode(GameObject& gameObject);

    void AddListener(ManagerListLink& node);
    void RemoveListener(ManagerListLink& node);
    AudioListener* GetListener();
    void ScheduleSource(AudioSource* source, double delay);
    void MoveSourceToList(AudioSource* source, bool paused);
    void RemoveSource(AudioSource* source);
    void AddReverbZone(ManagerListLink& node);
    void RemoveReverbZone(ManagerListLink& node);

    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume);
    float GetRolloffScale() const { return m_RolloffScale; }
    void SetRolloffScale(float scale);
    bool IsAudioDisabled() const { return m_DisableAudio; }
    int GetSpeakerMode() const { return m_DefaultSpeakerMode; }
    void SetSpeakerMode(int mode) { m_DefaultSpeakerMode = mode; }
    void SetDisableAudio(bool disable) { m_DisableAudio = disable; }
    void SetDSPBufferSize(int size) { m_DSPBufferSize = size; }
    int GetActiveSpeakerMode() const { return m_ActiveSpeakerMode; }
    uint64_t GetPausedSamples() const { return m_AccPausedTicks; }

    const std::string& GetLastError() const { return m_LastErrorText; }
    FMOD::RESULT GetLastErrorCode() const { return m_LastErrorCode; }
    // Stores the kit's text for the code as the last error.
    void SetLastError(FMOD::RESULT result);

    // The clock the kit mixes up to when it has no device (seconds; the time manager's real time by default).
    static void SetClockSource(double (*clock)());

private:
    friend bool AudioManagerInitFMOD(AudioManager& manager);
    friend bool AudioManagerInitOutput(AudioManager& manager);
    void ProcessScheduledSources();

    float m_Volume;
    float m_RolloffScale;
    float m_SpeedOfSound;
    float m_DopplerFactor;
    int m_DefaultSpeakerMode;
    int m_DSPBufferSize;
    bool m_DisableAudio;

    FMOD::System* m_System;
    FMOD::ChannelGroup* m_MasterGroup;
    FMOD::ChannelGroup* m_FX_IgnoreVol;
    FMOD::ChannelGroup* m_FX_UseVol;
    FMOD::ChannelGroup* m_NoFX_IgnoreVol;
    FMOD::ChannelGroup* m_NoFX_UseVol;
    float m_ActiveVolume;
    int m_ActiveSpeakerMode;
    unsigned int m_DriverCaps;
    int m_DriverSpeakerMode;
    uint8_t m_IsPaused;
    ManagerList m_Sources;
    ManagerList m_PausedSources;
    ManagerList m_Listeners;
    ManagerList m_ScheduledSources;
    ManagerList m_ReverbZones;
    std::string m_LastErrorText;
    FMOD::RESULT m_LastErrorCode;
    uint64_t m_PauseStartTicks;
    uint64_t m_AccPausedTicks;
};

AudioManager* GetAudioManagerPtr();
inline AudioManager* GetAudioManager()
{
    return GetAudioManagerPtr();
}
bool AudioManagerInitFMOD(AudioManager& manager);
bool AudioManagerInitOutput(AudioManager& manager);
// True for result 0; otherwise stores the error as the manager's last, logs message + the kit's text, false.
bool AudioCheckResult(FMOD::RESULT result, const char* message);
// Logs a failing kit call with the kit's text (no message for 0).
void AudioLogResult(FMOD::RESULT result, int instanceID = 0);
FMOD::RESULT AudioDeviceChangedCallback(FMOD::System* system, int type, void* data1, void* data2);

// The start-up declaration of every audio class (each declared once, its base first).
void DeclareAudioClasses();
// Declares the classes through the runtime-module table and installs the audio module interface.
void RegisterAudioModule();
// The class initialisation of the audio classes (message handlers, the manager's global callback) and the module.
void InitializeAudioClasses();
