#include "Runtime/Particles/CollisionModule.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Particles/ParticleSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace
{
const float kNoCollision = std::numeric_limits<float>::max();

// The plane a particle may collide with in this update.
struct CollisionCandidate
{
    Vector3f normal;
    float distance;
    bool exact;
    int colliderInstanceID;
    int receiverInstanceID;
};

struct CandidateCounts
{
    int raycast = 0;
    int cached = 0;
    int found = 0;
};

// A clamp that sends NaN to the lower limit.
float ClampOrZero(float value, float upper)
{
    return value > 0.0f ? std::min(value, upper) : 0.0f;
}

void NoCollision(CollisionCandidate& candidate, bool exact, int id)
{
    candidate.normal = Vector3f(0.0f, 0.0f, 0.0f);
    candidate.distance = kNoCollision;
    candidate.exact = exact;
    candidate.colliderInstanceID = id;
    candidate.receiverInstanceID = id;
}

// Where the particle was before this step and where it is now.
void ParticleSegment(const ParticleArrays& particles, size_t i, float dt, Vector3f& start, Vector3f& end)
{
    end = particles.position[i];
    start = end - (particles.velocity[i] + particles.animatedVelocity[i]) * dt;
}
} // namespace

CollisionModule::CollisionModule() : ParticleSystemModule(false), m_PlaneCache(SpatialHashCreate()) {}

CollisionModule::~CollisionModule()
{
    SpatialHashDestroy(m_PlaneCache);
}

void CollisionModule::CheckConsistency()
{
    dampen = ClampOrZero(dampen, 1.0f);
    bounce = ClampOrZero(bounce, 2.0f);
    energyLossOnCollision = ClampOrZero(energyLossOnCollision, 1.0f);
    // NaN is raised too.
    if (!(particleRadius >= 0.00999999977f))
        particleRadius = 0.00999999977f;
}

void CollisionModule::PreparePlanes(const ParticleMainSettings& settings, ParticleRuntimeState& state) const
{
    const Matrix4x4f matrix = settings.moveWithTransform ? state.worldToLocal : Matrix4x4f::Identity();
    state.collisionPlanes.clear();
    for (const PPtr<Transform>& reference : planes)
    {
        Transform* transform = reference.Get();
        if (transform == nullptr)
            continue;
        if (GameObject* go = transform->GetGameObjectPtr())
            if (Transform* own = go->QueryTransform())
                transform = own;
        const Vector3f n = matrix.MultiplyVector3(transform->GetRotation() * Vector3f(0.0f, 1.0f, 0.0f));
        const Vector3f p = matrix.MultiplyPoint3(transform->GetPosition());
        float reciprocal = 0.0f;
        const Vector3f unit = NormalizeRobust(n, reciprocal);
        const float distance = -Dot(n, p) * reciprocal;
        state.collisionPlanes.push_back(Vector4f(unit.x, unit.y, unit.z, distance));
    }
}

void CollisionModule::FreePlanes(ParticleRuntimeState& state)
{
    state.collisionPlanes.clear_dealloc();
}

