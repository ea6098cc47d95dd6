#include "Runtime/Physics/VehicleColliders.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeMathTraits.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

VEXIL_IMPLEMENT_OBJECT(WheelCollider)
IMPLEMENT_OBJECT_SERIALIZE(WheelCollider)
VEXIL_IMPLEMENT_OBJECT(RaycastCollider)
IMPLEMENT_OBJECT_SERIALIZE(RaycastCollider)

template<class TransferFunction>
void WheelFrictionCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(extremumSlip, "extremumSlip", kDebugPropertyMask);
    transfer.Transfer(extremumValue, "extremumValue", kDebugPropertyMask);
    transfer.Transfer(asymptoteSlip, "asymptoteSlip", kDebugPropertyMask);
    transfer.Transfer(asymptoteValue, "asymptoteValue", kDebugPropertyMask);
    transfer.Transfer(stiffnessFactor, "stiffnessFactor", kDebugPropertyMask);
}

namespace
{
const float kSmallestVehicleSize = 0.00001f;
// The wake counter a change hands the body: the float just below 0.4.
const float kWheelWake = 0.39999998f;

float LossyScaleY(const Collider& collider)
{
    if (collider.GetGameObjectPtr() == nullptr || collider.GetGameObject().QueryTransform() == nullptr)
        return 1.0f;
    return collider.GetGameObject().GetTransform().GetLossyScale().y;
}

bool VehicleLocalBounds(Collider& collider, AABB& bounds)
{
    GameObject* go = collider.GetGameObjectPtr();
    return go != nullptr && CalculateLocalBounds(*go, bounds);
}

PhysicsKit::TireFunction TireOf(const WheelFrictionCurve& curve)
{
    PhysicsKit::TireFunction f;
    f.extremumSlip = curve.extremumSlip;
    f.extremumValue = curve.extremumValue;
    f.asymptoteSlip = curve.asymptoteSlip;
    f.asymptoteValue = curve.asymptoteValue;
    f.stiffnessFactor = curve.stiffnessFactor;
    return f;
}

WheelFrictionCurve DefaultTireCurve()
{
    WheelFrictionCurve curve;
    curve.extremumSlip = 1.0f;
    curve.extremumValue = 20000.0f;
    curve.asymptoteSlip = 2.0f;
    curve.asymptoteValue = 10000.0f;
    curve.stiffnessFactor = 1.0f;
    return curve;
}

bool SameCurve(const WheelFrictionCurve& a, const WheelFrictionCurve& b)
{
    return a.extremumSlip == b.extremumSlip && a.extremumValue == b.extremumValue &&
           a.asymptoteSlip == b.asymptoteSlip && a.asymptoteValue == b.asymptoteValue &&
           a.stiffnessFactor == b.stiffnessFactor;
}
} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Wheel

WheelCollider::WheelCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_Center(0, 0, 0), m_Radius(1.0f), m_SuspensionDistance(0.1f), m_Mass(1.0f)
{
}

template<class TransferFunction>
void WheelCollider::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.Transfer(m_Center, "m_Center");
    transfer.Transfer(m_Radius, "m_Radius", kDebugPropertyMask);
    transfer.Transfer(m_SuspensionDistance, "m_SuspensionDistance", kDebugPropertyMask);
    transfer.Transfer(m_SuspensionSpring, "m_SuspensionSpring", kDebugPropertyMask);
    transfer.Transfer(m_Mass, "m_Mass", kDebugPropertyMask);
    transfer.Transfer(m_ForwardFriction, "m_ForwardFriction");
    transfer.Transfer(m_SidewaysFriction, "m_SidewaysFriction");
    transfer.Transfer(m_Enabled, "m_Enabled", 0x101);
    transfer.Align();
}

void WheelCollider::Reset()
{
    Super::Reset();
    m_Center = Vector3f(0, 0, 0);
    m_SuspensionSpring = JointSpring();
    m_SuspensionSpring.spring = 1.0f;
    m_ForwardFriction = m_SidewaysFriction = DefaultTireCurve();
    m_Radius = 1.0f;
    m_SuspensionDistance = 0.1f;
    m_Mass = 1.0f;
}

void WheelCollider::ApplyDefaults()
{
    Super::ApplyDefaults();
    AABB bounds;
    if (VehicleLocalBounds(*this, bounds))
    {
        SetCenter(bounds.m_Center);
        SetRadius(bounds.m_Extent.y);
        SetSuspensionDistance(bounds.m_Extent.y * 0.1f);
    }
    else
    {
        SetCenter(Vector3f(0, 0, 0));
        SetRadius(1.0f);
        SetSuspensionDistance(0.1f);
    }
    SetForwardFriction(DefaultTireCurve());
    SetSidewaysFriction(DefaultTireCurve());
}

