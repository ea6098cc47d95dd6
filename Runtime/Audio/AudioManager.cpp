#include "Runtime/Audio/AudioManager.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/LogAssert.h"

VEXIL_IMPLEMENT_OBJECT(AudioManager)
IMPLEMENT_OBJECT_SERIALIZE(AudioManager)

namespace
{
const AudioPlayerSettingsQuery* gPlayerSettings = nullptr;
double (*gClockSource)() = nullptr;

double KitClock(void*)
{
    if (gClockSource != nullptr)
        return gClockSource();
    return GetTimeManagerRealtime();
}

void* KitAlloc(unsigned int size, unsigned int)
{
    return VEXIL_MALLOC_ALIGNED(kMemFMOD, size, 16);
}
void* KitRealloc(void* ptr, unsigned int size, unsigned int)
{
    return VEXIL_REALLOC_ALIGNED(kMemFMOD, ptr, size, 16);
}
void KitFree(void* ptr, unsigned int)
{
    VEXIL_FREE(kMemFMOD, ptr);
}

template<class T>
T* OwnerOf(ManagerListLink* node)
{
    return static_cast<T*>(node->GetOwner());
}

template<class T, class F>
void ForEachInList(ManagerList& list, F f)
{
    // Entries may leave the list while it is walked: collect first.
    std::vector<T*> owners;
    for (ManagerListLink* node = list.Front(); node != nullptr; node = list.NextOf(node))
        owners.push_back(OwnerOf<T>(node));
    for (T* owner : owners)
        f(*owner);
}

template<class T, class F>
void ForEachLoaded(int classID, F f)
{
    std::vector<Object*> objects;
    Object::FindAllDerivedObjectPtrs(classID, objects, false);
    for (Object* object : objects)
        f(*static_cast<T*>(object));
}

} // namespace

void SetAudioPlayerSettingsQuery(const AudioPlayerSettingsQuery* query)
{
    gPlayerSettings = query;
}

void AudioManager::SetClockSource(double (*clock)())
{
    gClockSource = clock;
}

AudioManager* GetAudioManagerPtr()
{
    return static_cast<AudioManager*>(ManagerSlot(kAudioManager));
}

AudioManager::AudioManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Volume(1.0f), m_RolloffScale(1.0f), m_SpeedOfSound(347.0f),
      m_DopplerFactor(1.0f), m_DefaultSpeakerMode(2), m_DSPBufferSize(0), m_DisableAudio(false), m_System(nullptr),
      m_MasterGroup(nullptr), m_FX_IgnoreVol(nullptr), m_FX_UseVol(nullptr), m_NoFX_IgnoreVol(nullptr),
      m_NoFX_UseVol(nullptr), m_ActiveVolume(1.0f), m_ActiveSpeakerMode(0), m_DriverCaps(0), m_DriverSpeakerMode(2),
      m_IsPaused(0), m_LastErrorCode(FMOD::kOk), m_PauseStartTicks(0), m_AccPausedTicks(0)
{
}

AudioManager::~AudioManager()
{
    CloseSystem();
    if (m_System != nullptr)
    {
        m_System->release();
        m_System = nullptr;
    }
    m_Sources.Clear();
    m_PausedSources.Clear();
    m_Listeners.Clear();
    m_ScheduledSources.Clear();
    m_ReverbZones.Clear();
}

void AudioManager::Reset()
{
    m_Volume = 1.0f;
    m_RolloffScale = 1.0f;
    m_SpeedOfSound = 347.0f;
    m_DopplerFactor = 1.0f;
    m_DefaultSpeakerMode = 2;
    m_DSPBufferSize = 0;
    m_DisableAudio = false;
}

template<class TransferFunction>
void AudioManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    transfer.Transfer(m_SpeedOfSound, "m_SpeedOfSound");
    transfer.Transfer(m_DopplerFactor, "Doppler Factor");
    transfer.Transfer(m_DefaultSpeakerMode, "Default Speaker Mode");
    transfer.Transfer(m_DSPBufferSize, "m_DSPBufferSize");
    transfer.Transfer(m_DisableAudio, "m_DisableAudio");
    transfer.Align();
}

