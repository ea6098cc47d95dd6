#include "Runtime/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

VEXIL_IMPLEMENT_ABSTRACT_OBJECT(AudioBehaviour)
VEXIL_IMPLEMENT_OBJECT(AudioSource)
IMPLEMENT_OBJECT_SERIALIZE(AudioSource)

namespace
{
void LogIfFailed(FMOD::RESULT result)
{
    if (result != FMOD::kOk)
        ErrorString(FMOD::ResultText(result));
}

float InverseDeltaTime()
{
    TimeManager* time = GetTimeManagerPtr();
    if (time == nullptr)
        return 0;
    const float dt = time->IsInFixedStep() ? time->GetFixedDeltaTime() : time->GetDeltaTime();
    return dt > 0 ? 1.0f / dt : 0.0f;
}

void SourceDidAddComponent(Object* receiver, int, MessageData&)
{
    static_cast<AudioSource*>(receiver)->ApplyFilters();
}
} // namespace

AudioSource::AudioSource(MemoryLabel label, ObjectCreationMode mode)
    : AudioBehaviour(label, mode), m_AudioClip(0), m_PlayOnAwake(true), m_Volume(1.0f), m_Pitch(1.0f), m_Loop(false),
      m_Mute(false), m_Priority(128), m_DopplerLevel(1.0f), m_MinDistance(1.0f), m_MaxDistance(500.0f), m_Pan(0.0f),
      m_RolloffMode(0), m_BypassEffects(false), m_BypassListenerEffects(false), m_BypassReverbZones(false),
      m_Channel(nullptr), m_DryGroup(nullptr), m_WetGroup(nullptr), m_PlayedUnit(nullptr), m_Node(this),
      m_ScheduledNode(this), m_ScheduledDelay(0), m_HasStartDelay(false), m_Paused(true), m_StartPosition(0),
      m_IgnoreListenerVolume(false), m_IgnoreListenerPause(false), m_VelocityUpdateMode(0),
      m_LastPosition(0, 0, 0)
{
    m_RolloffCustomCurve.AddKey(AnimationCurve::Keyframe(0, 1));
    m_RolloffCustomCurve.AddKey(AnimationCurve::Keyframe(1, 0));
    m_PanLevelCustomCurve.AddKey(AnimationCurve::Keyframe(0, 1));
    m_SpreadCustomCurve.AddKey(AnimationCurve::Keyframe(0, 0));
}

AudioSource::~AudioSource()
{
    // The game object may be going away with its other components: stop without visiting them.
    StopMainAndPlayedUnit();
    for (OneShot* shot : m_OneShots)
    {
        shot->channel->stop();
        VEXIL_DELETE(shot, kMemAudio);
    }
    m_OneShots.clear();
    ReleaseGroups();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveSource(this);
    m_Node.Unlink();
    m_ScheduledNode.Unlink();
}

void AudioSource::InitializeClass()
{
    AddClassMessageHandler(kClassAudioSource, kOnDidAddComponent, &SourceDidAddComponent, kClassComponent);
}

template<class TransferFunction>
void AudioSource::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.TransferPPtr(m_AudioClip, "PPtr<AudioClip>");
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake");
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(m_Loop, "Loop");
    transfer.Transfer(m_Mute, "Mute");
    transfer.Align();
    transfer.Transfer(m_Priority, "Priority");
    transfer.Transfer(m_DopplerLevel, "DopplerLevel");
    transfer.Transfer(m_MinDistance, "MinDistance");
    transfer.Transfer(m_MaxDistance, "MaxDistance");
    transfer.Transfer(m_Pan, "Pan2D");
    transfer.Transfer(m_RolloffMode, "rolloffMode");
    transfer.Transfer(m_BypassEffects, "BypassEffects");
    transfer.Transfer(m_BypassListenerEffects, "BypassListenerEffects");
    transfer.Transfer(m_BypassReverbZones, "BypassReverbZones");
    transfer.Align();
    transfer.Transfer(m_RolloffCustomCurve, "rolloffCustomCurve");
    transfer.Transfer(m_PanLevelCustomCurve, "panLevelCustomCurve");
    transfer.Transfer(m_SpreadCustomCurve, "spreadCustomCurve");
}

