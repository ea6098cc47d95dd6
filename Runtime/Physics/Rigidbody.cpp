#include "Runtime/Physics/Rigidbody.h"

#include <algorithm>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/RootMotionRecord.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeTransfer.h"

VEXIL_IMPLEMENT_OBJECT(Rigidbody)
IMPLEMENT_OBJECT_SERIALIZE(Rigidbody)

namespace
{
void RigidbodyTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Rigidbody*>(receiver)->TransformChanged(data.GetInt());
}

void RigidbodyAnimatorMove(Object* receiver, int, MessageData& data)
{
    if (RootMotionRecord* record = data.GetPointer<RootMotionRecord>())
        static_cast<Rigidbody*>(receiver)->ApplyRootMotion(*record);
}

PhysicsKit::Pose TransformPose(Transform& transform)
{
    PhysicsKit::Pose pose;
    transform.GetPositionAndRotation(pose.position, pose.rotation);
    return pose;
}
} // namespace

Rigidbody::Rigidbody(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_Mass(1.0f), m_Drag(0.0f), m_AngularDrag(0.05f), m_UseGravity(true),
      m_IsKinematic(false), m_Interpolate(0), m_Constraints(0), m_CollisionDetection(0), m_Actor(nullptr),
      m_InMainScene(false), m_AppliedCollisionDetection(0), m_MovedByTransform(false), m_InterpolationRecord(nullptr)
{
}

Rigidbody::~Rigidbody()
{
    ReleaseActor(false);
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->UnlinkRigidbody(*this);
}

void Rigidbody::InitializeClass()
{
    AddClassMessageHandler(kClassRigidbody, kOnTransformChanged, &RigidbodyTransformChanged, kMessageParamInt);
    AddClassMessageHandler(kClassRigidbody, kOnAnimatorMoveBuiltin, &RigidbodyAnimatorMove, kMessageParamRootMotion);
}

template<class TransferFunction>
void Rigidbody::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mass, "m_Mass");
    transfer.Transfer(m_Drag, "m_Drag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_UseGravity, "m_UseGravity");
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Align();
    transfer.Transfer(m_Constraints, "m_Constraints");
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
}

void Rigidbody::CheckConsistency()
{
    Super::CheckConsistency();
    if (!(m_Mass > 1e-7f))
        m_Mass = 1e-7f;
}

void Rigidbody::Reset()
{
    Super::Reset();
    m_Interpolate = 0;
    if (m_Actor != nullptr)
    {
        SetMass(1.0f);
        SetAngularDrag(0.05f);
        SetDrag(0.0f);
        SetConstraints(0);
        SetIsKinematic(false);
        SetUseGravity(true);
        SetCollisionDetectionMode(0);
        return;
    }
    m_Mass = 1.0f;
    m_AngularDrag = 0.05f;
    m_Drag = 0.0f;
    m_Constraints = 0;
    m_IsKinematic = false;
    m_UseGravity = true;
    m_CollisionDetection = 0;
}

int Rigidbody::ActorGroup() const
{
    if (GetGameObjectPtr() == nullptr)
        return 0;
    const uint32_t mask = GetGameObject().GetMessageInterestMask();
    return (mask & Vexil::kInterestCollisionStay) ? 2 : (mask & Vexil::kInterestCollisionEnterExit) ? 1 : 0;
}

void Rigidbody::Create(bool inMainScene)
{
    PhysicsKit::Scene* scene = inMainScene ? GetMainPhysicsScene() : GetParkingPhysicsScene();
    if (scene == nullptr)
        return;
    if (m_Actor != nullptr && &m_Actor->GetScene() == scene)
        return;
    PhysicsKit::BodyDesc body;
    PhysicsKit::Pose pose;
    if (m_Actor != nullptr)
    {
        body = m_Actor->GetBodyDesc();
        pose = m_Actor->GetGlobalPose();
        ReleaseActor(true);
    }
    else
    {
        body.mass = m_Mass;
        body.linearDamping = m_Drag;
        body.angularDamping = m_AngularDrag;
        body.flags = (m_UseGravity ? 0u : (uint32_t)PhysicsKit::kBodyNoGravity) |
                     (m_IsKinematic ? (uint32_t)PhysicsKit::kBodyKinematic : 0u) |
                     ((uint32_t)m_Constraints & PhysicsKit::kBodyFrozenMask);
        if (GetGameObjectPtr() != nullptr && GetGameObject().QueryTransform() != nullptr)
            pose = TransformPose(GetGameObject().GetTransform());
    }
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        body.solverIterations = manager->GetSolverIterationCount();
    m_Actor = scene->CreateActor(&body, pose);
    m_Actor->SetUserData(this);
    m_InMainScene = scene == GetMainPhysicsScene();
    if (m_InMainScene)
        m_Actor->SetGroup(ActorGroup());
    RefreshInterpolationRecord();
}

