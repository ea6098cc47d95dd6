#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Graphics/GeometryHelpers.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Behaviour.h"

class Light;
struct ShadowedLightRecord;
class GfxDevice;

// One light that can affect a camera's view, as culling found it.
struct ActiveLight
{
    Light* light = nullptr;
    ShadowedLightRecord* shadowedLight = nullptr;
    bool shadows = false;
    bool onScreen = false;
    int lightmappingMode = 0;
    uint32_t cullingMask = 0;
    bool reachesNearPlane = false;
    bool reachesFarPlane = false;
    AABB bounds;
    Rectf screenRect;
    bool hasCookie = false;
    int renderMode = 0;
    int lightType = 0;
    bool offScreen = false;
    float fade = 1.0f;
};

// A camera's culled lights: directional (the main light first when there is one), on-screen spot, on-screen point,
// off-screen spot, off-screen point, each a contiguous range.
struct ActiveLights
{
    std::vector<ActiveLight> lights;
    bool hasMainLight = false;
    int numDirLights = 0;
    int numSpotLights = 0;
    int numPointLights = 0;
    int numOffScreenSpotLights = 0;
    int numOffScreenPointLights = 0;

    void Clear()
    {
        lights.clear();
        hasMainLight = false;
        numDirLights = numSpotLights = numPointLights = numOffScreenSpotLights = numOffScreenPointLights = 0;
    }
};

// What light culling needs of the camera: its frustum planes, its culling mask and clip distances, its position
// and view direction, its world-to-clip matrix and the shadow range.
struct LightCullingInput
{
    const Plane* planes = nullptr;
    int planeCount = 0;
    uint32_t cullingMask = 0xFFFFFFFFu;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Vector3f position = Vector3f(0, 0, 0);
    Vector3f forward = Vector3f(0, 0, 1);
    Matrix4x4f worldToClip = Matrix4x4f::Identity();
    float shadowDistance = 0.0f;
    Vector3f shadowCullCenter = Vector3f(0, 0, 0);
    float shadowCullRadius = 0.0f;
    bool shadowCullSphereValid = false;
    // Occlusion query of the camera's static occlusion data; null: everything visible.
    bool (*isBoxVisible)(void* user, const AABB& box) = nullptr;
    void* occlusionUser = nullptr;
    // Whether bounds lie inside the shadow range; null: always.
    bool (*isInShadowRange)(void* user, const AABB& box) = nullptr;
    void* shadowRangeUser = nullptr;
};

// Every enabled and active light of the scene, in the order they were enabled.
class LightManager
{
public:
    LightManager() = default;
    ~LightManager();
    LightManager(const LightManager&) = delete;
    LightManager& operator=(const LightManager&) = delete;

    // Appends the light (unlinking it first when listed).
    void AddLight(Light* light);
    void RemoveLight(Light* light);
    // The listed lights in order.
    std::vector<Light*> GetAllLights() const;
    // The listed lights of a type whose culling mask contains the layer.
    std::vector<Light*> GetLights(int type, int layer) const;
    bool IsEmpty() const { return m_Lights.Empty(); }

private:
    mutable ManagerList m_Lights;
};

void CreateLightManager();
void DestroyLightManager();
// The light manager; made on first use when no class initialisation made it.
LightManager& GetLightManager();

// Culls the listed lights for one camera view into its active lights.
void CullLights(const LightCullingInput& input, ActiveLights& out);
// The light's projected volume as a rectangle of viewport fractions; false when it is empty.
bool CalculateLightScreenRect(const Matrix4x4f& worldToClip, const Light& light, const Matrix4x4f& lightMatrix,
                              Rectf& rect);

// What per-renderer light selection needs to know of a renderer.
struct RendererLightInput
{
    AABB worldAABB;
    AABB localAABB;
    Matrix4x4f worldMatrix = Matrix4x4f::Identity();
    float inverseScale = 1.0f;
    uint32_t layerMask = 1;
    bool lightmapped = false;
    bool dualLightmaps = false;
};
// Appends the indices of the active lights that touch the renderer, in record order.
void ComputeRendererLights(const ActiveLights& lights, const RendererLightInput& renderer, std::vector<int>& out);

// The pixel scissor of a light's viewport rectangle (window offset added unless the flag is set), rounded.
RectInt LightScissorRect(const Rectf& rect, const Rectf& viewport, bool ignoreViewportOrigin);
void SetLightScissorRect(const Rectf& rect, const Rectf& viewport, bool ignoreViewportOrigin, GfxDevice& device);
void SetScissorState(bool enable, const RectInt& rect, GfxDevice& device);
