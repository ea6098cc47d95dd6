#include "Runtime/Physics2D/Rigidbody2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <box2d/box2d.h>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/RootMotionRecord.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

VEXIL_IMPLEMENT_OBJECT(Rigidbody2D)
IMPLEMENT_OBJECT_SERIALIZE(Rigidbody2D)

namespace
{
float ClampBody2D(float value, float low, float high)
{
    if (std::isnan(value))
        return low;
    return value < low ? low : (value > high ? high : value);
}

void Rigidbody2DTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Rigidbody2D*>(receiver)->TransformChanged(data.GetInt());
}

void Rigidbody2DAnimatorMove(Object* receiver, int, MessageData& data)
{
    if (RootMotionRecord* record = data.GetPointer<RootMotionRecord>())
        static_cast<Rigidbody2D*>(receiver)->ApplyBuiltinAnimatorMove(*record);
}

void CollectColliders2D(Transform& transform, std::vector<Collider2D*>& colliders)
{
    GameObject* go = transform.GetGameObjectPtr();
    if (go == nullptr || !IsGameObjectActive(*go))
        return;
    for (int i = 0; i < go->GetComponentCount(); ++i)
        if (Collider2D* collider = dynamic_pptr_cast<Collider2D>(go->GetComponentPtrAtIndex(i)))
            colliders.push_back(collider);
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        if (Transform* child = transform.GetChildPtr(i))
            CollectColliders2D(*child, colliders);
}
} // namespace

void WakeBody2D(b2Body& body)
{
    if (!body.IsAwake())
        body.SetAwake(true);
}

Rigidbody2D* GetRigidbody2DOfBody(const b2Body* body)
{
    return body != nullptr ? reinterpret_cast<Rigidbody2D*>(const_cast<b2Body*>(body)->GetUserData().pointer) : nullptr;
}

Rigidbody2D::Rigidbody2D(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_Mass(1.0f), m_LinearDrag(0.0f), m_AngularDrag(0.05f), m_GravityScale(1.0f),
      m_FixedAngle(false), m_IsKinematic(false), m_Interpolate(0), m_SleepingMode(1), m_CollisionDetection(0),
      m_Body(nullptr), m_Interpolation(nullptr), m_ReportedBadPose(false)
{
}

Rigidbody2D::~Rigidbody2D()
{
    DestroyBody();
}

void Rigidbody2D::InitializeClass()
{
    AddClassMessageHandler(kClassRigidbody2D, kOnTransformChanged, &Rigidbody2DTransformChanged, kMessageParamInt);
    AddClassMessageHandler(kClassRigidbody2D, kOnAnimatorMoveBuiltin, &Rigidbody2DAnimatorMove,
                           kMessageParamRootMotion);
}

template<class TransferFunction>
void Rigidbody2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mass, "m_Mass");
    transfer.Transfer(m_LinearDrag, "m_LinearDrag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_GravityScale, "m_GravityScale");
    transfer.Transfer(m_FixedAngle, "m_FixedAngle");
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Transfer(m_SleepingMode, "m_SleepingMode");
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
    transfer.Align();
}

void Rigidbody2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Mass = ClampBody2D(m_Mass, 0.0001f, 1000000.0f);
    m_LinearDrag = ClampBody2D(m_LinearDrag, 0.0f, 1000000.0f);
    m_AngularDrag = ClampBody2D(m_AngularDrag, 0.0f, 1000000.0f);
    m_GravityScale = std::isnan(m_GravityScale) ? 1.0f : ClampBody2D(m_GravityScale, -1000000.0f, 1000000.0f);
    if (m_Interpolate >= 3)
        m_Interpolate = 0;
    if (m_SleepingMode >= 3)
        m_SleepingMode = 1;
    if (m_CollisionDetection >= 2)
        m_CollisionDetection = 0;
}

void Rigidbody2D::Reset()
{
    Super::Reset();
    m_Mass = 1.0f;
    m_LinearDrag = 0.0f;
    m_AngularDrag = 0.05f;
    m_GravityScale = 1.0f;
    m_FixedAngle = false;
    m_IsKinematic = false;
    m_Interpolate = 0;
    m_SleepingMode = 1;
    m_CollisionDetection = 0;
}

