#include "Runtime/Physics/Joints.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeMathTraits.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

template<class TransferFunction>
void JointLimits::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(min, "min", kDebugPropertyMask);
    transfer.Transfer(max, "max", kDebugPropertyMask);
    transfer.Transfer(minBounce, "minBounce", kDebugPropertyMask);
    transfer.Transfer(maxBounce, "maxBounce", kDebugPropertyMask);
}

template<class TransferFunction>
void JointSpring::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(spring, "spring", kDebugPropertyMask);
    transfer.Transfer(damper, "damper", kDebugPropertyMask);
    transfer.Transfer(targetPosition, "targetPosition", kDebugPropertyMask);
}

template<class TransferFunction>
void JointMotor::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(targetVelocity, "targetVelocity", kDebugPropertyMask);
    transfer.Transfer(force, "force");
    transfer.Transfer(freeSpin, "freeSpin", 0x100);
}

template<class TransferFunction>
void SoftJointLimit::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(limit, "limit", kDebugPropertyMask);
    transfer.Transfer(bounciness, "bounciness", kDebugPropertyMask);
    transfer.Transfer(spring, "spring", kDebugPropertyMask);
    transfer.Transfer(damper, "damper", kDebugPropertyMask);
}

template<class TransferFunction>
void JointDrive::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(mode, "mode", kDebugPropertyMask);
    transfer.Transfer(positionSpring, "positionSpring", kDebugPropertyMask);
    transfer.Transfer(positionDamper, "positionDamper", kDebugPropertyMask);
    transfer.Transfer(maximumForce, "maximumForce", kDebugPropertyMask);
}

namespace Vexil
{
VEXIL_IMPLEMENT_ABSTRACT_OBJECT_NAMED(Joint, "Joint")
IMPLEMENT_OBJECT_SERIALIZE(Joint)
VEXIL_IMPLEMENT_OBJECT(HingeJoint)
IMPLEMENT_OBJECT_SERIALIZE(HingeJoint)
VEXIL_IMPLEMENT_OBJECT(FixedJoint)
IMPLEMENT_OBJECT_SERIALIZE(FixedJoint)
VEXIL_IMPLEMENT_OBJECT(SpringJoint)
IMPLEMENT_OBJECT_SERIALIZE(SpringJoint)
VEXIL_IMPLEMENT_OBJECT(CharacterJoint)
IMPLEMENT_OBJECT_SERIALIZE(CharacterJoint)
VEXIL_IMPLEMENT_OBJECT(ConfigurableJoint)
IMPLEMENT_OBJECT_SERIALIZE(ConfigurableJoint)

namespace
{
const float kLargestFloat = std::numeric_limits<float>::max();
const float kPi = 3.1415927f;

float Radians(float degrees)
{
    return degrees / 360.0f * 2.0f * kPi;
}

Rigidbody* OwnBody(const Component& component)
{
    if (component.GetGameObjectPtr() == nullptr)
        return nullptr;
    return dynamic_cast<Rigidbody*>(component.GetGameObject().FindComponentDerivedFrom(kClassRigidbody));
}

// Brings a body's actor into the main scene at its transform's pose.
PhysicsKit::Actor* ReadyActor(Rigidbody& body)
{
    if (body.GetActor() == nullptr || !body.IsInMainScene())
        body.Create(true);
    if (body.GetActor() != nullptr)
        body.TakePoseFromTransform();
    return body.GetActor();
}
} // namespace

Joint::Joint(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_ConnectedBody(0), m_Anchor(0, 0, 0), m_Axis(1, 0, 0),
      m_AutoConfigureConnectedAnchor(true), m_ConnectedAnchor(0, 0, 0),
      m_BreakForce(std::numeric_limits<float>::infinity()), m_BreakTorque(std::numeric_limits<float>::infinity()),
      m_Joint(nullptr), m_FramesComputed(false)
{
}

Joint::~Joint()
{
    Release();
}

template<class TransferFunction>
void Joint::TransferBase(TransferFunction& transfer, bool anchor, bool axis, bool connectedAnchor)
{
    Super::Transfer(transfer);
    PPtr<Object> body = PPtr<Object>::FromInstanceID(m_ConnectedBody);
    transfer.TransferWithTypeString(body, "m_ConnectedBody", "PPtr<Rigidbody>", kDebugPropertyMask);
    m_ConnectedBody = body.GetInstanceID();
    if (anchor)
        transfer.Transfer(m_Anchor, "m_Anchor", kDebugPropertyMask);
    if (axis)
        transfer.Transfer(m_Axis, "m_Axis", kDebugPropertyMask);
    if (connectedAnchor)
    {
        transfer.Transfer(m_AutoConfigureConnectedAnchor, "m_AutoConfigureConnectedAnchor", kDebugPropertyMask);
        transfer.Align();
        transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor", kDebugPropertyMask);
    }
}

template<class TransferFunction>
void Joint::TransferBreak(TransferFunction& transfer)
{
    transfer.Transfer(m_BreakForce, "m_BreakForce");
    transfer.Transfer(m_BreakTorque, "m_BreakTorque");
}

template<class TransferFunction>
void Joint::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer, true, true, true);
    TransferBreak(transfer);
}