AudioClip* AudioSource::GetAudioClip() const
{
    return dynamic_pptr_cast<AudioClip>(ResolveObjectPPtr(m_AudioClip));
}

void AudioSource::SetAudioClip(AudioClip* clip)
{
    const int id = clip ? clip->GetInstanceID() : 0;
    if (id == m_AudioClip)
        return;
    Stop(true);
    m_AudioClip = id;
}

AudioSource* AudioSource::FromChannelUserData(void* userData)
{
    const uintptr_t bits = reinterpret_cast<uintptr_t>(userData);
    if (bits & 1u)
        return reinterpret_cast<OneShot*>(bits & ~uintptr_t(1))->source;
    return static_cast<AudioSource*>(userData);
}

bool AudioSource::GloballyPausedForMe() const
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr && manager->GetPause() && !m_IgnoreListenerPause;
}

// ---------------------------------------------------------------------------------------------------------------
// Groups and filters

std::vector<FMOD::DSP*> AudioSource::CollectFilterUnits(bool create)
{
    std::vector<FMOD::DSP*> units;
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr)
        return units;
    for (int i = 0; i < go->GetComponentCount(); ++i)
    {
        Component* component = go->GetComponentPtrAtIndex(i);
        if (component == nullptr)
            continue;
        FMOD::DSP* unit = nullptr;
        if (AudioFilter* filter = dynamic_pptr_cast<AudioFilter>(component))
            unit = filter->GetUnit();
        else if (component->IsDerivedFrom(kClassMonoBehaviour))
            unit = GetScriptFilterUnit(*static_cast<Behaviour*>(component), create);
        if (unit != nullptr)
            units.push_back(unit);
    }
    return units;
}

void AudioSource::SetupGroups()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetSystem() == nullptr || manager->GetChannelGroup_FX_UseVol() == nullptr)
        return;
    FMOD::System* system = manager->GetSystem();
    if (m_DryGroup == nullptr)
        LogIfFailed(system->createChannelGroup("Dry Group", &m_DryGroup));
    if (m_WetGroup == nullptr)
        LogIfFailed(system->createChannelGroup("Wet Group", &m_WetGroup));
    if (m_DryGroup == nullptr || m_WetGroup == nullptr)
        return;
    FMOD::ChannelGroup* target =
        m_BypassListenerEffects
            ? (m_IgnoreListenerVolume ? manager->GetChannelGroup_NoFX_IgnoreVol() : manager->GetChannelGroup_NoFX_UseVol())
            : (m_IgnoreListenerVolume ? manager->GetChannelGroup_FX_IgnoreVol() : manager->GetChannelGroup_FX_UseVol());
    FMOD::ChannelGroup* parent = nullptr;
    m_DryGroup->getParentGroup(&parent);
    if (m_BypassEffects)
    {
        if (parent != target)
            LogIfFailed(target->addGroup(m_DryGroup));
        FMOD::DSP* head = nullptr;
        if (m_WetGroup->getDSPHead(&head) == FMOD::kOk)
            LogIfFailed(head->disconnectAll(false, true));
    }
    else
    {
        if (parent != m_WetGroup)
            LogIfFailed(m_WetGroup->addGroup(m_DryGroup));
        LogIfFailed(target->addGroup(m_WetGroup));
    }
    FMOD::ReverbChannelProperties reverb = {0, m_BypassReverbZones ? -10000 : 0, 0, nullptr};
    if (m_Channel)
        m_Channel->setReverbProperties(&reverb);
    for (OneShot* shot : m_OneShots)
        shot->channel->setReverbProperties(&reverb);
}

void AudioSource::ReleaseGroups()
{
    if (m_DryGroup)
        LogIfFailed(m_DryGroup->release());
    if (m_WetGroup)
        LogIfFailed(m_WetGroup->release());
    m_DryGroup = nullptr;
    m_WetGroup = nullptr;
}

