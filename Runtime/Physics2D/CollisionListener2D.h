#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include <box2d/b2_world_callbacks.h>

#include "Runtime/Math/Vector2.h"

class Collider2D;
class Rigidbody2D;

// One collider pair's contact, as the 2D collision messages carry it. The normal points from A to B; the receiving
// side is A while sideA is set.
struct Collision2D
{
    enum State
    {
        kDead = 0,
        kEntered = 1,
        kExited = 2,
        kStaying = 3
    };
    Rigidbody2D* rigidbodyA = nullptr;
    Rigidbody2D* rigidbodyB = nullptr;
    Collider2D* colliderA = nullptr;
    Collider2D* colliderB = nullptr;
    int contactCount = 0;
    int touchCount = 0;
    Vector2f normal = Vector2f(0, 0);
    Vector2f points[2] = {Vector2f(0, 0), Vector2f(0, 0)};
    Vector2f relativeVelocity = Vector2f(0, 0);
    int state = kDead;
    bool sideA = false;
    bool trigger = false;
};

// Folds Box2D's fixture contacts into one record per collider pair and sends the enter, stay and exit messages of
// each step to both game objects.
class CollisionListener2D : public b2ContactListener
{
public:
    ~CollisionListener2D() override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact*, const b2ContactImpulse*) override {}

    void SendCollisionMessages();
    // The collider's pairs end without exit messages (its fixtures were destroyed).
    void InvalidateCollider(const Collider2D* collider);
    // Forgets the collider's pairs.
    void RemoveCollider(const Collider2D* collider);

    // Keyed by the two colliders' instance IDs, lower first.
    typedef std::map<std::pair<int, int>, Collision2D> PairMap;
    const PairMap& GetPairs() const { return m_Pairs; }
    void Clear()
    {
        m_Pairs.clear();
        m_Entering.clear();
    }

private:
    PairMap m_Pairs;
    // The contacts that began touching since the last messages, with their pair: only they can fill an entering
    // record's contact data, so the other contacts' solving skips the pair lookup.
    std::unordered_map<const b2Contact*, std::pair<int, int>> m_Entering;
    // Pairs forgotten while their messages were being sent, erased once the walk is over.
    std::vector<std::pair<int, int>> m_RemovedWhileSending;
    bool m_Sending = false;
};

// Lets two fixtures collide when both colliders are enabled and the layer matrix allows the pair (the word of
// fixture A's layer, the bit of fixture B's).
class ContactFilter2D : public b2ContactFilter
{
public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};

CollisionListener2D& GetCollisionListener2D();
ContactFilter2D& GetContactFilter2D();
