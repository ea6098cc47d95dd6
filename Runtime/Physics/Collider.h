#pragma once

#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Serialize/SerializeMacros.h"

class Rigidbody;
class Transform;

// The base of every 3D collision shape of a game object. It keeps one kit shape alive while it is enabled and its
// game object active: on the actor of the rigid body found on its game object or the nearest ancestor, or else on a
// static actor of its own. The shape's user data is the collider; its group is the game object's layer.
class Collider : public Component
{
    VEXIL_DECLARE_OBJECT(Collider, Component, kClassCollider)
public:
    DECLARE_OBJECT_SERIALIZE()

    Collider(MemoryLabel label, ObjectCreationMode mode);
    ~Collider() override;

    static void InitializeClass();

    void Awake(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;
    void SetMessageInterestMask(int mask) override;

    virtual void SetEnabled(bool enabled);
    bool GetEnabled() const { return m_Enabled; }
    virtual bool SupportsMaterial() const { return true; }
    virtual void SetIsTrigger(bool trigger);
    bool GetIsTrigger() const { return m_IsTrigger; }
    // World bounds; without a shape the transform's position with no size.
    virtual AABB GetBounds();
    // Builds the shape (replacing an existing one), attached to a body other than ignoredRigidbody.
    virtual void CreateShape(Rigidbody* ignoredRigidbody) = 0;
    virtual void ScaleChanged() = 0;
    virtual void DestroyShape();
    virtual void RecreateShape();
    virtual bool GetPoseRelativeTo(Transform& colliderTransform, Transform& bodyTransform, Matrix4x4f& pose);
    virtual void TransformChanged(int changeMask);
    virtual void PlaceStaticShape();

    bool FinishCreate(PhysicsKit::ShapeDesc& desc, bool setMaterial, Rigidbody* ignoredRigidbody);
    Rigidbody* FindAttachedRigidbody(Rigidbody* ignoredRigidbody);
    PhysicsKit::Shape* EnsureShape();
    PhysicsKit::Shape* GetShape() const { return m_Shape; }
    void CreateIfActive(Rigidbody* ignoredRigidbody);
    Rigidbody* GetAttachedRigidbody() const;
    void SetMaterial(int materialInstanceID);
    int GetMaterial() const { return m_Material; }
    uint16_t GetMaterialIndex() const;
    void UpdateRigidbodyMass();
    void SetPoseFromCenter(const Vector3f& center);
    bool GetPoseFromCenter(Transform& colliderTransform, Transform& bodyTransform, const Vector3f& center,
                           Matrix4x4f& pose);

    // The transform-change bit colliders add for a change of their own centre.
    static const int kCenterChanged = (int)0x80000000;

protected:
    bool IsActiveAndEnabled() const;

    int m_Material;
    PhysicsKit::Shape* m_Shape;
    bool m_IsTrigger;
    bool m_Enabled;
};

// Pose helpers shared by the colliders and bodies.
PhysicsKit::Pose PoseFromMatrix(const Matrix4x4f& matrix);
Matrix4x4f MatrixFromPositionRotation(const Vector3f& position, const Quaternionf& rotation);
bool IsPoseFinite(const Matrix4x4f& matrix);
