// Drawing a light's shadow map: the casters the light can throw into the camera's view, drawn with their
// materials' shadow-caster passes into a depth texture (a distance cube for point lights) seen from the light.

#include "Runtime/Cameras/RenderLoops/ShadowMaps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Cameras/BaseRenderer.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/CullResults.h"
#include "Runtime/Cameras/RendererScene.h"
#include "Runtime/Cameras/RenderLoops/RenderLoop.h"
#include "Runtime/Cameras/ShadowCulling.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceFlagScope.h"
#include "Runtime/Graphics/DrawBatchCollector.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Light.h"
#include "Runtime/Graphics/LightManager.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/Asset/Material.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Vitrel/RuntimeShader.h"

namespace
{
bool IsEmptyShadowBox(const MinMaxAABB& box)
{
    const float inf = std::numeric_limits<float>::infinity();
    return box.m_Min.x == inf || box.m_Max.x == -inf || box.m_Min.x > box.m_Max.x;
}

void SetBuiltinVector(GfxDevice& device, const char* name, const Vector4f& value)
{
    device.GetBuiltinParamValues().SetVector((int)(PropertyNameToId(name) & kPropertyIndexMask), value);
}

void SetBuiltinMatrix(GfxDevice& device, const char* name, const Matrix4x4f& value)
{
    device.GetBuiltinParamValues().SetMatrix((int)(PropertyNameToId(name) & kPropertyIndexMask), value);
}

void SetShadowProjectionParams(float nearPlane, float farPlane)
{
    GetGlobalPropertySheet().SetVector(PropertyNameToId("_ShadowProjectionParams"),
                                       Vector4f(0, nearPlane, farPlane, 0));
}

// The eight corners of the camera's view between two distances, in world space.
void ViewSliceCorners(const Camera& camera, float sliceNear, float sliceFar, Vector3f out[8])
{
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    const float t = std::tan(camera.GetFov() * 0.5f * 0.017453292f);
    const float aspect = camera.GetAspect();
    for (int i = 0; i < 8; ++i)
    {
        const float z = (i & 4) ? sliceFar : sliceNear;
        const Vector3f p((i & 1 ? 1.0f : -1.0f) * z * t * aspect, (i & 2 ? 1.0f : -1.0f) * z * t, -z);
        out[i] = cameraToWorld.MultiplyPoint3(p);
    }
}

// The light's cascades: fitted, their casters masked, drawn tile by tile.
void RenderDirectionalCascades(ShadowCullData& data, const Light& light, const QualitySetting& quality,
                               RenderTexture* texture, int width, int height, std::vector<ShadowCaster>& casters,
                               const std::vector<ShadowCasterPart>& parts, const MinMaxAABB& casterBounds,
                               const MinMaxAABB& receivers, Matrix4x4f outMatrices[kMaxShadowCascades])
{
    GfxDevice& device = GetGfxDevice();
    Camera& camera = *data.camera;
    const float inf = std::numeric_limits<float>::infinity();
    int perRow = 1, rows = 1;
    GetShadowCascadeTiles(data.cascadeCount, perRow, rows);
    const int tileWidth = width / perRow, tileHeight = height / rows;
    const Quaternionf rotation = light.GetWorldRotation();
    ShadowCascadeFit fit;
    fit.right = RotateVectorByQuat(rotation, Vector3f(1, 0, 0));
    fit.up = RotateVectorByQuat(rotation, Vector3f(0, 1, 0));
    fit.forward = RotateVectorByQuat(rotation, Vector3f(0, 0, 1));
    MinMaxAABB both = casterBounds;
    both.Encapsulate(receivers.m_Min);
    both.Encapsulate(receivers.m_Max);
    fit.boundsMin = both.m_Min;
    fit.boundsMax = both.m_Max;
    fit.tileWidth = tileWidth;
    fit.tileHeight = tileHeight;
    const Vector3f eye0 = ShadowCascadeEye(fit);

    RenderTexture::SetActive(texture);
    const float white[4] = {1, 1, 1, 1};
    device.Clear(kGfxClearAll, white, 1.0f, 0);

    const float nearPlane = data.projectionNear > 0 ? data.projectionNear : camera.GetNear();
    const float farPlane = data.projectionFar > nearPlane ? data.projectionFar : camera.GetFar();
    const bool stable = quality.shadowProjection == 1 && !camera.GetOrthographic();
    const float k = stable ? StableFitDistanceScale(camera.GetFov(), camera.GetAspect(), ShadowCullSphereOffset(camera))
                           : 1.0f;
    const float fraction = (data.shadowDistance * k - nearPlane) / (farPlane - nearPlane);
    ShadowCascadeInfo cascades[kMaxShadowCascades];
    for (int i = 0; i < data.cascadeCount; ++i)
    {
        ShadowCascadeInfo& info = cascades[i];
        const float sliceNear = nearPlane + data.splitPercentages[i] * fraction * (farPlane - nearPlane);
        const float sliceFar = nearPlane + data.splitPercentages[i + 1] * fraction * (farPlane - nearPlane);
        info.splitNear = sliceNear;
        info.splitFar = sliceFar;
        bool fitted = fraction > 1e-5f;
        if (fitted && stable)
        {
            // Stable fit: a square around the slice's bounding sphere, the same size whatever the view's turn.
            Vector3f center;
            float radius = 0;
            CalculateSliceBoundingSphere(camera.GetFov(), camera.GetAspect(), sliceNear, sliceFar, center, radius);
            info.splitFar = std::min(std::fabs(center.z) + radius, data.shadowDistance);
            const Vector3f world = camera.GetCameraToWorldMatrix().MultiplyPoint3(center);
            const Vector3f local = world - eye0;
            fit.xMin = Dot(local, fit.right) - radius;
            fit.xMax = Dot(local, fit.right) + radius;
            fit.yMin = Dot(local, fit.up) - radius;
            fit.yMax = Dot(local, fit.up) + radius;
            info.sphereCenter = world;
            info.sphereRadius = radius;
        }
        else if (fitted)
        {
            // Close fit: the part of the slice that can hold receivers (the slice's box cut to the receivers').
            Vector3f corners[8];
            ViewSliceCorners(camera, sliceNear, sliceFar, corners);
            MinMaxAABB slice(corners[0], corners[0]);
            for (const Vector3f& p : corners)
                slice.Encapsulate(p);
            const Vector3f lo(std::max(slice.m_Min.x, receivers.m_Min.x), std::max(slice.m_Min.y, receivers.m_Min.y),
                              std::max(slice.m_Min.z, receivers.m_Min.z));
            const Vector3f hi(std::min(slice.m_Max.x, receivers.m_Max.x), std::min(slice.m_Max.y, receivers.m_Max.y),
                              std::min(slice.m_Max.z, receivers.m_Max.z));
            fitted = lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z;
            fit.xMin = fit.yMin = inf;
            fit.xMax = fit.yMax = -inf;
            for (int c = 0; fitted && c < 8; ++c)
            {
                const Vector3f p((c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z);
                const Vector3f local = p - eye0;
                fit.xMin = std::min(fit.xMin, Dot(local, fit.right));
                fit.xMax = std::max(fit.xMax, Dot(local, fit.right));
                fit.yMin = std::min(fit.yMin, Dot(local, fit.up));
                fit.yMax = std::max(fit.yMax, Dot(local, fit.up));
            }
            fitted = fitted && fit.xMax > fit.xMin && fit.yMax > fit.yMin;
        }
        if (!fitted)
            continue;
        FinishShadowCascade(fit, info);
        data.splitSpheres[i] = stable ? Vector4f(info.sphereCenter.x, info.sphereCenter.y, info.sphereCenter.z,
                                                 info.sphereRadius * info.sphereRadius)
                                      : Vector4f(0, 0, 0, 1e18f);
    }

    CullCastersPerCascade(casters, cascades, data.cascadeCount, rotation, data, stable);

    for (int i = 0; i < data.cascadeCount; ++i)
    {
        const ShadowCascadeInfo& info = cascades[i];
        if (!info.enabled)
        {
            outMatrices[i] = Matrix4x4f::Identity();
            continue;
        }
        const int column = i % perRow, row = i / perRow;
        device.SetProjectionMatrix(info.projection);
        device.SetViewMatrix(info.view.GetPtr());
        SetBuiltinVector(device, "vexil_LightShadowBias",
                         Vector4f(-info.projection.Get(2, 2) * light.GetShadows().m_Bias, 1, 0, 0));
        SetShadowProjectionParams(info.projectionNear, info.projectionFar);
        outMatrices[i] = ShadowCascadeTileMatrix(info.worldToShadow, i, perRow, rows);
        int x = column * tileWidth, y = row * tileHeight, w = tileWidth, h = tileHeight;
        if (data.cascadeCount == 1)
        {
            x += 1;
            y += 1;
            w -= 2;
            h -= 2;
        }
        device.SetViewport(x, y, w, h);
        RenderShadowCasters(i, casters, parts, data);
    }
}

void RenderSpotShadowMap(ShadowCullData& data, const Light& light, RenderTexture* texture,
                         const std::vector<ShadowCaster>& casters, const std::vector<ShadowCasterPart>& parts,
                         Matrix4x4f outMatrices[kMaxShadowCascades])
{
    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(texture);
    const float white[4] = {1, 1, 1, 1};
    device.Clear(kGfxClearAll, white, 1.0f, 0);
    const Matrix4x4f view = SpotShadowViewMatrix(light.GetWorldToLocalMatrix());
    const float range = light.GetRange();
    Matrix4x4f projection;
    projection.SetPerspectiveCotan(light.GetSpotCotangent(), 0.04f * range, range);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view.GetPtr());
    SetBuiltinVector(device, "vexil_LightShadowBias", Vector4f(light.GetShadows().m_Bias, 0, 0, 0));
    outMatrices[0] = ShadowTextureScaleBias() * projection * view;
    SetShadowProjectionParams(0.04f * range, range);
    RenderShadowCasters(0, casters, parts, data);
}

void RenderPointShadowMap(ShadowCullData& data, const Light& light, RenderTexture* texture,
                          std::vector<ShadowCaster>& casters, const std::vector<ShadowCasterPart>& parts)
{
    GfxDevice& device = GetGfxDevice();
    const Vector3f position = light.GetWorldPosition();
    const float range = light.GetRange();
    SetBuiltinVector(device, "_LightPositionRange", Vector4f(position.x, position.y, position.z, 1.0f / range));
    const float nearPlane = std::min(0.01f, 0.01f * range);
    const float farPlane = 1.01f * range;
    Matrix4x4f projection;
    projection.SetPerspective(90.0f, 1.0f, nearPlane, farPlane);
    const float white[4] = {1, 1, 1, 1};
    for (int face = 0; face < 6; ++face)
    {
        RenderTexture::SetActive(texture, 0, face);
        device.Clear(kGfxClearAll, white, 1.0f, 0);
        const Matrix4x4f view = CubeFaceViewMatrix(face, position);
        device.SetProjectionMatrix(projection);
        device.SetViewMatrix(view.GetPtr());
        SetShadowProjectionParams(nearPlane, farPlane);
        CullingPlane planes[kCullPlaneFrustumCount];
        ExtractFrustumPlanes(projection * view, planes);
        for (ShadowCaster& caster : casters)
        {
            bool inside = true;
            for (int p = 0; p < 4 && inside; ++p)
                inside = !IsAABBOutsidePlane(caster.bounds, planes[p]);
            caster.cascadeMask = inside ? 1u : 0u;
        }
        RenderShadowCasters(0, casters, parts, data);
    }
}
} // namespace