void WheelCollider::Awake(AwakeFromLoadMode mode)
{
    if (m_Shape != nullptr)
    {
        SetCenter(m_Center);
        SetRadius(m_Radius);
        SetSuspensionDistance(m_SuspensionDistance);
        SetSuspensionSpring(m_SuspensionSpring);
        SetForwardFriction(m_ForwardFriction);
        SetSidewaysFriction(m_SidewaysFriction);
        SetMass(m_Mass);
    }
    Super::Awake(mode);
}

float WheelCollider::GetWorldRadius() const
{
    return std::max(kSmallestVehicleSize, std::fabs(LossyScaleY(*this) * m_Radius));
}

float WheelCollider::GetWorldSuspensionTravel() const
{
    return std::max(kSmallestVehicleSize, std::fabs(LossyScaleY(*this) * m_SuspensionDistance));
}

PhysicsKit::WheelDesc WheelCollider::MakeWheel() const
{
    PhysicsKit::WheelDesc wheel;
    wheel.radius = GetWorldRadius();
    wheel.suspensionTravel = GetWorldSuspensionTravel();
    wheel.spring = m_SuspensionSpring.spring;
    wheel.damper = m_SuspensionSpring.damper;
    wheel.targetValue = m_SuspensionSpring.targetPosition;
    wheel.longitudinal = TireOf(m_ForwardFriction);
    wheel.lateral = TireOf(m_SidewaysFriction);
    wheel.inverseWheelMass = 1.0f / std::max(kSmallestVehicleSize, m_Mass);
    wheel.wheelFlags = 0x6;
    return wheel;
}

void WheelCollider::CreateShape(Rigidbody* ignoredRigidbody)
{
    DestroyShape();
    PhysicsKit::ShapeDesc desc;
    desc.type = PhysicsKit::kShapeWheel;
    desc.wheel = MakeWheel();
    desc.material = 2;
    desc.flags = PhysicsKit::kShapeRaycastIgnored;
    m_IsTrigger = false;
    if (FindAttachedRigidbody(ignoredRigidbody) == nullptr)
    {
        ErrorStringObject("WheelCollider requires an attached Rigidbody to function.", GetInstanceID());
        return;
    }
    FinishCreate(desc, false, ignoredRigidbody);
}

void WheelCollider::ApplyToShape()
{
    if (m_Shape == nullptr)
        return;
    const PhysicsKit::WheelDesc wheel = MakeWheel();
    // Values the kit refuses leave the shape as it was.
    if (wheel.IsValid())
        m_Shape->SetWheel(wheel);
    m_Shape->GetActor().WakeUp(kWheelWake);
}

void WheelCollider::ScaleChanged()
{
    ApplyToShape();
}

bool WheelCollider::GetPoseRelativeTo(Transform& colliderTransform, Transform& bodyTransform, Matrix4x4f& pose)
{
    return GetPoseFromCenter(colliderTransform, bodyTransform, m_Center, pose);
}

void WheelCollider::TransformChanged(int changeMask)
{
    if (m_Shape == nullptr)
        return;
    if (Rigidbody* body = static_cast<Rigidbody*>(m_Shape->GetActor().GetUserData()))
    {
        if (body->GetGameObjectPtr() != nullptr && GetGameObjectPtr() != nullptr)
        {
            Matrix4x4f pose;
            if (GetPoseRelativeTo(GetGameObject().GetTransform(), body->GetGameObject().GetTransform(), pose))
                m_Shape->SetLocalPose(PoseFromMatrix(pose));
        }
    }
    else
    {
        PlaceStaticShape();
    }
    if (changeMask & 0x8)
        ScaleChanged();
    m_Shape->GetActor().WakeUp(kWheelWake);
}

void WheelCollider::PlaceStaticShape()
{
    SetPoseFromCenter(m_Center);
}

void WheelCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    if (m_Shape != nullptr)
        TransformChanged(0x3);
}

void WheelCollider::SetRadius(float radius)
{
    m_Radius = radius;
    ApplyToShape();
}

void WheelCollider::SetSuspensionDistance(float distance)
{
    m_SuspensionDistance = distance;
    ApplyToShape();
}

void WheelCollider::SetSuspensionSpring(const JointSpring& spring)
{
    m_SuspensionSpring = spring;
    ApplyToShape();
}

void WheelCollider::SetForwardFriction(const WheelFrictionCurve& curve)
{
    if (!SameCurve(curve, m_ForwardFriction))
        m_ForwardFriction = curve;
    ApplyToShape();
}

