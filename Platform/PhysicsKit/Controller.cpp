#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/KitInternal.h"
#include "Runtime/Allocator/MemoryManager.h"

namespace PhysicsKit
{
using namespace kit;

namespace
{
// How far a sweep stops short of what it meets, and the longest slide a move makes.
const float kContactOffset = 0.01f;
const int kMaxSlideIterations = 8;

struct SweepResult
{
    bool hit = false;
    float fraction = 1.0f;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
    Shape* shape = nullptr;
};

Shape* ShapeOfConvexResult(const btCollisionWorld::LocalConvexResult& result)
{
    const btCollisionShape* shape = result.m_hitCollisionObject->getCollisionShape();
    if (shape->isCompound())
    {
        const btCompoundShape* compound = static_cast<const btCompoundShape*>(shape);
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        if (child < 0 || child >= compound->getNumChildShapes())
            return nullptr;
        return static_cast<Shape*>(compound->getChildShape(child)->getUserPointer());
    }
    return static_cast<Shape*>(shape->getUserPointer());
}

// The closest solid shape of the active groups that the motion runs into, apart from the controller's own actor.
// Surfaces the motion leaves or slides along do not stop it.
struct ControllerSweep : public btCollisionWorld::ConvexResultCallback
{
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const btCollisionObject* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ObjectTag* tag = static_cast<const ObjectTag*>(object->getUserPointer());
        return tag != nullptr && tag->trigger == nullptr && tag->actor != self;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        Shape* shape = ShapeOfConvexResult(result);
        if (shape == nullptr || shape->IsTrigger() || ((1u << shape->GetGroup()) & groups) == 0)
            return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        if (normal.length2() < 1e-12f)
            return m_closestHitFraction;
        normal.normalize();
        if (normal.dot(direction) > -1e-4f)
            return m_closestHitFraction;
        if (result.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        best.hit = true;
        best.fraction = result.m_hitFraction;
        best.normal = normal;
        best.point = result.m_hitPointLocal;
        best.shape = shape;
        return m_closestHitFraction;
    }
    const Actor* self = nullptr;
    uint32_t groups = 0;
    btVector3 direction{0, 0, 0};
    SweepResult best;
};

// Pushes the capsule out of what it overlaps.
struct PenetrationCollector : public btCollisionWorld::ContactResultCallback
{
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const btCollisionObject* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ObjectTag* tag = static_cast<const ObjectTag*>(object->getUserPointer());
        return tag != nullptr && tag->trigger == nullptr && tag->actor != self;
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                             const btCollisionObjectWrapper* wrap1, int, int) override
    {
        const bool probeIsA = wrap0->getCollisionObject() == probe;
        Shape* shape = ShapeOfWrapper(probeIsA ? wrap1 : wrap0);
        if (shape == nullptr || shape->IsTrigger() || ((1u << shape->GetGroup()) & groups) == 0)
            return 0;
        const float depth = point.getDistance();
        if (depth >= 0.0f)
            return 0;
        const btVector3 out = probeIsA ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        push += out * (-depth);
        touched = true;
        return 0;
    }
    const btCollisionObject* probe = nullptr;
    const Actor* self = nullptr;
    uint32_t groups = 0;
    btVector3 push{0, 0, 0};
    bool touched = false;
};

// The closest solid surface straight below a point, apart from the controller's own actor.
struct GroundRay : public btCollisionWorld::ClosestRayResultCallback
{
    GroundRay(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const btCollisionObject* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ObjectTag* tag = static_cast<const ObjectTag*>(object->getUserPointer());
        return tag != nullptr && tag->trigger == nullptr && tag->actor != self;
    }
    const Actor* self = nullptr;
};

btVector3 ToBtExtended(const ExtendedVec3& v)
{
    return btVector3((float)v.x, (float)v.y, (float)v.z);
}
} // namespace

bool ControllerDesc::IsValid() const
{
    const double values[] = {position.x, position.y, position.z, radius, height, slopeLimit, skinWidth, stepOffset};
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return radius > 0.0f && height > 0.0f && skinWidth >= 0.0f && stepOffset >= 0.0f && slopeLimit >= 0.0f;
}

Controller::Controller(Scene& scene, const ControllerDesc& desc) : m_Scene(&scene), m_Desc(desc), m_Position(desc.position)
{
    BodyDesc body;
    body.flags = kBodyKinematic | kBodyNoGravity;
    Pose pose;
    pose.position = Vector3f((float)m_Position.x, (float)m_Position.y, (float)m_Position.z);
    m_Actor = scene.CreateActor(&body, pose);
    ShapeDesc shape;
    shape.type = kShapeCapsule;
    shape.radius = desc.radius;
    shape.height = desc.height;
    m_Shape = m_Actor->CreateShape(shape);
}

