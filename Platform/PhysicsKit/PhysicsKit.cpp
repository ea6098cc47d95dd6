#include "Platform/PhysicsKit/PhysicsKit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>

#include "Platform/PhysicsKit/KitInternal.h"
#include "Runtime/Allocator/MemoryManager.h"

namespace PhysicsKit
{
namespace
{
void* KitAlloc(size_t size)
{
    return AllocForLabel(size, kMemPhysics, 16, "", __LINE__);
}
void KitFree(void* ptr)
{
    if (ptr != nullptr)
        FreeForLabel(ptr, kMemPhysics);
}

bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* wrap0, int, int,
                  const btCollisionObjectWrapper* wrap1, int, int);
} // namespace
using namespace kit;

void InstallAllocator()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    btAlignedAllocSetCustom(&KitAlloc, &KitFree);
    gContactAddedCallback = &ContactAdded;
    gDeactivationTime = 0.4f;
}

float CombineMaterialValue(float a, int modeA, float b, int modeB)
{
    switch (std::max(modeA, modeB))
    {
        case 1:
            return std::min(a, b);
        case 2:
            return a * b;
        case 3:
            return std::max(a, b);
        default:
            return (a + b) * 0.5f;
    }
}

namespace
{
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* wrap0, int, int,
                  const btCollisionObjectWrapper* wrap1, int, int)
{
    Shape* s0 = ShapeOfWrapper(wrap0);
    Shape* s1 = ShapeOfWrapper(wrap1);
    cp.m_index0 = s0 ? s0->GetImpl()->slot : -1;
    cp.m_index1 = s1 ? s1->GetImpl()->slot : -1;
    if (s0 == nullptr || s1 == nullptr)
        return true;
    Scene& scene = s0->GetActor().GetScene();
    Material m0, m1;
    scene.GetMaterial(s0->GetMaterial(), m0);
    scene.GetMaterial(s1->GetMaterial(), m1);
    cp.m_combinedFriction =
        std::max(0.0f, CombineMaterialValue(m0.dynamicFriction, m0.frictionCombine, m1.dynamicFriction,
                                            m1.frictionCombine));
    cp.m_combinedRestitution = std::min(
        1.0f, std::max(0.0f, CombineMaterialValue(m0.restitution, m0.restitutionCombine, m1.restitution,
                                                  m1.restitutionCombine)));
    return true;
}

btCollisionShape* MakeGeometry(const ShapeDesc& desc)
{
    btCollisionShape* shape = nullptr;
    switch (desc.type)
    {
        case kShapeSphere:
            shape = new btSphereShape(desc.radius);
            break;
        case kShapeBox:
        {
            btBoxShape* box = new btBoxShape(ToBt(desc.boxHalfExtents));
            const float smallest =
                std::min(desc.boxHalfExtents.x, std::min(desc.boxHalfExtents.y, desc.boxHalfExtents.z));
            box->setMargin(std::max(0.0f, std::min(0.04f, smallest)));
            shape = box;
            break;
        }
        case kShapeCapsule:
            shape = new btCapsuleShape(desc.radius, desc.height);
            break;
        case kShapeConvexMesh:
        {
            const ConvexMesh& mesh = *desc.convexMesh;
            btConvexHullShape* hull = new btConvexHullShape(mesh.vertices.data(), (int)mesh.GetVertexCount(),
                                                            3 * sizeof(float));
            hull->setMargin(0.01f);
            shape = hull;
            break;
        }
        case kShapeTriangleMesh:
            shape = new btScaledBvhTriangleMeshShape(desc.triangleMesh->impl->tree, btVector3(1, 1, 1));
            break;
    }
    return shape;
}
} // namespace

bool ShapeDesc::IsValid() const
{
    const Pose& p = localPose;
    const float terms[] = {p.position.x, p.position.y, p.position.z, p.rotation.x,
                           p.rotation.y, p.rotation.z, p.rotation.w};
    for (float t : terms)
        if (!Finite(t))
            return false;
    if (group >= 32 || material == kInvalidMaterial)
        return false;
    switch (type)
    {
        case kShapeSphere:
            return Finite(radius) && radius > 0.0f;
        case kShapeBox:
            return Finite(boxHalfExtents.x) && Finite(boxHalfExtents.y) && Finite(boxHalfExtents.z) &&
                   boxHalfExtents.x >= 0.0f && boxHalfExtents.y >= 0.0f && boxHalfExtents.z >= 0.0f;
        case kShapeCapsule:
            return Finite(radius) && radius > 0.0f && Finite(height) && height > 0.0f;
        case kShapeConvexMesh:
            return convexMesh != nullptr && convexMesh->GetVertexCount() > 0;
        case kShapeTriangleMesh:
            return triangleMesh != nullptr && triangleMesh->impl != nullptr && triangleMesh->GetTriangleCount() > 0;
        case kShapeWheel:
            return wheel.IsValid();
    }
    return false;
}

bool TireFunction::IsValid() const
{
    return Finite(extremumSlip) && Finite(extremumValue) && Finite(asymptoteSlip) && Finite(asymptoteValue) &&
           Finite(stiffnessFactor) && extremumSlip > 0.0f && extremumSlip < asymptoteSlip && extremumValue > 0.0f &&
           asymptoteValue > 0.0f && stiffnessFactor >= 0.0f;
}

float TireFunction::Evaluate(float slip) const
{
    const float s = std::fabs(slip);
    float value;
    if (s <= extremumSlip)
        value = extremumValue * s / extremumSlip;
    else if (s < asymptoteSlip)
    {
        // Eases from the extremum to the asymptote (a smooth step between the two points).
        const float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        const float ease = t * t * (3.0f - 2.0f * t);
        value = extremumValue + (asymptoteValue - extremumValue) * ease;
    }
    else
        value = asymptoteValue;
    return (slip < 0.0f ? -value : value) * stiffnessFactor;
}

bool WheelDesc::IsValid() const
{
    return Finite(radius) && radius > 0.0f && Finite(suspensionTravel) && suspensionTravel >= 0.0f &&
           Finite(inverseWheelMass) && inverseWheelMass > 0.0f && Finite(spring) && spring >= 0.0f &&
           Finite(damper) && damper >= 0.0f && Finite(targetValue) && Finite(motorTorque) && Finite(brakeTorque) &&
           brakeTorque >= 0.0f && Finite(steerAngle) && longitudinal.IsValid() && lateral.IsValid();
}

// ---------------------------------------------------------------------------------------------------------------
// Shape

