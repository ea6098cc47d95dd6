#include "Runtime/Mono/ScriptObjectServices.h"
#include "Runtime/Mono/MonoHeaders.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingRegistry.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <vector>

namespace
{
    void DestroyDelayed(Object* object, void*)
    {
        DestroyObjectImmediate(object);
    }

    void DisableBehaviours(GameObject& gameObject)
    {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            if (Behaviour* behaviour = dynamic_pptr_cast<Behaviour>(gameObject.GetComponentPtrAtIndex(i)))
                behaviour->SetEnabled(false);
    }
}

void DestroyFromScript(int instanceID, float delay)
{
    if (!IsPlayMode())
    {
        ErrorString("Destroy may not be called from edit mode! Use DestroyImmediate instead.\nAlso think twice if you "
                    "really want to destroy something in edit mode. Since this will destroy objects permanently.");
        return;
    }
    Object* object = ResolveObjectPPtr(instanceID);
    if (object == nullptr)
        return;
    if (delay <= 0.0f)
    {
        if (Behaviour* behaviour = dynamic_pptr_cast<Behaviour>(object))
            behaviour->SetEnabled(false);
        else if (GameObject* gameObject = dynamic_pptr_cast<GameObject>(object))
        {
            DisableBehaviours(*gameObject);
            if (Transform* transform = gameObject->QueryTransform())
            {
                for (int i = 0; i < transform->GetChildrenCount(); ++i)
                    if (Transform* child = transform->GetChildPtr(i))
                        if (GameObject* childObject = child->GetGameObjectPtr())
                            DisableBehaviours(*childObject);
            }
        }
    }
    ScheduleDelayedCall(&DestroyDelayed, PPtr<Object>(object), delay, nullptr, 0.0f, nullptr,
                        kDelayedCallFixedStep | kDelayedCallAfterUpdate);
}

MonoScript* FindScriptForScriptableObject(ScriptingClassPtr klass)
{
    if (klass == nullptr)
    {
        ErrorString("Instance couldn't be created because type was null.");
        return nullptr;
    }
    const char* name = GetScriptingClassName(klass);
    MonoScript* script = FindScriptByClass(klass);
    if (script == nullptr)
    {
        ErrorString(FormatToString("Instance of %s couldn't be created because there is no script with that name.",
                                   name));
        return nullptr;
    }
    const int status = script->GetClassStatus();
    if (status == kScriptStatusScriptableObject || status == kScriptStatusValid)
    {
        if (script->GetClass() != nullptr)
            return script;
        ErrorString(FormatToString("Instance of %s couldn't be created. All script needs to successfully compile first!",
                                   name));
        return nullptr;
    }
    ErrorString(FormatToString(
        "Instance of %s couldn't be created. The the script class needs to derive from ScriptableObject.", name));
    return nullptr;
}

void CreateScriptableObjectNative(ScriptingObjectPtr object)
{
    if (object == nullptr || GetScriptingObjectInstanceId(object) != 0)
        return;
    ScriptingClassPtr klass = GetScriptingObjectClass(object);
    const char* ns = GetScriptingClassNamespace(klass);
    const char* name = GetScriptingClassName(klass);
    WarningString(FormatToString("%s%s%s must be instantiated using the ScriptableObject.CreateInstance method instead "
                                 "of new %s.",
                                 ns, (ns && *ns) ? "." : "", name, name));
    MonoScript* script = FindScriptForScriptableObject(klass);
    if (script == nullptr)
        return;
    MonoBehaviour* behaviour = CreateObjectFromCode<MonoBehaviour>();
    if (behaviour == nullptr)
        return;
    behaviour->SetScript(script, object);
    behaviour->ResetAndAwakeNew();
}

