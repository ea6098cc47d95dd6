#include "Runtime/Physics2D/Physics2DManager.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Colliders2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scene/Transform.h"

namespace
{
Physics2DManager* gManager2D = nullptr;
b2World* gWorld2D = nullptr;
b2Body* gGround2D = nullptr;
Collision2DScriptConverter gConverter2D = nullptr;

template<class T>
void Declare2D()
{
    if (!IsClassDeclared(T::kClassID))
        T::RegisterClass();
}

float FixedTimestep()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
}
} // namespace

Physics2DManager::Physics2DManager() : m_TransformMessagesEnabled(true), m_BodiesFollowTransforms(true), m_Head(nullptr)
{
}

Physics2DManager::~Physics2DManager()
{
    while (m_Head != nullptr)
        UnlinkInterpolation(*m_Head);
}

void Physics2DManager::LinkInterpolation(Interpolation2D& record)
{
    UnlinkInterpolation(record);
    record.next = m_Head;
    record.prev = nullptr;
    if (m_Head != nullptr)
        m_Head->prev = &record;
    m_Head = &record;
}

void Physics2DManager::UnlinkInterpolation(Interpolation2D& record)
{
    Physics2DManager* manager = gManager2D;
    if (record.prev != nullptr)
        record.prev->next = record.next;
    else if (manager != nullptr && manager->m_Head == &record)
        manager->m_Head = record.next;
    if (record.next != nullptr)
        record.next->prev = record.prev;
    record.prev = record.next = nullptr;
}

void Physics2DManager::FixedUpdate()
{
    Step(FixedTimestep());
}

void Physics2DManager::Step(float dt)
{
    if (gWorld2D == nullptr)
        return;
    for (Interpolation2D* record = m_Head; record != nullptr; record = record->next)
    {
        record->moved = false;
        Rigidbody2D* body = record->body;
        if (body != nullptr && body->GetBody() != nullptr && body->GetInterpolation() == 1)
        {
            record->position = body->GetBodyPosition();
            record->rotation = body->GetBodyRotation();
        }
    }
    gWorld2D->Step(dt, GetPhysics2DVelocityIterations(), GetPhysics2DPositionIterations());

    SetTransformMessagesEnabled(false);
    for (b2Body* body = gWorld2D->GetBodyList(); body != nullptr; body = body->GetNext())
    {
        Rigidbody2D* rigidbody = GetRigidbody2DOfBody(body);
        if (rigidbody == nullptr || body->GetType() == b2_staticBody || !body->IsAwake())
            continue;
        Transform* transform = rigidbody->QueryTransform();
        if (transform == nullptr)
            continue;
        Vector3f position = transform->GetPosition();
        position.x = body->GetPosition().x;
        position.y = body->GetPosition().y;
        // A transform turned about z only (the usual 2D case) takes the body's angle directly; otherwise the z Euler
        // angle is replaced and the others kept.
        const Quaternionf current = transform->GetRotation();
        Quaternionf rotation;
        if (current.x == 0.0f && current.y == 0.0f)
        {
            const float half = 0.5f * body->GetAngle();
            rotation = Quaternionf(0.0f, 0.0f, std::sin(half), std::cos(half));
        }
        else
        {
            Vector3f euler = QuaternionToEuler(current);
            euler.z = body->GetAngle();
            rotation = EulerToQuaternion(euler);
        }
        transform->SetPositionAndRotation(position, rotation);
    }
    SetTransformMessagesEnabled(true);

    const bool disallowed = IsImmediateDestroyDisallowed();
    SetImmediateDestroyDisallowed(true);
    GetCollisionListener2D().SendCollisionMessages();
    SetImmediateDestroyDisallowed(disallowed);
}

