#include "Runtime/Cameras/RenderLoops/ShadowMaps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/ShadowCulling.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
int ShadowNextPowerOfTwo(int n)
{
    uint32_t v = (uint32_t)n - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return (int)(v + 1u);
}

const QualitySetting* ShadowQualityLevel()
{
    QualitySettings* settings = GetQualitySettingsPtr();
    return settings ? &settings->GetCurrent() : nullptr;
}

struct ShadowKeywordIndices
{
    int off = -1, depth = -1, screen = -1, cube = -1, soft = -1, splitSpheres = -1, native = -1;
};
ShadowKeywordIndices s_Keywords;
int s_ShadowProjectionParams = -1;

void SwitchKeyword(int index, bool on)
{
    on ? CurrentShaderKeywords.Enable(index) : CurrentShaderKeywords.Disable(index);
}
} // namespace

// ---- checks ----

bool SystemSupportsShadows()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.hasRenderToTexture && caps.shaderCaps >= 20 && caps.supportsRenderTextureFormat[1] &&
           caps.hasRenderToCubemap && caps.npotRenderTextures > 0;
}

bool ShouldUseSoftShadows()
{
    if (GetGraphicsCaps().disableShadowModeFromQuality)
        return false;
    const QualitySetting* quality = ShadowQualityLevel();
    return quality && quality->shadows >= 2 && quality->shadowDistance > 0.0f;
}

// ---- size ----

void CalculateShadowMapSize(const ShadowMapSizeInput& in, int& width, int& height)
{
    const bool bigMemory = in.videoMemoryMB >= 480.0f;
    const float rectPixels = std::max(in.rectWidth * (float)in.cameraWidth, in.rectHeight * (float)in.cameraHeight);
    int w = 128;
    switch (in.lightType)
    {
    case 0:
    {
        w = ShadowNextPowerOfTwo((int)(2.0f * rectPixels)) >> in.resolutionShift;
        const int limit = std::min(bigMemory ? 2048 : 1024, in.maxRenderTextureSize);
        w = w < 16 ? 16 : std::min(w, limit);
        break;
    }
    case 1:
    {
        w = ShadowNextPowerOfTwo((int)((float)std::max(in.cameraWidth, in.cameraHeight) * 3.8f)) >> in.resolutionShift;
        const int limit = std::min(bigMemory ? 4096 : 2048, in.maxRenderTextureSize);
        w = w < 32 ? 32 : std::min(w, limit);
        break;
    }
    case 2:
    {
        w = ShadowNextPowerOfTwo((int)rectPixels) >> in.resolutionShift;
        const int limit = std::min(bigMemory ? 1024 : 512, in.maxCubeMapSize);
        w = w < 16 ? 16 : std::min(w, limit);
        break;
    }
    default:
        break;
    }
    width = w;
    height = (in.lightType == 1 && in.cascadeCount == 2) ? w / 2 : w;
}

bool FitShadowMapToMemoryBudget(int& width, int& height, bool cube, float videoMemoryMB, int64_t usedBytes)
{
    const int64_t usedKB = usedBytes / 1024;
    const int budgetKB = (int)((float)((int64_t)(videoMemoryMB * 1024.0f) - usedKB) * 0.3f);
    // One depth surface of four bytes a texel, plus a colour surface of four for the cube faces.
    auto estimateKB = [cube](int w, int h) {
        const int64_t texels = (int64_t)w * h;
        return (texels * 4 + (cube ? texels * 4 * 6 : 0)) / 1024;
    };
    while (estimateKB(width, height) >= budgetKB)
    {
        const int oldWidth = width, oldHeight = height;
        width /= 2;
        height /= 2;
        if (oldWidth < 10 || oldHeight < 10)
            break;
    }
    return width >= 5 && height >= 5;
}

// ---- fading ----

