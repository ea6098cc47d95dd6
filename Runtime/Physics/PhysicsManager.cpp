#include "Runtime/Physics/PhysicsManager.h"

#include "Runtime/Physics/Joints.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Joints.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeMathTraits.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/LogAssert.h"

VEXIL_IMPLEMENT_OBJECT(PhysicsManager)
IMPLEMENT_OBJECT_SERIALIZE(PhysicsManager)

namespace
{
PhysicsKit::Scene* gMainScene = nullptr;
PhysicsKit::Scene* gParkingScene = nullptr;
std::vector<Collision> gCollisions;
std::vector<TriggerRecord> gTriggers;
std::vector<JointBreakRecord> gJointBreaks;
bool gDispatching = false;

const float kDefaultBounceThreshold = 2.0f;
const float kDefaultSleepVelocity = 0.15f;
const float kDefaultSleepAngularVelocity = 0.14f;
const float kDefaultMaxAngularVelocity = 7.0f;

PhysicsKit::Scene* CreateScene()
{
    PhysicsKit::Scene* scene = VEXIL_NEW(PhysicsKit::Scene, kMemPhysics)();
    // Actor groups: 0 asks for nothing, 1 for touch start and end, 2 also for continued touch.
    const uint32_t f[3] = {0, PhysicsKit::kPairStart | PhysicsKit::kPairEnd,
                           PhysicsKit::kPairStart | PhysicsKit::kPairEnd | PhysicsKit::kPairTouching};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            scene->SetActorGroupPairFlags(i, j, f[i] | f[j]);
    return scene;
}

void DestroyScene(PhysicsKit::Scene*& scene)
{
    if (scene != nullptr)
        VEXIL_DELETE(scene, kMemPhysics);
    scene = nullptr;
}

void ApplySceneSettings(PhysicsManager& manager)
{
    if (gMainScene == nullptr)
        return;
    if (GetPhysicsManagerPtr() == &manager)
        manager.ApplyDefaultMaterial();
    gMainScene->SetGravity(manager.GetGravity());
    gMainScene->GetSettings().solverIterations = manager.GetSolverIterationCount();
    gMainScene->ApplySettings();
    manager.ApplyLayerMatrix();
}

void FixedStepHook()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->FixedUpdate();
}
void InterpolateHook()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->Interpolate();
}
void ZeroTimeHook()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->ZeroTimeStep();
}
void RestoreHook()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->RestorePoses();
}
void ClothHook()
{
    StepClothScenes();
}
} // namespace

PhysicsKit::Scene* GetMainPhysicsScene()
{
    return gMainScene;
}

PhysicsKit::Scene* GetParkingPhysicsScene()
{
    return gParkingScene;
}

PhysicsManager& GetPhysicsManager()
{
    return *static_cast<PhysicsManager*>(ManagerSlot(kPhysicsManager));
}

PhysicsManager* GetPhysicsManagerPtr()
{
    return static_cast<PhysicsManager*>(ManagerSlotPtr(kPhysicsManager));
}

PhysicsModuleHooks GetPhysicsModuleHooks()
{
    PhysicsModuleHooks hooks;
    hooks.fixedStep = &FixedStepHook;
    hooks.afterFixedLoop = &InterpolateHook;
    hooks.timeStopped = &ZeroTimeHook;
    hooks.lateFrame = &ClothHook;
    hooks.beforeFixedLoop = &RestoreHook;
    return hooks;
}

PhysicsManager::PhysicsManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Gravity(0.0f, -9.81f, 0.0f), m_DefaultMaterial(0),
      m_BounceThreshold(kDefaultBounceThreshold), m_SleepVelocity(kDefaultSleepVelocity),
      m_SleepAngularVelocity(kDefaultSleepAngularVelocity), m_MaxAngularVelocity(kDefaultMaxAngularVelocity),
      m_MinPenetrationForPenalty(0.01f), m_SolverIterationCount(6), m_RaycastsHitTriggers(true),
      m_LayerCollisionMatrix(32, 0xFFFFFFFFu), m_TransformMessagesEnabled(true), m_BodiesFollowTransforms(true)
{
}

PhysicsManager::~PhysicsManager()
{
    for (RigidbodyInterpolation* record : m_InterpolationRecords)
        record->body = nullptr;
}

