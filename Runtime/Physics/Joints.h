#pragma once

#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Serialize/SerializeMacros.h"

class Rigidbody;

// Angular limits of a hinge in degrees; the hardness values are kept for the kit but never stored.
struct JointLimits
{
    float min = 0.0f;
    float minBounce = 0.0f;
    float minHardness = 0.0f;
    float max = 0.0f;
    float maxBounce = 0.0f;
    float maxHardness = 0.0f;
    DECLARE_SERIALIZE(JointLimits)
};

struct JointSpring
{
    float spring = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f;
    DECLARE_SERIALIZE(JointSpring)
};

struct JointMotor
{
    float targetVelocity = 0.0f;
    float force = 0.0f;
    int freeSpin = 0;
    DECLARE_SERIALIZE(JointMotor)
};

// A limit with its bounce and, when the spring is above 0, a soft stop (degrees for angles, a distance otherwise).
struct SoftJointLimit
{
    float limit = 0.0f;
    float bounciness = 0.0f;
    float spring = 0.0f;
    float damper = 0.0f;
    DECLARE_SERIALIZE(SoftJointLimit)
};

// A drive of one motion: mode bit 1 towards the target position, bit 2 towards the target velocity.
struct JointDrive
{
    int mode = 0;
    float positionSpring = 0.0f;
    float positionDamper = 0.0f;
    float maximumForce = 3.4028235e38f;
    DECLARE_SERIALIZE(JointDrive)
};

namespace Vexil
{
// The base of the 3D joints: connects the body of its game object with a connected body, or the world, through one
// kit joint made when the component is loaded on an active game object. It owns the frames: the anchor and axis
// on its own transform and the connected anchor (kept at the anchor's place when auto-configured).
class Joint : public Component
{
    VEXIL_DECLARE_OBJECT(Joint, Component, kClassJoint)
public:
    DECLARE_OBJECT_SERIALIZE()

    Joint(MemoryLabel label, ObjectCreationMode mode);
    ~Joint() override;

    void Awake(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;

    void SetAxis(const Vector3f& axis);
    const Vector3f& GetAxis() const { return m_Axis; }
    void SetAnchor(const Vector3f& anchor);
    const Vector3f& GetAnchor() const { return m_Anchor; }
    void SetConnectedAnchor(const Vector3f& anchor);
    const Vector3f& GetConnectedAnchor() const { return m_ConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool value);
    bool GetAutoConfigureConnectedAnchor() const { return m_AutoConfigureConnectedAnchor; }
    void SetConnectedBody(Rigidbody* body);
    Rigidbody* GetConnectedBody() const;
    void SetBreakForce(float force) { m_BreakForce = force; }
    float GetBreakForce() const { return m_BreakForce; }
    void SetBreakTorque(float torque) { m_BreakTorque = torque; }
    float GetBreakTorque() const { return m_BreakTorque; }

    PhysicsKit::Joint* GetKitJoint() const { return m_Joint; }
    // The kit released the joint (it broke): forget it without releasing.
    void ForgetKitJoint() { m_Joint = nullptr; }

    virtual void CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal);
    // Makes the kit joint, or loads the settings into the existing one.
    virtual void Create();
    // Fills the frames again (flags 1 axes, 2 anchors) into the existing kit joint.
    virtual void UpdateFrames(int flags);
    Vector3f GetWorldConnectedAnchor();

protected:
    // Each kind fills its own fields into the kit's default descriptor of its type.
    virtual PhysicsKit::JointDesc DefaultDescriptor() const = 0;
    virtual void FillOwnFields(PhysicsKit::JointDesc& desc) = 0;
    void Release();
    void FillFrames(PhysicsKit::JointDesc& desc, int flags);
    // False (after reporting it) when the own game object has no body.
    bool FinishDescriptor(PhysicsKit::JointDesc& desc, int ownSide);

    template<class TransferFunction>
    void TransferBase(TransferFunction& transfer, bool anchor, bool axis, bool connectedAnchor);
    template<class TransferFunction>
    void TransferBreak(TransferFunction& transfer);

    int m_ConnectedBody;
    Vector3f m_Anchor;
    Vector3f m_Axis;
    bool m_AutoConfigureConnectedAnchor;
    Vector3f m_ConnectedAnchor;
    float m_BreakForce;
    float m_BreakTorque;
    PhysicsKit::Joint* m_Joint;
    bool m_FramesComputed;
};

// Rotation about one axis through the anchor, with optional limits, a spring towards a target angle, or a motor.
class HingeJoint : public Joint
{
    VEXIL_DECLARE_OBJECT(HingeJoint, Joint, kClassHingeJoint)
public:
    DECLARE_OBJECT_SERIALIZE()
    HingeJoint(MemoryLabel label, ObjectCreationMode mode);

    bool m_UseSpring;
    JointSpring m_Spring;
    bool m_UseMotor;
    JointMotor m_Motor;
    bool m_UseLimits;
    JointLimits m_Limits;

