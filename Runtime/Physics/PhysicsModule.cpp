#include "Runtime/Physics/PhysicsModule.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsQueries.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
CollisionScriptConverter gConverter = nullptr;

Rigidbody* AsRigidbody(Object* object)
{
    return dynamic_cast<Rigidbody*>(object);
}

class PhysicsModule : public IPhysics
{
public:
    void SetRigidbodyState(Object* object, const RigidbodyState& state) override
    {
        Rigidbody* body = AsRigidbody(object);
        if (body == nullptr)
            return;
        body->MovePosition(state.position);
        body->MoveRotation(state.rotation);
        body->SetVelocity(state.velocity);
        body->SetAngularVelocity(state.angularVelocity);
    }
    void GetRigidbodyState(Object* object, RigidbodyState& state) override
    {
        state = RigidbodyState();
        state.rotation = Quaternionf::identity();
        Rigidbody* body = AsRigidbody(object);
        if (body == nullptr || body->GetActor() == nullptr)
            return;
        state.position = body->GetPosition();
        state.rotation = body->GetRotation();
        state.velocity = body->GetVelocity();
        state.angularVelocity = body->GetAngularVelocity();
    }
    Vector3f GetRigidbodyVelocity(Object* object) override
    {
        Rigidbody* body = AsRigidbody(object);
        return body != nullptr ? body->GetVelocity() : Vector3f(0, 0, 0);
    }
    Vector3f GetGravity() override
    {
        const PhysicsManager* manager = GetPhysicsManagerPtr();
        return manager != nullptr ? manager->GetGravity() : Vector3f(0, 0, 0);
    }
    void SetCapsuleHeight(Object* object, float height) override
    {
        if (CapsuleCollider* capsule = dynamic_cast<CapsuleCollider*>(object))
            capsule->SetHeight(height);
    }
    void* ConvertContactToScript(Collision* collision) override
    {
        return gConverter != nullptr && collision != nullptr ? gConverter(collision) : nullptr;
    }
    int GetColliderMaterial(Object* object) override
    {
        if (object == nullptr || !IsDerivedFrom(object->GetClassID(), kClassCollider))
            return 0;
        Collider* collider = dynamic_cast<Collider*>(object);
        return collider != nullptr ? collider->GetMaterial() : 0;
    }
};

PhysicsModule* gModule = nullptr;
IRaycast* gRaycast = nullptr;
} // namespace

void SetCollisionScriptConverter(CollisionScriptConverter converter)
{
    gConverter = converter;
}

void InstallPhysicsModule()
{
    if (gModule == nullptr)
        gModule = VEXIL_NEW(PhysicsModule, kMemPhysics)();
    SetIPhysics(gModule);
    if (gRaycast == nullptr)
        gRaycast = CreateRaycastService();
    SetIRaycast(gRaycast);
    InstallMeshCollisionServices();
}

void RemovePhysicsModule()
{
    RemoveMeshCollisionServices();
    SetIRaycast(nullptr);
    DestroyRaycastService(gRaycast);
    gRaycast = nullptr;
    SetIPhysics(nullptr);
    if (gModule != nullptr)
        VEXIL_DELETE(gModule, kMemPhysics);
    gModule = nullptr;
}
