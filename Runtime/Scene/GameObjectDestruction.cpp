// Destroying objects at once: components after the checks that keep a game object whole, game objects with their
// hierarchy (children before parents, OnDestroy before anything is freed), and lists of objects.

#include "Runtime/Scene/GameObjectUtility.h"

#include <algorithm>
#include <set>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char* const kDestroyingMultipleTimes =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
const char* const kCannotDestroyActivatingGameObject =
    "Cannot destroy GameObject while it is being activated or deactivated.";

void DestroyComponentImmediate(Component& component, bool skipDependencyCheck)
{
    if (component.GetCachedClassID() == kClassMonoBehaviour && GetComponentScriptHooks() && GetComponentScriptHooks()->isBeingDestroyed &&
        GetComponentScriptHooks()->isBeingDestroyed(&component))
    {
        ErrorString(kDestroyingMultipleTimes);
        return;
    }
    GameObject* go = component.GetGameObjectPtr();
    if (go == nullptr)
    {
        component.OnDestroying();
        DeleteObjectNow(&component);
        return;
    }
    if (IsImmediateDestroyDisallowed())
    {
        ErrorStringObject("Destroying components immediately is not permitted during physics trigger/contact, "
                          "animation event callbacks or OnValidate. You must use Destroy instead.",
                          component.GetInstanceID());
        return;
    }
    if (go->IsDestroying())
    {
        ErrorString(kDestroyingMultipleTimes);
        return;
    }
    if (go->IsActivating())
    {
        ErrorStringObject("Cannot destroy Component while GameObject is being activated or deactivated.",
                          go->GetInstanceID());
        return;
    }
    if (!skipDependencyCheck)
    {
        std::string error;
        if (!CanRemoveComponent(component, &error))
        {
            ErrorStringObject(error, component.GetInstanceID());
            return;
        }
    }

    const int instanceID = component.GetInstanceID();
    if (IsGameObjectActive(*go))
        component.Deactivate(kWillDestroySingleComponentDeactivate);
    if (FindLoadedObject(instanceID) != &component)
        return;
    component.OnDestroying();
    if (FindLoadedObject(instanceID) != &component)
        return;
    go = component.GetGameObjectPtr();
    if (go != nullptr)
    {
        const int index = go->GetComponentIndex(&component);
        if (index == -1)
            ErrorString("Component Removing internal failure");
        else
            go->RemoveComponentAtIndex(index);
    }
    DeleteObjectNow(&component);
}

// The hierarchy walks below run without recursion (Transform::WalkHierarchy): a hierarchy may be deeper than the
// stack allows. A transform without a game object ends its branch.
struct NoWalkState
{
};

int WillDestroyPass(GameObject& root)
{
    int count = 0;
    auto enter = [&count](GameObject& go) {
        if (go.IsActivating())
        {
            ErrorStringObject(kCannotDestroyActivatingGameObject, go.GetInstanceID());
            return false;
        }
        go.PrepareDestroy();
        count += go.GetComponentCount() + 1;
        return true;
    };
    Transform* transform = root.QueryTransform();
    if (transform == nullptr)
    {
        enter(root);
        return count;
    }
    Transform::WalkHierarchy<NoWalkState>(
        *transform,
        [&](Transform& t, NoWalkState&) {
            GameObject* go = t.GetGameObjectPtr();
            return go != nullptr && enter(*go);
        },
        [](Transform&, NoWalkState&) {});
    return count;
}

void AppendForDestruction(std::vector<Object*>& list, Object* object)
{
    if (object == nullptr)
        return;
    if (object->IsPersistent())
    {
        const PersistentManagerHooks* hooks = GetPersistentManagerHooks();
        if (hooks && hooks->makeObjectUnpersistent)
            hooks->makeObjectUnpersistent(object->GetInstanceID(), 1);
    }
    list.push_back(object);
}

void AppendGameObjectForDestruction(GameObject& go, std::vector<Object*>& list)
{
    for (int i = 0; i < go.GetComponentCount(); ++i)
        AppendForDestruction(list, go.GetComponentPtrAtIndex(i));
    AppendForDestruction(list, &go);
}

// Children come before their parents in the list.
void CollectForDestruction(GameObject& root, std::vector<Object*>& list)
{
    Transform* transform = root.QueryTransform();
    if (transform == nullptr)
    {
        AppendGameObjectForDestruction(root, list);
        return;
    }
    Transform::WalkHierarchy<NoWalkState>(
        *transform,
        [&root](Transform& t, NoWalkState&) {
            GameObject* go = t.GetGameObjectPtr();
            if (go == nullptr)
                return false;
            if (go != &root && go->IsActivating())
            {
                // The child survives: it leaves the hierarchy completely, so that it keeps no parent that is
                // about to be freed.
                t.RemoveFromParent();
                t.GetParentInternal() = nullptr;
                ErrorStringObject(kCannotDestroyActivatingGameObject, go->GetInstanceID());
                return false;
            }
            return true;
        },
        [&list](Transform& t, NoWalkState&) { AppendGameObjectForDestruction(*t.GetGameObjectPtr(), list); });
}
} // namespace

void DestroyObjectImmediate(Object* object, bool skipDependencyCheck)
{
    if (object == nullptr)
        return;
    if (Component* component = dynamic_pptr_cast<Component>(object))
    {
        DestroyComponentImmediate(*component, skipDependencyCheck);
        return;
    }
    GameObject* go = dynamic_pptr_cast<GameObject>(object);
    if (go == nullptr)
    {
        if (object->IsDerivedFrom(kClassAssetBundle))
        {
            ErrorStringObject("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to "
                              "destroy an asset bundle.",
                              object->GetInstanceID());
            return;
        }
        DeleteObjectNow(object);
        return;
    }
    if (IsImmediateDestroyDisallowed())
    {
        ErrorStringObject("Destroying GameObjects immediately is not permitted during physics trigger/contact, "
                          "animation event callbacks or OnValidate. You must use Destroy instead.",
                          go->GetInstanceID());
        return;
    }
    if (go->IsDestroying())
    {
        ErrorString(kDestroyingMultipleTimes);
        return;
    }
    Transform* transform = go->QueryTransform();
    Transform* parent = transform ? transform->GetParent() : nullptr;
    GameObject* parentGO = parent ? parent->GetGameObjectPtr() : nullptr;
    if (go->IsActivating() || (parentGO && parentGO->IsActivating()))
    {
        ErrorStringObject(kCannotDestroyActivatingGameObject, go->GetInstanceID());
        return;
    }
    DestroyGameObjectHierarchy(*go);
}

void DestroyGameObjectHierarchy(GameObject& gameObject)
{
    gameObject.Deactivate(kWillDestroyGameObjectDeactivate);
    const int count = WillDestroyPass(gameObject);
    if (Transform* transform = gameObject.QueryTransform())
    {
        transform->RemoveFromParent();
        transform->GetParentInternal() = nullptr;
    }
    std::vector<Object*> list;
    list.reserve(count);
    CollectForDestruction(gameObject, list);
    DestroyObjectList(list);
}

void DestroyObjectList(std::vector<Object*>& list)
{
    LockObjectCreation();
    for (Object* object : list)
    {
        if (object == nullptr)
            continue;
        UnregisterObject(object);
        DeleteObjectMemory(object);
    }
    UnlockObjectCreation();
    list.clear();
    list.shrink_to_fit();
}

void DestroyObjectsByInstanceId(const int* ids, int count)
{
    if (ids == nullptr || count <= 0)
        return;
    std::vector<Object*> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.push_back(FindLoadedObject(ids[i]));
    DestroyObjectList(list);
}
