#include "Runtime/Cameras/RenderLoops/RenderLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Cameras/BaseRenderer.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/RenderLoops/ShadowMaps.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Graphics/DrawBatchCollector.h"
#include "Runtime/Graphics/GrabPass.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Vitrel/RuntimeShader.h"
#include "Runtime/Shaders/Vitrel/ShaderTags.h"

namespace
{
bool IsFiniteScale(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return (bits & 0x7F800000u) != 0x7F800000u;
}

Material* MaterialOrDefault(int instanceID)
{
    Material* material = dynamic_pptr_cast<Material>(ResolveObjectPPtr(instanceID));
    return material ? material : GetDefaultMaterial();
}

// The sub-shader of the replacement shader that draws this material: 0 with an empty tag; with a tag, the
// replacement's sub-shader whose tag value equals the material shader's; -1 when none.
int ReplacementSubShader(Shader* materialShader, Shader* replacement, int tag, bool tagSet)
{
    if (!tagSet)
        return 0;
    if (!materialShader || !materialShader->GetRuntimeShader())
        return -1;
    const int value = materialShader->GetRuntimeShader()->GetTag(tag, true);
    if (value < 0)
        return -1;
    return replacement->FindSubShaderWithTag(tag, value);
}

RenderLoopContext* CreateContext(Camera& camera)
{
    return VEXIL_NEW(RenderLoopContext, kMemRenderer)(&camera);
}

void DestroyContext(RenderLoopContext* context)
{
    VEXIL_DELETE(context, kMemRenderer);
}

void ReleaseContextTemporaries(RenderLoopContext& context)
{
    context.ReleaseTemporaries();
    ReleaseCameraDepthTextures(context);
    context.m_ImageFilters.ReleaseTargets();
}

void AddContextImageFilter(RenderLoopContext& context, const ImageFilter& filter)
{
    context.m_ImageFilters.AddFilter(filter);
}

void RemoveContextImageFilter(RenderLoopContext& context, const ImageFilter& filter)
{
    context.m_ImageFilters.RemoveFilter(filter);
}

bool ContextHasImageFilters(const RenderLoopContext& context)
{
    return context.m_ImageFilters.HasFilters();
}

RenderTexture* CameraTargetTexture(const Camera& camera)
{
    return camera.GetTargetTexture() ? dynamic_cast<RenderTexture*>(FindLoadedObject(camera.GetTargetTexture()))
                                     : nullptr;
}

// Prepares the filters' targets when asked and answers the texture the camera draws into (0: its own target).
int SetupContextImageFilters(RenderLoopContext& context, int setupFlags)
{
    Camera& camera = *context.m_Camera;
    ImageFilters& filters = context.m_ImageFilters;
    const bool intermediate = CameraUsesIntermediateTarget(camera);
    if (setupFlags & kRenderFlagPrepareImageFilters)
    {
        const GraphicsCaps& caps = GetGraphicsCaps();
        RenderTexture* target = CameraTargetTexture(camera);
        const int samples = target && caps.hasMultiSample && camera.CalculateRenderingPath() != kRenderPathPrePass
                                ? target->GetAntiAliasing()
                                : 1;
        const RectInt pixels = RoundRectToInt(camera.GetPixelRect(true));
        filters.Prepare(intermediate, CameraUsesHDR(camera), samples, pixels.width, pixels.height);
    }
    if (CameraGrabsBackBufferForImageFilters(camera, intermediate))
        return 0;
    RenderTexture* texture = (setupFlags & kRenderFlagSetRenderTargetFinal) ? filters.GetTransparentPhaseTarget()
                                                                             : filters.GetOpaquePhaseTarget();
    return texture ? texture->GetInstanceID() : 0;
}

void RenderContextFinalImageFilters(RenderLoopContext& context)
{
    RenderImageFiltersPhase(context, CameraTargetTexture(*context.m_Camera), kImageFilterPhaseFinal);
}

// A camera's target textures as the camera sees them: size and surfaces.
bool DescribeRenderTexture(int instanceID, int& width, int& height, RenderSurfaceHandle& color,
                           RenderSurfaceHandle& depth)
{
    RenderTexture* texture = dynamic_cast<RenderTexture*>(FindLoadedObject(instanceID));
    if (!texture)
        return false;
    if (!texture->IsCreated())
        texture->Create();
    width = texture->GetWidth();
    height = texture->GetHeight();
    color = texture->GetColorSurface();
    depth = texture->GetDepthSurface();
    return true;
}

const CameraRenderLoopHooks kLoopHooks = {&CreateContext,           &DestroyContext,
                                          &RenderLoopDispatch,      &ReleaseContextTemporaries,
                                          &UpdateCameraDepthTextures, &AddContextImageFilter,
                                          &RemoveContextImageFilter, &ContextHasImageFilters,
                                          &SetupContextImageFilters, &RenderContextFinalImageFilters};
const CameraTextureHooks kTextureHooks = {&DescribeRenderTexture};
} // namespace

