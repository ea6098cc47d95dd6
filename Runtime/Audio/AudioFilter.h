#pragma once

#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Scene/Behaviour.h"

// Built-in filters: each owns one effect unit of the kit and keeps its parameters in serialized fields. The audio
// source or listener on the same game object puts the unit into its signal path.
class AudioFilter : public Behaviour
{
    VEXIL_DECLARE_OBJECT(AudioFilter, Behaviour, kClassAudioFilter)
public:
    DECLARE_OBJECT_SERIALIZE()

    AudioFilter(MemoryLabel label, ObjectCreationMode mode);
    ~AudioFilter() override;
    void Awake(AwakeFromLoadMode mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // Pushes the parameters into the unit when there is one.
    void Update() override {}

    FMOD::DSP* GetUnit();
    FMOD::DSP* GetUnitIfExists() const { return m_Unit; }
    void ReleaseUnit();

protected:
    void SetParameter(int index, float value);
    int m_UnitType;

private:
    FMOD::DSP* m_Unit;
};

class AudioLowPassFilter : public AudioFilter
{
    VEXIL_DECLARE_OBJECT(AudioLowPassFilter, AudioFilter, kClassAudioLowPassFilter)
public:
    DECLARE_OBJECT_SERIALIZE()
    AudioLowPassFilter(MemoryLabel label, ObjectCreationMode mode);
    void CheckConsistency() override;
    void Reset() override;
    void Update() override;

    float GetCutoffFrequency() const { return m_CutoffFrequency; }
    void SetCutoffFrequency(float value) { m_CutoffFrequency = value; }
    float GetLowpassResonanceQ() const { return m_LowpassResonanceQ; }
    void SetLowpassResonanceQ(float value) { m_LowpassResonanceQ = value; }
    AnimationCurve& GetCustomLowpassLevelCurve() { return m_LowpassLevelCustomCurve; }

private:
    float m_CutoffFrequency;
    float m_LowpassResonanceQ;
    AnimationCurve m_LowpassLevelCustomCurve;
};

class AudioHighPassFilter : public AudioFilter
{
    VEXIL_DECLARE_OBJECT(AudioHighPassFilter, AudioFilter, kClassAudioHighPassFilter)
public:
    DECLARE_OBJECT_SERIALIZE()
    AudioHighPassFilter(MemoryLabel label, ObjectCreationMode mode);
    void CheckConsistency() override;
    void Reset() override;
    void Update() override;
    float m_CutoffFrequency;
    float m_HighpassResonanceQ;
};

class AudioEchoFilter : public AudioFilter
{
    VEXIL_DECLARE_OBJECT(AudioEchoFilter, AudioFilter, kClassAudioEchoFilter)
public:
    DECLARE_OBJECT_SERIALIZE()
    AudioEchoFilter(MemoryLabel label, ObjectCreationMode mode);
    void CheckConsistency() override;
    void Reset() override;
    void Update() override;
    uint32_t m_Delay;
    float m_DecayRatio;
    float m_WetMix;
    float m_DryMix;
};

class AudioDistortionFilter : public AudioFilter
{
    VEXIL_DECLARE_OBJECT(AudioDistortionFilter, AudioFilter, kClassAudioDistortionFilter)
public:
    DECLARE_OBJECT_SERIALIZE()
    AudioDistortionFilter(MemoryLabel label, ObjectCreationMode mode);
    void CheckConsistency() override;
    void Reset() override;
    void Update() override;
    float m_DistortionLevel;
};

class AudioChorusFilter : public AudioFilter
{
    VEXIL_DECLARE_OBJECT(AudioChorusFilter, AudioFilter, kClassAudioChorusFilter)
public:
    DECLARE_OBJECT_SERIALIZE()
    AudioChorusFilter(MemoryLabel label, ObjectCreationMode mode);
    void CheckConsistency() override;
    void Reset() override;
    void Update() override;
    float m_DryMix;
    float m_WetMix1;
    float m_WetMix2;
    float m_WetMix3;
    float m_Delay;
    float m_Rate;
    float m_Depth;
};

// One row of the reverb preset table, in the kit's reverb property layout.
const FMOD::ReverbProperties& GetReverbPreset(int preset);
const int kReverbPresetCount = 27;

class AudioReverbFilter : public AudioFilter
{
    VEXIL_DECLARE_OBJECT(AudioReverbFilter, AudioFilter, kClassAudioReverbFilter)
public:
    DECLARE_OBJECT_SERIALIZE()
    AudioReverbFilter(MemoryLabel label, ObjectCreationMode mode);
    void CheckConsistency() override;
    void Reset() override;
    void Update() override;
    void ApplyPreset();

    float m_DryLevel;
    float m_Room;
    float m_RoomHF;
    float m_RoomRolloff;
    float m_DecayTime;
    float m_DecayHFRatio;
    float m_ReflectionsLevel;
    float m_ReverbLevel;
    float m_ReverbDelay;
    float m_Diffusion;
    float m_Density;
    float m_HFReference;
    float m_RoomLF;
    float m_LFReference;
    float m_ReflectionsDelay;
    int m_ReverbPreset;
};
