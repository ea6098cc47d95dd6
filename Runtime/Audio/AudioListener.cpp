#include "Runtime/Audio/AudioListener.h"

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

VEXIL_IMPLEMENT_OBJECT(AudioListener)
IMPLEMENT_OBJECT_SERIALIZE(AudioListener)

namespace
{
void DidAddComponent(Object* receiver, int, MessageData&)
{
    static_cast<AudioListener*>(receiver)->ApplyFilters();
}

Vector3f Normalized(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.00001f ? v / length : Vector3f(0, 0, 0);
}
} // namespace

AudioListener::AudioListener(MemoryLabel label, ObjectCreationMode mode)
    : AudioBehaviour(label, mode), m_LastPosition(0, 0, 0), m_VelocityUpdateMode(0), m_Node(this)
{
}

AudioListener::~AudioListener()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveListener(m_Node);
    m_Node.Unlink();
}

void AudioListener::InitializeClass()
{
    AddClassMessageHandler(kClassAudioListener, kOnDidAddComponent, &DidAddComponent, kClassComponent);
}

template<class TransferFunction>
void AudioListener::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void AudioListener::AddToManager()
{
    if (Transform* transform = GetGameObjectPtr() ? GetGameObjectPtr()->QueryTransform() : nullptr)
        m_LastPosition = transform->GetPosition();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddListener(m_Node);
    ApplyFilters();
}

void AudioListener::RemoveFromManager()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveListener(m_Node);
    m_Node.Unlink();
}

void AudioListener::Update()
{
    if (m_VelocityUpdateMode == 0 && GetGameObjectPtr() != nullptr)
        m_VelocityUpdateMode = AudioManager::GetVelocityUpdateMode(*GetGameObjectPtr());
    if (m_VelocityUpdateMode == 2)
        DoUpdate();
}

void AudioListener::FixedUpdate()
{
    if (m_VelocityUpdateMode == 0 && GetGameObjectPtr() != nullptr)
        m_VelocityUpdateMode = AudioManager::GetVelocityUpdateMode(*GetGameObjectPtr());
    if (m_VelocityUpdateMode == 1)
        DoUpdate();
}

void AudioListener::DoUpdate()
{
    Transform* transform = GetGameObjectPtr() ? GetGameObjectPtr()->QueryTransform() : nullptr;
    if (transform == nullptr)
        return;
    const Vector3f p = transform->GetPosition();
    TimeManager* time = GetTimeManagerPtr();
    float dt = 0;
    if (time != nullptr)
        dt = time->IsInFixedStep() ? time->GetFixedDeltaTime() : time->GetDeltaTime();
    const Vector3f velocity = dt > 0 ? (p - m_LastPosition) * (1.0f / dt) : Vector3f(0, 0, 0);
    const Vector3f forward = Normalized(transform->TransformDirection(Vector3f(0, 0, 1)));
    const Vector3f up = Normalized(transform->TransformDirection(Vector3f(0, 1, 0)));
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetListenerAttributes(p, velocity, forward, up);
    m_LastPosition = p;
}

void AudioListener::ApplyFilters()
{
    AudioManager* manager = GetAudioManagerPtr();
    GameObject* go = GetGameObjectPtr();
    if (manager == nullptr || manager->GetChannelGroup_FX_IgnoreVol() == nullptr || go == nullptr)
        return;
    for (int i = 0; i < go->GetComponentCount(); ++i)
    {
        Component* component = go->GetComponentPtrAtIndex(i);
        FMOD::DSP* unit = nullptr;
        if (AudioFilter* filter = dynamic_pptr_cast<AudioFilter>(component))
            unit = filter->GetUnit();
        else if (component != nullptr && component->IsDerivedFrom(kClassMonoBehaviour))
            unit = GetScriptFilterUnit(*static_cast<Behaviour*>(component), true);
        if (unit == nullptr)
            continue;
        AudioLogResult(unit->remove(), GetInstanceID());
        AudioLogResult(manager->GetChannelGroup_FX_IgnoreVol()->addDSP(unit, nullptr), GetInstanceID());
    }
}

void AudioListener::ReleaseFilters()
{
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr)
        return;
    for (int i = 0; i < go->GetComponentCount(); ++i)
        if (AudioFilter* filter = dynamic_pptr_cast<AudioFilter>(go->GetComponentPtrAtIndex(i)))
            filter->ReleaseUnit();
}