bool Rigidbody2D::GetTransformPose(float& x, float& y, float& angle) const
{
    x = y = angle = 0.0f;
    if (GetGameObjectPtr() == nullptr || !IsActive() || QueryTransform() == nullptr)
        return true;
    Vector3f position;
    Quaternionf rotation;
    GetTransform().GetPositionAndRotation(position, rotation);
    x = position.x;
    y = position.y;
    angle = QuaternionToEuler(rotation).z;
    // Box2D aborts on poses it cannot simulate; they never reach it.
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(angle) && std::fabs(x) <= 1e9f &&
           std::fabs(y) <= 1e9f;
}

b2Body* Rigidbody2D::CreateBody()
{
    if (m_Body != nullptr)
        return m_Body;
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return nullptr;
    b2BodyDef def;
    def.type = m_IsKinematic ? b2_kinematicBody : b2_dynamicBody;
    float x, y, angle;
    if (!GetTransformPose(x, y, angle))
    {
        if (!m_ReportedBadPose)
            ErrorStringObject("Rigidbody2D cannot be simulated: its position or rotation is not finite.",
                              GetInstanceID());
        m_ReportedBadPose = true;
        return nullptr;
    }
    def.position.Set(x, y);
    def.angle = angle;
    def.linearDamping = ClampBody2D(m_LinearDrag, 0.0f, 1000000.0f);
    def.angularDamping = ClampBody2D(m_AngularDrag, 0.0f, 1000000.0f);
    def.allowSleep = m_SleepingMode != 0;
    def.awake = m_SleepingMode != 2;
    def.fixedRotation = m_FixedAngle;
    def.bullet = m_CollisionDetection == 1;
    def.enabled = true;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    def.gravityScale = std::isfinite(m_GravityScale) ? m_GravityScale : 1.0f;
    m_Body = world->CreateBody(&def);
    UpdateMass();
    UpdateInterpolation();
    return m_Body;
}

void Rigidbody2D::UpdateMass()
{
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody)
        return;
    const float mass = ClampBody2D(m_Mass, 0.0001f, 1000000.0f);
    m_Body->ResetMassData();
    b2MassData data;
    m_Body->GetMassData(&data); // inertia about the body origin
    const float shapesMass = m_Body->GetFixtureList() != nullptr ? data.mass : 0.0f;
    const float aboutCenter = data.I - data.mass * b2Dot(data.center, data.center);
    b2MassData result;
    result.mass = mass;
    result.center = data.center;
    // Shapes without area (edges) have no mass of their own: the body then turns like one without fixtures.
    if (shapesMass > 0.0f && aboutCenter > 0.0f && std::isfinite(data.I))
        result.I = data.I * mass / shapesMass;
    else
        result.I = mass * 10.0f + mass * b2Dot(data.center, data.center);
    m_Body->SetMassData(&result);
}

void Rigidbody2D::UpdateInterpolation()
{
    Physics2DManager* manager = GetPhysics2DManager();
    if (m_Interpolate != 0)
    {
        if (m_Interpolation == nullptr && manager != nullptr)
        {
            m_Interpolation = VEXIL_NEW(Interpolation2D, kMemPhysics)();
            m_Interpolation->body = this;
            manager->LinkInterpolation(*m_Interpolation);
        }
    }
    else if (m_Interpolation != nullptr)
    {
        Physics2DManager::UnlinkInterpolation(*m_Interpolation);
        VEXIL_DELETE(m_Interpolation, kMemPhysics);
        m_Interpolation = nullptr;
    }
}

void Rigidbody2D::ApplyFields()
{
    m_Mass = ClampBody2D(m_Mass, 0.0001f, 1000000.0f);
    UpdateMass();
    m_LinearDrag = ClampBody2D(m_LinearDrag, 0.0f, 1000000.0f);
    m_Body->SetLinearDamping(m_LinearDrag);
    m_AngularDrag = ClampBody2D(m_AngularDrag, 0.0f, 1000000.0f);
    m_Body->SetAngularDamping(m_AngularDrag);
    SetGravityScale(m_GravityScale);
    SetIsKinematic(m_IsKinematic);
    SetFixedAngle(m_FixedAngle);
    m_Body->SetBullet(m_CollisionDetection == 1);
    SetSleepingMode(m_SleepingMode);
}

