#pragma once

#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Serialize/SerializeMacros.h"

// Pushes the rigid body of its game object with fixed forces and torques in every fixed step (before the physics
// step), in world space and in the body's own space.
class ConstantForce : public Behaviour
{
    VEXIL_DECLARE_OBJECT(ConstantForce, Behaviour, kClassConstantForce)
public:
    DECLARE_OBJECT_SERIALIZE()

    ConstantForce(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    Vector3f m_Force;
    Vector3f m_RelativeForce;
    Vector3f m_Torque;
    Vector3f m_RelativeTorque;

private:
    ManagerListLink m_FixedUpdateNode;
};