void Joint::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    if (GetGameObjectPtr() != nullptr && IsActive())
        Create();
    else
        Release();
}

void Joint::CheckConsistency()
{
    Super::CheckConsistency();
    Rigidbody* own = OwnBody(*this);
    if (own != nullptr && own->GetInstanceID() == m_ConnectedBody)
        m_ConnectedBody = 0;
}

void Joint::Reset()
{
    Super::Reset();
    // The anchor starts at the middle of the top face of what the game object draws, else at the origin.
    AABB bounds;
    if (GetGameObjectPtr() != nullptr && CalculateLocalBounds(GetGameObject(), bounds))
        m_Anchor = Vector3f(0, bounds.m_Center.y + bounds.m_Extent.y, 0);
    else
        m_Anchor = Vector3f(0, 0, 0);
    m_ConnectedAnchor = Vector3f(0, 0, 0);
    m_AutoConfigureConnectedAnchor = true;
    m_Axis = Vector3f(1, 0, 0);
    // New anchors: the next creation computes the frames again.
    m_FramesComputed = false;
}

void Joint::Deactivate(DeactivateOperation operation)
{
    Release();
    Super::Deactivate(operation);
}

void Joint::SetAxis(const Vector3f& axis)
{
    m_Axis = axis;
    UpdateFrames(1);
}

void Joint::SetAnchor(const Vector3f& anchor)
{
    m_Anchor = anchor;
    UpdateFrames(2);
}

void Joint::SetConnectedAnchor(const Vector3f& anchor)
{
    m_ConnectedAnchor = anchor;
    UpdateFrames(2);
}

void Joint::SetAutoConfigureConnectedAnchor(bool value)
{
    m_AutoConfigureConnectedAnchor = value;
    UpdateFrames(3);
}

void Joint::SetConnectedBody(Rigidbody* body)
{
    m_ConnectedBody = body != nullptr ? body->GetInstanceID() : 0;
}

Rigidbody* Joint::GetConnectedBody() const
{
    return dynamic_cast<Rigidbody*>(ResolveObjectPPtr(m_ConnectedBody));
}

void Joint::CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal)
{
    Transform& t = GetGameObject().GetTransform();
    Vector3f a = m_Axis;
    if (SqrMagnitude(a) < 1e-5f)
        a = Vector3f(1, 0, 0);
    anchor = t.TransformPoint(m_Anchor);
    Vector3f n = Cross(a, m_Anchor);
    OrthoNormalize(a, n);
    axis = t.TransformDirection(a);
    normal = t.TransformDirection(n);
}

Vector3f Joint::GetWorldConnectedAnchor()
{
    Rigidbody* connected = GetConnectedBody();
    Transform* c = connected != nullptr && connected->GetGameObjectPtr() != nullptr
                       ? connected->GetGameObject().QueryTransform()
                       : nullptr;
    if (m_AutoConfigureConnectedAnchor)
    {
        const Vector3f w = GetGameObject().GetTransform().TransformPoint(m_Anchor);
        if (c == nullptr)
        {
            m_ConnectedAnchor = w;
            return w;
        }
        m_ConnectedAnchor = c->InverseTransformPoint(w);
        return c->TransformPoint(m_ConnectedAnchor);
    }
    return c != nullptr ? c->TransformPoint(m_ConnectedAnchor) : m_ConnectedAnchor;
}

