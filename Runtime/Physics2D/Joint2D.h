#pragma once

#include "Runtime/Math/Vector2.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Serialize/SerializeMacros.h"

class b2Body;
class b2Joint;
struct b2JointDef;
class Rigidbody2D;

struct JointMotor2D
{
    float motorSpeed = 0.0f;
    float maximumMotorForce = 10000.0f;
    DECLARE_SERIALIZE(JointMotor2D)
};

struct JointAngleLimits2D
{
    float lowerAngle = 0.0f;
    float upperAngle = 359.0f;
    DECLARE_SERIALIZE(JointAngleLimits2D)
};

struct JointTranslationLimits2D
{
    float lowerTranslation = 0.0f;
    float upperTranslation = 0.0f;
    DECLARE_SERIALIZE(JointTranslationLimits2D)
};

// The base of the 2D joints: constrains the body of the Rigidbody2D on its game object to the body of the connected
// Rigidbody2D, or to the world, through one Box2D joint whose user data is this component.
class Joint2D : public Behaviour
{
    VEXIL_DECLARE_OBJECT(Joint2D, Behaviour, kClassJoint2D)
public:
    DECLARE_OBJECT_SERIALIZE()

    Joint2D(MemoryLabel label, ObjectCreationMode mode);
    ~Joint2D() override;

    void Awake(AwakeFromLoadMode mode) override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    virtual void Create() = 0;
    virtual void Recreate();
    void DestroyJoint();
    b2Joint* GetJoint() const { return m_Joint; }

    // The own body (made when needed); null without a Rigidbody2D.
    b2Body* GetOwnBody();
    // The connected rigid body's body, or the ground body.
    b2Body* GetConnectedBody();

    void SetConnectedRigidbody(Rigidbody2D* body);
    int GetConnectedRigidbodyID() const { return m_ConnectedRigidBody; }
    void SetCollideConnected(bool collide) { m_CollideConnected = collide; }

    void SetAnchor(const Vector2f& anchor);
    const Vector2f& GetAnchor() const { return m_Anchor; }
    void SetConnectedAnchor(const Vector2f& anchor);
    const Vector2f& GetConnectedAnchor() const { return m_ConnectedAnchor; }

protected:
    template<class TransferFunction>
    void TransferAnchors(TransferFunction& transfer);
    void CheckAnchors();
    // Common set-up of every definition: the local anchors scaled by each side's transform; false on an inactive
    // game object or a pose that cannot be simulated.
    bool PrepareAnchors(b2JointDef& definition, float localA[2], float localB[2]);
    void CreateB2Joint(b2JointDef& definition);
    bool CanBuild();
    // A joint that exists on an active, enabled game object: its reference angle is kept when it is made again.
    bool HasLiveJoint() const;

    bool m_CollideConnected;
    int m_ConnectedRigidBody;
    Vector2f m_Anchor;
    Vector2f m_ConnectedAnchor;

private:
    b2Joint* m_Joint;
    bool m_WarnedNoBody;
};

// A maximum distance between the anchors.
class DistanceJoint2D : public Joint2D
{
    VEXIL_DECLARE_OBJECT(DistanceJoint2D, Joint2D, kClassDistanceJoint2D)
public:
    DECLARE_OBJECT_SERIALIZE()
    DistanceJoint2D(MemoryLabel label, ObjectCreationMode mode);
    void CheckConsistency() override;
    void Reset() override;
    void Create() override;

    float distance;
};

// A spring of a rest length between the anchors.
class SpringJoint2D : public Joint2D
{
    VEXIL_DECLARE_OBJECT(SpringJoint2D, Joint2D, kClassSpringJoint2D)
public:
    DECLARE_OBJECT_SERIALIZE()
    SpringJoint2D(MemoryLabel label, ObjectCreationMode mode);
    void CheckConsistency() override;
    void Reset() override;
    void Create() override;

    float distance;
    float dampingRatio;
    float frequency;
};

// A pivot with motor and angle limits (degrees).
class HingeJoint2D : public Joint2D
{
    VEXIL_DECLARE_OBJECT(HingeJoint2D, Joint2D, kClassHingeJoint2D)
public:
    DECLARE_OBJECT_SERIALIZE()
    HingeJoint2D(MemoryLabel label, ObjectCreationMode mode);
    void CheckConsistency() override;
    void Reset() override;
    void Create() override;
    void Recreate() override;

    bool useMotor;
    JointMotor2D motor;
    bool useLimits;
    JointAngleLimits2D angleLimits;

private:
    float m_ReferenceAngle;
};

// A rail at "m_Angle" (degrees; 0 runs along -y, 90 along +x) with motor and translation limits.
class SliderJoint2D : public Joint2D
{
    VEXIL_DECLARE_OBJECT(SliderJoint2D, Joint2D, kClassSliderJoint2D)
public:
    DECLARE_OBJECT_SERIALIZE()
    SliderJoint2D(MemoryLabel label, ObjectCreationMode mode);
    void CheckConsistency() override;
    void Reset() override;
    void Create() override;
    void Recreate() override;

    float angle;
    bool useMotor;
    JointMotor2D motor;
    bool useLimits;
    JointTranslationLimits2D translationLimits;

private:
    float m_ReferenceAngle;
};
