#include "Runtime/Physics2D/Collider2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

VEXIL_IMPLEMENT_ABSTRACT_OBJECT(Collider2D)
IMPLEMENT_OBJECT_SERIALIZE(Collider2D)
INSTANTIATE_TEMPLATE_TRANSFER(Collider2D)

namespace
{
void Collider2DTransformChanged(Object* receiver, int, MessageData& data)
{
    if (Collider2D* collider = dynamic_pptr_cast<Collider2D>(receiver))
        collider->TransformChanged(data.GetInt());
}

Rigidbody2D* ActiveRigidbody2D(GameObject& go)
{
    Rigidbody2D* body = go.QueryComponent<Rigidbody2D>();
    return body != nullptr && IsGameObjectActive(go) ? body : nullptr;
}
} // namespace

Collider2D* GetCollider2DOfFixture(const b2Fixture* fixture)
{
    return fixture != nullptr ? reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer) : nullptr;
}

Rigidbody2D* FindRigidbody2DInParents(GameObject& gameObject)
{
    if (Rigidbody2D* body = ActiveRigidbody2D(gameObject))
        return body;
    Transform* transform = gameObject.QueryTransform();
    for (Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
        if (GameObject* go = parent->GetGameObjectPtr())
            if (Rigidbody2D* body = ActiveRigidbody2D(*go))
                return body;
    return nullptr;
}

Collider2D::Collider2D(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Material(0), m_IsTrigger(false), m_OnGround(false), m_CacheValid(false),
      m_ReportedBadShape(false), m_CachedPosition(0, 0, 0), m_CachedRotation(Quaternionf::identity())
{
}

Collider2D::~Collider2D()
{
    DestroyFixtures();
    GetCollisionListener2D().RemoveCollider(this);
}

void Collider2D::InitializeClass()
{
    AddClassMessageHandler(kClassCollider2D, kOnTransformChanged, &Collider2DTransformChanged, kMessageParamInt);
}

template<class TransferFunction>
void Collider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    PPtr<Object> material = PPtr<Object>::FromInstanceID(m_Material);
    transfer.TransferWithTypeString(material, "m_Material", "PPtr<PhysicsMaterial2D>");
    m_Material = material.GetInstanceID();
    transfer.Transfer(m_IsTrigger, "m_IsTrigger");
    transfer.Align();
}

void Collider2D::Reset()
{
    Super::Reset();
    m_Material = 0;
    m_IsTrigger = false;
}

bool Collider2D::CanBuild() const
{
    return GetGameObjectPtr() != nullptr && IsActive() && GetPhysics2DWorld() != nullptr;
}

void Collider2D::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    if (GetGameObjectPtr() != nullptr && IsActive())
        Create();
}

void Collider2D::AddToManager()
{
    if (m_Fixtures.empty())
        Create();
}

void Collider2D::RemoveFromManager()
{
    DestroyFixtures();
}

void Collider2D::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    DestroyFixtures();
    GetCollisionListener2D().RemoveCollider(this);
}

void Collider2D::Refresh()
{
    if (GetGameObjectPtr() != nullptr && IsActive() && GetEnabled())
        Create();
    else
        DestroyFixtures();
}

void Collider2D::SetIsTrigger(bool trigger)
{
    m_IsTrigger = trigger;
    Refresh();
}

bool Collider2D::PlaceFixtures(FixturePlacement& placement)
{
    placement.body = FindAttachBody(placement.colliderToBody, placement.onGround);
    return placement.body != nullptr && GetScale2D(placement.scale);
}

void Collider2D::AddShapeFixtures(const FixturePlacement& placement, b2Shape* shape,
                                  const std::vector<b2Shape*>* shapes)
{
    b2FixtureDef definition;
    definition.shape = shape;
    definition.friction = 0.2f;
    CreateFixtures(definition, placement.body, shapes);
    SetOnGroundInternal(placement.onGround);
}

b2Body* Collider2D::FindAttachBody(Matrix4x4f& colliderToBody, bool& onGround)
{
    GameObject& go = GetGameObject();
    Transform& transform = GetTransform();
    Rigidbody2D* own = go.QueryComponent<Rigidbody2D>();
    if (own != nullptr && IsGameObjectActive(go) && own->GetBody() != nullptr)
    {
        colliderToBody.SetIdentity();
        onGround = false;
        return own->GetBody();
    }
    for (Transform* parent = transform.GetParent(); parent != nullptr; parent = parent->GetParent())
    {
        GameObject* ancestor = parent->GetGameObjectPtr();
        if (ancestor == nullptr)
            continue;
        Rigidbody2D* body = ancestor->QueryComponent<Rigidbody2D>();
        if (body != nullptr && IsGameObjectActive(*ancestor) && body->GetBody() != nullptr)
        {
            Vector3f position;
            Quaternionf rotation;
            transform.GetPositionAndRotation(position, rotation);
            Matrix4x4f world;
            world.SetTR(position, rotation);
            colliderToBody = parent->GetWorldToLocalMatrixNoScale() * world;
            onGround = false;
            return body->GetBody();
        }
    }
    colliderToBody = transform.GetLocalToWorldMatrixNoScale();
    onGround = true;
    return GetGroundBody2D();
}

