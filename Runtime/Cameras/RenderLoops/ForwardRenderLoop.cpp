#include "Runtime/Cameras/RenderLoops/RenderLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Cameras/BaseRenderer.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/RenderLoops/ForwardShadows.h"
#include "Runtime/Cameras/RenderLoops/LitPassLoop.h"
#include "Runtime/Cameras/RenderLoops/ShadowMaps.h"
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
const int kForwardFallbackLightMode = 10;

// What consecutive passes compare to skip setting the device up again.
struct ForwardDrawState
{
    LitDrawState common;
    int lightMode = kForwardFallbackLightMode;
    const ForwardLightsBlock* lights = nullptr;
    bool receivesShadows = false;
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
    return SameLitDrawState(a.common, b.common) && a.lightMode == b.lightMode &&
           a.receivesShadows == b.receivesShadows && SameLights(a.lights, b.lights);
}

// The OpenGL ES 2.0 device decodes no RGBM lightmaps.
bool HasRgbmLightmaps()
{
    return false;
}
} // namespace

void RenderForwardQueue(RenderLoopContext& context, RenderQueue& queue, bool opaque, bool fromPrePass,
                        RenderTexture* prePassShadowTexture, const ActiveLights* lights, bool linearOutput,
                        bool clearFirst)
{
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
    ForwardShadows shadows(context, opaque);

    // Gather: one object record and its pass records per entry; the lights of each object into the light buffer.
    std::vector<LitLoopObject> objects(queue.size());
    std::vector<uint8_t> lightBuffer;
    lightBuffer.reserve(queue.size() * 140);
    std::vector<LitLoopPass> passes;
    passes.reserve(queue.size() * 2);
    for (size_t i = 0; i < queue.size(); ++i)
    {
        const RenderQueueEntry& entry = queue[i];
        LitLoopObject& object = objects[i];
        object = MakeLitLoopObject(entry);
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

        const int* candidates = nullptr;
        int candidateCount = 0;
        GetCandidateLights(cull, entry, candidates, candidateCount);
        ForwardLightsOptions options;
        options.lightmapped = lightmapped;
        options.dualLightmaps = dualLightmaps;
        options.vertexLitFallback = fallback;
        options.pixelLightLimit = pixelLightLimit;
        options.noPixelLights = noAdditive;
        options.ambient = ambient;
        object.lightsOffset =
            ComputeForwardLights(lightBuffer, candidates, candidateCount, active, MakeLitObject(entry), options);
        const ForwardLightsBlock& block = ForwardLightsAt(lightBuffer, object.lightsOffset);
        const bool hasAdditive = block.pixelLightCount > 0;
        shadows.AddObject(entry, block, !fallback && sub.ForwardAddUsesShadows());

        PassSelection selection;
        selection.softVegetation = softVegetation;
        selection.lightmapped = lightmapped;
        selection.rgbmLightmaps = rgbm;
        selection.vertexLitFallback = fallback;
        selection.hasAdditiveLights = hasAdditive;
        AppendLitPasses(sub, selection, &ShouldUseForwardPass, (int)i, passes);
    }

    // Sort.
    SortLitPasses(passes, queue, opaque, &ForwardPassLess, true);

    // Draw: the shadow maps first, then the passes.
    ResetShadowKeywords();
    shadows.RenderMaps(prePassShadowTexture);
    int savedScissor[4] = {0, 0, 0, 0};
    const bool scissorWasOn = device->IsScissorEnabled();
    device->GetScissorRect(savedScissor);
    const RectInt savedScissorRect(savedScissor[0], savedScissor[1], savedScissor[2], savedScissor[3]);
    BeginLitPassDrawing(context, linearOutput, clearFirst);

    RenderQueueCallbackCursor callbacks(context);
    DrawBatchCollector batch(kMemTempAlloc);
    ForwardDrawState previous;
    const ShaderChannelBindings* channels = nullptr;
    const Matrix4x4f identity = Matrix4x4f::Identity();
    for (const LitLoopPass& pass : passes)
    {
        const RenderQueueEntry& entry = queue[(size_t)pass.object];
        const LitLoopObject& object = objects[(size_t)pass.object];
        BaseRenderer* renderer = entry.node->renderer;
        callbacks.Reach(entry.queueIndex, batch);
        const ForwardLightsBlock& block = ForwardLightsAt(lightBuffer, object.lightsOffset);
        const int lightMode = LitPassLightMode(pass);
        const int passIndex = LitPassIndex(pass);

        ForwardDrawState state;
        state.common = MakeLitDrawState(entry, object, passIndex);
        state.lightMode = lightMode;
        state.lights = &block;
        state.receivesShadows = shadows.ReceivesInRange(entry);
        const bool staticBatched = entry.staticBatchKey != 0;
        const bool unbreakable = !staticBatched && ((pass.flags & kLitPassMulti) != 0 || fromPrePass ||
                                                    (shadows.HasMainLight() && renderer->GetCastShadows()));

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
                SetupLightmaps(entry.lightmapIndex, state.common.lightmapST, false);
                const bool shadowed = state.receivesShadows && shadows.SetupMainLight(block.mainLight);
                channels = SetPassWithCustomProperties(*renderer, *entry.material, passIndex, entry.shader, object.subShader);
                if (shadowed)
                    ResetShadowKeywords();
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
                SetupLightmaps(entry.lightmapIndex, state.common.lightmapST, false);
                SetupVertexLights(block.vertexLightCount, block.GetLights() + block.pixelLightCount);
                channels = SetPassWithCustomProperties(*renderer, *entry.material, passIndex, entry.shader, object.subShader);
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
                SetupLightmaps(entry.lightmapIndex, state.common.lightmapST, false);
                channels = SetPassWithCustomProperties(*renderer, *entry.material, passIndex, entry.shader, object.subShader);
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
                const bool shadowed = state.receivesShadows && shadows.SetupAdditiveLight(&light);
                const ShaderChannelBindings* add =
                    SetPassWithCustomProperties(*renderer, *entry.material, passIndex, entry.shader, object.subShader);
                if (add)
                {
                    SetWorldMatrixAndType(entry.node->worldMatrix, entry.node->transformType);
                    renderer->Render(entry.subsetIndex, add);
                }
                if (shadowed)
                    ResetShadowKeywords();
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
    ResetShadowKeywords();
    SetScissorState(scissorWasOn, savedScissorRect, *device);
    shadows.Release();
    callbacks.Finish(batch);
    device->SetSRGBWrite(false);
    device->SetViewMatrix(context.m_WorldToCamera.GetPtr());
}