void Joint::FillFrames(PhysicsKit::JointDesc& desc, int flags)
{
    Vector3f anchor, axis, normal;
    CalculateWorldFrame(anchor, axis, normal);
    const Vector3f connectedAnchor = GetWorldConnectedAnchor();
    Transform& t = GetGameObject().GetTransform();
    if (flags & 2)
        desc.localAnchor[0] = t.InverseTransformDirection(anchor - t.GetPosition());
    if (flags & 1)
    {
        desc.localNormal[0] = t.InverseTransformDirection(normal);
        desc.localAxis[0] = t.InverseTransformDirection(axis);
    }
    Rigidbody* connected = GetConnectedBody();
    Transform* c = connected != nullptr && connected->GetGameObjectPtr() != nullptr
                       ? connected->GetGameObject().QueryTransform()
                       : nullptr;
    if (c != nullptr)
    {
        if (flags & 2)
            desc.localAnchor[1] = c->InverseTransformDirection(connectedAnchor - c->GetPosition());
        if (flags & 1)
        {
            desc.localAxis[1] = c->InverseTransformDirection(axis);
            desc.localNormal[1] = c->InverseTransformDirection(normal);
        }
    }
    else
    {
        if (flags & 2)
            desc.localAnchor[1] = connectedAnchor;
        if (flags & 1)
        {
            desc.localAxis[1] = axis;
            desc.localNormal[1] = normal;
        }
    }
}

bool Joint::FinishDescriptor(PhysicsKit::JointDesc& desc, int ownSide)
{
    desc.maxForce = std::isinf(m_BreakForce) && m_BreakForce > 0 ? kLargestFloat : m_BreakForce;
    desc.maxTorque = std::isinf(m_BreakTorque) && m_BreakTorque > 0 ? kLargestFloat : m_BreakTorque;
    desc.userData = this;
    Rigidbody* own = OwnBody(*this);
    // The own body is required; without it the joint reports and makes no kit joint.
    if (own == nullptr)
    {
        ErrorStringObject("A joint needs a Rigidbody on its own game object; no joint was made.", GetInstanceID());
        Release();
        return false;
    }
    bool changed = false;
    PhysicsKit::Actor* actor = ReadyActor(*own);
    if (desc.actor[ownSide] != actor)
    {
        desc.actor[ownSide] = actor;
        changed = true;
    }
    Rigidbody* connected = GetConnectedBody();
    PhysicsKit::Actor* other = nullptr;
    if (connected != nullptr && connected->GetGameObjectPtr() != nullptr && connected->IsActive())
        other = ReadyActor(*connected);
    if (desc.actor[1 - ownSide] != other)
    {
        desc.actor[1 - ownSide] = other;
        changed = true;
    }
    if (changed)
        Release();
    if (!m_FramesComputed || m_Joint == nullptr)
    {
        FillFrames(desc, 3);
        m_FramesComputed = true;
    }
    return true;
}

void Joint::Create()
{
    PhysicsKit::Scene* scene = GetMainPhysicsScene();
    if (scene == nullptr)
        return;
    PhysicsKit::JointDesc desc = DefaultDescriptor();
    if (m_Joint != nullptr && m_Joint->GetState() == PhysicsKit::kJointSimulating)
        m_Joint->SaveToDesc(desc);
    FillOwnFields(desc);
    if (!FinishDescriptor(desc, 0))
        return;
    if (m_Joint != nullptr)
        m_Joint->LoadFromDesc(desc);
    else
        m_Joint = scene->CreateJoint(desc);
}

void Joint::UpdateFrames(int flags)
{
    if (m_Joint == nullptr || GetGameObjectPtr() == nullptr || !IsActive())
        return;
    PhysicsKit::JointDesc desc = DefaultDescriptor();
    m_Joint->SaveToDesc(desc);
    FillFrames(desc, flags);
    m_Joint->LoadFromDesc(desc);
}

void Joint::Release()
{
    if (m_Joint == nullptr)
        return;
    if (PhysicsKit::Scene* scene = GetMainPhysicsScene())
        scene->ReleaseJoint(m_Joint);
    m_Joint = nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// Hinge

HingeJoint::HingeJoint(MemoryLabel label, ObjectCreationMode mode)
    : Joint(label, mode), m_UseSpring(false), m_UseMotor(false), m_UseLimits(false)
{
}

template<class TransferFunction>
void HingeJoint::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer, true, true, true);
    transfer.Transfer(m_UseSpring, "m_UseSpring");
    transfer.Align();
    transfer.Transfer(m_Spring, "m_Spring");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_Limits, "m_Limits");
    TransferBreak(transfer);
}