// Starts the kit: the scenes and the module interface. The player-loop hooks are installed by the program, which
// owns the loop.
void PhysicsManager::InitializeClass()
{
    RegisterFieldNameConversion("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    PhysicsKit::InstallAllocator();
    if (gParkingScene == nullptr)
    {
        gParkingScene = CreateScene();
        gParkingScene->SetGravity(Vector3f(0, 0, 0));
    }
    if (gMainScene == nullptr)
    {
        gMainScene = CreateScene();
        gMainScene->SetGravity(Vector3f(0.0f, -9.81f, 0.0f));
        gMainScene->SetGroupCollisionFlag(3, 3, false);
    }
    InstallPhysicsModule();
}

void PhysicsManager::CleanupClass()
{
    RemovePhysicsModule();
    gCollisions.clear();
    gTriggers.clear();
    gJointBreaks.clear();
    ReleaseClothScenes();
    DestroyScene(gMainScene);
    DestroyScene(gParkingScene);
}

template<class TransferFunction>
void PhysicsManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Gravity, "m_Gravity");
    PPtr<Object> material = PPtr<Object>::FromInstanceID(m_DefaultMaterial);
    transfer.TransferWithTypeString(material, "m_DefaultMaterial", "PPtr<PhysicMaterial>");
    m_DefaultMaterial = material.GetInstanceID();
    transfer.Transfer(m_BounceThreshold, "m_BounceThreshold");
    transfer.Transfer(m_SleepVelocity, "m_SleepVelocity");
    transfer.Transfer(m_SleepAngularVelocity, "m_SleepAngularVelocity");
    transfer.Transfer(m_MaxAngularVelocity, "m_MaxAngularVelocity");
    transfer.Transfer(m_MinPenetrationForPenalty, "m_MinPenetrationForPenalty");
    transfer.Transfer(m_SolverIterationCount, "m_SolverIterationCount");
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix");
    if (transfer.IsReading())
    {
        m_SolverIterationCount = std::max(1, std::min(100, m_SolverIterationCount));
        // A stored matrix of another length is made 32 words; missing words collide with everything.
        m_LayerCollisionMatrix.resize(32, 0xFFFFFFFFu);
        if (gMainScene != nullptr)
        {
            PhysicsKit::SceneSettings& settings = gMainScene->GetSettings();
            settings.bounceThreshold = m_BounceThreshold;
            settings.sleepLinearVelocity = m_SleepVelocity;
            settings.sleepAngularVelocity = m_SleepAngularVelocity;
            settings.maxAngularVelocity = m_MaxAngularVelocity;
            settings.skinWidth = m_MinPenetrationForPenalty;
            settings.solverIterations = m_SolverIterationCount;
        }
    }
}

void PhysicsManager::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    ApplySceneSettings(*this);
}

void PhysicsManager::Reset()
{
    Super::Reset();
    m_Gravity = Vector3f(0.0f, -9.81f, 0.0f);
    m_LayerCollisionMatrix.assign(32, 0xFFFFFFFFu);
    m_SolverIterationCount = 6;
    m_MinPenetrationForPenalty = 0.01f;
    ApplySceneSettings(*this);
}

void PhysicsManager::SetDefaultMaterial(int materialInstanceID)
{
    m_DefaultMaterial = materialInstanceID;
    ApplyDefaultMaterial();
}

void PhysicsManager::ApplyDefaultMaterial()
{
    if (gMainScene == nullptr)
        return;
    PhysicsKit::Material material;
    if (PhysicMaterial* resolved = dynamic_cast<PhysicMaterial*>(ResolveObjectPPtr(m_DefaultMaterial)))
        material = resolved->GetKitMaterial();
    gMainScene->SetMaterial(0, material);
}

void PhysicsManager::SetGravity(const Vector3f& gravity)
{
    m_Gravity = gravity;
    if (gMainScene != nullptr)
        gMainScene->SetGravity(gravity);
}

void PhysicsManager::SetSolverIterationCount(int count)
{
    m_SolverIterationCount = std::max(1, std::min(100, count));
    ApplySceneSettings(*this);
}

// Bit j of word i says whether layer i collides with layer j; only the upper triangle (j >= i) is read.
void PhysicsManager::ApplyLayerMatrix()
{
    if (gMainScene == nullptr)
        return;
    m_LayerCollisionMatrix.resize(32, 0xFFFFFFFFu);
    for (uint32_t i = 0; i < 32; ++i)
        for (uint32_t j = i; j < 32; ++j)
            gMainScene->SetGroupCollisionFlag(i, j, (m_LayerCollisionMatrix[i] >> j) & 1u);
}