void CollisionModule::Update(ParticleSystem& system, const ParticleMainSettings& settings, ParticleRuntimeState& state,
                             ParticleArrays& particles, size_t fromIndex, float dt)
{
    size_t count = particles.GetParticleCount();
    if (fromIndex >= count)
        return;
    particles.SetUsesCollisionEvents(collisionMessages);

    const bool world = type != kPlanes;
    const bool useCache = quality > 0;
    const bool local = settings.moveWithTransform;
    IRaycast* raycast = GetIRaycast();
    const int budget = std::max(state.rayBudget, 0);
    size_t windowStart = fromIndex;
    if (state.rayCursor >= 0 && size_t(state.rayCursor) < count)
        windowStart = std::max(size_t(state.rayCursor), fromIndex);

    dynamic_array<CollisionCandidate> candidates(kMemTempAlloc);
    candidates.resize_uninitialized(count - fromIndex);
    CandidateCounts counts;
    if (!world)
    {
        const dynamic_array<Vector4f>& frame = state.collisionPlanes;
        for (size_t i = fromIndex; i < count; ++i)
        {
            CollisionCandidate& candidate = candidates[i - fromIndex];
            NoCollision(candidate, false, 0);
            const Vector3f& p = particles.position[i];
            for (const Vector4f& plane : frame)
            {
                const Vector3f n(plane.x, plane.y, plane.z);
                if (Dot(n, p) + plane.w <= particleRadius)
                {
                    candidate.normal = n;
                    candidate.distance = plane.w;
                    ++counts.found;
                    break;
                }
            }
        }
    }
    else if (raycast != nullptr)
    {
        for (CollisionCandidate& candidate : candidates)
            NoCollision(candidate, !useCache, -1);
        const size_t windowEnd = useCache ? std::min(count, windowStart + size_t(budget)) : count;
        const size_t first = useCache ? windowStart : fromIndex;
        const float length = voxelSize > 0.0f ? 4.0f * voxelSize : voxelSize;
        dynamic_array<CollisionSegment> segments(kMemTempAlloc);
        segments.reserve(windowEnd > first ? windowEnd - first : 0);
        for (size_t i = first; i < windowEnd; ++i)
        {
            Vector3f start, end;
            ParticleSegment(particles, i, dt, start, end);
            if (useCache)
            {
                const Vector3f delta = end - start;
                const float moved = Magnitude(delta);
                end = moved > 0.0f ? start + delta * (length / moved) : start;
            }
            if (local)
            {
                start = state.localToWorld.MultiplyPoint3(start);
                end = state.localToWorld.MultiplyPoint3(end);
            }
            segments.push_back(CollisionSegment{int(i), start, end});
        }
        counts.raycast = int(segments.size());
        dynamic_array<BatchedRaycastResult> hits(kMemTempAlloc);
        hits.resize_uninitialized(segments.size());
        const int hitCount =
            segments.empty() ? 0
                             : raycast->BatchIntersect(segments.data(), int(segments.size()), hits.data(), collidesWith,
                                                       useCache);
        for (int h = 0; h < hitCount; ++h)
        {
            const BatchedRaycastResult& hit = hits[size_t(h)];
            if (hit.index < 0 || size_t(hit.index) >= segments.size())
                continue;
            Vector3f point = hit.hit.point;
            Vector3f normal = hit.hit.normal;
            if (local)
            {
                point = state.worldToLocal.MultiplyPoint3(point);
                normal = state.worldToLocal.MultiplyVector3(normal);
            }
            CollisionCandidate& candidate = candidates[size_t(segments[size_t(hit.index)].particleIndex) - fromIndex];
            candidate.normal = normal;
            candidate.distance = -Dot(normal, point);
            candidate.colliderInstanceID = hit.hit.colliderInstanceID;
            candidate.receiverInstanceID = hit.hit.rigidbodyOrColliderInstanceID;
            if (useCache)
            {
                const CollisionSegment& segment = segments[size_t(hit.index)];
                SpatialHashInsert(*m_PlaneCache, segment.start, segment.end - segment.start,
                                  Vector4f(normal.x, normal.y, normal.z, candidate.distance),
                                  candidate.colliderInstanceID, candidate.receiverInstanceID, voxelSize);
            }
        }
        if (useCache)
        {
            for (size_t i = fromIndex; i < count; ++i)
            {
                if (i >= windowStart && i < windowEnd)
                    continue;
                Vector3f start, end;
                ParticleSegment(particles, i, dt, start, end);
                if (local)
                {
                    start = state.localToWorld.MultiplyPoint3(start);
                    end = state.localToWorld.MultiplyPoint3(end);
                }
                ++counts.cached;
                Vector4f plane;
                int collider = 0, receiver = 0;
                if (!SpatialHashFind(*m_PlaneCache, start, end - start, plane, collider, receiver, voxelSize))
                    continue;
                CollisionCandidate& candidate = candidates[i - fromIndex];
                candidate.normal = Vector3f(plane.x, plane.y, plane.z);
                candidate.distance = plane.w;
                candidate.exact = false;
                candidate.colliderInstanceID = collider;
                candidate.receiverInstanceID = receiver;
            }
        }
    }

    const int64_t cursor = int64_t(windowStart) + int64_t(budget);
    state.rayCursor = int(std::min<int64_t>(cursor, INT_MAX));
    state.rayBudget = std::max(0, budget - counts.raycast);
    if (counts.raycast == 0 && counts.cached == 0 && counts.found == 0)
        return;

    // Apply the collisions.
    const float bounceFactor = 1.0f - bounce;
    const float damping = 1.0f - dampen;
    const float killSpeedSquared = minKillSpeed * minKillSpeed;
    const std::vector<SubEmitterSlot>& collisionSlots = system.m_SubEmitterSlots[SubModule::kCollision];
    for (size_t i = fromIndex; i < count;)
    {
        const CollisionCandidate candidate = candidates[i - fromIndex];
        if (candidate.distance == kNoCollision)
        {
            ++i;
            continue;
        }
        const Vector3f n = candidate.normal;
        const float d = candidate.distance;
        const Vector3f p = particles.position[i];
        const Vector3f v = particles.velocity[i] + particles.animatedVelocity[i];
        Vector3f c;
        if (world)
        {
            const Vector3f moved = v * dt;
            const float s = Dot(n, moved);
            // A movement along the plane never reaches it (and would divide by zero).
            if ((!candidate.exact && !(s < 0.0f)) || s == 0.0f)
            {
                ++i;
                continue;
            }
            const Vector3f before = p - moved;
            const float t = -(Dot(n, before) + d) / s;
            if (!candidate.exact && (t < 0.0f || t > 1.0f))
            {
                ++i;
                continue;
            }
            c = before + moved * t + n * 1e-5f;
        }
        else
        {
            const float g = Dot(n, p) + d;
            const float s = Dot(n, v);
            if (g > particleRadius || s == 0.0f)
            {
                ++i;
                continue;
            }
            c = p + v * (-(g - particleRadius) / s);
        }
        Vector3f r = (p - c) - n * (2.0f * Dot(p - c, n));
        r = r * damping;
        particles.position[i] = c + r - n * (bounceFactor * Dot(n, r));
        Vector3f w = (v - n * (2.0f * Dot(v, n))) * damping;
        w = w - n * (bounceFactor * Dot(n, w));
        particles.velocity[i] = w - particles.animatedVelocity[i];

        for (size_t j = 0; j < collisionSlots.size(); ++j)
        {
            EmissionState fresh;
            system.RecordSubEmit(fresh, collisionSlots[j], SubModule::kCollision, int(j), i, 0.0f, 0.0001f, 1.0f);
        }
        particles.lifetime[i] -= particles.startLifetime[i] * energyLossOnCollision;
        if (particles.usesCollisionEvents && candidate.colliderInstanceID != 0 && candidate.colliderInstanceID != -1)
        {
            CollisionEventRecord event = {c, n, v, candidate.colliderInstanceID, candidate.receiverInstanceID};
            if (local)
            {
                event.intersection = state.localToWorld.MultiplyPoint3(c);
                event.normal = state.localToWorld.MultiplyVector3(n);
                event.velocity = state.localToWorld.MultiplyVector3(v);
            }
            particles.collisionEvents.Append(event);
        }
        const Vector3f after = particles.velocity[i] + particles.animatedVelocity[i];
        if (particles.lifetime[i] < 0.0f || SqrMagnitude(after) < killSpeedSquared)
        {
            candidates[i - fromIndex] = candidates[count - 1 - fromIndex];
            system.KillParticle(i, count);
            continue;
        }
        ++i;
    }
    particles.Resize(count);
    if (particles.usesCollisionEvents)
        particles.collisionEvents.Sort();
}