Shape::Shape(Actor& actor, const ShapeDesc& desc) : m_Actor(&actor), m_Desc(desc)
{
    m_Impl = VEXIL_NEW(Impl, kMemPhysics)();
    Scene::Impl& scene = *actor.GetScene().GetImpl();
    if (!scene.freeSlots.empty())
    {
        m_Impl->slot = scene.freeSlots.back();
        scene.freeSlots.pop_back();
        scene.slots[m_Impl->slot] = this;
    }
    else
    {
        m_Impl->slot = (int)scene.slots.size();
        scene.slots.push_back(this);
    }
    m_Impl->tag.actor = &actor;
    m_Impl->tag.trigger = this;
    if (m_Desc.type == kShapeTriangleMesh)
        ++m_Desc.triangleMesh->references;
    else
        m_Desc.triangleMesh = nullptr;
    if (m_Desc.type == kShapeConvexMesh)
        ++m_Desc.convexMesh->references;
    else
        m_Desc.convexMesh = nullptr;
    Rebuild();
}

Shape::~Shape()
{
    Actor::Impl& actor = *m_Actor->GetImpl();
    btDiscreteDynamicsWorld& world = m_Actor->GetScene().GetImpl()->world;
    if (m_Impl->triggerObject != nullptr)
    {
        world.removeCollisionObject(m_Impl->triggerObject);
        delete m_Impl->triggerObject;
    }
    else if (m_Impl->geometry != nullptr)
    {
        actor.compound.removeChildShape(m_Impl->geometry);
    }
    delete m_Impl->geometry;
    Scene::Impl& scene = *m_Actor->GetScene().GetImpl();
    scene.slots[m_Impl->slot] = nullptr;
    scene.freeSlots.push_back(m_Impl->slot);
    VEXIL_DELETE(m_Impl, kMemPhysics);
    if (m_Desc.triangleMesh != nullptr)
        ReleaseTriangleMesh(m_Desc.triangleMesh);
    if (m_Desc.convexMesh != nullptr)
        ReleaseConvexMesh(m_Desc.convexMesh);
}

// Builds the kit geometry from the description and puts it in the actor's compound or in a trigger object.
void Shape::Rebuild()
{
    Actor::Impl& actor = *m_Actor->GetImpl();
    Scene::Impl& scene = *m_Actor->GetScene().GetImpl();
    btCollisionShape* old = m_Impl->geometry;
    if (m_Impl->triggerObject != nullptr)
    {
        scene.world.removeCollisionObject(m_Impl->triggerObject);
        delete m_Impl->triggerObject;
        m_Impl->triggerObject = nullptr;
    }
    else if (old != nullptr)
    {
        actor.compound.removeChildShape(old);
    }
    m_Impl->geometry = MakeGeometry(m_Desc);
    delete old;
    if (m_Impl->geometry == nullptr)
        return;
    m_Impl->geometry->setUserPointer(this);
    if (IsTrigger())
    {
        btCollisionObject* object = new btCollisionObject();
        object->setCollisionShape(m_Impl->geometry);
        object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        object->setUserPointer(&m_Impl->tag);
        object->setWorldTransform(actor.body->getWorldTransform() * ToBt(m_Desc.localPose));
        m_Impl->triggerObject = object;
        scene.world.addCollisionObject(object);
    }
    else
    {
        actor.compound.addChildShape(ToBt(m_Desc.localPose), m_Impl->geometry);
    }
    m_Actor->RefreshBody();
}

void Shape::SetGroup(uint32_t group)
{
    m_Desc.group = group & 31;
    m_Actor->RefreshBody();
}

void Shape::SetFlag(uint32_t flag, bool value)
{
    const bool wasTrigger = IsTrigger();
    m_Desc.flags = value ? (m_Desc.flags | flag) : (m_Desc.flags & ~flag);
    if (wasTrigger != IsTrigger())
        Rebuild();
}

void Shape::SetLocalPose(const Pose& pose)
{
    m_Desc.localPose = pose;
    Actor::Impl& actor = *m_Actor->GetImpl();
    if (m_Impl->triggerObject != nullptr)
    {
        m_Impl->triggerObject->setWorldTransform(actor.body->getWorldTransform() * ToBt(pose));
        return;
    }
    for (int i = 0; i < actor.compound.getNumChildShapes(); ++i)
        if (actor.compound.getChildShape(i) == m_Impl->geometry)
            actor.compound.updateChildTransform(i, ToBt(pose), true);
    m_Actor->RefreshBody();
}

Pose Shape::GetGlobalPose() const
{
    return FromBt(m_Actor->GetImpl()->body->getWorldTransform() * ToBt(m_Desc.localPose));
}

void Shape::SetGlobalPose(const Pose& pose)
{
    if (m_Actor->IsDynamic())
    {
        SetLocalPose(FromBt(m_Actor->GetImpl()->body->getWorldTransform().inverse() * ToBt(pose)));
        return;
    }
    m_Actor->SetGlobalPose(FromBt(ToBt(pose) * ToBt(m_Desc.localPose).inverse()));
}

void Shape::SetRadius(float radius)
{
    m_Desc.radius = radius;
    Rebuild();
}

void Shape::SetHeight(float height)
{
    m_Desc.height = height;
    Rebuild();
}

void Shape::SetBoxHalfExtents(const Vector3f& extents)
{
    m_Desc.boxHalfExtents = extents;
    Rebuild();
}

void Shape::GetWorldBounds(Vector3f& min, Vector3f& max) const
{
    btVector3 lo, hi;
    if (m_Impl->geometry == nullptr)
    {
        min = max = GetGlobalPose().position;
        return;
    }
    m_Impl->geometry->getAabb(ToBt(GetGlobalPose()), lo, hi);
    min = FromBt(lo);
    max = FromBt(hi);
}

// ---------------------------------------------------------------------------------------------------------------
// Actor

