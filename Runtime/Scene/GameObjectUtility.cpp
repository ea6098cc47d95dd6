#include "Runtime/Scene/GameObjectUtility.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const ComponentScriptHooks* gScriptHooks;

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return buffer;
}

void SetError(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
}

bool HasScriptHooks()
{
    return gScriptHooks != nullptr;
}

const char* ScriptName(Object* script)
{
    if (gScriptHooks && gScriptHooks->scriptName)
        if (const char* name = gScriptHooks->scriptName(script))
            return name;
    return script ? script->GetName() : "";
}

// Whether some component of the game object satisfies a managed type: its engine class, or for a script
// component its script class, is the type or derives from it.
bool ComponentSatisfiesType(Component& component, void* type)
{
    if (!HasScriptHooks())
        return false;
    const int engineClass = gScriptHooks->engineClassIdForType ? gScriptHooks->engineClassIdForType(type) : -1;
    if (engineClass >= 0 && IsDerivedFrom(component.GetCachedClassID(), engineClass))
        return true;
    if (component.GetCachedClassID() == kClassMonoBehaviour && gScriptHooks->componentScriptClass &&
        gScriptHooks->classIsSubclassOf)
    {
        void* klass = gScriptHooks->componentScriptClass(&component);
        return klass != nullptr && gScriptHooks->classIsSubclassOf(klass, type);
    }
    return false;
}

bool GameObjectSatisfiesType(GameObject& gameObject, void* type)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (Component* component = gameObject.GetComponentPtrAtIndex(i))
            if (ComponentSatisfiesType(*component, type))
                return true;
    return false;
}

std::string AbstractRequirementText(int requiredClassID, GameObject& gameObject)
{
    std::vector<int> derived;
    FindAllDerivedClasses(requiredClassID, derived, true);
    std::string list;
    for (size_t i = 0; i < derived.size(); ++i)
    {
        if (i > 0)
            list += " or ";
        list += "'";
        list += ClassIDToName(derived[i]);
        list += "'";
    }
    return Format("Adding component failed. Add required component of type %s to the game object '%s' first.",
                  list.c_str(), gameObject.GetName());
}

Component* AddComponentInternal(GameObject& gameObject, int classID, Object* script, std::set<void*>& processing,
                                std::string* error)
{
    const char* className = ClassIDToName(classID);
    if (!IsDerivedFrom(classID, kClassComponent))
    {
        SetError(error, Format("Can't add component because '%s' is not derived from Component.", className));
        return nullptr;
    }
    if (Component* conflicting = gameObject.FindConflictingComponent(classID))
    {
        SetError(error, Format("Can't add component '%s' to %s because it conflicts with the existing '%s' derived "
                               "component!",
                               className, gameObject.GetName(), conflicting->GetClassName()));
        return nullptr;
    }
    if (gameObject.FindComponentDerivedFrom(classID) != nullptr && !AllowsMultipleInclusion(classID))
    {
        SetError(error, Format("Can't add component '%s' to %s because such a component is already added to the game "
                               "object!",
                               className, gameObject.GetName()));
        return nullptr;
    }
    if (gameObject.IsPersistent() && (gameObject.GetHideFlags() & 8))
    {
        SetError(error, Format("Can't add component '%s' to %s because the game object is a generated prefab and can "
                               "only be modified through an AssetPostprocessor.",
                               className, gameObject.GetName()));
        return nullptr;
    }

    // Requirements, in ascending class ID.
    const std::vector<int> required = GetRequiredComponents(classID);
    for (int requiredID : required)
    {
        if (gameObject.FindComponentDerivedFrom(requiredID) != nullptr)
            continue;
        std::string text;
        if (IsAbstractClass(requiredID))
            text = AbstractRequirementText(requiredID, gameObject);
        else if (AddComponentInternal(gameObject, requiredID, nullptr, processing, &text) != nullptr)
            continue;
        ErrorString(text);
        return nullptr;
    }

    if (classID == kClassMonoBehaviour)
    {
        if (script == nullptr)
        {
            SetError(error, "Can't add script behaviour because the script couldn't be found.");
            return nullptr;
        }
        const int status = HasScriptHooks() && gScriptHooks->scriptClassStatus ? gScriptHooks->scriptClassStatus(script)
                                                                                 : -1;
        if (status != 0)
        {
            const char* name = ScriptName(script);
            const bool editor = HasScriptHooks() && gScriptHooks->isEditorScript && gScriptHooks->isEditorScript(script);
            std::string text;
            if (status == -3)
                text = Format("Can't add script behaviour %s. The scripts file name does not match the name of the "
                              "class defined in the script!",
                              name);
            else if (editor)
                text = Format("Can't add script behaviour %s because it is an editor script. To attach a script it "
                              "needs to be outside the 'Editor' folder.",
                              name);
            else if (status == -5)
                text = Format("Can't add script behaviour %s. The script can't be an interface!", name);
            else if (status == -4)
                text = Format("Can't add script behaviour %s. The script class can't be abstract!", name);
            else if (status == -1)
                text = Format("Script %s has not finished compilation yet. Please wait until compilation of the script "
                              "has finished and try again.",
                              name);
            else if (status == -6)
                text = Format("Can't add script behaviour %s. Generic MonoBehaviours are not supported!", name);
            else
                text = Format("Can't add script behaviour %s. The script needs to derive from MonoBehaviour!", name);
            SetError(error, text);
            return nullptr;
        }

        void* scriptClass = gScriptHooks->scriptClass ? gScriptHooks->scriptClass(script) : nullptr;
        processing.insert(scriptClass);
        std::vector<void*> types;
        if (scriptClass != nullptr && gScriptHooks->requiredTypes)
            gScriptHooks->requiredTypes(scriptClass, types);
        for (void* type : types)
        {
            if (processing.count(type) || GameObjectSatisfiesType(gameObject, type))
                continue;
            std::string text;
            Component* added = nullptr;
            const int engineClass = gScriptHooks->engineClassIdForType ? gScriptHooks->engineClassIdForType(type) : -1;
            if (engineClass >= 0 && IsDerivedFrom(engineClass, kClassComponent))
            {
                if (IsAbstractClass(engineClass))
                {
                    ErrorString(AbstractRequirementText(engineClass, gameObject));
                    continue;
                }
                added = AddComponentInternal(gameObject, engineClass, nullptr, processing, &text);
            }
            else
            {
                Object* requiredScript = gScriptHooks->scriptForType ? gScriptHooks->scriptForType(type) : nullptr;
                if (requiredScript == nullptr)
                    continue;
                added = AddComponentInternal(gameObject, kClassMonoBehaviour, requiredScript, processing, &text);
            }
            if (added == nullptr)
                ErrorString(text);
        }
    }

    if (IsAbstractClass(classID))
    {
        SetError(error, Format("Cannot add component of type '%s' because it is abstract. Add component of type that "
                               "is derived from '%s' instead.",
                               className, className));
        return nullptr;
    }
    return ProduceAndAddComponent(gameObject, classID, script, error);
}
} // namespace

