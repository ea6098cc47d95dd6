#include "Runtime/Cameras/ShadowCulling.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Cameras/BaseRenderer.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/Culling.h"
#include "Runtime/Cameras/RendererScene.h"

namespace
{
const ShadowQualityHooks* s_ShadowQuality = nullptr;

float QualityShadowDistance()
{
    return s_ShadowQuality && s_ShadowQuality->shadowDistance ? s_ShadowQuality->shadowDistance() : 15.0f;
}

int QualityShadowProjection()
{
    return s_ShadowQuality && s_ShadowQuality->shadowProjection ? s_ShadowQuality->shadowProjection() : 1;
}

// A clip-space point through the clip-to-world matrix, divided by w (zero when w is about 0).
Vector3f ClipToWorldPoint(const Matrix4x4f& clipToWorld, const Vector3f& clip)
{
    const Vector4f p = clipToWorld.MultiplyVector4(Vector4f(clip.x, clip.y, clip.z, 1.0f));
    if (std::fabs(p.w) <= 1e-7f)
        return Vector3f(0, 0, 0);
    return Vector3f(p.x / p.w, p.y / p.w, p.z / p.w);
}

Vector3f PlaneNormal(const CullingPlane& p)
{
    return Vector3f(p.x, p.y, p.z);
}

// The camera's forward axis (the negated third axis of its camera-to-world matrix), normalized; zero when it is
// degenerate.
Vector3f CameraViewDirection(const Camera& camera)
{
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    const Vector3f axis(cameraToWorld.Get(0, 2), cameraToWorld.Get(1, 2), cameraToWorld.Get(2, 2));
    const float length = Magnitude(axis);
    if (!(length > 1e-5f))
        return Vector3f(0, 0, 0);
    return axis * (-1.0f / length);
}

// Whether the world box touches the sphere.
bool BoxTouchesSphere(const AABB& box, const Vector3f& center, float radius)
{
    const Vector3f lo = box.GetMin(), hi = box.GetMax();
    const Vector3f closest(std::min(std::max(center.x, lo.x), hi.x), std::min(std::max(center.y, lo.y), hi.y),
                           std::min(std::max(center.z, lo.z), hi.z));
    return SqrMagnitude(closest - center) <= radius * radius;
}

bool BoxInsideAllPlanes(const AABB& box, const CullingPlane* planes, int count)
{
    for (int i = 0; i < count; ++i)
        if (IsAABBOutsidePlane(box, planes[i]))
            return false;
    return true;
}

const Vector3f kClipNormals[kCullPlaneFrustumCount] = {Vector3f(-1, 0, 0), Vector3f(1, 0, 0), Vector3f(0, -1, 0),
                                                        Vector3f(0, 1, 0),  Vector3f(0, 0, -1), Vector3f(0, 0, 1)};
const int kSidePlaneOrder[4] = {kCullPlaneLeft, kCullPlaneBottom, kCullPlaneRight, kCullPlaneTop};
} // namespace

void SetShadowQualityHooks(const ShadowQualityHooks* hooks)
{
    s_ShadowQuality = hooks;
}

float ShadowCullSphereOffset(const Camera& camera)
{
    const float fraction = 1.0f - camera.GetFov() / 180.0f;
    return 0.4f * std::min(std::max(fraction, 0.0f), 1.0f);
}

bool CalculateShadowCullSphere(const Camera& camera, Vector3f& center, float& radius)
{
    if (QualityShadowProjection() == 0)
        return false;
    center = camera.GetPosition();
    const float distance = std::min(camera.GetFar(), QualityShadowDistance());
    const float offset = ShadowCullSphereOffset(camera);
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    const Vector3f forward(-cameraToWorld.Get(0, 2), -cameraToWorld.Get(1, 2), -cameraToWorld.Get(2, 2));
    center = center + forward * (offset * distance);
    radius = (1.0f - offset) * distance;
    return true;
}