void InstallRenderLoops()
{
    SetCameraRenderLoopHooks(&kLoopHooks);
    if (!GetCameraTextureHooks())
        SetCameraTextureHooks(&kTextureHooks);
    if (!GetRenderLoopSkyboxHook())
        SetRenderLoopSkyboxHook(&RenderCameraSkybox);
}

RenderLoopContext::~RenderLoopContext()
{
    ReleaseTemporaries();
    ReleaseCameraDepthTextures(*this);
}

void RenderLoopContext::SetupForCamera(int callerFlag, bool replacement)
{
    Camera& camera = *m_Camera;
    m_WorldToCamera = camera.GetWorldToCameraMatrix();
    m_RenderRect = camera.GetRenderRectangle();
    m_CameraPosition = camera.GetPosition();
    const int sortMode = camera.GetTransparencySortMode();
    m_SortOrthographic = sortMode == 2 || (sortMode != 1 && camera.GetOrthographic());
    m_CallerFlag = callerFlag;
    m_Replacement = replacement;
    m_OpaqueQueue.clear();
    m_TransparentQueue.clear();
    m_TemporaryCount = 0;
}

bool RenderLoopContext::RegisterTemporary(RenderTexture* texture)
{
    if (m_TemporaryCount >= kMaxRenderLoopTemporaries)
        return false;
    m_Temporaries[m_TemporaryCount++] = texture;
    return true;
}

void RenderLoopContext::ReleaseTemporaries()
{
    for (int i = 0; i < m_TemporaryCount; ++i)
        if (m_Temporaries[i])
            if (TempBufferPool* pool = GetTempBufferPool())
                pool->ReleaseTempBuffer(m_Temporaries[i]);
    m_TemporaryCount = 0;
}

void BuildRenderQueues(RenderLoopContext& context, CullResults& cullResults)
{
    Shader* replacement = cullResults.replacementShader
                              ? dynamic_pptr_cast<Shader>(ResolveObjectPPtr(cullResults.replacementShader))
                              : nullptr;
    const int tag = cullResults.replacementTag;
    const bool tagSet = cullResults.replacementTagSet;
    const Matrix4x4f& view = context.m_WorldToCamera;
    for (const VisibleNode& node : cullResults.nodes)
    {
        if (!IsFiniteScale(node.invScale))
            continue;
        BaseRenderer* renderer = node.renderer;
        const Vector3f& c = node.worldAABB.m_Center;
        const float t = view.Get(2, 0) * c.x + view.Get(2, 1) * c.y + view.Get(2, 2) * c.z + view.Get(2, 3);
        float v;
        if (context.m_SortOrthographic)
            v = t;
        else
        {
            const Vector3f d = c - context.m_CameraPosition;
            v = -(d.x * d.x + d.y * d.y + d.z * d.z);
        }
        const float fudge = renderer->GetSortingFudge();
        const int count = renderer->GetMaterialCount();
        const int key = (int)renderer->GetStaticBatchKey();
        const uint32_t sorting = renderer->GetSortingKey();
        for (int slot = 0; slot < count; ++slot)
        {
            Material* material = MaterialOrDefault(renderer->GetMaterialID(slot));
            if (!material)
                continue;
            Shader* shader = material->GetShader();
            int subShader = -1;
            if (replacement)
            {
                subShader = ReplacementSubShader(shader, replacement, tag, tagSet);
                if (subShader < 0)
                    continue;
            }
            int queue = material->GetCustomRenderQueue();
            if (queue < 0)
            {
                if (replacement && replacement->GetRuntimeShader())
                    queue = replacement->GetRuntimeShader()->GetSubShaderQueue(subShader);
                else
                    queue = material->GetActualRenderQueue();
            }
            RenderQueueEntry entry;
            entry.material = material;
            entry.queueIndex = (int16_t)queue;
            entry.subsetIndex = (int16_t)renderer->GetSubsetIndex(slot);
            entry.subShaderIndex = (int16_t)subShader;
            entry.materialIndex = (int16_t)slot;
            entry.lightmapIndex = (int16_t)renderer->GetLightmapIndexInt();
            entry.staticBatchKey = key;
            entry.sortDistance = v - fudge;
            entry.viewDepth = -t;
            entry.node = &node;
            entry.shader = replacement ? replacement : shader;
            entry.sortingLayer = (int16_t)(sorting & 0xFFFF);
            entry.sortingOrder = (int16_t)(sorting >> 16);
            (queue > kGeometryQueueIndexMax ? context.m_TransparentQueue : context.m_OpaqueQueue).push_back(entry);
        }
    }
}

