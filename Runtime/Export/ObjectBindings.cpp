// Native bodies of VexilEngine.Object, VexilEngine.Component and VexilEngine.GameObject.

#include "Runtime/Export/GameObjectScriptHelpers.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptObjectServices.h"
#include "Runtime/Mono/ScriptingBinding.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingRegistry.h"
#include "Runtime/Scene/EngineHelpers.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Instantiate.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <cstring>
#include <vector>

namespace
{
    const char* const kNotAttached = "The component is not attached to any game object!";

    // The receiver's game object, or a pending VexilException when the component is detached.
    GameObject* AttachedGameObject(ScriptingObjectPtr const* self)
    {
        Component* component = ScriptingToNativeOrRaise<Component>(self);
        if (component == nullptr)
            return nullptr;
        GameObject* go = component->GetGameObjectPtr();
        if (go == nullptr)
            RaiseVexilException("%s", kNotAttached);
        return go;
    }

    ScriptingObjectPtr FirstComponent(GameObject& go, int classID, bool exact)
    {
        Component* found = exact ? go.FindComponentByClass(classID) : go.FindComponentDerivedFrom(classID);
        return GetScriptingWrapper(found);
    }

    ScriptingObjectPtr ComponentAccessor(ScriptingObjectPtr self, int classID, bool exact)
    {
        GameObject* go = AttachedGameObject(&self);
        return go ? FirstComponent(*go, classID, exact) : nullptr;
    }

    ScriptingObjectPtr GameObjectAccessor(ScriptingObjectPtr self, int classID, bool exact)
    {
        GameObject* go = ScriptingToGameObjectOrRaise(&self);
        return go ? FirstComponent(*go, classID, exact) : nullptr;
    }

    // A tag number for a name, or a pending VexilException.
    bool TagFromName(ScriptingStringPtr name, int& tag)
    {
        const std::string text = ScriptingStringToUtf8(name);
        tag = StringToTag(text);
        if (tag == -1)
        {
            RaiseVexilException("Tag: %s is not defined!", text.c_str());
            return false;
        }
        return true;
    }

    typedef bool (*SendFunction)(GameObject&, const char*, ScriptingObjectPtr);
    void SendWith(SendFunction send, GameObject* go, ScriptingStringPtr methodName, ScriptingObjectPtr value)
    {
        if (go == nullptr)
            return;
        const std::string name = ScriptingStringToUtf8(methodName);
        send(*go, name.c_str(), value);
    }
}

// ---- Object ----

static ScriptingBool Object_CUSTOM_CompareBaseObjectsInternal(ScriptingObjectPtr lhs, ScriptingObjectPtr rhs)
{
    return CompareScriptingObjects(lhs, rhs);
}

static ScriptingObjectPtr Object_CUSTOM_Internal_CloneSingle(ScriptingObjectPtr data)
{
    Object* source = ScriptingToNativeOrRaise<Object>(&data);
    if (source == nullptr)
        return nullptr;
    return GetScriptingWrapper(CloneSingle(*source));
}

static ScriptingObjectPtr Object_CUSTOM_INTERNAL_CALL_Internal_InstantiateSingle(ScriptingObjectPtr data,
                                                                                 const Vector3f* position,
                                                                                 const Quaternionf* rotation)
{
    Object* source = ScriptingToNativeOrRaise<Object>(&data);
    if (source == nullptr)
        return nullptr;
    return GetScriptingWrapper(InstantiateSingle(*source, *position, *rotation));
}

static void Object_CUSTOM_Destroy(ScriptingObjectPtr object, float delay)
{
    DestroyFromScript(ScriptingObjectToInstanceID(object), delay);
}

static void Object_CUSTOM_DestroyImmediate(ScriptingObjectPtr object, ScriptingBool allowDestroyingAssets)
{
    if (Object* native = ScriptingToNative<Object>(&object))
        DestroyObjectImmediate(native, false);
}

static ScriptingArrayPtr Object_CUSTOM_FindObjectsOfType(ScriptingObjectPtr type)
{
    return FindAllObjectsOfType(type, kFindSceneObjects);
}

