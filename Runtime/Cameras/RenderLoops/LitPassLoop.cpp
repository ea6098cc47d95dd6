#include "Runtime/Cameras/RenderLoops/LitPassLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Cameras/BaseRenderer.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/LightProbes.h"
#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/Vitrel/RuntimeShader.h"

LitLoopObject MakeLitLoopObject(const RenderQueueEntry& entry)
{
    LitLoopObject object;
    object.invScale = entry.node->invScale;
    object.lodFade = entry.node->lodFade;
    object.lightsOffset = 0;
    object.subShader = -1;
    return object;
}

LitObject MakeLitObject(const RenderQueueEntry& entry)
{
    LitObject lit;
    lit.worldAABB = entry.node->worldAABB;
    lit.localAABB = entry.node->localAABB;
    lit.inverseScale = entry.node->invScale;
    lit.layerMask = 1u << (entry.node->renderer->GetLayer() & 31);
    lit.probeRenderer = GetLightProbeRenderer(entry.node->renderer);
    return lit;
}

void GetCandidateLights(const CullResults* cull, const RenderQueueEntry& entry, const int*& candidates, int& count)
{
    candidates = nullptr;
    count = 0;
    const int node = cull ? (int)(entry.node - cull->nodes.data()) : -1;
    if (cull && node >= 0 && cull->nodeLightOffsets.size() == cull->nodes.size() + 1)
    {
        candidates = cull->nodeLights.data() + cull->nodeLightOffsets[(size_t)node];
        count = cull->nodeLightOffsets[(size_t)node + 1] - cull->nodeLightOffsets[(size_t)node];
    }
}

void AppendLitPasses(const Vitrel::SubShader& sub, PassSelection& selection, LitPassTest keep, int object,
                     std::vector<LitLoopPass>& passes)
{
    const int passCount = sub.GetPassCount();
    int usable = 0;
    for (int p = 0; p < passCount && usable < 2; ++p)
    {
        selection.requiredOptions = sub.GetPass(p)->GetFlags() & 0xFFFF;
        selection.lightMode = sub.GetPass(p)->GetLightMode();
        if (keep(selection))
            ++usable;
    }
    bool first = true;
    for (int p = 0; p < passCount; ++p)
    {
        selection.requiredOptions = sub.GetPass(p)->GetFlags() & 0xFFFF;
        selection.lightMode = sub.GetPass(p)->GetLightMode();
        if (!keep(selection))
            continue;
        uint32_t flags = (uint32_t)p | ((uint32_t)selection.lightMode << kLitPassLightModeShift);
        if (first)
            flags |= kLitPassFirst;
        if (usable >= 2)
            flags |= kLitPassMulti;
        first = false;
        passes.push_back(LitLoopPass{object, flags});
    }
}

namespace
{
PassSortKey LitPassSortKey(const RenderQueueEntry& entry, const LitLoopPass& pass, bool withShader)
{
    PassSortKey key;
    key.sortingLayer = entry.sortingLayer;
    key.sortingOrder = entry.sortingOrder;
    key.renderQueue = entry.queueIndex;
    key.firstPass = (pass.flags & kLitPassFirst) != 0;
    key.lightmapIndex = (uint16_t)entry.lightmapIndex;
    key.staticBatchKey = entry.staticBatchKey;
    key.materialSlot = entry.materialIndex;
    if (withShader)
        key.shaderID = entry.shader ? entry.shader->GetInstanceID() : 0;
    key.materialID = entry.material ? entry.material->GetInstanceID() : 0;
    key.passIndex = LitPassIndex(pass);
    key.sortDistance = entry.sortDistance;
    key.objectIndex = pass.object;
    return key;
}
} // namespace

void SortLitPasses(std::vector<LitLoopPass>& passes, const RenderQueue& queue, bool opaque, LitPassOrder order,
                   bool withShader)
{
    std::sort(passes.begin(), passes.end(), [&](const LitLoopPass& a, const LitLoopPass& b) {
        return order(LitPassSortKey(queue[(size_t)a.object], a, withShader),
                     LitPassSortKey(queue[(size_t)b.object], b, withShader), opaque);
    });
}

LitDrawState MakeLitDrawState(const RenderQueueEntry& entry, const LitLoopObject& object, int passIndex)
{
    BaseRenderer* renderer = entry.node->renderer;
    LitDrawState state;
    state.rendererType = renderer->GetRendererKind();
    state.transformType = entry.node->transformType;
    state.invScale = object.invScale;
    state.lodFade = object.lodFade;
    state.material = entry.material;
    state.shader = entry.shader;
    state.subShader = object.subShader;
    state.passIndex = passIndex;
    state.lightmapIndex = entry.lightmapIndex;
    if (entry.staticBatchKey != 0)
    {
        const float none[4] = {1, 1, 0, 0};
        std::memcpy(state.lightmapST, none, sizeof(none));
    }
    else
        std::memcpy(state.lightmapST, renderer->GetLightmapST(), sizeof(state.lightmapST));
    state.customPropertiesHash = renderer->GetPropertyOverridesHash();
    return state;
}

bool SameLitDrawState(const LitDrawState& a, const LitDrawState& b)
{
    return a.rendererType == b.rendererType && a.transformType == b.transformType && a.material == b.material &&
           a.shader == b.shader && a.subShader == b.subShader && a.passIndex == b.passIndex &&
           a.lightmapIndex == b.lightmapIndex && std::memcmp(a.lightmapST, b.lightmapST, sizeof(a.lightmapST)) == 0 &&
           a.customPropertiesHash == b.customPropertiesHash && std::fabs(a.invScale - b.invScale) <= 1e-6f &&
           std::fabs(a.lodFade - b.lodFade) <= 0.0625f;
}

void BeginLitPassDrawing(RenderLoopContext& context, bool linearOutput, bool clearFirst)
{
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(context.m_WorldToCamera.GetPtr());
    device.SetSRGBWrite(linearOutput && context.m_Camera->GetCurrentTargetTexture() == 0);
    if (clearFirst)
        context.m_Camera->Clear();
}
