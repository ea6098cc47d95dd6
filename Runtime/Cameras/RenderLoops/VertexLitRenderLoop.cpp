#include "Runtime/Cameras/RenderLoops/RenderLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Cameras/BaseRenderer.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/RenderLoops/LitPassLoop.h"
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
// What consecutive passes compare to skip setting the device up again.
struct VertexLitDrawState
{
    LitDrawState common;
    const VertexLightsBlock* lights = nullptr;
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
    return SameLitDrawState(a.common, b.common) && SameVertexLights(a.lights, b.lights);
}

// Lightmapped for the vertex-lit loop: the index names a lightmap whose texture is set.
bool HasLightmap(int index)
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    if (!settings || index < 0 || index >= (int)settings->GetLightmaps().size())
        return false;
    return dynamic_cast<Texture*>(ResolveObjectPPtr(settings->GetLightmaps()[(size_t)index].lightmap)) != nullptr;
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
    std::vector<LitLoopObject> objects(queue.size());
    std::vector<uint8_t> lightBuffer;
    lightBuffer.reserve(queue.size() * 16);
    std::vector<LitLoopPass> passes;
    passes.reserve(queue.size());
    for (size_t i = 0; i < queue.size(); ++i)
    {
        const RenderQueueEntry& entry = queue[i];
        LitLoopObject& object = objects[i];
        object = MakeLitLoopObject(entry);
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

        const int* candidates = nullptr;
        int candidateCount = 0;
        GetCandidateLights(cull, entry, candidates, candidateCount);
        object.lightsOffset =
            ComputeVertexLights(lightBuffer, candidates, candidateCount, active, MakeLitObject(entry));

        PassSelection selection;
        selection.softVegetation = softVegetation;
        selection.lightmapped = lightmapped;
        AppendLitPasses(runtime->GetSubShader(subShader), selection, &ShouldUseVertexLitPass, (int)i, passes);
    }

    // Sort.
    SortLitPasses(passes, queue, opaque, &VertexLitPassLess, false);

    // Draw.
    BeginLitPassDrawing(context, linearOutput, clearFirst);
    RenderQueueCallbackCursor callbacks(context);
    DrawBatchCollector batch(kMemTempAlloc);
    VertexLitDrawState previous;
    const ShaderChannelBindings* channels = nullptr;
    const Matrix4x4f identity = Matrix4x4f::Identity();
    for (const LitLoopPass& pass : passes)
    {
        const RenderQueueEntry& entry = queue[(size_t)pass.object];
        const LitLoopObject& object = objects[(size_t)pass.object];
        BaseRenderer* renderer = entry.node->renderer;
        callbacks.Reach(entry.queueIndex, batch);
        const VertexLightsBlock& block = VertexLightsAt(lightBuffer, object.lightsOffset);
        const int passIndex = LitPassIndex(pass);

        VertexLitDrawState state;
        state.common = MakeLitDrawState(entry, object, passIndex);
        state.lights = &block;
        const bool staticBatched = entry.staticBatchKey != 0;
        const bool changed = (!staticBatched && (pass.flags & kLitPassMulti) != 0) || !(state == previous);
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
            SetupLightmaps(entry.lightmapIndex, state.common.lightmapST, false);
            SetupVertexLights(block.lightCount, block.GetLights());
            channels = SetPassWithCustomProperties(*renderer, *entry.material, passIndex, entry.shader, object.subShader);
        }
        if (channels)
            batch.Add(renderer, entry.subsetIndex, channels, entry.node->worldMatrix, entry.node->transformType);
    }
    batch.Flush();
    device->SetSRGBWrite(false);
    device->SetViewMatrix(context.m_WorldToCamera.GetPtr());
    callbacks.Finish(batch);
}