Actor::Actor(Scene& scene, const BodyDesc* body, const Pose& pose) : m_Scene(&scene), m_Dynamic(body != nullptr)
{
    m_Impl = VEXIL_NEW(Impl, kMemPhysics)();
    m_Impl->tag.actor = this;
    m_Impl->serial = scene.GetImpl()->nextSerial++;
    if (body != nullptr)
        m_Body = *body;
    btRigidBody::btRigidBodyConstructionInfo info(m_Dynamic ? m_Body.mass : 0.0f, nullptr, &m_Impl->compound);
    m_Impl->body = new btRigidBody(info);
    m_Impl->body->setWorldTransform(ToBt(pose));
    m_Impl->body->setInterpolationWorldTransform(ToBt(pose));
    m_Impl->body->setUserPointer(&m_Impl->tag);
    m_Impl->body->setCollisionFlags(m_Impl->body->getCollisionFlags() |
                                    btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    scene.GetImpl()->world.addRigidBody(m_Impl->body);
    if (m_Dynamic)
    {
        m_Impl->body->setLinearVelocity(ToBt(m_Body.linearVelocity));
        m_Impl->body->setAngularVelocity(ToBt(m_Body.angularVelocity));
        m_Impl->body->setDamping(m_Body.linearDamping, m_Body.angularDamping);
        SetBodyFlags(m_Body.flags);
    }
    RefreshBody();
}

Actor::~Actor()
{
    while (!m_Shapes.empty())
    {
        Shape* shape = m_Shapes.back();
        m_Shapes.pop_back();
        m_Scene->ForgetShape(shape);
        VEXIL_DELETE(shape, kMemPhysics);
    }
    m_Scene->GetImpl()->world.removeRigidBody(m_Impl->body);
    delete m_Impl->body;
    VEXIL_DELETE(m_Impl, kMemPhysics);
}

// After a change of shapes, layers or mass: layer bits, bounds, the sleeping thresholds, the broadphase pairs.
void Actor::RefreshBody()
{
    uint32_t bits = 0;
    int triggers = 0;
    for (Shape* shape : m_Shapes)
        if (!shape->IsTrigger())
            bits |= 1u << shape->GetGroup();
        else
            ++triggers;
    m_Impl->layerBits = bits;
    m_Impl->triggerCount = triggers;
    btRigidBody* body = m_Impl->body;
    Scene::Impl& scene = *m_Scene->GetImpl();
    m_Impl->compound.recalculateLocalAabb();
    // A single colliding shape at the actor's origin is handed to the kit on its own, sparing the compound's
    // per-child work; the compound keeps every shape either way.
    btCollisionShape* direct = &m_Impl->compound;
    if (m_Impl->compound.getNumChildShapes() == 1)
    {
        const btTransform& local = m_Impl->compound.getChildTransform(0);
        const btQuaternion rotation = local.getRotation();
        if (local.getOrigin().length2() < 1e-12f && std::fabs(std::fabs(rotation.w()) - 1.0f) < 1e-7f)
            direct = m_Impl->compound.getChildShape(0);
    }
    if (body->getCollisionShape() != direct)
        body->setCollisionShape(direct);
    if (body->getBroadphaseHandle() != nullptr)
    {
        scene.world.updateSingleAabb(body);
        scene.broadphase.getOverlappingPairCache()->cleanProxyFromPairs(body->getBroadphaseHandle(),
                                                                        &scene.dispatcher);
    }
    body->setSleepingThresholds(m_Scene->GetSettings().sleepLinearVelocity,
                                m_Scene->GetSettings().sleepAngularVelocity);
    if (m_Dynamic && (m_Body.flags & kBodyKinematic) == 0)
        body->activate(true);
}

Shape* Actor::CreateShape(const ShapeDesc& desc)
{
    if (!desc.IsValid())
        return nullptr;
    Shape* shape = VEXIL_NEW(Shape, kMemPhysics)(*this, desc);
    m_Shapes.push_back(shape);
    RefreshBody();
    return shape;
}

void Actor::ReleaseShape(Shape* shape)
{
    auto it = std::find(m_Shapes.begin(), m_Shapes.end(), shape);
    if (it == m_Shapes.end())
        return;
    m_Shapes.erase(it);
    m_Scene->ForgetShape(shape);
    VEXIL_DELETE(shape, kMemPhysics);
    RefreshBody();
}

void Actor::SyncTriggers()
{
    const btTransform& world = m_Impl->body->getWorldTransform();
    for (Shape* shape : m_Shapes)
        if (btCollisionObject* object = shape->GetImpl()->triggerObject)
            object->setWorldTransform(world * ToBt(shape->GetLocalPose()));
}

Pose Actor::GetGlobalPose() const
{
    return FromBt(m_Impl->body->getWorldTransform());
}

void Actor::SetGlobalPose(const Pose& pose)
{
    btRigidBody* body = m_Impl->body;
    body->setWorldTransform(ToBt(pose));
    body->setInterpolationWorldTransform(ToBt(pose));
    m_Impl->hasTarget = false;
    if (body->getBroadphaseHandle() != nullptr)
        m_Scene->GetImpl()->world.updateSingleAabb(body);
    SyncTriggers();
    if (m_Dynamic && (m_Body.flags & kBodyKinematic) == 0)
        body->activate(true);
}

void Actor::SetGlobalPosition(const Vector3f& position)
{
    Pose pose = GetGlobalPose();
    pose.position = position;
    SetGlobalPose(pose);
}

void Actor::SetGlobalOrientation(const Quaternionf& rotation)
{
    Pose pose = GetGlobalPose();
    pose.rotation = rotation;
    SetGlobalPose(pose);
}

void Actor::MoveGlobalPose(const Pose& pose)
{
    if (!m_Dynamic || (m_Body.flags & kBodyKinematic) == 0)
        return;
    m_Impl->hasTarget = true;
    m_Impl->target = ToBt(pose);
}

Vector3f Actor::GetLinearVelocity() const
{
    return m_Dynamic ? FromBt(m_Impl->body->getLinearVelocity()) : Vector3f(0, 0, 0);
}

void Actor::SetLinearVelocity(const Vector3f& velocity)
{
    if (!m_Dynamic)
        return;
    m_Impl->body->setLinearVelocity(ToBt(velocity));
    m_Impl->body->activate(true);
}

Vector3f Actor::GetAngularVelocity() const
{
    return m_Dynamic ? FromBt(m_Impl->body->getAngularVelocity()) : Vector3f(0, 0, 0);
}

void Actor::SetAngularVelocity(const Vector3f& velocity)
{
    if (!m_Dynamic)
        return;
    m_Impl->body->setAngularVelocity(ToBt(velocity));
    m_Impl->body->activate(true);
}

float Actor::GetMass() const
{
    return m_Dynamic ? m_Body.mass : 0.0f;
}

void Actor::SetMass(float mass)
{
    if (!m_Dynamic)
        return;
    m_Body.mass = mass;
    SetBodyFlags(m_Body.flags);
}

Vector3f Actor::GetInertia() const
{
    return FromBt(m_Impl->body->getLocalInertia());
}

void Actor::UpdateMassFromShapes(float totalMass)
{
    SetMass(totalMass);
}

void Actor::SetLinearDamping(float damping)
{
    m_Body.linearDamping = damping;
    m_Impl->body->setDamping(m_Body.linearDamping, m_Body.angularDamping);
}

void Actor::SetAngularDamping(float damping)
{
    m_Body.angularDamping = damping;
    m_Impl->body->setDamping(m_Body.linearDamping, m_Body.angularDamping);
}

// Applies gravity, the frozen axes, the kinematic switch and the mass properties.
void Actor::SetBodyFlags(uint32_t flags)
{
    if (!m_Dynamic)
        return;
    m_Body.flags = flags;
    btRigidBody* body = m_Impl->body;
    const bool kinematic = (flags & kBodyKinematic) != 0;
    int collisionFlags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic)
        collisionFlags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(collisionFlags);
    if (kinematic)
    {
        body->setMassProps(0.0f, btVector3(0, 0, 0));
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->forceActivationState(DISABLE_DEACTIVATION);
    }
    else
    {
        btVector3 inertia(1, 1, 1);
        bool massless = false;
        for (Shape* shape : m_Shapes)
            massless = massless || (shape->GetFlags() & kShapeNoMass) != 0;
        if (massless)
        {
            // The box inertia of the bounds of the shapes that carry mass, as the compound computes it for all.
            btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
            bool any = false;
            for (Shape* shape : m_Shapes)
            {
                btCollisionShape* geometry = shape->GetImpl()->geometry;
                if (geometry == nullptr || shape->IsTrigger() || (shape->GetFlags() & kShapeNoMass))
                    continue;
                btVector3 a, b;
                geometry->getAabb(ToBt(shape->GetLocalPose()), a, b);
                lo.setMin(a);
                hi.setMax(b);
                any = true;
            }
            if (any)
            {
                const btVector3 size = hi - lo;
                const float x2 = size.x() * size.x(), y2 = size.y() * size.y(), z2 = size.z() * size.z();
                inertia = btVector3(y2 + z2, x2 + z2, x2 + y2) * (m_Body.mass / 12.0f);
            }
        }
        else if (m_Impl->compound.getNumChildShapes() > 0)
            body->getCollisionShape()->calculateLocalInertia(m_Body.mass, inertia);
        body->setMassProps(m_Body.mass, inertia);
        if (body->getActivationState() == DISABLE_DEACTIVATION)
            body->forceActivationState(ACTIVE_TAG);
        body->activate(true);
    }
    body->updateInertiaTensor();
    if (flags & kBodyNoGravity)
    {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    else
    {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(ToBt(m_Scene->GetGravity()));
    }
    body->setLinearFactor(btVector3((flags & 2) ? 0 : 1, (flags & 4) ? 0 : 1, (flags & 8) ? 0 : 1));
    body->setAngularFactor(btVector3((flags & 16) ? 0 : 1, (flags & 32) ? 0 : 1, (flags & 64) ? 0 : 1));
    if (body->getBroadphaseHandle() != nullptr)
    {
        Scene::Impl& scene = *m_Scene->GetImpl();
        scene.broadphase.getOverlappingPairCache()->cleanProxyFromPairs(body->getBroadphaseHandle(),
                                                                        &scene.dispatcher);
    }
}

void Actor::AddForce(const Vector3f& force, ForceMode mode, bool local)
{
    if (!m_Dynamic || (m_Body.flags & kBodyKinematic))
        return;
    btRigidBody* body = m_Impl->body;
    btVector3 f = ToBt(force);
    if (local)
        f = body->getWorldTransform().getBasis() * f;
    const float mass = m_Body.mass;
    switch (mode)
    {
        case kForce:
            body->applyCentralForce(f);
            break;
        case kAcceleration:
            body->applyCentralForce(f * mass);
            break;
        case kImpulse:
            body->applyCentralImpulse(f);
            break;
        case kVelocityChange:
            body->setLinearVelocity(body->getLinearVelocity() + f * body->getLinearFactor());
            break;
    }
    body->activate(true);
}

void Actor::AddTorque(const Vector3f& torque, ForceMode mode, bool local)
{
    if (!m_Dynamic || (m_Body.flags & kBodyKinematic))
        return;
    btRigidBody* body = m_Impl->body;
    btVector3 t = ToBt(torque);
    if (local)
        t = body->getWorldTransform().getBasis() * t;
    switch (mode)
    {
        case kForce:
            body->applyTorque(t);
            break;
        case kAcceleration:
            body->applyTorque(body->getInvInertiaTensorWorld().inverse() * t);
            break;
        case kImpulse:
            body->applyTorqueImpulse(t);
            break;
        case kVelocityChange:
            body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor());
            break;
    }
    body->activate(true);
}

