#pragma once

// Starts the object system with the start-up class list and the player's module classes, the physics manager in
// its slot, and a probe component that records the physics messages its game object receives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Misc/PlayerClassRegistration.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Joints.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Tests/CapturedLog.h"

namespace physicstest
{
struct Heard
{
    std::string message;
    int receiver;  // the instance ID of the receiving game object
    int about;     // trigger messages: the other collider; collisions: the collider of the other side
    int step;
    float value = 0.0f; // "OnJointBreak": the impulse
};

inline std::vector<Heard>& Log()
{
    static std::vector<Heard> log;
    return log;
}
inline int& CurrentStep()
{
    static int step = 0;
    return step;
}

// Collects reported errors while alive.
using ErrorCapture = CapturedLog;

// Stands in for a script: its interest mask says which collision messages it implements.
class Probe : public Component
{
    VEXIL_DECLARE_OBJECT(Probe, Component, kClassMonoBehaviour)
public:
    Probe(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetMessageInterestMask() override { return interest; }
    static void InitializeClass();
    int interest = Vexil::kInterestCollisionStay | Vexil::kInterestCollisionEnterExit;
    // Called inside every message, for tests that act during the dispatch.
    static void (*&OnHeard())(Probe&, const char*)
    {
        static void (*hook)(Probe&, const char*) = nullptr;
        return hook;
    }
};

inline void RecordCollision(Object* receiver, int messageID, MessageData& data)
{
    Collision* collision = data.GetPointer<Collision>();
    Collider* other = collision->side == 0 ? collision->collider1 : collision->collider0;
    Probe* probe = static_cast<Probe*>(receiver);
    const char* name = GetMessageHandlerRegistry().MessageIDToName(messageID);
    Log().push_back(Heard{name, probe->GetGameObjectInstanceID(), other ? other->GetInstanceID() : 0, CurrentStep()});
    if (Probe::OnHeard())
        Probe::OnHeard()(*probe, name);
}

inline void RecordTrigger(Object* receiver, int messageID, MessageData& data)
{
    Collider* other = data.GetPointer<Collider>();
    Probe* probe = static_cast<Probe*>(receiver);
    const char* name = GetMessageHandlerRegistry().MessageIDToName(messageID);
    Log().push_back(Heard{name, probe->GetGameObjectInstanceID(), other ? other->GetInstanceID() : 0, CurrentStep()});
    if (Probe::OnHeard())
        Probe::OnHeard()(*probe, name);
}

inline void RecordControllerHit(Object* receiver, int messageID, MessageData& data)
{
    const ControllerHit* hit = data.GetPointer<ControllerHit>();
    Probe* probe = static_cast<Probe*>(receiver);
    const char* name = GetMessageHandlerRegistry().MessageIDToName(messageID);
    Log().push_back(Heard{name, probe->GetGameObjectInstanceID(), hit->collider ? hit->collider->GetInstanceID() : 0,
                          CurrentStep()});
    if (Probe::OnHeard())
        Probe::OnHeard()(*probe, name);
}

inline void RecordJointBreak(Object* receiver, int messageID, MessageData& data)
{
    Probe* probe = static_cast<Probe*>(receiver);
    const char* name = GetMessageHandlerRegistry().MessageIDToName(messageID);
    Log().push_back(Heard{name, probe->GetGameObjectInstanceID(), 0, CurrentStep(), data.GetFloat()});
}

// "OnParticleCollision": about is the other game object.
inline void RecordParticleCollision(Object* receiver, int messageID, MessageData& data)
{
    GameObject* other = data.GetPointer<GameObject>();
    Probe* probe = static_cast<Probe*>(receiver);
    const char* name = GetMessageHandlerRegistry().MessageIDToName(messageID);
    Log().push_back(Heard{name, probe->GetGameObjectInstanceID(), other ? other->GetInstanceID() : 0, CurrentStep()});
}

inline void Probe::InitializeClass()
{
    AddClassMessageHandler(kClassMonoBehaviour, kOnParticleCollision, &RecordParticleCollision, kClassGameObject);
    AddClassMessageHandler(kClassMonoBehaviour, kOnJointBreak, &RecordJointBreak, kMessageParamFloat);
    AddClassMessageHandler(kClassMonoBehaviour, kOnControllerColliderHit, &RecordControllerHit,
                           kMessageParamControllerColliderHit);
    for (const EngineMessage* message : {&kOnCollisionEnter, &kOnCollisionExit, &kOnCollisionStay})
        AddClassMessageHandler(kClassMonoBehaviour, *message, &RecordCollision, kMessageParamCollision);
    for (const EngineMessage* message : {&kOnTriggerEnter, &kOnTriggerExit, &kOnTriggerStay})
        AddClassMessageHandler(kClassMonoBehaviour, *message, &RecordTrigger, kClassCollider);
}

class Environment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        InitializeObjectSystem();
        RegisterNativeClasses();
        RegisterPlayerModuleClasses();
        AddClassRegistration(kClassMonoBehaviour, &Probe::RegisterClass, &Probe::InitializeClass, nullptr, nullptr);
        InitializeClassTable();
        InitializeManagerClassIds();
        InitializeMessageRegistry();
        RunClassStaticInits();
        BuildMessageSupport();
        PhysicsManager* manager = CreateObjectFromCode<PhysicsManager>();
        SetManagerSlot(kPhysicsManager, manager);
        manager->Awake(kDefaultAwakeFromLoad);
    }
};

// A fresh physics manager state for each test: default settings, the scene emptied by the test's own clean-up.
class PhysicsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Log().clear();
        CurrentStep() = 0;
        Probe::OnHeard() = nullptr;
        GetPhysicsManager().Reset();
        GetPhysicsManager().SetRaycastsHitTriggers(true);
    }
    void TearDown() override
    {
        for (int id : m_Created)
            if (GameObject* go = dynamic_cast<GameObject*>(FindLoadedObject(id)))
                DestroyObjectImmediate(go);
        m_Created.clear();
        Probe::OnHeard() = nullptr;
    }

    GameObject* Make(const char* name, std::vector<const char*> components, const Vector3f& position)
    {
        GameObject* go = CreateGameObjectWithComponents(name, true, 0, {"Transform"});
        go->GetTransform().SetPosition(position);
        for (const char* component : components)
        {
            std::string error;
            if (std::string(component) == "Probe")
                ProduceAndAddComponent(*go, kClassMonoBehaviour, nullptr, &error);
            else
                AddComponentByName(*go, component, &error);
            EXPECT_EQ(error, "") << component;
        }
        m_Created.push_back(go->GetInstanceID());
        return go;
    }
    // A static box whose top face lies at y = top.
    GameObject* Ground(float top = 0.0f, const Vector3f& size = Vector3f(20, 1, 20))
    {
        GameObject* go = Make("Ground", {"BoxCollider"}, Vector3f(0, top - size.y * 0.5f, 0));
        go->GetComponent<BoxCollider>().SetSize(size);
        return go;
    }
    void Step(int count = 1, float dt = 0.02f)
    {
        for (int i = 0; i < count; ++i)
        {
            ++CurrentStep();
            GetPhysicsManager().Simulate(dt);
        }
    }
    static int Count(const char* message, int receiver = 0)
    {
        int n = 0;
        for (const Heard& heard : Log())
            if (heard.message == message && (receiver == 0 || heard.receiver == receiver))
                ++n;
        return n;
    }
    static int FirstStep(const char* message)
    {
        for (const Heard& heard : Log())
            if (heard.message == message)
                return heard.step;
        return -1;
    }

    std::vector<int> m_Created;
};
} // namespace physicstest