PhysicsKit::JointDesc HingeJoint::DefaultDescriptor() const
{
    PhysicsKit::JointDesc desc;
    desc.type = PhysicsKit::kJointRevolute;
    return desc;
}

void HingeJoint::ConvertLimits(PhysicsKit::JointLimit& low, PhysicsKit::JointLimit& high) const
{
    const char* const kOutOfBounds =
        "Joint limits for hinge joint out of bounds. Limits need to be between -360 and 360 degrees.";
    auto clamp = [&](float value) {
        if (value < -360.0f || value > 360.0f)
        {
            ErrorStringObject(kOutOfBounds, GetInstanceID());
            return value < -360.0f ? -360.0f : 360.0f;
        }
        return value;
    };
    const float min = Radians(clamp(m_Limits.min));
    const float max = Radians(clamp(m_Limits.max));
    low = PhysicsKit::JointLimit{min, m_Limits.minBounce, m_Limits.minHardness};
    high = PhysicsKit::JointLimit{max, m_Limits.maxBounce, m_Limits.maxHardness};
    if (min > max)
        std::swap(low, high);
}

void HingeJoint::FillOwnFields(PhysicsKit::JointDesc& desc)
{
    desc.motorVelocity = Radians(m_Motor.targetVelocity);
    desc.motorForce = m_Motor.force;
    desc.motorFreeSpin = m_Motor.freeSpin != 0;
    ConvertLimits(desc.low, desc.high);
    desc.spring = m_Spring.spring;
    desc.damper = m_Spring.damper;
    desc.springTarget = Radians(m_Spring.targetPosition);
    desc.revoluteFlags = (m_UseLimits ? PhysicsKit::kRevoluteLimitEnabled : 0) |
                         (m_UseMotor ? PhysicsKit::kRevoluteMotorEnabled : 0) |
                         (m_UseSpring ? PhysicsKit::kRevoluteSpringEnabled : 0);
}

// ---------------------------------------------------------------------------------------------------------------
// Fixed

FixedJoint::FixedJoint(MemoryLabel label, ObjectCreationMode mode) : Joint(label, mode) {}

template<class TransferFunction>
void FixedJoint::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer, false, false, false);
    TransferBreak(transfer);
}

PhysicsKit::JointDesc FixedJoint::DefaultDescriptor() const
{
    PhysicsKit::JointDesc desc;
    desc.type = PhysicsKit::kJointD6;
    for (int& motion : desc.motion)
        motion = PhysicsKit::kMotionLocked;
    return desc;
}

void FixedJoint::FillOwnFields(PhysicsKit::JointDesc&) {}

// ---------------------------------------------------------------------------------------------------------------
// Spring

SpringJoint::SpringJoint(MemoryLabel label, ObjectCreationMode mode)
    : Joint(label, mode), m_Spring(0.0f), m_Damper(0.0f), m_MinDistance(0.0f), m_MaxDistance(0.0f)
{
}

template<class TransferFunction>
void SpringJoint::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer, true, false, true);
    transfer.Transfer(m_Spring, "m_Spring", kDebugPropertyMask);
    transfer.Transfer(m_Damper, "m_Damper", kDebugPropertyMask);
    transfer.Transfer(m_MinDistance, "m_MinDistance", kDebugPropertyMask);
    transfer.Transfer(m_MaxDistance, "m_MaxDistance", kDebugPropertyMask);
    TransferBreak(transfer);
}

void SpringJoint::Reset()
{
    Super::Reset();
    m_Spring = 2.0f;
    m_Damper = 0.2f;
    m_MinDistance = 0.0f;
    m_MaxDistance = 0.5f;
}

PhysicsKit::JointDesc SpringJoint::DefaultDescriptor() const
{
    PhysicsKit::JointDesc desc;
    desc.type = PhysicsKit::kJointDistance;
    return desc;
}