ScriptingArrayPtr FindAllObjectsOfType(ScriptingObjectPtr systemType, int mode)
{
    if (!ScriptingManagerExists())
        return nullptr;
    ScriptingManager& manager = GetScriptingManager();
    ScriptingClassPtr klass = GetScriptingClassForSystemType(systemType, manager.GetScriptingTypeRegistry());
    if (klass == nullptr)
    {
        ErrorString("FindAllObjectsOfType: Invalid Type");
        return nullptr;
    }
    const int classID = GetEngineClassIDForScriptingClass(klass);
    if (classID == -1)
    {
        ErrorString(FormatToString("FindAllObjectsOfType: The type has to be derived from VexilEngine.Object. Type is "
                                   "%s.",
                                   GetScriptingClassName(klass)));
        return nullptr;
    }
    std::vector<int> ids;
    Object::FindAllDerivedObjects(classID, &ids, false);
    std::sort(ids.begin(), ids.end());
    std::vector<ScriptingObjectPtr> found;
    found.reserve(ids.size());
    for (int id : ids)
    {
        Object* object = FindLoadedObject(id);
        if (object == nullptr)
            continue;
        if ((object->GetHideFlags() & 4) && mode != kFindIncludingHidden)
            continue;
        if (mode == kFindSceneObjects)
        {
            if (object->IsPersistent())
                continue;
            if (GameObject* gameObject = dynamic_pptr_cast<GameObject>(object))
            {
                if (!IsGameObjectActive(*gameObject))
                    continue;
            }
            else if (Component* component = dynamic_pptr_cast<Component>(object))
            {
                MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(object);
                const bool scriptable =
                    behaviour != nullptr && behaviour->GetScriptStatus() == kScriptStatusScriptableObject;
                if (!scriptable)
                {
                    GameObject* owner = component->GetGameObjectPtr();
                    if (owner == nullptr || !IsGameObjectActive(*owner))
                        continue;
                }
            }
        }
        ScriptingObjectPtr wrapper = GetScriptingWrapper(object);
        if (wrapper == nullptr)
            continue;
        const int objectClass = object->GetCachedClassID();
        if (IsDerivedFrom(objectClass, kClassMonoBehaviour) || IsDerivedFrom(objectClass, kClassCubemap))
            if (!ScriptingClassIsSubclassOf(GetScriptingObjectClass(wrapper), klass))
                continue;
        found.push_back(wrapper);
    }
    ScriptingArrayPtr array = mono_array_new(mono_domain_get(), klass, found.size());
    for (size_t i = 0; i < found.size(); ++i)
        SetScriptingArrayObjectElement(array, i, found[i]);
    return array;
}

bool SendMessageToGameObject(GameObject& gameObject, const char* name, ScriptingObjectPtr argument)
{
    if (!IsGameObjectActive(gameObject))
        return false;
    const int id = gameObject.GetInstanceID();
    bool received = false;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != kClassMonoBehaviour)
            continue;
        MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(gameObject.GetComponentPtrAtIndex(i));
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
            continue;
        ScriptingMethodPtr method = behaviour->FindMethodByName(name);
        if (method == nullptr)
            continue;
        CallMethodOrStartCoroutine(*behaviour, method, argument);
        received = true;
        if (FindLoadedObject(id) != &gameObject)
            return true;
    }
    return received;
}

bool SendMessageToAncestors(GameObject& gameObject, const char* name, ScriptingObjectPtr argument)
{
    bool received = SendMessageToGameObject(gameObject, name, argument);
    Transform* transform = gameObject.QueryTransform();
    for (Transform* parent = transform ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
    {
        if (GameObject* owner = parent->GetGameObjectPtr())
            received |= SendMessageToGameObject(*owner, name, argument);
    }
    return received;
}

bool SendMessageToDescendants(GameObject& gameObject, const char* name, ScriptingObjectPtr argument)
{
    const int id = gameObject.GetInstanceID();
    bool received = SendMessageToGameObject(gameObject, name, argument);
    if (FindLoadedObject(id) != &gameObject)
        return received;
    Transform* transform = gameObject.QueryTransform();
    if (transform == nullptr)
        return received;
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
    {
        Transform* child = transform->GetChildPtr(i);
        if (child != nullptr && child->GetGameObjectPtr() != nullptr)
            received |= SendMessageToDescendants(*child->GetGameObjectPtr(), name, argument);
    }
    return received;
}