void PrepareShadowCullData(Camera& camera, const Vector3f& cullingPosition, int replacementShader,
                           int replacementTag, bool replacementTagSet, CullResults& cullResults, ShadowCullData& out)
{
    out = ShadowCullData();
    const Rectf pixels = camera.GetPixelRect(true);
    out.shadowDistance = std::min(QualityShadowDistance(), camera.GetFar());
    out.viewDirection = CameraViewDirection(camera);
    out.camera = &camera;
    out.cameraPosition = cullingPosition;
    out.projectionNear = camera.GetProjectionNear();
    out.projectionFar = camera.GetProjectionFar();
    out.shadowDistanceRatio = out.shadowDistance / out.projectionFar;
    out.pixelWidth = pixels.width;
    out.pixelHeight = pixels.height;
    out.cameraWorldToClip = camera.GetWorldToClipMatrix();
    out.cullWorldToClip = out.cameraWorldToClip;
    out.occlusionCullResults = nullptr;
    if (!out.cullWorldToClip.Invert(out.cullClipToWorld))
        out.cullClipToWorld = Matrix4x4f::Identity();

    // A projection whose far corners do not lie along the rays through its near corners (an oblique or otherwise
    // custom matrix) is replaced by the camera's standard one for culling.
    const float scale = out.projectionNear != 0.0f ? out.projectionFar / out.projectionNear : 0.0f;
    bool rebuild = false;
    for (int i = 0; i < 4 && !rebuild; ++i)
    {
        const float x = (i & 1) ? 1.0f : -1.0f, y = (i & 2) ? 1.0f : -1.0f;
        const Vector3f n = ClipToWorldPoint(out.cullClipToWorld, Vector3f(x, y, -1.0f));
        const Vector3f f = ClipToWorldPoint(out.cullClipToWorld, Vector3f(x, y, 1.0f));
        const Vector3f predicted = cullingPosition + (n - cullingPosition) * scale;
        if (SqrMagnitude(predicted - f) > 0.01f * SqrMagnitude(f - n))
            rebuild = true;
    }
    if (rebuild)
    {
        out.cullWorldToClip = camera.GetImplicitProjectionMatrix(camera.GetNear(), camera.GetFar()) *
                              camera.GetWorldToCameraMatrix();
        if (!out.cullWorldToClip.Invert(out.cullClipToWorld))
            out.cullClipToWorld = Matrix4x4f::Identity();
    }

    camera.CalculateFrustumPlanes(out.shadowDistancePlanes, out.cullWorldToClip);
    out.farPlaneOffset = out.shadowDistancePlanes[kCullPlaneFar].w - camera.GetProjectionFar();
    out.shadowDistancePlanes[kCullPlaneFar].w = out.farPlaneOffset + out.shadowDistance;
    for (int i = 0; i < kCullPlaneFrustumCount; ++i)
        out.cameraFrustumPlanes[i] = out.shadowDistancePlanes[i];
    out.cameraFrustumPlanes[kCullPlaneFar].w = out.farPlaneOffset + camera.GetFar();

    Vector3f center(0, 0, 0);
    float radius = 1e15f;
    out.shadowCullSphereValid = CalculateShadowCullSphere(camera, center, radius);
    out.shadowCullCenter = center;
    out.shadowCullRadius = radius;
    out.shadowCullSquareRadius = radius * radius;

    const float* distances = camera.GetLayerCullDistances();
    for (int i = 0; i < 32; ++i)
        out.layerCullDistances[i] = distances[i];
    out.sphericalDistances = camera.GetLayerCullSpherical();
    out.cullResults = &cullResults;
    out.replacementShader = replacementShader;
    out.replacementTag = replacementTag;
    out.replacementTagSet = replacementTagSet;
}