static ScriptingStringPtr Object_CUSTOM_get_name(ScriptingObjectPtr self)
{
    Object* object = ScriptingToNativeOrRaise<Object>(&self);
    return object ? ScriptingStringFromCString(object->GetName()) : nullptr;
}

static void Object_CUSTOM_set_name(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    Object* object = ScriptingToNativeOrRaise<Object>(&self);
    if (object == nullptr)
        return;
    const std::string text = ScriptingStringToUtf8(name);
    object->SetName(text.c_str());
}

static void Object_CUSTOM_DontDestroyOnLoad(ScriptingObjectPtr target)
{
    if (Object* object = ScriptingToNative<Object>(&target))
        DontDestroyOnLoad(object);
}

static void Object_CUSTOM_DestroyObject(ScriptingObjectPtr object, float delay)
{
    DestroyFromScript(ScriptingObjectToInstanceID(object), delay);
}

static ScriptingStringPtr Object_CUSTOM_ToString(ScriptingObjectPtr self)
{
    Object* object = ScriptingToNative<Object>(&self);
    if (object == nullptr)
        return ScriptingStringFromCString("null");
    std::string typeName;
    if (MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(object))
        typeName = behaviour->GetScriptClassName();
    else
        typeName = std::string("VexilEngine.") + object->GetClassName();
    return ScriptingStringFromString(FormatToString("%s (%s)", object->GetName(), typeName.c_str()));
}

// ---- Component ----

static ScriptingObjectPtr Component_CUSTOM_InternalGetTransform(ScriptingObjectPtr self)
{
    return ComponentAccessor(self, kClassTransform, true);
}

static ScriptingObjectPtr Component_CUSTOM_get_camera(ScriptingObjectPtr self)
{
    return ComponentAccessor(self, kClassCamera, true);
}

static ScriptingObjectPtr Component_CUSTOM_get_animation(ScriptingObjectPtr self)
{
    return ComponentAccessor(self, kClassAnimation, true);
}

static ScriptingObjectPtr Component_CUSTOM_get_renderer(ScriptingObjectPtr self)
{
    return ComponentAccessor(self, kClassRenderer, false);
}

static ScriptingObjectPtr Component_CUSTOM_get_audio(ScriptingObjectPtr self)
{
    return ComponentAccessor(self, kClassAudioSource, false);
}

static ScriptingObjectPtr Component_CUSTOM_get_collider(ScriptingObjectPtr self)
{
    return ComponentAccessor(self, kClassCollider, false);
}

static ScriptingObjectPtr Component_CUSTOM_InternalGetGameObject(ScriptingObjectPtr self)
{
    Component* component = ScriptingToNativeOrRaise<Component>(&self);
    return component ? GetScriptingWrapper(component->GetGameObjectPtr()) : nullptr;
}

static ScriptingObjectPtr Component_CUSTOM_GetComponent(ScriptingObjectPtr self, ScriptingObjectPtr type)
{
    GameObject* go = AttachedGameObject(&self);
    return go ? GetComponent(*go, type) : nullptr;
}

static void Component_CUSTOM_SendMessage(ScriptingObjectPtr self, ScriptingStringPtr methodName,
                                         ScriptingObjectPtr value, int options)
{
    SendWith(&SendMessageToGameObject, AttachedGameObject(&self), methodName, value);
}

// ---- GameObject ----

static ScriptingObjectPtr GameObject_CUSTOM_CreatePrimitive(int type)
{
    return GetScriptingWrapper(CreatePrimitive(type));
}

static ScriptingObjectPtr GameObject_CUSTOM_GetComponent(ScriptingObjectPtr self, ScriptingObjectPtr type)
{
    GameObject* go = ScriptingToGameObjectOrRaise(&self);
    return go ? GetComponent(*go, type) : nullptr;
}

static ScriptingObjectPtr GameObject_CUSTOM_GetComponentByName(ScriptingObjectPtr self, ScriptingStringPtr type)
{
    GameObject* go = ScriptingToGameObjectOrRaise(&self);
    if (go == nullptr)
        return nullptr;
    const std::string name = ScriptingStringToUtf8(type);
    return GetComponentByName(*go, name.c_str());
}