void PhysicsManager::IgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31)
        return;
    m_LayerCollisionMatrix.resize(32, 0xFFFFFFFFu);
    for (int k = 0; k < 2; ++k)
    {
        const int a = k == 0 ? layer1 : layer2;
        const int b = k == 0 ? layer2 : layer1;
        if (ignore)
            m_LayerCollisionMatrix[a] &= ~(1u << b);
        else
            m_LayerCollisionMatrix[a] |= 1u << b;
    }
    if (gMainScene != nullptr)
        gMainScene->SetGroupCollisionFlag(layer1, layer2, !ignore);
}

bool PhysicsManager::GetIgnoreLayerCollision(int layer1, int layer2) const
{
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31)
        return false;
    const int a = std::min(layer1, layer2);
    const int b = std::max(layer1, layer2);
    return ((m_LayerCollisionMatrix[a] >> b) & 1u) == 0;
}

float PhysicsManager::GetSleepVelocity() const
{
    return m_SleepVelocity;
}

float PhysicsManager::GetMinPenetrationForPenalty() const
{
    return m_MinPenetrationForPenalty;
}

void PhysicsManager::LinkRigidbody(Rigidbody& body, int depth)
{
    UnlinkRigidbody(body);
    if (depth >= 63)
    {
        ErrorString("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange");
        depth = 63;
    }
    m_DepthLists[std::max(0, depth)].push_back(&body);
}

void PhysicsManager::UnlinkRigidbody(Rigidbody& body)
{
    for (std::vector<Rigidbody*>& list : m_DepthLists)
    {
        auto it = std::find(list.begin(), list.end(), &body);
        if (it != list.end())
        {
            list.erase(it);
            return;
        }
    }
}

void PhysicsManager::SetCollidersFollowTransforms(bool follow)
{
    m_TransformMessagesEnabled = follow;
}

void PhysicsManager::FixedUpdate()
{
    const TimeManager* time = GetTimeManagerPtr();
    Simulate(time != nullptr ? time->GetFixedDeltaTime() : 0.02f);
}

// One fixed step: previous poses for interpolation, the simulation, the write-back by depth, then the messages.
void PhysicsManager::Simulate(float dt)
{
    if (gMainScene == nullptr)
        return;
    for (RigidbodyInterpolation* record : m_InterpolationRecords)
    {
        record->moved = false;
        if (record->body != nullptr && record->body->GetInterpolation() == 1 && record->body->GetActor() != nullptr)
        {
            const PhysicsKit::Pose pose = record->body->GetActor()->GetGlobalPose();
            record->position = pose.position;
            record->rotation = pose.rotation;
        }
    }
    gMainScene->Simulate(dt);
    // Broken joints were released by the kit; their components forget them before anything else runs.
    CollectJointBreaks(*gMainScene, gJointBreaks);
    SetCollidersFollowTransforms(false);
    for (std::vector<Rigidbody*>& list : m_DepthLists)
    {
        const std::vector<Rigidbody*> bodies = list;
        for (Rigidbody* body : bodies)
        {
            PhysicsKit::Actor* actor = body->GetActor();
            if (actor == nullptr)
                continue;
            if (!actor->IsSleeping() && !body->IsMovedByTransform() && !body->GetIsKinematic())
            {
                const PhysicsKit::Pose pose = actor->GetGlobalPose();
                body->GetGameObject().GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
            }
            if (body->GetGameObject().GetMessageInterestMask() & Vexil::kInterestVelocityChange)
            {
                Vector3f velocity = actor->GetLinearVelocity();
                MessageData data;
                data.SetPointer(&velocity, kMessageParamVelocity);
                body->GetGameObject().SendMessageToComponents(kOnDidVelocityChange, data);
            }
        }
    }
    SetCollidersFollowTransforms(true);
    DispatchMessages();
}

void PhysicsManager::ZeroTimeStep()
{
    if (gMainScene == nullptr)
        return;
    gMainScene->Simulate(0.0f);
    DispatchMessages();
}

void PhysicsManager::RestorePoses()
{
    for (RigidbodyInterpolation* record : m_InterpolationRecords)
    {
        Rigidbody* body = record->body;
        if (body == nullptr || body->GetActor() == nullptr || body->GetActor()->IsSleeping())
            continue;
        const PhysicsKit::Pose pose = body->GetActor()->GetGlobalPose();
        body->GetGameObject().GetTransform().SetPositionAndRotationSilently(pose.position, pose.rotation);
    }
}

