#include "Runtime/Audio/AudioReverbZone.h"

#include <algorithm>

#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

VEXIL_IMPLEMENT_OBJECT(AudioReverbZone)
IMPLEMENT_OBJECT_SERIALIZE(AudioReverbZone)

namespace
{
template<class T>
void ClampInPlace(T& value, T low, T high)
{
    value = std::max(low, std::min(high, value));
}
} // namespace

AudioReverbZone::AudioReverbZone(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_RoomRolloffFactor(0), m_KitReverb(nullptr), m_Node(this)
{
    m_MinDistance = 10.0f;
    m_MaxDistance = 15.0f;
    m_ReverbPreset = 1;
    LoadPreset();
}

AudioReverbZone::~AudioReverbZone()
{
    ReleaseReverb();
    m_Node.Unlink();
}

template<class TransferFunction>
void AudioReverbZone::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_MinDistance, "m_MinDistance");
    transfer.Transfer(m_MaxDistance, "m_MaxDistance");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_Reflections, "m_Reflections");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_Reverb, "m_Reverb");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomRolloffFactor, "m_RoomRolloffFactor");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
}

void AudioReverbZone::LoadPreset()
{
    if (m_ReverbPreset < 0 || m_ReverbPreset >= kReverbPresetCount)
        return;
    const FMOD::ReverbProperties& p = GetReverbPreset(m_ReverbPreset);
    m_Room = p.room;
    m_RoomHF = p.roomHF;
    m_DecayTime = p.decayTime;
    m_DecayHFRatio = p.decayHFRatio;
    m_Reflections = p.reflections;
    m_ReflectionsDelay = p.reflectionsDelay;
    m_Reverb = p.reverb;
    m_ReverbDelay = p.reverbDelay;
    m_HFReference = p.hfReference;
    m_RoomRolloffFactor = 0;
    m_Diffusion = p.diffusion;
    m_Density = p.density;
    m_LFReference = p.lfReference;
    m_RoomLF = p.roomLF;
}

FMOD::ReverbProperties AudioReverbZone::GetReverbProperties(int preset) const
{
    if (preset >= 0 && preset < kReverbPresetCount)
        return GetReverbPreset(preset);
    FMOD::ReverbProperties r = {0,          -1,       1.0f,          m_Room,       m_RoomHF,     m_RoomLF,
                                m_DecayTime, m_DecayHFRatio, 1.0f, m_Reflections, m_ReflectionsDelay, m_Reverb,
                                m_ReverbDelay, 0.25f,  0.0f,          m_HFReference, m_LFReference, m_Diffusion,
                                m_Density,   0x33f};
    return r;
}

void AudioReverbZone::CreateReverb()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetSystem() == nullptr)
        return;
    if (m_KitReverb == nullptr)
    {
        const FMOD::RESULT result = manager->GetSystem()->createReverb(&m_KitReverb);
        if (result != FMOD::kOk)
        {
            ErrorStringObject(FMOD::ResultText(result), GetInstanceID());
            m_KitReverb = nullptr;
            return;
        }
    }
    m_KitReverb->setActive(true);
    ApplyReverb();
    manager->GetSystem()->update();
}

void AudioReverbZone::ApplyReverb()
{
    if (m_KitReverb == nullptr)
        return;
    Transform* transform = GetGameObjectPtr() ? GetGameObjectPtr()->QueryTransform() : nullptr;
    const Vector3f p = transform ? transform->GetPosition() : Vector3f(0, 0, 0);
    const FMOD::Vector position = {p.x, p.y, p.z};
    m_KitReverb->set3DAttributes(&position, m_MinDistance, m_MaxDistance);
    const FMOD::ReverbProperties properties = GetReverbProperties(m_ReverbPreset);
    m_KitReverb->setProperties(&properties);
}

void AudioReverbZone::Update()
{
    if (m_KitReverb == nullptr)
        return;
    Transform* transform = GetGameObjectPtr() ? GetGameObjectPtr()->QueryTransform() : nullptr;
    const Vector3f p = transform ? transform->GetPosition() : Vector3f(0, 0, 0);
    const FMOD::Vector position = {p.x, p.y, p.z};
    m_KitReverb->set3DAttributes(&position, m_MinDistance, m_MaxDistance);
}

void AudioReverbZone::ReleaseReverb()
{
    if (m_KitReverb != nullptr)
        m_KitReverb->release();
    m_KitReverb = nullptr;
}

void AudioReverbZone::AddToManager()
{
    CreateReverb();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddReverbZone(m_Node);
}

void AudioReverbZone::RemoveFromManager()
{
    if (m_KitReverb != nullptr)
        m_KitReverb->setActive(false);
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveReverbZone(m_Node);
    m_Node.Unlink();
}

void AudioReverbZone::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    LoadPreset();
    ApplyReverb();
}

void AudioReverbZone::Reset()
{
    Super::Reset();
    m_MinDistance = 10.0f;
    m_MaxDistance = 15.0f;
    m_ReverbPreset = 1;
    LoadPreset();
}

void AudioReverbZone::CheckConsistency()
{
    if (m_MinDistance < 0)
        m_MinDistance = 0;
    if (m_MaxDistance < m_MinDistance)
        m_MaxDistance = m_MinDistance;
    ClampInPlace(m_Room, -10000, 0);
    ClampInPlace(m_RoomHF, -10000, 0);
    ClampInPlace(m_DecayTime, 0.1f, 20.0f);
    ClampInPlace(m_DecayHFRatio, 0.1f, 2.0f);
    ClampInPlace(m_Reflections, -10000, 1000);
    ClampInPlace(m_ReflectionsDelay, 0.0f, 0.3f);
    ClampInPlace(m_Reverb, -10000, 2000);
    ClampInPlace(m_ReverbDelay, 0.0f, 0.1f);
    ClampInPlace(m_HFReference, 1000.0f, 20000.0f);
    ClampInPlace(m_RoomRolloffFactor, 0.0f, 10.0f);
    ClampInPlace(m_Diffusion, 0.0f, 100.0f);
    ClampInPlace(m_Density, 0.0f, 100.0f);
    ClampInPlace(m_LFReference, 20.0f, 1000.0f);
    ClampInPlace(m_RoomLF, -10000, 0);
}
