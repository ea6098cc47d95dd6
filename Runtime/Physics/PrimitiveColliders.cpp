#include "Runtime/Physics/PrimitiveColliders.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeMathTraits.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

VEXIL_IMPLEMENT_OBJECT(BoxCollider)
IMPLEMENT_OBJECT_SERIALIZE(BoxCollider)
VEXIL_IMPLEMENT_OBJECT(SphereCollider)
IMPLEMENT_OBJECT_SERIALIZE(SphereCollider)
VEXIL_IMPLEMENT_OBJECT(CapsuleCollider)
IMPLEMENT_OBJECT_SERIALIZE(CapsuleCollider)

namespace
{
const float kMinimumPrimitiveSize = 0.00001f;

Vector3f AbsoluteScale(const Collider& collider)
{
    if (collider.GetGameObjectPtr() == nullptr || collider.GetGameObject().QueryTransform() == nullptr)
        return Vector3f(1, 1, 1);
    const Vector3f s = collider.GetGameObject().GetTransform().GetLossyScale();
    return Vector3f(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
}

// The local bounds of what the collider's game object draws; false without a game object, renderer or mesh.
bool DrawnLocalBounds(Collider& collider, AABB& bounds)
{
    GameObject* go = collider.GetGameObjectPtr();
    return go != nullptr && CalculateLocalBounds(*go, bounds);
}

// The steps every primitive shares on a transform change: the base's parent check, then the pose on the body (and
// its mass when the collider sits below the body or its centre moved) or the static placement, then the sizes.
template<class C>
void PrimitiveTransformChanged(C& collider, int changeMask)
{
    collider.Collider::TransformChanged(changeMask);
    PhysicsKit::Shape* shape = collider.GetShape();
    if (shape == nullptr)
        return;
    // Loaded data may have left the collider without its game object: its shape goes.
    if (collider.GetGameObjectPtr() == nullptr || collider.GetGameObject().QueryTransform() == nullptr)
    {
        collider.DestroyShape();
        return;
    }
    if (Rigidbody* body = static_cast<Rigidbody*>(shape->GetActor().GetUserData()))
    {
        if (body->GetGameObjectPtr() == nullptr)
            return;
        Matrix4x4f pose;
        if (collider.GetPoseRelativeTo(collider.GetGameObject().GetTransform(), body->GetGameObject().GetTransform(),
                                       pose))
            shape->SetLocalPose(PoseFromMatrix(pose));
        if (body->GetGameObjectPtr() != collider.GetGameObjectPtr() || (changeMask & 0x8) ||
            (changeMask & Collider::kCenterChanged))
            collider.UpdateRigidbodyMass();
    }
    else
    {
        collider.PlaceStaticShape();
    }
    if (changeMask & 0x8)
        collider.ScaleChanged();
}
} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Box

BoxCollider::BoxCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode), m_Size(1, 1, 1) {}

template<class TransferFunction>
void BoxCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_Center, "m_Center");
}

void BoxCollider::Reset()
{
    Super::Reset();
    m_Center = Vector3f(0, 0, 0);
    m_Size = Vector3f(1, 1, 1);
}

void BoxCollider::ApplyDefaults()
{
    Super::ApplyDefaults();
    AABB bounds;
    if (DrawnLocalBounds(*this, bounds))
    {
        SetSize(bounds.m_Extent * 2.0f);
        SetCenter(bounds.m_Center);
    }
    else
    {
        SetSize(Vector3f(1, 1, 1));
        SetCenter(Vector3f(0, 0, 0));
    }
}

void BoxCollider::Awake(AwakeFromLoadMode mode)
{
    if (m_Shape != nullptr)
    {
        ScaleChanged();
        TransformChanged(kCenterChanged | 0x3);
    }
    Super::Awake(mode);
}

Vector3f BoxCollider::GetWorldExtents() const
{
    const Vector3f s = AbsoluteScale(*this);
    return Vector3f(std::fabs(m_Size.x * s.x * 0.5f), std::fabs(m_Size.y * s.y * 0.5f),
                    std::fabs(m_Size.z * s.z * 0.5f));
}

void BoxCollider::CreateShape(Rigidbody* ignoredRigidbody)
{
    DestroyShape();
    PhysicsKit::ShapeDesc desc;
    desc.type = PhysicsKit::kShapeBox;
    desc.boxHalfExtents = GetWorldExtents();
    FinishCreate(desc, true, ignoredRigidbody);
}

void BoxCollider::ScaleChanged()
{
    if (m_Shape != nullptr)
        m_Shape->SetBoxHalfExtents(GetWorldExtents());
}

bool BoxCollider::GetPoseRelativeTo(Transform& colliderTransform, Transform& bodyTransform, Matrix4x4f& pose)
{
    return GetPoseFromCenter(colliderTransform, bodyTransform, m_Center, pose);
}