void SpringJoint::FillOwnFields(PhysicsKit::JointDesc& desc)
{
    desc.spring = m_Spring;
    desc.damper = m_Damper;
    desc.minDistance = std::min(m_MinDistance, m_MaxDistance);
    desc.maxDistance = std::max(m_MinDistance, m_MaxDistance);
    desc.distanceFlags |= PhysicsKit::kDistanceMaxEnabled | PhysicsKit::kDistanceMinEnabled |
                          PhysicsKit::kDistanceSpringEnabled;
}

// ---------------------------------------------------------------------------------------------------------------
// Character

namespace
{
PhysicsKit::JointLimit KitLimit(const SoftJointLimit& limit, bool angle)
{
    PhysicsKit::JointLimit out;
    out.value = angle ? Radians(limit.limit) : limit.limit;
    out.restitution = limit.bounciness;
    out.spring = limit.spring;
    out.damper = limit.damper;
    return out;
}

PhysicsKit::JointDrive KitDrive(const JointDrive& drive)
{
    PhysicsKit::JointDrive out;
    out.type = drive.mode;
    out.spring = drive.positionSpring;
    out.damping = drive.positionDamper;
    out.forceLimit = drive.maximumForce;
    return out;
}

// The twist range from a low and a high limit, swapped whole when low lies above high.
void TwistLimits(const SoftJointLimit& low, const SoftJointLimit& high, PhysicsKit::JointDesc& desc)
{
    desc.low = KitLimit(low, true);
    desc.high = KitLimit(high, true);
    if (desc.low.value > desc.high.value)
        std::swap(desc.low, desc.high);
}

// Axis (1, 0, 0 when nearly zero) and normal made orthonormal.
void JointAxes(const Vector3f& axis, const Vector3f& normal, Vector3f& a, Vector3f& n)
{
    a = SqrMagnitude(axis) < 1e-5f ? Vector3f(1, 0, 0) : axis;
    n = normal;
    OrthoNormalize(a, n);
}
} // namespace

CharacterJoint::CharacterJoint(MemoryLabel label, ObjectCreationMode mode)
    : Joint(label, mode), m_DriveEnabled(false), m_DriveSpring(0.0f), m_DriveDamper(0.0f), m_DriveMaximumForce(0.0f),
      m_TargetAngularVelocity(0, 0, 0), m_SwingAxis(0, 1, 0)
{
}

template<class TransferFunction>
void CharacterJoint::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer, true, true, true);
    transfer.Transfer(m_SwingAxis, "m_SwingAxis", kDebugPropertyMask);
    transfer.Transfer(m_LowTwistLimit, "m_LowTwistLimit");
    transfer.Transfer(m_HighTwistLimit, "m_HighTwistLimit");
    transfer.Transfer(m_Swing1Limit, "m_Swing1Limit");
    transfer.Transfer(m_Swing2Limit, "m_Swing2Limit");
    TransferBreak(transfer);
}

void CharacterJoint::Reset()
{
    Super::Reset();
    m_DriveSpring = 50.0f;
    m_DriveDamper = 5.0f;
    m_DriveMaximumForce = 20.0f;
    m_LowTwistLimit = SoftJointLimit();
    m_HighTwistLimit = SoftJointLimit();
    m_Swing1Limit = SoftJointLimit();
    m_Swing2Limit = SoftJointLimit();
    m_LowTwistLimit.limit = -20.0f;
    m_HighTwistLimit.limit = 70.0f;
    m_Swing1Limit.limit = 40.0f;
    m_Swing2Limit.limit = 0.0f;
}

void CharacterJoint::CheckConsistency()
{
    Super::CheckConsistency();
    auto clamp = [](float value, float low, float high) {
        return std::isnan(value) ? low : std::min(high, std::max(low, value));
    };
    m_LowTwistLimit.limit = clamp(m_LowTwistLimit.limit, -180.0f, 180.0f);
    m_HighTwistLimit.limit = clamp(m_HighTwistLimit.limit, -180.0f, 180.0f);
    m_Swing1Limit.limit = clamp(m_Swing1Limit.limit, 0.0f, 180.0f);
    m_Swing2Limit.limit = clamp(m_Swing2Limit.limit, 0.0f, 180.0f);
}