void Rigidbody2D::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    if (GetGameObjectPtr() != nullptr && IsActive() && m_Body == nullptr)
        CreateBody();
    if ((mode & (kDidLoadFromDisk | kInstantiateOrCreateFromCodeAwakeFromLoad)) == 0 && m_Body != nullptr)
        ApplyFields();
    if (mode & kInstantiateOrCreateFromCodeAwakeFromLoad)
        ReattachColliders();
}

void Rigidbody2D::Deactivate(DeactivateOperation operation)
{
    DestroyBody();
    Super::Deactivate(operation);
}

void Rigidbody2D::DestroyBody()
{
    if (m_Body != nullptr)
    {
        std::vector<Collider2D*> colliders;
        for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
            if (Collider2D* collider = GetCollider2DOfFixture(fixture))
                if (std::find(colliders.begin(), colliders.end(), collider) == colliders.end())
                    colliders.push_back(collider);
        for (Collider2D* collider : colliders)
            collider->DestroyFixtures();
        std::vector<Joint2D*> joints;
        for (b2JointEdge* edge = m_Body->GetJointList(); edge != nullptr; edge = edge->next)
            if (Joint2D* joint = reinterpret_cast<Joint2D*>(edge->joint->GetUserData().pointer))
                joints.push_back(joint);
        for (Joint2D* joint : joints)
            joint->DestroyJoint();
        if (b2World* world = GetPhysics2DWorld())
            world->DestroyBody(m_Body);
        m_Body = nullptr;
    }
    if (m_Interpolation != nullptr)
    {
        Physics2DManager::UnlinkInterpolation(*m_Interpolation);
        VEXIL_DELETE(m_Interpolation, kMemPhysics);
        m_Interpolation = nullptr;
    }
}

void Rigidbody2D::ReattachColliders()
{
    if (GetGameObjectPtr() == nullptr || QueryTransform() == nullptr)
        return;
    std::vector<Collider2D*> colliders;
    CollectColliders2D(GetTransform(), colliders);
    for (Collider2D* collider : colliders)
        if (collider->GetEnabled())
            collider->Refresh();
}

void Rigidbody2D::RecreateJoints()
{
    if (m_Body == nullptr)
        return;
    std::vector<int> joints;
    for (b2JointEdge* edge = m_Body->GetJointList(); edge != nullptr; edge = edge->next)
        if (Joint2D* joint = reinterpret_cast<Joint2D*>(edge->joint->GetUserData().pointer))
            joints.push_back(joint->GetInstanceID());
    for (int id : joints)
        if (Joint2D* joint = dynamic_pptr_cast<Joint2D>(FindLoadedObject(id)))
            joint->Recreate();
}

Vector3f Rigidbody2D::GetBodyPosition() const
{
    Vector3f position = QueryTransform() != nullptr ? GetTransform().GetPosition() : Vector3f(0, 0, 0);
    if (m_Body != nullptr)
    {
        position.x = m_Body->GetPosition().x;
        position.y = m_Body->GetPosition().y;
    }
    return position;
}

Quaternionf Rigidbody2D::GetBodyRotation() const
{
    return EulerToQuaternion(Vector3f(0.0f, 0.0f, m_Body != nullptr ? m_Body->GetAngle() : 0.0f));
}

Vector2f Rigidbody2D::GetVelocity() const
{
    if (m_Body == nullptr)
        return Vector2f(0, 0);
    const b2Vec2 v = m_Body->GetLinearVelocity();
    return Vector2f(v.x, v.y);
}

float Rigidbody2D::GetAngularVelocity() const
{
    return m_Body != nullptr ? m_Body->GetAngularVelocity() * 57.29578f : 0.0f;
}

bool Rigidbody2D::IsSleeping() const
{
    return m_Body != nullptr && !m_Body->IsAwake();
}

void Rigidbody2D::AddForce(const Vector2f& force)
{
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody || !std::isfinite(force.x) ||
        !std::isfinite(force.y))
        return;
    m_Body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

void Rigidbody2D::SetMass(float mass)
{
    m_Mass = ClampBody2D(mass, 0.0001f, 1000000.0f);
    UpdateMass();
}