Controller::~Controller()
{
    m_Scene->ReleaseActor(m_Actor);
}

void Controller::SyncActor()
{
    Pose pose;
    pose.position = Vector3f((float)m_Position.x, (float)m_Position.y, (float)m_Position.z);
    m_Actor->SetGlobalPose(pose);
}

bool Controller::SetPosition(const ExtendedVec3& position)
{
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
        return false;
    m_Position = position;
    SyncActor();
    return true;
}

void Controller::SetRadius(float radius)
{
    if (!(radius > 0.0f) || !std::isfinite(radius))
        return;
    m_Desc.radius = radius;
    if (m_Shape != nullptr)
        m_Shape->SetRadius(radius);
}

void Controller::SetHeight(float height)
{
    if (!(height > 0.0f) || !std::isfinite(height))
        return;
    m_Desc.height = height;
    if (m_Shape != nullptr)
        m_Shape->SetHeight(height);
}

void Controller::SetStepOffset(float offset)
{
    if (offset >= 0.0f && std::isfinite(offset))
        m_Desc.stepOffset = offset;
}

uint32_t Controller::Move(const Vector3f& displacement, uint32_t activeGroups, float minDistance, float)
{
    const btVector3 motion(displacement.x, displacement.y, displacement.z);
    if (!std::isfinite(motion.x()) || !std::isfinite(motion.y()) || !std::isfinite(motion.z()))
        return 0;
    if (!m_Collision)
    {
        m_Position = ExtendedVec3(m_Position.x + motion.x(), m_Position.y + motion.y(), m_Position.z + motion.z());
        SyncActor();
        return 0;
    }
    btDiscreteDynamicsWorld& world = m_Scene->GetImpl()->world;
    const float skin = m_Desc.skinWidth;
    btCapsuleShape inflated(m_Desc.radius + skin, m_Desc.height);
    btCapsuleShape solid(m_Desc.radius, m_Desc.height);
    btVector3 position = ToBtExtended(m_Position);
    const btVector3 start = position;
    uint32_t flags = 0;
    std::vector<Shape*> touched;
    const float moveLength = motion.length();
    const btVector3 moveDirection = moveLength > 0.0f ? motion / moveLength : btVector3(0, 0, 0);

    auto report = [&](const SweepResult& result) {
        if (!result.hit || result.shape == nullptr)
            return;
        if (std::find(touched.begin(), touched.end(), result.shape) != touched.end())
            return;
        touched.push_back(result.shape);
        if (m_Desc.callback == nullptr)
            return;
        ControllerShapeHit hit;
        hit.controller = this;
        hit.shape = result.shape;
        hit.worldPosition = ExtendedVec3(result.point.x(), result.point.y(), result.point.z());
        hit.worldNormal = FromBt(result.normal);
        hit.direction = FromBt(moveDirection);
        hit.length = moveLength;
        m_Desc.callback->OnShapeHit(hit);
    };
    // Sweeps the grown capsule along delta; moves the position to the stop and answers what stopped it.
    auto sweep = [&](const btVector3& delta) {
        SweepResult result;
        const float length = delta.length();
        if (length < 1e-7f)
            return result;
        ControllerSweep callback;
        callback.self = m_Actor;
        callback.groups = activeGroups;
        callback.direction = delta / length;
        const btTransform from(btQuaternion::getIdentity(), position);
        const btTransform to(btQuaternion::getIdentity(), position + delta);
        world.convexSweepTest(&inflated, from, to, callback, 0.0f);
        result = callback.best;
        if (!result.hit)
        {
            position += delta;
            return result;
        }
        const float travel = std::max(0.0f, result.fraction * length - kContactOffset);
        result.fraction = travel / length;
        position += delta * result.fraction;
        return result;
    };

    // Out of anything the solid capsule overlaps first (a teleport or a body that moved into it).
    for (int i = 0; i < 4; ++i)
    {
        btCollisionObject probe;
        probe.setCollisionShape(&solid);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
        PenetrationCollector collector;
        collector.probe = &probe;
        collector.self = m_Actor;
        collector.groups = activeGroups;
        world.contactTest(&probe, collector);
        if (!collector.touched || collector.push.length2() < 1e-12f)
            break;
        position += collector.push;
    }

    const btVector3 up(0, 1, 0);
    const float vertical = motion.y();
    const btVector3 side(motion.x(), 0.0f, motion.z());
    const float sideLength = side.length();
    const bool hasSide = sideLength > std::max(minDistance, 1e-6f);
    const float stepUp = hasSide ? m_Desc.stepOffset : 0.0f;

    // Up: the upward part of the motion plus the step offset.
    const float wantUp = std::max(0.0f, vertical) + stepUp;
    float climbed = 0.0f;
    if (wantUp > 0.0f)
    {
        const SweepResult result = sweep(up * wantUp);
        climbed = wantUp * result.fraction;
        if (result.hit)
        {
            report(result);
            if (climbed < std::max(0.0f, vertical))
                flags |= kCollisionAbove;
        }
    }

    // Sideways, sliding along what it meets; steep surfaces are walls.
    if (hasSide)
    {
        btVector3 remaining = side;
        for (int i = 0; i < kMaxSlideIterations; ++i)
        {
            if (remaining.length() <= std::max(minDistance, 1e-6f))
                break;
            const btVector3 before = position;
            const SweepResult result = sweep(remaining);
            if (!result.hit)
                break;
            report(result);
            btVector3 normal = result.normal;
            if (normal.dot(up) < m_Desc.slopeLimit)
            {
                flags |= kCollisionSides;
                normal.setY(0.0f);
                if (normal.length2() < 1e-8f)
                    break;
                normal.normalize();
            }
            btVector3 left = remaining - (position - before);
            left -= normal * left.dot(normal);
            if (left.dot(side) <= 0.0f)
                break;
            remaining = left;
        }
    }

    // Down: the step taken back plus the downward part of the motion.
    const float stepTaken = std::max(0.0f, climbed - std::max(0.0f, vertical));
    const float wantDown = stepTaken + std::max(0.0f, -vertical);
    if (wantDown > 0.0f)
    {
        const SweepResult result = sweep(-up * wantDown);
        if (result.hit)
        {
            report(result);
            // Landing on an edge gives a tilted contact normal: an edge no higher than the step offset above the
            // foot counts as ground when the surface just past it does.
            bool walkable = result.normal.dot(up) >= m_Desc.slopeLimit;
            const float foot = start.y() - m_Desc.height * 0.5f - m_Desc.radius - skin;
            if (!walkable && result.point.y() - foot <= m_Desc.stepOffset + kContactOffset)
            {
                btVector3 outward = result.point - position;
                outward.setY(0.0f);
                if (outward.length2() > 1e-10f)
                    outward.normalize();
                // Past the rounding of the shape's margin.
                const btVector3 from = result.point + outward * 0.05f + up * 0.05f;
                const btVector3 to = from - up * 0.15f;
                GroundRay ray(from, to);
                ray.self = m_Actor;
                world.rayTest(from, to, ray);
                walkable = ray.hasHit() && ray.m_hitNormalWorld.normalized().dot(up) >= m_Desc.slopeLimit;
            }
            if (walkable)
            {
                flags |= kCollisionBelow;
            }
            else if (hasSide && position.y() > start.y() + std::max(0.0f, vertical) + 1e-4f)
            {
                // Climbed onto a surface too steep to stand on: the sideways part does not happen.
                position = start;
                flags = (flags & ~kCollisionBelow) | kCollisionSides;
                if (vertical < 0.0f)
                    if (sweep(up * vertical).hit)
                        flags |= kCollisionBelow;
            }
            else
            {
                flags |= kCollisionSides;
            }
        }
    }

    m_Position = ExtendedVec3(position.x(), position.y(), position.z());
    SyncActor();
    return flags;
}

Controller* Scene::CreateController(const ControllerDesc& desc)
{
    if (!desc.IsValid())
        return nullptr;
    Controller* controller = VEXIL_NEW(Controller, kMemPhysics)(*this, desc);
    if (controller->m_Shape == nullptr)
    {
        VEXIL_DELETE(controller, kMemPhysics);
        return nullptr;
    }
    m_Controllers.push_back(controller);
    return controller;
}

void Scene::ReleaseController(Controller* controller)
{
    auto it = std::find(m_Controllers.begin(), m_Controllers.end(), controller);
    if (it == m_Controllers.end())
        return;
    m_Controllers.erase(it);
    VEXIL_DELETE(controller, kMemPhysics);
}
} // namespace PhysicsKit