void CharacterJoint::CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal)
{
    Transform& t = GetGameObject().GetTransform();
    Vector3f a, n;
    JointAxes(m_Axis, m_SwingAxis, a, n);
    anchor = t.TransformPoint(m_Anchor);
    axis = t.TransformDirection(a);
    normal = t.TransformDirection(n);
    const Vector3f z = Cross(axis, normal);
    const Matrix3x3f rows(axis.x, axis.y, axis.z, normal.x, normal.y, normal.z, z.x, z.y, z.z);
    m_FrameRotation = MatrixToQuaternion(rows) * Inverse(t.GetRotation());
}

PhysicsKit::JointDesc CharacterJoint::DefaultDescriptor() const
{
    PhysicsKit::JointDesc desc;
    desc.type = PhysicsKit::kJointD6;
    return desc;
}

void CharacterJoint::FillOwnFields(PhysicsKit::JointDesc& desc)
{
    desc.motion[0] = desc.motion[1] = desc.motion[2] = PhysicsKit::kMotionLocked;
    TwistLimits(m_LowTwistLimit, m_HighTwistLimit, desc);
    desc.swing1Limit = KitLimit(m_Swing1Limit, true);
    desc.swing2Limit = KitLimit(m_Swing2Limit, true);
    desc.motion[3] = desc.motion[4] = desc.motion[5] = PhysicsKit::kMotionLimited;
    desc.driveAngularVelocity = m_TargetAngularVelocity;
    desc.d6Flags = PhysicsKit::kD6SlerpDrive;
    PhysicsKit::JointDrive drive;
    drive.type = m_DriveEnabled ? PhysicsKit::kDrivePosition : 0;
    drive.spring = m_DriveSpring;
    drive.damping = m_DriveDamper;
    drive.forceLimit = m_DriveMaximumForce;
    desc.slerpDrive = desc.twistDrive = desc.swingDrive = drive;
}

void CharacterJoint::Create()
{
    Joint::Create();
    if (GetKitJoint() != nullptr && GetGameObjectPtr() != nullptr)
        SetTargetRotation(GetGameObject().GetTransform().GetRotation());
}

void CharacterJoint::UpdateFrames(int flags)
{
    if (m_Joint == nullptr || GetGameObjectPtr() == nullptr || !IsActive())
        return;
    PhysicsKit::JointDesc desc = DefaultDescriptor();
    m_Joint->SaveToDesc(desc);
    desc.motion[3] = desc.motion[4] = desc.motion[5] = PhysicsKit::kMotionLimited;
    FillFrames(desc, flags);
    m_Joint->LoadFromDesc(desc);
}

void CharacterJoint::SetSwingAxis(const Vector3f& axis)
{
    m_SwingAxis = axis;
    UpdateFrames(1);
}

void CharacterJoint::SetTargetRotation(const Quaternionf& rotation)
{
    if (m_Joint == nullptr)
        return;
    const float length = Magnitude(rotation);
    m_TargetRotation = length < 1e-5f ? Quaternionf::identity() : rotation * (1.0f / length);
    ApplyTargetRotation();
}

void CharacterJoint::ApplyTargetRotation()
{
    if (m_Joint == nullptr)
        return;
    PhysicsKit::JointDesc desc = DefaultDescriptor();
    m_Joint->SaveToDesc(desc);
    desc.driveOrientation = m_FrameRotation * Inverse(m_TargetRotation) * Inverse(m_FrameRotation);
    m_Joint->LoadFromDesc(desc);
}

// ---------------------------------------------------------------------------------------------------------------
// Configurable

ConfigurableJoint::ConfigurableJoint(MemoryLabel label, ObjectCreationMode mode)
    : Joint(label, mode), m_XMotion(2), m_YMotion(2), m_ZMotion(2), m_AngularXMotion(2), m_AngularYMotion(2),
      m_AngularZMotion(2), m_TargetPosition(0, 0, 0), m_TargetVelocity(0, 0, 0), m_TargetAngularVelocity(0, 0, 0),
      m_RotationDriveMode(0), m_ProjectionMode(0), m_ProjectionDistance(0.1f), m_ProjectionAngle(5.0f),
      m_ConfiguredInWorldSpace(false), m_SwapBodies(false), m_SecondaryAxis(0, 1, 0)
{
}