void Rigidbody::ReleaseActor(bool reattach)
{
    if (m_Actor == nullptr)
        return;
    std::vector<Collider*> colliders;
    for (int i = 0; i < m_Actor->GetShapeCount(); ++i)
        if (Collider* collider = static_cast<Collider*>(m_Actor->GetShape(i)->GetUserData()))
            colliders.push_back(collider);
    for (Collider* collider : colliders)
        collider->DestroyShape();
    m_Actor->GetScene().ReleaseActor(m_Actor);
    m_Actor = nullptr;
    if (reattach)
        for (Collider* collider : colliders)
            collider->CreateIfActive(this);
    m_InMainScene = false;
    RefreshInterpolationRecord();
    m_AppliedCollisionDetection = m_CollisionDetection;
}

void Rigidbody::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    const bool active = GetGameObjectPtr() != nullptr && IsActive();
    Create(active);
    if ((mode & kDidLoadFromDisk) == 0 && m_Actor != nullptr)
    {
        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        SetDrag(m_Drag);
        SetAngularDrag(m_AngularDrag);
        SetUseGravity(m_UseGravity);
        SetCollisionDetectionMode(m_CollisionDetection);
        SetConstraints(m_Constraints);
    }
    RefreshInterpolationRecord();
    if (active)
        TakePoseFromTransform();
    if (!m_IsKinematic)
        m_MovedByTransform = false;
    // Colliders already on the hierarchy move onto this body when it is activated or added from code.
    if ((mode & (kActivateAwakeFromLoad | kInstantiateOrCreateFromCodeAwakeFromLoad)) && GetGameObjectPtr() != nullptr &&
        GetGameObject().QueryTransform())
    {
        MessageData data;
        GetGameObject().GetTransform().BroadcastMessageToHierarchy(kForceRecreateCollider, data);
    }
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
    {
        manager->UnlinkRigidbody(*this);
        if (m_Actor != nullptr && m_InMainScene && GetGameObject().QueryTransform() != nullptr)
            manager->LinkRigidbody(*this, GetGameObject().GetTransform().GetDepth());
    }
}

void Rigidbody::Deactivate(DeactivateOperation operation)
{
    if (operation != kWillDestroyGameObjectDeactivate)
        Create(false);
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->UnlinkRigidbody(*this);
    Super::Deactivate(operation);
}

void Rigidbody::SetMessageInterestMask(int)
{
    if (m_Actor != nullptr && m_InMainScene)
        m_Actor->SetGroup(ActorGroup());
}

void Rigidbody::SetMass(float mass)
{
    m_Mass = mass;
    UpdateMassDistribution();
}

float Rigidbody::GetMass() const
{
    return m_Actor != nullptr ? m_Actor->GetMass() : m_Mass;
}

void Rigidbody::SetDrag(float drag)
{
    m_Drag = drag;
    if (m_Actor != nullptr)
        m_Actor->SetLinearDamping(drag);
}

void Rigidbody::SetAngularDrag(float drag)
{
    m_AngularDrag = drag;
    if (m_Actor != nullptr)
        m_Actor->SetAngularDamping(drag);
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Actor != nullptr)
    {
        uint32_t flags = m_Actor->GetBodyFlags() & ~(uint32_t)PhysicsKit::kBodyKinematic;
        if (kinematic)
            flags |= PhysicsKit::kBodyKinematic;
        m_Actor->SetBodyFlags(flags);
    }
    RefreshInterpolationRecord();
    m_MovedByTransform = false;
}

void Rigidbody::SetUseGravity(bool useGravity)
{
    m_UseGravity = useGravity;
    if (m_Actor == nullptr)
        return;
    uint32_t flags = m_Actor->GetBodyFlags() & ~(uint32_t)PhysicsKit::kBodyNoGravity;
    if (!useGravity)
        flags |= PhysicsKit::kBodyNoGravity;
    m_Actor->SetBodyFlags(flags);
    if (useGravity)
        m_Actor->WakeUp(0.4f);
}

