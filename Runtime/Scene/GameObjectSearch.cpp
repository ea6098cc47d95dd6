// Searches among game objects and components: by tag, the main camera, in parents and children, by script or class;
// and the text that names an object in messages.

#include "Runtime/Scene/GameObjectUtility.h"

#include <algorithm>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/LogAssert.h"

GameObject* FindGameObjectWithTag(int tag)
{
    GameObject* result = nullptr;
    ActiveListNode* head = GameObject::GetActiveList(0);
    if (head == nullptr)
        return nullptr;
    for (ActiveListNode* node = head->next; node != head; node = node->next)
        if (node->owner->GetTag() == tag)
        {
            result = node->owner;
            break;
        }
    return result;
}

void FindGameObjectsWithTag(int tag, std::vector<GameObject*>& out)
{
    ActiveListNode* head = GameObject::GetActiveList(0);
    if (head == nullptr)
        return;
    for (ActiveListNode* node = head->next; node != head; node = node->next)
        if (node->owner->GetTag() == tag)
            out.push_back(node->owner);
}

GameObject* FindMainCamera()
{
    const int kMainCameraTag = 5;
    ActiveListNode* head = GameObject::GetActiveList(0);
    if (head == nullptr)
        return nullptr;
    for (ActiveListNode* node = head->next; node != head; node = node->next)
    {
        GameObject* go = node->owner;
        if (go->GetTag() != kMainCameraTag)
            continue;
        Behaviour* camera = static_cast<Behaviour*>(go->FindComponentByClass(kClassCamera));
        if (camera != nullptr && camera->GetEnabled())
            return go;
    }
    return nullptr;
}

Component* FindComponentInParents(GameObject& gameObject, int classID)
{
    for (Transform* walk = gameObject.QueryTransform(); walk != nullptr; walk = walk->GetParent())
    {
        GameObject* go = walk->GetGameObjectPtr();
        if (go == nullptr)
            continue;
        if (Component* component = go->FindComponentByClass(classID))
            return component;
    }
    return nullptr;
}

Component* FindComponentOfScriptOrClass(GameObject& gameObject, int classID, Object* script)
{
    if (classID != kClassMonoBehaviour)
        return gameObject.FindComponentDerivedFrom(classID);
    if (script == nullptr || GetComponentScriptHooks() == nullptr || GetComponentScriptHooks()->scriptClass == nullptr ||
        GetComponentScriptHooks()->componentScriptClass == nullptr || GetComponentScriptHooks()->classIsSubclassOf == nullptr)
        return nullptr;
    void* scriptClass = GetComponentScriptHooks()->scriptClass(script);
    if (scriptClass == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != kClassMonoBehaviour)
            continue;
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        void* klass = component ? GetComponentScriptHooks()->componentScriptClass(component) : nullptr;
        if (klass != nullptr && GetComponentScriptHooks()->classIsSubclassOf(klass, scriptClass))
            return component;
    }
    return nullptr;
}

void CollectComponentsInChildren(GameObject& gameObject, bool includeInactive, int classID,
                                 std::vector<Component*>& out)
{
    auto collect = [&](GameObject& go) {
        if (includeInactive || IsGameObjectActive(go))
        {
            for (int i = 0; i < go.GetComponentCount(); ++i)
                if (IsDerivedFrom(go.GetComponentClassIDAtIndex(i), classID))
                    if (Component* component = go.GetComponentPtrAtIndex(i))
                        out.push_back(component);
        }
    };
    Transform* transform = gameObject.QueryTransform();
    if (transform == nullptr)
    {
        collect(gameObject);
        return;
    }
    // Without recursion: a hierarchy may be deeper than the stack allows.
    struct NoState
    {
    };
    Transform::WalkHierarchy<NoState>(
        *transform,
        [&](Transform& t, NoState&) {
            GameObject* go = t.GetGameObjectPtr();
            if (go == nullptr)
                return false;
            collect(*go);
            return true;
        },
        [](Transform&, NoState&) {});
}

std::string ObjectToString(Object* object)
{
    if (object == nullptr)
        return "null";
    std::string type;
    Component* component = dynamic_pptr_cast<Component>(object);
    if (component != nullptr && object->GetCachedClassID() == kClassMonoBehaviour && GetComponentScriptHooks() &&
        GetComponentScriptHooks()->componentScriptClass && GetComponentScriptHooks()->scriptClassName)
    {
        const char* name = GetComponentScriptHooks()->scriptClassName(GetComponentScriptHooks()->componentScriptClass(component));
        type = name ? name : "";
    }
    else
        type = std::string("VexilEngine.") + object->GetClassName();
    return std::string(object->GetName()) + " (" + type + ")";
}