bool CalculateShadowFadeParams(const Camera& camera, float strength, Vector4f& lightShadowData,
                               Vector4f& fadeCenterAndType)
{
    const QualitySetting* quality = ShadowQualityLevel();
    const float qualityDistance = quality ? quality->shadowDistance : 15.0f;
    const float d = std::min(camera.GetFar(), qualityDistance);
    Vector3f center = camera.GetPosition();
    float radius = d;
    bool sphere = false;
    if (quality && quality->shadowProjection == 1)
        sphere = CalculateShadowCullSphere(camera, center, radius);
    lightShadowData.x = 1.0f - strength;
    if (radius > 0.0f)
    {
        const float fadeStart = radius - 0.2f * d;
        lightShadowData.y = camera.GetFar() / d;
        lightShadowData.z = 1.0f / (radius - fadeStart);
        lightShadowData.w = -fadeStart * lightShadowData.z;
    }
    else
    {
        lightShadowData.y = std::numeric_limits<float>::infinity();
        lightShadowData.z = 0.0f;
        lightShadowData.w = 1.0f;
    }
    fadeCenterAndType = Vector4f(center.x, center.y, center.z, sphere ? 1.0f : 0.0f);
    return sphere;
}

// ---- keywords ----

void InitShadowKeywords()
{
    s_Keywords.off = ShaderKeywordIndex("SHADOWS_OFF");
    s_Keywords.depth = ShaderKeywordIndex("SHADOWS_DEPTH");
    s_Keywords.screen = ShaderKeywordIndex("SHADOWS_SCREEN");
    s_Keywords.cube = ShaderKeywordIndex("SHADOWS_CUBE");
    s_Keywords.soft = ShaderKeywordIndex("SHADOWS_SOFT");
    s_Keywords.splitSpheres = ShaderKeywordIndex("SHADOWS_SPLIT_SPHERES");
    s_Keywords.native = ShaderKeywordIndex("SHADOWS_NATIVE");
    s_ShadowProjectionParams = PropertyNameToId("_ShadowProjectionParams");
}

void ResetShadowKeywords()
{
    if (s_Keywords.off < 0)
        InitShadowKeywords();
    SwitchKeyword(s_Keywords.off, true);
    for (int index : {s_Keywords.depth, s_Keywords.screen, s_Keywords.cube, s_Keywords.soft, s_Keywords.splitSpheres,
                      s_Keywords.native})
        SwitchKeyword(index, false);
}

void SetupShadowKeywords(int lightType, int shadowKind, bool screenSpace, bool softAllowed)
{
    if (s_Keywords.off < 0)
        InitShadowKeywords();
    const GraphicsCaps& caps = GetGraphicsCaps();
    SwitchKeyword(s_Keywords.off, false);
    SwitchKeyword(s_Keywords.native, false);
    SwitchKeyword(s_Keywords.soft, shadowKind == 2 && softAllowed);
    const QualitySetting* quality = ShadowQualityLevel();
    SwitchKeyword(s_Keywords.splitSpheres,
                  shadowKind != 0 && lightType == 1 && quality != nullptr && quality->shadowProjection == 1);
    if (screenSpace)
    {
        SwitchKeyword(s_Keywords.screen, true);
        SwitchKeyword(s_Keywords.depth, false);
        SwitchKeyword(s_Keywords.cube, false);
        // This engine's devices never collect shadows on their own, so native sampling follows the device alone.
        SwitchKeyword(s_Keywords.native, caps.hasNativeShadowMap);
    }
    else if (lightType == 2)
    {
        SwitchKeyword(s_Keywords.cube, true);
        SwitchKeyword(s_Keywords.depth, false);
        SwitchKeyword(s_Keywords.screen, false);
    }
    else
    {
        SwitchKeyword(s_Keywords.depth, true);
        SwitchKeyword(s_Keywords.cube, false);
        SwitchKeyword(s_Keywords.screen, false);
        SwitchKeyword(s_Keywords.native, caps.hasNativeShadowMap);
    }
}