void Rigidbody::SetConstraints(int constraints)
{
    const int frozen = constraints & PhysicsKit::kBodyFrozenMask;
    if (m_Actor != nullptr)
    {
        const uint32_t old = m_Actor->GetBodyFlags();
        if ((old & PhysicsKit::kBodyFrozenMask) & ~(uint32_t)frozen)
            m_Actor->WakeUp(0.4f);
        m_Actor->SetBodyFlags((old & ~(uint32_t)PhysicsKit::kBodyFrozenMask) | (uint32_t)frozen);
    }
    m_Constraints = frozen;
}

void Rigidbody::SetCollisionDetectionMode(int mode)
{
    if (mode == m_AppliedCollisionDetection)
    {
        m_CollisionDetection = mode;
        return;
    }
    m_CollisionDetection = mode;
    m_AppliedCollisionDetection = mode;
    if (m_Actor == nullptr)
        return;
    std::vector<Collider*> colliders;
    for (int i = 0; i < m_Actor->GetShapeCount(); ++i)
        if (Collider* collider = static_cast<Collider*>(m_Actor->GetShape(i)->GetUserData()))
            colliders.push_back(collider);
    for (Collider* collider : colliders)
        collider->RecreateShape();
}

void Rigidbody::SetInterpolation(int mode)
{
    m_Interpolate = (uint8_t)mode;
    RefreshInterpolationRecord();
}

Vector3f Rigidbody::GetVelocity() const
{
    return m_Actor != nullptr ? m_Actor->GetLinearVelocity() : Vector3f(0, 0, 0);
}

void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    if (m_Actor != nullptr)
        m_Actor->SetLinearVelocity(velocity);
}

Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Actor != nullptr ? m_Actor->GetAngularVelocity() : Vector3f(0, 0, 0);
}

void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    if (m_Actor != nullptr)
        m_Actor->SetAngularVelocity(velocity);
}

Vector3f Rigidbody::GetPosition() const
{
    return m_Actor != nullptr ? m_Actor->GetGlobalPose().position : Vector3f(0, 0, 0);
}

Quaternionf Rigidbody::GetRotation() const
{
    return m_Actor != nullptr ? m_Actor->GetGlobalPose().rotation : Quaternionf::identity();
}

bool Rigidbody::IsSleeping() const
{
    return m_Actor == nullptr || m_Actor->IsSleeping();
}

void Rigidbody::WakeUp()
{
    if (m_Actor != nullptr)
        m_Actor->WakeUp(0.4f);
}

void Rigidbody::AddForce(const Vector3f& force, int mode)
{
    if (m_Actor != nullptr)
        m_Actor->AddForce(force, (PhysicsKit::ForceMode)mode, false);
}

void Rigidbody::AddRelativeForce(const Vector3f& force, int mode)
{
    if (m_Actor != nullptr)
        m_Actor->AddForce(force, (PhysicsKit::ForceMode)mode, true);
}

void Rigidbody::AddTorque(const Vector3f& torque, int mode)
{
    if (m_Actor != nullptr)
        m_Actor->AddTorque(torque, (PhysicsKit::ForceMode)mode, false);
}

void Rigidbody::AddRelativeTorque(const Vector3f& torque, int mode)
{
    if (m_Actor != nullptr)
        m_Actor->AddTorque(torque, (PhysicsKit::ForceMode)mode, true);
}

void Rigidbody::MovePosition(const Vector3f& position)
{
    if (m_Actor == nullptr)
        return;
    if (m_IsKinematic)
    {
        m_Actor->SetGlobalPosition(position);
        PhysicsKit::Pose pose = m_Actor->GetGlobalPose();
        m_Actor->MoveGlobalPose(pose);
        m_MovedByTransform = false;
        return;
    }
    if (m_InterpolationRecord != nullptr)
        m_InterpolationRecord->moved = true;
    m_Actor->SetGlobalPosition(position);
}

void Rigidbody::MoveRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr)
        return;
    if (m_IsKinematic)
    {
        m_Actor->SetGlobalOrientation(rotation);
        m_Actor->MoveGlobalPose(m_Actor->GetGlobalPose());
        m_MovedByTransform = false;
        return;
    }
    if (m_InterpolationRecord != nullptr)
        m_InterpolationRecord->moved = true;
    m_Actor->SetGlobalOrientation(rotation);
}

// Mass from the colliding shapes when there are any; otherwise the mass alone with unit inertia at the origin.
void Rigidbody::UpdateMassDistribution()
{
    if (m_Actor != nullptr)
        m_Actor->UpdateMassFromShapes(m_Mass);
}

