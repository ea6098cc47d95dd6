#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ConstantString.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Allocator/dynamic_array.h"

class Transform;
class AwakeQueue;

namespace Vexil
{
class GameObject;
class Component;

// A link into one of the two active game-object lists (circular, with a sentinel).
struct ActiveListNode
{
    ActiveListNode* prev = nullptr;
    ActiveListNode* next = nullptr;
    GameObject* owner = nullptr;

    bool IsInList() const { return next != nullptr; }
    void Unlink()
    {
        if (next == nullptr)
            return;
        prev->next = next;
        next->prev = prev;
        prev = next = nullptr;
    }
};

// Bits of the message interest mask.
enum MessageInterest
{
    kInterestCollisionStay = 0x001,
    kInterestCollisionEnterExit = 0x002,
    kInterestTransformChanged = 0x008,
    kInterestWillRenderObject = 0x010,
    kInterestVelocityChange = 0x020,
    kInterestAnimatorMove = 0x040,
    kInterestAnimatorIK = 0x080,
    kInterestCollision2D = 0x100
};

// The base of every component: an object attached to exactly one game object.
class Component : public EditorExtension
{
    VEXIL_DECLARE_OBJECT(Component, EditorExtension, kClassComponent)
public:
    Component(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    ~Component() override {}

    void Awake(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    // The game object's name; a detached component answers its class name.
    const char* GetName() const override;
    // Renames the game object; a detached component ignores it.
    void SetName(const char* name) override;

    virtual int GetMessageInterestMask() { return 0; }
    virtual void SetMessageInterestMask(int mask) {}
    virtual void OnDestroying() {}
    virtual void Deactivate(DeactivateOperation operation) {}

    DECLARE_OBJECT_SERIALIZE()

    GameObject* GetGameObjectPtr() const { return m_GameObject.Get(); }
    GameObject& GetGameObject() const { return *m_GameObject.Get(); }
    int GetGameObjectInstanceID() const { return m_GameObject.GetInstanceID(); }
    void SetGameObjectInternal(GameObject* gameObject) { m_GameObject = gameObject; }
    void SetGameObjectInstanceIDInternal(int instanceID) { m_GameObject.SetInstanceID(instanceID); }
    // True when the component has a game object that is active in the hierarchy.
    bool IsActive() const;

    // The first component of the game object that derives from T (null when detached or none).
    template<class T>
    T* QueryComponent() const;
    Transform* QueryTransform() const;
    Transform& GetTransform() const { return *QueryTransform(); }

    // Sends to all components of this component's game object; nothing when detached.
    void SendMessageToGameObject(const EngineMessage& message, MessageData& data);

private:
    TaggedObjectRef<GameObject> m_GameObject;
};

class GameObject : public EditorExtension
{
    VEXIL_DECLARE_OBJECT(GameObject, EditorExtension, kClassGameObject)
public:
    struct ComponentPair
    {
        int classID;
        TaggedObjectRef<Component> component;
    };
    typedef dynamic_array<ComponentPair> Container;

    GameObject(MemoryLabel label, ObjectCreationMode mode);
    ~GameObject() override;

    void Awake(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    const char* GetName() const override { return m_Name.Text(); }
    void SetName(const char* name) override;
    void SetHideFlags(int flags) override;

    DECLARE_OBJECT_SERIALIZE()

    // Component list.
    int GetComponentCount() const { return (int)m_Component.size(); }
    Component& GetComponentAtIndex(int index) const { return *m_Component[index].component.Get(); }
    Component* GetComponentPtrAtIndex(int index) const { return m_Component[index].component.Get(); }
    int GetComponentClassIDAtIndex(int index) const { return m_Component[index].classID; }
    Container& GetComponentContainerInternal() { return m_Component; }
    Component* FindComponentByClass(int classID) const;
    Component* FindComponentDerivedFrom(int classID) const;
    int CountDerivedComponents(int classID) const;
    int GetComponentIndex(const Component* component) const;
    void AddComponentInternal(Component* component);
    void AddComponentNoNotify(Component* component);
    void RemoveComponentAtIndex(int index);

    template<class T>
    T* QueryComponent() const
    {
        return static_cast<T*>(FindComponentDerivedFrom(T::kClassID));
    }
    template<class T>
    T& GetComponent() const
    {
        return *QueryComponent<T>();
    }
    Transform* QueryTransform() const;
    Transform& GetTransform() const { return *QueryTransform(); }

    // Activation.
    bool IsActive() const;
    bool IsSelfActive() const { return (m_IsActive & 1) != 0; }
    void Activate();
    void Deactivate(DeactivateOperation operation);
    void SetActive(bool state);
    void SetActiveRecursively(bool state);
    void ActivateAwakeRecursively(DeactivateOperation operation = kDefaultDeactivate);
    void TransformParentChanged();
    // Sets the own flag without any pass (loading and tests).
    void SetSelfActiveInternal(bool active) { m_IsActive = active ? 1 : 0; }

    // Layer, tag, messages.
    uint32_t GetLayer() const { return m_Layer; }
    uint32_t GetLayerMask() const { return 1u << m_Layer; }
    void SetLayer(uint32_t layer);
    uint16_t GetTag() const { return m_Tag; }
    void SetTag(uint16_t tag);
    uint32_t GetMessageInterestMask() const { return m_MessageInterestMask; }
    bool WantsMessage(uint32_t interest) const { return (m_MessageInterestMask & interest) != 0; }
    void UpdateMessageInterest();
    void UpdateActiveList();
    void SendMessageToComponents(const EngineMessage& message, MessageData& data);
    bool WillHandleMessage(const EngineMessage& message);

    // Destruction.
    void PrepareDestroy();
    bool IsDestroying() const { return m_IsDestroying != 0; }
    bool IsActivating() const { return m_IsActivating != 0; }
    uint8_t GetActiveCached() const { return m_ActiveCached; }

    ActiveListNode& GetActiveListNode() { return m_ActiveListNode; }

    // Active lists: 0 holds the tagged active game objects, 1 the untagged, each in linking order.
    static void InitializeClass();
    static void CleanupClass();
    static ActiveListNode* GetActiveList(int index);
    // Visits the game objects of one active list in order.
    template<class F>
    static void ForEachActive(int list, F&& f)
    {
        ActiveListNode* head = GetActiveList(list);
        if (head == nullptr)
            return;
        for (ActiveListNode* node = head->next; node != head;)
        {
            ActiveListNode* next = node->next;
            f(*node->owner);
            node = next;
        }
    }

private:
    void ActivateAwakeRecursivelyInternal(DeactivateOperation operation, ::AwakeQueue& queue);
    bool ActivateEnter(bool& changed, bool& active);
    void ActivateLeave(DeactivateOperation operation, ::AwakeQueue& queue, bool changed, bool active);

    Container m_Component;
    uint32_t m_Layer;
    uint16_t m_Tag;
    uint8_t m_IsActive;
    uint8_t m_ActiveCached;
    uint8_t m_IsDestroying;
    uint8_t m_IsActivating;
    uint32_t m_MessageInterestMask;
    ConstantString m_Name;
    ActiveListNode m_ActiveListNode;
};

template<class T>
T* Component::QueryComponent() const
{
    GameObject* go = GetGameObjectPtr();
    return go ? go->QueryComponent<T>() : nullptr;
}

} // namespace Vexil

using Vexil::ActiveListNode;
using Vexil::Component;
using Vexil::GameObject;

// Whether the game object is active in the hierarchy (cached).
bool IsGameObjectActive(GameObject& gameObject);
inline bool IsGameObjectActive(const GameObject& gameObject)
{
    return IsGameObjectActive(const_cast<GameObject&>(gameObject));
}

Component* FindComponentByClass(const GameObject& gameObject, int classID);
Component* FindComponentDerivedFrom(const GameObject& gameObject, int classID);

// What game objects need of the transform hierarchy, which the scene module above the object model owns. The scene
// module installs the table when its transform class is linked; without it (programs that link no scene) a game
// object behaves as a root without children. Transforms travel as their Component base.
struct GameObjectWalkState
{
    bool changed;
    bool active;
};
struct GameObjectHierarchyHooks
{
    // The parent transform of a transform; null for a root.
    Component* (*parent)(Component& transform);
    // Walks the hierarchy below (and including) the transform, parents first, without recursion. For each transform
    // with a game object, enter(gameObject, state, context) runs first and returns whether to go below it; if so,
    // leave(gameObject, state, context) runs once its descendants are done, with the state enter left. A transform
    // without a game object is skipped with its descendants.
    void (*walk)(Component& transform, bool (*enter)(GameObject&, GameObjectWalkState&, void*),
                 void (*leave)(GameObject&, GameObjectWalkState&, void*), void* context);
    // Takes the transform out of its parent's children, keeping its world position.
    void (*detach)(Component& transform);
    // Creates an active game object with the name and no components; null when it could not be made.
    GameObject* (*createEmptyGameObject)(const char* name);
    // Adds a new transform to a game object that has none.
    void (*addTransform)(GameObject& gameObject);
};
void SetGameObjectHierarchyHooks(const GameObjectHierarchyHooks* hooks);
const GameObjectHierarchyHooks* GetGameObjectHierarchyHooks();