// ---- blur ----

const float kShadowBlurOffsets[8][2] = {{-0.957152f, -0.387798f}, {-0.799006f, 0.953368f}, {0.940856f, 0.726248f},
                                        {0.59923f, -0.8811f},     {-0.288248f, -0.855525f}, {0.038728f, 0.890072f},
                                        {0.9541f, -0.130284f},    {-0.455428f, 0.317178f}};

float ShadowBlurScale(int windowWidth, int windowHeight)
{
    const float t = (float)windowWidth * 0.0015625f * (float)windowHeight * 0.0020833334f;
    return t < 1.0f ? 1.0f : std::min(2.0f, t);
}

// ---- cascades ----

void CalculateShadowSplitDistances(float nearPlane, float shadowDistance, int count, float distances[5],
                                   float percentages[5])
{
    if (count < 1 || count > 4)
        count = 1;
    distances[0] = nearPlane;
    distances[count] = shadowDistance;
    percentages[0] = 0.0f;
    percentages[count] = 1.0f;
    if (count < 2)
        return;
    if (count == 2)
        percentages[1] = 1.0f / 3.0f;
    else if (count == 4)
    {
        percentages[1] = 0.06666667f;
        percentages[2] = 0.2f;
        percentages[3] = 0.46666667f;
    }
    for (int i = 1; i < count; ++i)
        distances[i] = nearPlane + (shadowDistance - nearPlane) * percentages[i];
}

void SetupShadowSplits(ShadowCullData& data, int lightType, bool orthographic, int rendererKind, int qualityCascades,
                       float nearPlane, Matrix4x4f outMatrices[kMaxShadowCascades])
{
    if (lightType == 1 && !orthographic)
    {
        int count = (rendererKind == kRendererOpenGLES20 || rendererKind == 11) ? 1 : qualityCascades;
        if (count != 1 && count != 2 && count != 4)
            count = 1;
        data.cascadeCount = count;
        CalculateShadowSplitDistances(nearPlane, data.shadowDistance, count, data.splitDistances,
                                      data.splitPercentages);
        for (int i = count + 1; i < 5; ++i)
        {
            data.splitDistances[i] = data.splitDistances[i - 1] * 1.1f;
            data.splitPercentages[i] = data.splitPercentages[i - 1] * 1.1f;
        }
    }
    else
    {
        data.cascadeCount = 1;
        data.splitDistances[0] = nearPlane;
        data.splitDistances[1] = data.shadowDistance;
        data.splitPercentages[0] = 0.0f;
        data.splitPercentages[1] = 1.0f;
    }
    for (int i = 0; i < 4; ++i)
        data.splitSpheres[i] = Vector4f(0, 0, 0, -std::numeric_limits<float>::infinity());
    for (int i = data.cascadeCount; i < kMaxShadowCascades; ++i)
        for (int e = 0; e < 16; ++e)
            outMatrices[i].GetPtr()[e] = 0.0f;
}

void GetShadowCascadeTiles(int count, int& perRow, int& rows)
{
    if (count == 4)
    {
        perRow = 2;
        rows = 2;
    }
    else if (count == 1 || count == 2)
    {
        perRow = count;
        rows = 1;
    }
    else
    {
        perRow = 1;
        rows = 1;
    }
}

Matrix4x4f ShadowTextureScaleBias()
{
    Matrix4x4f s = Matrix4x4f::Identity();
    for (int i = 0; i < 3; ++i)
    {
        s.Get(i, i) = 0.5f;
        s.Get(i, 3) = 0.5f;
    }
    return s;
}

Vector3f ShadowCascadeEye(const ShadowCascadeFit& fit)
{
    const Vector3f c = (fit.boundsMin + fit.boundsMax) * 0.5f;
    const float r = Magnitude(fit.boundsMax - fit.boundsMin) * 0.5f;
    return c - fit.forward * (r * 1.2f);
}

