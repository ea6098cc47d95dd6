// Native bodies of VexilEngine.Renderer.

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingBinding.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Shaders/FastPropertyName.h"

Renderer* ScriptingToRendererOrRaise(ScriptingObjectPtr const* slot)
{
    return ScriptingToNativeOrRaise<Renderer>(slot);
}

static ScriptingBool Renderer_Get_Custom_PropEnabled(ScriptingObjectPtr self)
{
    Renderer* renderer = ScriptingToRendererOrRaise(&self);
    return renderer != nullptr && renderer->GetEnabled();
}

static void Renderer_Set_Custom_PropEnabled(ScriptingObjectPtr self, ScriptingBool value)
{
    if (Renderer* renderer = ScriptingToRendererOrRaise(&self))
        renderer->SetEnabled(value != 0);
}

static ScriptingObjectPtr Renderer_Get_Custom_PropMaterial(ScriptingObjectPtr self)
{
    Renderer* renderer = ScriptingToRendererOrRaise(&self);
    return renderer ? GetScriptingWrapperForInstanceID(renderer->GetInstancedMaterial(0)) : nullptr;
}

static void Renderer_Set_Custom_PropMaterial(ScriptingObjectPtr self, ScriptingObjectPtr value)
{
    if (Renderer* renderer = ScriptingToRendererOrRaise(&self))
        renderer->SetSharedMaterialSlot0(value == nullptr ? 0 : ScriptingObjectToInstanceID(value));
}

static ScriptingObjectPtr Renderer_Get_Custom_PropSharedMaterial(ScriptingObjectPtr self)
{
    Renderer* renderer = ScriptingToRendererOrRaise(&self);
    if (renderer == nullptr || renderer->GetMaterialCount() == 0)
        return nullptr;
    return GetScriptingWrapperForInstanceID(renderer->GetMaterialID(0));
}

// The size of the main texture of the first slot's shared material, read in one call: what sharedMaterial, then the
// material's mainTexture, then the texture's width and height answer. 1 with the size; 0 (and 0 by 0) without a
// material or a main texture; -1 (and 0 by 0) when the renderer itself is gone, which raises nothing.
static int Renderer_CUSTOM_Internal_GetMainTextureSize(ScriptingObjectPtr self, int* width, int* height)
{
    *width = 0;
    *height = 0;
    Renderer* renderer = ScriptingToNative<Renderer>(&self);
    if (renderer == nullptr)
        return -1;
    if (renderer->GetMaterialCount() == 0)
        return 0;
    Material* material = dynamic_pptr_cast<Material>(ResolveObjectPPtr(renderer->GetMaterialID(0)));
    if (material == nullptr)
        return 0;
    static const FastPropertyName mainTextureId = PropertyNameToId("_MainTex");
    Texture* texture = material->GetTexture(mainTextureId);
    if (texture == nullptr)
        return 0;
    *width = texture->GetDataWidth();
    *height = texture->GetDataHeight();
    return 1;
}

static ScriptingArrayPtr Renderer_Get_Custom_PropMaterials(ScriptingObjectPtr self)
{
    Renderer* renderer = ScriptingToRendererOrRaise(&self);
    if (renderer == nullptr)
        return nullptr;
    const int count = renderer->GetMaterialCount();
    ScriptingArrayPtr array =
        CreateScriptingArray(GetScriptingManager().ClassIDToScriptingClass(kClassMaterial), (size_t)count);
    for (int i = 0; i < count; ++i)
        SetScriptingArrayObjectElement(array, (size_t)i,
                                       GetScriptingWrapperForInstanceID(renderer->GetInstancedMaterial(i)));
    return array;
}

static AABB Renderer_Get_Custom_PropBounds(ScriptingObjectPtr self)
{
    AABB bounds(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    Renderer* renderer = ScriptingToRendererOrRaise(&self);
    if (renderer != nullptr && renderer->GetGameObjectPtr() != nullptr)
        CalculateWorldBounds(*renderer->GetGameObjectPtr(), bounds);
    return bounds;
}

// ---- registration ----
void Register_VexilEngine_Renderer_get_enabled()
{
    ScriptingAddInternalCall("VexilEngine.Renderer::get_enabled", (const void*)&Renderer_Get_Custom_PropEnabled);
}

void Register_VexilEngine_Renderer_set_enabled()
{
    ScriptingAddInternalCall("VexilEngine.Renderer::set_enabled", (const void*)&Renderer_Set_Custom_PropEnabled);
}

void Register_VexilEngine_Renderer_get_material()
{
    ScriptingAddInternalCall("VexilEngine.Renderer::get_material", (const void*)&Renderer_Get_Custom_PropMaterial);
}

void Register_VexilEngine_Renderer_set_material()
{
    ScriptingAddInternalCall("VexilEngine.Renderer::set_material", (const void*)&Renderer_Set_Custom_PropMaterial);
}

void Register_VexilEngine_Renderer_get_sharedMaterial()
{
    ScriptingAddInternalCall("VexilEngine.Renderer::get_sharedMaterial",
                             (const void*)&Renderer_Get_Custom_PropSharedMaterial);
}

void Register_VexilEngine_Renderer_set_sharedMaterial()
{
    ScriptingAddInternalCall("VexilEngine.Renderer::set_sharedMaterial",
                             (const void*)&Renderer_Set_Custom_PropMaterial);
}

void Register_VexilEngine_Renderer_Internal_GetMainTextureSize()
{
    ScriptingAddInternalCall("VexilEngine.Renderer::Internal_GetMainTextureSize",
                             (const void*)&Renderer_CUSTOM_Internal_GetMainTextureSize);
}

void Register_VexilEngine_Renderer_get_materials()
{
    ScriptingAddInternalCall("VexilEngine.Renderer::get_materials", (const void*)&Renderer_Get_Custom_PropMaterials);
}

void Register_VexilEngine_Renderer_get_bounds()
{
    ScriptingAddInternalCall("VexilEngine.Renderer::get_bounds", (const void*)&Renderer_Get_Custom_PropBounds);
}