Matrix4x4f SpotShadowViewMatrix(const Matrix4x4f& worldToLocalNoScale)
{
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    return flip * worldToLocalNoScale;
}

Matrix4x4f CubeFaceViewMatrix(int face, const Vector3f& position)
{
    static const float kRows[6][3][3] = {
        {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},   {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}},  {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}};
    Matrix4x4f rotation = Matrix4x4f::Identity();
    if (face >= 0 && face < 6)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                rotation.Get(r, c) = kRows[face][r][c];
    Matrix4x4f translation = Matrix4x4f::Identity();
    translation.Get(0, 3) = -position.x;
    translation.Get(1, 3) = -position.y;
    translation.Get(2, 3) = -position.z;
    return rotation * translation;
}

void CollectShadowCasterParts(const ShadowCasterLight& light, ShadowCullData& data,
                              const VisibleIndices visible[kCullingGroupCount], MinMaxAABB& casterBounds,
                              std::vector<ShadowCaster>& casters, std::vector<ShadowCasterPart>& parts)
{
    const CullingParameters& parameters = data.cullResults->parameters;
    for (int g = 0; g < kCullingGroupCount; ++g)
    {
        const CullingGroupInput& input = parameters.groups[g];
        for (int index : visible[g].indices)
        {
            if (index < 0 || index >= input.count)
                continue;
            BaseRenderer* renderer = input.nodes[index].renderer;
            if (!renderer || !renderer->GetCastShadows())
                continue;
            const AABB& bounds = input.bounds[index];
            bool inView = true;
            if (light.type == 1)
                for (int p = 0; p < kCullPlaneFrustumCount && inView; ++p)
                    inView = !IsAABBOutsidePlane(bounds, data.cameraFrustumPlanes[p]);
            const uint32_t first = (uint32_t)parts.size();
            for (int slot = 0; slot < renderer->GetMaterialCount(); ++slot)
            {
                Material* material = dynamic_pptr_cast<Material>(ResolveObjectPPtr(renderer->GetMaterialID(slot)));
                Shader* shader = material ? material->GetShader() : nullptr;
                if (!shader)
                    continue;
                const int subShader = shader->GetActiveSubShaderIndex();
                if (!shader->GetShadowCasterPass(subShader))
                    continue;
                ShadowCasterPart part;
                part.subMesh = renderer->GetSubsetIndex(slot);
                part.shader = shader;
                part.subShader = subShader;
                part.material = material;
                parts.push_back(part);
            }
            if (parts.size() == first)
                continue;
            ShadowCaster caster;
            caster.renderer = renderer;
            caster.bounds = bounds;
            caster.firstPart = first;
            caster.endPart = (uint32_t)parts.size();
            casters.push_back(caster);
            if (inView)
            {
                casterBounds.Encapsulate(bounds.GetMin());
                casterBounds.Encapsulate(bounds.GetMax());
            }
        }
    }
}