void PhysicsManager::Interpolate()
{
    const TimeManager* time = GetTimeManagerPtr();
    if (time == nullptr || m_InterpolationRecords.empty())
        return;
    const float fixedStep = time->GetFixedDeltaTime();
    const float delta = (float)time->GetFrameClock().currentTime - (float)time->GetFixedClockTime();
    float t = fixedStep > 0.0f ? delta / fixedStep : 1.0f;
    t = std::max(0.0f, std::min(1.0f, t));
    SetCollidersFollowTransforms(false);
    for (RigidbodyInterpolation* record : m_InterpolationRecords)
    {
        Rigidbody* body = record->body;
        if (record->moved || body == nullptr || body->GetActor() == nullptr || body->GetActor()->IsSleeping())
            continue;
        const PhysicsKit::Pose current = body->GetActor()->GetGlobalPose();
        Vector3f position = current.position;
        Quaternionf rotation = current.rotation;
        if (body->GetInterpolation() == 1)
        {
            position = record->position * (1.0f - t) + current.position * t;
            rotation = Slerp(record->rotation, current.rotation, t);
        }
        else if (body->GetInterpolation() == 2)
        {
            position = current.position + body->GetVelocity() * delta;
            const Vector3f w = body->GetAngularVelocity();
            const float length = Magnitude(w);
            if (length > 1e-5f)
            {
                const float half = length * delta * 0.5f;
                const float s = std::sin(half) / length;
                Quaternionf q(w.x * s, w.y * s, w.z * s, std::cos(half));
                q = NormalizeSafe(q);
                rotation = q * current.rotation;
            }
        }
        m_BodiesFollowTransforms = false;
        body->GetGameObject().GetTransform().SetPositionAndRotation(position, rotation);
        m_BodiesFollowTransforms = true;
    }
    SetCollidersFollowTransforms(true);
}

namespace
{
Collider* FirstCollider(PhysicsKit::Actor* actor)
{
    if (actor == nullptr || actor->GetShapeCount() == 0)
        return nullptr;
    return static_cast<Collider*>(actor->GetShape(0)->GetUserData());
}

void SendToGameObject(Component* component, const EngineMessage& message, MessageData& data)
{
    if (component != nullptr && component->GetGameObjectPtr() != nullptr)
        component->GetGameObject().SendMessageToComponents(message, data);
}

void SendCollision(Collision& collision, const EngineMessage& message)
{
    for (int side = 0; side < 2; ++side)
    {
        collision.side = side;
        Component* receiver = side == 0 ? (collision.rigidbody0 ? (Component*)collision.rigidbody0
                                                                 : (Component*)collision.collider0)
                                        : (collision.rigidbody1 ? (Component*)collision.rigidbody1
                                                                 : (Component*)collision.collider1);
        MessageData data;
        // Scripts make their own view of the record from the side set here.
        data.SetPointer(&collision, kMessageParamCollision);
        SendToGameObject(receiver, message, data);
    }
}
} // namespace

