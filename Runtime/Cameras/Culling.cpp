#include "Runtime/Cameras/Culling.h"
#include "Runtime/Cameras/ShadowCulling.h"

#include <cmath>

#include "Platform/OcclusionKit/OcclusionKit.h"
#include "Runtime/Cameras/BaseRenderer.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/IntermediateRenderers.h"
#include "Runtime/Cameras/RendererScene.h"

namespace
{
const CullingLightHooks* s_LightHooks = nullptr;
const CullingLODHooks* s_LODHooks = nullptr;

void NormalizePlane(CullingPlane& p)
{
    const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    if (len > 0.0f)
    {
        p.x /= len;
        p.y /= len;
        p.z /= len;
        p.w /= len;
    }
}

bool IsInsidePlanes(const AABB& box, const CullingPlane* planes, int count)
{
    for (int i = 0; i < count; ++i)
        if (IsAABBOutsidePlane(box, planes[i]))
            return false;
    return true;
}
} // namespace

void SetCullingLightHooks(const CullingLightHooks* hooks)
{
    s_LightHooks = hooks;
}

void SetCullingLODHooks(const CullingLODHooks* hooks)
{
    s_LODHooks = hooks;
}

void ExtractFrustumPlanes(const Matrix4x4f& m, CullingPlane planes[kCullPlaneFrustumCount])
{
    const Vector4f r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    auto add = [](const Vector4f& a, const Vector4f& b, float s) {
        return CullingPlane(a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w);
    };
    planes[kCullPlaneLeft] = add(r3, r0, 1.0f);
    planes[kCullPlaneRight] = add(r3, r0, -1.0f);
    planes[kCullPlaneBottom] = add(r3, r1, 1.0f);
    planes[kCullPlaneTop] = add(r3, r1, -1.0f);
    planes[kCullPlaneNear] = add(r3, r2, 1.0f);
    planes[kCullPlaneFar] = add(r3, r2, -1.0f);
    for (int i = 0; i < kCullPlaneFrustumCount; ++i)
        NormalizePlane(planes[i]);
}

bool IsNodeVisibleForCulling(const CullingParameters& p, const SceneNode& node, const AABB& bounds)
{
    if ((p.cullingMask & (1u << (node.layer & 31))) == 0 || node.renderer == nullptr || node.pendingRemoval)
        return false;
    if (node.lodMask != 0)
    {
        if (node.lodGroupIndex < 0 || node.lodGroupIndex >= p.lodMaskCount ||
            (p.lodMasks[node.lodGroupIndex] & node.lodMask) == 0)
            return false;
    }
    const float distance = p.layerCullDistances[node.layer & 31];
    if (p.layerCullMode == kLayerCullSpherical)
    {
        if (distance == 0.0f)
            return true;
        const Vector3f d = bounds.m_Center - p.lodPosition;
        return d.x * d.x + d.y * d.y + d.z * d.z <= distance * distance;
    }
    if (p.layerCullMode == kLayerCullPlanar)
    {
        CullingPlane plane = p.planes[kCullPlaneFar];
        plane.w = distance;
        return !IsAABBOutsidePlane(bounds, plane);
    }
    return true;
}

void FilterCulledNodes(const CullingParameters& parameters, int group, VisibleIndices& visible)
{
    const CullingGroupInput& input = parameters.groups[group];
    size_t kept = 0;
    for (size_t i = 0; i < visible.indices.size(); ++i)
    {
        const int index = visible.indices[i];
        if (IsNodeVisibleForCulling(parameters, input.nodes[index], input.bounds[index]))
            visible.indices[kept++] = index;
    }
    visible.indices.resize(kept);
}

void CullNodesByPlanes(const CullingParameters& parameters, VisibleIndices visible[kCullingGroupCount])
{
    for (int g = 0; g < kCullingGroupCount; ++g)
    {
        const CullingGroupInput& input = parameters.groups[g];
        std::vector<int>& out = visible[g].indices;
        out.clear();
        for (int i = 0; i < input.count; ++i)
            if (IsInsidePlanes(input.bounds[i], parameters.planes, parameters.planeCount))
                out.push_back(i);
        FilterCulledNodes(parameters, g, visible[g]);
    }
}

