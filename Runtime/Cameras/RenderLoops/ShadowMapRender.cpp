// Drawing a directional light's shadow map: the casters the light can throw into the camera's view, drawn with
// their materials' shadow-caster passes into a depth texture seen from the light, one cascade per tile.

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
struct ShadowCasterRecord
{
    BaseRenderer* renderer = nullptr;
    AABB bounds;
    uint32_t firstPart = 0;
    uint32_t endPart = 0;
    uint32_t cascadeMask = 1;
};

struct ShadowCasterPartRecord
{
    int subMesh = 0;
    Shader* shader = nullptr;
    int subShader = 0;
    Material* material = nullptr;
};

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

// The casters of the light among the nodes the camera's shadow culling keeps, with the slots whose shaders have a
// shadow-caster pass.
void CollectShadowCasterRecords(const ShadowCasterLight& light, ShadowCullData& data,
                                std::vector<ShadowCasterRecord>& casters, std::vector<ShadowCasterPartRecord>& parts,
                                MinMaxAABB& casterBounds)
{
    VisibleIndices visible[kCullingGroupCount];
    CullShadowCasters(light, data, false, visible);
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
                ShadowCasterPartRecord part;
                part.subMesh = renderer->GetSubsetIndex(slot);
                part.shader = shader;
                part.subShader = subShader;
                part.material = material;
                parts.push_back(part);
            }
            if (parts.size() == first)
                continue;
            ShadowCasterRecord caster;
            caster.renderer = renderer;
            caster.bounds = renderer->GetWorldAABB();
            caster.firstPart = first;
            caster.endPart = (uint32_t)parts.size();
            casters.push_back(caster);
            casterBounds.Encapsulate(caster.bounds.GetMin());
            casterBounds.Encapsulate(caster.bounds.GetMax());
        }
    }
}

void DrawShadowCasterRecords(int cascade, const std::vector<ShadowCasterRecord>& casters,
                             const std::vector<ShadowCasterPartRecord>& parts)
{
    GfxDevice& device = GetGfxDevice();
    device.SetInverseScale(1.0f);
    for (const ShadowCasterRecord& caster : casters)
    {
        if ((caster.cascadeMask & (1u << cascade)) == 0)
            continue;
        for (uint32_t p = caster.firstPart; p < caster.endPart; ++p)
        {
            const ShadowCasterPartRecord& part = parts[p];
            const ShaderChannelBindings* channels = part.material->SetShadowCasterPass(part.subShader);
            if (!channels)
                continue;
            SetWorldMatrixAndType(caster.renderer->GetWorldMatrix(), caster.renderer->GetTransformType());
            caster.renderer->Render(part.subMesh, channels);
        }
    }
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
} // namespace