void Rigidbody::TakePoseFromTransform()
{
    if (m_Actor == nullptr || GetGameObjectPtr() == nullptr || GetGameObject().QueryTransform() == nullptr)
        return;
    const PhysicsKit::Pose pose = TransformPose(GetGameObject().GetTransform());
    m_Actor->SetGlobalPose(pose);
    if (m_IsKinematic)
    {
        m_Actor->MoveGlobalPose(pose);
        m_MovedByTransform = true;
    }
}

void Rigidbody::RefreshInterpolationRecord()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    const bool wanted = m_Interpolate != 0 && m_Actor != nullptr && m_InMainScene && manager != nullptr;
    if (wanted && m_InterpolationRecord == nullptr)
    {
        m_InterpolationRecord = VEXIL_NEW(RigidbodyInterpolation, kMemPhysics)();
        m_InterpolationRecord->position = Vector3f(0, 0, 0);
        m_InterpolationRecord->rotation = Quaternionf::identity();
        m_InterpolationRecord->body = this;
        m_InterpolationRecord->moved = true;
        manager->GetInterpolationRecords().push_back(m_InterpolationRecord);
    }
    else if (!wanted && m_InterpolationRecord != nullptr)
    {
        if (manager != nullptr)
        {
            std::vector<RigidbodyInterpolation*>& records = manager->GetInterpolationRecords();
            records.erase(std::remove(records.begin(), records.end(), m_InterpolationRecord), records.end());
        }
        VEXIL_DELETE(m_InterpolationRecord, kMemPhysics);
        m_InterpolationRecord = nullptr;
    }
}

void Rigidbody::TransformChanged(int mask)
{
    if (m_Actor == nullptr)
        return;
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager != nullptr && !manager->GetBodiesFollowTransforms())
        return;
    if (manager != nullptr && !manager->GetTransformMessagesEnabled() && !m_IsKinematic && !m_Actor->IsSleeping())
        return;
    Transform& transform = GetGameObject().GetTransform();
    PhysicsKit::Pose pose = m_Actor->GetGlobalPose();
    const bool both = (mask & 0x3) == 0x3 || (mask & 0x8);
    if (both || (mask & 0x1))
        pose.position = transform.GetPosition();
    if (both || (mask & 0x2))
        pose.rotation = transform.GetRotation();
    if ((mask & 0xB) == 0)
        return;
    if (!m_IsKinematic)
    {
        m_Actor->SetGlobalPose(pose);
        if (m_InterpolationRecord != nullptr)
            m_InterpolationRecord->moved = true;
        return;
    }
    if ((mask & 0x10) == 0)
        m_Actor->SetGlobalPose(pose);
    m_Actor->MoveGlobalPose(pose);
    m_MovedByTransform = true;
}

void Rigidbody::ApplyRootMotion(RootMotionRecord& record)
{
    if (m_Actor == nullptr || record.handled)
        return;
    const Vector3f delta(record.deltaPosition[0], record.deltaPosition[1], record.deltaPosition[2]);
    const Quaternionf target(record.rotation[0], record.rotation[1], record.rotation[2], record.rotation[3]);
    if (m_IsKinematic)
    {
        PhysicsKit::Pose pose = m_Actor->GetGlobalPose();
        pose.position += delta;
        pose.rotation = target;
        m_Actor->MoveGlobalPose(pose);
        m_MovedByTransform = false;
    }
    else
    {
        const float dt = GetTimeManagerPtr() != nullptr ? GetTimeManager().GetDeltaTime() : 0.0f;
        const float k = dt > 0.0f ? 1.0f / dt : 0.0f;
        const float w = record.gravityWeight;
        const Quaternionf r = m_Actor->GetGlobalPose().rotation;
        const Quaternionf inverse = Inverse(r);
        const Vector3f d = inverse * (delta * k);
        const Vector3f l = inverse * m_Actor->GetLinearVelocity();
        if (m_UseGravity)
            if (const PhysicsManager* manager = GetPhysicsManagerPtr())
                m_Actor->AddForce(manager->GetGravity() * -(1.0f - w), PhysicsKit::kForce, false);
        m_Actor->SetLinearVelocity(r * Vector3f(d.x, w * l.y + (1.0f - w) * d.y, d.z));
        m_Actor->SetGlobalOrientation(target);
    }
    record.handled = 1;
}
