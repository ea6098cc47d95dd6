#include "Runtime/Physics/Collider.h"

#include <cmath>
#include <cstring>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

VEXIL_IMPLEMENT_ABSTRACT_OBJECT_NAMED(Collider, "Collider")
IMPLEMENT_OBJECT_SERIALIZE(Collider)
INSTANTIATE_TEMPLATE_TRANSFER(Collider)

namespace
{
const char* const kIllegalParameters =
    "This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.";
const char* const kCouldNotCreateActor =
    "Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?";
const char* const kNotFinite = "Invalid parameter because it was infinity or nan.";

void OnTransformChanged(Object* receiver, int, MessageData& data)
{
    // Poses written back by physics are the shapes' own already.
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager != nullptr && !manager->GetTransformMessagesEnabled())
        return;
    if (Collider* collider = dynamic_cast<Collider*>(receiver))
        collider->TransformChanged(data.GetInt());
}

void OnLayersChanged(Object* receiver, int, MessageData&)
{
    Collider* collider = dynamic_cast<Collider*>(receiver);
    if (collider != nullptr && collider->GetShape() != nullptr)
        collider->GetShape()->SetGroup(collider->GetGameObject().GetLayer());
}

void OnForceRecreate(Object* receiver, int, MessageData&)
{
    Collider* collider = dynamic_cast<Collider*>(receiver);
    if (collider != nullptr && collider->IsActive() && collider->GetEnabled())
        collider->CreateShape(nullptr);
}
} // namespace

PhysicsKit::Pose PoseFromMatrix(const Matrix4x4f& matrix)
{
    PhysicsKit::Pose pose;
    pose.position = matrix.GetPosition();
    pose.rotation = MatrixToQuaternion(matrix);
    return pose;
}

Matrix4x4f MatrixFromPositionRotation(const Vector3f& position, const Quaternionf& rotation)
{
    Matrix4x4f matrix;
    matrix.SetTR(position, rotation);
    return matrix;
}

bool IsPoseFinite(const Matrix4x4f& matrix)
{
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            if (!std::isfinite(matrix.Get(row, column)))
                return false;
    return true;
}

Collider::Collider(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_Material(0), m_Shape(nullptr), m_IsTrigger(false), m_Enabled(true)
{
}

Collider::~Collider()
{
    Collider::DestroyShape();
}

void Collider::InitializeClass()
{
    AddClassMessageHandler(kClassCollider, kOnTransformChanged, &OnTransformChanged, kMessageParamInt);
    AddClassMessageHandler(kClassCollider, kOnLayersChanged, &OnLayersChanged, 0);
    AddClassMessageHandler(kClassCollider, kForceRecreateCollider, &OnForceRecreate, 0);
}

template<class TransferFunction>
void Collider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if (SupportsMaterial())
    {
        PPtr<Object> material = PPtr<Object>::FromInstanceID(m_Material);
        transfer.TransferWithTypeString(material, "m_Material", "PPtr<PhysicMaterial>");
        m_Material = material.GetInstanceID();
    }
    transfer.Transfer(m_IsTrigger, "m_IsTrigger");
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Align();
}

bool Collider::IsActiveAndEnabled() const
{
    return m_Enabled && GetGameObjectPtr() != nullptr && IsActive();
}

void Collider::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    if (IsActiveAndEnabled())
    {
        if (m_Shape == nullptr)
            CreateShape(nullptr);
        else if (m_Shape->GetActor().GetUserData() == nullptr)
            PlaceStaticShape();
    }
    else
    {
        DestroyShape();
    }
}

void Collider::Deactivate(DeactivateOperation operation)
{
    DestroyShape();
    Super::Deactivate(operation);
}

void Collider::SetEnabled(bool enabled)
{
    if (m_Enabled == enabled)
        return;
    m_Enabled = enabled;
    DestroyShape();
    EnsureShape();
}

void Collider::SetIsTrigger(bool trigger)
{
    m_IsTrigger = trigger;
    if (m_Shape == nullptr)
        return;
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    const bool hitTriggers = manager == nullptr || manager->GetRaycastsHitTriggers();
    m_Shape->SetFlag(PhysicsKit::kShapeTrigger, trigger);
    m_Shape->SetFlag(PhysicsKit::kShapeRaycastIgnored, trigger && !hitTriggers);
    UpdateRigidbodyMass();
}

