#pragma once

#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Serialize/SerializeMacros.h"

struct RigidbodyInterpolation;

// Makes its game object a dynamic or kinematic body: one kit actor whose shapes are the colliders of the game
// object and its children. The actor lives in the main scene while the game object is active, else in the
// parking scene; its user data is this component.
class Rigidbody : public Component
{
    VEXIL_DECLARE_OBJECT(Rigidbody, Component, kClassRigidbody)
public:
    DECLARE_OBJECT_SERIALIZE()

    Rigidbody(MemoryLabel label, ObjectCreationMode mode);
    ~Rigidbody() override;

    static void InitializeClass();

    void Awake(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    void SetMessageInterestMask(int mask) override;

    // Creates the actor in the main scene (or the parking scene), carrying an existing actor's body state over.
    void Create(bool inMainScene);
    // Releases the actor; with reattach its colliders move to an outer body or become static.
    void ReleaseActor(bool reattach);
    PhysicsKit::Actor* GetActor() const { return m_Actor; }
    bool IsInMainScene() const { return m_InMainScene; }

    void SetMass(float mass);
    float GetMass() const;
    void SetDrag(float drag);
    float GetDrag() const { return m_Drag; }
    void SetAngularDrag(float drag);
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetIsKinematic(bool kinematic);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetUseGravity(bool useGravity);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetConstraints(int constraints);
    int GetConstraints() const { return m_Constraints; }
    void SetCollisionDetectionMode(int mode);
    int GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetInterpolation(int mode);
    int GetInterpolation() const { return m_Interpolate; }

    Vector3f GetVelocity() const;
    void SetVelocity(const Vector3f& velocity);
    Vector3f GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3f& velocity);
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    bool IsSleeping() const;
    void WakeUp();
    void AddForce(const Vector3f& force, int mode);
    void AddRelativeForce(const Vector3f& force, int mode);
    void AddTorque(const Vector3f& torque, int mode);
    void AddRelativeTorque(const Vector3f& torque, int mode);
    void MovePosition(const Vector3f& position);
    void MoveRotation(const Quaternionf& rotation);
    // The animator's root motion of one update (nothing without an actor or when already applied): a kinematic
    // body is moved there, a dynamic one gets the velocity that covers the motion in this frame, keeping its own
    // vertical speed by the gravity weight.
    void ApplyRootMotion(struct RootMotionRecord& record);
    void UpdateMassDistribution();
    void TakePoseFromTransform();

    bool IsMovedByTransform() const { return m_MovedByTransform; }
    RigidbodyInterpolation* GetInterpolationRecord() const { return m_InterpolationRecord; }
    void RefreshInterpolationRecord();
    void TransformChanged(int mask);

private:
    int ActorGroup() const;

    float m_Mass;
    float m_Drag;
    float m_AngularDrag;
    bool m_UseGravity;
    bool m_IsKinematic;
    uint8_t m_Interpolate;
    int m_Constraints;
    int m_CollisionDetection;

    PhysicsKit::Actor* m_Actor;
    bool m_InMainScene;
    int m_AppliedCollisionDetection;
    bool m_MovedByTransform;
    RigidbodyInterpolation* m_InterpolationRecord;
};

// The interpolation record of a body whose interpolation mode is not 0 and whose actor is in the main scene.
struct RigidbodyInterpolation
{
    Vector3f position;
    Quaternionf rotation;
    Rigidbody* body;
    bool moved;
};
