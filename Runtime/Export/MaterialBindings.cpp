// Native bodies of VexilEngine.Material.

#include "Runtime/Export/ExportUtility.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Mono/ScriptingBinding.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"

Material* ScriptingToMaterialOrRaise(ScriptingObjectPtr const* slot)
{
    return ScriptingToNativeOrRaise<Material>(slot);
}

Shader* ScriptingToShader(ScriptingObjectPtr const* slot)
{
    return ScriptingToNative<Shader>(slot);
}

Shader* ScriptingToShaderOrRaise(ScriptingObjectPtr const* slot)
{
    return ScriptingToNativeOrRaise<Shader>(slot);
}

namespace
{
FastPropertyName IdOfName(ScriptingStringPtr name)
{
    return name == nullptr ? -1 : PropertyNameToId(ScriptingStringToString(name).c_str());
}
} // namespace

static ScriptingObjectPtr Material_Get_Custom_PropShader(ScriptingObjectPtr self)
{
    Material* material = ScriptingToMaterialOrRaise(&self);
    return material ? GetScriptingWrapper(material->GetShader()) : nullptr;
}

static void Material_Set_Custom_PropShader(ScriptingObjectPtr self, ScriptingObjectPtr value)
{
    if (Material* material = ScriptingToMaterialOrRaise(&self))
        material->SetShader(ScriptingToShader(&value));
}

static void Material_CUSTOM_INTERNAL_CALL_SetColor(ScriptingObjectPtr self, int nameID, const ColorRGBAf* color)
{
    if (Material* material = ScriptingToMaterialOrRaise(&self))
        material->SetColor(nameID, *color);
}

static ColorRGBAf Material_CUSTOM_GetColor(ScriptingObjectPtr self, int nameID)
{
    Material* material = ScriptingToMaterialOrRaise(&self);
    return material ? material->GetColor(nameID) : ColorRGBAf(0, 0, 0, 0);
}

static void Material_CUSTOM_SetTexture(ScriptingObjectPtr self, int nameID, ScriptingObjectPtr texture)
{
    if (Material* material = ScriptingToMaterialOrRaise(&self))
        material->SetTexture(nameID, ScriptingToNative<Texture>(&texture));
}

static ScriptingObjectPtr Material_CUSTOM_GetTexture(ScriptingObjectPtr self, int nameID)
{
    Material* material = ScriptingToMaterialOrRaise(&self);
    Texture* texture = material ? material->GetTexture(nameID) : nullptr;
    return texture ? GetScriptingWrapper(texture) : nullptr;
}

static void Material_CUSTOM_Internal_GetTextureOffset(ScriptingObjectPtr self, ScriptingStringPtr name,
                                                      Vector2f* output)
{
    Material* material = ScriptingToMaterialOrRaise(&self);
    float offset[2] = {0.0f, 0.0f};
    if (material)
        material->GetTextureOffset(IdOfName(name), offset);
    *output = Vector2f(offset[0], offset[1]);
}

static void Material_CUSTOM_INTERNAL_CALL_SetTextureOffset(ScriptingObjectPtr self, ScriptingStringPtr name,
                                                           const Vector2f* offset)
{
    if (Material* material = ScriptingToMaterialOrRaise(&self))
        material->SetTextureOffset(IdOfName(name), offset->x, offset->y);
}

static void Material_CUSTOM_INTERNAL_CALL_SetTextureScale(ScriptingObjectPtr self, ScriptingStringPtr name,
                                                          const Vector2f* scale)
{
    if (Material* material = ScriptingToMaterialOrRaise(&self))
        material->SetTextureScale(IdOfName(name), scale->x, scale->y);
}

static void Material_Set_Custom_PropRenderQueue(ScriptingObjectPtr self, int queue)
{
    Material* material = ScriptingToMaterialOrRaise(&self);
    if (material && material->GetCustomRenderQueue() != queue)
        material->SetCustomRenderQueue(queue);
}

static void Material_CUSTOM_Internal_CreateWithShader(ScriptingObjectPtr mono, ScriptingObjectPtr shader)
{
    Shader* native = ScriptingToShaderOrRaise(&shader);
    if (!native)
        return;
    Material* material = MaterialCreateForShader(native, 0);
    BindScriptingWrapper(mono, material);
}

// ---- registration ----
void Register_VexilEngine_Material_get_shader()
{
    ScriptingAddInternalCall("VexilEngine.Material::get_shader", (const void*)&Material_Get_Custom_PropShader);
}

void Register_VexilEngine_Material_set_shader()
{
    ScriptingAddInternalCall("VexilEngine.Material::set_shader", (const void*)&Material_Set_Custom_PropShader);
}

void Register_VexilEngine_Material_INTERNAL_CALL_SetColor()
{
    ScriptingAddInternalCall("VexilEngine.Material::INTERNAL_CALL_SetColor",
                             (const void*)&Material_CUSTOM_INTERNAL_CALL_SetColor);
}

void Register_VexilEngine_Material_GetColor()
{
    ScriptingAddInternalCall("VexilEngine.Material::GetColor", (const void*)&Material_CUSTOM_GetColor);
}

void Register_VexilEngine_Material_SetTexture()
{
    ScriptingAddInternalCall("VexilEngine.Material::SetTexture", (const void*)&Material_CUSTOM_SetTexture);
}

void Register_VexilEngine_Material_GetTexture()
{
    ScriptingAddInternalCall("VexilEngine.Material::GetTexture", (const void*)&Material_CUSTOM_GetTexture);
}

void Register_VexilEngine_Material_Internal_GetTextureOffset()
{
    ScriptingAddInternalCall("VexilEngine.Material::Internal_GetTextureOffset",
                             (const void*)&Material_CUSTOM_Internal_GetTextureOffset);
}

void Register_VexilEngine_Material_INTERNAL_CALL_SetTextureOffset()
{
    ScriptingAddInternalCall("VexilEngine.Material::INTERNAL_CALL_SetTextureOffset",
                             (const void*)&Material_CUSTOM_INTERNAL_CALL_SetTextureOffset);
}

void Register_VexilEngine_Material_INTERNAL_CALL_SetTextureScale()
{
    ScriptingAddInternalCall("VexilEngine.Material::INTERNAL_CALL_SetTextureScale",
                             (const void*)&Material_CUSTOM_INTERNAL_CALL_SetTextureScale);
}

void Register_VexilEngine_Material_set_renderQueue()
{
    ScriptingAddInternalCall("VexilEngine.Material::set_renderQueue",
                             (const void*)&Material_Set_Custom_PropRenderQueue);
}

void Register_VexilEngine_Material_Internal_CreateWithShader()
{
    ScriptingAddInternalCall("VexilEngine.Material::Internal_CreateWithShader",
                             (const void*)&Material_CUSTOM_Internal_CreateWithShader);
}