void WheelCollider::SetSidewaysFriction(const WheelFrictionCurve& curve)
{
    if (!SameCurve(curve, m_SidewaysFriction))
        m_SidewaysFriction = curve;
    ApplyToShape();
}

void WheelCollider::SetMass(float mass)
{
    m_Mass = std::max(kSmallestVehicleSize, mass);
    ApplyToShape();
}

// ---------------------------------------------------------------------------------------------------------------
// Raycast

RaycastCollider::RaycastCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_Center(0, 0, 0), m_Length(1.0f)
{
}

template<class TransferFunction>
void RaycastCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Center, "m_Center", kDebugPropertyMask);
    transfer.Transfer(m_Length, "m_Length", kDebugPropertyMask);
}

void RaycastCollider::Reset()
{
    Super::Reset();
    m_Center = Vector3f(0, 0, 0);
    m_Length = 1.0f;
}

void RaycastCollider::ApplyDefaults()
{
    Super::ApplyDefaults();
    AABB bounds;
    if (VehicleLocalBounds(*this, bounds))
    {
        SetLength(bounds.m_Extent.y);
        SetCenter(bounds.m_Center);
    }
    else
    {
        SetLength(1.0f);
        SetCenter(Vector3f(0, 0, 0));
    }
}

void RaycastCollider::Awake(AwakeFromLoadMode mode)
{
    if (m_Shape != nullptr)
    {
        const float length = m_Length;
        m_Length = length + 1.0f; // apply even when unchanged
        SetLength(length);
        TransformChanged(0x3);
    }
    Super::Awake(mode);
}

float RaycastCollider::GetWorldLength() const
{
    return std::max(kSmallestVehicleSize, std::fabs(LossyScaleY(*this) * m_Length));
}

Matrix4x4f RaycastCollider::GetSegmentPose() const
{
    Transform& transform = GetGameObject().GetTransform();
    const Vector3f p(m_Center.x, m_Center.y - m_Length * 0.5f, m_Center.z);
    return MatrixFromPositionRotation(transform.TransformPoint(p),
                                      transform.GetRotation() * Quaternionf(1.0f, 0.0f, 0.0f, -4.371139e-8f));
}

void RaycastCollider::CreateShape(Rigidbody* ignoredRigidbody)
{
    DestroyShape();
    if (GetGameObjectPtr() == nullptr || GetGameObject().QueryTransform() == nullptr)
        return;
    PhysicsKit::ShapeDesc desc;
    desc.type = PhysicsKit::kShapeCapsule;
    desc.radius = m_IsTrigger ? 0.05f : 0.00001f;
    desc.height = GetWorldLength();
    desc.flags = PhysicsKit::kShapeNoMass;
    FinishCreate(desc, true, ignoredRigidbody);
}

void RaycastCollider::ScaleChanged()
{
    if (m_Shape != nullptr)
        m_Shape->SetHeight(GetWorldLength());
}

bool RaycastCollider::GetPoseRelativeTo(Transform& colliderTransform, Transform& bodyTransform, Matrix4x4f& pose)
{
    pose = bodyTransform.GetWorldToLocalMatrixNoScale();
    pose *= GetSegmentPose();
    if (!IsPoseFinite(pose))
    {
        ErrorString("Invalid parameter because it was infinity or nan.");
        return false;
    }
    return true;
}

void RaycastCollider::TransformChanged(int changeMask)
{
    if (m_Shape == nullptr || GetGameObjectPtr() == nullptr)
        return;
    if (Rigidbody* body = static_cast<Rigidbody*>(m_Shape->GetActor().GetUserData()))
    {
        if (body->GetGameObjectPtr() == nullptr)
            return;
        Matrix4x4f pose;
        if (GetPoseRelativeTo(GetGameObject().GetTransform(), body->GetGameObject().GetTransform(), pose))
            m_Shape->SetLocalPose(PoseFromMatrix(pose));
    }
    else
    {
        PlaceStaticShape();
    }
    if (changeMask & 0x8)
        ScaleChanged();
}

void RaycastCollider::PlaceStaticShape()
{
    if (m_Shape == nullptr)
        return;
    const Matrix4x4f pose = GetSegmentPose();
    if (!IsPoseFinite(pose))
    {
        ErrorString("Invalid parameter because it was infinity or nan.");
        return;
    }
    m_Shape->SetGlobalPose(PoseFromMatrix(pose));
}

void RaycastCollider::SetLength(float length)
{
    if (length == m_Length)
        return;
    m_Length = length;
    if (m_Shape != nullptr)
        m_Shape->SetHeight(GetWorldLength());
}

void RaycastCollider::SetCenter(const Vector3f& center)
{
    if (center == m_Center)
        return;
    m_Center = center;
    if (m_Shape != nullptr)
        TransformChanged(0x3);
}
