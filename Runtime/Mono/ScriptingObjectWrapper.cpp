#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/MonoHeaders.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
    uint32_t CreatePinnedHandle(void* managedObject)
    {
        return ScriptingGCHandleNew(static_cast<ScriptingObjectPtr>(managedObject));
    }

    void FreeHandle(uint32_t handle)
    {
        ScriptingGCHandleFree(handle);
    }

    void SetNativePointer(void* managedObject, void* nativeObject)
    {
        SetScriptingObjectCachedPtr(static_cast<ScriptingObjectPtr>(managedObject), nativeObject);
    }

    const ScriptingWrapperHooks kWrapperHooks = {&CreatePinnedHandle, &FreeHandle, &SetNativePointer};

    // The three common component classes are matched exactly; the others through the derived-class matrix.
    bool ComponentClassMatches(int entryClassID, int wantedClassID)
    {
        if (wantedClassID == kClassTransform || wantedClassID == kClassAnimation || wantedClassID == kClassCamera)
            return entryClassID == wantedClassID;
        return IsDerivedFrom(entryClassID, wantedClassID);
    }

    // The managed class of a script behaviour's instance (null without one).
    ScriptingClassPtr ScriptInstanceClass(Component* component)
    {
        if (component == nullptr)
            return nullptr;
        return GetScriptingObjectClass(static_cast<ScriptingObjectPtr>(component->GetManagedWrapper()));
    }

    bool IsScriptComponentOf(Component* component, ScriptingClassPtr klass)
    {
        ScriptingClassPtr instanceClass = ScriptInstanceClass(component);
        return instanceClass != nullptr && ScriptingClassIsSubclassOf(instanceClass, klass);
    }

    // Engine class ID of a managed class, or -1 for a script class.
    int EngineClassIDOf(ScriptingClassPtr klass)
    {
        return ScriptingManagerExists() ? GetScriptingManager().ScriptingClassToClassID(klass) : -1;
    }

    void CollectOwn(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass, bool includeInactive,
                    std::vector<Component*>& out)
    {
        if (!includeInactive && !IsGameObjectActive(gameObject))
            return;
        GameObject::Container& entries = gameObject.GetComponentContainerInternal();
        for (size_t i = 0; i < entries.size(); ++i)
        {
            if (classID != -1)
            {
                if (ComponentClassMatches(entries[i].classID, classID))
                {
                    if (Component* component = entries[i].component.Get())
                        out.push_back(component);
                }
            }
            else if (entries[i].classID == kClassMonoBehaviour)
            {
                Component* component = entries[i].component.Get();
                if (IsScriptComponentOf(component, scriptClass))
                    out.push_back(component);
            }
        }
    }

    void CollectRecursive(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass, bool includeInactive,
                          std::vector<Component*>& out)
    {
        CollectOwn(gameObject, classID, scriptClass, includeInactive, out);
        Transform* transform = gameObject.QueryTransform();
        if (transform == nullptr)
            return;
        for (int i = 0; i < transform->GetChildrenCount(); ++i)
        {
            Transform* child = transform->GetChildPtr(i);
            if (child != nullptr && child->GetGameObjectPtr() != nullptr)
                CollectRecursive(*child->GetGameObjectPtr(), classID, scriptClass, includeInactive, out);
        }
    }

    // Scripts are found by their class name in the loaded assemblies ("Name" or "Namespace.Name").
    ScriptingClassPtr FindScriptClassByName(const char* name)
    {
        MonoManager* manager = GetMonoManagerPtr();
        if (manager == nullptr || name == nullptr)
            return nullptr;
        std::string full = name;
        size_t dot = full.find_last_of('.');
        std::string ns = dot == std::string::npos ? std::string() : full.substr(0, dot);
        std::string shortName = dot == std::string::npos ? full : full.substr(dot + 1);
        for (size_t i = 0; i < manager->GetScriptImageCount(); ++i)
        {
            if (ScriptingImagePtr image = manager->GetScriptImage(i))
            {
                if (ScriptingClassPtr klass = mono_class_from_name(image, ns.c_str(), shortName.c_str()))
                    return klass;
            }
        }
        return nullptr;
    }
}