bool Actor::IsSleeping() const
{
    if (!m_Dynamic)
        return true;
    return m_Impl->body->getActivationState() == ISLAND_SLEEPING;
}

void Actor::WakeUp(float)
{
    if (m_Dynamic && (m_Body.flags & kBodyKinematic) == 0)
    {
        m_Impl->body->setDeactivationTime(0);
        m_Impl->body->activate(true);
    }
}

void Actor::PutToSleep()
{
    if (m_Dynamic && (m_Body.flags & kBodyKinematic) == 0)
        m_Impl->body->setActivationState(ISLAND_SLEEPING);
}

BodyDesc Actor::GetBodyDesc() const
{
    BodyDesc desc = m_Body;
    desc.linearVelocity = GetLinearVelocity();
    desc.angularVelocity = GetAngularVelocity();
    return desc;
}

// ---------------------------------------------------------------------------------------------------------------
// Scene

Scene::Scene()
{
    InstallAllocator();
    m_Impl = VEXIL_NEW(Impl, kMemPhysics)();
    m_Impl->filter.scene = this;
    m_Impl->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&m_Impl->filter);
    for (uint32_t& row : m_GroupCollision)
        row = 0xFFFFFFFFu;
    for (auto& row : m_ActorGroupPairFlags)
        for (uint32_t& flags : row)
            flags = 0;
    m_Materials.push_back(Material());
    m_MaterialUsed.push_back(true);
    ApplySettings();
}

Scene::~Scene()
{
    while (!m_Cloths.empty())
        ReleaseCloth(m_Cloths.back());
    while (!m_Controllers.empty())
        ReleaseController(m_Controllers.back());
    while (!m_Joints.empty())
        ReleaseJoint(m_Joints.back());
    while (!m_Actors.empty())
        ReleaseActor(m_Actors.back());
    VEXIL_DELETE(m_Impl, kMemPhysics);
}

void Scene::ApplySettings()
{
    btDiscreteDynamicsWorld& world = m_Impl->world;
    world.setGravity(ToBt(m_Settings.gravity));
    btContactSolverInfo& info = world.getSolverInfo();
    info.m_numIterations = std::max(1, std::min(100, m_Settings.solverIterations));
    info.m_linearSlop = std::max(0.0f, m_Settings.skinWidth);
    info.m_restitutionVelocityThreshold = std::max(0.0f, m_Settings.bounceThreshold);
    for (Actor* actor : m_Actors)
    {
        actor->SetBodyFlags(actor->GetBodyFlags());
        actor->GetImpl()->body->setSleepingThresholds(m_Settings.sleepLinearVelocity,
                                                      m_Settings.sleepAngularVelocity);
    }
}