    // The kit's low and high limits in radians (clamped into [-360, 360] degrees, reported; swapped when inverted).
    void ConvertLimits(PhysicsKit::JointLimit& low, PhysicsKit::JointLimit& high) const;

protected:
    PhysicsKit::JointDesc DefaultDescriptor() const override;
    void FillOwnFields(PhysicsKit::JointDesc& desc) override;
};

// Welds its body to the connected body or the world: every motion locked.
class FixedJoint : public Joint
{
    VEXIL_DECLARE_OBJECT(FixedJoint, Joint, kClassFixedJoint)
public:
    DECLARE_OBJECT_SERIALIZE()
    FixedJoint(MemoryLabel label, ObjectCreationMode mode);

protected:
    PhysicsKit::JointDesc DefaultDescriptor() const override;
    void FillOwnFields(PhysicsKit::JointDesc& desc) override;
};

// Keeps the distance between the two anchors within a range, with a spring.
class SpringJoint : public Joint
{
    VEXIL_DECLARE_OBJECT(SpringJoint, Joint, kClassSpringJoint)
public:
    DECLARE_OBJECT_SERIALIZE()
    SpringJoint(MemoryLabel label, ObjectCreationMode mode);
    void Reset() override;

    float m_Spring;
    float m_Damper;
    float m_MinDistance;
    float m_MaxDistance;

protected:
    PhysicsKit::JointDesc DefaultDescriptor() const override;
    void FillOwnFields(PhysicsKit::JointDesc& desc) override;
};

// The ball-and-socket joint of ragdolls: the anchors held together, rotation limited to a twist range about the
// axis and two swing cones about the swing axis and the third axis.
class CharacterJoint : public Joint
{
    VEXIL_DECLARE_OBJECT(CharacterJoint, Joint, kClassCharacterJoint)
public:
    DECLARE_OBJECT_SERIALIZE()
    CharacterJoint(MemoryLabel label, ObjectCreationMode mode);
    void Reset() override;
    void CheckConsistency() override;
    void CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) override;
    void Create() override;
    void UpdateFrames(int flags) override;

    virtual void SetSwingAxis(const Vector3f& axis);
    const Vector3f& GetSwingAxis() const { return m_SwingAxis; }
    // Only with a kit joint: the drives' target as a world rotation of the body.
    void SetTargetRotation(const Quaternionf& rotation);
    const Quaternionf& GetTargetRotation() const { return m_TargetRotation; }
    void ApplyTargetRotation();

    SoftJointLimit m_LowTwistLimit;
    SoftJointLimit m_HighTwistLimit;
    SoftJointLimit m_Swing1Limit;
    SoftJointLimit m_Swing2Limit;
    // Run-time drive settings (never stored).
    bool m_DriveEnabled;
    float m_DriveSpring;
    float m_DriveDamper;
    float m_DriveMaximumForce;
    Vector3f m_TargetAngularVelocity;

protected:
    PhysicsKit::JointDesc DefaultDescriptor() const override;
    void FillOwnFields(PhysicsKit::JointDesc& desc) override;

private:
    Vector3f m_SwingAxis;
    Quaternionf m_TargetRotation;
    Quaternionf m_FrameRotation;
};

// The kit's six-degree-of-freedom joint almost field for field: each motion locked, limited or free, soft limits,
// drives, projection, a frame in world space if wanted, and swapped bodies.
class ConfigurableJoint : public Joint
{
    VEXIL_DECLARE_OBJECT(ConfigurableJoint, Joint, kClassConfigurableJoint)
public:
    DECLARE_OBJECT_SERIALIZE()
    ConfigurableJoint(MemoryLabel label, ObjectCreationMode mode);
    void Reset() override;
    void CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) override;
    void Create() override;
    void UpdateFrames(int flags) override;

    virtual void SetSecondaryAxis(const Vector3f& axis);
    const Vector3f& GetSecondaryAxis() const { return m_SecondaryAxis; }

    int m_XMotion, m_YMotion, m_ZMotion;
    int m_AngularXMotion, m_AngularYMotion, m_AngularZMotion;
    SoftJointLimit m_LinearLimit;
    SoftJointLimit m_LowAngularXLimit;
    SoftJointLimit m_HighAngularXLimit;
    SoftJointLimit m_AngularYLimit;
    SoftJointLimit m_AngularZLimit;
    Vector3f m_TargetPosition;
    Vector3f m_TargetVelocity;
    JointDrive m_XDrive, m_YDrive, m_ZDrive;
    Quaternionf m_TargetRotation;
    Vector3f m_TargetAngularVelocity;
    int m_RotationDriveMode;
    JointDrive m_AngularXDrive, m_AngularYZDrive, m_SlerpDrive;
    int m_ProjectionMode;
    float m_ProjectionDistance;
    float m_ProjectionAngle;
    bool m_ConfiguredInWorldSpace;
    bool m_SwapBodies;

protected:
    PhysicsKit::JointDesc DefaultDescriptor() const override;
    void FillOwnFields(PhysicsKit::JointDesc& desc) override;

private:
    Vector3f m_SecondaryAxis;
};
} // namespace Vexil

// Turns the kit's joint breaks of the last step into the broken components' instance IDs with their impulses, and
// makes the components forget their (released) kit joints.
struct JointBreakRecord
{
    float impulse;
    int instanceID;
};
void CollectJointBreaks(PhysicsKit::Scene& scene, std::vector<JointBreakRecord>& out);