void InstallScriptingWrapperHooks()
{
    SetScriptingWrapperHooks(&kWrapperHooks);
}

ScriptingObjectPtr GetScriptingWrapper(Object* object)
{
    if (object == nullptr)
        return nullptr;
    if (void* existing = object->GetManagedWrapper())
        return static_cast<ScriptingObjectPtr>(existing);
    int classID = object->GetCachedClassID();
    if (classID == kClassMonoBehaviour)
        return nullptr;  // a behaviour without a script instance has no wrapper
    ScriptingObjectPtr wrapper = CreateScriptingObjectForClassID(classID);
    if (wrapper == nullptr)
        return nullptr;
    return BindScriptingWrapper(wrapper, object);
}

ScriptingObjectPtr BindScriptingWrapper(ScriptingObjectPtr wrapper, Object* object)
{
    if (wrapper == nullptr || object == nullptr)
        return nullptr;
    // The wrapper's fields are written below: only an engine object has them.
    ScriptingClassPtr engineObject =
        ScriptingManagerExists() ? GetScriptingManager().GetCommonClasses().engineObject : nullptr;
    if (engineObject == nullptr || !ScriptingClassIsSubclassOf(GetScriptingObjectClass(wrapper), engineObject))
    {
        ErrorString("A managed object that is not a VexilEngine.Object cannot wrap an engine object");
        return nullptr;
    }
    LockObjectCreation();
    ScriptingObjectPtr bound = static_cast<ScriptingObjectPtr>(object->GetManagedWrapper());
    if (bound == nullptr)
    {
        SetScriptingObjectCachedPtr(wrapper, object);
        SetScriptingObjectInstanceId(wrapper, object->GetInstanceID());
        object->SetManagedWrapper(wrapper);
        bound = wrapper;
    }
    UnlockObjectCreation();
    return bound;
}

ScriptingObjectPtr GetScriptingWrapperForInstanceID(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    return GetScriptingWrapper(ResolveObjectPPtr(instanceID));
}

void* GetScriptingHandleWrapperPtr(ScriptingObjectPtr object)
{
    if (object == nullptr)
        return nullptr;
    void* pointer;
    memcpy(&pointer, reinterpret_cast<char*>(object) + GetScriptingObjectLayout().instanceIdOffset, sizeof(pointer));
    return pointer;
}

void SetScriptingHandleWrapperPtr(ScriptingObjectPtr object, void* pointer)
{
    if (object != nullptr)
        memcpy(reinterpret_cast<char*>(object) + GetScriptingObjectLayout().instanceIdOffset, &pointer, sizeof(pointer));
}

ScriptingObjectPtr GetTrackedRecordWrapper(TrackedRecord* record, ScriptingClassPtr klass)
{
    if (record == nullptr)
        return nullptr;
    if (record->managedHandle != 0)
    {
        if (ScriptingObjectPtr target = ScriptingGCHandleGetTarget(record->managedHandle))
            return target;
        ScriptingGCHandleFree(record->managedHandle);
        record->managedHandle = 0;
    }
    ScriptingObjectPtr instance = CreateScriptingObject(klass);
    if (instance == nullptr)
        return nullptr;
    record->managedHandle = ScriptingGCHandleNew(instance);
    SetScriptingHandleWrapperPtr(instance, record);
    return instance;
}

bool IsScriptingObjectAlive(ScriptingObjectPtr object)
{
    if (object == nullptr)
        return false;
    if (GetScriptingObjectCachedPtr(object) != nullptr)
        return true;
    Object* native = ResolveObjectPPtr(GetScriptingObjectInstanceId(object));
    return native != nullptr && native->GetCachedClassID() != kClassMonoBehaviour;
}

bool CompareScriptingObjects(ScriptingObjectPtr lhs, ScriptingObjectPtr rhs)
{
    bool lhsDead = lhs == nullptr || !IsScriptingObjectAlive(lhs);
    bool rhsAlive = rhs != nullptr && IsScriptingObjectAlive(rhs);
    if (rhs == nullptr)
        return lhsDead;
    if (lhsDead || !rhsAlive)
        return lhsDead && !rhsAlive;
    return GetScriptingObjectInstanceId(lhs) == GetScriptingObjectInstanceId(rhs);
}

