#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"

#include <cmath>

using namespace physicstest;
using Vexil::CharacterJoint;
using Vexil::ConfigurableJoint;

namespace
{
const float kSixAxisDegrees = 3.14159265f / 180.0f;

class SixAxisJoints : public PhysicsTest
{
protected:
    GameObject* Body(const char* name, const Vector3f& position, const char* joint = nullptr, bool gravity = true)
    {
        std::vector<const char*> components{"Rigidbody", "BoxCollider"};
        if (joint != nullptr)
            components.push_back(joint);
        GameObject* go = Make(name, components, position);
        go->GetComponent<BoxCollider>().SetSize(Vector3f(0.2f, 0.2f, 0.2f));
        go->GetComponent<Rigidbody>().SetUseGravity(gravity);
        return go;
    }
    static PhysicsKit::JointDesc Desc(Vexil::Joint& joint)
    {
        PhysicsKit::JointDesc desc;
        EXPECT_NE(joint.GetKitJoint(), nullptr);
        if (joint.GetKitJoint() != nullptr)
            joint.GetKitJoint()->SaveToDesc(desc);
        return desc;
    }
    static void Reload(Vexil::Joint& joint) { joint.Awake(kDefaultAwakeFromLoad); }
};
} // namespace

TEST_F(SixAxisJoints, CharacterJointLimitsDrivesAndConsistency)
{
    GameObject* limb = Body("Limb", Vector3f(0, 5, 0), "CharacterJoint");
    CharacterJoint& joint = limb->GetComponent<CharacterJoint>();
    // Defaults: twist -20..70, swing 40 and 0, linear locked, angular limited, drives passed with type 0.
    PhysicsKit::JointDesc desc = Desc(joint);
    EXPECT_EQ(desc.type, PhysicsKit::kJointD6);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(desc.motion[i], PhysicsKit::kMotionLocked);
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(desc.motion[i], PhysicsKit::kMotionLimited);
    EXPECT_NEAR(desc.low.value, -20 * kSixAxisDegrees, 1e-5f);
    EXPECT_NEAR(desc.high.value, 70 * kSixAxisDegrees, 1e-5f);
    EXPECT_NEAR(desc.swing1Limit.value, 40 * kSixAxisDegrees, 1e-5f);
    EXPECT_EQ(desc.swing2Limit.value, 0.0f);
    EXPECT_EQ(desc.d6Flags, (uint32_t)PhysicsKit::kD6SlerpDrive);
    for (const PhysicsKit::JointDrive* drive : {&desc.slerpDrive, &desc.twistDrive, &desc.swingDrive})
    {
        EXPECT_EQ(drive->type, 0);
        EXPECT_EQ(drive->spring, 50.0f);
        EXPECT_EQ(drive->damping, 5.0f);
        EXPECT_EQ(drive->forceLimit, 20.0f);
    }

    // Twist (50, -30) swaps whole; the consistency check clamps twist into ±180 and swings into 0..180.
    joint.m_LowTwistLimit = SoftJointLimit{50, 0.5f, 1, 2};
    joint.m_HighTwistLimit = SoftJointLimit{-30, 0.25f, 3, 4};
    joint.m_Swing1Limit.limit = -10;
    joint.CheckConsistency();
    EXPECT_EQ(joint.m_Swing1Limit.limit, 0.0f);
    Reload(joint);
    desc = Desc(joint);
    EXPECT_NEAR(desc.low.value, -30 * kSixAxisDegrees, 1e-5f);
    EXPECT_EQ(desc.low.restitution, 0.25f);
    EXPECT_EQ(desc.low.spring, 3.0f);
    EXPECT_NEAR(desc.high.value, 50 * kSixAxisDegrees, 1e-5f);
    EXPECT_EQ(desc.high.damper, 2.0f);
    joint.m_LowTwistLimit.limit = -200;
    joint.CheckConsistency();
    EXPECT_EQ(joint.m_LowTwistLimit.limit, -180.0f);

    // A swing axis along the axis still gives an orthonormal frame.
    joint.SetSwingAxis(Vector3f(1, 0, 0));
    Vector3f anchor, axis, normal;
    joint.CalculateWorldFrame(anchor, axis, normal);
    EXPECT_NEAR(Magnitude(normal), 1.0f, 1e-5f);
    EXPECT_NEAR(Dot(axis, normal), 0.0f, 1e-5f);
}

