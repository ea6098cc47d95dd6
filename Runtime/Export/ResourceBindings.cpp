// Native bodies of VexilEngine.Resources, VexilEngine.AssetBundle, VexilEngine.AssetBundleCreateRequest,
// VexilEngine.LayerMask and VexilEngine.SystemInfo.

#include <cctype>

#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Export/ExportUtility.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleCreateRequest.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/Liveness.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingRegistry.h"
#include "Runtime/Mono/ScriptObjectServices.h"

static ScriptingObjectPtr Resources_CUSTOM_Load(ScriptingStringPtr path, ScriptingObjectPtr systemTypeInstance)
{
    if (systemTypeInstance == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return nullptr;
    }
    ScriptingClassPtr wanted =
        GetScriptingClassForSystemType(systemTypeInstance, GetScriptingManager().GetScriptingTypeRegistry());
    std::string lowered = ScriptingArgumentToUtf8(path);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
    ResourceManager* resources = GetResourceManagerPtr();
    if (resources == nullptr || wanted == nullptr)
        return nullptr;
    ResourceManager::Range range = resources->GetPathRange(lowered);
    for (ResourceManager::Container::const_iterator it = range.first; it != range.second; ++it)
    {
        const int instanceID = it->second.GetInstanceID();
        Object* object = ResolveObjectPPtr(instanceID);
        if (object == nullptr)
            continue;
        resources->PreloadDependencies(instanceID);
        ScriptingObjectPtr wrapper = GetScriptingWrapper(object);
        if (wrapper == nullptr)
            continue;
        if (ScriptingClassIsSubclassOf(GetScriptingObjectClass(wrapper), wanted))
            return wrapper;
        if (GameObject* gameObject = AsGameObject(object))
        {
            if (ScriptingObjectPtr component = GetComponent(*gameObject, systemTypeInstance))
                return component;
        }
    }
    return nullptr;
}

static ScriptingObjectPtr Resources_CUSTOM_UnloadUnusedAssets()
{
    return CreateAsyncOperationWrapper(UnloadUnusedAssetsAsync(), nullptr);
}

static ScriptingObjectPtr AssetBundle_CUSTOM_CreateFromMemory(ScriptingArrayPtr bytes)
{
    if (bytes == nullptr)
        return nullptr;
    const size_t length = GetScriptingArrayLength(bytes);
    AssetBundleCreateRequest* request = VEXIL_NEW(AssetBundleCreateRequest, AsyncOperation::kMemoryLabel)(
        length ? static_cast<const uint8_t*>(GetScriptingArrayElementAddress(bytes, 0, 1)) : nullptr, length);
    ScriptingClassPtr klass =
        ScriptingManagerExists() ? GetScriptingManager().GetCommonClasses().assetBundleCreateRequest : nullptr;
    return CreateAsyncOperationWrapper(request, klass);
}

static ScriptingObjectPtr AssetBundle_Get_Custom_PropMainAsset(ScriptingObjectPtr self)
{
    AssetBundle* bundle = ScriptingToNativeOrRaise<AssetBundle>(&self);
    if (bundle == nullptr)
        return nullptr;
    Object* asset = GetMainAsset(*bundle);
    return asset ? GetScriptingWrapper(asset) : nullptr;
}

static void AssetBundle_CUSTOM_Unload(ScriptingObjectPtr self, ScriptingBool unloadAllLoadedObjects)
{
    if (AssetBundle* bundle = ScriptingToNativeOrRaise<AssetBundle>(&self))
        UnloadAssetBundle(*bundle, unloadAllLoadedObjects != 0);
}

static ScriptingObjectPtr AssetBundleCreateRequest_Get_Custom_PropAssetBundle(ScriptingObjectPtr self)
{
    auto* request = self ? static_cast<AssetBundleCreateRequest*>(GetScriptingHandleWrapperPtr(self)) : nullptr;
    if (request == nullptr)
        return nullptr;
    AssetBundle* bundle = request->GetAssetBundle();
    return bundle ? GetScriptingWrapper(bundle) : nullptr;
}

static void AssetBundleCreateRequest_CUSTOM_DisableCompatibilityChecks(ScriptingObjectPtr self)
{
    auto* request = self ? static_cast<AssetBundleCreateRequest*>(GetScriptingHandleWrapperPtr(self)) : nullptr;
    if (request != nullptr)
        request->DisableCompatibilityChecks();
}

static int LayerMask_CUSTOM_NameToLayer(ScriptingStringPtr layerName)
{
    return NameToLayer(ScriptingArgumentToUtf8(layerName));
}

static void ScriptableObject_CUSTOM_Internal_CreateScriptableObject(ScriptingObjectPtr self)
{
    CreateScriptableObjectNative(self);
}

// ---- registration ----
void Register_VexilEngine_Resources_Load()
{
    ScriptingAddInternalCall("VexilEngine.Resources::Load", (const void*)&Resources_CUSTOM_Load);
}

void Register_VexilEngine_Resources_UnloadUnusedAssets()
{
    ScriptingAddInternalCall("VexilEngine.Resources::UnloadUnusedAssets", (const void*)&Resources_CUSTOM_UnloadUnusedAssets);
    // From here on the unused-asset collection asks the managed heap which assets scripts still reach.
    InstallScriptingLivenessHooks();
}

void Register_VexilEngine_AssetBundle_CreateFromMemory()
{
    ScriptingAddInternalCall("VexilEngine.AssetBundle::CreateFromMemory", (const void*)&AssetBundle_CUSTOM_CreateFromMemory);
}

void Register_VexilEngine_AssetBundle_get_mainAsset()
{
    ScriptingAddInternalCall("VexilEngine.AssetBundle::get_mainAsset", (const void*)&AssetBundle_Get_Custom_PropMainAsset);
}

void Register_VexilEngine_AssetBundle_Unload()
{
    ScriptingAddInternalCall("VexilEngine.AssetBundle::Unload", (const void*)&AssetBundle_CUSTOM_Unload);
}

void Register_VexilEngine_AssetBundleCreateRequest_get_assetBundle()
{
    ScriptingAddInternalCall("VexilEngine.AssetBundleCreateRequest::get_assetBundle", (const void*)&AssetBundleCreateRequest_Get_Custom_PropAssetBundle);
}

void Register_VexilEngine_AssetBundleCreateRequest_DisableCompatibilityChecks()
{
    ScriptingAddInternalCall("VexilEngine.AssetBundleCreateRequest::DisableCompatibilityChecks", (const void*)&AssetBundleCreateRequest_CUSTOM_DisableCompatibilityChecks);
}

void Register_VexilEngine_LayerMask_NameToLayer()
{
    ScriptingAddInternalCall("VexilEngine.LayerMask::NameToLayer", (const void*)&LayerMask_CUSTOM_NameToLayer);
}

void Register_VexilEngine_ScriptableObject_Internal_CreateScriptableObject()
{
    ScriptingAddInternalCall("VexilEngine.ScriptableObject::Internal_CreateScriptableObject", (const void*)&ScriptableObject_CUSTOM_Internal_CreateScriptableObject);
}
