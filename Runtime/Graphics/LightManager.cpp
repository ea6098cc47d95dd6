#include "Runtime/Graphics/LightManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Light.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
LightManager* s_LightManager = nullptr;

struct LightSphere
{
    Light* light;
    Vector3f center;
    float radius;
    float fade;
};

float MainLightScore(const Light& light)
{
    if (light.GetRenderMode() == 2 || light.GetType() == kLightBakedOnly ||
        (light.GetActuallyLightmapped() && light.GetLightmapping() == 2))
        return 0.0f;
    const ColorRGBAf& c = light.GetColor();
    float score = light.GetIntensity() * (0.3f * c.r + 0.59f * c.g + 0.11f * c.b);
    if (light.GetShadowType() != 0)
        score *= 16.0f;
    return score;
}

int LightmappingModeOf(const Light& light)
{
    if (light.GetType() == kLightBakedOnly)
        return 2;
    return light.GetActuallyLightmapped() ? light.GetLightmapping() : 0;
}

void FillCommon(ActiveLight& record, Light& light)
{
    record.light = &light;
    record.lightmappingMode = LightmappingModeOf(light);
    record.cullingMask = light.GetCullingMask();
    record.hasCookie = light.HasCookie();
    record.renderMode = light.GetRenderMode();
    record.lightType = light.GetType();
}

void SetupActiveDirectionalLight(Light& light, ActiveLight& record)
{
    FillCommon(record, light);
    record.shadows = true;
    record.onScreen = true;
    record.offScreen = false;
    const float inf = std::numeric_limits<float>::infinity();
    record.bounds = AABB(Vector3f(0, 0, 0), Vector3f(inf, inf, inf));
    record.screenRect = Rectf(0, 0, 1, 1);
    record.fade = 1.0f;
}

// The five corners of a spot light's cone: apex, then the far quad.
void SpotCorners(const Light& light, Vector3f out[5])
{
    PyramidPoints(light.GetRange(), light.GetSpotCotangent(), light.GetLocalToWorldMatrixNoScale(), out);
}

void SetupActiveLocalLight(const LightCullingInput& input, const Plane& cameraPlane, bool shadowEligible,
                           const LightSphere& sphere, const Rectf& rect, bool onScreen, ActiveLight& record)
{
    Light& light = *sphere.light;
    FillCommon(record, light);
    record.onScreen = onScreen;
    record.offScreen = !onScreen;
    record.screenRect = rect;
    record.fade = sphere.fade;
    const float z = cameraPlane.GetDistanceToPoint(sphere.center);
    float nearest;
    if (light.GetType() == kLightSpot)
    {
        Vector3f corners[5];
        SpotCorners(light, corners);
        float minD = std::numeric_limits<float>::infinity(), maxD = -minD;
        MinMaxAABB box;
        for (const Vector3f& p : corners)
        {
            const float d = cameraPlane.GetDistanceToPoint(p);
            minD = std::min(minD, d);
            maxD = std::max(maxD, d);
            box.Encapsulate(p);
        }
        nearest = std::max(minD, z - sphere.radius);
        record.reachesNearPlane = minD <= input.nearClip * 1.001f;
        record.reachesFarPlane = maxD >= input.farClip * 0.999f;
        if (nearest > input.farClip)
        {
            record.onScreen = false;
            record.screenRect = Rectf(0, 0, 0, 0);
        }
        record.bounds.SetMinMax(box.m_Min, box.m_Max);
    }
    else
    {
        record.bounds = AABB(sphere.center, Vector3f(sphere.radius, sphere.radius, sphere.radius));
        const float grown = sphere.radius * 1.27f;
        record.reachesNearPlane = z - grown <= input.nearClip * 1.001f;
        record.reachesFarPlane = z + grown >= input.farClip * 0.999f;
        nearest = z - sphere.radius;
    }

    if (!(nearest < input.shadowDistance))
        record.shadows = false;
    else
    {
        record.shadows = shadowEligible;
        if (record.shadows && input.shadowCullSphereValid)
        {
            const float reach = sphere.radius + input.shadowCullRadius;
            if (SqrMagnitude(sphere.center - input.shadowCullCenter) > reach * reach)
                record.shadows = false;
            else if (input.isInShadowRange)
                record.shadows = input.isInShadowRange(input.shadowRangeUser, record.bounds);
        }
    }
    if (record.lightmappingMode == 1 && !record.shadows)
    {
        record.onScreen = false;
        record.screenRect = Rectf(0, 0, 0, 0);
    }
}