void Scene::SetGravity(const Vector3f& gravity)
{
    m_Settings.gravity = gravity;
    m_Impl->world.setGravity(ToBt(gravity));
    for (Actor* actor : m_Actors)
        if (actor->IsDynamic() && (actor->GetBodyFlags() & kBodyNoGravity) == 0)
        {
            actor->GetImpl()->body->setGravity(ToBt(gravity));
            if ((actor->GetBodyFlags() & kBodyKinematic) == 0)
                actor->GetImpl()->body->activate(true);
        }
}

void Scene::SetGroupCollisionFlag(uint32_t a, uint32_t b, bool collide)
{
    a &= 31;
    b &= 31;
    if (collide)
    {
        m_GroupCollision[a] |= 1u << b;
        m_GroupCollision[b] |= 1u << a;
    }
    else
    {
        m_GroupCollision[a] &= ~(1u << b);
        m_GroupCollision[b] &= ~(1u << a);
    }
}

bool Scene::GetGroupCollisionFlag(uint32_t a, uint32_t b) const
{
    return (m_GroupCollision[a & 31] >> (b & 31)) & 1u;
}

void Scene::SetActorGroupPairFlags(int a, int b, uint32_t flags)
{
    if (a < 0 || a > 2 || b < 0 || b > 2)
        return;
    m_ActorGroupPairFlags[a][b] = flags;
    m_ActorGroupPairFlags[b][a] = flags;
}

uint32_t Scene::GetActorGroupPairFlags(int a, int b) const
{
    if (a < 0 || a > 2 || b < 0 || b > 2)
        return 0;
    return m_ActorGroupPairFlags[a][b];
}

uint16_t Scene::CreateMaterial(const Material& material)
{
    for (size_t i = 1; i < m_Materials.size(); ++i)
        if (!m_MaterialUsed[i])
        {
            m_Materials[i] = material;
            m_MaterialUsed[i] = true;
            return (uint16_t)i;
        }
    if (m_Materials.size() >= kInvalidMaterial)
        return kInvalidMaterial;
    m_Materials.push_back(material);
    m_MaterialUsed.push_back(true);
    return (uint16_t)(m_Materials.size() - 1);
}

void Scene::ReleaseMaterial(uint16_t index)
{
    if (index == 0 || index >= m_Materials.size())
        return;
    m_MaterialUsed[index] = false;
    m_Materials[index] = Material();
}

bool Scene::GetMaterial(uint16_t index, Material& out) const
{
    if (index >= m_Materials.size() || !m_MaterialUsed[index])
    {
        out = m_Materials[0];
        return false;
    }
    out = m_Materials[index];
    return true;
}

void Scene::SetMaterial(uint16_t index, const Material& material)
{
    if (index < m_Materials.size() && m_MaterialUsed[index])
        m_Materials[index] = material;
}

Actor* Scene::CreateActor(const BodyDesc* body, const Pose& pose)
{
    Actor* actor = VEXIL_NEW(Actor, kMemPhysics)(*this, body, pose);
    m_Actors.push_back(actor);
    return actor;
}

void Scene::ReleaseActor(Actor* actor)
{
    auto it = std::find(m_Actors.begin(), m_Actors.end(), actor);
    if (it == m_Actors.end())
        return;
    m_Actors.erase(it);
    DetachJoints(actor);
    ForgetActor(actor);
    VEXIL_DELETE(actor, kMemPhysics);
}

int Scene::GetStaticShapeCount() const
{
    int count = 0;
    for (const Actor* actor : m_Actors)
        if (!actor->IsDynamic())
            count += actor->GetShapeCount();
    return count;
}

// A released actor leaves the remembered pairs without an end report; reports not yet dispatched lose it.
void Scene::ForgetActor(Actor* actor)
{
    const int serial = actor->GetImpl()->serial;
    for (auto it = m_Impl->lastContacts.begin(); it != m_Impl->lastContacts.end();)
        it = ((int)(it->first >> 32) == serial || (int)(it->first & 0xFFFFFFFFu) == serial)
                 ? m_Impl->lastContacts.erase(it)
                 : std::next(it);
    for (ContactPair& pair : m_ContactReports)
        if (pair.actor0 == actor || pair.actor1 == actor)
            pair.events = 0;
    for (Shape* shape : actor->m_Shapes)
        ForgetShape(shape);
}

void Scene::ForgetShape(Shape* shape)
{
    for (Cloth* cloth : m_Cloths)
        cloth->ForgetShape(shape);
    for (auto it = m_Impl->lastTriggers.begin(); it != m_Impl->lastTriggers.end();)
        it = (it->first.first == shape || it->first.second == shape) ? m_Impl->lastTriggers.erase(it)
                                                                       : std::next(it);
    m_TriggerReports.erase(std::remove_if(m_TriggerReports.begin(), m_TriggerReports.end(),
                                          [shape](const TriggerPair& p) {
                                              return p.trigger == shape || p.other == shape;
                                          }),
                           m_TriggerReports.end());
    for (ContactPair& pair : m_ContactReports)
        for (ContactPoint& point : pair.points)
        {
            if (point.shape0 == shape)
                point.shape0 = nullptr;
            if (point.shape1 == shape)
                point.shape1 = nullptr;
        }
}

void Scene::ClearReports()
{
    m_ContactReports.clear();
    m_TriggerReports.clear();
}

void Scene::Simulate(float dt)
{
    btDiscreteDynamicsWorld& world = m_Impl->world;
    for (Actor* actor : m_Actors)
        if (actor->GetImpl()->hasTarget)
        {
            actor->GetImpl()->body->setWorldTransform(actor->GetImpl()->target);
            actor->GetImpl()->hasTarget = false;
        }
    if (dt > 0.0f)
    {
        m_Impl->lastStep = dt;
        ApplyJointDrives();
        ApplyWheelForces();
        // A scene of cloths alone (the cloth scenes, stepped on worker threads) leaves Bullet's world alone.
        if (!m_Actors.empty())
            world.stepSimulation(dt, 0, dt);
        CheckJointBreaks(dt);
        ProjectJoints();
        for (Cloth* cloth : m_Cloths)
            cloth->Step(dt, m_Settings.gravity);
    }
    else
    {
        world.performDiscreteCollisionDetection();
    }
    for (Actor* actor : m_Actors)
        if (actor->IsDynamic() && actor->GetImpl()->triggerCount > 0)
            actor->SyncTriggers();
    CollectReports();
}

