#pragma once

#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Serialize/SerializeMacros.h"

// A sky of the camera's own: a camera that clears to the skybox draws this material in place of the render
// settings' one while the component is enabled and holds a material.
class Skybox : public Behaviour
{
    VEXIL_DECLARE_OBJECT(Skybox, Behaviour, kClassSkybox)
public:
    Skybox(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    static void InitializeClass() {}
    static void CleanupClass() {}
    DECLARE_OBJECT_SERIALIZE()

    void AddToManager() override {}
    void RemoveFromManager() override {}

    // The material's instance ID, 0 for none.
    int GetMaterial() const { return m_Material; }
    void SetMaterial(int materialInstanceID) { m_Material = materialInstanceID; }

private:
    int m_Material = 0;
};