// The six planes of a clip matrix (left, right, bottom, top, near, far), normalised.
void LightClipPlanes(const Matrix4x4f& m, Plane out[6])
{
    const Vector4f r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    const Vector4f rows[6] = {
        Vector4f(r3.x + r0.x, r3.y + r0.y, r3.z + r0.z, r3.w + r0.w),
        Vector4f(r3.x - r0.x, r3.y - r0.y, r3.z - r0.z, r3.w - r0.w),
        Vector4f(r3.x + r1.x, r3.y + r1.y, r3.z + r1.z, r3.w + r1.w),
        Vector4f(r3.x - r1.x, r3.y - r1.y, r3.z - r1.z, r3.w - r1.w),
        Vector4f(r3.x + r2.x, r3.y + r2.y, r3.z + r2.z, r3.w + r2.w),
        Vector4f(r3.x - r2.x, r3.y - r2.y, r3.z - r2.z, r3.w - r2.w)};
    for (int i = 0; i < 6; ++i)
    {
        const Vector3f n(rows[i].x, rows[i].y, rows[i].z);
        const float length = Magnitude(n);
        const float inv = length > 0.0f ? 1.0f / length : 0.0f;
        out[i] = Plane(n.x * inv, n.y * inv, n.z * inv, rows[i].w * inv);
    }
}

bool SphereIntersectsAABB(const Vector3f& center, float radius, const AABB& box)
{
    return SqrDistancePointAABB(center, box) <= radius * radius;
}
} // namespace

LightManager::~LightManager()
{
    m_Lights.Clear();
}

void LightManager::AddLight(Light* light)
{
    if (!light)
        return;
    m_Lights.PushBack(light->GetListLink());
}

void LightManager::RemoveLight(Light* light)
{
    if (light)
        light->GetListLink().Unlink();
}

std::vector<Light*> LightManager::GetAllLights() const
{
    std::vector<Light*> result;
    for (ManagerListLink* node = m_Lights.Front(); node; node = m_Lights.NextOf(node))
        result.push_back(static_cast<Light*>(node->GetOwner()));
    return result;
}

std::vector<Light*> LightManager::GetLights(int type, int layer) const
{
    std::vector<Light*> result;
    const uint32_t bit = 1u << (layer & 31);
    for (Light* light : GetAllLights())
        if (light->GetType() == type && (light->GetCullingMask() & bit))
            result.push_back(light);
    return result;
}

void CreateLightManager()
{
    if (!s_LightManager)
        s_LightManager = new LightManager();
}

void DestroyLightManager()
{
    delete s_LightManager;
    s_LightManager = nullptr;
}

LightManager& GetLightManager()
{
    CreateLightManager();
    return *s_LightManager;
}

bool CalculateLightScreenRect(const Matrix4x4f& worldToClip, const Light& light, const Matrix4x4f& lightMatrix,
                              Rectf& rect)
{
    Vector3f vertices[24];
    uint8_t counts[6];
    int polygons = 0;
    if (light.GetType() == kLightSpot)
    {
        Vector3f p[5];
        PyramidPoints(light.GetRange(), light.GetSpotCotangent(), lightMatrix, p);
        const int sides[4][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}};
        int v = 0;
        for (const auto& side : sides)
        {
            for (int i : side)
                vertices[v++] = p[i];
            counts[polygons++] = 3;
        }
        for (int i = 1; i <= 4; ++i)
            vertices[v++] = p[i];
        counts[polygons++] = 4;
    }
    else
    {
        const Vector3f c = lightMatrix.GetPosition();
        const float r = light.GetRange();
        Vector3f corner[8];
        AABBCorners(AABB(c, Vector3f(r, r, r)), corner);
        // Faces of the cube by corner bits (x bit 0, y bit 1, z bit 2).
        const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
        int v = 0;
        for (const auto& face : faces)
        {
            for (int i : face)
                vertices[v++] = corner[i];
            counts[polygons++] = 4;
        }
    }

    const Vector4f row2 = worldToClip.GetRow(2), row3 = worldToClip.GetRow(3);
    Vector3f normal(row3.x + row2.x, row3.y + row2.y, row3.z + row2.z);
    float d = row3.w + row2.w;
    const float length = Magnitude(normal);
    if (length > 0.0f)
    {
        normal = normal * (1.0f / length);
        d /= length;
    }
    d -= 0.0001f * std::fabs(d);
    Plane nearPlane(normal.x, normal.y, normal.z, d);

    MinMaxAABB box;
    ClippedPolygonsScreenRect(vertices, counts, polygons, nearPlane, worldToClip, box);
    if (!box.IsValid())
    {
        rect = Rectf(0, 0, 0, 0);
        return false;
    }
    const float minX = box.m_Min.x, minY = box.m_Min.y, maxX = box.m_Max.x, maxY = box.m_Max.y;
    rect = Rectf((minX + 1.0f) * 0.5f, (minY + 1.0f) * 0.5f, (maxX - minX) * 0.5f, (maxY - minY) * 0.5f);
    return maxX > minX || maxY > minY;
}