void SetComponentScriptHooks(const ComponentScriptHooks* hooks)
{
    gScriptHooks = hooks;
}

const ComponentScriptHooks* GetComponentScriptHooks()
{
    return gScriptHooks;
}

Component* AddComponent(GameObject& gameObject, int classID, Object* script, std::string* error)
{
    std::set<void*> processing;
    return AddComponentInternal(gameObject, classID, script, processing, error);
}

Component* ProduceAndAddComponent(GameObject& gameObject, int classID, Object* script, std::string* error)
{
    Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    Component* component = dynamic_pptr_cast<Component>(object);
    if (component == nullptr)
    {
        if (object != nullptr)
            DeleteObjectNow(object);
        SetError(error, Format("Can't add component because the component '%s' can't be produced.",
                               ClassIDToName(classID)));
        return nullptr;
    }
    component->Reset();
    gameObject.AddComponentInternal(component);
    if (script != nullptr && classID == kClassMonoBehaviour)
    {
        const int instanceID = component->GetInstanceID();
        if (gScriptHooks && gScriptHooks->setScript)
            gScriptHooks->setScript(component, script);
        if (FindLoadedObject(instanceID) != component)
            return nullptr;
    }
    component->Reset();
    component->ApplyDefaults();
    component->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return component;
}

Component* AddComponentByName(GameObject& gameObject, const char* name, std::string* error)
{
    if (name == nullptr)
        name = "";
    if (std::strncmp(name, "VexilEngine.", 12) == 0)
        name += 12;
    const int classID = FindClassIdByName(name);
    if (classID >= 0 && IsDerivedFrom(classID, kClassComponent))
        return AddComponent(gameObject, classID, nullptr, error);
    if (classID < 0 && gScriptHooks && gScriptHooks->findScriptByClassName)
        if (Object* script = gScriptHooks->findScriptByClassName(name))
            return AddComponent(gameObject, kClassMonoBehaviour, script, error);
    if (classID < 0)
        SetError(error, Format("Can't add component because class '%s' doesn't exist!", name));
    else
        SetError(error, Format("Can't add component because '%s' is not derived from Component.", name));
    return nullptr;
}

void AddComponentsByNameList(GameObject& gameObject, const std::vector<const char*>& names)
{
    for (const char* name : names)
    {
        std::string error;
        if (AddComponentByName(gameObject, name, &error) == nullptr)
            ErrorString(error);
    }
}

void AddComponentsByName(GameObject& gameObject, const char* firstName, ...)
{
    if (firstName == nullptr)
        return;
    std::vector<const char*> names;
    names.push_back(firstName);
    va_list args;
    va_start(args, firstName);
    while (const char* name = va_arg(args, const char*))
        names.push_back(name);
    va_end(args);
    AddComponentsByNameList(gameObject, names);
}