bool IsRendererInShadowRange(const ShadowCullData& data, const AABB& bounds)
{
    if (!data.shadowCullSphereValid)
        return !IsAABBOutsidePlane(bounds, data.shadowDistancePlanes[kCullPlaneFar]);
    if (SqrMagnitude(bounds.m_Center - data.shadowCullCenter) < data.shadowCullSquareRadius)
        return true;
    const Vector3f lo = bounds.GetMin(), hi = bounds.GetMax();
    const Vector3f& c = data.shadowCullCenter;
    const Vector3f closest(std::min(std::max(c.x, lo.x), hi.x), std::min(std::max(c.y, lo.y), hi.y),
                           std::min(std::max(c.z, lo.z), hi.z));
    return SqrMagnitude(closest - c) < data.shadowCullSquareRadius;
}

int CalculateSilhouettePlane(const CullingPlane frustum[kCullPlaneFrustumCount], const Matrix4x4f& clipToWorld,
                             const Vector3f& cameraPosition, float nearRatio, float farRatio, int lightType,
                             const Vector3f& lightVector, int a, int b, int c, CullingPlane& out)
{
    const Vector3f edge = kClipNormals[a] + kClipNormals[b];
    const Vector3f clip1 = edge + kClipNormals[c], clip2 = edge - kClipNormals[c];
    auto pulled = [&](const Vector3f& clip) {
        const Vector3f corner = ClipToWorldPoint(clipToWorld, clip);
        const float ratio = clip.z > 0.0f ? farRatio : nearRatio;
        return cameraPosition + (corner - cameraPosition) * ratio;
    };
    const Vector3f p1 = pulled(clip1), p2 = pulled(clip2);
    const Vector3f outward = PlaneNormal(frustum[a]) + PlaneNormal(frustum[b]);
    Vector3f n;
    if (lightType == 1)
    {
        const Vector3f along = p2 - p1;
        const float length = Magnitude(along);
        const Vector3f direction = length > 0.0f ? along / length : Vector3f(0, 0, 0);
        n = Cross(direction, lightVector);
        const float size = Magnitude(n);
        if (size < 0.001f)
            return 0;
        n = n / size;
        if (Dot(n, outward) < 0.0f)
            n = n * -1.0f;
    }
    else
    {
        n = Cross(p2 - p1, lightVector - p1);
        const float size = Magnitude(n);
        n = size > 0.0f ? n / size : Vector3f(0, 0, 0);
        if (Dot(n, outward) < 0.0f)
            n = n * -1.0f;
    }
    out = CullingPlane(n.x, n.y, n.z, -Dot(n, p1));
    return 1;
}

void CalculateShadowCasterCullPlanes(const CullingPlane frustum[kCullPlaneFrustumCount],
                                     const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition, float nearRatio,
                                     float farRatio, int lightType, const Vector3f& lightVector,
                                     ShadowCasterCullPlanes& out, const bool skip[kCullPlaneFrustumCount])
{
    out.count = 0;
    bool visible[kCullPlaneFrustumCount] = {};
    bool backFacing[kCullPlaneFrustumCount] = {};
    const int limit = ShadowCasterCullPlanes::kMaxPlanes;
    for (int i = 0; i < kCullPlaneFrustumCount; ++i)
    {
        CullingPlane plane = frustum[i];
        const float dot = Dot(PlaneNormal(plane), lightVector);
        bool write = false;
        if (lightType == 1)
        {
            visible[i] = true;
            backFacing[i] = dot < 0.0f;
            write = backFacing[i];
        }
        else
        {
            const float s = dot + plane.w;
            visible[i] = true;
            backFacing[i] = false;
            if (s > -0.01f)
            {
                backFacing[i] = true;
                if (s < 0.01f)
                    visible[i] = false;
                if (s < 0.0f)
                    plane.w -= s;
                write = true;
            }
        }
        if (write && !skip[i])
        {
            out.planes[out.count++] = plane;
            if (out.count >= limit)
                return;
        }
    }
    for (int k = 0; k < 4; ++k)
    {
        const int a = kSidePlaneOrder[k], b = kSidePlaneOrder[(k + 1) % 4];
        if (skip[a] || backFacing[a] == backFacing[b] || !visible[a] || !visible[b])
            continue;
        out.count += CalculateSilhouettePlane(frustum, clipToWorld, cameraPosition, nearRatio, farRatio, lightType,
                                              lightVector, a, b, kCullPlaneFar, out.planes[out.count]);
        if (out.count >= limit)
            return;
    }
    for (int a = kCullPlaneNear; a <= kCullPlaneFar; ++a)
    {
        if (skip[a])
            continue;
        for (int k = 0; k < 4; ++k)
        {
            const int b = kSidePlaneOrder[k];
            if (backFacing[a] == backFacing[b] || !visible[a] || !visible[b])
                continue;
            out.count += CalculateSilhouettePlane(frustum, clipToWorld, cameraPosition, nearRatio, farRatio,
                                                  lightType, lightVector, a, b, kSidePlaneOrder[(k + 1) % 4],
                                                  out.planes[out.count]);
            if (out.count >= limit)
                return;
        }
    }
}