namespace
{
struct ShadowCasterSortItem
{
    uint32_t packedKey;
    uint32_t stateKey;
    uint32_t caster;
    uint32_t part;
};
} // namespace

uint32_t ShadowCasterPackedKey(int meshKey, int transformType, float clipDepth)
{
    uint32_t depth;
    if (clipDepth > 1.0f)
        depth = 16383u;
    else
        depth = (uint32_t)(std::max(0.0f, clipDepth) * 16383.0f);
    return ((uint32_t)meshKey << 16) | (((uint32_t)transformType & 3u) << 14) | (depth & 0x3FFFu);
}

void RenderShadowCasters(int cascade, const std::vector<ShadowCaster>& casters,
                         const std::vector<ShadowCasterPart>& parts, const ShadowCullData& data)
{
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedView(device.GetViewMatrix());
    const Matrix4x4f savedWorld(device.GetWorldMatrix());
    device.SetInverseScale(1.0f);

    std::vector<ShadowCasterSortItem> items;
    items.reserve(parts.size());
    for (size_t c = 0; c < casters.size(); ++c)
    {
        const ShadowCaster& caster = casters[c];
        if ((caster.cascadeMask & (1u << cascade)) == 0)
            continue;
        // The renderer's matrix and bounds, refreshed when out of date.
        caster.renderer->GetWorldMatrix();
        const Vector3f center = caster.bounds.m_Center;
        const Vector4f clip = data.cameraWorldToClip.MultiplyVector4(Vector4f(center.x, center.y, center.z, 1.0f));
        const float depth = std::fabs(clip.w) > 1e-7f ? clip.z / clip.w : 0.0f;
        const uint32_t packed =
            ShadowCasterPackedKey(caster.renderer->GetMeshKey(), caster.renderer->GetTransformType(), depth);
        for (uint32_t p = caster.firstPart; p < caster.endPart; ++p)
            items.push_back(ShadowCasterSortItem{packed, parts[p].material->GetShadowCasterHash(), (uint32_t)c, p});
    }
    std::sort(items.begin(), items.end(), [](const ShadowCasterSortItem& a, const ShadowCasterSortItem& b) {
        if (a.stateKey != b.stateKey)
            return a.stateKey < b.stateKey;
        return a.packedKey < b.packedKey;
    });
    device.GetFrameStats().Frame().shadowCasters += (int)items.size();

    DrawBatchCollector batch(kMemTempAlloc);
    const ShaderChannelBindings* channels = nullptr;
    bool first = true;
    uint32_t lastUpper = 0, lastState = 0, lastCustom = 0;
    for (const ShadowCasterSortItem& item : items)
    {
        BaseRenderer* renderer = casters[item.caster].renderer;
        const ShadowCasterPart& part = parts[item.part];
        const uint32_t upper = item.packedKey >> 14;
        const uint32_t custom = renderer->GetPropertyOverridesHash();
        if (first || upper != lastUpper || item.stateKey != lastState || custom != lastCustom)
        {
            batch.Flush();
            CustomPropertiesBackup backup;
            renderer->ApplyCustomProperties(*part.material, part.shader, part.subShader, &backup);
            channels = part.material->SetShadowCasterPass(part.subShader);
            BaseRenderer::RestoreCustomProperties(*part.material, backup);
            first = false;
            lastUpper = upper;
            lastState = item.stateKey;
            lastCustom = custom;
        }
        if (channels)
            batch.Add(renderer, part.subMesh, channels, renderer->GetWorldMatrix(), renderer->GetTransformType());
    }
    batch.Flush();
    device.SetViewMatrix(savedView.GetPtr());
    device.SetWorldMatrix(savedWorld.GetPtr());
}