static ScriptingBool GameObject_CUSTOM_get_isStatic(ScriptingObjectPtr self)
{
    ScriptingToGameObjectOrRaise(&self);
    return false;
}

static void GameObject_CUSTOM_set_isStatic(ScriptingObjectPtr self, ScriptingBool value)
{
    ScriptingToGameObjectOrRaise(&self);
}

static ScriptingBool GameObject_CUSTOM_get_isStaticBatchable(ScriptingObjectPtr self)
{
    ScriptingToGameObjectOrRaise(&self);
    return false;
}

static ScriptingArrayPtr GameObject_CUSTOM_GetComponentsInternal(ScriptingObjectPtr self, ScriptingObjectPtr type,
                                                                 ScriptingBool useSearchTypeAsArrayReturnType,
                                                                 ScriptingBool recursive, ScriptingBool includeInactive)
{
    GameObject* go = ScriptingToGameObjectOrRaise(&self);
    if (go == nullptr)
        return nullptr;
    return GetComponents(*go, type, useSearchTypeAsArrayReturnType != 0, recursive != 0, includeInactive != 0);
}

#define VEXIL_GAMEOBJECT_ACCESSOR(Name, ClassID, Exact)                                                            \
    static ScriptingObjectPtr GameObject_CUSTOM_##Name(ScriptingObjectPtr self)                                    \
    {                                                                                                              \
        return GameObjectAccessor(self, ClassID, Exact);                                                           \
    }

VEXIL_GAMEOBJECT_ACCESSOR(get_transform, kClassTransform, true)
VEXIL_GAMEOBJECT_ACCESSOR(get_rigidbody, kClassRigidbody, false)
VEXIL_GAMEOBJECT_ACCESSOR(get_rigidbody2D, kClassRigidbody2D, false)
VEXIL_GAMEOBJECT_ACCESSOR(get_camera, kClassCamera, true)
VEXIL_GAMEOBJECT_ACCESSOR(get_light, kClassLight, true)
VEXIL_GAMEOBJECT_ACCESSOR(get_animation, kClassAnimation, true)
VEXIL_GAMEOBJECT_ACCESSOR(get_constantForce, 75, false)
VEXIL_GAMEOBJECT_ACCESSOR(get_renderer, kClassRenderer, false)
VEXIL_GAMEOBJECT_ACCESSOR(get_audio, kClassAudioSource, false)
VEXIL_GAMEOBJECT_ACCESSOR(get_guiText, 132, false)
VEXIL_GAMEOBJECT_ACCESSOR(get_networkView, 148, false)
VEXIL_GAMEOBJECT_ACCESSOR(get_guiElement, 133, false)
VEXIL_GAMEOBJECT_ACCESSOR(get_guiTexture, 131, false)
VEXIL_GAMEOBJECT_ACCESSOR(get_collider, kClassCollider, false)
VEXIL_GAMEOBJECT_ACCESSOR(get_collider2D, 53, false)
VEXIL_GAMEOBJECT_ACCESSOR(get_hingeJoint, kClassHingeJoint, false)
VEXIL_GAMEOBJECT_ACCESSOR(get_particleEmitter, 88, false)
VEXIL_GAMEOBJECT_ACCESSOR(get_particleSystem, 198, false)

static int GameObject_CUSTOM_get_layer(ScriptingObjectPtr self)
{
    GameObject* go = ScriptingToGameObjectOrRaise(&self);
    return go ? (int)go->GetLayer() : 0;
}

