#pragma once

#include <cstdint>

#include "Runtime/Cameras/CullResults.h"

class Camera;
struct SceneNode;

// What decides, for one camera render, what can cast or receive a real-time shadow: the camera's frusta with the
// far plane at the shadow distance, the shadow cull sphere and the per-layer cull distances. Built once per render
// by the camera's culling; the shadow-map code writes the fields after the cull sphere.
struct ShadowCullData
{
    Camera* camera = nullptr;
    Matrix4x4f cullClipToWorld = Matrix4x4f::Identity();
    Matrix4x4f cullWorldToClip = Matrix4x4f::Identity();
    Matrix4x4f cameraWorldToClip = Matrix4x4f::Identity();
    Vector3f cameraPosition = Vector3f(0, 0, 0);
    Vector3f viewDirection = Vector3f(0, 0, 0);
    float pixelWidth = 0.0f;
    float pixelHeight = 0.0f;
    float layerCullDistances[32] = {};
    bool sphericalDistances = false;
    float farPlaneOffset = 0.0f;
    CullingPlane cameraFrustumPlanes[kCullPlaneFrustumCount];
    CullingPlane shadowDistancePlanes[kCullPlaneFrustumCount];
    Vector3f shadowCullCenter = Vector3f(0, 0, 0);
    float shadowCullRadius = 0.0f;
    float shadowCullSquareRadius = 0.0f;
    bool shadowCullSphereValid = false;
    float shadowDistance = 0.0f;
    float projectionNear = 0.0f;
    float projectionFar = 0.0f;
    float shadowDistanceRatio = 0.0f;
    CullResults* occlusionCullResults = nullptr;
    CullResults* cullResults = nullptr;
    int replacementShader = 0;
    int replacementTag = 0;
    bool replacementTagSet = false;
    // Written while shadow maps render.
    int resolutionShift = 0;
    int cascadeCount = 1;
    float splitDistances[5] = {};
    float splitPercentages[5] = {};
    Vector4f splitSpheres[4];
};

// The planes of a shadow caster volume: at most 10.
struct ShadowCasterCullPlanes
{
    enum
    {
        kMaxPlanes = 10
    };
    CullingPlane planes[kMaxPlanes];
    int count = 0;
};

// A shadowed light as shadow-caster culling sees it (light type codes: 0 spot, 1 directional, 2 point).
struct ShadowCasterLight
{
    int type = 1;
    Vector3f position = Vector3f(0, 0, 0);
    // The transform's direction of (0, 0, 1).
    Vector3f forward = Vector3f(0, 0, 1);
    // The transform's world-to-local matrix without scale.
    Matrix4x4f worldToLocal = Matrix4x4f::Identity();
    float range = 10.0f;
    float spotAngle = 30.0f;
    uint32_t cullingMask = 0xFFFFFFFFu;
};

// The quality level's shadow values (installed by the player; without them: distance 15, stable fit).
struct ShadowQualityHooks
{
    float (*shadowDistance)();
    int (*shadowProjection)();
};
void SetShadowQualityHooks(const ShadowQualityHooks* hooks);

void PrepareShadowCullData(Camera& camera, const Vector3f& cullingPosition, int replacementShader,
                           int replacementTag, bool replacementTagSet, CullResults& cullResults,
                           ShadowCullData& out);
// The forward shift of the shadow cull sphere as a fraction of the shadow distance (0 to 0.4).
float ShadowCullSphereOffset(const Camera& camera);
// False, changing nothing, with close fit (shadow projection 0).
bool CalculateShadowCullSphere(const Camera& camera, Vector3f& center, float& radius);
bool IsRendererInShadowRange(const ShadowCullData& data, const AABB& bounds);

// The caster volume of a light: the frustum planes facing away from the light plus the silhouette planes.
void CalculateLightCasterCullPlanes(const CullingPlane frustum[kCullPlaneFrustumCount], const Matrix4x4f& clipToWorld,
                                    const Vector3f& cameraPosition, float nearRatio, float farRatio, int lightType,
                                    const ShadowCasterLight& light, ShadowCasterCullPlanes& out);
void CalculateShadowCasterCullPlanes(const CullingPlane frustum[kCullPlaneFrustumCount],
                                     const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition, float nearRatio,
                                     float farRatio, int lightType, const Vector3f& lightVector,
                                     ShadowCasterCullPlanes& out, const bool skip[kCullPlaneFrustumCount]);
// Writes the plane through the edge where frustum planes a and b meet (c fixes its ends); returns 1, or 0 when no
// plane is made.
int CalculateSilhouettePlane(const CullingPlane frustum[kCullPlaneFrustumCount], const Matrix4x4f& clipToWorld,
                             const Vector3f& cameraPosition, float nearRatio, float farRatio, int lightType,
                             const Vector3f& lightVector, int a, int b, int c, CullingPlane& out);

bool IsShadowCasterNodeVisible(const ShadowCullData& data, bool excludeLightmapped, uint32_t layerMask,
                               const SceneNode& node, const AABB& bounds);
// The casters of a directional light from the occlusion data: what the camera's own occlusion culling saw, or what
// casts a shadow into the cells it saw, inside the parameters' caster planes (lightDir: towards the light). Culls by
// the planes when the camera's culling had no occlusion answer.
void CullShadowCastersWithOcclusion(const CullingParameters& parameters, const CullResults& camera,
                                    VisibleIndices visible[kCullingGroupCount]);
// Fills the five visible lists with the nodes that may cast the light's shadow into the camera's view.
void CullShadowCasters(const ShadowCasterLight& light, const ShadowCullData& data, bool excludeLightmapped,
                       VisibleIndices visible[kCullingGroupCount]);
