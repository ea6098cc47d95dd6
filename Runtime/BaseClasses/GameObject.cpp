#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Allocator/MemoryManager.h"

#include <cstdio>
#include <string>

#include "Runtime/BaseClasses/AwakeQueue.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
Vexil::ActiveListNode* gActiveLists[2];
const GameObjectHierarchyHooks* gHierarchyHooks = nullptr;
}

void SetGameObjectHierarchyHooks(const GameObjectHierarchyHooks* hooks)
{
    gHierarchyHooks = hooks;
}

const GameObjectHierarchyHooks* GetGameObjectHierarchyHooks()
{
    return gHierarchyHooks;
}

namespace Vexil
{
// ---------------------------------------------------------------------------------------------------------------
// Component

VEXIL_IMPLEMENT_OBJECT(Component)

void Component::Awake(AwakeFromLoadMode mode)
{
    m_GameObject.Get();
}

const char* Component::GetName() const
{
    GameObject* go = m_GameObject.Get();
    return go ? go->GetName() : GetClassName();
}

void Component::SetName(const char* name)
{
    if (GameObject* go = m_GameObject.Get())
        go->SetName(name);
}

bool Component::IsActive() const
{
    GameObject* go = m_GameObject.Get();
    return go != nullptr && IsGameObjectActive(*go);
}

void Component::SendMessageToGameObject(const EngineMessage& message, MessageData& data)
{
    if (GameObject* go = m_GameObject.Get())
        go->SendMessageToComponents(message, data);
}

void Component::CheckConsistency()
{
    GameObject* go = m_GameObject.Get();
    if (go == nullptr || go->GetComponentIndex(this) != -1)
        return;
    char buffer[256];
    std::snprintf(buffer, sizeof(buffer), "CheckConsistency: GameObject does not reference component %s. Fixing.",
                  GetClassName());
    ErrorStringObject(buffer, go->GetInstanceID());
    go->AddComponentInternal(this);
}

// ---------------------------------------------------------------------------------------------------------------
// GameObject

VEXIL_IMPLEMENT_OBJECT(GameObject)

GameObject::GameObject(MemoryLabel label, ObjectCreationMode mode)
    : EditorExtension(label, mode), m_Component(kMemBaseObject), m_Layer(0), m_Tag(0), m_IsActive(0),
      m_ActiveCached(255), m_IsDestroying(0), m_IsActivating(0), m_MessageInterestMask(0)
{
    m_ActiveListNode.owner = this;
}

GameObject::~GameObject()
{
    m_ActiveListNode.Unlink();
    m_Name.Release();
}

void GameObject::InitializeClass()
{
    for (int i = 0; i < 2; ++i)
    {
        if (gActiveLists[i] != nullptr)
            continue;
        gActiveLists[i] = VEXIL_NEW(ActiveListNode, kMemBaseObject)();
        gActiveLists[i]->prev = gActiveLists[i]->next = gActiveLists[i];
    }
}

void GameObject::CleanupClass()
{
    for (int i = 0; i < 2; ++i)
    {
        ActiveListNode* head = gActiveLists[i];
        if (head == nullptr)
            continue;
        while (head->next != head)
            head->next->Unlink();
        VEXIL_DELETE(head, kMemBaseObject);
        gActiveLists[i] = nullptr;
    }
    CleanupMessageRegistry();
}

ActiveListNode* GameObject::GetActiveList(int index)
{
    return (index == 0 || index == 1) ? gActiveLists[index] : nullptr;
}

void GameObject::Reset()
{
    Super::Reset();
    m_Layer = 0;
    m_Tag = 0;
}

void GameObject::SetName(const char* name)
{
    m_Name.Assign(name ? name : "", GetMemoryLabel());
}

void GameObject::SetHideFlags(int flags)
{
    Super::SetHideFlags(flags);
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (Component* component = m_Component[i].component.Get())
            component->SetHideFlags(flags);
}

void GameObject::Awake(AwakeFromLoadMode mode)
{
    UpdateMessageInterest();
    UpdateActiveList();
}

Component* GameObject::FindComponentByClass(int classID) const
{
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (m_Component[i].classID == classID)
            return m_Component[i].component.Get();
    return nullptr;
}

Component* GameObject::FindComponentDerivedFrom(int classID) const
{
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (::IsDerivedFrom(m_Component[i].classID, classID))
            return m_Component[i].component.Get();
    return nullptr;
}

int GameObject::CountDerivedComponents(int classID) const
{
    int count = 0;
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (::IsDerivedFrom(m_Component[i].classID, classID))
            ++count;
    return count;
}

int GameObject::GetComponentIndex(const Component* component) const
{
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (m_Component[i].component.Get() == component)
            return (int)i;
    return -1;
}

void GameObject::AddComponentNoNotify(Component* component)
{
    if (component == nullptr)
        return;
    ComponentPair pair;
    pair.classID = component->GetCachedClassID();
    pair.component = component;
    m_Component.push_back(pair);
    component->SetGameObjectInternal(this);
}

void GameObject::AddComponentInternal(Component* component)
{
    if (component == nullptr)
        return;
    ComponentPair pair;
    pair.classID = component->GetCachedClassID();
    pair.component = component;
    m_Component.push_back(pair);
    component->SetHideFlags(GetHideFlags());
    component->SetGameObjectInternal(this);
    component->Awake(IsActive() ? kActivateAwakeFromLoad : kDefaultAwakeFromLoad);

    MessageData data;
    data.SetPointer(component, kClassComponent);
    SendMessageToComponents(kOnDidAddComponent, data);
    UpdateMessageInterest();
}

void GameObject::RemoveComponentAtIndex(int index)
{
    if (index < 0 || index >= (int)m_Component.size())
        return;
    Component* component = m_Component[index].component.Get();
    m_Component.erase(m_Component.begin() + index);
    if (component != nullptr)
        component->SetGameObjectInternal(nullptr);
    UpdateMessageInterest();
}

void GameObject::UpdateMessageInterest()
{
    const uint32_t oldMask = m_MessageInterestMask;
    m_MessageInterestMask = 0;
    if (m_IsDestroying)
        return;
    uint32_t mask = 0;
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (Component* component = m_Component[i].component.Get())
            mask |= (uint32_t)component->GetMessageInterestMask();
    m_MessageInterestMask = mask;
    if (mask != oldMask)
    {
        for (size_t i = 0; i < m_Component.size(); ++i)
            if (Component* component = m_Component[i].component.Get())
                component->SetMessageInterestMask((int)mask);
    }
}

void GameObject::UpdateActiveList()
{
    m_ActiveListNode.Unlink();
    if (!IsActive())
        return;
    ActiveListNode* head = gActiveLists[m_Tag == 0 ? 1 : 0];
    if (head == nullptr)
        return;
    m_ActiveListNode.prev = head->prev;
    m_ActiveListNode.next = head;
    head->prev->next = &m_ActiveListNode;
    head->prev = &m_ActiveListNode;
}

bool GameObject::IsActive() const
{
    GameObject& self = const_cast<GameObject&>(*this);
    if (m_ActiveCached != 255)
        return m_ActiveCached != 0;
    const bool own = (m_IsActive & 1) && !IsPersistent() && !ExcludedFromActivation();
    self.m_ActiveCached = own ? 1 : 0;
    Component* transform = gHierarchyHooks ? FindComponentByClass(kClassTransform) : nullptr;
    if (transform != nullptr)
    {
        Component* parent = gHierarchyHooks->parent(*transform);
        if (parent != nullptr && self.m_ActiveCached == 1)
        {
            GameObject* parentGO = parent->GetGameObjectPtr();
            self.m_ActiveCached = (parentGO != nullptr && parentGO->IsActive()) ? 1 : 0;
        }
    }
    return m_ActiveCached != 0;
}

void GameObject::Activate()
{
    if (IsActive())
        return;
    m_IsActive = 1;
    ActivateAwakeRecursively(kDefaultDeactivate);
}

void GameObject::Deactivate(DeactivateOperation operation)
{
    if (IsActive())
    {
        m_IsActive = 0;
        ActivateAwakeRecursively(operation);
    }
    else if (m_IsActive)
    {
        m_IsActive = 0;
    }
}

void GameObject::SetActive(bool state)
{
    if (state)
        Activate();
    else
        Deactivate(kDefaultDeactivate);
}

namespace
{
// Without recursion: a hierarchy may be deeper than the stack allows.
void SetActiveFlagRecursively(GameObject& gameObject, bool state)
{
    Component* transform = gHierarchyHooks ? gameObject.FindComponentByClass(kClassTransform) : nullptr;
    if (transform == nullptr)
    {
        gameObject.SetSelfActiveInternal(state);
        return;
    }
    gHierarchyHooks->walk(
        *transform, [](GameObject&, GameObjectWalkState&, void*) { return true; },
        [](GameObject& go, GameObjectWalkState&, void* context) {
            go.SetSelfActiveInternal(*static_cast<bool*>(context));
        },
        &state);
}
} // namespace

void GameObject::SetActiveRecursively(bool state)
{
    if (ExcludedFromActivation())
    {
        std::string text = std::string("Prefab GameObject's can not be made active! (") + GetName() + ")";
        ErrorStringObject(text, GetInstanceID());
        return;
    }
    SetActiveFlagRecursively(*this, state);
    ActivateAwakeRecursively(kDefaultDeactivate);
}

void GameObject::ActivateAwakeRecursively(DeactivateOperation operation)
{
    AwakeQueue queue(kMemTempAlloc);
    ActivateAwakeRecursivelyInternal(operation, queue);
    queue.AwakeAllInActivationOrder(kActivateAwakeFromLoad);
}

// Each game object is marked before its children are visited and does its own work after them. Without recursion:
// a hierarchy may be deeper than the stack allows.
void GameObject::ActivateAwakeRecursivelyInternal(DeactivateOperation operation, AwakeQueue& queue)
{
    Component* transform = gHierarchyHooks ? FindComponentByClass(kClassTransform) : nullptr;
    if (transform == nullptr || transform->GetGameObjectPtr() != this)
    {
        GameObjectWalkState state = GameObjectWalkState();
        if (ActivateEnter(state.changed, state.active))
            ActivateLeave(operation, queue, state.changed, state.active);
        return;
    }
    struct Context
    {
        DeactivateOperation operation;
        AwakeQueue& queue;
    } context = {operation, queue};
    gHierarchyHooks->walk(
        *transform,
        [](GameObject& go, GameObjectWalkState& state, void*) { return go.ActivateEnter(state.changed, state.active); },
        [](GameObject& go, GameObjectWalkState& state, void* context) {
            Context& c = *static_cast<Context*>(context);
            go.ActivateLeave(c.operation, c.queue, state.changed, state.active);
        },
        &context);
}

bool GameObject::ActivateEnter(bool& changed, bool& active)
{
    if (m_IsActivating)
    {
        ErrorStringObject("GameObject is already being activated or deactivated.", GetInstanceID());
        return false;
    }
    m_IsActivating = 1;

    if (m_ActiveCached == 255)
    {
        active = IsActive();
        changed = true;
    }
    else
    {
        const uint8_t old = m_ActiveCached;
        m_ActiveCached = 255;
        active = IsActive();
        changed = (active ? 1 : 0) != old;
    }

    return true;
}

void GameObject::ActivateLeave(DeactivateOperation operation, AwakeQueue& queue, bool changed, bool active)
{
    if (changed)
    {
        for (size_t i = 0; i < m_Component.size(); ++i)
        {
            Component* component = m_Component[i].component.Get();
            if (component == nullptr)
                continue;
            if (active)
            {
                component->SetGameObjectInternal(this);
                queue.Add(*component);
            }
            else
            {
                component->Deactivate(operation);
            }
        }
        if (active)
            UpdateActiveList();
        else
            m_ActiveListNode.Unlink();
    }

    m_IsActivating = 0;
}

void GameObject::TransformParentChanged()
{
    if (m_ActiveCached != 255)
        ActivateAwakeRecursively(kDefaultDeactivate);
}

void GameObject::SetLayer(uint32_t layer)
{
    if (layer >= 32)
    {
        ErrorStringObject("A game object can only be in one layer. The layer needs to be in the range [0...31]",
                          GetInstanceID());
        return;
    }
    m_Layer = layer;
    MessageData data;
    SendMessageToComponents(kOnLayersChanged, data);
}

void GameObject::SetTag(uint16_t tag)
{
    m_Tag = tag;
    UpdateActiveList();
    MessageData data;
    SendMessageToComponents(kOnLayersChanged, data);
}

void GameObject::SendMessageToComponents(const EngineMessage& message, MessageData& data)
{
    if (!IsMessageRegistryCreated() || message.messageID < 0)
        return;
    const MessageHandlerRegistry& registry = GetMessageHandlerRegistry();
    // The length is read again after every delivery: handlers may add or remove components.
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const int classID = m_Component[i].classID;
        if (!registry.HasMessageCallback(classID, message.messageID))
            continue;
        Component* component = m_Component[i].component.Get();
        if (component == nullptr)
            continue;
        if (MessageHandlerFunc handler = registry.GetHandler(classID, message.messageID))
            handler(component, message.messageID, data);
    }
}