void Collider2D::ReportBadShape()
{
    if (m_ReportedBadShape)
        return;
    m_ReportedBadShape = true;
    ErrorStringObject("Collider2D cannot be simulated: its position, rotation, scale or size is not finite.",
                      GetInstanceID());
}

bool Collider2D::GetScale2D(Vector2f& scale)
{
    const Vector3f lossy = GetTransform().GetLossyScale();
    scale = Vector2f(lossy.x, lossy.y);
    if (std::isfinite(scale.x) && std::isfinite(scale.y))
        return true;
    ReportBadShape();
    return false;
}

void Collider2D::CreateFixtures(b2FixtureDef& definition, b2Body* body, const std::vector<b2Shape*>* shapes)
{
    if (body == nullptr || !CanBuild() || !GetEnabled())
        return;
    float friction = 0.4f;
    float restitution = 0.0f;
    const PhysicsMaterial2D* material = dynamic_pptr_cast<PhysicsMaterial2D>(ResolveObjectPPtr(m_Material));
    if (material == nullptr)
        if (const Physics2DSettings* settings = GetPhysics2DSettings())
            material = dynamic_pptr_cast<PhysicsMaterial2D>(ResolveObjectPPtr(settings->defaultMaterial));
    if (material != nullptr)
    {
        friction = material->friction;
        restitution = material->bounciness;
    }
    definition.friction = std::isfinite(friction) ? friction : 0.4f;
    definition.restitution = std::isfinite(restitution) ? restitution : 0.0f;
    definition.density = 1.0f;
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    definition.isSensor = m_IsTrigger;
    if (shapes != nullptr)
    {
        for (b2Shape* shape : *shapes)
        {
            definition.shape = shape;
            m_Fixtures.push_back(body->CreateFixture(&definition));
        }
    }
    else if (definition.shape != nullptr)
    {
        m_Fixtures.push_back(body->CreateFixture(&definition));
    }
    if (Rigidbody2D* rigidbody = GetRigidbody2DOfBody(body))
        rigidbody->UpdateMass();
    m_CachedPosition = GetTransform().GetLocalPosition();
    m_CachedRotation = GetTransform().GetLocalRotation();
    m_CacheValid = true;
}

void Collider2D::DestroyFixtures()
{
    if (!m_Fixtures.empty())
    {
        b2Body* body = m_Fixtures.front()->GetBody();
        for (b2Fixture* fixture : m_Fixtures)
            body->DestroyFixture(fixture);
        m_Fixtures.clear();
        if (!m_OnGround)
            if (Rigidbody2D* rigidbody = GetRigidbody2DOfBody(body))
                rigidbody->UpdateMass();
        GetCollisionListener2D().InvalidateCollider(this);
    }
    m_OnGround = false;
}

Rigidbody2D* Collider2D::GetAttachedRigidbody() const
{
    if (m_OnGround || m_Fixtures.empty())
        return nullptr;
    return GetRigidbody2DOfBody(m_Fixtures.front()->GetBody());
}

bool Collider2D::OverlapPoint(const Vector2f& point) const
{
    if (GetGameObjectPtr() == nullptr || !IsActive())
        return false;
    for (const b2Fixture* fixture : m_Fixtures)
        if (fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), b2Vec2(point.x, point.y)))
            return true;
    return false;
}

void Collider2D::TransformChanged(int flags)
{
    const Physics2DManager* manager = GetPhysics2DManager();
    if (manager != nullptr && !manager->GetTransformMessagesEnabled())
        return;
    if (GetGameObjectPtr() == nullptr || !GetEnabled())
        return;
    if (flags & 0x20)
    {
        Rigidbody2D* found = FindRigidbody2DInParents(GetGameObject());
        if (GetAttachedRigidbody() != found)
        {
            Create();
            return;
        }
    }
    if (flags & 8)
    {
        Create();
        return;
    }
    if ((flags & 3) == 0)
        return;
    if (m_OnGround || m_Fixtures.empty())
    {
        Create();
        return;
    }
    if (GetGameObject().QueryComponent<Rigidbody2D>() != nullptr)
        return;
    const Transform& transform = GetTransform();
    if (m_CacheValid && transform.GetLocalPosition() == m_CachedPosition &&
        transform.GetLocalRotation() == m_CachedRotation)
        return;
    Create();
}