void CullNodesWithOcclusion(CullingParameters& parameters, VisibleIndices visible[kCullingGroupCount])
{
    OcclusionQuery* query = parameters.occlusionQuery;
    std::vector<int> statics;
    const float position[3] = {parameters.cameraPosition.x, parameters.cameraPosition.y, parameters.cameraPosition.z};
    if (query == nullptr || query->QueryStatic(&parameters.planes[0].x, parameters.planeCount, position, statics) ==
                                kOcclusionOutsideCells)
    {
        parameters.useOcclusionCulling = false;
        parameters.useShadowCasterCulling = false;
        CullNodesByPlanes(parameters, visible);
        return;
    }
    visible[kStaticSceneGroup].indices.clear();
    for (int index : statics)
        if (index < parameters.groups[kStaticSceneGroup].count)
            visible[kStaticSceneGroup].indices.push_back(index);
    FilterCulledNodes(parameters, kStaticSceneGroup, visible[kStaticSceneGroup]);
    for (int g = kDynamicSceneGroup; g < kCullingGroupCount; ++g)
    {
        const CullingGroupInput& input = parameters.groups[g];
        std::vector<int>& out = visible[g].indices;
        out.clear();
        for (int i = 0; i < input.count; ++i)
        {
            const Vector3f lo = input.bounds[i].GetMin(), hi = input.bounds[i].GetMax();
            const float mn[3] = {lo.x, lo.y, lo.z}, mx[3] = {hi.x, hi.y, hi.z};
            if (query->TestBox(mn, mx))
                out.push_back(i);
        }
        FilterCulledNodes(parameters, g, visible[g]);
    }
}

void PrepareSceneCulling(Camera& camera, const CameraCullingSettings& settings, int renderingPath, CullResults& results)
{
    RendererScene& scene = GetRendererScene();
    CullingParameters& p = results.parameters;
    const bool occlusion = (settings.flags & kCullFlagOcclusionCull) != 0 && scene.GetOcclusionData() != nullptr &&
                           scene.GetOcclusionQuery() != nullptr;
    const int staticCount = scene.GetStaticNodeCount();
    p.groups[kStaticSceneGroup] = {scene.GetBoundsArray(), scene.GetNodes(), staticCount};
    p.groups[kDynamicSceneGroup] = {scene.GetBoundsArray() + staticCount, scene.GetNodes() + staticCount,
                                    scene.GetDynamicNodeCount()};
    IntermediateRenderers& sceneIntermediate = scene.GetIntermediateRenderers();
    p.groups[kSceneIntermediateGroup] = {sceneIntermediate.GetBounds(), sceneIntermediate.GetNodes(),
                                         sceneIntermediate.Count()};
    IntermediateRenderers& cameraIntermediate = camera.GetIntermediateRenderers();
    p.groups[kCameraIntermediateGroup] = {cameraIntermediate.GetBounds(), cameraIntermediate.GetNodes(),
                                          cameraIntermediate.Count()};
    // No terrain in this player: its group stays empty.
    p.groups[kTerrainGroup] = {results.terrainBounds.data(), results.terrainNodes.data(),
                               (int)results.terrainNodes.size()};
    for (int g = 0; g < kCullingGroupCount; ++g)
        results.visible[g].indices.reserve((size_t)p.groups[g].count);

    camera.CalculateCullingParameters(p);
    p.useOcclusionCulling = occlusion;
    p.useShadowCasterCulling = occlusion;
    p.occlusionData = occlusion ? scene.GetOcclusionData() : nullptr;
    p.occlusionQuery = occlusion ? scene.GetOcclusionQuery() : nullptr;
    p.needsLighting = (settings.flags & kCullFlagNeedsLighting) != 0;
    p.singleLightmapForward = renderingPath == 1;
    p.perNodeLights = renderingPath == 0 || renderingPath == 1;
    p.renderPath = renderingPath;

    const int lodCount = s_LODHooks ? s_LODHooks->groupCount() : 0;
    results.lodMasks.assign((size_t)lodCount, 0);
    results.lodFades.assign((size_t)lodCount, 0.0f);
    if (lodCount > 0)
        s_LODHooks->computeMasks(p, results.lodMasks.data(), results.lodFades.data(), lodCount);
    p.lodMasks = results.lodMasks.data();
    p.lodMaskCount = lodCount;
}