RenderTexture* RenderShadowMap(ShadowCullData& data, const ActiveLight& active, const MinMaxAABB& receivers,
                               Matrix4x4f outMatrices[kMaxShadowCascades])
{
    if (IsEmptyShadowBox(receivers) || !active.light || !data.camera || !data.cullResults)
        return nullptr;
    Light& light = *active.light;
    Camera& camera = *data.camera;
    GfxDevice* device = GetGfxDevicePtr();
    TempBufferPool* pool = GetTempBufferPool();
    if (!device || !pool)
        return nullptr;
    const QualitySettings* qualitySettings = GetQualitySettingsPtr();
    const QualitySetting fallbackQuality;
    const QualitySetting& quality = qualitySettings ? qualitySettings->GetCurrent() : fallbackQuality;
    const int lightType = light.GetType() == kLightSpot ? 0 : light.GetType() == kLightPoint ? 2 : 1;

    data.resolutionShift = 3 - std::min(3, std::max(0, light.GetShadowResolution(quality.shadowResolution)));
    SetupShadowSplits(data, lightType, camera.GetOrthographic(), device->GetRenderer(), quality.shadowCascades,
                      camera.GetNear(), outMatrices);

    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool cube = lightType == 2;
    if (cube && !caps.hasRenderToCubemap)
        return nullptr;
    const Rectf pixels = camera.GetPixelRect(true);
    ShadowMapSizeInput size;
    size.lightType = lightType;
    size.cameraWidth = (int)pixels.width;
    size.cameraHeight = (int)pixels.height;
    size.rectWidth = active.screenRect.width;
    size.rectHeight = active.screenRect.height;
    size.resolutionShift = data.resolutionShift;
    size.videoMemoryMB = caps.videoMemoryMB;
    size.maxRenderTextureSize = caps.maxRenderTextureSize;
    size.maxCubeMapSize = caps.maxCubeMapSize;
    size.cascadeCount = data.cascadeCount;
    int width = 0, height = 0;
    CalculateShadowMapSize(size, width, height);
    if (!FitShadowMapToMemoryBudget(width, height, cube, caps.videoMemoryMB,
                                    device->GetFrameStats().renderTextureBytes))
        return nullptr;

    // Depth maps for spot and directional lights; the distance to the light in a colour cube for point lights.
    RenderTexture* texture = cube ? pool->GetTempBuffer(width, height, 2, 0, TempBufferPool::kCubemap)
                                  : pool->GetTempBuffer(width, height, 2, 1, 0);
    if (!texture)
        return nullptr;
    texture->SetFilterMode(0);
    texture->ApplySettings();
    if (!texture->IsCreated() && !texture->Create())
    {
        pool->ReleaseTempBuffer(texture);
        return nullptr;
    }

    ShadowCasterLight casterLight;
    casterLight.type = lightType;
    casterLight.position = light.GetWorldPosition();
    casterLight.forward = light.GetWorldDirection();
    casterLight.worldToLocal = light.GetWorldToLocalMatrix();
    casterLight.range = light.GetRange();
    casterLight.spotAngle = light.GetSpotAngle();
    casterLight.cullingMask = light.GetCullingMask();
    VisibleIndices visible[kCullingGroupCount];
    CullShadowCasters(casterLight, data, false, visible);
    std::vector<ShadowCaster> casters;
    std::vector<ShadowCasterPart> parts;
    casters.reserve(64);
    parts.reserve(64);
    MinMaxAABB casterBounds;
    CollectShadowCasterParts(casterLight, data, visible, casterBounds, casters, parts);
    if (casters.empty())
    {
        pool->ReleaseTempBuffer(texture);
        return nullptr;
    }
    GfxDeviceFlagScope flag(*device, false);
    if (IsEmptyShadowBox(casterBounds))
        casterBounds = receivers;

    const Matrix4x4f savedView(device->GetViewMatrix());
    const Matrix4x4f savedWorld(device->GetWorldMatrix());
    const Matrix4x4f savedProjection(device->GetProjectionMatrix());
    if (lightType == 0)
        RenderSpotShadowMap(data, light, texture, casters, parts, outMatrices);
    else if (lightType == 2)
        RenderPointShadowMap(data, light, texture, casters, parts);
    else
        RenderDirectionalCascades(data, light, quality, texture, width, height, casters, parts, casterBounds,
                                  receivers, outMatrices);
    device->SetProjectionMatrix(savedProjection);
    device->SetViewMatrix(savedView.GetPtr());
    device->SetWorldMatrix(savedWorld.GetPtr());
    return texture;
}