template<class TransferFunction>
void ConfigurableJoint::Transfer(TransferFunction& transfer)
{
    TransferBase(transfer, true, true, true);
    transfer.Transfer(m_SecondaryAxis, "m_SecondaryAxis");
    transfer.Transfer(m_XMotion, "m_XMotion");
    transfer.Transfer(m_YMotion, "m_YMotion");
    transfer.Transfer(m_ZMotion, "m_ZMotion");
    transfer.Transfer(m_AngularXMotion, "m_AngularXMotion");
    transfer.Transfer(m_AngularYMotion, "m_AngularYMotion");
    transfer.Transfer(m_AngularZMotion, "m_AngularZMotion");
    transfer.Transfer(m_LinearLimit, "m_LinearLimit");
    transfer.Transfer(m_LowAngularXLimit, "m_LowAngularXLimit");
    transfer.Transfer(m_HighAngularXLimit, "m_HighAngularXLimit");
    transfer.Transfer(m_AngularYLimit, "m_AngularYLimit");
    transfer.Transfer(m_AngularZLimit, "m_AngularZLimit");
    transfer.Transfer(m_TargetPosition, "m_TargetPosition");
    transfer.Transfer(m_TargetVelocity, "m_TargetVelocity");
    transfer.Transfer(m_XDrive, "m_XDrive");
    transfer.Transfer(m_YDrive, "m_YDrive");
    transfer.Transfer(m_ZDrive, "m_ZDrive");
    transfer.Transfer(m_TargetRotation, "m_TargetRotation");
    transfer.Transfer(m_TargetAngularVelocity, "m_TargetAngularVelocity");
    transfer.Transfer(m_RotationDriveMode, "m_RotationDriveMode");
    transfer.Transfer(m_AngularXDrive, "m_AngularXDrive");
    transfer.Transfer(m_AngularYZDrive, "m_AngularYZDrive");
    transfer.Transfer(m_SlerpDrive, "m_SlerpDrive");
    transfer.Transfer(m_ProjectionMode, "m_ProjectionMode");
    transfer.Transfer(m_ProjectionDistance, "m_ProjectionDistance");
    transfer.Transfer(m_ProjectionAngle, "m_ProjectionAngle");
    transfer.Transfer(m_ConfiguredInWorldSpace, "m_ConfiguredInWorldSpace");
    transfer.Transfer(m_SwapBodies, "m_SwapBodies");
    transfer.Align();
    TransferBreak(transfer);
}

void ConfigurableJoint::Reset()
{
    Super::Reset();
    m_XMotion = m_YMotion = m_ZMotion = PhysicsKit::kMotionFree;
    m_AngularXMotion = m_AngularYMotion = m_AngularZMotion = PhysicsKit::kMotionFree;
    m_LinearLimit = m_LowAngularXLimit = m_HighAngularXLimit = m_AngularYLimit = m_AngularZLimit = SoftJointLimit();
    m_XDrive = m_YDrive = m_ZDrive = m_AngularXDrive = m_AngularYZDrive = m_SlerpDrive = JointDrive();
    m_ProjectionMode = 0;
    m_ProjectionDistance = 0.1f;
    m_ProjectionAngle = 5.0f;
    m_RotationDriveMode = 0;
    m_TargetPosition = m_TargetVelocity = m_TargetAngularVelocity = Vector3f(0, 0, 0);
    m_TargetRotation = Quaternionf::identity();
    m_SecondaryAxis = Vector3f(0, 1, 0);
    m_ConfiguredInWorldSpace = false;
    m_SwapBodies = false;
}

void ConfigurableJoint::CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal)
{
    Transform& t = GetGameObject().GetTransform();
    Vector3f a, n;
    JointAxes(m_Axis, m_SecondaryAxis, a, n);
    anchor = t.TransformPoint(m_Anchor);
    if (m_ConfiguredInWorldSpace)
    {
        axis = a;
        normal = n;
    }
    else
    {
        axis = t.TransformDirection(a);
        normal = t.TransformDirection(n);
    }
}

PhysicsKit::JointDesc ConfigurableJoint::DefaultDescriptor() const
{
    PhysicsKit::JointDesc desc;
    desc.type = PhysicsKit::kJointD6;
    return desc;
}