void Physics2DManager::InterpolatePoses()
{
    const TimeManager* time = GetTimeManagerPtr();
    if (time == nullptr || m_Head == nullptr)
        return;
    const float fixedStep = time->GetFixedDeltaTime();
    const float elapsed = (float)time->GetFrameClock().currentTime - (float)time->GetFixedClockTime();
    float t = fixedStep > 0.0f ? elapsed / fixedStep : 1.0f;
    t = t < 0.0f ? 0.0f : std::min(t, 1.0f);
    SetTransformMessagesEnabled(false);
    m_BodiesFollowTransforms = false;
    for (Interpolation2D* record = m_Head; record != nullptr; record = record->next)
    {
        Rigidbody2D* rigidbody = record->body;
        if (record->moved || rigidbody == nullptr || rigidbody->GetBody() == nullptr || rigidbody->IsSleeping())
            continue;
        Transform* transform = rigidbody->QueryTransform();
        if (transform == nullptr)
            continue;
        const Vector3f current = rigidbody->GetBodyPosition();
        const Quaternionf currentRotation = rigidbody->GetBodyRotation();
        Vector3f position;
        Quaternionf rotation;
        if (rigidbody->GetInterpolation() == 1)
        {
            position = record->position * (1.0f - t) + current * t;
            rotation = Slerp(record->rotation, currentRotation, t);
        }
        else if (rigidbody->GetInterpolation() == 2)
        {
            const b2Vec2 v = rigidbody->GetBody()->GetLinearVelocity();
            position = Vector3f(current.x + v.x * elapsed, current.y + v.y * elapsed, current.z);
            const float w = rigidbody->GetBody()->GetAngularVelocity();
            rotation = currentRotation;
            if (std::fabs(w) > 1e-5f)
            {
                const float half = std::fabs(w) * elapsed * 0.5f;
                const Quaternionf q = NormalizeSafe(
                    Quaternionf(0.0f, 0.0f, (w < 0.0f ? -1.0f : 1.0f) * std::sin(half), std::cos(half)));
                rotation = q * currentRotation;
            }
        }
        else
        {
            continue;
        }
        transform->SetPositionAndRotation(position, rotation);
    }
    m_BodiesFollowTransforms = true;
    SetTransformMessagesEnabled(true);
}

void Physics2DManager::RestorePoses()
{
    for (Interpolation2D* record = m_Head; record != nullptr; record = record->next)
    {
        Rigidbody2D* rigidbody = record->body;
        if (rigidbody == nullptr || rigidbody->GetBody() == nullptr || rigidbody->IsSleeping())
            continue;
        if (Transform* transform = rigidbody->QueryTransform())
            transform->SetPositionAndRotationSilently(rigidbody->GetBodyPosition(), rigidbody->GetBodyRotation());
    }
}

void* Physics2DManager::ConvertCollision2DToScript(Collision2D* collision)
{
    return gConverter2D != nullptr && collision != nullptr ? gConverter2D(collision) : nullptr;
}

void SetCollision2DScriptConverter(Collision2DScriptConverter converter)
{
    gConverter2D = converter;
}

Physics2DManager* GetPhysics2DManager()
{
    return gManager2D;
}

b2World* GetPhysics2DWorld()
{
    return gWorld2D;
}

b2Body* GetGroundBody2D()
{
    return gGround2D;
}

void InitializePhysics2D()
{
    if (gWorld2D != nullptr)
        return;
    gManager2D = VEXIL_NEW(Physics2DManager, kMemPhysics)();
    SetIPhysics2D(gManager2D);
    gWorld2D = VEXIL_NEW(b2World, kMemPhysics)(b2Vec2(0.0f, -9.81f));
    gWorld2D->SetContactListener(&GetCollisionListener2D());
    gWorld2D->SetContactFilter(&GetContactFilter2D());
    b2BodyDef ground;
    ground.type = b2_staticBody;
    gGround2D = gWorld2D->CreateBody(&ground);
}

void CleanupPhysics2D()
{
    if (gWorld2D == nullptr)
        return;
    // The components still holding bodies, fixtures or joints forget them with the world.
    GetCollisionListener2D().Clear();
    VEXIL_DELETE(gWorld2D, kMemPhysics);
    gWorld2D = nullptr;
    gGround2D = nullptr;
    SetIPhysics2D(nullptr);
    VEXIL_DELETE(gManager2D, kMemPhysics);
    gManager2D = nullptr;
}

void RegisterPhysics2DClasses()
{
    Declare2D<Physics2DSettings>();
    Declare2D<Rigidbody2D>();
    Declare2D<Collider2D>();
    Declare2D<CircleCollider2D>();
    Declare2D<BoxCollider2D>();
    Declare2D<EdgeCollider2D>();
    Declare2D<PolygonColliderBase2D>();
    Declare2D<PolygonCollider2D>();
    Declare2D<Joint2D>();
    Declare2D<SpringJoint2D>();
    Declare2D<DistanceJoint2D>();
    Declare2D<HingeJoint2D>();
    Declare2D<SliderJoint2D>();
    Declare2D<PhysicsMaterial2D>();
}

void RegisterPhysics2DModule()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterRuntimeModule(&RegisterPhysics2DClasses, nullptr);
}

void Physics2DFixedStepHook()
{
    if (gManager2D != nullptr)
        gManager2D->FixedUpdate();
}

void Physics2DInterpolateHook()
{
    if (gManager2D != nullptr)
        gManager2D->InterpolatePoses();
}

void Physics2DRestoreHook()
{
    if (gManager2D != nullptr)
        gManager2D->RestorePoses();
}
