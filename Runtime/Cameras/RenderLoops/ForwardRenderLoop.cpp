#include "Runtime/Cameras/RenderLoops/RenderLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Cameras/BaseRenderer.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/DrawBatchCollector.h"
#include "Runtime/Graphics/ForwardLights.h"
#include "Runtime/Graphics/Light.h"
#include "Runtime/Graphics/LightManager.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/RenderLoopPasses.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/Vitrel/RuntimeShader.h"

namespace
{
enum
{
    kForwardPassIndexMask = 0xFF,
    kForwardLightModeShift = 8,
    kForwardFirstPass = 1 << 24,
    kForwardMultiPass = 1 << 25,
    kForwardFallbackLightMode = 10
};

struct ForwardObjectRecord
{
    float invScale;
    float lodFade;
    size_t lightsOffset;
    int subShader;
};

struct ForwardPassRecord
{
    int object;
    uint32_t flags;
};

// What consecutive passes compare to skip setting the device up again.
struct ForwardDrawState
{
    int rendererType = -1;
    int transformType = -1;
    float invScale = 0.0f;
    float lodFade = 0.0f;
    Material* material = nullptr;
    Shader* shader = nullptr;
    int subShader = -1;
    int lightMode = kForwardFallbackLightMode;
    int passIndex = -1;
    const ForwardLightsBlock* lights = nullptr;
    int lightmapIndex = -1;
    float lightmapST[4] = {0, 0, 0, 0};
    uint32_t customPropertiesHash = 0;
};

bool SameLights(const ForwardLightsBlock* a, const ForwardLightsBlock* b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    if (a->mainLight != b->mainLight || a->pixelLightCount != b->pixelLightCount ||
        a->vertexLightCount != b->vertexLightCount)
        return false;
    const int count = a->GetTotalLightCount();
    for (int i = 0; i < count; ++i)
        if (a->GetLights()[i] != b->GetLights()[i])
            return false;
    if (std::memcmp(a->sh, b->sh, sizeof(a->sh)) != 0)
        return false;
    return std::fabs(a->lastPixelLightFade - b->lastPixelLightFade) <= 1e-6f &&
           std::fabs(a->lastVertexLightFade - b->lastVertexLightFade) <= 1e-6f;
}

bool operator==(const ForwardDrawState& a, const ForwardDrawState& b)
{
    return a.rendererType == b.rendererType && a.transformType == b.transformType && a.material == b.material &&
           a.shader == b.shader && a.subShader == b.subShader && a.lightMode == b.lightMode &&
           a.passIndex == b.passIndex && a.lightmapIndex == b.lightmapIndex &&
           std::memcmp(a.lightmapST, b.lightmapST, sizeof(a.lightmapST)) == 0 &&
           a.customPropertiesHash == b.customPropertiesHash && std::fabs(a.invScale - b.invScale) <= 1e-6f &&
           std::fabs(a.lodFade - b.lodFade) <= 0.0625f && SameLights(a.lights, b.lights);
}

// The OpenGL ES 2.0 device decodes no RGBM lightmaps.
bool HasRgbmLightmaps()
{
    return false;
}

PassSortKey SortKeyOf(const RenderQueueEntry& entry, const ForwardPassRecord& pass, int objectIndex)
{
    PassSortKey key;
    key.sortingLayer = entry.sortingLayer;
    key.sortingOrder = entry.sortingOrder;
    key.renderQueue = entry.queueIndex;
    key.firstPass = (pass.flags & kForwardFirstPass) != 0;
    key.lightmapIndex = (uint16_t)entry.lightmapIndex;
    key.staticBatchKey = entry.staticBatchKey;
    key.materialSlot = entry.materialIndex;
    key.shaderID = entry.shader ? entry.shader->GetInstanceID() : 0;
    key.materialID = entry.material ? entry.material->GetInstanceID() : 0;
    key.passIndex = (int)(pass.flags & kForwardPassIndexMask);
    key.sortDistance = entry.sortDistance;
    key.objectIndex = objectIndex;
    return key;
}
} // namespace

