#pragma once

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/SerializeMacros.h"

class b2Body;
struct Interpolation2D;
struct RootMotionRecord;

// Makes its game object a dynamic or kinematic Box2D body. The body's user data is this component; colliders of
// the game object and its descendants put their fixtures on it.
class Rigidbody2D : public Component
{
    VEXIL_DECLARE_OBJECT(Rigidbody2D, Component, kClassRigidbody2D)
public:
    DECLARE_OBJECT_SERIALIZE()

    Rigidbody2D(MemoryLabel label, ObjectCreationMode mode);
    ~Rigidbody2D() override;

    static void InitializeClass();

    void Awake(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;

    // The body, made first when needed; null when the transform's pose cannot be simulated.
    b2Body* CreateBody();
    void DestroyBody();
    b2Body* GetBody() const { return m_Body; }
    void UpdateMass();
    void UpdateInterpolation();
    void ReattachColliders();
    void RecreateJoints();

    Vector3f GetBodyPosition() const;
    Quaternionf GetBodyRotation() const;
    Vector2f GetVelocity() const;
    float GetAngularVelocity() const; // degrees per second
    bool IsSleeping() const;
    void AddForce(const Vector2f& force);

    void SetMass(float mass);
    float GetMass() const { return m_Mass; }
    void SetGravityScale(float scale);
    float GetGravityScale() const { return m_GravityScale; }
    void SetIsKinematic(bool kinematic);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetFixedAngle(bool fixed);
    bool GetFixedAngle() const { return m_FixedAngle; }
    void SetSleepingMode(int mode);
    int GetSleepingMode() const { return m_SleepingMode; }
    int GetInterpolation() const { return m_Interpolate; }
    void SetInterpolation(int mode) { m_Interpolate = (uint8_t)mode; }
    void SetLinearDrag(float drag) { m_LinearDrag = drag; }
    void SetAngularDrag(float drag) { m_AngularDrag = drag; }
    void SetCollisionDetection(int mode) { m_CollisionDetection = (uint8_t)mode; }

    void TransformChanged(int flags);
    void ApplyBuiltinAnimatorMove(RootMotionRecord& record);
    Interpolation2D* GetInterpolationRecord() const { return m_Interpolation; }

private:
    bool GetTransformPose(float& x, float& y, float& angle) const;
    void ApplyFields();

    float m_Mass;
    float m_LinearDrag;
    float m_AngularDrag;
    float m_GravityScale;
    bool m_FixedAngle;
    bool m_IsKinematic;
    uint8_t m_Interpolate;
    uint8_t m_SleepingMode;
    uint8_t m_CollisionDetection;

    b2Body* m_Body;
    Interpolation2D* m_Interpolation;
    bool m_ReportedBadPose;
};

// Wakes a Box2D body the way setting it awake does (sleep time back to 0).
void WakeBody2D(b2Body& body);
// The rigid body of a Box2D body (its user data), null for the ground body.
Rigidbody2D* GetRigidbody2DOfBody(const b2Body* body);