void RenderLoopDispatch(RenderLoopContext& context, int renderingPath, CullResults& cullResults, int callerFlag)
{
    context.m_CullResults = &cullResults;
    context.m_ShadowCullData = cullResults.shadowCullData;
    context.SetupForCamera(callerFlag, cullResults.replacementShader != 0);
    BuildRenderQueues(context, cullResults);

    const bool linear = false;
    context.m_FirstQueue = kQueueIndexMin;
    context.m_EndQueue = kGeometryQueueIndexMax + 1;
    // The forward loop shadows its opaque queue.
    ResetShadowKeywords();
    if (renderingPath == kRenderPathVertex)
        RenderVertexLitQueue(context, context.m_OpaqueQueue, true, cullResults.activeLights, linear, true);
    else if (renderingPath == kRenderPathPrePass)
    {
        // Objects without pre-pass passes are drawn by the forward loop over the pre-pass picture.
        RenderQueue forwardQueue;
        RenderPrePassQueue(context, context.m_OpaqueQueue, forwardQueue, cullResults.activeLights,
                           CameraUsesHDR(*context.m_Camera));
        if (!forwardQueue.empty())
            RenderForwardQueue(context, forwardQueue, true, true, nullptr, cullResults.activeLights, linear, false);
    }
    else
        RenderForwardQueue(context, context.m_OpaqueQueue, true, false, nullptr, cullResults.activeLights, linear,
                           true);

    if (const RenderLoopSkyboxHook skybox = GetRenderLoopSkyboxHook())
        skybox(*context.m_Camera);
    RenderImageFiltersPhase(context, CameraTargetTexture(*context.m_Camera), kImageFilterPhaseOpaque);

    context.m_FirstQueue = kGeometryQueueIndexMax + 1;
    context.m_EndQueue = kQueueIndexMax;
    if (renderingPath == kRenderPathVertex)
        RenderVertexLitQueue(context, context.m_TransparentQueue, false, cullResults.activeLights, linear, false);
    else
        RenderForwardQueue(context, context.m_TransparentQueue, false, false, nullptr, cullResults.activeLights,
                           linear, false);

    context.m_CullResults = nullptr;
    context.m_ShadowCullData = nullptr;
}

void SetWorldMatrixAndType(const Matrix4x4f& matrix, int transformType)
{
    if (GfxDevice* device = GetGfxDevicePtr())
        device->SetWorldMatrixAndType(matrix.GetPtr(), transformType);
}

namespace
{
RenderLoopSkyboxHook s_SkyboxHook = nullptr;
}

void SetRenderLoopSkyboxHook(RenderLoopSkyboxHook hook)
{
    s_SkyboxHook = hook;
}

RenderLoopSkyboxHook GetRenderLoopSkyboxHook()
{
    return s_SkyboxHook;
}

