#pragma once

#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"

class Transform;

// ---------------------------------------------------------------------------------------------------------------
// Component rules, filled on the first query.

// The sorted set of classes that must be present before a component of the class is added.
const std::vector<int>& GetRequiredComponents(int classID);
// The sorted set of classes none of whose derived classes may be present together with the class.
const std::vector<int>& GetConflictingComponents(int classID);
// The first component of the game object that conflicts with a new component of the class; null when none does.
Component* FindConflictingComponent(const GameObject& gameObject, int classID);
// Whether the exact class may appear more than once on one game object.
bool AllowsMultipleInclusion(int classID);
// Frees the rule tables; the next query fills them again.
void CleanupComponentRules();

// ---------------------------------------------------------------------------------------------------------------
// What the scripting bridge answers about scripts and script components. Until it installs these, every script
// operation fails as if no script could be found.
struct ComponentScriptHooks
{
    // 0 when the script's class can be used as a component; the negative codes name why not.
    int (*scriptClassStatus)(Object* script);
    bool (*isEditorScript)(Object* script);
    const char* (*scriptName)(Object* script);
    // The managed class of a script, or of a script component.
    void* (*scriptClass)(Object* script);
    void* (*componentScriptClass)(Component* component);
    const char* (*scriptClassName)(void* scriptClass);
    bool (*classIsSubclassOf)(void* scriptClass, void* baseClass);
    // The managed types a script class requires by attribute, in attribute order.
    void (*requiredTypes)(void* scriptClass, std::vector<void*>& outTypes);
    // The engine component class a required type names (namespace "VexilEngine"), or -1.
    int (*engineClassIdForType)(void* type);
    // The loaded script whose class is the type, or null.
    Object* (*scriptForType)(void* type);
    // The script registered for a class name, or null.
    Object* (*findScriptByClassName)(const char* name);
    // Gives a script component its script (may run script code and destroy the component).
    void (*setScript)(Component* behaviour, Object* script);
    // True once the script component's OnDestroying has run.
    bool (*isBeingDestroyed)(Component* behaviour);
};
void SetComponentScriptHooks(const ComponentScriptHooks* hooks);
const ComponentScriptHooks* GetComponentScriptHooks();

// ---------------------------------------------------------------------------------------------------------------
// Adding and removing components.

Component* AddComponent(GameObject& gameObject, int classID, Object* script = nullptr, std::string* error = nullptr);
Component* AddComponentByName(GameObject& gameObject, const char* name, std::string* error = nullptr);
// Each name in turn (the list ends with null); failures are reported and the next name is tried.
void AddComponentsByName(GameObject& gameObject, const char* firstName, ...);
void AddComponentsByNameList(GameObject& gameObject, const std::vector<const char*>& names);
// The unchecked add.
Component* ProduceAndAddComponent(GameObject& gameObject, int classID, Object* script, std::string* error);
bool CanRemoveComponent(Component& component, std::string* error);

template<class T>
T* AddComponent(GameObject& gameObject, std::string* error = nullptr)
{
    return static_cast<T*>(AddComponent(gameObject, T::kClassID, nullptr, error));
}

// ---------------------------------------------------------------------------------------------------------------
// Destruction.

void DestroyObjectImmediate(Object* object, bool skipDependencyCheck = false);
void DestroyGameObjectHierarchy(GameObject& gameObject);
// Unregisters and deletes every non-null entry in order under the object lock.
void DestroyObjectList(std::vector<Object*>& list);
void DestroyObjectsByInstanceId(const int* ids, int count);

// ---------------------------------------------------------------------------------------------------------------
// Creation.

// A new, active game object named name with the components named after it (the list ends with null).
GameObject* CreateGameObject(const char* name, const char* firstComponent, ...);
GameObject* CreateGameObjectWithHideFlags(const char* name, bool activate, int hideFlags, const char* firstComponent,
                                          ...);
GameObject* CreateGameObjectWithComponents(const char* name, bool activate, int hideFlags,
                                           const std::vector<const char*>& components);
void ResetAndAwake(Object& object);

// ---------------------------------------------------------------------------------------------------------------
// Searches.

GameObject* FindGameObjectWithTag(int tag);
void FindGameObjectsWithTag(int tag, std::vector<GameObject*>& out);
GameObject* FindMainCamera();
Component* FindComponentInParents(GameObject& gameObject, int classID);
Component* FindComponentOfScriptOrClass(GameObject& gameObject, int classID, Object* script);
void CollectComponentsInChildren(GameObject& gameObject, bool includeInactive, int classID,
                                 std::vector<Component*>& out);
std::string ObjectToString(Object* object);