void CullScene(CullResults& results)
{
    CullingParameters& p = results.parameters;
    if (p.useOcclusionCulling)
        CullNodesWithOcclusion(p, results.visible);
    else
        CullNodesByPlanes(p, results.visible);
    if (p.useOcclusionCulling && p.occlusionQuery != nullptr)
        results.occlusionVisibility = p.occlusionQuery->GetVisibility();
    else
        results.occlusionVisibility = OcclusionVisibility();

    RendererScene& scene = GetRendererScene();
    const int staticCount = scene.GetStaticNodeCount();
    // The scene handle of each visible node (-1 outside the scene), to drop nodes whose renderer goes during
    // "OnWillRenderObject".
    std::vector<int> handles;
    std::vector<BaseRenderer*> willRender;
    results.nodes.clear();
    for (int g = 0; g < kCullingGroupCount; ++g)
    {
        const CullingGroupInput& input = p.groups[g];
        for (int index : results.visible[g].indices)
        {
            const SceneNode& node = input.nodes[index];
            if (node.wantsWillRender)
                willRender.push_back(node.renderer);
            VisibleNode visible;
            visible.renderer = node.renderer;
            results.nodes.push_back(visible);
            handles.push_back(g == kStaticSceneGroup ? index : (g == kDynamicSceneGroup ? staticCount + index : -1));
        }
    }

    if (p.needsLighting && s_LightHooks)
        s_LightHooks->findActiveLights(results);

    scene.MarkVisible(results);

    if (!willRender.empty())
    {
        scene.Lock();
        for (BaseRenderer* renderer : willRender)
        {
            // A renderer destroyed by an earlier script of this loop has left its node pending removal.
            bool gone = false;
            for (size_t i = 0; i < handles.size(); ++i)
                if (results.nodes[i].renderer == renderer && handles[i] >= 0 &&
                    scene.GetNode(handles[i]).pendingRemoval)
                    gone = true;
            if (!gone)
                renderer->SendWillRenderObject();
        }
        scene.Unlock();
    }

    // Nodes whose renderer was removed meanwhile are dropped; the others take their renderer's transform data.
    const bool hasNodeLights = results.nodeLightOffsets.size() == results.nodes.size() + 1;
    std::vector<int> lights, offsets;
    size_t kept = 0;
    for (size_t i = 0; i < results.nodes.size(); ++i)
    {
        if (handles[i] >= 0 && scene.GetNode(handles[i]).pendingRemoval)
            continue;
        if (hasNodeLights)
        {
            offsets.push_back((int)lights.size());
            lights.insert(lights.end(), results.nodeLights.begin() + results.nodeLightOffsets[i],
                          results.nodeLights.begin() + results.nodeLightOffsets[i + 1]);
        }
        VisibleNode node = results.nodes[i];
        BaseRenderer* r = node.renderer;
        node.worldMatrix = r->GetWorldMatrix();
        node.worldAABB = r->GetWorldAABB();
        node.localAABB = r->GetLocalAABB();
        node.invScale = r->GetInverseScale();
        node.transformType = r->GetTransformType();
        results.nodes[kept++] = node;
    }
    if (hasNodeLights && kept != results.nodes.size())
    {
        offsets.push_back((int)lights.size());
        results.nodeLights.swap(lights);
        results.nodeLightOffsets.swap(offsets);
    }
    results.nodes.resize(kept);
}

CullResults::CullResults() = default;

CullResults::~CullResults()
{
    if (activeLights && releaseActiveLights)
        releaseActiveLights(activeLights);
}
