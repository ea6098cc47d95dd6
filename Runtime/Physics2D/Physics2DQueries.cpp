#include "Runtime/Physics2D/Physics2DQueries.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Scene/Transform.h"

namespace
{
const float kMaxDepth2D = 3.4028235e38f;
const float kMinSegment2D = 1.4210855e-14f;

void NormalizeDepth(float& minDepth, float& maxDepth)
{
    if (minDepth == -INFINITY)
        minDepth = -kMaxDepth2D;
    if (maxDepth == INFINITY)
        maxDepth = kMaxDepth2D;
    if (!(minDepth < maxDepth))
        std::swap(minDepth, maxDepth);
}

float ColliderDepth(const Collider2D* collider)
{
    return collider->GetTransform().GetPosition().z;
}

bool PassesFilter(const b2Fixture* fixture, uint32_t layerMask, float minDepth, float maxDepth)
{
    if (fixture->IsSensor() && !GetPhysics2DRaycastsHitTriggers())
        return false;
    const Collider2D* collider = GetCollider2DOfFixture(fixture);
    if (collider == nullptr || collider->GetGameObjectPtr() == nullptr)
        return false;
    const uint32_t layer = collider->GetGameObject().GetLayer();
    if (layer >= 32 || ((layerMask >> layer) & 1u) == 0)
        return false;
    const float z = ColliderDepth(collider);
    return z >= minDepth && z <= maxDepth;
}

class OverlapPointQuery2D : public b2QueryCallback
{
public:
    OverlapPointQuery2D(const b2Vec2& point, uint32_t mask, float minDepth, float maxDepth,
                        std::vector<Collider2D*>& colliders)
        : m_Point(point), m_Mask(mask), m_MinDepth(minDepth), m_MaxDepth(maxDepth), m_Colliders(colliders)
    {
    }
    bool ReportFixture(b2Fixture* fixture) override
    {
        if (!PassesFilter(fixture, m_Mask, m_MinDepth, m_MaxDepth))
            return true;
        Collider2D* collider = GetCollider2DOfFixture(fixture);
        if (std::find(m_Colliders.begin(), m_Colliders.end(), collider) != m_Colliders.end())
            return true;
        if (fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), m_Point))
            m_Colliders.push_back(collider);
        return true;
    }

private:
    b2Vec2 m_Point;
    uint32_t m_Mask;
    float m_MinDepth;
    float m_MaxDepth;
    std::vector<Collider2D*>& m_Colliders;
};

class Raycast2DQuery : public b2RayCastCallback
{
public:
    Raycast2DQuery(uint32_t mask, float minDepth, float maxDepth, std::vector<RaycastHit2DRecord>& hits)
        : m_Mask(mask), m_MinDepth(minDepth), m_MaxDepth(maxDepth), m_Hits(hits)
    {
    }
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        if (!PassesFilter(fixture, m_Mask, m_MinDepth, m_MaxDepth))
            return -1.0f;
        Collider2D* collider = GetCollider2DOfFixture(fixture);
        for (RaycastHit2DRecord& hit : m_Hits)
        {
            if (hit.collider != collider)
                continue;
            if (fraction < hit.fraction)
                hit = RaycastHit2DRecord{Vector2f(point.x, point.y), Vector2f(normal.x, normal.y), fraction, collider};
            return 1.0f;
        }
        m_Hits.push_back(RaycastHit2DRecord{Vector2f(point.x, point.y), Vector2f(normal.x, normal.y), fraction,
                                            collider});
        return 1.0f;
    }

private:
    uint32_t m_Mask;
    float m_MinDepth;
    float m_MaxDepth;
    std::vector<RaycastHit2DRecord>& m_Hits;
};

bool IsQueryPoint(const Vector2f& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) < 1e18f && std::fabs(p.y) < 1e18f;
}
} // namespace

int OverlapPoint2D(const Vector2f& point, uint32_t layerMask, float minDepth, float maxDepth,
                   std::vector<Collider2D*>& colliders)
{
    NormalizeDepth(minDepth, maxDepth);
    colliders.clear();
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr || !IsQueryPoint(point))
        return 0;
    OverlapPointQuery2D query(b2Vec2(point.x, point.y), layerMask, minDepth, maxDepth, colliders);
    b2AABB box;
    box.lowerBound = box.upperBound = b2Vec2(point.x, point.y);
    world->QueryAABB(&query, box);
    std::stable_sort(colliders.begin(), colliders.end(),
                     [](const Collider2D* a, const Collider2D* b) { return ColliderDepth(a) < ColliderDepth(b); });
    return (int)colliders.size();
}