void Rigidbody2D::SetGravityScale(float scale)
{
    m_GravityScale = std::isnan(scale) ? 1.0f : ClampBody2D(scale, -1000000.0f, 1000000.0f);
    if (m_Body == nullptr)
        return;
    m_Body->SetGravityScale(m_GravityScale);
    if (m_GravityScale != 0.0f)
        WakeBody2D(*m_Body);
}

void Rigidbody2D::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Body == nullptr)
        return;
    m_Body->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
    WakeBody2D(*m_Body);
    if (kinematic)
    {
        m_Body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        m_Body->SetAngularVelocity(0.0f);
    }
    UpdateMass();
}

void Rigidbody2D::SetFixedAngle(bool fixed)
{
    m_FixedAngle = fixed;
    if (m_Body == nullptr)
        return;
    m_Body->SetFixedRotation(fixed);
    UpdateMass();
}

void Rigidbody2D::SetSleepingMode(int mode)
{
    m_SleepingMode = (uint8_t)(mode >= 0 && mode < 3 ? mode : 1);
    if (m_Body == nullptr)
        return;
    m_Body->SetSleepingAllowed(m_SleepingMode != 0);
}

void Rigidbody2D::TransformChanged(int flags)
{
    const Physics2DManager* manager = GetPhysics2DManager();
    if (m_Body == nullptr || (manager != nullptr && !manager->GetBodiesFollowTransforms()))
        return;
    if (flags & 3)
    {
        float x, y, angle;
        if (GetTransformPose(x, y, angle))
        {
            m_Body->SetTransform(b2Vec2(x, y), angle);
            WakeBody2D(*m_Body);
            if (m_Interpolation != nullptr)
                m_Interpolation->moved = true;
        }
        else if (!m_ReportedBadPose)
        {
            m_ReportedBadPose = true;
            ErrorStringObject("Rigidbody2D cannot be simulated: its position or rotation is not finite.",
                              GetInstanceID());
        }
    }
    if (flags & 8)
        RecreateJoints();
}

void Rigidbody2D::ApplyBuiltinAnimatorMove(RootMotionRecord& record)
{
    if (m_Body == nullptr || record.handled)
        return;
    const Vector3f delta(record.deltaPosition[0], record.deltaPosition[1], record.deltaPosition[2]);
    const Quaternionf rotation(record.rotation[0], record.rotation[1], record.rotation[2], record.rotation[3]);
    const float angle = QuaternionToEuler(rotation).z;
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y) || !std::isfinite(angle))
        return;
    if (m_Body->GetType() == b2_kinematicBody)
    {
        const b2Vec2 p = m_Body->GetPosition();
        m_Body->SetTransform(b2Vec2(p.x + delta.x, p.y + delta.y), angle);
    }
    else if (m_Body->GetType() == b2_dynamicBody)
    {
        const Quaternionf r = QueryTransform() != nullptr ? GetTransform().GetRotation() : Quaternionf::identity();
        const TimeManager* time = GetTimeManagerPtr();
        const float dt = time != nullptr ? time->GetDeltaTime() : 0.0f;
        const float inverseDt = dt > 0.0f ? 1.0f / dt : 0.0f;
        const Vector3f v = delta * inverseDt;
        const b2Vec2 bodyVelocity = m_Body->GetLinearVelocity();
        const Vector3f u(bodyVelocity.x, bodyVelocity.y, 0.0f);
        const Quaternionf inverse = Inverse(r);
        Vector3f local = RotateVectorByQuat(inverse, v);
        const float w = record.gravityWeight;
        local.y = w * RotateVectorByQuat(inverse, u).y + (1.0f - w) * local.y;
        if (m_GravityScale > 0.0f)
        {
            const Vector2f g = GetPhysics2DGravity();
            AddForce(Vector2f(-(1.0f - w) * g.x, -(1.0f - w) * g.y));
        }
        const Vector3f world = RotateVectorByQuat(r, local);
        if (std::isfinite(world.x) && std::isfinite(world.y))
            m_Body->SetLinearVelocity(b2Vec2(world.x, world.y));
        m_Body->SetTransform(m_Body->GetPosition(), angle);
    }
    WakeBody2D(*m_Body);
    record.handled = 1;
}