void AudioSource::ApplyFilters()
{
    if (m_WetGroup == nullptr)
        return;
    for (FMOD::DSP* unit : CollectFilterUnits(true))
    {
        if (unit == m_PlayedUnit)
            continue;
        LogIfFailed(unit->remove());
        LogIfFailed(m_WetGroup->addDSP(unit, nullptr));
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Playback

void AudioSource::Play(double delay)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->IsAudioDisabled())
        return;
    GameObject* go = GetGameObjectPtr();
    if (!GetEnabled() || go == nullptr || !IsGameObjectActive(*go))
    {
        WarningStringObject("Can not play a disabled audio source", GetInstanceID());
        return;
    }
    if (manager->GetSystem() == nullptr || manager->GetChannelGroup_FX_UseVol() == nullptr)
        return;
    SetupGroups();
    AudioClip* clip = GetAudioClip();
    if (clip != nullptr && !clip->ReadyToPlay())
        return;
    if (m_Channel != nullptr)
    {
        m_Channel->setChannelGroup(m_DryGroup);
        bool paused = false;
        if (m_Channel->getPaused(&paused) == FMOD::kOk && paused)
        {
            ApplySettings();
            const bool globally = GloballyPausedForMe();
            m_Channel->setPaused(globally);
            manager->MoveSourceToList(this, globally);
            return;
        }
        Stop(false);
    }
    if (clip != nullptr)
        m_Channel = clip->PlayClip(this);
    else
    {
        std::vector<FMOD::DSP*> units = CollectFilterUnits(true);
        if (!units.empty())
        {
            void* userData = nullptr;
            units[0]->getUserData(&userData);
            AudioCustomFilter* filter = AsScriptFilter(units[0]);
            if (filter != nullptr)
            {
                filter->SetPlayer(this);
                m_PlayedUnit = units[0];
                m_PlayedUnit->remove();
                FMOD::Channel* channel = nullptr;
                if (manager->GetSystem()->playDSP(-1, m_PlayedUnit, true, &channel) == FMOD::kOk)
                    m_Channel = channel;
                if (m_Channel)
                    m_Channel->setMode(FMOD::kMode3D);
            }
            else
            {
                char text[512];
                std::snprintf(text, sizeof(text),
                              "Only custom filters can be played. Please add a custom filter or an audioclip to the "
                              "audiosource (%s).",
                              go->GetName());
                WarningStringObject(text, GetInstanceID());
            }
        }
    }
    if (m_Channel == nullptr)
        return;
    m_Channel->setChannelGroup(m_DryGroup);
    ApplyFilters();
    m_Channel->setUserData(this);
    ApplySettings();
    Update3D(m_Channel);
    m_Channel->setPosition(m_StartPosition, FMOD::kTimeUnitPCM);
    manager->ScheduleSource(this, delay);
    m_Paused = false;
    const bool globally = GloballyPausedForMe();
    m_Channel->setPaused(globally);
    manager->MoveSourceToList(this, globally);
}

void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->IsAudioDisabled())
        return;
    GameObject* go = GetGameObjectPtr();
    if (!GetEnabled() || go == nullptr || !IsGameObjectActive(*go))
    {
        WarningStringObject("Can not play a disabled audio source", GetInstanceID());
        return;
    }
    SetupGroups();
    OneShot* shot = VEXIL_NEW(OneShot, kMemAudio)();
    shot->channel = clip.PlayClip(this);
    shot->clip = &clip;
    shot->volumeScale = volumeScale;
    shot->source = this;
    ApplyFilters();
    if (shot->channel == nullptr)
    {
        VEXIL_DELETE(shot, kMemAudio);
        return;
    }
    shot->channel->setUserData(reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(shot) | 1u));
    shot->channel->setChannelGroup(m_DryGroup);
    const Vector3f p = go->QueryTransform() ? go->QueryTransform()->GetPosition() : Vector3f(0, 0, 0);
    const FMOD::Vector position = {p.x, p.y, p.z};
    shot->channel->set3DAttributes(&position, nullptr);
    m_OneShots.push_back(shot);
    ApplySettings();
    const bool globally = GloballyPausedForMe();
    shot->channel->setPaused(globally);
    manager->MoveSourceToList(this, globally);
}

void AudioSource::StopMainAndPlayedUnit()
{
    m_HasStartDelay = false;
    if (m_Channel)
        m_Channel->stop();
    m_Channel = nullptr;
    if (m_PlayedUnit)
    {
        m_PlayedUnit->remove();
        if (AudioCustomFilter* filter = AsScriptFilter(m_PlayedUnit))
            filter->SetPlayer(nullptr);
        m_PlayedUnit = nullptr;
    }
}

void AudioSource::ForgetPlayedUnit()
{
    m_PlayedUnit = nullptr;
}