bool GameObject::WillHandleMessage(const EngineMessage& message)
{
    if (!IsMessageRegistryCreated() || message.messageID < 0)
        return false;
    const MessageHandlerRegistry& registry = GetMessageHandlerRegistry();
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const int classID = m_Component[i].classID;
        if (!registry.HasMessageCallback(classID, message.messageID))
            continue;
        if (registry.CanHandle(classID, m_Component[i].component.Get(), message.messageID))
            return true;
    }
    return false;
}

void GameObject::PrepareDestroy()
{
    m_IsDestroying = 1;
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (Component* component = m_Component[i].component.Get())
            component->OnDestroying();
}

void GameObject::CheckConsistency()
{
    Super::CheckConsistency();
    char buffer[512];

    // 1. Entries whose objects cannot be loaded.
    for (size_t i = 0; i < m_Component.size();)
    {
        const int id = m_Component[i].component.GetInstanceID();
        if (!IsInstanceIdAlive(id))
        {
            std::snprintf(buffer, sizeof(buffer),
                          "Component %s could not be loaded when loading game object. Cleaning up!",
                          ClassIDToName(m_Component[i].classID));
            ErrorStringObject(buffer, GetInstanceID());
            m_Component.erase(m_Component.begin() + i);
        }
        else
            ++i;
    }

    // 2 and 3. Resolve and check ownership.
    for (size_t i = 0; i < m_Component.size();)
    {
        Component* component = m_Component[i].component.Get();
        if (component == nullptr)
        {
            ErrorStringObject(std::string("Failed to load component (") + ClassIDToName(m_Component[i].classID) +
                                  ")! Removing it!",
                              GetInstanceID());
            m_Component.erase(m_Component.begin() + i);
            continue;
        }
        // A component listed twice would be sent messages and destroyed twice; the stored class tag is checked
        // against the object, as the transform checks below rely on it.
        bool listedBefore = false;
        for (size_t j = 0; j < i && !listedBefore; ++j)
            listedBefore = m_Component[j].component.Get() == component;
        if (listedBefore)
        {
            ErrorStringObject(std::string("Component (") + component->GetClassName() +
                                  ") is listed more than once on the game object. Removing the extra entry!",
                              GetInstanceID());
            m_Component.erase(m_Component.begin() + i);
            continue;
        }
        m_Component[i].classID = component->GetCachedClassID();

        const int ownerID = component->GetGameObjectInstanceID();
        if (ownerID == GetInstanceID())
        {
            ++i;
            continue;
        }
        if (ownerID == 0 || component->GetGameObjectPtr() == nullptr)
        {
            component->SetGameObjectInternal(this);
            ErrorStringObject(std::string("Component (") + component->GetClassName() +
                                  ") has a broken GameObject reference. Fixing!",
                              GetInstanceID());
            ++i;
            continue;
        }
        ErrorStringObject(std::string("Failed to load component (") + component->GetClassName() + ")! Removing it!",
                          GetInstanceID());
        component->SetHideFlags(13);
        m_Component.erase(m_Component.begin() + i);
    }

    // 4. Transforms beyond the first.
    int transforms = 0;
    for (size_t i = 0; i < m_Component.size();)
    {
        if (m_Component[i].classID != kClassTransform)
        {
            ++i;
            continue;
        }
        ++transforms;
        if (transforms == 1)
        {
            ++i;
            continue;
        }
        if (IsPersistent())
        {
            ErrorStringObject("Object has multiple transform components!", GetInstanceID());
            ++i;
            continue;
        }
        Component* extra = m_Component[i].component.Get();
        if (gHierarchyHooks != nullptr)
            gHierarchyHooks->detach(*extra);
        m_Component.erase(m_Component.begin() + i);
        GameObject* orphan =
            gHierarchyHooks ? gHierarchyHooks->createEmptyGameObject("!! ORPHAN TRANSFORM !!") : nullptr;
        if (orphan != nullptr)
            orphan->AddComponentInternal(extra);
        ErrorStringObject("Object has multiple transform components. Created dummy GameObject and added transform to it!",
                          GetInstanceID());
    }

    // 5. A game object always has a Transform.
    if (transforms == 0)
    {
        ErrorStringObject("Transform component could not be found on game object. Adding one!", GetInstanceID());
        if (gHierarchyHooks != nullptr)
            gHierarchyHooks->addTransform(*this);
    }
    UpdateMessageInterest();
}

} // namespace Vexil

bool IsGameObjectActive(GameObject& gameObject)
{
    return gameObject.IsActive();
}

Component* FindComponentByClass(const GameObject& gameObject, int classID)
{
    return gameObject.FindComponentByClass(classID);
}

Component* FindComponentDerivedFrom(const GameObject& gameObject, int classID)
{
    return gameObject.FindComponentDerivedFrom(classID);
}