void AudioManager::SetLastError(FMOD::RESULT result)
{
    m_LastErrorCode = result;
    m_LastErrorText = FMOD::ResultText(result);
}

bool AudioCheckResult(FMOD::RESULT result, const char* message)
{
    if (result == FMOD::kOk)
        return true;
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetLastError(result);
    ErrorString(std::string(message) + FMOD::ResultText(result));
    return false;
}

void AudioLogResult(FMOD::RESULT result, int instanceID)
{
    if (result != FMOD::kOk)
        ErrorStringObject(FMOD::ResultText(result), instanceID);
}

bool AudioManagerInitOutput(AudioManager& m)
{
    FMOD::System* system = m.m_System;
    int drivers = 0;
    if (!AudioCheckResult(system->getNumDrivers(&drivers), "FMOD failed to get number of drivers ... "))
        return false;
    if (drivers == 0 || m.m_DisableAudio)
        if (!AudioCheckResult(system->setOutput(FMOD::kOutputNoSound), "FMOD failed to initialize nosound device ... "))
            return false;
    int driver = 0;
    system->getDriver(&driver);
    if (!AudioCheckResult(system->getDriverCaps(driver, &m.m_DriverCaps, nullptr, nullptr, &m.m_DriverSpeakerMode),
                          "FMOD failed to get driver capabilities ... "))
        return false;
    int speakerMode = m.m_DefaultSpeakerMode;
    if (m.m_DriverSpeakerMode < speakerMode && speakerMode != 7)
        speakerMode = m.m_DriverSpeakerMode;
    if (system->setSpeakerMode(speakerMode) != FMOD::kOk)
    {
        ErrorString("FMOD could not set speaker mode to the one specified in the project settings. Falling back to "
                    "stereo.");
        if (!AudioCheckResult(system->setSpeakerMode(2), "FMOD failed to set speaker mode ... "))
            return false;
    }
    const bool profiling = HasArgument("fmodprofiler");
    struct DriverData
    {
        int32_t category;
        bool first;
        bool second;
    } data;
    const bool overrideIPod = gPlayerSettings && gPlayerSettings->overrideIPodMusic && gPlayerSettings->overrideIPodMusic();
    const bool recording =
        gPlayerSettings && gPlayerSettings->prepareIOSForRecording && gPlayerSettings->prepareIOSForRecording();
    data.category = recording ? 4 : overrideIPod ? 2 : 1;
    data.first = false;
    data.second = !overrideIPod;
    if (m.m_DSPBufferSize != 0)
        if (!AudioCheckResult(system->setDSPBufferSize((unsigned)m.m_DSPBufferSize, 4),
                              "FMOD failed to set DSP Buffer size ... "))
            return false;
    return AudioCheckResult(system->init(100, profiling ? 0x20 : 0, &data), "FMOD failed to initialize ... ");
}

bool AudioManagerInitFMOD(AudioManager& m)
{
    const std::string level = GetFirstArgumentValue("fmoddebuglevel");
    FMOD::Debug_SetLevel(level.empty() ? 0 : std::atoi(level.c_str()));
    if (m.m_System == nullptr)
    {
        FMOD::Memory_Initialize(nullptr, 0, &KitAlloc, &KitRealloc, &KitFree, 0xFFFFFFFFu);
        if (!AudioCheckResult(FMOD::System_Create(&m.m_System), "FMOD failed to initialize ... "))
            return false;
    }
    if (!AudioManagerInitOutput(m))
        return false;
    FMOD::System* system = m.m_System;
    system->setClockSource(&KitClock, nullptr);
    if (!AudioCheckResult(system->setStreamBufferSize(64000, FMOD::kTimeUnitRawBytes), "FMOD failed to initialize ... "))
        return false;
    if (!AudioCheckResult(system->setCallback(&AudioDeviceChangedCallback), "FMOD failed to setup system callbacks ... "))
        return false;
    if (!AudioCheckResult(system->set3DRolloffCallback(&AudioRolloffCallback), "FMOD failed to setup channel callbacks ... "))
        return false;
    const char* groupError = "FMOD failed to setup channel groups ... ";
    if (!AudioCheckResult(system->getMasterChannelGroup(&m.m_MasterGroup), groupError) ||
        !AudioCheckResult(system->createChannelGroup("FX_IgnoreVol", &m.m_FX_IgnoreVol), groupError) ||
        !AudioCheckResult(system->createChannelGroup("FX_UseVol", &m.m_FX_UseVol), groupError) ||
        !AudioCheckResult(system->createChannelGroup("NoFX_IgnoreVol", &m.m_NoFX_IgnoreVol), groupError) ||
        !AudioCheckResult(system->createChannelGroup("NoFX_UseVol", &m.m_NoFX_UseVol), groupError) ||
        !AudioCheckResult(m.m_MasterGroup->addGroup(m.m_FX_IgnoreVol), groupError) ||
        !AudioCheckResult(m.m_FX_IgnoreVol->addGroup(m.m_FX_UseVol), groupError) ||
        !AudioCheckResult(m.m_MasterGroup->addGroup(m.m_NoFX_IgnoreVol), groupError) ||
        !AudioCheckResult(m.m_NoFX_IgnoreVol->addGroup(m.m_NoFX_UseVol), groupError))
        return false;
    m.m_ActiveSpeakerMode = m.m_DefaultSpeakerMode;
    return true;
}