void AudioSource::LeaveListsWhenSilent()
{
    if (!m_OneShots.empty())
        return;
    for (FMOD::DSP* unit : CollectFilterUnits(false))
        LogIfFailed(unit->remove());
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveSource(this);
}

void AudioSource::Stop(bool stopOneShots)
{
    StopMainAndPlayedUnit();
    if (stopOneShots)
    {
        for (OneShot* shot : m_OneShots)
        {
            shot->channel->stop();
            VEXIL_DELETE(shot, kMemAudio);
        }
        m_OneShots.clear();
    }
    LeaveListsWhenSilent();
}

void AudioSource::Pause()
{
    m_Paused = true;
    if (m_Channel)
        m_Channel->setPaused(true);
}

void AudioSource::PauseForGlobalPause()
{
    m_Paused = true;
    if (m_Channel)
        m_Channel->setPaused(true);
}

void AudioSource::SetOneShotsPaused(bool paused)
{
    for (OneShot* shot : m_OneShots)
        shot->channel->setPaused(paused);
}

bool AudioSource::IsPlaying() const
{
    if (m_Channel == nullptr)
        return false;
    bool paused = false;
    if (m_Channel->getPaused(&paused) != FMOD::kOk)
        return false;
    if (!m_Paused)
        return true;
    bool playing = false;
    return m_Channel->isPlaying(&playing) == FMOD::kOk && playing && !paused;
}

float AudioSource::GetTime() const
{
    if (m_Channel)
    {
        unsigned int ms = 0;
        m_Channel->getPosition(&ms, FMOD::kTimeUnitMs);
        return (float)ms / 1000.0f;
    }
    AudioClip* clip = GetAudioClip();
    if (clip && clip->GetFrequency() > 0)
        return (float)m_StartPosition / (float)clip->GetFrequency();
    return 0;
}

void AudioSource::SetTime(float seconds)
{
    if (m_Channel)
        m_Channel->setPosition((unsigned)(seconds * 1000.0f), FMOD::kTimeUnitMs);
    AudioClip* clip = GetAudioClip();
    m_StartPosition = clip ? (unsigned)(seconds * (float)clip->GetFrequency()) : 0;
}

void AudioSource::OnChannelLost(FMOD::Channel* channel)
{
    if (channel == m_Channel)
        StopMainAndPlayedUnit();
    else
    {
        for (size_t i = 0; i < m_OneShots.size(); ++i)
            if (m_OneShots[i]->channel == channel)
            {
                channel->stop();
                VEXIL_DELETE(m_OneShots[i], kMemAudio);
                m_OneShots.erase(m_OneShots.begin() + (ptrdiff_t)i);
                break;
            }
    }
    if (m_Channel == nullptr && m_OneShots.empty())
        LeaveListsWhenSilent();
}

void AudioSource::CloseForSystemShutdown()
{
    Stop(true);
    GameObject* go = GetGameObjectPtr();
    if (go != nullptr)
        for (int i = 0; i < go->GetComponentCount(); ++i)
        {
            Component* component = go->GetComponentPtrAtIndex(i);
            if (AudioFilter* filter = dynamic_pptr_cast<AudioFilter>(component))
                filter->ReleaseUnit();
            else if (component != nullptr && component->IsDerivedFrom(kClassMonoBehaviour))
                DestroyScriptFilterOf(*static_cast<Behaviour*>(component));
        }
    ReleaseGroups();
}

// ---------------------------------------------------------------------------------------------------------------
// Life cycle

void AudioSource::Awake(AwakeFromLoadMode mode)
{
    GameObject* go = GetGameObjectPtr();
    const bool active = go != nullptr && IsGameObjectActive(*go);
    if (active)
        SetupGroups();
    ApplySettings();
    if (active && (mode & (1 | 4 | 8)) != 0 && go->QueryTransform() != nullptr)
        m_LastPosition = go->QueryTransform()->GetPosition();
    Super::Awake(mode);
}

void AudioSource::AddToManager()
{
    GameObject* go = GetGameObjectPtr();
    if (m_PlayOnAwake && IsPlayMode() && !IsPlaying() && go != nullptr && IsGameObjectActive(*go) && GetEnabled())
        Play(0);
}

void AudioSource::RemoveFromManager()
{
    Stop(true);
}