AABB Collider::GetBounds()
{
    if (m_Shape != nullptr)
    {
        Vector3f min, max;
        m_Shape->GetWorldBounds(min, max);
        AABB bounds;
        bounds.SetMinMax(min, max);
        return bounds;
    }
    Vector3f position;
    if (GetGameObjectPtr() != nullptr && GetGameObject().QueryTransform() != nullptr)
        position = GetGameObject().GetTransform().GetPosition();
    return AABB(position, Vector3f(0, 0, 0));
}

bool Collider::FinishCreate(PhysicsKit::ShapeDesc& desc, bool setMaterial, Rigidbody* ignoredRigidbody)
{
    PhysicsKit::Scene* scene = GetMainPhysicsScene();
    if (scene == nullptr || GetGameObjectPtr() == nullptr)
        return false;
    if (m_IsTrigger)
    {
        desc.flags |= PhysicsKit::kShapeTrigger;
        const PhysicsManager* manager = GetPhysicsManagerPtr();
        if (manager != nullptr && !manager->GetRaycastsHitTriggers())
            desc.flags |= PhysicsKit::kShapeRaycastIgnored;
    }
    Rigidbody* body = FindAttachedRigidbody(ignoredRigidbody);
    desc.userData = this;
    if (setMaterial)
        desc.material = GetMaterialIndex();
    desc.group = GetGameObject().GetLayer();
    if (!desc.IsValid())
    {
        ErrorStringObject(kIllegalParameters, GetInstanceID());
        return false;
    }
    if (body != nullptr)
    {
        if (body->GetActor() == nullptr || !body->IsInMainScene())
            body->Create(true);
        if (body->GetActor() == nullptr)
        {
            ErrorStringObject(kCouldNotCreateActor, GetInstanceID());
            return false;
        }
        Matrix4x4f pose;
        if (GetPoseRelativeTo(GetGameObject().GetTransform(), body->GetGameObject().GetTransform(), pose))
            desc.localPose = PoseFromMatrix(pose);
        m_Shape = body->GetActor()->CreateShape(desc);
        if (m_Shape == nullptr)
        {
            ErrorStringObject(kIllegalParameters, GetInstanceID());
            return false;
        }
        if (!m_IsTrigger)
            body->UpdateMassDistribution();
        return true;
    }
    PhysicsKit::Pose identity;
    PhysicsKit::Actor* actor = scene->CreateActor(nullptr, identity);
    if (actor == nullptr)
    {
        ErrorStringObject(kCouldNotCreateActor, GetInstanceID());
        return false;
    }
    m_Shape = actor->CreateShape(desc);
    if (m_Shape == nullptr)
    {
        scene->ReleaseActor(actor);
        ErrorStringObject(kIllegalParameters, GetInstanceID());
        return false;
    }
    PlaceStaticShape();
    SetMessageInterestMask((int)GetGameObject().GetMessageInterestMask());
    return true;
}