void CalculateLightCasterCullPlanes(const CullingPlane frustum[kCullPlaneFrustumCount], const Matrix4x4f& clipToWorld,
                                    const Vector3f& cameraPosition, float nearRatio, float farRatio, int lightType,
                                    const ShadowCasterLight& light, ShadowCasterCullPlanes& out)
{
    const Vector3f lightVector = lightType == 1 ? light.forward : light.position;
    const bool none[kCullPlaneFrustumCount] = {};
    CalculateShadowCasterCullPlanes(frustum, clipToWorld, cameraPosition, nearRatio, farRatio, lightType,
                                    lightVector, out, none);
}

bool IsShadowCasterNodeVisible(const ShadowCullData& data, bool excludeLightmapped, uint32_t layerMask,
                               const SceneNode& node, const AABB& bounds)
{
    const BaseRenderer* renderer = node.renderer;
    if (!renderer || !renderer->GetCastShadows())
        return false;
    const int lightmap = renderer->GetLightmapIndexInt();
    if (excludeLightmapped && lightmap >= 0 && lightmap != 255)
        return false;
    if ((layerMask & (1u << (node.layer & 31))) == 0)
        return false;
    const float distance = data.layerCullDistances[node.layer & 31];
    if (distance == 0.0f)
        return true;
    if (data.sphericalDistances)
        return SqrMagnitude(bounds.m_Center - data.cameraPosition) <= distance * distance;
    CullingPlane plane = data.shadowDistancePlanes[kCullPlaneFar];
    plane.w = distance + data.farPlaneOffset;
    return !IsAABBOutsidePlane(bounds, plane);
}

void CullShadowCastersWithOcclusion(const CullingParameters& parameters, const CullResults& camera,
                                    VisibleIndices visible[kCullingGroupCount])
{
    OcclusionQuery* query = parameters.occlusionQuery;
    if (query == nullptr || !camera.occlusionVisibility.IsValid())
    {
        CullNodesByPlanes(parameters, visible);
        return;
    }
    // One numbering of the nodes of groups 1 to 4, group by group, with their boxes and the camera's visible ones.
    int first[kCullingGroupCount + 1] = {};
    int total = 0;
    for (int g = kDynamicSceneGroup; g < kCullingGroupCount; ++g)
    {
        first[g] = total;
        total += parameters.groups[g].count;
    }
    first[kCullingGroupCount] = total;
    std::vector<float> boxes;
    boxes.reserve((size_t)total * 6);
    std::vector<int> seen;
    for (int g = kDynamicSceneGroup; g < kCullingGroupCount; ++g)
    {
        const CullingGroupInput& input = parameters.groups[g];
        for (int i = 0; i < input.count; ++i)
        {
            const Vector3f lo = input.bounds[i].GetMin(), hi = input.bounds[i].GetMax();
            boxes.insert(boxes.end(), {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z});
        }
        for (int index : camera.visible[g].indices)
            if (index >= 0 && index < input.count)
                seen.push_back(first[g] + index);
    }
    const float towardsLight[3] = {parameters.lightDir.x, parameters.lightDir.y, parameters.lightDir.z};
    std::vector<int> statics, dynamics;
    if (query->QueryShadowCasters(camera.occlusionVisibility, towardsLight, &parameters.planes[0].x,
                                  parameters.planeCount, boxes.data(), total, seen.data(), (int)seen.size(), statics,
                                  dynamics) != kOcclusionOK)
    {
        CullNodesByPlanes(parameters, visible);
        return;
    }
    visible[kStaticSceneGroup].indices.clear();
    for (int index : statics)
        if (index < parameters.groups[kStaticSceneGroup].count)
            visible[kStaticSceneGroup].indices.push_back(index);
    for (int g = kDynamicSceneGroup; g < kCullingGroupCount; ++g)
        visible[g].indices.clear();
    // The casters come in index order: hand each back to the group whose range holds it.
    int g = kDynamicSceneGroup;
    for (int index : dynamics)
    {
        while (g < kCullingGroupCount && index >= first[g + 1])
            ++g;
        if (g == kCullingGroupCount)
            break;
        visible[g].indices.push_back(index - first[g]);
    }
    for (int group = 0; group < kCullingGroupCount; ++group)
        FilterCulledNodes(parameters, group, visible[group]);
}