// Turns the kit's manifolds into touching actor pairs and trigger overlaps, diffed with the previous step.
void Scene::CollectReports()
{
    m_ContactReports.clear();
    m_TriggerReports.clear();
    std::unordered_map<uint64_t, std::pair<Actor*, Actor*>>& contacts = m_Impl->contacts;
    std::unordered_map<uint64_t, size_t>& reportIndex = m_Impl->reportIndex;
    contacts.clear();
    reportIndex.clear();
    std::map<std::pair<Shape*, Shape*>, int> triggers;
    const float touch = std::max(0.0f, m_Settings.skinWidth) * 0.5f;
    const float step = m_Impl->lastStep > 0.0f ? m_Impl->lastStep : 0.02f;
    auto shapeAt = [this](int slot) -> Shape* {
        return slot >= 0 && slot < (int)m_Impl->slots.size() ? m_Impl->slots[slot] : nullptr;
    };
    btCollisionDispatcher& dispatcher = m_Impl->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
    {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int count = manifold->getNumContacts();
        if (count == 0)
            continue;
        const ObjectTag* t0 = static_cast<const ObjectTag*>(manifold->getBody0()->getUserPointer());
        const ObjectTag* t1 = static_cast<const ObjectTag*>(manifold->getBody1()->getUserPointer());
        if (t0 == nullptr || t1 == nullptr)
            continue;
        bool touching = false;
        for (int p = 0; p < count && !touching; ++p)
            touching = manifold->getContactPoint(p).getDistance() <= touch;
        if (!touching)
            continue;
        if (t0->trigger != nullptr || t1->trigger != nullptr)
        {
            const bool firstIsTrigger = t0->trigger != nullptr;
            Shape* trigger = firstIsTrigger ? t0->trigger : t1->trigger;
            for (int p = 0; p < count; ++p)
            {
                const btManifoldPoint& point = manifold->getContactPoint(p);
                if (point.getDistance() > touch)
                    continue;
                Shape* other = shapeAt(firstIsTrigger ? point.m_index1 : point.m_index0);
                if (other != nullptr && other != trigger && !other->IsTrigger())
                    triggers[std::make_pair(trigger, other)] = 1;
            }
            continue;
        }
        Actor* a0 = t0->actor;
        Actor* a1 = t1->actor;
        const bool swap = a0->GetImpl()->serial > a1->GetImpl()->serial;
        if (swap)
            std::swap(a0, a1);
        const uint64_t key = ((uint64_t)(uint32_t)a0->GetImpl()->serial << 32) | (uint32_t)a1->GetImpl()->serial;
        contacts.emplace(key, std::make_pair(a0, a1));
        const uint32_t wanted = GetActorGroupPairFlags(a0->GetGroup(), a1->GetGroup());
        if ((wanted & (kPairStart | kPairTouching)) == 0)
            continue;
        auto found = reportIndex.find(key);
        if (found == reportIndex.end())
        {
            found = reportIndex.emplace(key, m_ContactReports.size()).first;
            ContactPair pair;
            pair.actor0 = a0;
            pair.actor1 = a1;
            const bool continued = m_Impl->lastContacts.count(key) != 0;
            pair.events = ((continued ? 0u : (uint32_t)kPairStart) | (uint32_t)kPairTouching) & wanted;
            m_ContactReports.push_back(pair);
        }
        ContactPair& pair = m_ContactReports[found->second];
        for (int p = 0; p < count; ++p)
        {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > touch)
                continue;
            // The normal points from actor 1 towards actor 0.
            const btVector3 normal = swap ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
            ContactPoint out;
            out.shape0 = shapeAt(swap ? point.m_index1 : point.m_index0);
            out.shape1 = shapeAt(swap ? point.m_index0 : point.m_index1);
            out.point = FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            out.normal = FromBt(normal);
            out.separation = point.getDistance();
            pair.points.push_back(out);
            pair.normalForce = pair.normalForce + FromBt(normal * (point.getAppliedImpulse() / step));
            const btVector3 friction = point.m_lateralFrictionDir1 * point.m_appliedImpulseLateral1 +
                                       point.m_lateralFrictionDir2 * point.m_appliedImpulseLateral2;
            pair.frictionForce = pair.frictionForce + FromBt((swap ? -friction : friction) / step);
        }
    }
    m_ContactReports.erase(std::remove_if(m_ContactReports.begin(), m_ContactReports.end(),
                                          [](const ContactPair& pair) { return pair.events == 0; }),
                           m_ContactReports.end());
    for (auto& entry : m_Impl->lastContacts)
        if (contacts.count(entry.first) == 0)
        {
            ContactPair pair;
            pair.actor0 = entry.second.first;
            pair.actor1 = entry.second.second;
            pair.events = kPairEnd & GetActorGroupPairFlags(pair.actor0->GetGroup(), pair.actor1->GetGroup());
            if (pair.events != 0)
                m_ContactReports.push_back(pair);
        }
    m_Impl->lastContacts.swap(contacts);

    for (auto& entry : triggers)
    {
        const bool continued = m_Impl->lastTriggers.count(entry.first) != 0;
        const uint32_t status = continued ? kTriggerStay : kTriggerEnter;
        const uint32_t flag = continued ? kShapeTriggerStay : kShapeTriggerEnter;
        if (entry.first.first->GetFlags() & flag)
            m_TriggerReports.push_back(TriggerPair{entry.first.first, entry.first.second, status});
    }
    for (auto& entry : m_Impl->lastTriggers)
        if (triggers.count(entry.first) == 0 && (entry.first.first->GetFlags() & kShapeTriggerLeave))
            m_TriggerReports.push_back(TriggerPair{entry.first.first, entry.first.second, kTriggerLeave});
    m_Impl->lastTriggers.swap(triggers);
}