void RenderForwardQueue(RenderLoopContext& context, RenderQueue& queue, bool opaque, bool fromPrePass,
                        RenderTexture* prePassShadowTexture, const ActiveLights* lights, bool linearOutput,
                        bool clearFirst)
{
    (void)prePassShadowTexture;
    GfxDevice* device = GetGfxDevicePtr();
    if (!device)
        return;
    const QualitySettings* quality = GetQualitySettingsPtr();
    const bool softVegetation = quality && quality->GetCurrent().softVegetation;
    const int pixelLightLimit = quality ? quality->GetCurrent().pixelLightCount : 4;
    const bool rgbm = HasRgbmLightmaps();
    const RenderSettings* settings = GetRenderSettingsPtr();
    const ColorRGBAf ambient =
        settings ? settings->GetAmbientLightInActiveColorSpace() : ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f);
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    const bool dualLightmaps = lightmaps && lightmaps->GetLightmapsMode() == 1;
    const CullResults* cull = context.m_CullResults;
    static const ActiveLights kNoLights;
    const ActiveLights& active = lights ? *lights : kNoLights;

    // Gather: one object record and its pass records per entry; the lights of each object into the light buffer.
    std::vector<ForwardObjectRecord> objects(queue.size());
    std::vector<uint8_t> lightBuffer;
    lightBuffer.reserve(queue.size() * 140);
    std::vector<ForwardPassRecord> passes;
    passes.reserve(queue.size() * 2);
    for (size_t i = 0; i < queue.size(); ++i)
    {
        const RenderQueueEntry& entry = queue[i];
        ForwardObjectRecord& object = objects[i];
        object.invScale = entry.node->invScale;
        object.lodFade = entry.node->lodFade;
        object.lightsOffset = 0;
        object.subShader = -1;
        Vitrel::RuntimeShader* runtime = entry.shader ? entry.shader->GetRuntimeShader() : nullptr;
        if (!runtime)
            continue;
        const bool lightmapped = entry.lightmapIndex < 254;
        bool fallback = false;
        bool noAdditive = false;
        int subShader = entry.subShaderIndex;
        if (subShader == -1)
        {
            subShader = runtime->GetBestSubShaders()[2];
            if (subShader == -1)
            {
                subShader = runtime->GetBestSubShaders()[lightmapped ? 1 : 0];
                fallback = true;
            }
        }
        if (subShader < 0 || subShader >= runtime->GetSubShaderCount())
            continue;
        const Vitrel::SubShader& sub = runtime->GetSubShader(subShader);
        if (!fallback)
            noAdditive = !sub.HasForwardAddPass();
        object.subShader = subShader;

        // The node's candidate lights.
        const int node = cull ? (int)(entry.node - cull->nodes.data()) : -1;
        const int* candidates = nullptr;
        int candidateCount = 0;
        if (cull && node >= 0 && cull->nodeLightOffsets.size() == cull->nodes.size() + 1)
        {
            candidates = cull->nodeLights.data() + cull->nodeLightOffsets[(size_t)node];
            candidateCount = cull->nodeLightOffsets[(size_t)node + 1] - cull->nodeLightOffsets[(size_t)node];
        }
        LitObject lit;
        lit.worldAABB = entry.node->worldAABB;
        lit.localAABB = entry.node->localAABB;
        lit.inverseScale = entry.node->invScale;
        lit.layerMask = 1u << (entry.node->renderer->GetLayer() & 31);
        ForwardLightsOptions options;
        options.lightmapped = lightmapped;
        options.dualLightmaps = dualLightmaps;
        options.vertexLitFallback = fallback;
        options.pixelLightLimit = pixelLightLimit;
        options.noPixelLights = noAdditive;
        options.ambient = ambient;
        object.lightsOffset =
            ComputeForwardLights(lightBuffer, candidates, candidateCount, active, lit, options);
        const bool hasAdditive = ForwardLightsAt(lightBuffer, object.lightsOffset).pixelLightCount > 0;

        PassSelection selection;
        selection.softVegetation = softVegetation;
        selection.lightmapped = lightmapped;
        selection.rgbmLightmaps = rgbm;
        selection.vertexLitFallback = fallback;
        selection.hasAdditiveLights = hasAdditive;
        const int passCount = sub.GetPassCount();
        int usable = 0;
        for (int p = 0; p < passCount && usable < 2; ++p)
        {
            selection.requiredOptions = sub.GetPass(p)->GetFlags() & 0xFFFF;
            selection.lightMode = sub.GetPass(p)->GetLightMode();
            if (ShouldUseForwardPass(selection))
                ++usable;
        }
        bool first = true;
        for (int p = 0; p < passCount; ++p)
        {
            selection.requiredOptions = sub.GetPass(p)->GetFlags() & 0xFFFF;
            selection.lightMode = sub.GetPass(p)->GetLightMode();
            if (!ShouldUseForwardPass(selection))
                continue;
            uint32_t flags = (uint32_t)p | ((uint32_t)selection.lightMode << kForwardLightModeShift);
            if (first)
                flags |= kForwardFirstPass;
            if (usable >= 2)
                flags |= kForwardMultiPass;
            first = false;
            passes.push_back(ForwardPassRecord{(int)i, flags});
        }
    }

    // Sort.
    std::sort(passes.begin(), passes.end(), [&](const ForwardPassRecord& a, const ForwardPassRecord& b) {
        return ForwardPassLess(SortKeyOf(queue[(size_t)a.object], a, a.object),
                               SortKeyOf(queue[(size_t)b.object], b, b.object), opaque);
    });

    // Draw.
    int savedScissor[4] = {0, 0, 0, 0};
    const bool scissorWasOn = device->IsScissorEnabled();
    device->GetScissorRect(savedScissor);
    const RectInt savedScissorRect(savedScissor[0], savedScissor[1], savedScissor[2], savedScissor[3]);
    device->SetViewMatrix(context.m_WorldToCamera.GetPtr());
    device->SetSRGBWrite(linearOutput && context.m_Camera->GetCurrentTargetTexture() == 0);
    if (clearFirst)
        context.m_Camera->Clear();

    RenderQueueCallbackCursor callbacks(context);
    DrawBatchCollector batch(kMemTempAlloc);
    ForwardDrawState previous;
    const ShaderChannelBindings* channels = nullptr;
    const Matrix4x4f identity = Matrix4x4f::Identity();
    for (const ForwardPassRecord& pass : passes)
    {
        const RenderQueueEntry& entry = queue[(size_t)pass.object];
        const ForwardObjectRecord& object = objects[(size_t)pass.object];
        BaseRenderer* renderer = entry.node->renderer;
        callbacks.Reach(entry.queueIndex, batch);
        const ForwardLightsBlock& block = ForwardLightsAt(lightBuffer, object.lightsOffset);
        const int lightMode = (int)((pass.flags >> kForwardLightModeShift) & 0xFF);
        const int passIndex = (int)(pass.flags & kForwardPassIndexMask);

        ForwardDrawState state;
        state.rendererType = renderer->GetRendererKind();
        state.transformType = entry.node->transformType;
        state.invScale = object.invScale;
        state.lodFade = object.lodFade;
        state.material = entry.material;
        state.shader = entry.shader;
        state.subShader = object.subShader;
        state.lightMode = lightMode;
        state.passIndex = passIndex;
        state.lights = &block;
        state.lightmapIndex = entry.lightmapIndex;
        const bool staticBatched = entry.staticBatchKey != 0;
        if (staticBatched)
        {
            const float none[4] = {1, 1, 0, 0};
            std::memcpy(state.lightmapST, none, sizeof(none));
        }
        else
            std::memcpy(state.lightmapST, renderer->GetLightmapST(), sizeof(state.lightmapST));
        state.customPropertiesHash = renderer->GetPropertyOverridesHash();
        const bool unbreakable = !staticBatched && ((pass.flags & kForwardMultiPass) != 0 || fromPrePass);

        bool setUp = true;
        if (lightMode != kPassForwardAdd && state == previous)
        {
            setUp = false;
            if (unbreakable)
                batch.Flush();
        }
        else
        {
            batch.Flush();
            previous = state;
        }

        if (settings)
            settings->ApplyAmbientToDevice();
        device->SetInverseScale(object.invScale);

        switch (lightMode)
        {
        case kPassForwardBase:
            if (setUp)
            {
                device->SetWorldMatrix(identity.GetPtr());
                SetupForwardBaseLights(block);
                SetupLightmaps(entry.lightmapIndex, state.lightmapST, false);
                channels = entry.material->SetPassWithShader(passIndex, entry.shader, object.subShader);
            }
            if (channels)
                batch.Add(renderer, entry.subsetIndex, channels, entry.node->worldMatrix, entry.node->transformType);
            break;
        case kPassVertex:
        case kPassVertexLM:
        case kPassVertexLMRGBM:
            if (setUp)
            {
                device->SetWorldMatrix(identity.GetPtr());
                SetupLightmaps(entry.lightmapIndex, state.lightmapST, false);
                SetupVertexLights(block.vertexLightCount, block.GetLights() + block.pixelLightCount);
                channels = entry.material->SetPassWithShader(passIndex, entry.shader, object.subShader);
            }
            if (channels)
                batch.Add(renderer, entry.subsetIndex, channels, entry.node->worldMatrix, entry.node->transformType);
            break;
        case kPassAlways:
            if (setUp)
            {
                device->DisableLights(0);
                float zero[27] = {};
                SetSHConstants(zero);
                SetupLightmaps(entry.lightmapIndex, state.lightmapST, false);
                channels = entry.material->SetPassWithShader(passIndex, entry.shader, object.subShader);
            }
            if (channels)
                batch.Add(renderer, entry.subsetIndex, channels, entry.node->worldMatrix, entry.node->transformType);
            break;
        case kPassForwardAdd:
        {
            // Never batched: one draw per additive light, the last one faded.
            for (int l = 0; l < block.pixelLightCount; ++l)
            {
                const ActiveLight& light = *block.GetLights()[l];
                const float fade = l == block.pixelLightCount - 1 ? block.lastPixelLightFade : 1.0f;
                light.light->SetupForwardAddLight(fade);
                const bool scissor = light.lightType != kLightDirectional;
                if (scissor)
                    SetLightScissorRect(light.screenRect, context.m_RenderRect, false, *device);
                const ShaderChannelBindings* add =
                    entry.material->SetPassWithShader(passIndex, entry.shader, object.subShader);
                if (add)
                {
                    SetWorldMatrixAndType(entry.node->worldMatrix, entry.node->transformType);
                    renderer->Render(entry.subsetIndex, add);
                }
                if (scissor)
                    SetScissorState(scissorWasOn, savedScissorRect, *device);
            }
            channels = nullptr;
            break;
        }
        default:
            break;
        }
    }
    batch.Flush();
    SetScissorState(scissorWasOn, savedScissorRect, *device);
    callbacks.Finish(batch);
    device->SetSRGBWrite(false);
    device->SetViewMatrix(context.m_WorldToCamera.GetPtr());
}