Rigidbody* Collider::FindAttachedRigidbody(Rigidbody* ignoredRigidbody)
{
    if (GetGameObjectPtr() == nullptr)
        return nullptr;
    auto candidate = [ignoredRigidbody](GameObject& go) -> Rigidbody* {
        Rigidbody* body = dynamic_cast<Rigidbody*>(go.FindComponentDerivedFrom(kClassRigidbody));
        if (body != nullptr && go.IsActive() && body != ignoredRigidbody)
            return body;
        return nullptr;
    };
    if (Rigidbody* body = candidate(GetGameObject()))
        return body;
    Transform* transform = GetGameObject().QueryTransform();
    for (Transform* parent = transform ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
        if (parent->GetGameObjectPtr() != nullptr)
            if (Rigidbody* body = candidate(parent->GetGameObject()))
                return body;
    return nullptr;
}

PhysicsKit::Shape* Collider::EnsureShape()
{
    if (m_Shape == nullptr && IsActiveAndEnabled())
        CreateShape(nullptr);
    return m_Shape;
}

void Collider::CreateIfActive(Rigidbody* ignoredRigidbody)
{
    if (IsActiveAndEnabled())
        CreateShape(ignoredRigidbody);
}

Rigidbody* Collider::GetAttachedRigidbody() const
{
    if (m_Shape == nullptr)
        return nullptr;
    return static_cast<Rigidbody*>(m_Shape->GetActor().GetUserData());
}

void Collider::SetMaterial(int materialInstanceID)
{
    if (!SupportsMaterial())
        ErrorStringObject(std::string("Setting the Material property is not supported for Colliders of type ") +
                              GetClassName() + ".",
                          GetInstanceID());
    m_Material = materialInstanceID;
    if (m_Shape != nullptr)
        m_Shape->SetMaterial(GetMaterialIndex());
}

uint16_t Collider::GetMaterialIndex() const
{
    PhysicMaterial* material = dynamic_cast<PhysicMaterial*>(ResolveObjectPPtr(m_Material));
    return material != nullptr ? material->GetMaterialIndex() : 0;
}

void Collider::UpdateRigidbodyMass()
{
    if (Rigidbody* body = GetAttachedRigidbody())
        body->UpdateMassDistribution();
}

void Collider::DestroyShape()
{
    if (m_Shape == nullptr)
        return;
    PhysicsKit::Shape* shape = m_Shape;
    m_Shape = nullptr;
    PhysicsKit::Actor& actor = shape->GetActor();
    if (actor.GetUserData() != nullptr)
        actor.ReleaseShape(shape);
    else
        actor.GetScene().ReleaseActor(&actor);
}

void Collider::RecreateShape()
{
    if (m_Shape == nullptr)
        return;
    DestroyShape();
    CreateShape(nullptr);
}

bool Collider::GetPoseRelativeTo(Transform& colliderTransform, Transform& bodyTransform, Matrix4x4f& pose)
{
    if (&colliderTransform == &bodyTransform)
    {
        pose.SetIdentity();
        return true;
    }
    pose = bodyTransform.GetWorldToLocalMatrixNoScale();
    pose *= MatrixFromPositionRotation(colliderTransform.GetPosition(), colliderTransform.GetRotation());
    if (!IsPoseFinite(pose))
    {
        ErrorString(kNotFinite);
        return false;
    }
    return true;
}

bool Collider::GetPoseFromCenter(Transform& colliderTransform, Transform& bodyTransform, const Vector3f& center,
                                 Matrix4x4f& pose)
{
    pose = bodyTransform.GetWorldToLocalMatrixNoScale();
    pose *= MatrixFromPositionRotation(colliderTransform.TransformPoint(center), colliderTransform.GetRotation());
    if (!IsPoseFinite(pose))
    {
        ErrorString(kNotFinite);
        return false;
    }
    return true;
}

void Collider::TransformChanged(int changeMask)
{
    if (m_Shape == nullptr || (changeMask & 0x20) == 0)
        return;
    if (m_Shape->GetActor().GetUserData() != FindAttachedRigidbody(nullptr))
        RecreateShape();
}

void Collider::PlaceStaticShape()
{
    if (m_Shape == nullptr)
        return;
    Transform& transform = GetGameObject().GetTransform();
    const Matrix4x4f pose = MatrixFromPositionRotation(transform.GetPosition(), transform.GetRotation());
    if (!IsPoseFinite(pose))
    {
        ErrorString(kNotFinite);
        return;
    }
    m_Shape->SetGlobalPose(PoseFromMatrix(pose));
}

void Collider::SetPoseFromCenter(const Vector3f& center)
{
    if (m_Shape == nullptr)
        return;
    Transform& transform = GetGameObject().GetTransform();
    const Matrix4x4f pose = MatrixFromPositionRotation(transform.TransformPoint(center), transform.GetRotation());
    if (!IsPoseFinite(pose))
    {
        ErrorString(kNotFinite);
        return;
    }
    m_Shape->SetGlobalPose(PoseFromMatrix(pose));
}

// A static collider's actor asks for the reports its game object's scripts want: 2 with "OnCollisionStay",
// else 1 with "OnCollisionEnter" or "OnCollisionExit", else none.
void Collider::SetMessageInterestMask(int mask)
{
    if (m_Shape == nullptr || m_Shape->GetActor().GetUserData() != nullptr)
        return;
    const int group = (mask & Vexil::kInterestCollisionStay) ? 2 : (mask & Vexil::kInterestCollisionEnterExit) ? 1 : 0;
    m_Shape->GetActor().SetGroup(group);
}
