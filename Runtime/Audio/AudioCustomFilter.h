#pragma once

#include <atomic>

#include "Platform/AudioKit/AudioKit.h"

class AudioClip;
class AudioSource;
class Behaviour;

// A script behaviour whose class has the audio-filter method as an effect: a custom unit of the kit whose read
// callback hands each block to the script as a float array and takes the array back as the output.
class AudioCustomFilter
{
public:
    explicit AudioCustomFilter(Behaviour* behaviour);
    virtual ~AudioCustomFilter();

    FMOD::DSP* GetOrCreateUnit();
    FMOD::DSP* GetUnit() const { return m_Unit; }
    void Destroy();
    Behaviour* GetBehaviour() const { return m_Owner; }
    AudioSource* GetPlayer() const { return m_Player; }
    void SetPlayer(AudioSource* source) { m_Player = source; }
    bool IsInCallback() const { return m_InCallback.load(); }

    static FMOD::RESULT ReadCallback(FMOD::DSPState* state, float* in, float* out, unsigned int length,
                                     int inChannels, int outChannels);

private:
    void CreateUnit();

    FMOD::DSP* m_Unit;
    Behaviour* m_Owner;
    std::atomic<bool> m_InCallback;
    AudioSource* m_Player;
};

AudioCustomFilter* CreateAudioCustomFilterFor(Behaviour* behaviour);
void DeleteAudioCustomFilter(AudioCustomFilter* filter);
// The script filter a unit belongs to, or null for any other unit.
AudioCustomFilter* AsScriptFilter(FMOD::DSP* unit);

// How the audio module reaches scripts; installed by the scripting module. Every call is safe without hooks.
struct AudioScriptingHooks
{
    // The behaviour's script filter, created when create is set (only for a script with the audio-filter method on
    // an active game object); null otherwise.
    AudioCustomFilter* (*getFilter)(Behaviour& behaviour, bool create);
    // Deletes the behaviour's script filter.
    void (*destroyFilter)(Behaviour& behaviour);
    // Calls the behaviour's audio-filter method with count samples of input in a managed array and copies the array
    // into output; false (output untouched) without a managed object, or when the method threw (logged).
    bool (*invokeFilterRead)(Behaviour& behaviour, const float* input, float* output, int count, int channels);
    // Calls the clip's managed reader with a managed array of count floats and copies it into samples; false
    // (nothing copied) when it threw (logged).
    bool (*invokeClipRead)(AudioClip& clip, float* samples, int count);
    void (*invokeClipSetPosition)(AudioClip& clip, int position);
    // Frees the managed scratch arrays.
    void (*releaseScratchArrays)();
    // Every script behaviour gets or creates its filter unit; its bypass follows the behaviour's disabled state.
    void (*reapplyScriptFilters)();
};
void SetAudioScriptingHooks(const AudioScriptingHooks* hooks);

FMOD::DSP* GetScriptFilterUnit(Behaviour& behaviour, bool create);
void DestroyScriptFilterOf(Behaviour& behaviour);
bool InvokeClipReadCallback(AudioClip& clip, float* samples, int count);
void InvokeClipSetPositionCallback(AudioClip& clip, int position);
void ReleaseAudioScratchArrays();
void ReapplyScriptFilters();