FMOD::RESULT AudioDeviceChangedCallback(FMOD::System* system, int type, void*, void*)
{
    if (type != FMOD::kSystemCallbackDeviceListChanged)
        return FMOD::kOk;
    int drivers = 0;
    FMOD::RESULT result = system->getNumDrivers(&drivers);
    if (result != FMOD::kOk || drivers == 0)
        return result;
    result = system->setDriver(0);
    if (result != FMOD::kOk)
    {
        char text[1024];
        std::snprintf(text, sizeof(text),
                      "Default audio device was changed, but the audio system failed to initialize it (%s). This may "
                      "be because the audio device that Vexil was started on and the device switched to have "
                      "different sampling rates or speaker configurations. To get sound back you can either adjust "
                      "the sampling rate on the new device (on Windows using the control panel, on Mac via the Audio "
                      "MIDI Setup application), switch back to the old device or restart Vexil.",
                      FMOD::ResultText(result));
        ErrorString(text);
    }
    return result;
}

void AudioManager::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    if (m_System == nullptr || m_MasterGroup == nullptr)
    {
        AudioManagerInitFMOD(*this);
        m_IsPaused = 0;
        if (m_System == nullptr || m_MasterGroup == nullptr)
            return;
    }
    if (m_DefaultSpeakerMode != m_ActiveSpeakerMode)
    {
        ReloadSystem();
        if (m_System == nullptr || m_MasterGroup == nullptr)
            return;
    }
    m_ActiveVolume = m_Volume;
    m_FX_UseVol->setVolume(m_ActiveVolume);
    m_NoFX_UseVol->setVolume(m_ActiveVolume);
    m_System->set3DSettings(m_DopplerFactor, 1.0f, m_RolloffScale);
}

void AudioManager::SetVolume(float volume)
{
    m_Volume = volume;
    m_ActiveVolume = volume;
    if (m_FX_UseVol != nullptr)
    {
        m_FX_UseVol->setVolume(volume);
        m_NoFX_UseVol->setVolume(volume);
    }
}

void AudioManager::SetRolloffScale(float scale)
{
    m_RolloffScale = scale;
    if (m_System != nullptr)
        m_System->set3DSettings(m_DopplerFactor, 1.0f, m_RolloffScale);
}

void AudioManager::CloseSystem()
{
    if (m_System != nullptr && m_MasterGroup != nullptr)
    {
        ForEachLoaded<AudioSource>(kClassAudioSource, [](AudioSource& source) { source.CloseForSystemShutdown(); });
        ForEachLoaded<AudioListener>(kClassAudioListener, [](AudioListener& listener) { listener.ReleaseFilters(); });
        ForEachLoaded<AudioReverbZone>(kClassAudioReverbZone, [](AudioReverbZone& zone) { zone.ReleaseReverb(); });
        for (FMOD::ChannelGroup** group : {&m_FX_IgnoreVol, &m_NoFX_IgnoreVol, &m_FX_UseVol, &m_NoFX_UseVol})
        {
            if (*group != nullptr)
                (*group)->release();
            *group = nullptr;
        }
        m_MasterGroup = nullptr;
        ForEachLoaded<AudioClip>(kClassAudioClip, [](AudioClip& clip) { clip.ReleaseSounds(); });
        m_System->close();
    }
    ReleaseAudioScratchArrays();
}