// Turns the step's kit reports into records, then into the trigger and collision messages; immediate destruction
// is refused throughout.
void PhysicsManager::DispatchMessages()
{
    if (gMainScene == nullptr || gDispatching)
        return;
    gCollisions.clear();
    gTriggers.clear();
    for (const PhysicsKit::TriggerPair& pair : gMainScene->GetTriggerReports())
        gTriggers.push_back(TriggerRecord{(int)pair.status, static_cast<Collider*>(pair.trigger->GetUserData()),
                                          static_cast<Collider*>(pair.other->GetUserData())});
    for (const PhysicsKit::ContactPair& pair : gMainScene->GetContactReports())
    {
        if (pair.events == 0)
            continue;
        Collision collision;
        collision.events = (int)pair.events;
        collision.side = 0;
        collision.rigidbody0 = static_cast<Rigidbody*>(pair.actor0->GetUserData());
        collision.rigidbody1 = static_cast<Rigidbody*>(pair.actor1->GetUserData());
        collision.collider0 = FirstCollider(pair.actor0);
        collision.collider1 = FirstCollider(pair.actor1);
        collision.normalForce = pair.normalForce;
        collision.frictionForce = pair.frictionForce;
        const Vector3f v0 = pair.actor0->IsDynamic() ? pair.actor0->GetLinearVelocity() : Vector3f(0, 0, 0);
        const Vector3f v1 = pair.actor1->IsDynamic() ? pair.actor1->GetLinearVelocity() : Vector3f(0, 0, 0);
        collision.relativeVelocity = v0 - v1;
        for (const PhysicsKit::ContactPoint& point : pair.points)
            collision.contacts.push_back(
                CollisionContact{point.shape0 ? static_cast<Collider*>(point.shape0->GetUserData()) : nullptr,
                                 point.shape1 ? static_cast<Collider*>(point.shape1->GetUserData()) : nullptr,
                                 point.point, point.normal});
        gCollisions.push_back(collision);
    }
    gMainScene->ClearReports();

    gDispatching = true;
    const bool wasDisallowed = IsImmediateDestroyDisallowed();
    SetImmediateDestroyDisallowed(true);
    for (size_t i = 0; i < gTriggers.size(); ++i)
    {
        const TriggerRecord record = gTriggers[i];
        if (record.trigger == nullptr || record.other == nullptr)
            continue;
        const EngineMessage& message =
            record.status == 1 ? kOnTriggerEnter : record.status == 2 ? kOnTriggerExit : kOnTriggerStay;
        PPtr<Collider> triggerRef(record.trigger);
        PPtr<Collider> otherRef(record.other);
        auto send = [&message](Component* receiver, Collider* about) {
            if (receiver == nullptr || about == nullptr)
                return;
            MessageData data;
            data.SetPointer(about, kClassCollider);
            SendToGameObject(receiver, message, data);
        };
        Collider* trigger = triggerRef.Get();
        Collider* other = otherRef.Get();
        if (trigger == nullptr || other == nullptr)
            continue;
        send(trigger, other);
        other = otherRef.Get();
        trigger = triggerRef.Get();
        if (trigger == nullptr || other == nullptr)
            continue;
        Rigidbody* otherBody = other->GetAttachedRigidbody();
        send(otherBody ? (Component*)otherBody : (Component*)other, trigger);
        other = otherRef.Get();
        trigger = triggerRef.Get();
        if (trigger == nullptr || other == nullptr)
            continue;
        otherBody = other->GetAttachedRigidbody();
        if (otherBody != nullptr && otherBody->GetGameObjectPtr() != other->GetGameObjectPtr() && other->GetIsTrigger())
            send(other, trigger);
        trigger = triggerRef.Get();
        other = otherRef.Get();
        if (trigger == nullptr || other == nullptr)
            continue;
        Rigidbody* triggerBody = trigger->GetAttachedRigidbody();
        if (triggerBody != nullptr && triggerBody->GetGameObjectPtr() != trigger->GetGameObjectPtr())
            send(triggerBody, other);
    }
    for (size_t i = 0; i < gCollisions.size(); ++i)
    {
        Collision& collision = gCollisions[i];
        if (collision.events & PhysicsKit::kPairStart)
            SendCollision(collision, kOnCollisionEnter);
        if (collision.events & PhysicsKit::kPairEnd)
            SendCollision(collision, kOnCollisionExit);
        if (collision.events & PhysicsKit::kPairTouching)
            SendCollision(collision, kOnCollisionStay);
    }
    // Joint breaks: the game object hears the impulse, then the joint component goes at once.
    const std::vector<JointBreakRecord> breaks = gJointBreaks;
    gJointBreaks.clear();
    for (const JointBreakRecord& record : breaks)
    {
        Component* joint = dynamic_cast<Component*>(FindLoadedObject(record.instanceID));
        if (joint == nullptr || joint->GetGameObjectPtr() == nullptr)
            continue;
        if (joint->IsActive())
        {
            MessageData data;
            data.SetFloat(record.impulse);
            joint->GetGameObject().SendMessageToComponents(kOnJointBreak, data);
        }
        joint = dynamic_cast<Component*>(FindLoadedObject(record.instanceID));
        if (joint != nullptr && joint->GetGameObjectPtr() != nullptr)
        {
            SetImmediateDestroyDisallowed(false);
            DestroyObjectImmediate(joint);
            SetImmediateDestroyDisallowed(true);
        }
    }
    SetImmediateDestroyDisallowed(wasDisallowed);
    gDispatching = false;
    gTriggers.clear();
    gCollisions.clear();
}