namespace
{
Shape* ShapeOfRayResult(const btCollisionWorld::LocalRayResult& result)
{
    const btCollisionObject* object = result.m_collisionObject;
    const btCollisionShape* shape = object->getCollisionShape();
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

struct ClosestMaskedRay : public btCollisionWorld::ClosestRayResultCallback
{
    ClosestMaskedRay(const btVector3& from, const btVector3& to, uint32_t mask)
        : ClosestRayResultCallback(from, to), groupMask(mask)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const btCollisionObject* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ObjectTag* tag = static_cast<const ObjectTag*>(object->getUserPointer());
        if (tag == nullptr)
            return false;
        if (tag->trigger != nullptr)
            return ((1u << tag->trigger->GetGroup()) & groupMask) != 0;
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        Shape* shape = ShapeOfRayResult(result);
        if (shape == nullptr || ((1u << shape->GetGroup()) & groupMask) == 0 ||
            (shape->GetFlags() & kShapeRaycastIgnored))
            return m_closestHitFraction;
        hitShape = shape;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    uint32_t groupMask;
    Shape* hitShape = nullptr;
};

// A wheel's ray: the closest colliding shape of another actor.
struct WheelRay : public ClosestMaskedRay
{
    WheelRay(const btVector3& from, const btVector3& to, Actor* own) : ClosestMaskedRay(from, to, ~0u), self(own) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        Shape* shape = ShapeOfRayResult(result);
        if (shape == nullptr || &shape->GetActor() == self || shape->IsTrigger())
            return m_closestHitFraction;
        hitShape = shape;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    Actor* self;
};
} // namespace

// Wheels: each step a ray from the wheel's centre down its suspension (travel + radius). On contact the suspension
// pushes the body up at the contact, and the tires push against the contact's sideways slip by the tire function ×
// stiffness × the suspension's load, the wheels in contact sharing at most what stops the slip in this step. Motor,
// brake and steer stay 0: a free-rolling wheel has no longitudinal slip.
void Scene::ApplyWheelForces()
{
    const float dt = m_Impl->lastStep;
    if (!(dt > 0.0f))
        return;
    struct Contact
    {
        Shape* shape;
        btVector3 arm, contact, normal, forward, up;
        float compression;
        float load;
        const btCollisionObject* ground;
    };
    std::vector<Contact> contacts;
    for (Actor* actor : m_Actors)
    {
        if (!actor->IsDynamic() || (actor->GetBodyFlags() & kBodyKinematic))
            continue;
        btRigidBody& body = *actor->GetImpl()->body;
        contacts.clear();
        for (Shape* shape : actor->m_Shapes)
        {
            if (shape->GetType() != kShapeWheel)
                continue;
            const WheelDesc& w = shape->m_Desc.wheel;
            const btTransform pose = body.getWorldTransform() * ToBt(shape->m_Desc.localPose);
            const btVector3 up = pose.getBasis().getColumn(1).normalized();
            const btVector3 from = pose.getOrigin();
            const float reach = std::max(0.0f, w.suspensionTravel) + w.radius;
            const btVector3 to = from - up * reach;
            WheelRay ray(from, to, actor);
            m_Impl->world.rayTest(from, to, ray);
            if (!ray.hasHit() || ray.hitShape == nullptr)
            {
                shape->m_WheelCompression = 0.0f;
                shape->m_WheelContact = false;
                continue;
            }
            const float distance = ray.m_closestHitFraction * reach;
            const float compression = std::max(0.0f, std::min(w.suspensionTravel, reach - distance));
            shape->m_WheelCompression = compression;
            shape->m_WheelContact = true;
            const btVector3 arm = ray.m_hitPointWorld - body.getCenterOfMassPosition();
            contacts.push_back(Contact{shape, arm, ray.m_hitPointWorld, ray.m_hitNormalWorld.normalized(),
                                       pose.getBasis().getColumn(2).normalized(), up, compression, 0.0f,
                                       ray.m_collisionObject});
        }
        if (contacts.empty())
            continue;
        // The suspension: spring × compression beyond the target + damper × compression speed (the contact's
        // speed down the suspension), never pulling, at the contact.
        for (Contact& c : contacts)
        {
            const WheelDesc& w = c.shape->m_Desc.wheel;
            btVector3 velocity = body.getVelocityInLocalPoint(c.arm);
            if (const btRigidBody* other = btRigidBody::upcast(c.ground))
                velocity -= other->getVelocityInLocalPoint(c.contact - other->getCenterOfMassPosition());
            const float rest = c.compression - w.targetValue * w.suspensionTravel;
            c.load = std::max(0.0f, w.spring * rest - w.damper * velocity.dot(c.up));
            body.applyForce(c.up * c.load, c.arm);
        }
        // The tires share stopping the slide: each takes at most its part of what stops its contact's slip.
        const float share = 1.0f / (float)contacts.size();
        for (const Contact& c : contacts)
        {
            const WheelDesc& w = c.shape->m_Desc.wheel;
            btVector3 velocity = body.getVelocityInLocalPoint(c.arm);
            if (const btRigidBody* other = btRigidBody::upcast(c.ground))
                velocity -= other->getVelocityInLocalPoint(c.contact - other->getCenterOfMassPosition());
            btVector3 side = c.normal.cross(c.forward);
            if (side.length2() < 1e-8f)
                continue;
            side.normalize();
            // A free-rolling wheel turns with the ground: no longitudinal slip; the lateral slip is the sideways
            // speed of the contact.
            const float slip = velocity.dot(side);
            if (slip == 0.0f)
                continue;
            const btVector3 level = c.arm - c.up * c.arm.dot(c.up);
            const btVector3 r = level.cross(side);
            const float inverseMass = body.getInvMass() + (body.getInvInertiaTensorWorld() * r).dot(r);
            if (!(inverseMass > 0.0f))
                continue;
            const float stop = share * std::fabs(slip) / inverseMass / dt;
            const float force = std::min(stop, std::fabs(w.lateral.Evaluate(slip)) * c.load);
            // Applied level with the centre of mass: the tires turn the body about its vertical, never roll it.
            body.applyForce(side * (slip > 0.0f ? -force : force), level);
        }
        body.activate(true);
    }
}

bool Scene::RaycastClosest(const Vector3f& origin, const Vector3f& direction, float maxDistance, uint32_t groupMask,
                           RaycastHit& hit)
{
    const float distance = std::min(maxDistance, 1.0e6f);
    if (!(distance > 0.0f))
        return false;
    const btVector3 from = ToBt(origin);
    const btVector3 to = from + ToBt(direction) * distance;
    ClosestMaskedRay callback(from, to, groupMask);
    m_Impl->world.rayTest(from, to, callback);
    if (!callback.hasHit() || callback.hitShape == nullptr)
        return false;
    hit.shape = callback.hitShape;
    hit.point = FromBt(callback.m_hitPointWorld);
    hit.normal = FromBt(callback.m_hitNormalWorld.normalized());
    hit.distance = callback.m_closestHitFraction * distance;
    hit.faceIndex = 0;
    return true;
}

namespace
{
struct OverlapCollector : public btCollisionWorld::ContactResultCallback
{
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                             const btCollisionObjectWrapper* wrap1, int, int) override
    {
        const btCollisionObjectWrapper* other = wrap0->getCollisionObject() == probe ? wrap1 : wrap0;
        if (point.getDistance() > 0.0f)
            return 0;
        if (Shape* shape = ShapeOfWrapper(other))
            if (((1u << shape->GetGroup()) & mask) && std::find(found.begin(), found.end(), shape) == found.end())
                found.push_back(shape);
        return 0;
    }
    const btCollisionObject* probe = nullptr;
    uint32_t mask = 0;
    std::vector<Shape*> found;
};
} // namespace