void CullLights(const LightCullingInput& input, ActiveLights& out)
{
    out.Clear();
    LightManager& manager = GetLightManager();
    const std::vector<Light*> listed = manager.GetAllLights();

    const Vector3f forward = input.forward;
    const Plane cameraPlane(forward.x, forward.y, forward.z, -Dot(input.position, forward));
    const bool shadowEligible = input.shadowDistance > input.nearClip;

    std::vector<Light*> directional;
    std::vector<LightSphere> visible, offScreen;
    directional.reserve(listed.size());
    visible.reserve(listed.size());
    offScreen.reserve(listed.size());

    for (Light* light : listed)
    {
        const int type = light->GetType();
        if (type == kLightBakedOnly)
            continue;
        if (light->GetActuallyLightmapped() && light->GetLightmapping() == 2)
            continue;
        if ((light->GetCullingMask() & input.cullingMask) == 0)
            continue;
        if (light->GetIntensity() < 0.01f || !light->IsValid())
            continue;
        if (type == kLightDirectional)
        {
            directional.push_back(light);
            continue;
        }
        if (type != kLightSpot && type != kLightPoint)
        {
            ErrorStringObject("Unsupported light type", light->GetInstanceID());
            continue;
        }
        LightSphere sphere;
        sphere.light = light;
        sphere.center = light->GetWorldPosition();
        sphere.radius = light->GetRange() * (type == kLightSpot ? light->GetSpotInverseCosine() : 1.0f);
        sphere.fade = 1.0f;
        const float h = input.planes ? SmallestOutsideDistance(sphere.center, input.planes, input.planeCount) : 0.0f;
        if (sphere.radius > h)
        {
            if (input.isBoxVisible)
            {
                const AABB box(sphere.center, Vector3f(sphere.radius, sphere.radius, sphere.radius));
                if (!input.isBoxVisible(input.occlusionUser, box))
                    continue;
            }
            visible.push_back(sphere);
        }
        else if (h < 2.0f * sphere.radius)
        {
            sphere.fade = 1.0f - (h - sphere.radius) / sphere.radius;
            offScreen.push_back(sphere);
        }
    }

    out.lights.reserve(listed.size());
    Light* main = nullptr;
    float best = 0.0f;
    for (Light* light : directional)
    {
        const float score = MainLightScore(*light);
        if (score > best)
        {
            best = score;
            main = light;
        }
    }
    if (main)
    {
        out.lights.emplace_back();
        SetupActiveDirectionalLight(*main, out.lights.back());
        out.hasMainLight = true;
    }
    for (Light* light : directional)
    {
        if (light == main)
            continue;
        out.lights.emplace_back();
        SetupActiveDirectionalLight(*light, out.lights.back());
    }
    out.numDirLights = (int)out.lights.size();

    const int localTypes[2] = {kLightSpot, kLightPoint};
    int* onScreenCounts[2] = {&out.numSpotLights, &out.numPointLights};
    int* offScreenCounts[2] = {&out.numOffScreenSpotLights, &out.numOffScreenPointLights};
    for (int t = 0; t < 2; ++t)
    {
        for (const LightSphere& sphere : visible)
        {
            if (sphere.light->GetType() != localTypes[t])
                continue;
            Rectf rect;
            if (!CalculateLightScreenRect(input.worldToClip, *sphere.light,
                                          sphere.light->GetLocalToWorldMatrixNoScale(), rect))
            {
                LightSphere fallback = sphere;
                fallback.fade = 1.0f;
                offScreen.push_back(fallback);
                continue;
            }
            if (rect.width > 1e-5f && rect.height > 1e-5f)
            {
                out.lights.emplace_back();
                SetupActiveLocalLight(input, cameraPlane, shadowEligible, sphere, rect, true, out.lights.back());
                ++*onScreenCounts[t];
            }
        }
    }
    for (int t = 0; t < 2; ++t)
    {
        for (const LightSphere& sphere : offScreen)
        {
            if (sphere.light->GetType() != localTypes[t])
                continue;
            out.lights.emplace_back();
            SetupActiveLocalLight(input, cameraPlane, shadowEligible, sphere, Rectf(0, 0, 0, 0), false,
                                  out.lights.back());
            ++*offScreenCounts[t];
        }
    }
}