void DeliverParticleCollisionEvents(GameObject& own, const dynamic_array<CollisionEventRecord>& events)
{
    int last = -1;
    const int ownID = own.GetInstanceID();
    for (const CollisionEventRecord& event : events)
    {
        if (event.receiverInstanceID == last)
            continue;
        Component* receiver = dynamic_cast<Component*>(FindLoadedObject(event.receiverInstanceID));
        GameObject* other = receiver != nullptr ? receiver->GetGameObjectPtr() : nullptr;
        if (other == nullptr)
            continue;
        last = event.receiverInstanceID;
        const int otherID = other->GetInstanceID();
        MessageData toOwn;
        toOwn.SetPointer(other, kClassGameObject);
        own.SendMessageToComponents(kOnParticleCollision, toOwn);
        // A script may destroy either object while it handles the message.
        GameObject* ownAgain = dynamic_cast<GameObject*>(FindLoadedObject(ownID));
        GameObject* otherAgain = dynamic_cast<GameObject*>(FindLoadedObject(otherID));
        if (ownAgain == nullptr)
            return;
        if (otherAgain == nullptr)
            continue;
        MessageData toOther;
        toOther.SetPointer(ownAgain, kClassGameObject);
        otherAgain->SendMessageToComponents(kOnParticleCollision, toOther);
    }
}
