#include "Runtime/Audio/AudioCustomFilter.h"

#include <cstring>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const AudioScriptingHooks* gHooks = nullptr;
} // namespace

void SetAudioScriptingHooks(const AudioScriptingHooks* hooks)
{
    gHooks = hooks;
}

AudioCustomFilter::AudioCustomFilter(Behaviour* behaviour)
    : m_Unit(nullptr), m_Owner(behaviour), m_InCallback(false), m_Player(nullptr)
{
    CreateUnit();
}

AudioCustomFilter::~AudioCustomFilter()
{
    Destroy();
}

void AudioCustomFilter::CreateUnit()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetSystem() == nullptr)
        return;
    FMOD::DSPDescription description;
    std::memset(&description, 0, sizeof(description));
    description.read = &ReadCallback;
    description.userData = this;
    const FMOD::RESULT result = manager->GetSystem()->createDSP(&description, &m_Unit);
    if (result != FMOD::kOk)
    {
        ErrorString(FMOD::ResultText(result));
        m_Unit = nullptr;
        return;
    }
    m_Unit->setBypass(true);
}

FMOD::DSP* AudioCustomFilter::GetOrCreateUnit()
{
    if (m_Unit == nullptr)
        CreateUnit();
    return m_Unit;
}

void AudioCustomFilter::Destroy()
{
    if (m_Unit == nullptr)
        return;
    if (m_Player != nullptr)
    {
        AudioSource* player = m_Player;
        m_Player = nullptr;
        player->ForgetPlayedUnit();
        player->Stop(true);
    }
    const FMOD::RESULT result = m_Unit->release();
    if (result != FMOD::kOk)
        ErrorString(FMOD::ResultText(result));
    m_Unit = nullptr;
}

FMOD::RESULT AudioCustomFilter::ReadCallback(FMOD::DSPState* state, float* in, float* out, unsigned int length,
                                             int inChannels, int outChannels)
{
    void* userData = nullptr;
    state->instance->getUserData(&userData);
    AudioCustomFilter* filter = static_cast<AudioCustomFilter*>(userData);
    if (filter == nullptr || filter->m_Owner == nullptr || !filter->m_Owner->GetEnabled())
        return FMOD::kOk;
    filter->m_InCallback = true;
    if (gHooks != nullptr && gHooks->invokeFilterRead != nullptr)
        gHooks->invokeFilterRead(*filter->m_Owner, in, out, (int)(length * (unsigned)inChannels), inChannels);
    filter->m_InCallback = false;
    return FMOD::kOk;
}

AudioCustomFilter* CreateAudioCustomFilterFor(Behaviour* behaviour)
{
    return VEXIL_NEW(AudioCustomFilter, kMemAudio)(behaviour);
}

void DeleteAudioCustomFilter(AudioCustomFilter* filter)
{
    if (filter != nullptr)
        VEXIL_DELETE(filter, kMemAudio);
}

AudioCustomFilter* AsScriptFilter(FMOD::DSP* unit)
{
    if (unit == nullptr)
        return nullptr;
    int type = -1;
    void* userData = nullptr;
    if (unit->getType(&type) != FMOD::kOk || type != FMOD::kDSPUnknown || unit->getUserData(&userData) != FMOD::kOk)
        return nullptr;
    return static_cast<AudioCustomFilter*>(userData);
}

FMOD::DSP* GetScriptFilterUnit(Behaviour& behaviour, bool create)
{
    if (gHooks == nullptr || gHooks->getFilter == nullptr)
        return nullptr;
    AudioCustomFilter* filter = gHooks->getFilter(behaviour, create);
    if (filter == nullptr)
        return nullptr;
    return create ? filter->GetOrCreateUnit() : filter->GetUnit();
}

void DestroyScriptFilterOf(Behaviour& behaviour)
{
    if (gHooks != nullptr && gHooks->destroyFilter != nullptr)
        gHooks->destroyFilter(behaviour);
}

bool InvokeClipReadCallback(AudioClip& clip, float* samples, int count)
{
    if (gHooks == nullptr || gHooks->invokeClipRead == nullptr)
        return false;
    return gHooks->invokeClipRead(clip, samples, count);
}

void InvokeClipSetPositionCallback(AudioClip& clip, int position)
{
    if (gHooks != nullptr && gHooks->invokeClipSetPosition != nullptr)
        gHooks->invokeClipSetPosition(clip, position);
}

void ReleaseAudioScratchArrays()
{
    if (gHooks != nullptr && gHooks->releaseScratchArrays != nullptr)
        gHooks->releaseScratchArrays();
}

void ReapplyScriptFilters()
{
    if (gHooks != nullptr && gHooks->reapplyScriptFilters != nullptr)
        gHooks->reapplyScriptFilters();
}