static void GameObject_CUSTOM_set_layer(ScriptingObjectPtr self, int layer)
{
    GameObject* go = ScriptingToGameObjectOrRaise(&self);
    if (go == nullptr)
        return;
    if ((uint32_t)layer >= 32)
    {
        ErrorString("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    go->SetLayer((uint32_t)layer);
}

static ScriptingBool GameObject_CUSTOM_get_active(ScriptingObjectPtr self)
{
    GameObject* go = ScriptingToGameObjectOrRaise(&self);
    return go != nullptr && go->IsActive();
}

static void GameObject_CUSTOM_set_active(ScriptingObjectPtr self, ScriptingBool value)
{
    if (GameObject* go = ScriptingToGameObjectOrRaise(&self))
        go->SetActive(value != 0);
}

static void GameObject_CUSTOM_SetActive(ScriptingObjectPtr self, ScriptingBool value)
{
    if (GameObject* go = ScriptingToGameObjectOrRaise(&self))
        go->SetActive(value != 0);
}

static ScriptingBool GameObject_CUSTOM_get_activeSelf(ScriptingObjectPtr self)
{
    GameObject* go = ScriptingToGameObjectOrRaise(&self);
    return go != nullptr && go->IsSelfActive();
}

static ScriptingBool GameObject_CUSTOM_get_activeInHierarchy(ScriptingObjectPtr self)
{
    GameObject* go = ScriptingToGameObjectOrRaise(&self);
    return go != nullptr && go->IsActive();
}

static void GameObject_CUSTOM_SetActiveRecursively(ScriptingObjectPtr self, ScriptingBool state)
{
    GameObject* go = ScriptingToGameObjectOrRaise(&self);
    if (go == nullptr)
        return;
    if (go->IsPersistent())
    {
        ErrorString(FormatToString("Prefab GameObject's can not be made active! (%s)", go->GetName()));
        return;
    }
    go->SetActiveRecursively(state != 0);
}

static ScriptingStringPtr GameObject_CUSTOM_get_tag(ScriptingObjectPtr self)
{
    GameObject* go = ScriptingToGameObjectOrRaise(&self);
    if (go == nullptr)
        return nullptr;
    const std::string& name = TagToString(go->GetTag());
    if (name.empty())
    {
        RaiseVexilException("GameObject has undefined tag!");
        return nullptr;
    }
    return ScriptingStringFromString(name);
}

static void GameObject_CUSTOM_set_tag(ScriptingObjectPtr self, ScriptingStringPtr value)
{
    GameObject* go = ScriptingToGameObjectOrRaise(&self);
    int tag = 0;
    if (go != nullptr && TagFromName(value, tag))
        go->SetTag((uint16_t)tag);
}

static ScriptingBool GameObject_CUSTOM_CompareTag(ScriptingObjectPtr self, ScriptingStringPtr tagName)
{
    GameObject* go = ScriptingToGameObjectOrRaise(&self);
    int tag = 0;
    if (go == nullptr || !TagFromName(tagName, tag))
        return false;
    return go->GetTag() == tag;
}

static ScriptingObjectPtr GameObject_CUSTOM_FindGameObjectWithTag(ScriptingStringPtr tagName)
{
    int tag = 0;
    if (!TagFromName(tagName, tag))
        return nullptr;
    GameObject* found = nullptr;
    GameObject::ForEachActive(0, [&](GameObject& go) {
        if (found == nullptr && go.GetTag() == tag)
            found = &go;
    });
    return GetScriptingWrapper(found);
}

static ScriptingArrayPtr GameObject_CUSTOM_FindGameObjectsWithTag(ScriptingStringPtr tagName)
{
    int tag = 0;
    if (!TagFromName(tagName, tag))
        return nullptr;
    static std::vector<GameObject*> found;
    found.clear();
    GameObject::ForEachActive(0, [&](GameObject& go) {
        if (go.GetTag() == tag)
            found.push_back(&go);
    });
    ScriptingArrayPtr array =
        CreateScriptingArray(GetScriptingManager().ClassIDToScriptingClass(kClassGameObject), found.size());
    for (size_t i = 0; i < found.size(); ++i)
        SetScriptingArrayObjectElement(array, i, GetScriptingWrapper(found[i]));
    found.clear();
    return array;
}

static void GameObject_CUSTOM_SendMessageUpwards(ScriptingObjectPtr self, ScriptingStringPtr methodName,
                                                 ScriptingObjectPtr value, int options)
{
    SendWith(&SendMessageToAncestors, ScriptingToGameObjectOrRaise(&self), methodName, value);
}

static void GameObject_CUSTOM_SendMessage(ScriptingObjectPtr self, ScriptingStringPtr methodName,
                                          ScriptingObjectPtr value, int options)
{
    SendWith(&SendMessageToGameObject, ScriptingToGameObjectOrRaise(&self), methodName, value);
}

static void GameObject_CUSTOM_BroadcastMessage(ScriptingObjectPtr self, ScriptingStringPtr methodName,
                                               ScriptingObjectPtr parameter, int options)
{
    SendWith(&SendMessageToDescendants, ScriptingToGameObjectOrRaise(&self), methodName, parameter);
}

GameObject* CreateGameObjectForScript(ScriptingStringPtr name)
{
    const std::string text = name != nullptr ? ScriptingStringToUtf8(name) : std::string("New Game Object");
    return CreateGameObject(text.c_str(), "Transform", nullptr);
}

ScriptingObjectPtr AddComponentByNameForScript(GameObject& go, ScriptingStringPtr className)
{
    const std::string name = ScriptingStringToUtf8(className);
    std::string error;
    Component* added = AddComponentByName(go, name.c_str(), &error);
    if (added == nullptr)
    {
        ReportMessage(error.c_str(), 0, "", __LINE__, kReportLog, go.GetInstanceID(), 0);
        return nullptr;
    }
    return GetScriptingWrapper(added);
}

ScriptingObjectPtr AddComponentByTypeForScript(GameObject& go, ScriptingObjectPtr componentType,
                                               bool skipScriptCache)
{
    ScriptingManager& manager = GetScriptingManager();
    ScriptingClassPtr klass = GetScriptingClassForSystemType(componentType, manager.GetScriptingTypeRegistry());
    if (klass == nullptr)
        return nullptr;
    std::string error;
    Component* added = nullptr;
    ScriptingClassPtr monoBehaviour = manager.GetCommonClasses().monoBehaviour;
    if (monoBehaviour != nullptr && ScriptingClassIsSubclassOf(klass, monoBehaviour))
    {
        MonoScript* script = skipScriptCache ? nullptr : FindScriptByClass(klass);
        if (script == nullptr)
            script = CreateScriptForClass(klass);
        if (script != nullptr)
            added = AddComponent(go, kClassMonoBehaviour, script, &error);
    }
    else
    {
        const int classID = FindClassIdByName(GetScriptingClassName(klass));
        added = AddComponent(go, classID, nullptr, &error);
    }
    if (added == nullptr)
    {
        ReportMessage(error.c_str(), 0, "", __LINE__, kReportLog, go.GetInstanceID(), 0);
        return nullptr;
    }
    return GetScriptingWrapper(added);
}

static ScriptingObjectPtr GameObject_CUSTOM_AddComponent(ScriptingObjectPtr self, ScriptingStringPtr className)
{
    GameObject* go = ScriptingToGameObjectOrRaise(&self);
    return go != nullptr ? AddComponentByNameForScript(*go, className) : nullptr;
}

static ScriptingObjectPtr GameObject_CUSTOM_Internal_AddComponentWithType(ScriptingObjectPtr self,
                                                                         ScriptingObjectPtr componentType)
{
    GameObject* go = ScriptingToGameObjectOrRaise(&self);
    return go != nullptr ? AddComponentByTypeForScript(*go, componentType, false) : nullptr;
}

static void GameObject_CUSTOM_Internal_CreateGameObject(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    GameObject* go = CreateGameObjectForScript(name);
    if (go != nullptr && self != nullptr)
        BindScriptingWrapper(self, go);
}

static void GameObject_CUSTOM_PlayAnimation(ScriptingObjectPtr self, ScriptingObjectPtr animation)
{
    ErrorString("gameObject.PlayAnimation(); is not supported anymore. Use animation.Stop();");
}

static void GameObject_CUSTOM_StopAnimation(ScriptingObjectPtr self)
{
    ErrorString("gameObject.StopAnimation(); is not supported anymore. Use animation.Stop();");
}

static ScriptingObjectPtr GameObject_CUSTOM_Find(ScriptingStringPtr name)
{
    const std::string path = ScriptingStringToUtf8(name);
    const char* rest = path[0] == '/' ? path.c_str() + 1 : path.c_str();
    if (*rest == '\0')
        return nullptr;
    Transform* found = Transform::FindActiveTransformWithPath(path.c_str());
    GameObject* go = found ? found->GetGameObjectPtr() : nullptr;
    if (go == nullptr || !IsGameObjectActive(*go))
        return nullptr;
    return GetScriptingWrapper(go);
}

void Register_VexilEngine_Object_CompareBaseObjectsInternal()
{
    ScriptingAddInternalCall("VexilEngine.Object::CompareBaseObjectsInternal",
                             (const void*)&Object_CUSTOM_CompareBaseObjectsInternal);
}
void Register_VexilEngine_Object_Internal_CloneSingle()
{
    ScriptingAddInternalCall("VexilEngine.Object::Internal_CloneSingle", (const void*)&Object_CUSTOM_Internal_CloneSingle);
}
void Register_VexilEngine_Object_INTERNAL_CALL_Internal_InstantiateSingle()
{
    ScriptingAddInternalCall("VexilEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle",
                             (const void*)&Object_CUSTOM_INTERNAL_CALL_Internal_InstantiateSingle);
}
void Register_VexilEngine_Object_Destroy()
{
    ScriptingAddInternalCall("VexilEngine.Object::Destroy", (const void*)&Object_CUSTOM_Destroy);
}
void Register_VexilEngine_Object_DestroyImmediate()
{
    ScriptingAddInternalCall("VexilEngine.Object::DestroyImmediate", (const void*)&Object_CUSTOM_DestroyImmediate);
}
void Register_VexilEngine_Object_FindObjectsOfType()
{
    ScriptingAddInternalCall("VexilEngine.Object::FindObjectsOfType", (const void*)&Object_CUSTOM_FindObjectsOfType);
}
void Register_VexilEngine_Object_get_name()
{
    ScriptingAddInternalCall("VexilEngine.Object::get_name", (const void*)&Object_CUSTOM_get_name);
}
void Register_VexilEngine_Object_set_name()
{
    ScriptingAddInternalCall("VexilEngine.Object::set_name", (const void*)&Object_CUSTOM_set_name);
}
void Register_VexilEngine_Object_DontDestroyOnLoad()
{
    ScriptingAddInternalCall("VexilEngine.Object::DontDestroyOnLoad", (const void*)&Object_CUSTOM_DontDestroyOnLoad);
}
void Register_VexilEngine_Object_DestroyObject()
{
    ScriptingAddInternalCall("VexilEngine.Object::DestroyObject", (const void*)&Object_CUSTOM_DestroyObject);
}
void Register_VexilEngine_Object_ToString()
{
    ScriptingAddInternalCall("VexilEngine.Object::ToString", (const void*)&Object_CUSTOM_ToString);
}
void Register_VexilEngine_Component_InternalGetTransform()
{
    ScriptingAddInternalCall("VexilEngine.Component::InternalGetTransform", (const void*)&Component_CUSTOM_InternalGetTransform);
}

void Register_VexilEngine_Component_get_camera()
{
    ScriptingAddInternalCall("VexilEngine.Component::get_camera", (const void*)&Component_CUSTOM_get_camera);
}

void Register_VexilEngine_Component_get_animation()
{
    ScriptingAddInternalCall("VexilEngine.Component::get_animation", (const void*)&Component_CUSTOM_get_animation);
}

void Register_VexilEngine_Component_get_renderer()
{
    ScriptingAddInternalCall("VexilEngine.Component::get_renderer", (const void*)&Component_CUSTOM_get_renderer);
}

void Register_VexilEngine_Component_get_audio()
{
    ScriptingAddInternalCall("VexilEngine.Component::get_audio", (const void*)&Component_CUSTOM_get_audio);
}

void Register_VexilEngine_Component_get_collider()
{
    ScriptingAddInternalCall("VexilEngine.Component::get_collider", (const void*)&Component_CUSTOM_get_collider);
}

void Register_VexilEngine_Component_InternalGetGameObject()
{
    ScriptingAddInternalCall("VexilEngine.Component::InternalGetGameObject", (const void*)&Component_CUSTOM_InternalGetGameObject);
}

void Register_VexilEngine_Component_GetComponent()
{
    ScriptingAddInternalCall("VexilEngine.Component::GetComponent", (const void*)&Component_CUSTOM_GetComponent);
}

void Register_VexilEngine_Component_SendMessage()
{
    ScriptingAddInternalCall("VexilEngine.Component::SendMessage", (const void*)&Component_CUSTOM_SendMessage);
}

void Register_VexilEngine_GameObject_CreatePrimitive()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::CreatePrimitive", (const void*)&GameObject_CUSTOM_CreatePrimitive);
}

void Register_VexilEngine_GameObject_GetComponent()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::GetComponent", (const void*)&GameObject_CUSTOM_GetComponent);
}

