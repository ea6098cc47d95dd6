#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/OcclusionKit/OcclusionKit.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class BaseRenderer;
class Camera;
struct SceneNode;
struct ActiveLights;
struct ShadowCullData;

// A plane as (normal, distance): a point p is inside when dot(normal, p) + distance >= 0.
typedef Vector4f CullingPlane;

enum
{
    kCullPlaneLeft = 0,
    kCullPlaneRight,
    kCullPlaneBottom,
    kCullPlaneTop,
    kCullPlaneNear,
    kCullPlaneFar,
    kCullPlaneFrustumCount,
    kMaxCullingPlanes = 10
};

// The node groups culling walks, in their fixed order.
enum CullingGroup
{
    kStaticSceneGroup = 0,
    kDynamicSceneGroup,
    kSceneIntermediateGroup,
    kCameraIntermediateGroup,
    kTerrainGroup,
    kCullingGroupCount
};

// Cull flags of Camera::CustomCull.
enum CullFlag
{
    kCullFlagForceEvenIfCameraIsNotActive = 1,
    kCullFlagOcclusionCull = 2,
    kCullFlagNeedsLighting = 4
};

// Distance modes of the per-layer cull distances.
enum LayerCullMode
{
    kLayerCullNone = 0,
    kLayerCullPlanar = 1,
    kLayerCullSpherical = 2
};

// One group of nodes to cull: parallel arrays of bounds and nodes.
struct CullingGroupInput
{
    const AABB* bounds = nullptr;
    const SceneNode* nodes = nullptr;
    int count = 0;
};

// What culling tests each node against, filled from a camera (and extended by shadow-caster culling).
struct CullingParameters
{
    Vector3f cameraPosition = Vector3f(0, 0, 0);
    float fieldOfView = 60.0f;
    float orthographicSize = 5.0f;
    float cameraPixelHeight = 0.0f;
    CullingPlane planes[kMaxCullingPlanes];
    int planeCount = 0;
    uint32_t cullingMask = 0xFFFFFFFFu;
    float layerCullDistances[32] = {};
    int layerCullMode = kLayerCullNone;
    int isOrthographic = 0;
    Vector3f lightDir = Vector3f(0, 0, 0);
    Matrix4x4f worldToClip = Matrix4x4f::Identity();
    Vector3f lodPosition = Vector3f(0, 0, 0);
    CullingGroupInput groups[kCullingGroupCount];
    // The current LOD mask of each LOD group (byte per group).
    const uint8_t* lodMasks = nullptr;
    int lodMaskCount = 0;

    bool useOcclusionCulling = false;
    bool useShadowCasterCulling = false;
    bool needsLighting = false;
    bool singleLightmapForward = false;
    bool perNodeLights = false;
    int renderPath = 1;
    const OcclusionData* occlusionData = nullptr;
    OcclusionQuery* occlusionQuery = nullptr;
};

// A renderer that passed culling with a copy of its transform data.
struct VisibleNode
{
    Matrix4x4f worldMatrix = Matrix4x4f::Identity();
    AABB worldAABB;
    AABB localAABB;
    float invScale = 1.0f;
    int transformType = 0;
    BaseRenderer* renderer = nullptr;
    float lodFade = 0.0f;
};

// Indices of the visible nodes of one group.
struct VisibleIndices
{
    std::vector<int> indices;
    int Size() const { return (int)indices.size(); }
};

// The outcome of culling one camera: what the light manager, the shadow code and the render loops read.
struct CullResults
{
    CullResults();
    ~CullResults();
    CullResults(const CullResults&) = delete;
    CullResults& operator=(const CullResults&) = delete;

    VisibleIndices visible[kCullingGroupCount];
    std::vector<VisibleNode> nodes;

    // Filled by the light manager when lighting is asked for; released with the results.
    ActiveLights* activeLights = nullptr;
    void (*releaseActiveLights)(ActiveLights*) = nullptr;
    int lightCounters[2] = {0, 0};
    // Per visible node: its lights' indices in a flat list; offsets hold each node's start and one final end.
    std::vector<int> nodeLights;
    std::vector<int> nodeLightOffsets;
    std::vector<int> shadowedLights;

    CullingParameters parameters;
    // What the occlusion query saw from the camera (invalid when the camera culled by planes).
    OcclusionVisibility occlusionVisibility;

    // The current LOD mask and fade of each LOD group.
    std::vector<uint8_t> lodMasks;
    std::vector<float> lodFades;

    // Terrain renderers gathered for the camera.
    std::vector<SceneNode> terrainNodes;
    std::vector<AABB> terrainBounds;

    ShadowCullData* shadowCullData = nullptr;
    // The shadow-culling data the camera's culling prepared (shadowCullData points at it).
    std::unique_ptr<ShadowCullData> ownedShadowCullData;

    int replacementShader = 0;
    int replacementTag = 0;
    bool replacementTagSet = false;
};

// The six frustum planes of a world-to-clip matrix (left, right, bottom, top, near, far), each normalized.
void ExtractFrustumPlanes(const Matrix4x4f& worldToClip, CullingPlane planes[kCullPlaneFrustumCount]);
// Whether the box lies entirely on the outer side of one of the planes.
inline bool IsAABBOutsidePlane(const AABB& box, const CullingPlane& p)
{
    const float d = p.x * box.m_Center.x + p.y * box.m_Center.y + p.z * box.m_Center.z + p.w;
    const float r = (p.x < 0 ? -p.x : p.x) * box.m_Extent.x + (p.y < 0 ? -p.y : p.y) * box.m_Extent.y +
                    (p.z < 0 ? -p.z : p.z) * box.m_Extent.z;
    return d + r < 0.0f;
}
