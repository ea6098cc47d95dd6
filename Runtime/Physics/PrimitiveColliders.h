#pragma once

#include "Runtime/Physics/Collider.h"

// The primitive colliders: a centre and sizes in the game object's local space. World sizes take the absolute lossy
// scale; radii and heights never fall below 0.00001.
class BoxCollider : public Collider
{
    VEXIL_DECLARE_OBJECT(BoxCollider, Collider, kClassBoxCollider)
public:
    DECLARE_OBJECT_SERIALIZE()
    BoxCollider(MemoryLabel label, ObjectCreationMode mode);
    void Reset() override;
    // Fits the collider to what its game object draws (its renderer's or mesh's local bounds).
    void ApplyDefaults() override;
    void Awake(AwakeFromLoadMode mode) override;
    void CreateShape(Rigidbody* ignoredRigidbody) override;
    void ScaleChanged() override;
    bool GetPoseRelativeTo(Transform& colliderTransform, Transform& bodyTransform, Matrix4x4f& pose) override;
    void TransformChanged(int changeMask) override;
    void PlaceStaticShape() override;

    void SetSize(const Vector3f& size);
    const Vector3f& GetSize() const { return m_Size; }
    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }
    Vector3f GetWorldExtents() const;

private:
    Vector3f m_Size;
    Vector3f m_Center;
};

class SphereCollider : public Collider
{
    VEXIL_DECLARE_OBJECT(SphereCollider, Collider, kClassSphereCollider)
public:
    DECLARE_OBJECT_SERIALIZE()
    SphereCollider(MemoryLabel label, ObjectCreationMode mode);
    void Reset() override;
    // Fits the collider to what its game object draws (its renderer's or mesh's local bounds).
    void ApplyDefaults() override;
    void Awake(AwakeFromLoadMode mode) override;
    AABB GetBounds() override;
    void CreateShape(Rigidbody* ignoredRigidbody) override;
    void ScaleChanged() override;
    bool GetPoseRelativeTo(Transform& colliderTransform, Transform& bodyTransform, Matrix4x4f& pose) override;
    void TransformChanged(int changeMask) override;
    void PlaceStaticShape() override;

    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }
    float GetWorldRadius() const;

private:
    float m_Radius;
    Vector3f m_Center;
};

class CapsuleCollider : public Collider
{
    VEXIL_DECLARE_OBJECT(CapsuleCollider, Collider, kClassCapsuleCollider)
public:
    DECLARE_OBJECT_SERIALIZE()
    CapsuleCollider(MemoryLabel label, ObjectCreationMode mode);
    void Reset() override;
    // Fits the collider to what its game object draws (its renderer's or mesh's local bounds).
    void ApplyDefaults() override;
    void Awake(AwakeFromLoadMode mode) override;
    AABB GetBounds() override;
    void CreateShape(Rigidbody* ignoredRigidbody) override;
    void ScaleChanged() override;
    bool GetPoseRelativeTo(Transform& colliderTransform, Transform& bodyTransform, Matrix4x4f& pose) override;
    void TransformChanged(int changeMask) override;
    void PlaceStaticShape() override;

    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    void SetHeight(float height);
    float GetHeight() const { return m_Height; }
    void SetDirection(int direction);
    int GetDirection() const { return m_Direction; }
    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }
    float GetWorldRadius() const;
    float GetWorldHeight() const;
    // The world pose of the kit capsule (which lies along its local Y axis).
    Matrix4x4f GetWorldPose() const;

private:
    float m_Radius;
    float m_Height;
    int m_Direction;
    Vector3f m_Center;
};