void Register_VexilEngine_GameObject_GetComponentByName()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::GetComponentByName", (const void*)&GameObject_CUSTOM_GetComponentByName);
}

void Register_VexilEngine_GameObject_get_isStatic()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::get_isStatic", (const void*)&GameObject_CUSTOM_get_isStatic);
}

void Register_VexilEngine_GameObject_set_isStatic()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::set_isStatic", (const void*)&GameObject_CUSTOM_set_isStatic);
}

void Register_VexilEngine_GameObject_get_isStaticBatchable()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::get_isStaticBatchable", (const void*)&GameObject_CUSTOM_get_isStaticBatchable);
}

void Register_VexilEngine_GameObject_GetComponentsInternal()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::GetComponentsInternal", (const void*)&GameObject_CUSTOM_GetComponentsInternal);
}

void Register_VexilEngine_GameObject_get_transform()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::get_transform", (const void*)&GameObject_CUSTOM_get_transform);
}

void Register_VexilEngine_GameObject_get_rigidbody()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::get_rigidbody", (const void*)&GameObject_CUSTOM_get_rigidbody);
}

void Register_VexilEngine_GameObject_get_rigidbody2D()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::get_rigidbody2D", (const void*)&GameObject_CUSTOM_get_rigidbody2D);
}

void Register_VexilEngine_GameObject_get_camera()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::get_camera", (const void*)&GameObject_CUSTOM_get_camera);
}