void Scene::OverlapSphere(const Vector3f& center, float radius, uint32_t groupMask, std::vector<Shape*>& out)
{
    out.clear();
    if (!(radius > 0.0f) || !Finite(radius))
        return;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector collector;
    collector.probe = &probe;
    collector.mask = groupMask;
    m_Impl->world.contactTest(&probe, collector);
    out = collector.found;
}
namespace
{
struct SweepCollector : public btCollisionWorld::ConvexResultCallback
{
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const btCollisionObject* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object->getUserPointer() != nullptr;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        const btCollisionObject* object = result.m_hitCollisionObject;
        const btCollisionShape* shape = object->getCollisionShape();
        Shape* hitShape = nullptr;
        if (shape->isCompound())
        {
            const btCompoundShape* compound = static_cast<const btCompoundShape*>(shape);
            const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
            if (child >= 0 && child < compound->getNumChildShapes())
                hitShape = static_cast<Shape*>(compound->getChildShape(child)->getUserPointer());
        }
        else
        {
            hitShape = static_cast<Shape*>(shape->getUserPointer());
        }
        if (hitShape == nullptr || ((1u << hitShape->GetGroup()) & mask) == 0 || (int)hits.size() >= maxHits)
            return m_closestHitFraction;
        for (const RaycastHit& known : hits)
            if (known.shape == hitShape)
                return m_closestHitFraction;
        RaycastHit hit;
        hit.shape = hitShape;
        hit.point = FromBt(result.m_hitPointLocal);
        btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        hit.normal = FromBt(normal.normalized());
        hit.distance = result.m_hitFraction * distance;
        hits.push_back(hit);
        // Keep the sweep going to its end: every shape along it is wanted.
        return m_closestHitFraction;
    }
    uint32_t mask = 0;
    int maxHits = 128;
    float distance = 0.0f;
    std::vector<RaycastHit> hits;
};
} // namespace

void Scene::SweepCapsuleAll(const Vector3f& p1, const Vector3f& p2, float radius, const Vector3f& direction,
                            float distance, uint32_t groupMask, int maxHits, std::vector<RaycastHit>& out)
{
    out.clear();
    if (!(radius > 0.0f) || !Finite(radius) || !Finite(distance) || !(distance > 0.0f))
        return;
    const btVector3 a = ToBt(p1);
    const btVector3 b = ToBt(p2);
    const btVector3 axis = b - a;
    const float length = axis.length();
    btQuaternion orientation = btQuaternion::getIdentity();
    if (length > 1e-6f)
    {
        const btVector3 up(0, 1, 0);
        const btVector3 dir = axis / length;
        const btVector3 cross = up.cross(dir);
        const float dot = up.dot(dir);
        if (cross.length2() > 1e-12f)
            orientation = btQuaternion(cross.normalized(), std::acos(std::max(-1.0f, std::min(1.0f, dot))));
        else if (dot < 0.0f)
            orientation = btQuaternion(btVector3(1, 0, 0), SIMD_PI);
    }
    btCapsuleShape capsule(radius, std::max(length, 1e-6f));
    btSphereShape sphere(radius);
    const btConvexShape* probe = length > 1e-6f ? static_cast<const btConvexShape*>(&capsule) : &sphere;
    const btVector3 center = (a + b) * 0.5f;
    const btTransform from(orientation, center);
    const btTransform to(orientation, center + ToBt(direction) * distance);
    SweepCollector collector;
    collector.mask = groupMask;
    collector.maxHits = maxHits;
    collector.distance = distance;
    m_Impl->world.convexSweepTest(probe, from, to, collector, 0.0f);
    out = collector.hits;
}

namespace
{
struct BoxCollector : public btBroadphaseAabbCallback
{
    bool process(const btBroadphaseProxy* proxy) override
    {
        const btCollisionObject* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ObjectTag* tag = static_cast<const ObjectTag*>(object->getUserPointer());
        if (tag == nullptr || (int)found.size() >= maxShapes)
            return (int)found.size() < maxShapes;
        if (staticOnly && tag->actor->IsDynamic())
            return true;
        auto consider = [this](Shape* shape) {
            if ((int)found.size() >= maxShapes || ((1u << shape->GetGroup()) & mask) == 0)
                return;
            Vector3f lo, hi;
            shape->GetWorldBounds(lo, hi);
            if (lo.x <= max.x && hi.x >= min.x && lo.y <= max.y && hi.y >= min.y && lo.z <= max.z && hi.z >= min.z)
                found.push_back(shape);
        };
        if (tag->trigger != nullptr)
            consider(tag->trigger);
        else
            for (int i = 0; i < tag->actor->GetShapeCount(); ++i)
                if (!tag->actor->GetShape(i)->IsTrigger())
                    consider(tag->actor->GetShape(i));
        return (int)found.size() < maxShapes;
    }
    Vector3f min, max;
    bool staticOnly = false;
    uint32_t mask = 0;
    int maxShapes = 256;
    std::vector<Shape*> found;
};
} // namespace

void Scene::OverlapBox(const Vector3f& min, const Vector3f& max, bool staticOnly, uint32_t groupMask, int maxShapes,
                       std::vector<Shape*>& out)
{
    out.clear();
    BoxCollector collector;
    collector.min = min;
    collector.max = max;
    collector.staticOnly = staticOnly;
    collector.mask = groupMask;
    collector.maxShapes = maxShapes;
    m_Impl->broadphase.aabbTest(ToBt(min), ToBt(max), collector);
    out = collector.found;
}

bool Scene::RaycastShape(Shape& shape, const Vector3f& origin, const Vector3f& direction, float maxDistance,
                         RaycastHit& hit)
{
    btCollisionShape* geometry = shape.GetImpl()->geometry;
    if (geometry == nullptr || !(maxDistance > 0.0f))
        return false;
    const btVector3 from = ToBt(origin);
    const btVector3 to = from + ToBt(direction) * maxDistance;
    const btTransform world = ToBt(shape.GetGlobalPose());
    btCollisionObject object;
    object.setCollisionShape(geometry);
    object.setWorldTransform(world);
    btCollisionWorld::ClosestRayResultCallback callback(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), &object, geometry, world, callback);
    if (!callback.hasHit())
        return false;
    hit.shape = &shape;
    hit.point = FromBt(callback.m_hitPointWorld);
    hit.normal = FromBt(callback.m_hitNormalWorld.normalized());
    hit.distance = callback.m_closestHitFraction * maxDistance;
    return true;
}
} // namespace PhysicsKit