TEST_F(SixAxisJoints, CharacterJointHoldsTheAnchorAndLimitsTheSwing)
{
    // A limb hinged to the world at its top end, tipped sideways: it swings down only as far as its cone allows.
    GameObject* limb = Body("Limb", Vector3f(1, 5, 0), "CharacterJoint");
    CharacterJoint& joint = limb->GetComponent<CharacterJoint>();
    joint.SetAnchor(Vector3f(-1, 0, 0));
    joint.SetAxis(Vector3f(1, 0, 0));
    joint.SetSwingAxis(Vector3f(0, 0, 1));
    joint.m_LowTwistLimit.limit = -5;
    joint.m_HighTwistLimit.limit = 5;
    joint.m_Swing1Limit.limit = 30;
    joint.m_Swing2Limit.limit = 30;
    Reload(joint);
    Step(200);
    const Vector3f p = limb->GetTransform().GetPosition();
    EXPECT_NEAR(Magnitude(p - Vector3f(0, 5, 0)), 1.0f, 0.01f);
    const float dropped = std::asin(std::min(1.0f, (5.0f - p.y) / 1.0f)) / kSixAxisDegrees;
    EXPECT_GT(dropped, 20.0f);
    EXPECT_LT(dropped, 33.0f);
}

TEST_F(SixAxisJoints, ConfigurableJointSettingsReachTheKit)
{
    GameObject* own = Body("Own", Vector3f(0, 5, 0), "ConfigurableJoint", false);
    GameObject* other = Body("Other", Vector3f(0, 6, 0), nullptr, false);
    ConfigurableJoint& joint = own->GetComponent<ConfigurableJoint>();
    PhysicsKit::JointDesc desc = Desc(joint);
    for (int motion : desc.motion)
        EXPECT_EQ(motion, PhysicsKit::kMotionFree);
    EXPECT_NEAR(desc.projectionAngle, 5 * kSixAxisDegrees, 1e-6f);
    EXPECT_EQ(desc.projectionDistance, 0.1f);

    joint.m_LowAngularXLimit.limit = 40;
    joint.m_HighAngularXLimit.limit = -10;
    joint.m_RotationDriveMode = 1;
    joint.m_AngularXDrive = JointDrive{1, 10, 1, 5};
    joint.m_SlerpDrive = JointDrive{3, 20, 2, 6};
    joint.m_XMotion = PhysicsKit::kMotionLimited;
    joint.m_LinearLimit.limit = 0.5f;
    Reload(joint);
    desc = Desc(joint);
    EXPECT_NEAR(desc.low.value, -10 * kSixAxisDegrees, 1e-5f);
    EXPECT_NEAR(desc.high.value, 40 * kSixAxisDegrees, 1e-5f);
    EXPECT_EQ(desc.d6Flags, (uint32_t)PhysicsKit::kD6SlerpDrive);
    EXPECT_EQ(desc.twistDrive.type, 1);
    EXPECT_EQ(desc.slerpDrive.spring, 20.0f);
    EXPECT_EQ(desc.linearLimit.value, 0.5f);
    EXPECT_EQ(desc.motion[0], PhysicsKit::kMotionLimited);

    // World-space axes: the given world direction, expressed in each side's frame.
    own->GetTransform().SetRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), 90 * kSixAxisDegrees));
    joint.m_ConfiguredInWorldSpace = true;
    joint.SetAxis(Vector3f(1, 0, 0));
    desc = Desc(joint);
    EXPECT_NEAR(desc.localAxis[0].y, -1.0f, 1e-4f);
    EXPECT_NEAR(desc.localAxis[1].x, 1.0f, 1e-4f);

    // Swapped bodies: the own actor is the kit's second, its frames in the second slots.
    joint.m_ConfiguredInWorldSpace = false;
    joint.SetConnectedBody(&other->GetComponent<Rigidbody>());
    joint.m_SwapBodies = true;
    joint.SetAnchor(Vector3f(0, 0.5f, 0));
    Reload(joint);
    desc = Desc(joint);
    EXPECT_EQ(desc.actor[1], own->GetComponent<Rigidbody>().GetActor());
    EXPECT_EQ(desc.actor[0], other->GetComponent<Rigidbody>().GetActor());
    EXPECT_NEAR(desc.localAnchor[1].y, 0.5f, 1e-4f);  // own: half a unit up its (turned) y axis
    // The other body's anchor: the own anchor's world place, half a unit along the own (turned) y axis, i.e.
    // towards -x, one unit below the other body.
    EXPECT_NEAR(desc.localAnchor[0].x, -0.5f, 1e-4f);
    EXPECT_NEAR(desc.localAnchor[0].y, -1.0f, 1e-4f);
}