void SetCascadedShadowParams(const Matrix4x4f matrices[kMaxShadowCascades], const ShadowCullData& data)
{
    GfxDevice* device = GetGfxDevicePtr();
    if (!device)
        return;
    SetBuiltinMatrix(*device, "_World2Shadow1", matrices[1]);
    SetBuiltinMatrix(*device, "_World2Shadow2", matrices[2]);
    SetBuiltinMatrix(*device, "_World2Shadow3", matrices[3]);
    SetBuiltinVector(*device, "_LightSplitsNear", Vector4f(data.splitDistances[0], data.splitDistances[1],
                                                            data.splitDistances[2], data.splitDistances[3]));
    SetBuiltinVector(*device, "_LightSplitsFar", Vector4f(data.splitDistances[1], data.splitDistances[2],
                                                           data.splitDistances[3], data.splitDistances[4]));
    for (int i = 0; i < 4; ++i)
        GetGlobalPropertySheet().SetVector(PropertyNameToId(("vexil_ShadowSplitSpheres" + std::to_string(i)).c_str()),
                                           data.splitSpheres[i]);
    GetGlobalPropertySheet().SetVector(PropertyNameToId("vexil_ShadowSplitSqRadii"),
                                       Vector4f(data.splitSpheres[0].w, data.splitSpheres[1].w,
                                                data.splitSpheres[2].w, data.splitSpheres[3].w));
}

