#include "Runtime/Physics2D/CollisionListener2D.h"

#include <vector>

#include <box2d/box2d.h>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
std::pair<int, int> PairKey(const Collider2D* a, const Collider2D* b)
{
    const int x = a->GetInstanceID();
    const int y = b->GetInstanceID();
    return x < y ? std::make_pair(x, y) : std::make_pair(y, x);
}

bool IsLiveAndEnabled(const Collider2D* collider)
{
    GameObject* go = collider->GetGameObjectPtr();
    return go != nullptr && IsGameObjectActive(*go) && collider->GetEnabled();
}

b2Vec2 PointVelocity(const b2Body* body, const b2Vec2& point)
{
    const b2Vec2 r = point - body->GetWorldCenter();
    const float w = body->GetAngularVelocity();
    return body->GetLinearVelocity() + b2Vec2(-w * r.y, w * r.x);
}

const EngineMessage& MessageFor(const Collision2D& record)
{
    if (record.trigger)
        return record.state == Collision2D::kEntered  ? kOnTriggerEnter2D
               : record.state == Collision2D::kExited ? kOnTriggerExit2D
                                                      : kOnTriggerStay2D;
    return record.state == Collision2D::kEntered  ? kOnCollisionEnter2D
           : record.state == Collision2D::kExited ? kOnCollisionExit2D
                                                  : kOnCollisionStay2D;
}
} // namespace

CollisionListener2D::~CollisionListener2D() = default;

void CollisionListener2D::BeginContact(b2Contact* contact)
{
    Collider2D* a = GetCollider2DOfFixture(contact->GetFixtureA());
    Collider2D* b = GetCollider2DOfFixture(contact->GetFixtureB());
    if (a == nullptr || b == nullptr)
        return;
    const std::pair<int, int> key = PairKey(a, b);
    auto found = m_Pairs.find(key);
    if (found != m_Pairs.end())
    {
        Collision2D& record = found->second;
        if (record.state == Collision2D::kDead)
            record.touchCount = 0;
        ++record.touchCount;
        record.state = record.state == Collision2D::kExited ? Collision2D::kStaying : Collision2D::kEntered;
        if (record.state == Collision2D::kEntered)
            m_Entering[contact] = key;
        return;
    }
    Collision2D record;
    record.rigidbodyA = a->GetAttachedRigidbody();
    record.rigidbodyB = b->GetAttachedRigidbody();
    record.colliderA = a;
    record.colliderB = b;
    record.touchCount = 1;
    record.state = Collision2D::kEntered;
    record.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    m_Pairs.emplace(key, record);
    m_Entering[contact] = key;
}

void CollisionListener2D::EndContact(b2Contact* contact)
{
    if (!m_Entering.empty())
        m_Entering.erase(contact);
    if (m_Sending)
        return;
    Collider2D* a = GetCollider2DOfFixture(contact->GetFixtureA());
    Collider2D* b = GetCollider2DOfFixture(contact->GetFixtureB());
    if (a == nullptr || b == nullptr)
        return;
    auto found = m_Pairs.find(PairKey(a, b));
    if (found == m_Pairs.end())
        return;
    Collision2D& record = found->second;
    if (--record.touchCount > 0)
        return;
    record.touchCount = 0;
    if (record.state == Collision2D::kDead)
        return;
    record.state = IsLiveAndEnabled(a) && IsLiveAndEnabled(b) ? Collision2D::kExited : Collision2D::kDead;
}

