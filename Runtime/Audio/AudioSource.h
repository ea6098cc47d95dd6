#pragma once

#include <vector>

#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Behaviour.h"

class AudioClip;
class AudioCustomFilter;

// The common base of sources and listeners.
class AudioBehaviour : public Behaviour
{
    VEXIL_DECLARE_OBJECT(AudioBehaviour, Behaviour, kClassAudioBehaviour)
public:
    AudioBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) { SetEnabledInternal(true); }
};

// Plays clips at its game object's position: owns its main channel and one-shot channels and two channel groups
// ("Dry Group" and "Wet Group") through which its sound and its game object's filters flow.
class AudioSource : public AudioBehaviour
{
    VEXIL_DECLARE_OBJECT(AudioSource, AudioBehaviour, kClassAudioSource)
public:
    DECLARE_OBJECT_SERIALIZE()

    AudioSource(MemoryLabel label, ObjectCreationMode mode);
    ~AudioSource() override;
    void Awake(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    void Update() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    static void InitializeClass();

    // Playback.
    void Play(double delay = 0.0);
    void PlayOneShot(AudioClip& clip, float volumeScale = 1.0f);
    void Stop(bool stopOneShots);
    void Pause();
    bool IsPlaying() const;
    float GetTime() const;
    void SetTime(float seconds);
    AudioClip* GetAudioClip() const;
    void SetAudioClip(AudioClip* clip);
    void OnChannelLost(FMOD::Channel* channel);
    void SetupGroups();
    void ReleaseGroups();
    void ApplyFilters();
    std::vector<FMOD::DSP*> CollectFilterUnits(bool create);

    // Settings.
    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume);
    float GetPitch() const { return m_Pitch; }
    void SetPitch(float pitch);
    int GetPriority() const { return m_Priority; }
    void SetPriority(int priority);
    float GetMinDistance() const { return m_MinDistance; }
    void SetMinDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance);
    float GetPan() const { return m_Pan; }
    void SetPan(float pan);
    float GetDopplerLevel() const { return m_DopplerLevel; }
    void SetDopplerLevel(float level);
    bool GetLoop() const { return m_Loop; }
    void SetLoop(bool loop);
    bool GetMute() const { return m_Mute; }
    void SetMute(bool mute);
    int GetRolloffMode() const { return m_RolloffMode; }
    void SetRolloffMode(int mode) { m_RolloffMode = mode; }
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool play) { m_PlayOnAwake = play; }
    bool GetBypassEffects() const { return m_BypassEffects; }
    void SetBypassEffects(bool bypass) { m_BypassEffects = bypass; }
    bool GetBypassListenerEffects() const { return m_BypassListenerEffects; }
    void SetBypassListenerEffects(bool bypass) { m_BypassListenerEffects = bypass; }
    bool GetBypassReverbZones() const { return m_BypassReverbZones; }
    void SetBypassReverbZones(bool bypass) { m_BypassReverbZones = bypass; }
    bool GetIgnoreListenerVolume() const { return m_IgnoreListenerVolume; }
    void SetIgnoreListenerVolume(bool ignore) { m_IgnoreListenerVolume = ignore; }
    bool GetIgnoreListenerPause() const { return m_IgnoreListenerPause; }
    void SetIgnoreListenerPause(bool ignore) { m_IgnoreListenerPause = ignore; }
    AnimationCurve& GetCustomRolloffCurve() { return m_RolloffCustomCurve; }
    AnimationCurve& GetCustomPanLevelCurve() { return m_PanLevelCustomCurve; }
    AnimationCurve& GetCustomSpreadCurve() { return m_SpreadCustomCurve; }
    void ApplySettings();
    bool Update3D(FMOD::Channel* channel);

    // Manager interplay.
    FMOD::Channel* GetMainChannel() const { return m_Channel; }
    double GetScheduledDelay() const { return m_ScheduledDelay; }
    void SetScheduledDelay(double delay) { m_ScheduledDelay = delay; }
    bool HasStartDelay() const { return m_HasStartDelay; }
    void SetHasStartDelay(bool has) { m_HasStartDelay = has; }
    bool GetOwnPaused() const { return m_Paused; }
    ManagerListLink& GetListNode() { return m_Node; }
    ManagerListLink& GetScheduledNode() { return m_ScheduledNode; }
    void PauseForGlobalPause();
    void SetOneShotsPaused(bool paused);
    // Stops everything and releases the units, script filters and groups (the manager closes the kit).
    void CloseForSystemShutdown();
    // The played unit's filter stopped playing.
    void ForgetPlayedUnit();

    // The source a channel's user data names (a one-shot's tagged record address resolves to its source).
    static AudioSource* FromChannelUserData(void* userData);
    // The kit's 3D rolloff callback.
    friend float AudioRolloffCallback(FMOD::Channel* channel, float distance);

private:
    struct OneShot
    {
        FMOD::Channel* channel;
        AudioClip* clip;
        float volumeScale;
        AudioSource* source;
    };

    void StopMainAndPlayedUnit();
    void LeaveListsWhenSilent();
    bool GloballyPausedForMe() const;
    void ApplyChannelSettings(FMOD::Channel* channel, bool oneShot, float volumeScale);
    float EvaluateCurveAt(const AnimationCurve& curve, float u);

    int32_t m_AudioClip;
    bool m_PlayOnAwake;
    float m_Volume;
    float m_Pitch;
    bool m_Loop;
    bool m_Mute;
    int m_Priority;
    float m_DopplerLevel;
    float m_MinDistance;
    float m_MaxDistance;
    float m_Pan;
    int m_RolloffMode;
    bool m_BypassEffects;
    bool m_BypassListenerEffects;
    bool m_BypassReverbZones;
    AnimationCurve m_RolloffCustomCurve;
    AnimationCurve m_PanLevelCustomCurve;
    AnimationCurve m_SpreadCustomCurve;

    FMOD::Channel* m_Channel;
    std::vector<OneShot*> m_OneShots;
    FMOD::ChannelGroup* m_DryGroup;
    FMOD::ChannelGroup* m_WetGroup;
    FMOD::DSP* m_PlayedUnit;
    ManagerListLink m_Node;
    ManagerListLink m_ScheduledNode;
    double m_ScheduledDelay;
    bool m_HasStartDelay;
    bool m_Paused;
    unsigned int m_StartPosition;
    bool m_IgnoreListenerVolume;
    bool m_IgnoreListenerPause;
    int m_VelocityUpdateMode;
    Vector3f m_LastPosition;
};

float AudioRolloffCallback(FMOD::Channel* channel, float distance);