void AudioSource::Deactivate(DeactivateOperation operation)
{
    if (operation != kWillUnloadSceneDeactivate)
    {
        Super::Deactivate(operation);
        ReleaseGroups();
    }
}

void AudioSource::Update()
{
    if (m_VelocityUpdateMode == 0 && GetGameObjectPtr() != nullptr)
        m_VelocityUpdateMode = AudioManager::GetVelocityUpdateMode(*GetGameObjectPtr());
    if (m_VelocityUpdateMode != 2)
        return;
    GameObject* go = GetGameObjectPtr();
    if (!GetEnabled() || go == nullptr || !IsGameObjectActive(*go))
        return;
    for (size_t i = 0; i < m_OneShots.size();)
    {
        bool playing = false;
        if (m_OneShots[i]->channel->isPlaying(&playing) == FMOD::kOk && playing && Update3D(m_OneShots[i]->channel))
        {
            ++i;
            continue;
        }
        m_OneShots[i]->channel->stop();
        VEXIL_DELETE(m_OneShots[i], kMemAudio);
        m_OneShots.erase(m_OneShots.begin() + (ptrdiff_t)i);
    }
    if (m_Channel)
    {
        bool paused = false;
        if (m_Channel->getPaused(&paused) == FMOD::kInvalidHandle)
        {
            m_HasStartDelay = false;
            m_Channel = nullptr;
        }
        else if (!paused)
            Update3D(m_Channel);
    }
}

void AudioSource::FixedUpdate()
{
    if (m_VelocityUpdateMode == 0 && GetGameObjectPtr() != nullptr)
        m_VelocityUpdateMode = AudioManager::GetVelocityUpdateMode(*GetGameObjectPtr());
    if (m_VelocityUpdateMode != 1)
        return;
    // The same work as a frame update, on the fixed step.
    const int mode = m_VelocityUpdateMode;
    m_VelocityUpdateMode = 2;
    Update();
    m_VelocityUpdateMode = mode;
}

// ---------------------------------------------------------------------------------------------------------------
// Settings

void AudioSource::ApplyChannelSettings(FMOD::Channel* channel, bool oneShot, float volumeScale)
{
    channel->set3DDopplerLevel(m_DopplerLevel);
    FMOD::Sound* sound = nullptr;
    if ((oneShot || GetAudioClip() != nullptr) && channel->getCurrentSound(&sound) == FMOD::kOk && sound != nullptr)
    {
        float frequency = 0;
        sound->getDefaults(&frequency, nullptr, nullptr, nullptr);
        channel->setFrequency(m_Pitch * frequency);
    }
    channel->setPriority(m_Priority);
    channel->set3DMinMaxDistance(m_MinDistance, m_MaxDistance);
    channel->setPan(m_Pan);
    channel->setVolume(oneShot ? m_Volume * volumeScale : m_Volume);
    channel->setMode(oneShot || !m_Loop ? FMOD::kModeLoopOff : FMOD::kModeLoopNormal);
    channel->setMute(m_Mute);
}

void AudioSource::ApplySettings()
{
    SetupGroups();
    if (m_Channel)
    {
        ApplyChannelSettings(m_Channel, false, 1.0f);
        if (AudioClip* clip = GetAudioClip())
            m_Channel->setMode(clip->Is3D() ? FMOD::kMode3D : FMOD::kMode2D);
    }
    for (OneShot* shot : m_OneShots)
        ApplyChannelSettings(shot->channel, true, shot->volumeScale);
}

void AudioSource::SetVolume(float volume)
{
    m_Volume = std::max(0.0f, std::min(1.0f, volume));
    if (!(m_Volume == m_Volume))
        m_Volume = 0;
    if (m_Channel)
        m_Channel->setVolume(m_Volume);
    for (OneShot* shot : m_OneShots)
        shot->channel->setVolume(m_Volume * shot->volumeScale);
}

void AudioSource::SetPitch(float pitch)
{
    if (std::isinf(pitch))
    {
        ErrorString("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!");
        return;
    }
    if (std::isnan(pitch))
    {
        ErrorString("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!");
        return;
    }
    m_Pitch = pitch;
    auto apply = [pitch](FMOD::Channel* channel) {
        FMOD::Sound* sound = nullptr;
        if (channel->getCurrentSound(&sound) == FMOD::kOk && sound != nullptr)
        {
            float frequency = 0;
            sound->getDefaults(&frequency, nullptr, nullptr, nullptr);
            channel->setFrequency(pitch * frequency);
        }
    };
    for (OneShot* shot : m_OneShots)
        apply(shot->channel);
    if (m_Channel && GetAudioClip() != nullptr)
        apply(m_Channel);
}

