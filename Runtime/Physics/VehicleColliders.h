#pragma once

#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Joints.h"

// The five values of a tire's force against its slip: rising to the extremum, easing to the asymptote, flat after,
// scaled by the stiffness factor.
struct WheelFrictionCurve
{
    float extremumSlip = 1.0f;
    float extremumValue = 0.02f;
    float asymptoteSlip = 2.0f;
    float asymptoteValue = 0.01f;
    float stiffnessFactor = 1000000.0f;
    DECLARE_SERIALIZE(WheelFrictionCurve)
};

// A vehicle wheel: a ray down the body's suspension carrying a spring and two tire curves. It works only on a rigid
// body; sizes scale with the transform's y scale. Motor, brake and steer stay 0.
class WheelCollider : public Collider
{
    VEXIL_DECLARE_OBJECT(WheelCollider, Collider, kClassWheelCollider)
public:
    DECLARE_OBJECT_SERIALIZE()
    WheelCollider(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void ApplyDefaults() override;
    void Awake(AwakeFromLoadMode mode) override;
    bool SupportsMaterial() const override { return false; }
    void CreateShape(Rigidbody* ignoredRigidbody) override;
    void ScaleChanged() override;
    bool GetPoseRelativeTo(Transform& colliderTransform, Transform& bodyTransform, Matrix4x4f& pose) override;
    void TransformChanged(int changeMask) override;
    void PlaceStaticShape() override;

    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    void SetSuspensionDistance(float distance);
    float GetSuspensionDistance() const { return m_SuspensionDistance; }
    void SetSuspensionSpring(const JointSpring& spring);
    const JointSpring& GetSuspensionSpring() const { return m_SuspensionSpring; }
    void SetForwardFriction(const WheelFrictionCurve& curve);
    const WheelFrictionCurve& GetForwardFriction() const { return m_ForwardFriction; }
    void SetSidewaysFriction(const WheelFrictionCurve& curve);
    const WheelFrictionCurve& GetSidewaysFriction() const { return m_SidewaysFriction; }
    // Stores at least 0.00001; the kit gets the inverse.
    void SetMass(float mass);
    float GetMass() const { return m_Mass; }
    float GetWorldRadius() const;
    float GetWorldSuspensionTravel() const;

private:
    PhysicsKit::WheelDesc MakeWheel() const;
    // Hands the settings to the shape and wakes its body.
    void ApplyToShape();

    Vector3f m_Center;
    JointSpring m_SuspensionSpring;
    WheelFrictionCurve m_ForwardFriction;
    WheelFrictionCurve m_SidewaysFriction;
    float m_Radius;
    float m_SuspensionDistance;
    float m_Mass;
};

// A collider that touches the world along a segment down its local Y axis: a capsule of almost no radius (0.05 as
// a trigger) whose length scales with the y scale. It never adds to its body's mass.
class RaycastCollider : public Collider
{
    VEXIL_DECLARE_OBJECT(RaycastCollider, Collider, kClassRaycastCollider)
public:
    DECLARE_OBJECT_SERIALIZE()
    RaycastCollider(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void ApplyDefaults() override;
    void Awake(AwakeFromLoadMode mode) override;
    void CreateShape(Rigidbody* ignoredRigidbody) override;
    void ScaleChanged() override;
    bool GetPoseRelativeTo(Transform& colliderTransform, Transform& bodyTransform, Matrix4x4f& pose) override;
    void TransformChanged(int changeMask) override;
    void PlaceStaticShape() override;

    void SetLength(float length);
    float GetLength() const { return m_Length; }
    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }
    float GetWorldLength() const;
    // The segment's world pose: its middle and the rotation that points the capsule down the local Y axis.
    Matrix4x4f GetSegmentPose() const;

private:
    Vector3f m_Center;
    float m_Length;
};