Component* FindComponentOfClassID(GameObject& gameObject, bool includeInactive, int classID)
{
    if (!includeInactive && !IsGameObjectActive(gameObject))
        return nullptr;
    GameObject::Container& entries = gameObject.GetComponentContainerInternal();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (ComponentClassMatches(entries[i].classID, classID))
            return entries[i].component.Get();
    }
    return nullptr;
}

Component* FindComponentOfScriptClass(GameObject& gameObject, bool includeInactive, ScriptingClassPtr klass)
{
    if (klass == nullptr || (!includeInactive && !IsGameObjectActive(gameObject)))
        return nullptr;
    GameObject::Container& entries = gameObject.GetComponentContainerInternal();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (entries[i].classID != kClassMonoBehaviour)
            continue;
        Component* component = entries[i].component.Get();
        if (IsScriptComponentOf(component, klass))
            return component;
    }
    return nullptr;
}

ScriptingObjectPtr GetComponent(GameObject& gameObject, ScriptingObjectPtr systemType)
{
    if (systemType == nullptr)
    {
        RaiseArgumentException("Type can not be null.");
        return nullptr;
    }
    if (!ScriptingManagerExists())
        return nullptr;
    ScriptingClassPtr klass = GetScriptingClassFromTypeObject(systemType, GetScriptingManager().GetScriptingTypeRegistry());
    if (klass == nullptr)
        return nullptr;
    int classID = EngineClassIDOf(klass);
    Component* found = classID != -1 ? FindComponentOfClassID(gameObject, true, classID)
                                     : FindComponentOfScriptClass(gameObject, true, klass);
    return GetScriptingWrapper(found);
}

ScriptingArrayPtr GetComponents(GameObject& gameObject, ScriptingObjectPtr systemType, bool typedArray, bool recursive,
                                bool includeInactive)
{
    ScriptingClassPtr klass = nullptr;
    if (systemType != nullptr && ScriptingManagerExists())
        klass = GetScriptingClassFromTypeObject(systemType, GetScriptingManager().GetScriptingTypeRegistry());

    std::vector<Component*> found;
    if (klass != nullptr)
    {
        found.reserve(10);
        int classID = EngineClassIDOf(klass);
        if (recursive)
            CollectRecursive(gameObject, classID, klass, includeInactive, found);
        else
            CollectOwn(gameObject, classID, klass, includeInactive, found);
    }

    // Without a resolved class the array is an empty array of Component.
    ScriptingClassPtr elementClass = typedArray && klass != nullptr ? klass : nullptr;
    if (elementClass == nullptr && ScriptingManagerExists())
        elementClass = GetScriptingManager().ClassIDToScriptingClass(kClassComponent);
    if (elementClass == nullptr)
        elementClass = mono_get_object_class();
    ScriptingArrayPtr array = mono_array_new(mono_domain_get(), elementClass, found.size());
    for (size_t i = 0; i < found.size(); ++i)
        SetScriptingArrayObjectElement(array, i, GetScriptingWrapper(found[i]));
    return array;
}

ScriptingObjectPtr GetComponentByName(GameObject& gameObject, const char* name)
{
    if (name == nullptr)
        return nullptr;
    int classID = FindClassIdByName(name);
    if (classID != -1 && IsDerivedFrom(classID, kClassComponent))
        return GetScriptingWrapper(gameObject.FindComponentDerivedFrom(classID));

    ScriptingClassPtr scriptClass = FindScriptClassByName(name);
    if (scriptClass == nullptr)
        return nullptr;
    GameObject::Container& entries = gameObject.GetComponentContainerInternal();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (entries[i].classID != kClassMonoBehaviour && !IsDerivedFrom(entries[i].classID, kClassMonoBehaviour))
            continue;
        Component* component = entries[i].component.Get();
        if (IsScriptComponentOf(component, scriptClass))
            return static_cast<ScriptingObjectPtr>(component->GetManagedWrapper());
    }
    return nullptr;
}
