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
#include "Runtime/Graphics/LightManager.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/RenderLoopPasses.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/Vitrel/RuntimeShader.h"

namespace
{
enum
{
    kVertexLitPassIndexMask = 0xFF,
    kVertexLitFirstPass = 1 << 16,
    kVertexLitMultiPass = 1 << 17
};

struct VertexLitObjectRecord
{
    float invScale;
    float lodFade;
    size_t lightsOffset;
    int subShader;
};

struct VertexLitPassRecord
{
    int object;
    uint32_t flags;
};

// What consecutive passes compare to skip setting the device up again.
struct VertexLitDrawState
{
    int rendererType = -1;
    int transformType = -1;
    float invScale = 0.0f;
    float lodFade = 0.0f;
    Material* material = nullptr;
    Shader* shader = nullptr;
    int subShader = -1;
    int passIndex = -1;
    const VertexLightsBlock* lights = nullptr;
    int lightmapIndex = -1;
    float lightmapST[4] = {0, 0, 0, 0};
    uint32_t customPropertiesHash = 0;
};

bool SameVertexLights(const VertexLightsBlock* a, const VertexLightsBlock* b)
{
    if (a == b)
        return true;
    if (!a || !b || a->lightCount != b->lightCount)
        return false;
    for (int i = 0; i < a->lightCount; ++i)
        if (a->GetLights()[i] != b->GetLights()[i])
            return false;
    return true;
}

bool operator==(const VertexLitDrawState& a, const VertexLitDrawState& b)
{
    return a.rendererType == b.rendererType && a.transformType == b.transformType && a.material == b.material &&
           a.shader == b.shader && a.subShader == b.subShader && a.passIndex == b.passIndex &&
           a.lightmapIndex == b.lightmapIndex && std::memcmp(a.lightmapST, b.lightmapST, sizeof(a.lightmapST)) == 0 &&
           a.customPropertiesHash == b.customPropertiesHash && std::fabs(a.invScale - b.invScale) <= 1e-6f &&
           std::fabs(a.lodFade - b.lodFade) <= 0.0625f && SameVertexLights(a.lights, b.lights);
}

// Lightmapped for the vertex-lit loop: the index names a lightmap whose texture is set.
bool HasLightmap(int index)
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    if (!settings || index < 0 || index >= (int)settings->GetLightmaps().size())
        return false;
    return dynamic_cast<Texture*>(ResolveObjectPPtr(settings->GetLightmaps()[(size_t)index].lightmap)) != nullptr;
}

PassSortKey VertexLitSortKey(const RenderQueueEntry& entry, const VertexLitPassRecord& pass, int objectIndex)
{
    PassSortKey key;
    key.sortingLayer = entry.sortingLayer;
    key.sortingOrder = entry.sortingOrder;
    key.renderQueue = entry.queueIndex;
    key.firstPass = (pass.flags & kVertexLitFirstPass) != 0;
    key.lightmapIndex = (uint16_t)entry.lightmapIndex;
    key.staticBatchKey = entry.staticBatchKey;
    key.materialSlot = entry.materialIndex;
    key.materialID = entry.material ? entry.material->GetInstanceID() : 0;
    key.passIndex = (int)(pass.flags & kVertexLitPassIndexMask);
    key.sortDistance = entry.sortDistance;
    key.objectIndex = objectIndex;
    return key;
}
} // namespace

