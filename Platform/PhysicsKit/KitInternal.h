#pragma once

// The kit's inner records, shared by the files of the kit layer (scenes and bodies, controllers, cooked meshes,
// joints). Nothing outside Platform/PhysicsKit includes this header.

#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "Platform/PhysicsKit/PhysicsKit.h"

namespace PhysicsKit
{
namespace kit
{
// What a kit collision object's user pointer holds: the actor of a body, or the trigger shape of a response-less
// object that follows its actor.
struct ObjectTag
{
    Actor* actor;
    Shape* trigger;
};

inline btVector3 ToBt(const Vector3f& v)
{
    return btVector3(v.x, v.y, v.z);
}
inline Vector3f FromBt(const btVector3& v)
{
    return Vector3f(v.x(), v.y(), v.z());
}
inline btTransform ToBt(const Pose& pose)
{
    return btTransform(btQuaternion(pose.rotation.x, pose.rotation.y, pose.rotation.z, pose.rotation.w),
                       ToBt(pose.position));
}
inline Pose FromBt(const btTransform& t)
{
    Pose pose;
    pose.position = FromBt(t.getOrigin());
    const btQuaternion q = t.getRotation();
    pose.rotation = Quaternionf(q.x(), q.y(), q.z(), q.w());
    return pose;
}

inline bool Finite(float v)
{
    return std::isfinite(v);
}

inline Shape* ShapeOfWrapper(const btCollisionObjectWrapper* wrap)
{
    for (; wrap != nullptr; wrap = wrap->m_parent)
        if (void* user = wrap->getCollisionShape()->getUserPointer())
            return static_cast<Shape*>(user);
    return nullptr;
}

} // namespace kit

struct Shape::Impl
{
    btCollisionShape* geometry = nullptr;
    btCollisionObject* triggerObject = nullptr;
    kit::ObjectTag tag{nullptr, nullptr};
    int slot = -1;
};

struct Actor::Impl
{
    btCompoundShape compound{true, 0};
    btRigidBody* body = nullptr;
    kit::ObjectTag tag{nullptr, nullptr};
    uint32_t layerBits = 0;
    int triggerCount = 0;
    int serial = 0;
    bool hasTarget = false;
    btTransform target;
};

namespace kit
{
// Pairs of kit objects pass when their actors differ, one side can move, and some layer of one side collides with
// some layer of the other.
struct LayerFilter : public btOverlapFilterCallback
{
    Scene* scene = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override
    {
        const btCollisionObject* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const btCollisionObject* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const ObjectTag* t0 = static_cast<const ObjectTag*>(o0->getUserPointer());
        const ObjectTag* t1 = static_cast<const ObjectTag*>(o1->getUserPointer());
        if (t0 == nullptr || t1 == nullptr)
            return true;
        if (t0->actor == t1->actor)
            return false;
        if (t0->trigger != nullptr && t1->trigger != nullptr)
            return false;
        const bool trigger = t0->trigger != nullptr || t1->trigger != nullptr;
        auto moves = [trigger](const Actor* actor) {
            return actor->IsDynamic() && (trigger || (actor->GetBodyFlags() & kBodyKinematic) == 0);
        };
        if (!moves(t0->actor) && !moves(t1->actor))
            return false;
        const uint32_t bits0 = t0->trigger ? (1u << t0->trigger->GetGroup()) : t0->actor->GetImpl()->layerBits;
        const uint32_t bits1 = t1->trigger ? (1u << t1->trigger->GetGroup()) : t1->actor->GetImpl()->layerBits;
        for (uint32_t i = 0; i < 32; ++i)
            if ((bits0 >> i) & 1u)
                if (scene->GetGroupCollisionRow(i) & bits1)
                    return true;
        return false;
    }
};
} // namespace kit

struct Scene::Impl
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    kit::LayerFilter filter;
    std::vector<Shape*> slots;
    std::vector<int> freeSlots;
    int nextSerial = 1;
    float lastStep = 0.02f;
    // Touching actor pairs by their serials (lower serial in the high word), with the actors.
    std::unordered_map<uint64_t, std::pair<Actor*, Actor*>> lastContacts;
    std::unordered_map<uint64_t, std::pair<Actor*, Actor*>> contacts;
    std::unordered_map<uint64_t, size_t> reportIndex;
    std::map<std::pair<Shape*, Shape*>, int> lastTriggers;
};
// A cooked triangle mesh's kit side: the index array over the mesh's own vectors and its tree, shared by the shapes
// that use it (each through a scaled wrapper of its own).
struct TriangleMesh::Impl
{
    btTriangleIndexVertexArray array;
    btBvhTriangleMeshShape* tree = nullptr;
};
} // namespace PhysicsKit
