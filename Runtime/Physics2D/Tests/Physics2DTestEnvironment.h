#pragma once

// Starts the object system with the start-up class list (which starts the 2D world), the 2D settings in their
// slot, and a probe component that records the 2D messages its game object receives.

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Misc/PlayerClassRegistration.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Colliders2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Tests/CapturedLog.h"

namespace physics2dtest
{
struct Heard
{
    std::string message;
    int receiver; // the receiving game object's instance ID
    int other;    // the other collider's instance ID
    int step;
    Vector2f normal; // collisions: the normal as the receiver sees it (from the other collider towards itself)
    bool destroyRefused;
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

class Probe2D : public Component
{
    VEXIL_DECLARE_OBJECT(Probe2D, Component, kClassMonoBehaviour)
public:
    Probe2D(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    static void InitializeClass();
};

inline void RecordCollision2D(Object* receiver, int messageID, MessageData& data)
{
    const Collision2D* record = data.GetPointer<Collision2D>();
    const Collider2D* other = record->sideA ? record->colliderB : record->colliderA;
    const Vector2f normal = record->sideA ? Vector2f(-record->normal.x, -record->normal.y) : record->normal;
    Probe2D* probe = static_cast<Probe2D*>(receiver);
    Log().push_back(Heard{GetMessageHandlerRegistry().MessageIDToName(messageID), probe->GetGameObjectInstanceID(),
                          other->GetInstanceID(), CurrentStep(), normal, IsImmediateDestroyDisallowed()});
}

inline void RecordTrigger2D(Object* receiver, int messageID, MessageData& data)
{
    const Collider2D* other = data.GetPointer<Collider2D>();
    Probe2D* probe = static_cast<Probe2D*>(receiver);
    Log().push_back(Heard{GetMessageHandlerRegistry().MessageIDToName(messageID), probe->GetGameObjectInstanceID(),
                          other->GetInstanceID(), CurrentStep(), Vector2f(0, 0), IsImmediateDestroyDisallowed()});
}

inline void Probe2D::InitializeClass()
{
    for (const EngineMessage* message : {&kOnCollisionEnter2D, &kOnCollisionExit2D, &kOnCollisionStay2D})
        AddClassMessageHandler(kClassMonoBehaviour, *message, &RecordCollision2D, kMessageParamCollision2D);
    for (const EngineMessage* message : {&kOnTriggerEnter2D, &kOnTriggerExit2D, &kOnTriggerStay2D})
        AddClassMessageHandler(kClassMonoBehaviour, *message, &RecordTrigger2D, kClassCollider2D);
}

class Environment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        InitializeObjectSystem();
        RegisterNativeClasses();
        RegisterPlayerModuleClasses();
        AddClassRegistration(kClassMonoBehaviour, &Probe2D::RegisterClass, &Probe2D::InitializeClass, nullptr,
                             nullptr);
        InitializeClassTable();
        InitializeManagerClassIds();
        InitializeMessageRegistry();
        RunClassStaticInits();
        BuildMessageSupport();
        Physics2DSettings* settings = CreateObjectFromCode<Physics2DSettings>();
        SetManagerSlot(kPhysics2DSettings, settings);
        settings->Awake(kDefaultAwakeFromLoad);
    }
};

class Physics2DTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Log().clear();
        CurrentStep() = 0;
        Physics2DSettings& settings = *GetPhysics2DSettings();
        settings.Reset();
        settings.layerCollisionMatrix.assign(32, 0xFFFFFFFFu);
        settings.raycastsHitTriggers = true;
        settings.defaultMaterial = 0;
        settings.Awake(kDefaultAwakeFromLoad);
    }
    void TearDown() override
    {
        for (int id : m_Created)
            if (GameObject* go = dynamic_cast<GameObject*>(FindLoadedObject(id)))
                DestroyObjectImmediate(go);
        m_Created.clear();
        GetCollisionListener2D().Clear();
    }

    GameObject* Make(const char* name, std::vector<const char*> components, const Vector3f& position,
                     Transform* parent = nullptr)
    {
        GameObject* go = CreateGameObjectWithComponents(name, true, 0, {"Transform"});
        if (parent != nullptr)
            go->GetTransform().SetParent(parent);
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
    // A box collider without a rigid body whose top lies at y = top.
    GameObject* Ground(float top = 0.0f, const Vector2f& size = Vector2f(20, 1))
    {
        GameObject* go = Make("Ground", {"BoxCollider2D", "Probe"}, Vector3f(0, top - size.y * 0.5f, 0));
        go->GetComponent<BoxCollider2D>().SetSize(size);
        return go;
    }
    // A dynamic circle of the given radius.
    GameObject* Ball(const Vector3f& position, float radius = 0.5f)
    {
        GameObject* go = Make("Ball", {"Rigidbody2D", "CircleCollider2D", "Probe"}, position);
        go->GetComponent<CircleCollider2D>().SetRadius(radius);
        return go;
    }
    void Step(int count = 1, float dt = 0.02f)
    {
        for (int i = 0; i < count; ++i)
        {
            ++CurrentStep();
            GetPhysics2DManager()->Step(dt);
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
    static b2Body* BodyOf(GameObject* go) { return go->GetComponent<Rigidbody2D>().GetBody(); }

    std::vector<int> m_Created;
};
} // namespace physics2dtest