void AudioSource::SetPriority(int priority)
{
    m_Priority = std::max(0, std::min(255, priority));
    if (m_Channel)
        m_Channel->setPriority(m_Priority);
    for (OneShot* shot : m_OneShots)
        shot->channel->setPriority(m_Priority);
}

void AudioSource::SetMinDistance(float distance)
{
    m_MinDistance = distance > 0 ? distance : 0.0f;
    if (m_Channel)
        m_Channel->set3DMinMaxDistance(m_MinDistance, m_MaxDistance);
    for (OneShot* shot : m_OneShots)
        shot->channel->set3DMinMaxDistance(m_MinDistance, m_MaxDistance);
}

void AudioSource::SetMaxDistance(float distance)
{
    m_MaxDistance = std::max(distance, m_MinDistance);
    if (m_Channel)
        m_Channel->set3DMinMaxDistance(m_MinDistance, m_MaxDistance);
    for (OneShot* shot : m_OneShots)
        shot->channel->set3DMinMaxDistance(m_MinDistance, m_MaxDistance);
}

void AudioSource::SetPan(float pan)
{
    m_Pan = std::max(-1.0f, std::min(1.0f, pan));
    if (m_Channel)
        m_Channel->setPan(m_Pan);
    for (OneShot* shot : m_OneShots)
        shot->channel->setPan(m_Pan);
}

void AudioSource::SetDopplerLevel(float level)
{
    m_DopplerLevel = std::max(0.0f, std::min(5.0f, level));
    if (m_Channel)
        m_Channel->set3DDopplerLevel(m_DopplerLevel);
    for (OneShot* shot : m_OneShots)
        shot->channel->set3DDopplerLevel(m_DopplerLevel);
}

void AudioSource::SetLoop(bool loop)
{
    m_Loop = loop;
    if (m_Channel)
        m_Channel->setMode(loop ? FMOD::kModeLoopNormal : FMOD::kModeLoopOff);
    for (OneShot* shot : m_OneShots)
        shot->channel->setMode(FMOD::kModeLoopOff);
}

void AudioSource::SetMute(bool mute)
{
    m_Mute = mute;
    if (m_Channel)
        m_Channel->setMute(mute);
    for (OneShot* shot : m_OneShots)
        shot->channel->setMute(mute);
}

float AudioSource::EvaluateCurveAt(const AnimationCurve& curve, float u)
{
    const int count = curve.GetKeyCount();
    if (count == 0)
        return 0;
    if (count == 1)
        return curve.GetKey(0).value;
    const float t = std::max(curve.GetKey(0).time, std::min(curve.GetKey(count - 1).time, u));
    return const_cast<AnimationCurve&>(curve).Evaluate(t);
}

bool AudioSource::Update3D(FMOD::Channel* channel)
{
    bool playing = false;
    if (channel->isPlaying(&playing) == FMOD::kInvalidHandle)
        return false;
    GameObject* go = GetGameObjectPtr();
    Transform* transform = go ? go->QueryTransform() : nullptr;
    const Vector3f p = transform ? transform->GetPosition() : Vector3f(0, 0, 0);
    // Without the physics module's rigid-body velocity the velocity is the position difference over the step.
    const Vector3f velocity = (p - m_LastPosition) * InverseDeltaTime();
    const FMOD::Vector position = {p.x, p.y, p.z}, v = {velocity.x, velocity.y, velocity.z};
    channel->set3DAttributes(&position, &v);
    AudioManager* manager = GetAudioManagerPtr();
    if (AudioListener* listener = manager ? manager->GetListener() : nullptr)
    {
        const float distance = Magnitude(p - listener->GetLastPosition());
        const float u = m_MaxDistance != 0 ? distance / m_MaxDistance : 0.0f;
        channel->set3DPanLevel(EvaluateCurveAt(m_PanLevelCustomCurve, u));
        if (GetAudioClip() != nullptr)
            channel->set3DSpread(EvaluateCurveAt(m_SpreadCustomCurve, u) * 360.0f);
        if (go != nullptr)
            if (AudioLowPassFilter* lowPass =
                    static_cast<AudioLowPassFilter*>(go->FindComponentByClass(kClassAudioLowPassFilter)))
            {
                AnimationCurve& curve = lowPass->GetCustomLowpassLevelCurve();
                if (curve.GetKeyCount() > 1)
                {
                    const float c = EvaluateCurveAt(curve, u);
                    lowPass->SetCutoffFrequency(c * -21990.0f + 22000.0f);
                    lowPass->Update();
                }
            }
    }
    m_LastPosition = p;
    return true;
}