void SetupShadowReceiverParams(const Camera& camera, const Light& light, RenderTexture* texture,
                               const Matrix4x4f& worldToShadow, bool zeroFade)
{
    GfxDevice* device = GetGfxDevicePtr();
    if (!device || !texture)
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
    PropertySheet& globals = GetGlobalPropertySheet();
    globals.SetTexture(PropertyNameToId("_ShadowMapTexture"), &info);
    SetBuiltinMatrix(*device, "_World2Shadow", worldToShadow);
    if (light.GetType() == kLightPoint)
    {
        const Vector3f position = light.GetWorldPosition();
        SetBuiltinVector(*device, "_LightPositionRange",
                         Vector4f(position.x, position.y, position.z, 1.0f / light.GetRange()));
    }
    Vector4f shadowData, fade;
    CalculateShadowFadeParams(camera, light.GetShadows().m_Strength, shadowData, fade);
    globals.SetVector(PropertyNameToId("vexil_LightmapFade"), shadowData);
    if (zeroFade)
        shadowData.z = shadowData.w = 0.0f;
    SetBuiltinVector(*device, "_LightShadowData", shadowData);
    globals.SetVector(PropertyNameToId("vexil_ShadowFadeCenterAndType"), fade);
    const float u = 0.5f / (float)std::max(1, texture->GetGLWidth());
    const float v = 0.5f / (float)std::max(1, texture->GetGLHeight());
    globals.SetVector(PropertyNameToId("_ShadowOffsets0"), Vector4f(-u, -v, 0, 0));
    globals.SetVector(PropertyNameToId("_ShadowOffsets1"), Vector4f(u, -v, 0, 0));
    globals.SetVector(PropertyNameToId("_ShadowOffsets2"), Vector4f(-u, v, 0, 0));
    globals.SetVector(PropertyNameToId("_ShadowOffsets3"), Vector4f(u, v, 0, 0));
}
