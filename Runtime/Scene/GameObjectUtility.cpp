// Adding and removing components: class requirements, conflicts and the rules that keep a game object whole.
// Destruction, creation and searches have files of their own (GameObjectDestruction.cpp, GameObjectCreation.cpp,
// GameObjectSearch.cpp).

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
    if (Component* conflicting = FindConflictingComponent(gameObject, classID))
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