void AudioManager::ReloadSystem()
{
    CloseSystem();
    AudioManagerInitFMOD(*this);
    if (m_System == nullptr || m_MasterGroup == nullptr)
        return;
    ForEachLoaded<AudioClip>(kClassAudioClip, [](AudioClip& clip) { clip.LoadSound(); });
    ReapplyScriptFilters();
    ForEachLoaded<AudioSource>(kClassAudioSource, [](AudioSource& source) { source.Awake(kDefaultAwakeFromLoad); });
    ForEachInList<AudioListener>(m_Listeners, [](AudioListener& listener) { listener.ApplyFilters(); });
    ForEachInList<AudioReverbZone>(m_ReverbZones, [](AudioReverbZone& zone) { zone.CreateReverb(); });
}

void AudioManager::ProcessScheduledSources()
{
    ForEachInList<AudioSource>(m_ScheduledSources, [this](AudioSource& source) {
        FMOD::Channel* channel = source.GetMainChannel();
        const double delay = source.GetScheduledDelay();
        if (delay != 0 && channel != nullptr)
        {
            int rate = 0;
            m_System->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
            uint64_t start;
            if (delay > 0)
                start = (uint64_t)(delay * rate) + m_AccPausedTicks;
            else
            {
                unsigned hi = 0, lo = 0;
                m_System->getDSPClock(&hi, &lo);
                start = (uint64_t)(-delay * rate) + (((uint64_t)hi << 32) | lo);
            }
            channel->setDelay(FMOD::kDelayDSPClockStart, (unsigned)(start >> 32), (unsigned)(start & 0xFFFFFFFFu));
            source.SetHasStartDelay(true);
        }
        const bool paused = source.GetOwnPaused() || (m_IsPaused && !source.GetIgnoreListenerPause());
        if (channel != nullptr)
            channel->setPaused(paused);
        MoveSourceToList(&source, paused);
    });
    m_ScheduledSources.Clear();
}

void AudioManager::Update()
{
    if (m_System == nullptr || m_MasterGroup == nullptr)
        return;
    ProcessScheduledSources();
    ForEachInList<AudioListener>(m_Listeners, [](AudioListener& listener) { listener.Update(); });
    ForEachInList<AudioSource>(m_Sources, [](AudioSource& source) { source.Update(); });
    ForEachInList<AudioReverbZone>(m_ReverbZones, [](AudioReverbZone& zone) { zone.Update(); });
    m_System->update();
}

void AudioManager::FixedUpdate()
{
    if (m_System == nullptr || m_MasterGroup == nullptr)
        return;
    ForEachInList<AudioListener>(m_Listeners, [](AudioListener& listener) { listener.FixedUpdate(); });
    ForEachInList<AudioSource>(m_Sources, [](AudioSource& source) { source.FixedUpdate(); });
}