void Register_VexilEngine_GameObject_get_light()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::get_light", (const void*)&GameObject_CUSTOM_get_light);
}

void Register_VexilEngine_GameObject_get_animation()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::get_animation", (const void*)&GameObject_CUSTOM_get_animation);
}

void Register_VexilEngine_GameObject_get_constantForce()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::get_constantForce", (const void*)&GameObject_CUSTOM_get_constantForce);
}

void Register_VexilEngine_GameObject_get_renderer()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::get_renderer", (const void*)&GameObject_CUSTOM_get_renderer);
}

void Register_VexilEngine_GameObject_get_audio()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::get_audio", (const void*)&GameObject_CUSTOM_get_audio);
}

void Register_VexilEngine_GameObject_get_guiText()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::get_guiText", (const void*)&GameObject_CUSTOM_get_guiText);
}

void Register_VexilEngine_GameObject_get_networkView()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::get_networkView", (const void*)&GameObject_CUSTOM_get_networkView);
}

void Register_VexilEngine_GameObject_get_guiElement()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::get_guiElement", (const void*)&GameObject_CUSTOM_get_guiElement);
}

void Register_VexilEngine_GameObject_get_guiTexture()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::get_guiTexture", (const void*)&GameObject_CUSTOM_get_guiTexture);
}