void CullShadowCasters(const ShadowCasterLight& light, const ShadowCullData& data, bool excludeLightmapped,
                       VisibleIndices visible[kCullingGroupCount])
{
    if (!data.camera || !data.cullResults)
        return;
    ShadowCasterCullPlanes planes;
    CalculateLightCasterCullPlanes(data.shadowDistancePlanes, data.cullClipToWorld, data.cameraPosition, 1.0f,
                                   data.shadowDistanceRatio, light.type, light, planes);
    CullingParameters parameters = data.cullResults->parameters;
    data.camera->SetupCullingParameters(parameters, planes.planes, planes.count);
    if (light.type == 1)
    {
        parameters.lightDir = light.forward * -1.0f;
        if (parameters.useShadowCasterCulling)
            CullShadowCastersWithOcclusion(parameters, *data.cullResults, visible);
        else
            CullNodesByPlanes(parameters, visible);
    }
    else
        CullNodesByPlanes(parameters, visible);

    const uint32_t layerMask = data.camera->GetCullingMask() & light.cullingMask;
    Matrix4x4f spotFrustum;
    CullingPlane spotPlanes[kCullPlaneFrustumCount];
    if (light.type == 0)
    {
        Matrix4x4f projection;
        const float halfAngle = light.spotAngle * 0.5f * 3.14159265358979f / 180.0f;
        projection.SetPerspectiveCotan(1.0f / std::tan(halfAngle), 0.0001f, light.range);
        Matrix4x4f flipZ;
        flipZ.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        spotFrustum = projection * flipZ * light.worldToLocal;
        ExtractFrustumPlanes(spotFrustum, spotPlanes);
    }
    for (int g = 0; g < kCullingGroupCount; ++g)
    {
        const CullingGroupInput& input = parameters.groups[g];
        std::vector<int>& indices = visible[g].indices;
        size_t kept = 0;
        for (int index : indices)
        {
            if (index < 0 || index >= input.count)
                continue;
            const SceneNode& node = input.nodes[index];
            const AABB& bounds = input.bounds[index];
            if (!IsShadowCasterNodeVisible(data, excludeLightmapped, layerMask, node, bounds))
                continue;
            if (light.type == 2 && !BoxTouchesSphere(bounds, light.position, light.range))
                continue;
            if (light.type == 0)
            {
                if (!BoxInsideAllPlanes(bounds, spotPlanes, kCullPlaneFrustumCount))
                    continue;
                BaseRenderer* renderer = node.renderer;
                CullingPlane local[kCullPlaneFrustumCount];
                ExtractFrustumPlanes(spotFrustum * renderer->GetWorldMatrix(), local);
                if (!BoxInsideAllPlanes(renderer->GetLocalAABB(), local, kCullPlaneFrustumCount))
                    continue;
            }
            indices[kept++] = index;
        }
        indices.resize(kept);
    }
}
