#include "Runtime/Physics/PhysicsQueries.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
const float kLongestDistance = 1.0e6f;

std::vector<Collider*> gOverlaps;
std::vector<RaycastHit> gSweepHits;

float ClampDistance(float distance)
{
    return std::isnan(distance) ? 0.0f : std::min(distance, kLongestDistance);
}

bool UnitDirection(const Vector3f& direction, Vector3f& unit)
{
    const float length = Magnitude(direction);
    if (!(length >= 1e-5f) || !std::isfinite(length))
        return false;
    unit = direction / length;
    return true;
}
} // namespace

bool RaycastClosest(const Ray& ray, float maxDistance, RaycastHit& hit, uint32_t layerMask)
{
    PhysicsKit::Scene* scene = GetMainPhysicsScene();
    Vector3f direction;
    if (scene == nullptr || !UnitDirection(ray.direction, direction))
        return false;
    PhysicsKit::RaycastHit kitHit;
    if (!scene->RaycastClosest(ray.origin, direction, ClampDistance(maxDistance), layerMask, kitHit))
        return false;
    hit.point = kitHit.point;
    hit.normal = kitHit.normal;
    hit.faceID = kitHit.faceIndex;
    hit.distance = kitHit.distance;
    hit.barycentric = Vector2f(0, 0);
    hit.collider = static_cast<Collider*>(kitHit.shape->GetUserData());
    return true;
}

const std::vector<Collider*>& OverlapSphere(const Vector3f& center, float radius, uint32_t layerMask)
{
    gOverlaps.clear();
    PhysicsKit::Scene* scene = GetMainPhysicsScene();
    if (scene == nullptr)
        return gOverlaps;
    std::vector<PhysicsKit::Shape*> shapes;
    scene->OverlapSphere(center, radius, layerMask, shapes);
    for (PhysicsKit::Shape* shape : shapes)
        if (Collider* collider = static_cast<Collider*>(shape->GetUserData()))
            gOverlaps.push_back(collider);
    return gOverlaps;
}

const std::vector<RaycastHit>& CapsuleCastAll(const Vector3f& p1, const Vector3f& p2, float radius,
                                              const Vector3f& direction, float distance, uint32_t layerMask)
{
    gSweepHits.clear();
    PhysicsKit::Scene* scene = GetMainPhysicsScene();
    Vector3f unit;
    if (scene == nullptr || !UnitDirection(direction, unit))
        return gSweepHits;
    std::vector<PhysicsKit::RaycastHit> hits;
    scene->SweepCapsuleAll(p1, p2, radius, unit, ClampDistance(distance), layerMask, 128, hits);
    for (const PhysicsKit::RaycastHit& kitHit : hits)
    {
        RaycastHit hit;
        hit.point = kitHit.point;
        hit.normal = kitHit.normal;
        hit.faceID = kitHit.faceIndex;
        hit.distance = kitHit.distance;
        hit.barycentric = Vector2f(0, 0);
        hit.collider = static_cast<Collider*>(kitHit.shape->GetUserData());
        gSweepHits.push_back(hit);
    }
    return gSweepHits;
}

namespace
{
void FillHitInfo(const PhysicsKit::RaycastHit& kitHit, RaycastHitInfo& info)
{
    Collider* collider = static_cast<Collider*>(kitHit.shape->GetUserData());
    info.point = kitHit.point;
    info.normal = kitHit.normal;
    info.colliderInstanceID = collider ? collider->GetInstanceID() : 0;
    Rigidbody* body = collider ? collider->GetAttachedRigidbody() : nullptr;
    info.rigidbodyOrColliderInstanceID = body ? body->GetInstanceID() : info.colliderInstanceID;
}

bool BoxesOverlap(const Vector3f& aMin, const Vector3f& aMax, const Vector3f& bMin, const Vector3f& bMax)
{
    return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y && aMin.z <= bMax.z &&
           aMax.z >= bMin.z;
}

class PhysicsRaycast : public IRaycast
{
public:
    int BatchIntersect(const CollisionSegment* segments, int count, BatchedRaycastResult* results,
                       uint32_t layerMask, bool staticOnly) override
    {
        PhysicsKit::Scene* scene = GetMainPhysicsScene();
        if (scene == nullptr || count <= 0 || segments == nullptr || results == nullptr)
            return 0;
        const float grow = 1e-5f;
        const MinMaxAABB all = SegmentListBounds(segments, count);
        const Vector3f lo = all.m_Min - Vector3f(grow, grow, grow);
        const Vector3f hi = all.m_Max + Vector3f(grow, grow, grow);
        std::vector<PhysicsKit::Shape*> shapes;
        std::vector<AABB> boxes;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            scene->OverlapBox(lo, hi, staticOnly, layerMask, 256, shapes);
            for (PhysicsKit::Shape* shape : shapes)
            {
                Vector3f min, max;
                shape->GetWorldBounds(min, max);
                AABB box;
                box.SetMinMax(min - Vector3f(grow, grow, grow), max + Vector3f(grow, grow, grow));
                boxes.push_back(box);
            }
        }
        int found = 0;
        for (int i = 0; i < count; ++i)
        {
            const CollisionSegment& segment = segments[i];
            if (!SegmentOverlapsAnyBox(segment, boxes.data(), (int)boxes.size()))
                continue;
            const Vector3f delta = segment.end - segment.start;
            const float length = Magnitude(delta);
            if (length <= 1e-6f)
                continue;
            const Vector3f direction = delta / length;
            const Vector3f half = delta * 0.5f;
            const Vector3f center = segment.start + half;
            const Vector3f extent(std::fabs(half.x) + grow, std::fabs(half.y) + grow, std::fabs(half.z) + grow);
            bool have = false;
            float best = 0.0f;
            PhysicsKit::RaycastHit bestHit;
            for (size_t s = 0; s < shapes.size(); ++s)
            {
                if (!BoxesOverlap(center - extent, center + extent, boxes[s].GetMin(), boxes[s].GetMax()))
                    continue;
                if (shapes[s]->IsTrigger())
                    continue;
                PhysicsKit::RaycastHit hit;
                bool hitShape;
                {
                    std::lock_guard<std::mutex> lock(m_Lock);
                    hitShape = PhysicsKit::Scene::RaycastShape(*shapes[s], segment.start, direction, length, hit);
                }
                if (!hitShape)
                    continue;
                const float d = SqrMagnitude(hit.point - segment.start);
                if (!have || d < best)
                {
                    have = true;
                    best = d;
                    bestHit = hit;
                }
            }
            if (have)
            {
                results[found].index = i;
                FillHitInfo(bestHit, results[found].hit);
                ++found;
            }
        }
        return found;
    }

    bool Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHitInfo& info) override
    {
        PhysicsKit::Scene* scene = GetMainPhysicsScene();
        Vector3f direction;
        if (scene == nullptr || !UnitDirection(ray.direction, direction))
            return false;
        PhysicsKit::RaycastHit hit;
        if (!scene->RaycastClosest(ray.origin, direction, ClampDistance(maxDistance), layerMask, hit))
            return false;
        FillHitInfo(hit, info);
        return true;
    }

private:
    std::mutex m_Lock;
};
} // namespace

IRaycast* CreateRaycastService()
{
    return VEXIL_NEW(PhysicsRaycast, kMemPhysics)();
}

void DestroyRaycastService(IRaycast* service)
{
    if (service != nullptr)
        VEXIL_DELETE(static_cast<PhysicsRaycast*>(service), kMemPhysics);
}