void ConfigurableJoint::FillOwnFields(PhysicsKit::JointDesc& desc)
{
    const int motions[6] = {m_XMotion, m_YMotion, m_ZMotion, m_AngularYMotion, m_AngularZMotion, m_AngularXMotion};
    for (int i = 0; i < 6; ++i)
        desc.motion[i] = motions[i];
    desc.linearLimit = KitLimit(m_LinearLimit, false);
    desc.swing1Limit = KitLimit(m_AngularYLimit, true);
    desc.swing2Limit = KitLimit(m_AngularZLimit, true);
    TwistLimits(m_LowAngularXLimit, m_HighAngularXLimit, desc);
    desc.xDrive = KitDrive(m_XDrive);
    desc.yDrive = KitDrive(m_YDrive);
    desc.zDrive = KitDrive(m_ZDrive);
    desc.twistDrive = KitDrive(m_AngularXDrive);
    desc.swingDrive = KitDrive(m_AngularYZDrive);
    desc.slerpDrive = KitDrive(m_SlerpDrive);
    desc.projectionMode = m_ProjectionMode;
    desc.projectionDistance = m_ProjectionDistance;
    desc.projectionAngle = Radians(m_ProjectionAngle);
    desc.d6Flags = m_RotationDriveMode != 0 ? PhysicsKit::kD6SlerpDrive : 0;
    desc.driveAngularVelocity = m_TargetAngularVelocity;
    desc.driveOrientation = m_TargetRotation;
    desc.driveLinearVelocity = m_TargetVelocity;
    desc.drivePosition = m_TargetPosition;
}

void ConfigurableJoint::Create()
{
    PhysicsKit::Scene* scene = GetMainPhysicsScene();
    if (scene == nullptr)
        return;
    PhysicsKit::JointDesc desc = DefaultDescriptor();
    const bool simulating = m_Joint != nullptr && m_Joint->GetState() == PhysicsKit::kJointSimulating;
    if (simulating)
    {
        m_Joint->SaveToDesc(desc);
        // Read back in the kit's order: put the own side first again before finishing.
        if (m_SwapBodies)
        {
            std::swap(desc.actor[0], desc.actor[1]);
            std::swap(desc.localAnchor[0], desc.localAnchor[1]);
            std::swap(desc.localAxis[0], desc.localAxis[1]);
            std::swap(desc.localNormal[0], desc.localNormal[1]);
        }
    }
    FillOwnFields(desc);
    if (!FinishDescriptor(desc, 0))
        return;
    if (m_SwapBodies)
    {
        std::swap(desc.actor[0], desc.actor[1]);
        std::swap(desc.localAnchor[0], desc.localAnchor[1]);
        std::swap(desc.localAxis[0], desc.localAxis[1]);
        std::swap(desc.localNormal[0], desc.localNormal[1]);
    }
    if (m_Joint != nullptr)
    {
        m_Joint->LoadFromDesc(desc);
        if (m_Joint->GetState() == PhysicsKit::kJointBroken)
        {
            scene->ReleaseJoint(m_Joint);
            m_Joint = scene->CreateJoint(desc);
        }
    }
    else
    {
        m_Joint = scene->CreateJoint(desc);
    }
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3f& axis)
{
    m_SecondaryAxis = axis;
    UpdateFrames(1);
}

// The frames are computed with the own side first, then put in the kit's order (swapped with swapped bodies).
void ConfigurableJoint::UpdateFrames(int flags)
{
    if (m_Joint == nullptr || GetGameObjectPtr() == nullptr || !IsActive())
        return;
    PhysicsKit::JointDesc desc = DefaultDescriptor();
    m_Joint->SaveToDesc(desc);
    auto swapFrames = [](PhysicsKit::JointDesc& d) {
        std::swap(d.localAnchor[0], d.localAnchor[1]);
        std::swap(d.localAxis[0], d.localAxis[1]);
        std::swap(d.localNormal[0], d.localNormal[1]);
    };
    if (m_SwapBodies)
        swapFrames(desc);
    FillFrames(desc, flags);
    if (m_SwapBodies)
        swapFrames(desc);
    m_Joint->LoadFromDesc(desc);
}
} // namespace Vexil

void CollectJointBreaks(PhysicsKit::Scene& scene, std::vector<JointBreakRecord>& out)
{
    for (const PhysicsKit::Scene::JointBreak& broken : scene.GetJointBreaks())
    {
        Vexil::Joint* joint = static_cast<Vexil::Joint*>(broken.userData);
        if (joint == nullptr)
            continue;
        joint->ForgetKitJoint();
        out.push_back(JointBreakRecord{broken.impulse, joint->GetInstanceID()});
    }
}