Vector3f SnapShadowCenter(const Vector3f& center, const Vector3f& right, const Vector3f& up, float width,
                          float height, int tileWidth, int tileHeight)
{
    const double texelX = (double)width / (double)tileWidth;
    const double texelY = (double)height / (double)tileHeight;
    const float offX = (float)std::fmod((double)Dot(right, center), texelX);
    const float offY = (float)std::fmod((double)Dot(up, center), texelY);
    return center - right * offX - up * offY;
}

void FinishShadowCascade(const ShadowCascadeFit& fit, ShadowCascadeInfo& out)
{
    const Vector3f eye0 = ShadowCascadeEye(fit);
    // Depth range of the bounds' corners along the light direction.
    float zMin = std::numeric_limits<float>::infinity(), zMax = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < 8; ++i)
    {
        const Vector3f corner((i & 1) ? fit.boundsMax.x : fit.boundsMin.x, (i & 2) ? fit.boundsMax.y : fit.boundsMin.y,
                              (i & 4) ? fit.boundsMax.z : fit.boundsMin.z);
        const float z = Dot(corner - eye0, fit.forward);
        zMin = std::min(zMin, z);
        zMax = std::max(zMax, z);
    }
    const float h = (zMax - zMin) * 0.5f;
    const float width = fit.xMax - fit.xMin;
    const float height = fit.yMax - fit.yMin;
    Vector3f center = eye0 + fit.right * ((fit.xMin + fit.xMax) * 0.5f) + fit.up * ((fit.yMin + fit.yMax) * 0.5f) +
                      fit.forward * ((zMin + zMax) * 0.5f);
    center = SnapShadowCenter(center, fit.right, fit.up, width, height, fit.tileWidth, fit.tileHeight);
    const Vector3f eye = center - fit.forward * (1.1f * h);

    Matrix4x4f light = Matrix4x4f::Identity();
    for (int r = 0; r < 3; ++r)
    {
        light.Get(r, 0) = fit.right[r];
        light.Get(r, 1) = fit.up[r];
        light.Get(r, 2) = fit.forward[r];
        light.Get(r, 3) = eye[r];
    }
    out.lightMatrix = light;
    // The view looks down -z: the light matrix with its forward column negated, inverted.
    Matrix4x4f flipped = light;
    for (int r = 0; r < 3; ++r)
        flipped.Get(r, 2) = -fit.forward[r];
    Matrix4x4f view = Matrix4x4f::Identity();
    flipped.Invert(view);
    out.view = view;
    out.projectionNear = 0.1f * h;
    out.projectionFar = 2.2f * h;
    out.projection.SetOrtho(-width * 0.5f, width * 0.5f, -height * 0.5f, height * 0.5f, out.projectionNear,
                            out.projectionFar);
    out.worldToShadow = ShadowTextureScaleBias() * out.projection * out.view;
    out.enabled = true;
}

void CalculateSliceBoundingSphere(float fieldOfViewDegrees, float aspect, float sliceNear, float sliceFar,
                                  Vector3f& center, float& radius)
{
    // The slice is symmetric about the view axis: its sphere's centre lies on it, at the depth that makes the
    // near and far corner rings equally distant (clamped into the slice).
    const float t = std::tan(fieldOfViewDegrees * 0.5f * 0.017453292f);
    const float k2 = t * t * (1.0f + aspect * aspect); // squared corner offset per unit of depth
    const float n = sliceNear, f = sliceFar;
    float z = (f * f - n * n) * (1.0f + k2) / (2.0f * (f - n));
    if (f - n <= 0.0f)
        z = n;
    z = std::min(std::max(z, n), f);
    const float dn = (z - n) * (z - n) + n * n * k2;
    const float df = (f - z) * (f - z) + f * f * k2;
    radius = std::sqrt(std::max(dn, df));
    center = Vector3f(0, 0, -z);
}

