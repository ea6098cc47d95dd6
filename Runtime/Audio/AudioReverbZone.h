#pragma once

#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Scene/Behaviour.h"

// A spherical reverb in the scene: a 3D reverb of the kit centred on the game object, full inside the minimum
// distance and fading out towards the maximum distance.
class AudioReverbZone : public Behaviour
{
    VEXIL_DECLARE_OBJECT(AudioReverbZone, Behaviour, kClassAudioReverbZone)
public:
    DECLARE_OBJECT_SERIALIZE()

    AudioReverbZone(MemoryLabel label, ObjectCreationMode mode);
    ~AudioReverbZone() override;
    void Awake(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Update() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    void LoadPreset();
    FMOD::ReverbProperties GetReverbProperties(int preset) const;
    void CreateReverb();
    void ApplyReverb();
    void ReleaseReverb();
    FMOD::Reverb* GetReverb() const { return m_KitReverb; }

    float m_MinDistance;
    float m_MaxDistance;
    int m_ReverbPreset;
    int m_Room;
    int m_RoomHF;
    float m_DecayTime;
    float m_DecayHFRatio;
    int m_Reflections;
    float m_ReflectionsDelay;
    int m_Reverb;
    float m_ReverbDelay;
    float m_HFReference;
    float m_RoomRolloffFactor;
    float m_Diffusion;
    float m_Density;
    float m_LFReference;
    int m_RoomLF;

private:
    FMOD::Reverb* m_KitReverb;
    ManagerListLink m_Node;
};