void Register_VexilEngine_GameObject_get_collider()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::get_collider", (const void*)&GameObject_CUSTOM_get_collider);
}

void Register_VexilEngine_GameObject_get_collider2D()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::get_collider2D", (const void*)&GameObject_CUSTOM_get_collider2D);
}

void Register_VexilEngine_GameObject_get_hingeJoint()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::get_hingeJoint", (const void*)&GameObject_CUSTOM_get_hingeJoint);
}

void Register_VexilEngine_GameObject_get_particleEmitter()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::get_particleEmitter", (const void*)&GameObject_CUSTOM_get_particleEmitter);
}

void Register_VexilEngine_GameObject_get_particleSystem()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::get_particleSystem", (const void*)&GameObject_CUSTOM_get_particleSystem);
}

void Register_VexilEngine_GameObject_get_layer()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::get_layer", (const void*)&GameObject_CUSTOM_get_layer);
}

void Register_VexilEngine_GameObject_set_layer()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::set_layer", (const void*)&GameObject_CUSTOM_set_layer);
}

void Register_VexilEngine_GameObject_get_active()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::get_active", (const void*)&GameObject_CUSTOM_get_active);
}

void Register_VexilEngine_GameObject_set_active()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::set_active", (const void*)&GameObject_CUSTOM_set_active);
}