void ComputeRendererLights(const ActiveLights& lights, const RendererLightInput& renderer, std::vector<int>& out)
{
    const int count = (int)lights.lights.size();
    const int spotStart = lights.numDirLights;
    const int pointStart = spotStart + lights.numSpotLights;
    const int offSpotStart = pointStart + lights.numPointLights;
    const int offPointStart = offSpotStart + lights.numOffScreenSpotLights;
    for (int i = 0; i < count; ++i)
    {
        const ActiveLight& record = lights.lights[i];
        if (renderer.lightmapped && record.lightmappingMode == 1 && !renderer.dualLightmaps)
            continue;
        if ((record.cullingMask & renderer.layerMask) == 0)
            continue;
        if (i < spotStart)
        {
            out.push_back(i);
            continue;
        }
        if (!AABBsOverlap(renderer.worldAABB, record.bounds))
            continue;
        const Light& light = *record.light;
        const bool spot = (i >= spotStart && i < pointStart) || (i >= offSpotStart && i < offPointStart);
        if (spot)
        {
            const float range = light.GetRange();
            const float nearClip = std::max(range * 1e-5f, 1e-4f);
            Matrix4x4f projection;
            projection.SetPerspectiveCotan(light.GetSpotCotangent(), nearClip, range);
            Matrix4x4f flip;
            flip.SetScale(Vector3f(1, 1, -1));
            Matrix4x4f pf, pfw, clip;
            MultiplyMatrices4x4f(projection, flip, pf);
            MultiplyMatrices4x4f(pf, light.GetWorldToLocalMatrix(), pfw);
            MultiplyMatrices4x4f(pfw, renderer.worldMatrix, clip);
            Plane planes[6];
            LightClipPlanes(clip, planes);
            if (!TestPlanesAABB(renderer.localAABB, planes, 6))
                continue;
        }
        else
        {
            const Matrix4x4f& m = renderer.worldMatrix;
            const Vector3f offset = light.GetWorldPosition() - m.GetPosition();
            const float s2 = renderer.inverseScale * renderer.inverseScale;
            const Vector3f local(Dot(m.GetAxisX(), offset) * s2, Dot(m.GetAxisY(), offset) * s2,
                                 Dot(m.GetAxisZ(), offset) * s2);
            if (!SphereIntersectsAABB(local, light.GetRange() * renderer.inverseScale, renderer.localAABB))
                continue;
        }
        out.push_back(i);
    }
}

RectInt LightScissorRect(const Rectf& rect, const Rectf& viewport, bool ignoreViewportOrigin)
{
    float x = rect.x * viewport.width, y = rect.y * viewport.height;
    const float w = rect.width * viewport.width, h = rect.height * viewport.height;
    if (!ignoreViewportOrigin)
    {
        x += viewport.x;
        y += viewport.y;
    }
    const int x0 = (int)std::floor(x + 0.5f), y0 = (int)std::floor(y + 0.5f);
    return RectInt(x0, y0, (int)std::floor(x + w + 0.5f) - x0, (int)std::floor(y + h + 0.5f) - y0);
}

void SetLightScissorRect(const Rectf& rect, const Rectf& viewport, bool ignoreViewportOrigin, GfxDevice& device)
{
    const RectInt r = LightScissorRect(rect, viewport, ignoreViewportOrigin);
    device.SetScissorRect(r.x, r.y, r.width, r.height);
}

void SetScissorState(bool enable, const RectInt& rect, GfxDevice& device)
{
    if (enable)
        device.SetScissorRect(rect.x, rect.y, rect.width, rect.height);
    else
        device.DisableScissor();
}
