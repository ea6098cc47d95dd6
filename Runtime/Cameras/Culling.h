#pragma once

#include "Runtime/Cameras/CullResults.h"

class Camera;
struct CameraCullingSettings;

// Keeps, per group, the nodes whose box is inside every plane of the parameters, then filters them.
void CullNodesByPlanes(const CullingParameters& parameters, VisibleIndices visible[kCullingGroupCount]);
// The static group from the occlusion data, the other groups against the planes and the visible cells; falls back
// to the planes (and clears the occlusion switches) when the query cannot answer.
void CullNodesWithOcclusion(CullingParameters& parameters, VisibleIndices visible[kCullingGroupCount]);
// Keeps, in order, the indices of the group whose node passes IsNodeVisibleForCulling.
void FilterCulledNodes(const CullingParameters& parameters, int group, VisibleIndices& visible);
bool IsNodeVisibleForCulling(const CullingParameters& parameters, const SceneNode& node, const AABB& bounds);

// Fills the groups, the camera's parameters, the switches and the LOD state of a culling pass.
void PrepareSceneCulling(Camera& camera, const CameraCullingSettings& settings, int renderingPath,
                         CullResults& results);
// Culls the prepared groups into the visible nodes, with lights, notifications and "OnWillRenderObject".
void CullScene(CullResults& results);

// What the lighting module adds to culling (installed once): the active lights of a culled camera and each visible
// node's lights.
struct CullingLightHooks
{
    void (*findActiveLights)(CullResults& results);
};
void SetCullingLightHooks(const CullingLightHooks* hooks);

// What the LOD group manager adds to culling: each group's current mask and fade for the parameters' camera.
struct CullingLODHooks
{
    int (*groupCount)();
    void (*computeMasks)(const CullingParameters& parameters, uint8_t* masks, float* fades, int count);
};
void SetCullingLODHooks(const CullingLODHooks* hooks);