bool CanRemoveComponent(Component& component, std::string* error)
{
    GameObject* go = component.GetGameObjectPtr();
    if (go == nullptr || go->GetComponentIndex(&component) == -1)
        return false;
    const int classID = component.GetCachedClassID();
    if (classID == kClassTransform)
    {
        SetError(error, Format("Can't destroy Transform component of '%s'. If you want to destroy the game object, "
                               "please call 'Destroy' on the game object instead. Destroying the transform component "
                               "is not allowed.",
                               go->GetName()));
        return false;
    }

    const bool isScript = classID == kClassMonoBehaviour;
    void* ownScriptClass =
        isScript && gScriptHooks && gScriptHooks->componentScriptClass ? gScriptHooks->componentScriptClass(&component)
                                                                       : nullptr;
    std::string dependents;
    int sameClassCount = 0;
    for (int i = 0; i < go->GetComponentCount(); ++i)
    {
        const int entryClass = go->GetComponentClassIDAtIndex(i);
        Component* entry = go->GetComponentPtrAtIndex(i);
        const std::vector<int>& required = GetRequiredComponents(entryClass);
        if (std::find(required.begin(), required.end(), classID) != required.end())
        {
            if (!dependents.empty())
                dependents += ", ";
            dependents += ClassIDToName(entryClass);
        }
        if (entryClass == kClassMonoBehaviour && entry != nullptr && gScriptHooks && gScriptHooks->componentScriptClass &&
            gScriptHooks->requiredTypes)
        {
            void* entryScriptClass = gScriptHooks->componentScriptClass(entry);
            std::vector<void*> types;
            if (entryScriptClass != nullptr)
                gScriptHooks->requiredTypes(entryScriptClass, types);
            for (void* type : types)
            {
                if (!ComponentSatisfiesType(component, type))
                    continue;
                bool otherSatisfies = false;
                for (int j = 0; j < go->GetComponentCount() && !otherSatisfies; ++j)
                {
                    Component* other = go->GetComponentPtrAtIndex(j);
                    if (other == nullptr || other == &component || other == entry)
                        continue;
                    otherSatisfies = ComponentSatisfiesType(*other, type);
                }
                if (!otherSatisfies)
                {
                    if (!dependents.empty())
                        dependents += ", ";
                    const char* name = gScriptHooks->scriptClassName ? gScriptHooks->scriptClassName(entryScriptClass) : "";
                    dependents += std::string(name ? name : "") + " (Script)";
                    break;
                }
            }
        }
        if (isScript)
        {
            if (entryClass == kClassMonoBehaviour && entry != nullptr && gScriptHooks &&
                gScriptHooks->componentScriptClass && gScriptHooks->componentScriptClass(entry) == ownScriptClass)
                ++sameClassCount;
        }
        else if (entryClass == classID)
            ++sameClassCount;
    }

    if (!dependents.empty() && sameClassCount < 2)
    {
        std::string name;
        if (isScript)
        {
            const char* scriptClassName =
                gScriptHooks && gScriptHooks->scriptClassName ? gScriptHooks->scriptClassName(ownScriptClass) : "";
            name = std::string(scriptClassName ? scriptClassName : "") + " (Script)";
        }
        else
            name = component.GetClassName();
        SetError(error, Format("Can't remove %s because %s depends on it", name.c_str(), dependents.c_str()));
        return false;
    }
    SetError(error, "");
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Destruction

namespace
{
const char* const kDestroyingMultipleTimes =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
const char* const kCannotDestroyActivatingGameObject =
    "Cannot destroy GameObject while it is being activated or deactivated.";

void DestroyComponentImmediate(Component& component, bool skipDependencyCheck)
{
    if (component.GetCachedClassID() == kClassMonoBehaviour && gScriptHooks && gScriptHooks->isBeingDestroyed &&
        gScriptHooks->isBeingDestroyed(&component))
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

// ---------------------------------------------------------------------------------------------------------------
// Creation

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

// ---------------------------------------------------------------------------------------------------------------
// Searches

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
    if (script == nullptr || gScriptHooks == nullptr || gScriptHooks->scriptClass == nullptr ||
        gScriptHooks->componentScriptClass == nullptr || gScriptHooks->classIsSubclassOf == nullptr)
        return nullptr;
    void* scriptClass = gScriptHooks->scriptClass(script);
    if (scriptClass == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != kClassMonoBehaviour)
            continue;
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        void* klass = component ? gScriptHooks->componentScriptClass(component) : nullptr;
        if (klass != nullptr && gScriptHooks->classIsSubclassOf(klass, scriptClass))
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
    if (component != nullptr && object->GetCachedClassID() == kClassMonoBehaviour && gScriptHooks &&
        gScriptHooks->componentScriptClass && gScriptHooks->scriptClassName)
    {
        const char* name = gScriptHooks->scriptClassName(gScriptHooks->componentScriptClass(component));
        type = name ? name : "";
    }
    else
        type = std::string("VexilEngine.") + object->GetClassName();
    return Format("%s (%s)", object->GetName(), type.c_str());
}