void Register_VexilEngine_GameObject_SetActive()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::SetActive", (const void*)&GameObject_CUSTOM_SetActive);
}

void Register_VexilEngine_GameObject_get_activeSelf()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::get_activeSelf", (const void*)&GameObject_CUSTOM_get_activeSelf);
}

void Register_VexilEngine_GameObject_get_activeInHierarchy()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::get_activeInHierarchy", (const void*)&GameObject_CUSTOM_get_activeInHierarchy);
}

void Register_VexilEngine_GameObject_SetActiveRecursively()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::SetActiveRecursively", (const void*)&GameObject_CUSTOM_SetActiveRecursively);
}

void Register_VexilEngine_GameObject_get_tag()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::get_tag", (const void*)&GameObject_CUSTOM_get_tag);
}

void Register_VexilEngine_GameObject_set_tag()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::set_tag", (const void*)&GameObject_CUSTOM_set_tag);
}

void Register_VexilEngine_GameObject_CompareTag()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::CompareTag", (const void*)&GameObject_CUSTOM_CompareTag);
}

void Register_VexilEngine_GameObject_FindGameObjectWithTag()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::FindGameObjectWithTag", (const void*)&GameObject_CUSTOM_FindGameObjectWithTag);
}

void Register_VexilEngine_GameObject_FindGameObjectsWithTag()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::FindGameObjectsWithTag", (const void*)&GameObject_CUSTOM_FindGameObjectsWithTag);
}

void Register_VexilEngine_GameObject_SendMessageUpwards()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::SendMessageUpwards", (const void*)&GameObject_CUSTOM_SendMessageUpwards);
}

void Register_VexilEngine_GameObject_SendMessage()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::SendMessage", (const void*)&GameObject_CUSTOM_SendMessage);
}

void Register_VexilEngine_GameObject_BroadcastMessage()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::BroadcastMessage", (const void*)&GameObject_CUSTOM_BroadcastMessage);
}

void Register_VexilEngine_GameObject_AddComponent()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::AddComponent", (const void*)&GameObject_CUSTOM_AddComponent);
}

void Register_VexilEngine_GameObject_Internal_AddComponentWithType()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::Internal_AddComponentWithType", (const void*)&GameObject_CUSTOM_Internal_AddComponentWithType);
}

void Register_VexilEngine_GameObject_Internal_CreateGameObject()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::Internal_CreateGameObject", (const void*)&GameObject_CUSTOM_Internal_CreateGameObject);
}

void Register_VexilEngine_GameObject_PlayAnimation()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::PlayAnimation", (const void*)&GameObject_CUSTOM_PlayAnimation);
}

void Register_VexilEngine_GameObject_StopAnimation()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::StopAnimation", (const void*)&GameObject_CUSTOM_StopAnimation);
}

void Register_VexilEngine_GameObject_Find()
{
    ScriptingAddInternalCall("VexilEngine.GameObject::Find", (const void*)&GameObject_CUSTOM_Find);
}