TEST_F(SixAxisJoints, LockedConfigurableJointsHoldLikeFixedOnesAndDrivesPull)
{
    GameObject* a = Body("A", Vector3f(0, 5, 0), "ConfigurableJoint");
    GameObject* b = Body("B", Vector3f(0.5f, 5.3f, 0.2f));
    ConfigurableJoint& weld = a->GetComponent<ConfigurableJoint>();
    weld.m_XMotion = weld.m_YMotion = weld.m_ZMotion = PhysicsKit::kMotionLocked;
    weld.m_AngularXMotion = weld.m_AngularYMotion = weld.m_AngularZMotion = PhysicsKit::kMotionLocked;
    weld.SetConnectedBody(&b->GetComponent<Rigidbody>());
    Reload(weld);
    a->GetComponent<Rigidbody>().SetAngularVelocity(Vector3f(0, 2, 1));
    const Vector3f relative = a->GetTransform().InverseTransformPoint(b->GetTransform().GetPosition());
    float drift = 0;
    for (int i = 0; i < 200; ++i)
    {
        Step();
        const Vector3f now = a->GetTransform().InverseTransformPoint(b->GetTransform().GetPosition());
        drift = std::max(drift, Magnitude(now - relative));
    }
    EXPECT_LT(drift, 1e-3f);

    // A position drive along x (the other motions locked) settles the body a target's length from its anchor.
    GameObject* slider = Body("Slider", Vector3f(10, 5, 0), "ConfigurableJoint", false);
    ConfigurableJoint& drive = slider->GetComponent<ConfigurableJoint>();
    drive.m_YMotion = drive.m_ZMotion = PhysicsKit::kMotionLocked;
    drive.m_AngularXMotion = drive.m_AngularYMotion = drive.m_AngularZMotion = PhysicsKit::kMotionLocked;
    drive.m_XDrive = JointDrive{1, 200, 30, 1000};
    drive.m_TargetPosition = Vector3f(1, 0, 0);
    Reload(drive);
    Step(300);
    EXPECT_NEAR(std::fabs(slider->GetTransform().GetPosition().x - 10), 1.0f, 0.05f);
    EXPECT_NEAR(slider->GetTransform().GetPosition().y, 5.0f, 1e-3f);
}

TEST_F(SixAxisJoints, ProjectionPullsTheBodyBackWithinTheDistance)
{
    // The connected side is kinematic and jumps away: the solver alone lets the own body lag, projection brings
    // it back within 0.05 in the same step.
    for (int mode : {0, 1})
    {
        GameObject* own = Body(mode ? "Projected" : "Lagging", Vector3f(20 * mode, 5, 0), "ConfigurableJoint", false);
        GameObject* holder = Body("Holder", Vector3f(20 * mode, 6, 0), nullptr, false);
        holder->GetComponent<Rigidbody>().SetIsKinematic(true);
        ConfigurableJoint& joint = own->GetComponent<ConfigurableJoint>();
        joint.m_XMotion = joint.m_YMotion = joint.m_ZMotion = PhysicsKit::kMotionLocked;
        joint.m_ProjectionMode = mode;
        joint.m_ProjectionDistance = 0.05f;
        joint.SetConnectedBody(&holder->GetComponent<Rigidbody>());
        Reload(joint);
        holder->GetComponent<Rigidbody>().MovePosition(Vector3f(20 * mode + 3, 6, 0));
        Step();
        // A kinematic body's transform is not written back: its actor tells where it went.
        const float gap = Magnitude(own->GetTransform().GetPosition() + Vector3f(0, 1, 0) -
                                    holder->GetComponent<Rigidbody>().GetPosition());
        if (mode == 1)
            EXPECT_LE(gap, 0.051f);
        else
            EXPECT_GT(gap, 0.1f);
    }
}

TEST_F(SixAxisJoints, HingeMotorsSpinFree)
{
    // A bob spun to 360°/s about a world hinge; a motor of 90°/s brakes it unless it spins free.
    float rates[2];
    for (int freeSpin = 0; freeSpin < 2; ++freeSpin)
    {
        GameObject* bob = Body("Bob", Vector3f(1 + 10 * freeSpin, 0, 0), "HingeJoint", false);
        Vexil::HingeJoint& hinge = bob->GetComponent<Vexil::HingeJoint>();
        hinge.SetAxis(Vector3f(0, 0, 1));
        hinge.SetAnchor(Vector3f(-1, 0, 0));
        hinge.m_UseMotor = true;
        hinge.m_Motor.targetVelocity = 90;
        hinge.m_Motor.force = 100;
        hinge.m_Motor.freeSpin = freeSpin;
        Reload(hinge);
        bob->GetComponent<Rigidbody>().SetAngularVelocity(Vector3f(0, 0, 6.2831853f));
        bob->GetComponent<Rigidbody>().SetVelocity(Vector3f(0, 6.2831853f, 0));
        Step(25);
        // The turning rate over one step, in degrees per second.
        const float before = hinge.GetKitJoint()->GetAngle();
        Step();
        float turned = hinge.GetKitJoint()->GetAngle() - before;
        if (turned > 3.14159265f)
            turned -= 2 * 3.14159265f;
        if (turned < -3.14159265f)
            turned += 2 * 3.14159265f;
        rates[freeSpin] = std::fabs(turned / 0.02f / kSixAxisDegrees);
    }
    EXPECT_NEAR(rates[0], 90.0f, 5.0f);
    EXPECT_GT(rates[1], 300.0f);
}