void BoxCollider::TransformChanged(int changeMask)
{
    PrimitiveTransformChanged(*this, changeMask);
}

void BoxCollider::PlaceStaticShape()
{
    SetPoseFromCenter(m_Center);
}

void BoxCollider::SetSize(const Vector3f& size)
{
    if (size == m_Size)
        return;
    m_Size = size;
    if (m_Shape != nullptr)
    {
        m_Shape->SetBoxHalfExtents(GetWorldExtents());
        UpdateRigidbodyMass();
    }
}

void BoxCollider::SetCenter(const Vector3f& center)
{
    if (center == m_Center)
        return;
    m_Center = center;
    if (m_Shape != nullptr)
        TransformChanged(kCenterChanged | 0x3);
}

// ---------------------------------------------------------------------------------------------------------------
// Sphere

SphereCollider::SphereCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode), m_Radius(0.5f) {}

template<class TransferFunction>
void SphereCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Center, "m_Center");
}

void SphereCollider::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Center = Vector3f(0, 0, 0);
}

void SphereCollider::ApplyDefaults()
{
    Super::ApplyDefaults();
    AABB bounds;
    if (DrawnLocalBounds(*this, bounds))
    {
        const Vector3f& x = bounds.m_Extent;
        SetRadius(std::max(x.x, std::max(x.y, x.z)));
        SetCenter(bounds.m_Center);
    }
    else
    {
        SetRadius(0.5f);
        SetCenter(Vector3f(0, 0, 0));
    }
}

void SphereCollider::Awake(AwakeFromLoadMode mode)
{
    if (m_Shape != nullptr)
    {
        ScaleChanged();
        TransformChanged(kCenterChanged | 0x3);
    }
    Super::Awake(mode);
}

float SphereCollider::GetWorldRadius() const
{
    const Vector3f s = AbsoluteScale(*this);
    return std::max(kMinimumPrimitiveSize, std::fabs(m_Radius * std::max(s.x, std::max(s.y, s.z))));
}

AABB SphereCollider::GetBounds()
{
    if (m_Shape == nullptr)
        return Collider::GetBounds();
    const float r = GetWorldRadius();
    return AABB(GetGameObject().GetTransform().TransformPoint(m_Center), Vector3f(r, r, r));
}

void SphereCollider::CreateShape(Rigidbody* ignoredRigidbody)
{
    DestroyShape();
    PhysicsKit::ShapeDesc desc;
    desc.type = PhysicsKit::kShapeSphere;
    desc.radius = GetWorldRadius();
    FinishCreate(desc, true, ignoredRigidbody);
}

void SphereCollider::ScaleChanged()
{
    if (m_Shape != nullptr)
        m_Shape->SetRadius(GetWorldRadius());
}

bool SphereCollider::GetPoseRelativeTo(Transform& colliderTransform, Transform& bodyTransform, Matrix4x4f& pose)
{
    return GetPoseFromCenter(colliderTransform, bodyTransform, m_Center, pose);
}

void SphereCollider::TransformChanged(int changeMask)
{
    PrimitiveTransformChanged(*this, changeMask);
}

void SphereCollider::PlaceStaticShape()
{
    SetPoseFromCenter(m_Center);
}

void SphereCollider::SetRadius(float radius)
{
    if (radius == m_Radius)
        return;
    m_Radius = radius;
    if (m_Shape != nullptr)
    {
        m_Shape->SetRadius(GetWorldRadius());
        UpdateRigidbodyMass();
    }
}

void SphereCollider::SetCenter(const Vector3f& center)
{
    if (center == m_Center)
        return;
    m_Center = center;
    if (m_Shape != nullptr)
        TransformChanged(kCenterChanged | 0x3);
}

// ---------------------------------------------------------------------------------------------------------------
// Capsule

CapsuleCollider::CapsuleCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_Radius(0.5f), m_Height(1.0f), m_Direction(1)
{
}

template<class TransferFunction>
void CapsuleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Direction, "m_Direction");
    transfer.Transfer(m_Center, "m_Center");
}

void CapsuleCollider::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Height = 1.0f;
    m_Direction = 1;
    m_Center = Vector3f(0, 0, 0);
}

void CapsuleCollider::ApplyDefaults()
{
    Super::ApplyDefaults();
    AABB bounds;
    if (DrawnLocalBounds(*this, bounds))
    {
        const Vector3f& x = bounds.m_Extent;
        SetRadius(std::max(x.x, x.z));
        SetHeight(2.0f * x.y);
        SetCenter(bounds.m_Center);
    }
    else
    {
        SetRadius(0.5f);
        SetHeight(1.0f);
        SetCenter(Vector3f(0, 0, 0));
    }
}

void CapsuleCollider::Awake(AwakeFromLoadMode mode)
{
    if (m_Shape != nullptr)
    {
        ScaleChanged();
        TransformChanged(kCenterChanged | 0x3);
    }
    Super::Awake(mode);
}