RenderTexture* RenderDirectionalShadowMap(ShadowCullData& data, const ActiveLight& active,
                                          const MinMaxAABB& receivers, Matrix4x4f outMatrices[kMaxShadowCascades])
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

    data.resolutionShift = 3 - std::min(3, std::max(0, light.GetShadowResolution(quality.shadowResolution)));
    SetupShadowSplits(data, 1, camera.GetOrthographic(), device->GetRenderer(), quality.shadowCascades,
                      camera.GetNear(), outMatrices);

    const GraphicsCaps& caps = GetGraphicsCaps();
    const Rectf pixels = camera.GetPixelRect(true);
    ShadowMapSizeInput size;
    size.lightType = 1;
    size.cameraWidth = (int)pixels.width;
    size.cameraHeight = (int)pixels.height;
    size.resolutionShift = data.resolutionShift;
    size.videoMemoryMB = caps.videoMemoryMB;
    size.maxRenderTextureSize = caps.maxRenderTextureSize;
    size.maxCubeMapSize = caps.maxCubeMapSize;
    size.cascadeCount = data.cascadeCount;
    int width = 0, height = 0;
    CalculateShadowMapSize(size, width, height);
    if (!FitShadowMapToMemoryBudget(width, height, false, caps.videoMemoryMB, 0))
        return nullptr;

    RenderTexture* texture = pool->GetTempBuffer(width, height, 2, 1, 0);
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
    casterLight.type = 1;
    casterLight.position = light.GetWorldPosition();
    casterLight.forward = light.GetWorldDirection();
    casterLight.worldToLocal = light.GetWorldToLocalMatrix();
    casterLight.range = light.GetRange();
    casterLight.spotAngle = light.GetSpotAngle();
    casterLight.cullingMask = light.GetCullingMask();
    std::vector<ShadowCasterRecord> casters;
    std::vector<ShadowCasterPartRecord> parts;
    casters.reserve(64);
    parts.reserve(64);
    const float inf = std::numeric_limits<float>::infinity();
    MinMaxAABB casterBounds(Vector3f(inf, inf, inf), Vector3f(-inf, -inf, -inf));
    CollectShadowCasterRecords(casterLight, data, casters, parts, casterBounds);
    if (casters.empty())
    {
        pool->ReleaseTempBuffer(texture);
        return nullptr;
    }
    if (IsEmptyShadowBox(casterBounds))
        casterBounds = receivers;

    // Layout and the light's basis.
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
    device->Clear(kGfxClearAll, white, 1.0f, 0);
    const Matrix4x4f savedView(device->GetViewMatrix());
    const Matrix4x4f savedWorld(device->GetWorldMatrix());
    const Matrix4x4f savedProjection(device->GetProjectionMatrix());

    const float nearPlane = data.projectionNear > 0 ? data.projectionNear : camera.GetNear();
    const float farPlane = data.projectionFar > nearPlane ? data.projectionFar : camera.GetFar();
    const float fraction = (data.shadowDistance - nearPlane) / (farPlane - nearPlane);
    for (int i = 0; i < data.cascadeCount; ++i)
    {
        const int column = i % perRow, row = i / perRow;
        ShadowCascadeInfo info;
        const float sliceNear = nearPlane + data.splitPercentages[i] * fraction * (farPlane - nearPlane);
        const float sliceFar = nearPlane + data.splitPercentages[i + 1] * fraction * (farPlane - nearPlane);
        bool fitted = fraction > 1e-5f;
        if (fitted && quality.shadowProjection == 1 && !camera.GetOrthographic())
        {
            // Stable fit: a square around the slice's bounding sphere, the same size whatever the view's turn.
            Vector3f center;
            float radius = 0;
            CalculateSliceBoundingSphere(camera.GetFov(), camera.GetAspect(), sliceNear, sliceFar, center, radius);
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
        {
            outMatrices[i] = Matrix4x4f::Identity();
            continue;
        }
        FinishShadowCascade(fit, info);
        info.splitNear = sliceNear;
        info.splitFar = sliceFar;
        data.splitSpheres[i] = quality.shadowProjection == 1
                                   ? Vector4f(info.sphereCenter.x, info.sphereCenter.y, info.sphereCenter.z,
                                              info.sphereRadius * info.sphereRadius)
                                   : Vector4f(0, 0, 0, 1e18f);

        device->SetProjectionMatrix(info.projection);
        device->SetViewMatrix(info.view.GetPtr());
        SetBuiltinVector(*device, "vexil_LightShadowBias",
                         Vector4f(-info.projection.Get(2, 2) * light.GetShadows().m_Bias, 1, 0, 0));
        GetGlobalPropertySheet().SetVector(PropertyNameToId("_ShadowProjectionParams"),
                                           Vector4f(0, info.projectionNear, info.projectionFar, 0));
        outMatrices[i] = ShadowCascadeTileMatrix(info.worldToShadow, i, perRow, rows);
        int x = column * tileWidth, y = row * tileHeight, w = tileWidth, h = tileHeight;
        if (data.cascadeCount == 1)
        {
            x += 1;
            y += 1;
            w -= 2;
            h -= 2;
        }
        device->SetViewport(x, y, w, h);
        DrawShadowCasterRecords(i, casters, parts);
    }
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

RenderTexture* BeginMainLightShadows(RenderLoopContext& context, CullResults& cullResults)
{
    const ActiveLights* lights = cullResults.activeLights;
    ShadowCullData* data = cullResults.shadowCullData;
    const QualitySettings* quality = GetQualitySettingsPtr();
    if (!lights || !lights->hasMainLight || lights->lights.empty() || !data || !quality ||
        quality->GetCurrent().shadows <= 0 || !SystemSupportsShadows())
        return nullptr;
    const ActiveLight& main = lights->lights[0];
    if (!main.light || main.lightType != 1 || !main.shadows || main.light->GetShadowType() == 0)
        return nullptr;
    const float inf = std::numeric_limits<float>::infinity();
    MinMaxAABB receivers(Vector3f(inf, inf, inf), Vector3f(-inf, -inf, -inf));
    for (const RenderQueueEntry& entry : context.m_OpaqueQueue)
        if (entry.node && entry.node->renderer && entry.node->renderer->GetReceiveShadows())
        {
            receivers.Encapsulate(entry.node->worldAABB.GetMin());
            receivers.Encapsulate(entry.node->worldAABB.GetMax());
        }
    Matrix4x4f matrices[kMaxShadowCascades];
    for (Matrix4x4f& m : matrices)
        m = Matrix4x4f::Identity();
    RenderTexture* texture = RenderDirectionalShadowMap(*data, main, receivers, matrices);
    // The camera draws on where it drew before.
    RenderTexture::SetActive(
        dynamic_pptr_cast<RenderTexture>(ResolveObjectPPtr(context.m_Camera->GetCurrentTargetTexture())));
    context.m_Camera->SetupRender(kRenderFlagSetRenderTarget);
    if (!texture)
        return nullptr;

    GfxDevice& device = GetGfxDevice();
    TextureInfo info;
    info.textureID = texture->GetTextureID();
    info.dimension = texture->GetDimension();
    info.width = texture->GetGLWidth();
    info.height = texture->GetGLHeight();
    info.texelSizeX = texture->GetTexelSizeX();
    info.texelSizeY = texture->GetTexelSizeY();
    info.uvScaleX = texture->GetUVScaleX();
    info.uvScaleY = texture->GetUVScaleY();
    GetGlobalPropertySheet().SetTexture(PropertyNameToId("_ShadowMapTexture"), &info);
    SetBuiltinMatrix(device, "_World2Shadow", matrices[0]);
    Vector4f shadowData, fade;
    CalculateShadowFadeParams(*context.m_Camera, main.light->GetShadows().m_Strength, shadowData, fade);
    SetBuiltinVector(device, "_LightShadowData", shadowData);
    SetCascadedShadowParams(matrices, *data);
    SetupShadowKeywords(1, main.light->GetShadowType(), false, ShouldUseSoftShadows());
    return texture;
}

void EndMainLightShadows(RenderTexture* texture)
{
    ResetShadowKeywords();
    if (texture)
        if (TempBufferPool* pool = GetTempBufferPool())
            pool->ReleaseTempBuffer(texture);
}
