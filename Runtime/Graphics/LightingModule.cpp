#include "Runtime/Graphics/LightingModule.h"

#include <vector>

#include "Runtime/Cameras/RenderSettings.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Light.h"
#include "Runtime/Graphics/LightManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Shaders/PropertySheet.h"

namespace
{
bool LinearColorSpaceActive()
{
    return GetActiveColorSpace() == 1;
}

bool TextureLoaded(int instanceID)
{
    return instanceID != 0 && dynamic_cast<Texture*>(FindLoadedObject(instanceID)) != nullptr;
}

void SetGlobalTexture(const char* name, Texture* texture)
{
    if (!texture)
        return;
    TextureInfo info;
    info.textureID = texture->GetTextureID();
    info.dimension = texture->GetDimension();
    info.width = texture->GetGLWidth();
    info.height = texture->GetGLHeight();
    info.texelSizeX = texture->GetTexelSizeX();
    info.texelSizeY = texture->GetTexelSizeY();
    info.uvScaleX = texture->GetUVScaleX();
    info.uvScaleY = texture->GetUVScaleY();
    GetGlobalPropertySheet().SetTexture(PropertyNameToId(name), &info);
}

void UpdateEveryLight()
{
    std::vector<int> ids;
    Object::FindAllDerivedObjects(kClassLight, &ids, false);
    for (int id : ids)
        if (Light* light = dynamic_cast<Light*>(FindLoadedObject(id)))
        {
            light->UpdateHalo();
            light->UpdateFlare();
        }
}
} // namespace

void ApplyGlobalLightTextures(int haloTextureID)
{
    SetGlobalTexture("_LightTextureB0", GetLightFalloffTexture());
    Texture* halo = haloTextureID ? dynamic_cast<Texture*>(FindLoadedObject(haloTextureID)) : nullptr;
    SetGlobalTexture("_HaloFalloff", halo ? halo : GetHaloTexture());
}

void InstallLightingHooks(int (*builtinSpotCookie)())
{
    RenderSettingsHooks hooks;
    hooks.initializeClass = &CreateLightManager;
    hooks.postInitializeClass = &InitializeBuiltinTextures;
    hooks.cleanupClass = &DestroyLightManager;
    hooks.linearColorSpace = &LinearColorSpaceActive;
    hooks.applyLightTextures = &ApplyGlobalLightTextures;
    hooks.textureExists = &TextureLoaded;
    hooks.builtinSpotCookie = builtinSpotCookie;
    hooks.updateAllLights = &UpdateEveryLight;
    SetRenderSettingsHooks(hooks);
}