void AudioManager::SetPause(bool paused)
{
    if ((m_IsPaused != 0) == paused)
        return;
    m_IsPaused = paused ? 1 : 0;
    if (m_System == nullptr || m_MasterGroup == nullptr)
        return;
    unsigned hi = 0, lo = 0;
    m_System->getDSPClock(&hi, &lo);
    const uint64_t now = ((uint64_t)hi << 32) | lo;
    if (paused)
    {
        m_PauseStartTicks = now;
        ForEachInList<AudioSource>(m_Sources, [this](AudioSource& source) {
            if (source.IsPlaying())
            {
                source.PauseForGlobalPause();
                MoveSourceToList(&source, true);
            }
            source.SetOneShotsPaused(true);
        });
    }
    else
    {
        const uint64_t pausedFor = now - m_PauseStartTicks;
        m_AccPausedTicks += pausedFor;
        ForEachInList<AudioSource>(m_PausedSources, [pausedFor](AudioSource& source) {
            source.Play(0);
            if (source.HasStartDelay())
                if (FMOD::Channel* channel = source.GetMainChannel())
                {
                    unsigned dhi = 0, dlo = 0;
                    if (channel->getDelay(FMOD::kDelayDSPClockStart, &dhi, &dlo) == FMOD::kOk)
                    {
                        const uint64_t start = (((uint64_t)dhi << 32) | dlo) + pausedFor;
                        channel->setDelay(FMOD::kDelayDSPClockStart, (unsigned)(start >> 32),
                                          (unsigned)(start & 0xFFFFFFFFu));
                    }
                }
        });
        ForEachInList<AudioSource>(m_Sources, [this](AudioSource& source) {
            source.SetOneShotsPaused(m_IsPaused && !source.GetIgnoreListenerPause());
        });
    }
}

FMOD::Sound* AudioManager::CreateSound(const char* nameOrData, uint32_t mode, FMOD::CreateSoundExInfo* exinfo)
{
    if (m_System == nullptr)
        return nullptr;
    FMOD::Sound* sound = nullptr;
    const FMOD::RESULT result = m_System->createSound(nameOrData, mode, exinfo, &sound);
    if (result != FMOD::kOk)
    {
        SetLastError(result);
        return nullptr;
    }
    return sound;
}

FMOD::Channel* AudioManager::PlaySound(FMOD::Sound* sound, bool paused)
{
    if (m_System == nullptr || sound == nullptr)
        return nullptr;
    FMOD::Channel* channel = nullptr;
    const FMOD::RESULT result = m_System->playSound(-1, sound, paused, &channel);
    if (result != FMOD::kOk)
    {
        SetLastError(result);
        return nullptr;
    }
    return channel;
}

void AudioManager::SetListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& forward,
                                         const Vector3f& up)
{
    if (m_System == nullptr)
        return;
    const FMOD::Vector p = {position.x, position.y, position.z}, v = {velocity.x, velocity.y, velocity.z},
                       f = {forward.x, forward.y, forward.z}, u = {up.x, up.y, up.z};
    m_System->set3DListenerAttributes(0, &p, &v, &f, &u);
}

int AudioManager::GetVelocityUpdateMode(GameObject& gameObject)
{
    for (Transform* t = gameObject.QueryTransform(); t != nullptr; t = t->GetParent())
    {
        GameObject* go = t->GetGameObjectPtr();
        if (go != nullptr && go->FindComponentDerivedFrom(kClassRigidbody) != nullptr)
            return 1;
    }
    return 2;
}

void AudioManager::AddListener(ManagerListLink& node)
{
    m_Listeners.PushBack(node);
}

void AudioManager::RemoveListener(ManagerListLink& node)
{
    node.Unlink();
}

AudioListener* AudioManager::GetListener()
{
    ManagerListLink* last = nullptr;
    for (ManagerListLink* node = m_Listeners.Front(); node != nullptr; node = m_Listeners.NextOf(node))
        last = node;
    return last ? OwnerOf<AudioListener>(last) : nullptr;
}

void AudioManager::ScheduleSource(AudioSource* source, double delay)
{
    source->SetScheduledDelay(delay);
    m_ScheduledSources.PushBack(source->GetScheduledNode());
}

void AudioManager::MoveSourceToList(AudioSource* source, bool paused)
{
    (paused ? m_PausedSources : m_Sources).PushBack(source->GetListNode());
}

void AudioManager::RemoveSource(AudioSource* source)
{
    source->GetListNode().Unlink();
    source->GetScheduledNode().Unlink();
}

void AudioManager::AddReverbZone(ManagerListLink& node)
{
    m_ReverbZones.PushBack(node);
}

void AudioManager::RemoveReverbZone(ManagerListLink& node)
{
    node.Unlink();
}

namespace
{
void CreateScratchArraysCallback()
{
    // The scripting side makes its arrays on first use.
}
} // namespace

void AudioManager::InitializeClass()
{
    GetGlobalCallbacks().arrays[1].Register(&CreateScratchArraysCallback);
}