RenderQueueCallbackCursor::RenderQueueCallbackCursor(const RenderLoopContext& context)
    : m_Context(context), m_Current(context.m_FirstQueue), m_NextCallbackQueue(context.m_FirstQueue),
      m_Enabled(!context.m_Replacement && GetRenderManagerPtr() != nullptr)
{
}

void RenderQueueCallbackCursor::CallUpTo(int queue, bool inclusive)
{
    if (!m_Enabled)
        return;
    const RenderManager::RenderQueueCallbacks& all = GetRenderManagerPtr()->GetRenderQueueCallbacks();
    std::vector<std::pair<int, RenderQueueCallback*>> due;
    for (auto it = all.lower_bound(m_NextCallbackQueue); it != all.end(); ++it)
    {
        if (inclusive ? it->first > queue : it->first >= queue)
            break;
        due.push_back(*it);
    }
    m_NextCallbackQueue = inclusive ? queue + 1 : queue;
    for (const auto& callback : due)
        callback.second->RenderAtQueue(callback.first);
}

void RenderQueueCallbackCursor::Reach(int queue, DrawBatchCollector& batch)
{
    if (queue <= m_Current)
        return;
    batch.Flush();
    CallUpTo(queue, true);
    m_Current = queue;
}

void RenderQueueCallbackCursor::Finish(DrawBatchCollector& batch)
{
    batch.Flush();
    CallUpTo(m_Context.m_EndQueue, false);
}

namespace
{
void SwitchLightmapKeywords(bool on, bool directional)
{
    static const int lightmapOn = ShaderKeywordIndex("LIGHTMAP_ON");
    static const int lightmapOff = ShaderKeywordIndex("LIGHTMAP_OFF");
    static const int dirOn = ShaderKeywordIndex("DIRLIGHTMAP_ON");
    static const int dirOff = ShaderKeywordIndex("DIRLIGHTMAP_OFF");
    on ? CurrentShaderKeywords.Enable(lightmapOn) : CurrentShaderKeywords.Disable(lightmapOn);
    on ? CurrentShaderKeywords.Disable(lightmapOff) : CurrentShaderKeywords.Enable(lightmapOff);
    const bool dir = on && directional;
    dir ? CurrentShaderKeywords.Enable(dirOn) : CurrentShaderKeywords.Disable(dirOn);
    dir ? CurrentShaderKeywords.Disable(dirOff) : CurrentShaderKeywords.Enable(dirOff);
}
} // namespace

bool SetupLightmaps(int lightmapIndex, const float tilingOffset[4], bool setTextureMatrix)
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    Texture* far = nullptr;
    Texture* near = nullptr;
    if (settings && lightmapIndex >= 0 && lightmapIndex < (int)settings->GetLightmaps().size())
    {
        const LightmapData& data = settings->GetLightmaps()[(size_t)lightmapIndex];
        far = dynamic_cast<Texture*>(ResolveObjectPPtr(data.lightmap));
        near = data.indirectLightmap ? dynamic_cast<Texture*>(ResolveObjectPPtr(data.indirectLightmap)) : nullptr;
    }
    if (!far)
    {
        SwitchLightmapKeywords(false, false);
        return false;
    }
    SwitchLightmapKeywords(true, settings->GetLightmapsMode() == 2);
    SetGlobalShaderTexture("vexil_Lightmap", far);
    SetGlobalShaderTexture("vexil_LightmapInd", near ? near : far);
    if (GfxDevice* device = GetGfxDevicePtr())
    {
        BuiltinParamValues& params = device->GetBuiltinParamValues();
        params.SetVector((int)(PropertyNameToId("vexil_LightmapST") & kPropertyIndexMask),
                         Vector4f(tilingOffset[0], tilingOffset[1], tilingOffset[2], tilingOffset[3]));
        if (setTextureMatrix)
        {
            Matrix4x4f m = Matrix4x4f::Identity();
            m.Get(0, 0) = tilingOffset[0];
            m.Get(1, 1) = tilingOffset[1];
            m.Get(0, 3) = tilingOffset[2];
            m.Get(1, 3) = tilingOffset[3];
            params.SetMatrix((int)(PropertyNameToId("vexil_LightmapMatrix") & kPropertyIndexMask), m);
        }
    }
    return true;
}