int Linecast2D(const Vector2f& start, const Vector2f& end, uint32_t layerMask, float minDepth, float maxDepth,
               std::vector<RaycastHit2DRecord>& hits)
{
    NormalizeDepth(minDepth, maxDepth);
    hits.clear();
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr || !IsQueryPoint(start) || !IsQueryPoint(end))
        return 0;
    std::vector<Collider2D*> atStart;
    OverlapPoint2D(start, layerMask, minDepth, maxDepth, atStart);
    const float dx = start.x - end.x;
    const float dy = start.y - end.y;
    const float d2 = dx * dx + dy * dy;
    if (!atStart.empty())
    {
        Vector2f normal(0.0f, 0.0f);
        if (d2 > kMinSegment2D)
        {
            const float length = std::sqrt(d2);
            normal = Vector2f(dx / length, dy / length);
        }
        for (Collider2D* collider : atStart)
            hits.push_back(RaycastHit2DRecord{start, normal, 0.0f, collider});
    }
    if (d2 > kMinSegment2D)
    {
        Raycast2DQuery query(layerMask, minDepth, maxDepth, hits);
        world->RayCast(&query, b2Vec2(start.x, start.y), b2Vec2(end.x, end.y));
        std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2DRecord& a, const RaycastHit2DRecord& b) {
            return a.fraction < b.fraction;
        });
    }
    return (int)hits.size();
}

int GetRayIntersection2D(const Vector3f& origin, const Vector3f& rayDirection, float distance, uint32_t layerMask,
                         std::vector<RaycastHit2DRecord>& hits)
{
    hits.clear();
    Vector3f direction = rayDirection;
    const float length = Magnitude(direction);
    if (length > 0.0f && std::isfinite(length))
        direction = direction / length;
    else
        direction = Vector3f(0, 0, 0);
    if (std::isnan(distance))
        return 0;
    const float reach = distance == INFINITY ? 100000.0f : distance;
    const Vector3f end = origin + direction * reach;
    if (!(std::fabs(origin.z - end.z) >= 1e-6f))
        return 0;
    std::vector<RaycastHit2DRecord> candidates;
    Linecast2D(Vector2f(origin.x, origin.y), Vector2f(end.x, end.y), layerMask, origin.z, end.z, candidates);
    const bool towardsPositive = direction.z > 0.0f;
    std::stable_sort(candidates.begin(), candidates.end(),
                     [towardsPositive](const RaycastHit2DRecord& a, const RaycastHit2DRecord& b) {
                         const float za = ColliderDepth(a.collider);
                         const float zb = ColliderDepth(b.collider);
                         return towardsPositive ? za < zb : za > zb;
                     });
    for (const RaycastHit2DRecord& candidate : candidates)
    {
        // The ray meets the plane z = the collider's z.
        if (std::fabs(direction.z) < 1e-6f)
            continue;
        const float t = (ColliderDepth(candidate.collider) - origin.z) / direction.z;
        if (!(t > 0.0f))
            continue;
        const Vector2f p(origin.x + direction.x * t, origin.y + direction.y * t);
        if (!candidate.collider->OverlapPoint(p))
            continue;
        const float fraction = distance == INFINITY ? t : t / distance;
        hits.push_back(RaycastHit2DRecord{p, candidate.normal, fraction, candidate.collider});
    }
    return (int)hits.size();
}

int GetRayIntersectionNonAlloc2D(const Vector3f& origin, const Vector3f& direction, float distance,
                                 uint32_t layerMask, RaycastHit2DRecord* hits, int capacity)
{
    if (capacity <= 0 || hits == nullptr)
        return 0;
    std::vector<RaycastHit2DRecord> found;
    GetRayIntersection2D(origin, direction, distance, layerMask, found);
    const int count = std::min(capacity, (int)found.size());
    std::copy(found.begin(), found.begin() + count, hits);
    return count;
}
