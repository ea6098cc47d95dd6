#pragma once

#include "Runtime/Audio/AudioSource.h"

// The ear of the scene: feeds the kit's 3D listener with its game object's position, velocity and orientation and
// puts its game object's filters into the path of all sound that does not bypass listener effects.
class AudioListener : public AudioBehaviour
{
    VEXIL_DECLARE_OBJECT(AudioListener, AudioBehaviour, kClassAudioListener)
public:
    DECLARE_OBJECT_SERIALIZE()

    AudioListener(MemoryLabel label, ObjectCreationMode mode);
    ~AudioListener() override;
    void Update() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    static void InitializeClass();

    void ApplyFilters();
    void ReleaseFilters();
    const Vector3f& GetLastPosition() const { return m_LastPosition; }

private:
    void DoUpdate();

    Vector3f m_LastPosition;
    int m_VelocityUpdateMode;
    ManagerListLink m_Node;
};