// The radius scales with the larger of the x and z scales and the length with the y scale, whatever the direction.
float CapsuleCollider::GetWorldRadius() const
{
    const Vector3f s = AbsoluteScale(*this);
    return std::max(kMinimumPrimitiveSize, m_Radius * std::max(s.x, s.z));
}

float CapsuleCollider::GetWorldHeight() const
{
    const Vector3f s = AbsoluteScale(*this);
    const float m = std::max(s.x, s.z);
    return std::max(kMinimumPrimitiveSize, std::max(kMinimumPrimitiveSize, std::fabs(m_Height * s.y)) - 2.0f * m_Radius * m);
}

namespace
{
Quaternionf DirectionTurn(int direction)
{
    switch (direction)
    {
        case 0:
            return Quaternionf(0.0f, 0.0f, 0.70710677f, 0.70710677f);
        case 2:
            return Quaternionf(0.70710677f, 0.0f, 0.0f, 0.70710677f);
        default:
            return Quaternionf(1.0f, 0.0f, 0.0f, -4.371139e-8f);
    }
}
} // namespace

Matrix4x4f CapsuleCollider::GetWorldPose() const
{
    Transform& transform = GetGameObject().GetTransform();
    return MatrixFromPositionRotation(transform.TransformPoint(m_Center),
                                      transform.GetRotation() * DirectionTurn(m_Direction));
}

AABB CapsuleCollider::GetBounds()
{
    if (m_Shape == nullptr)
        return Collider::GetBounds();
    const Matrix4x4f pose = GetWorldPose();
    const float h = GetWorldHeight() * 0.5f;
    const float r = GetWorldRadius();
    const Vector3f a = pose.MultiplyPoint3(Vector3f(0, -h, 0));
    const Vector3f b = pose.MultiplyPoint3(Vector3f(0, h, 0));
    const Vector3f lo(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::min(a.z, b.z) - r);
    const Vector3f hi(std::max(a.x, b.x) + r, std::max(a.y, b.y) + r, std::max(a.z, b.z) + r);
    AABB bounds;
    bounds.SetMinMax(lo, hi);
    return bounds;
}

void CapsuleCollider::CreateShape(Rigidbody* ignoredRigidbody)
{
    DestroyShape();
    PhysicsKit::ShapeDesc desc;
    desc.type = PhysicsKit::kShapeCapsule;
    desc.radius = GetWorldRadius();
    desc.height = GetWorldHeight();
    FinishCreate(desc, true, ignoredRigidbody);
}

void CapsuleCollider::ScaleChanged()
{
    if (m_Shape == nullptr)
        return;
    m_Shape->SetRadius(GetWorldRadius());
    m_Shape->SetHeight(GetWorldHeight());
}

bool CapsuleCollider::GetPoseRelativeTo(Transform& colliderTransform, Transform& bodyTransform, Matrix4x4f& pose)
{
    pose = bodyTransform.GetWorldToLocalMatrixNoScale();
    pose *= MatrixFromPositionRotation(colliderTransform.TransformPoint(m_Center),
                                       colliderTransform.GetRotation() * DirectionTurn(m_Direction));
    if (!IsPoseFinite(pose))
    {
        ErrorString("Invalid parameter because it was infinity or nan.");
        return false;
    }
    return true;
}

void CapsuleCollider::TransformChanged(int changeMask)
{
    PrimitiveTransformChanged(*this, changeMask);
}

void CapsuleCollider::PlaceStaticShape()
{
    if (m_Shape == nullptr)
        return;
    const Matrix4x4f pose = GetWorldPose();
    if (!IsPoseFinite(pose))
    {
        ErrorString("Invalid parameter because it was infinity or nan.");
        return;
    }
    m_Shape->SetGlobalPose(PoseFromMatrix(pose));
}

void CapsuleCollider::SetRadius(float radius)
{
    if (radius == m_Radius)
        return;
    m_Radius = radius;
    if (m_Shape != nullptr)
    {
        m_Shape->SetRadius(GetWorldRadius());
        m_Shape->SetHeight(GetWorldHeight());
        UpdateRigidbodyMass();
    }
}

void CapsuleCollider::SetHeight(float height)
{
    if (height == m_Height)
        return;
    m_Height = height;
    if (m_Shape != nullptr)
    {
        m_Shape->SetHeight(GetWorldHeight());
        UpdateRigidbodyMass();
    }
}

void CapsuleCollider::SetDirection(int direction)
{
    m_Direction = direction;
    if (m_Shape != nullptr)
        TransformChanged(kCenterChanged);
}

void CapsuleCollider::SetCenter(const Vector3f& center)
{
    if (center == m_Center)
        return;
    m_Center = center;
    if (m_Shape != nullptr)
        TransformChanged(kCenterChanged | 0x3);
}
