#pragma once

#include <vector>

#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/SerializeMacros.h"

class Collider;
class Rigidbody;
struct RigidbodyInterpolation;

// One contact point of a collision record: the colliders of the pair's two shapes (none for a released shape),
// the world point and the normal of its patch.
struct CollisionContact
{
    Collider* collider0;
    Collider* collider1;
    Vector3f point;
    Vector3f normal;
};

// One touching actor pair of a step, as the collision messages carry it.
struct Collision
{
    int events;
    int side;
    Rigidbody* rigidbody0;
    Rigidbody* rigidbody1;
    Collider* collider0;
    Collider* collider1;
    Vector3f normalForce;
    Vector3f frictionForce;
    Vector3f relativeVelocity;
    std::vector<CollisionContact> contacts;
};

struct TriggerRecord
{
    int status;
    Collider* trigger;
    Collider* other;
};

// The project's 3D physics settings (global manager slot 9), and the run-time lists the fixed step and the
// collision messages work on. Its class initialisation starts the kit and creates the scenes.
class PhysicsManager : public GlobalGameManager
{
    VEXIL_DECLARE_OBJECT(PhysicsManager, GlobalGameManager, kClassPhysicsManager)
public:
    DECLARE_OBJECT_SERIALIZE()

    PhysicsManager(MemoryLabel label, ObjectCreationMode mode);
    ~PhysicsManager() override;

    static void InitializeClass();
    static void CleanupClass();

    void Awake(AwakeFromLoadMode mode) override;
    void Reset() override;

    Vector3f GetGravity() const { return m_Gravity; }
    void SetGravity(const Vector3f& gravity);
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    void SetRaycastsHitTriggers(bool value) { m_RaycastsHitTriggers = value; }
    int GetDefaultMaterial() const { return m_DefaultMaterial; }
    void SetDefaultMaterial(int materialInstanceID);
    // Index 0 of the kit takes the default material's values, or the built-in ones when it does not resolve.
    void ApplyDefaultMaterial();
    int GetSolverIterationCount() const { return m_SolverIterationCount; }
    void SetSolverIterationCount(int count);
    const std::vector<uint32_t>& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    void ApplyLayerMatrix();
    float GetSleepVelocity() const;
    float GetMinPenetrationForPenalty() const;

    // The fixed step (simulate dt, write poses back parents first, dispatch the messages).
    void FixedUpdate();
    void Simulate(float dt);
    void Interpolate();
    void ZeroTimeStep();
    void RestorePoses();
    void DispatchMessages();

    // Bodies whose actor is in the main scene, by hierarchy depth.
    void LinkRigidbody(Rigidbody& body, int depth);
    void UnlinkRigidbody(Rigidbody& body);
    std::vector<RigidbodyInterpolation*>& GetInterpolationRecords() { return m_InterpolationRecords; }

    // Disables or enables the colliders' transform-change handling while physics writes poses back.
    void SetCollidersFollowTransforms(bool follow);
    bool GetTransformMessagesEnabled() const { return m_TransformMessagesEnabled; }
    // False while interpolation writes body poses, which the bodies must not take back.
    bool GetBodiesFollowTransforms() const { return m_BodiesFollowTransforms; }

private:
    template<class TransferFunction>
    void TransferKitValue(TransferFunction& transfer, float& value, const char* name);

    Vector3f m_Gravity;
    int m_DefaultMaterial;
    float m_BounceThreshold;
    float m_SleepVelocity;
    float m_SleepAngularVelocity;
    float m_MaxAngularVelocity;
    float m_MinPenetrationForPenalty;
    int m_SolverIterationCount;
    bool m_RaycastsHitTriggers;
    std::vector<uint32_t> m_LayerCollisionMatrix;

    bool m_TransformMessagesEnabled;
    bool m_BodiesFollowTransforms;
    std::vector<RigidbodyInterpolation*> m_InterpolationRecords;
    std::vector<Rigidbody*> m_DepthLists[64];
    std::vector<int> m_ColliderClasses;
};

PhysicsManager& GetPhysicsManager();
PhysicsManager* GetPhysicsManagerPtr();
// The scenes exist from the class initialisation to the class cleanup; null outside.
PhysicsKit::Scene* GetMainPhysicsScene();
PhysicsKit::Scene* GetParkingPhysicsScene();
