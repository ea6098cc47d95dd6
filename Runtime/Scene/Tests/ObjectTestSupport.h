#pragma once

// What the tests of game objects need of the object system: stand-in component classes under the IDs and names of
// classes whose modules sit above the scene layer, message handlers for them, game-object helpers, and the test
// environment that starts the object system the way engine start-up does, from a class list the program chooses:
// the scene layer's own classes (SceneTestEnvironment.h) or the player's whole start-up list
// (Runtime/Misc/Tests/ObjectTestEnvironment.h).

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/BaseClasses/Tests/ObjectModelClasses.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Tests/CapturedLog.h"

namespace testobjects
{
// A component whose class ID is chosen by its factory, standing in for classes of modules not built yet.
class StandInComponent : public Component
{
public:
    StandInComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassID() const override { return m_ClassID; }
    void Awake(AwakeFromLoadMode mode) override
    {
        Component::Awake(mode);
        awakeModes.push_back(mode);
        if (onAwake)
            onAwake(*this, mode);
    }
    void Deactivate(DeactivateOperation operation) override
    {
        deactivations.push_back(operation);
        if (onDeactivate)
            onDeactivate(*this, operation);
    }
    int m_ClassID = 0;
    std::vector<int> awakeModes;
    std::vector<int> deactivations;
    void (*onAwake)(StandInComponent&, int) = nullptr;
    void (*onDeactivate)(StandInComponent&, int) = nullptr;
};

// A behaviour stand-in that joins the Update manager with a chosen execution order.
class StandInBehaviour : public Behaviour
{
public:
    StandInBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_UpdateLink(this) {}
    int GetClassID() const override { return m_ClassID; }
    void AddToManager() override
    {
        ++addCount;
        GetBehaviourManager().Join(m_UpdateLink, executionOrder);
    }
    void RemoveFromManager() override
    {
        ++removeCount;
        BaseBehaviourManager::Leave(m_UpdateLink);
    }
    void Update() override
    {
        if (onUpdate)
            onUpdate(*this);
    }
    int m_ClassID = 0;
    int executionOrder = 0;
    int addCount = 0;
    int removeCount = 0;
    void (*onUpdate)(StandInBehaviour&) = nullptr;
    void* userData = nullptr;
    ManagerListLink m_UpdateLink;
};

template<int ID>
Object* ProduceStandInComponent(MemoryLabel label, ObjectCreationMode mode)
{
    void* memory = VEXIL_MALLOC_ALIGNED(label, sizeof(StandInComponent), alignof(StandInComponent));
    StandInComponent* component = new (memory) StandInComponent(label, mode);
    component->m_ClassID = ID;
    return component;
}

template<int ID>
Object* ProduceStandInBehaviour(MemoryLabel label, ObjectCreationMode mode)
{
    void* memory = VEXIL_MALLOC_ALIGNED(label, sizeof(StandInBehaviour), alignof(StandInBehaviour));
    StandInBehaviour* behaviour = new (memory) StandInBehaviour(label, mode);
    behaviour->m_ClassID = ID;
    return behaviour;
}

inline void DeclareStandInClasses()
{
    const int component = sizeof(StandInComponent);
    const int behaviour = sizeof(StandInBehaviour);
    DeclareClassType(kClassRenderer, kClassComponent, "Renderer", component, nullptr, true);
    DeclareClassType(kClassMeshRenderer, kClassRenderer, "MeshRenderer", component,
                     &ProduceStandInComponent<kClassMeshRenderer>, false);
    DeclareClassType(kClassMeshFilter, kClassComponent, "MeshFilter", component,
                     &ProduceStandInComponent<kClassMeshFilter>, false);
    DeclareClassType(kClassTextMesh, kClassComponent, "TextMesh", component, &ProduceStandInComponent<kClassTextMesh>,
                     false);
    DeclareClassType(kClassCamera, kClassBehaviour, "Camera", behaviour, &ProduceStandInBehaviour<kClassCamera>, false);
    DeclareClassType(kClassFlareLayer, kClassBehaviour, "FlareLayer", behaviour,
                     &ProduceStandInBehaviour<kClassFlareLayer>, false);
    DeclareClassType(kClassLight, kClassBehaviour, "Light", behaviour, &ProduceStandInBehaviour<kClassLight>, false);
    DeclareClassType(kClassRigidbody, kClassComponent, "Rigidbody", component, &ProduceStandInComponent<kClassRigidbody>,
                     false);
    DeclareClassType(kClassRigidbody2D, kClassComponent, "Rigidbody2D", component,
                     &ProduceStandInComponent<kClassRigidbody2D>, false);
    DeclareClassType(kClassJoint, kClassComponent, "Joint", component, nullptr, true);
    DeclareClassType(kClassHingeJoint, kClassJoint, "HingeJoint", component, &ProduceStandInComponent<kClassHingeJoint>,
                     false);
    DeclareClassType(kClassCollider, kClassComponent, "Collider", component, nullptr, true);
    DeclareClassType(kClassBoxCollider, kClassCollider, "BoxCollider", component,
                     &ProduceStandInComponent<kClassBoxCollider>, false);
    DeclareClassType(kClassSphereCollider, kClassCollider, "SphereCollider", component,
                     &ProduceStandInComponent<kClassSphereCollider>, false);
    DeclareClassType(kClassMeshCollider, kClassCollider, "MeshCollider", component,
                     &ProduceStandInComponent<kClassMeshCollider>, false);
    DeclareClassType(kClassAudioBehaviour, kClassBehaviour, "AudioBehaviour", behaviour, nullptr, true);
    DeclareClassType(kClassAudioListener, kClassAudioBehaviour, "AudioListener", behaviour,
                     &ProduceStandInBehaviour<kClassAudioListener>, false);
    DeclareClassType(kClassAudioSource, kClassAudioBehaviour, "AudioSource", behaviour,
                     &ProduceStandInBehaviour<kClassAudioSource>, false);
    DeclareClassType(kClassAudioLowPassFilter, kClassBehaviour, "AudioLowPassFilter", behaviour,
                     &ProduceStandInBehaviour<kClassAudioLowPassFilter>, false);
    // Script behaviours stand in for the scripting module's class while it is not part of the build.
    if (!IsClassDeclared(kClassMonoBehaviour))
        DeclareClassType(kClassMonoBehaviour, kClassBehaviour, "MonoBehaviour", behaviour,
                         &ProduceStandInBehaviour<kClassMonoBehaviour>, false);
}

inline void DeclareStandInConstantForce()
{
    DeclareClassType(kClassConstantForce, kClassComponent, "ConstantForce", sizeof(StandInComponent),
                     &ProduceStandInComponent<kClassConstantForce>, false);
}

// Message handlers registered by the stand-ins' class initialisation; tests read what they saw.
struct ReceivedMessage
{
    Object* receiver;
    int messageID;
    int data;
};
inline std::vector<ReceivedMessage>& Received()
{
    static std::vector<ReceivedMessage> received;
    return received;
}
inline void RecordMessage(Object* receiver, int messageID, MessageData& data)
{
    Received().push_back(ReceivedMessage{receiver, messageID, (int)data.data});
}

// Renderers forward OnApplicationQuit here, so that tests can act during a broadcast.
inline void (*&QuitHandler())(Object*)
{
    static void (*handler)(Object*) = nullptr;
    return handler;
}
inline void RelayQuit(Object* receiver, int, MessageData&)
{
    if (QuitHandler())
        QuitHandler()(receiver);
}

inline void RegisterStandInHandlers()
{
    AddClassMessageHandler(kClassRenderer, kOnApplicationQuit, &RelayQuit, 0);
    // Renderer handles transform changes and layer changes; its derived classes inherit them.
    AddClassMessageHandler(kClassRenderer, kOnTransformChanged, &RecordMessage, kMessageParamInt);
    AddClassMessageHandler(kClassRenderer, kOnLayersChanged, &RecordMessage, 0);
    AddClassMessageHandler(kClassCamera, kOnTransformChanged, &RecordMessage, 0);
    // A declared parameter type that differs from the message's: the class must not handle the message. (A class
    // whose own implementation never handles this message, so the probe stays the only handler.)
    AddClassMessageHandler(kClassFlareLayer, kOnDidAddComponent, &RecordMessage, 1);
}

// Collects reported errors while alive.
using ErrorCapture = CapturedLog;

// The classes of the object model and the scene layer, as the start-up class list hands them over: what tests of game
// objects, components and transforms need, without the modules above.
inline void RegisterSceneClasses()
{
    RegisterObjectModelClasses();
    AddClassRegistration(kClassTransform, &Transform::RegisterClass, nullptr, nullptr, nullptr);
    AddClassRegistration(kClassBehaviour, &Behaviour::RegisterClass, &Behaviour::InitializeClass, nullptr,
                         &Behaviour::CleanupClass);
    AddClassRegistration(kClassDelayedCallManager, &DelayedCallManager::RegisterClass, nullptr, nullptr, nullptr);
    // The physics module's constant force, which the component rules name, stands in for the module above.
    AddClassRegistration(kClassConstantForce, &DeclareStandInConstantForce, nullptr, nullptr, nullptr);
}

// Starts the object system once per test program: the chosen class list plus the stand-ins, the class table, the
// message registry and the class initialisations.
class ObjectsEnvironment : public ::testing::Environment
{
public:
    explicit ObjectsEnvironment(void (*registerClasses)()) : m_RegisterClasses(registerClasses) {}
    void SetUp() override
    {
        InitializeObjectSystem();
        m_RegisterClasses();
        AddClassRegistration(kClassRenderer, &DeclareStandInClasses, &RegisterStandInHandlers, nullptr, nullptr);
        InitializeClassTable();
        InitializeManagerClassIds();
        InitializeMessageRegistry();
        RunClassStaticInits();
        BuildMessageSupport();
    }

private:
    void (*m_RegisterClasses)();
};

// A new active game object with the named components.
inline GameObject* MakeGameObject(const char* name, std::vector<const char*> components = {"Transform"})
{
    return CreateGameObjectWithComponents(name, true, 0, components);
}

template<class T = StandInComponent>
T* Stand(Component* component)
{
    return static_cast<T*>(component);
}
} // namespace testobjects
