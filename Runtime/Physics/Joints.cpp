#include "Runtime/Physics/Joints.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    // The middle of the top face of the local bounds would need the renderers' bounds, which no module offers
    // here yet; the anchor starts at the origin.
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