float AudioRolloffCallback(FMOD::Channel* channel, float distance)
{
    void* userData = nullptr;
    if (channel == nullptr || channel->getUserData(&userData) != FMOD::kOk || userData == nullptr)
        return 0;
    AudioSource* source = AudioSource::FromChannelUserData(userData);
    const float minimum = source->m_MinDistance, maximum = source->m_MaxDistance;
    AudioManager* manager = GetAudioManagerPtr();
    const float scale = manager ? manager->GetRolloffScale() : 1.0f;
    float gain;
    switch (source->m_RolloffMode)
    {
    case 0:
    {
        float x = distance;
        if (distance > minimum && scale != 1.0f)
            x = minimum + (distance - minimum) * scale;
        gain = minimum / std::max(x, 0.000001f);
        break;
    }
    case 1: gain = maximum - minimum > 0 ? (maximum - distance) / (maximum - minimum) : 1.0f; break;
    case 2: gain = maximum > 0 ? source->m_RolloffCustomCurve.Evaluate(distance / maximum) : 1.0f; break;
    default: gain = 1.0f; break;
    }
    return std::max(0.0f, std::min(1.0f, gain));
}

void AudioSource::CheckConsistency()
{
    m_Volume = std::max(0.0f, std::min(1.0f, m_Volume));
    m_Priority = std::max(0, std::min(255, m_Priority));
    m_Pitch = std::max(-3.0f, std::min(3.0f, m_Pitch));
    m_DopplerLevel = std::max(0.0f, std::min(5.0f, m_DopplerLevel));
    m_MinDistance = m_MinDistance < 0 ? 0.0f : m_MinDistance;
    if (m_MaxDistance < m_MinDistance + 0.000001f)
        m_MaxDistance = m_MinDistance + 0.000001f;
    struct CurveDefault
    {
        AnimationCurve* curve;
        std::vector<AnimationCurve::Keyframe> keys;
    };
    CurveDefault curves[] = {
        {&m_RolloffCustomCurve, {AnimationCurve::Keyframe(0, 1), AnimationCurve::Keyframe(1, 0)}},
        {&m_PanLevelCustomCurve, {AnimationCurve::Keyframe(0, 1)}},
        {&m_SpreadCustomCurve, {AnimationCurve::Keyframe(0, 0)}},
    };
    for (CurveDefault& entry : curves)
    {
        if (entry.curve->GetKeyCount() == 0)
            entry.curve->Assign(entry.keys.data(), entry.keys.data() + entry.keys.size());
        else if (entry.curve->GetKeyCount() == 1)
        {
            AnimationCurve::Keyframe key = entry.curve->GetKey(0);
            key.value = std::max(0.0f, std::min(1.0f, key.value));
            entry.curve->Assign(&key, &key + 1);
        }
    }
}

void AudioSource::Reset()
{
    Super::Reset();
    m_Volume = 1.0f;
    m_Pitch = 1.0f;
    m_Priority = 128;
    m_PlayOnAwake = true;
    m_Loop = m_Mute = m_BypassEffects = m_BypassListenerEffects = m_BypassReverbZones = false;
    m_Pan = 0;
    m_DopplerLevel = 1.0f;
    m_MinDistance = 1.0f;
    m_MaxDistance = 500.0f;
    m_RolloffMode = 0;
    m_IgnoreListenerVolume = m_IgnoreListenerPause = false;
    m_RolloffCustomCurve.Assign(nullptr, nullptr);
    m_PanLevelCustomCurve.Assign(nullptr, nullptr);
    m_SpreadCustomCurve.Assign(nullptr, nullptr);
    CheckConsistency();
}
