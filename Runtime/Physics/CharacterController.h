#pragma once

#include <vector>

#include "Runtime/Physics/Collider.h"

class CharacterController;

// One shape a controller's move touched, as "OnControllerColliderHit" carries it.
struct ControllerHit
{
    CharacterController* controller;
    Collider* collider;
    Vector3f point;
    Vector3f normal;
    Vector3f moveDirection;
    float moveLength;
};

// Moves a character by explicit displacements: the kit's controller slides an upright capsule along the scene
// (climbing steps up to the step offset, refusing slopes over the limit, keeping the skin width), the touched
// shapes are told to the game object's scripts, and the transform follows. Its shape belongs to the kit controller.
class CharacterController : public Collider
{
    VEXIL_DECLARE_OBJECT(CharacterController, Collider, kClassCharacterController)
public:
    DECLARE_OBJECT_SERIALIZE()

    CharacterController(MemoryLabel label, ObjectCreationMode mode);
    ~CharacterController() override;

    void Reset() override;
    void Awake(AwakeFromLoadMode mode) override;
    void SetIsTrigger(bool trigger) override;
    AABB GetBounds() override;
    void CreateShape(Rigidbody* ignoredRigidbody) override;
    void ScaleChanged() override;
    void DestroyShape() override;
    void TransformChanged(int changeMask) override;
    void PlaceStaticShape() override;
    // Sizes from the game object's local bounds (radius 0.5 and height 2 without any); the centre stays.
    void ResetToDefaults(const AABB* localBounds);
    // The same with the bounds of what the game object draws.
    void ApplyDefaults() override;

    // Slides by the motion; answers the collision flags (1 sides, 2 above, 4 below), 0 without a controller.
    int Move(const Vector3f& motion);
    // The animator's root motion (only while enabled): the motion's vertical part blends with the speed gravity
    // builds up by the gravity weight; the transform takes the record's rotation.
    void ApplyRootMotion(struct RootMotionRecord& record);
    static void InitializeClass();

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetSlopeLimit() const { return m_SlopeLimit; }
    void SetSlopeLimit(float limit);
    float GetStepOffset() const { return m_StepOffset; }
    void SetStepOffset(float offset);
    float GetSkinWidth() const { return m_SkinWidth; }
    float GetMinMoveDistance() const { return m_MinMoveDistance; }
    void SetDetectCollisions(bool detect);
    bool GetDetectCollisions() const { return m_DetectCollisions; }

    int GetCollisionFlags() const { return (int)m_CollisionFlags; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    float GetVerticalSpeed() const { return m_VerticalSpeed; }
    PhysicsKit::Controller* GetController() const { return m_Controller; }

    // The kit's values: radius and height between the caps, from the lossy scale.
    float GetWorldRadius() const;
    float GetWorldHeight() const;
    // The kit's slope limit: the cosine of the limit, 0 for limits from 90 degrees on.
    float GetKitSlopeLimit() const;

private:
    Vector3f WorldCenter() const;

    PhysicsKit::Controller* m_Controller;
    float m_MinMoveDistance;
    float m_SkinWidth;
    float m_SlopeLimit;
    float m_StepOffset;
    float m_Height;
    float m_Radius;
    Vector3f m_Center;
    bool m_DetectCollisions;
    float m_VerticalSpeed;
    Vector3f m_Velocity;
    uint32_t m_CollisionFlags;
};

// Makes the script object of a controller hit; installed by the scripting layer above (null: scripts get null).
typedef void* (*ControllerHitScriptConverter)(const ControllerHit& hit);
void SetControllerHitScriptConverter(ControllerHitScriptConverter converter);