void CollisionListener2D::PreSolve(b2Contact* contact, const b2Manifold*)
{
    // A record takes its contact data while it is entering, and every touching contact of an entering pair began
    // since the last messages.
    if (m_Entering.empty())
        return;
    const auto entering = m_Entering.find(contact);
    if (entering == m_Entering.end())
        return;
    Collider2D* a = GetCollider2DOfFixture(contact->GetFixtureA());
    Collider2D* b = GetCollider2DOfFixture(contact->GetFixtureB());
    if (a == nullptr || b == nullptr)
        return;
    auto found = m_Pairs.find(entering->second);
    if (found == m_Pairs.end() || found->second.state != Collision2D::kEntered)
        return;
    Collision2D& record = found->second;
    const b2Fixture* fixtureA = contact->GetFixtureA();
    const b2Fixture* fixtureB = contact->GetFixtureB();
    const b2Manifold* manifold = contact->GetManifold();
    record.contactCount = manifold->pointCount;
    b2WorldManifold world;
    world.Initialize(manifold, fixtureA->GetBody()->GetTransform(), fixtureA->GetShape()->m_radius,
                     fixtureB->GetBody()->GetTransform(), fixtureB->GetShape()->m_radius);
    // The record's A is the contact's fixture A when it made the record; otherwise the normal turns round.
    const bool sameOrder = record.colliderA == a;
    const float sign = sameOrder ? 1.0f : -1.0f;
    record.normal = Vector2f(world.normal.x * sign, world.normal.y * sign);
    for (int i = 0; i < 2; ++i)
        record.points[i] = Vector2f(world.points[i].x, world.points[i].y);
    const b2Vec2 p = world.points[0];
    const b2Body* bodyA = (sameOrder ? fixtureA : fixtureB)->GetBody();
    const b2Body* bodyB = (sameOrder ? fixtureB : fixtureA)->GetBody();
    const b2Vec2 v = PointVelocity(bodyB, p) - PointVelocity(bodyA, p);
    record.relativeVelocity = Vector2f(v.x, v.y);
}

void CollisionListener2D::SendCollisionMessages()
{
    m_Sending = true;
    m_Entering.clear();
    // Messages may end records (a script disables or deactivates a collider): while they are sent, records are only
    // marked dead or noted for removal, so the walk's position stays valid.
    for (auto found = m_Pairs.begin(); found != m_Pairs.end();)
    {
        if (found->second.state == Collision2D::kDead)
        {
            found = m_Pairs.erase(found);
            continue;
        }
        Collision2D sent = found->second;
        const EngineMessage& message = MessageFor(sent);
        MessageData data;
        if (sent.trigger)
        {
            data.SetPointer(sent.colliderB, kClassCollider2D);
            sent.colliderA->SendMessageToGameObject(message, data);
            MessageData other;
            other.SetPointer(sent.colliderA, kClassCollider2D);
            sent.colliderB->SendMessageToGameObject(message, other);
        }
        else
        {
            sent.sideA = true;
            data.SetPointer(&sent, kMessageParamCollision2D);
            sent.colliderA->SendMessageToGameObject(message, data);
            sent.sideA = false;
            MessageData other;
            other.SetPointer(&sent, kMessageParamCollision2D);
            sent.colliderB->SendMessageToGameObject(message, other);
        }
        const int state = found->second.state;
        if (state == Collision2D::kEntered || state == Collision2D::kStaying)
        {
            found->second.state = Collision2D::kStaying;
            ++found;
        }
        else
            found = m_Pairs.erase(found);
    }
    m_Sending = false;
    for (const std::pair<int, int>& key : m_RemovedWhileSending)
        m_Pairs.erase(key);
    m_RemovedWhileSending.clear();
    m_Entering.clear();
}

void CollisionListener2D::InvalidateCollider(const Collider2D* collider)
{
    for (auto& entry : m_Pairs)
        if (entry.second.colliderA == collider || entry.second.colliderB == collider)
            entry.second.state = Collision2D::kDead;
}

void CollisionListener2D::RemoveCollider(const Collider2D* collider)
{
    if (m_Sending)
    {
        for (auto& entry : m_Pairs)
            if (entry.second.colliderA == collider || entry.second.colliderB == collider)
            {
                entry.second.state = Collision2D::kDead;
                m_RemovedWhileSending.push_back(entry.first);
            }
        return;
    }
    for (auto it = m_Pairs.begin(); it != m_Pairs.end();)
    {
        if (it->second.colliderA == collider || it->second.colliderB == collider)
            it = m_Pairs.erase(it);
        else
            ++it;
    }
}

bool ContactFilter2D::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    const Collider2D* a = GetCollider2DOfFixture(fixtureA);
    const Collider2D* b = GetCollider2DOfFixture(fixtureB);
    if (a == nullptr || b == nullptr || !a->GetEnabled() || !b->GetEnabled())
        return false;
    const GameObject* goA = a->GetGameObjectPtr();
    const GameObject* goB = b->GetGameObjectPtr();
    if (goA == nullptr || goB == nullptr)
        return false;
    return GetPhysics2DLayersCollide(goA->GetLayer(), goB->GetLayer());
}

CollisionListener2D& GetCollisionListener2D()
{
    static CollisionListener2D listener;
    return listener;
}

ContactFilter2D& GetContactFilter2D()
{
    static ContactFilter2D filter;
    return filter;
}