Matrix4x4f ShadowCascadeTileMatrix(const Matrix4x4f& worldToShadow, int index, int perRow, int rows)
{
    const int column = index % perRow;
    const int row = index / perRow;
    Matrix4x4f t = Matrix4x4f::Identity();
    t.Get(0, 0) = 1.0f / (float)perRow;
    t.Get(1, 1) = 1.0f / (float)rows;
    t.Get(0, 3) = (float)column / (float)perRow;
    t.Get(1, 3) = (float)row / (float)rows;
    return t * worldToShadow;
}

float StableFitDistanceScale(float fieldOfViewDegrees, float aspect, float sphereOffset)
{
    const float t = std::tan(fieldOfViewDegrees * 0.5f * 0.017453292f);
    const float d = std::sqrt(1.0f + t * t * (1.0f + aspect * aspect));
    const float f = sphereOffset;
    const float d2 = d * d;
    return (std::sqrt(d2 * (1.0f - f) * (1.0f - f) - d2 * f * f + f * f) + f) / d2;
}

void CullCastersPerCascade(std::vector<ShadowCaster>& casters, const ShadowCascadeInfo* cascades, int count,
                           const Quaternionf& lightRotation, const ShadowCullData& data, bool stableFit)
{
    if (!stableFit && count == 1)
        return;
    const uint32_t all = (1u << count) - 1u;
    for (ShadowCaster& caster : casters)
        caster.cascadeMask = all;
    const Quaternionf toLight = Inverse(lightRotation);
    if (stableFit)
        for (int i = 0; i < count; ++i)
        {
            if (!cascades[i].enabled)
                continue;
            const Vector3f sphere = RotateVectorByQuat(toLight, cascades[i].sphereCenter);
            const float radius = cascades[i].sphereRadius;
            for (ShadowCaster& caster : casters)
            {
                const Vector3f center = RotateVectorByQuat(toLight, caster.bounds.m_Center);
                const float dx = center.x - sphere.x, dy = center.y - sphere.y;
                const float reach = Magnitude(caster.bounds.m_Extent) + radius;
                if (dx * dx + dy * dy > reach * reach)
                    caster.cascadeMask &= ~(1u << i);
            }
        }
    if (count <= 1)
        return;
    const Vector3f lightDirection = RotateVectorByQuat(lightRotation, Vector3f(0, 0, 1));
    const float cameraNear = data.splitDistances[0];
    for (int i = 0; i < count; ++i)
    {
        if (!cascades[i].enabled)
            continue;
        CullingPlane frustum[kCullPlaneFrustumCount];
        for (int p = 0; p < kCullPlaneFrustumCount; ++p)
            frustum[p] = data.shadowDistancePlanes[p];
        // The slice's near and far planes (the near plane's normal faces along the view, the far plane's back).
        frustum[kCullPlaneNear].w -= cascades[i].splitNear - cameraNear;
        frustum[kCullPlaneFar].w += cascades[i].splitFar - data.shadowDistance;
        bool skip[kCullPlaneFrustumCount] = {true, true, true, true, i == 0, i == count - 1};
        ShadowCasterCullPlanes planes;
        const float nearRatio = data.projectionNear > 0.0f ? cascades[i].splitNear / data.projectionNear : 1.0f;
        const float farRatio = data.projectionFar > 0.0f ? cascades[i].splitFar / data.projectionFar : 1.0f;
        CalculateShadowCasterCullPlanes(frustum, data.cullClipToWorld, data.cameraPosition, nearRatio, farRatio, 1,
                                        lightDirection, planes, skip);
        for (ShadowCaster& caster : casters)
            for (int p = 0; p < planes.count; ++p)
                if (IsAABBOutsidePlane(caster.bounds, planes.planes[p]))
                {
                    caster.cascadeMask &= ~(1u << i);
                    break;
                }
    }
}
