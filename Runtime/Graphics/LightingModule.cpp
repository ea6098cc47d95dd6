#include "Runtime/Graphics/LightingModule.h"

#include <algorithm>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Cameras/BaseRenderer.h"
#include "Runtime/Cameras/Culling.h"
#include "Runtime/Cameras/RenderSettings.h"
#include "Runtime/Cameras/ShadowCulling.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Light.h"
#include "Runtime/Graphics/LightManager.h"
#include "Runtime/Graphics/LightmapSettings.h"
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
void ReleaseActiveLights(ActiveLights* lights)
{
    VEXIL_DELETE(lights, kMemRenderer);
}

bool BoundsInShadowRange(void* user, const AABB& bounds)
{
    return IsRendererInShadowRange(*static_cast<const ShadowCullData*>(user), bounds);
}

// Culls the scene's lights for the culled camera and gives every visible node the indices of the lights that touch
// it (the render loops rank them per object).
void FindActiveLights(CullResults& results)
{
    const CullingParameters& p = results.parameters;
    Plane planes[kCullPlaneFrustumCount];
    const int planeCount = std::min(p.planeCount, (int)kCullPlaneFrustumCount);
    for (int i = 0; i < planeCount; ++i)
        planes[i] = Plane(p.planes[i].x, p.planes[i].y, p.planes[i].z, p.planes[i].w);
    LightCullingInput input;
    input.planes = planeCount > 0 ? planes : nullptr;
    input.planeCount = planeCount;
    input.cullingMask = p.cullingMask;
    input.position = p.cameraPosition;
    if (planeCount > kCullPlaneNear)
        input.forward = planes[kCullPlaneNear].normal;
    input.worldToClip = p.worldToClip;
    // Which local lights may shadow: nearer than the shadow distance and, with a shadow cull sphere, touching it
    // with bounds in shadow range.
    if (const ShadowCullData* shadows = results.shadowCullData)
    {
        input.nearClip = shadows->projectionNear;
        input.farClip = shadows->projectionFar;
        input.shadowDistance = shadows->shadowDistance;
        input.shadowCullCenter = shadows->shadowCullCenter;
        input.shadowCullRadius = shadows->shadowCullRadius;
        input.shadowCullSphereValid = shadows->shadowCullSphereValid;
        input.isInShadowRange = &BoundsInShadowRange;
        input.shadowRangeUser = const_cast<ShadowCullData*>(shadows);
    }

    if (!results.activeLights)
    {
        results.activeLights = VEXIL_NEW(ActiveLights, kMemRenderer)();
        results.releaseActiveLights = &ReleaseActiveLights;
    }
    CullLights(input, *results.activeLights);

    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    const int lightmapCount = lightmaps ? (int)lightmaps->GetLightmaps().size() : 0;
    const bool dual = lightmaps && lightmaps->GetLightmapsMode() == 1;
    results.nodeLights.clear();
    results.nodeLightOffsets.clear();
    results.nodeLightOffsets.reserve(results.nodes.size() + 1);
    for (const VisibleNode& node : results.nodes)
    {
        results.nodeLightOffsets.push_back((int)results.nodeLights.size());
        BaseRenderer* renderer = node.renderer;
        if (!renderer || !p.perNodeLights)
            continue;
        RendererLightInput input;
        input.worldAABB = renderer->GetWorldAABB();
        input.localAABB = renderer->GetLocalAABB();
        input.worldMatrix = renderer->GetWorldMatrix();
        input.inverseScale = renderer->GetInverseScale();
        input.layerMask = 1u << (renderer->GetLayer() & 31);
        input.lightmapped = renderer->GetLightmapIndexInt() < lightmapCount;
        input.dualLightmaps = dual;
        ComputeRendererLights(*results.activeLights, input, results.nodeLights);
    }
    results.nodeLightOffsets.push_back((int)results.nodeLights.size());
}

const CullingLightHooks kCullingLightHooks = {&FindActiveLights};
} // namespace

void ApplyGlobalLightTextures(int haloTextureID)
{
    SetGlobalShaderTexture("_LightTextureB0", GetLightFalloffTexture());
    Texture* halo = haloTextureID ? dynamic_cast<Texture*>(FindLoadedObject(haloTextureID)) : nullptr;
    SetGlobalShaderTexture("_HaloFalloff", halo ? halo : GetHaloTexture());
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
    SetCullingLightHooks(&kCullingLightHooks);
}