void RenderVertexLitQueue(RenderLoopContext& context, RenderQueue& queue, bool opaque, const ActiveLights* lights,
                          bool linearOutput, bool clearFirst)
{
    GfxDevice* device = GetGfxDevicePtr();
    if (!device)
        return;
    const QualitySettings* quality = GetQualitySettingsPtr();
    const bool softVegetation = quality && quality->GetCurrent().softVegetation;
    const RenderSettings* settings = GetRenderSettingsPtr();
    const CullResults* cull = context.m_CullResults;
    static const ActiveLights kNoLights;
    const ActiveLights& active = lights ? *lights : kNoLights;

    // Gather.
    std::vector<VertexLitObjectRecord> objects(queue.size());
    std::vector<uint8_t> lightBuffer;
    lightBuffer.reserve(queue.size() * 16);
    std::vector<VertexLitPassRecord> passes;
    passes.reserve(queue.size());
    for (size_t i = 0; i < queue.size(); ++i)
    {
        const RenderQueueEntry& entry = queue[i];
        VertexLitObjectRecord& object = objects[i];
        object.invScale = entry.node->invScale;
        object.lodFade = entry.node->lodFade;
        object.lightsOffset = 0;
        object.subShader = -1;
        Vitrel::RuntimeShader* runtime = entry.shader ? entry.shader->GetRuntimeShader() : nullptr;
        if (!runtime)
            continue;
        const bool lightmapped = HasLightmap(entry.lightmapIndex);
        int subShader = entry.subShaderIndex;
        if (subShader == -1)
            subShader = runtime->GetBestSubShaders()[lightmapped ? 1 : 0];
        if (subShader < 0 || subShader >= runtime->GetSubShaderCount())
            continue;
        object.subShader = subShader;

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
        object.lightsOffset = ComputeVertexLights(lightBuffer, candidates, candidateCount, active, lit);

        const Vitrel::SubShader& sub = runtime->GetSubShader(subShader);
        PassSelection selection;
        selection.softVegetation = softVegetation;
        selection.lightmapped = lightmapped;
        const int passCount = sub.GetPassCount();
        int usable = 0;
        for (int p = 0; p < passCount && usable < 2; ++p)
        {
            selection.requiredOptions = sub.GetPass(p)->GetFlags() & 0xFFFF;
            selection.lightMode = sub.GetPass(p)->GetLightMode();
            if (ShouldUseVertexLitPass(selection))
                ++usable;
        }
        bool first = true;
        for (int p = 0; p < passCount; ++p)
        {
            selection.requiredOptions = sub.GetPass(p)->GetFlags() & 0xFFFF;
            selection.lightMode = sub.GetPass(p)->GetLightMode();
            if (!ShouldUseVertexLitPass(selection))
                continue;
            uint32_t flags = (uint32_t)p;
            if (first)
                flags |= kVertexLitFirstPass;
            if (usable >= 2)
                flags |= kVertexLitMultiPass;
            first = false;
            passes.push_back(VertexLitPassRecord{(int)i, flags});
        }
    }

    // Sort.
    std::sort(passes.begin(), passes.end(), [&](const VertexLitPassRecord& a, const VertexLitPassRecord& b) {
        return VertexLitPassLess(VertexLitSortKey(queue[(size_t)a.object], a, a.object),
                                 VertexLitSortKey(queue[(size_t)b.object], b, b.object), opaque);
    });

    // Draw.
    device->SetViewMatrix(context.m_WorldToCamera.GetPtr());
    device->SetSRGBWrite(linearOutput && context.m_Camera->GetCurrentTargetTexture() == 0);
    if (clearFirst)
        context.m_Camera->Clear();
    RenderQueueCallbackCursor callbacks(context);
    DrawBatchCollector batch(kMemTempAlloc);
    VertexLitDrawState previous;
    const ShaderChannelBindings* channels = nullptr;
    const Matrix4x4f identity = Matrix4x4f::Identity();
    for (const VertexLitPassRecord& pass : passes)
    {
        const RenderQueueEntry& entry = queue[(size_t)pass.object];
        const VertexLitObjectRecord& object = objects[(size_t)pass.object];
        BaseRenderer* renderer = entry.node->renderer;
        callbacks.Reach(entry.queueIndex, batch);
        const VertexLightsBlock& block = VertexLightsAt(lightBuffer, object.lightsOffset);
        const int passIndex = (int)(pass.flags & kVertexLitPassIndexMask);

        VertexLitDrawState state;
        state.rendererType = renderer->GetRendererKind();
        state.transformType = entry.node->transformType;
        state.invScale = object.invScale;
        state.lodFade = object.lodFade;
        state.material = entry.material;
        state.shader = entry.shader;
        state.subShader = object.subShader;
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
        const bool changed = (!staticBatched && (pass.flags & kVertexLitMultiPass) != 0) || !(state == previous);
        if (changed)
        {
            batch.Flush();
            previous = state;
        }

        device->SetWorldMatrix(identity.GetPtr());
        if (settings)
            settings->ApplyAmbientToDevice();
        device->SetInverseScale(object.invScale);
        if (changed)
        {
            SetupLightmaps(entry.lightmapIndex, state.lightmapST, false);
            SetupVertexLights(block.lightCount, block.GetLights());
            channels = entry.material->SetPassWithShader(passIndex, entry.shader, object.subShader);
        }
        if (channels)
            batch.Add(renderer, entry.subsetIndex, channels, entry.node->worldMatrix, entry.node->transformType);
    }
    batch.Flush();
    device->SetSRGBWrite(false);
    device->SetViewMatrix(context.m_WorldToCamera.GetPtr());
    callbacks.Finish(batch);
}
