// Creating game objects with their components, by class name.

#include "Runtime/Scene/GameObjectUtility.h"

#include <cstdarg>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/LogAssert.h"

GameObject* CreateGameObjectWithComponents(const char* name, bool activate, int hideFlags,
                                           const std::vector<const char*>& components)
{
    GameObject* go = static_cast<GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject,
                                                                  kCreateObjectDefault));
    if (go == nullptr)
        return nullptr;
    if (hideFlags != 0)
        go->SetHideFlags(hideFlags);
    go->Reset();
    go->SetName(name ? name : "");
    go->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
    if (activate)
        go->Activate();
    AddComponentsByNameList(*go, components);
    return go;
}

namespace
{
// The component names of a null-terminated argument list that starts with `first` (none when `first` is null).
std::vector<const char*> ComponentNameList(const char* first, va_list args)
{
    std::vector<const char*> names;
    if (first == nullptr)
        return names;
    names.push_back(first);
    while (const char* component = va_arg(args, const char*))
        names.push_back(component);
    return names;
}
} // namespace

GameObject* CreateGameObject(const char* name, const char* firstComponent, ...)
{
    va_list args;
    va_start(args, firstComponent);
    std::vector<const char*> names = ComponentNameList(firstComponent, args);
    va_end(args);
    return CreateGameObjectWithComponents(name, true, 0, names);
}

GameObject* CreateGameObjectWithHideFlags(const char* name, bool activate, int hideFlags, const char* firstComponent,
                                          ...)
{
    va_list args;
    va_start(args, firstComponent);
    std::vector<const char*> names = ComponentNameList(firstComponent, args);
    va_end(args);
    return CreateGameObjectWithComponents(name, activate, hideFlags, names);
}

void ResetAndAwake(Object& object)
{
    object.Reset();
    object.ApplyDefaults();
    object.Awake(kDefaultAwakeFromLoad);
}
