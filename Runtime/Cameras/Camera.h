#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Cameras/CullResults.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Serialize/SerializeMacros.h"

struct RenderSurfaceBase;
typedef RenderSurfaceBase* RenderSurfaceHandle;
class RenderLoopContext;
class IntermediateRenderers;
class RenderTexture;
class Object;

// A script filter of a camera: the component, the call that hands it the picture (source) and where it draws it
// (destination, null for the back buffer), and the two marks its "OnRenderImage" method carries.
typedef void (*ImageFilterCallback)(Object* component, RenderTexture* source, RenderTexture* destination);
struct ImageFilter
{
    Object* component = nullptr;
    ImageFilterCallback callback = nullptr;
    bool transformsToLDR = false;
    bool opaque = false;
    // The component's instance ID, kept by the camera when the filter joins (a component gone since is passed
    // over).
    int componentID = 0;
};

// Clear flags of a camera.
enum CameraClearFlags
{
    kCameraClearSkybox = 1,
    kCameraClearSolidColor = 2,
    kCameraClearDepthOnly = 3,
    kCameraClearNothing = 4
};

// Bits of a camera's depth-texture mode.
enum DepthTextureMode
{
    kDepthTextureModeDepth = 1,
    kDepthTextureModeDepthNormals = 2
};

// Render flags of Camera::Render.
enum CameraRenderFlag
{
    kRenderFlagStandalone = 1,
    kRenderFlagSetRenderTarget = 2,
    kRenderFlagPrepareImageFilters = 4,
    kRenderFlagDontRestoreRenderState = 8,
    kRenderFlagSetRenderTargetFinal = 16,
    kRenderFlagExplicitShaderReplace = 32
};

// What the render-loop module gives cameras (installed once; without it a camera culls but draws nothing).
struct CameraRenderLoopHooks
{
    RenderLoopContext* (*createContext)(Camera& camera);
    void (*destroyContext)(RenderLoopContext* context);
    void (*dispatch)(RenderLoopContext& context, int renderingPath, CullResults& cullResults, int callerFlag);
    // Also releases the render's depth textures.
    void (*releaseTemporaries)(RenderLoopContext& context);
    // Renders the depth textures the camera's depth-texture mode asks for, before its own render.
    void (*updateDepthTextures)(RenderLoopContext& context, CullResults& cullResults);
    // The camera's image filters: joining and leaving, whether there are any, preparing their targets (setup flag
    // 4) and the texture the camera then draws into (setup flag 16: the transparent-phase one; 0 for none), and the
    // final phase after the transparent queue.
    void (*addImageFilter)(RenderLoopContext& context, const ImageFilter& filter);
    void (*removeImageFilter)(RenderLoopContext& context, const ImageFilter& filter);
    bool (*hasImageFilters)(const RenderLoopContext& context);
    int (*setupImageFilters)(RenderLoopContext& context, int setupFlags);
    void (*renderFinalImageFilters)(RenderLoopContext& context);
};
void SetCameraRenderLoopHooks(const CameraRenderLoopHooks* hooks);
// Draws the lens flares of the render manager's current camera; installed by the flare module (null: no flares).
void SetCameraFlareHook(void (*renderFlares)());
const CameraRenderLoopHooks* GetCameraRenderLoopHooks();

// What the graphics module tells cameras about render textures (installed when it registers them).
struct CameraTextureHooks
{
    // The texture's size and its colour and depth surfaces; false when the instance ID is no render texture.
    bool (*describe)(int textureInstanceID, int& width, int& height, RenderSurfaceHandle& color,
                     RenderSurfaceHandle& depth);
};
void SetCameraTextureHooks(const CameraTextureHooks* hooks);
const CameraTextureHooks* GetCameraTextureHooks();

// What other modules tell cameras (each entry may be null).
struct CameraServiceHooks
{
    // The player settings' rendering path for cameras that ask for it (-1).
    int (*playerRenderingPath)();
    // The frame's delta time (for the camera's velocity).
    float (*deltaTime)();
    // The frame's time and smoothed delta time (for the shaders' time values).
    double (*frameTime)();
    float (*smoothDeltaTime)();
};
void SetCameraServiceHooks(const CameraServiceHooks* hooks);
const CameraServiceHooks* GetCameraServiceHooks();

// Settings of one culling pass.
struct CameraCullingSettings
{
    int flags = 0;
    int replacementShader = 0;
    std::string replacementTag;
};

// A camera: the projection, the viewport on its target, how the target is cleared, what layers it sees, its
// rendering path and optional target texture. While enabled and active it is in the render manager's lists.
class Camera : public Behaviour
{
    VEXIL_DECLARE_OBJECT(Camera, Behaviour, kClassCamera)
public:
    DECLARE_OBJECT_SERIALIZE()

    Camera(MemoryLabel label, ObjectCreationMode mode);
    ~Camera() override;

    static void InitializeClass();

    void Reset() override;
    void CheckConsistency() override;
    void Awake(AwakeFromLoadMode mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // --- properties
    int GetClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(int flags) { m_ClearFlags = flags; }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    float GetNear() const { return m_NearClip; }
    void SetNear(float value);
    float GetFar() const { return m_FarClip; }
    void SetFar(float value);
    float GetFov() const { return m_FieldOfView; }
    void SetFov(float degrees);
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool orthographic);
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size);
    float GetAspect() const { return m_Aspect; }
    void SetAspect(float aspect);
    void ResetAspect();
    float GetDepth() const { return m_Depth; }
    void SetDepth(float depth) { m_Depth = depth; }
    // The layers the camera sees, one bit per layer (all at construction).
    uint32_t GetCullingMask() const { return m_CullingMask; }
    void SetCullingMask(uint32_t mask) { m_CullingMask = mask; }
    uint32_t GetEventMask() const { return m_EventMask; }
    void SetEventMask(uint32_t mask) { m_EventMask = mask; }
    int GetRenderingPath() const { return m_RenderingPath; }
    void SetRenderingPath(int path) { m_RenderingPath = path < -1 ? -1 : (path > 2 ? 2 : path); }
    // Whether the camera renders in high dynamic range (grab textures take the HDR format).
    bool GetHDR() const { return m_HDR; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    bool GetOcclusionCulling() const { return m_OcclusionCulling; }
    void SetOcclusionCulling(bool on) { m_OcclusionCulling = on; }
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }
    void SetLayerCullDistances(const float distances[32]);
    bool GetLayerCullSpherical() const { return m_LayerCullSpherical; }
    void SetLayerCullSpherical(bool on) { m_LayerCullSpherical = on; }
    int GetTransparencySortMode() const { return m_SortMode; }
    void SetTransparencySortMode(int mode) { m_SortMode = mode; }
    int GetDepthTextureMode() const { return m_DepthTextureMode; }
    void SetDepthTextureMode(int mode) { m_DepthTextureMode = mode; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    void SetReplacementShader(int shaderInstanceID, const std::string& tag);
    int GetReplacementShader() const { return m_ReplacementShader; }
    const std::string& GetReplacementTag() const { return m_ReplacementTag; }

    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    void SetNormalizedViewportRect(const Rectf& rect);

    // --- matrices
    Matrix4x4f GetWorldToCameraMatrix() const;
    Matrix4x4f GetCameraToWorldMatrix() const;
    // The explicit matrix when one was set, else the one derived from the parameters.
    Matrix4x4f GetProjectionMatrix() const;
    Matrix4x4f GetWorldToClipMatrix() const;
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    // Returns the camera to its automatic projection.
    void ResetProjectionMatrix();
    void SetWorldToCameraMatrix(const Matrix4x4f& matrix);
    void ResetWorldToCameraMatrix();
    bool IsProjectionImplicit() const { return m_ImplicitProjection; }
    // All three implicit-matrix flags (projection, world-to-camera, aspect) set again.
    void SetAllMatricesImplicit();
    float GetProjectionNear() const;
    float GetProjectionFar() const;
    // The projection with a caller's near plane, or near and far planes.
    Matrix4x4f GetImplicitProjectionMatrix(float overrideNear) const;
    Matrix4x4f GetImplicitProjectionMatrix(float overrideNear, float overrideFar) const;

    // --- rectangles and validity
    // The viewport in pixels on the target (window offset ignored when asked).
    Rectf GetPixelRect(bool ignoreWindowOffset = true) const;
    Rectf GetScreenViewportRect() const { return GetPixelRect(false); }
    Rectf GetRenderRectangle() const;
    bool IsValidToRender() const;
    int CalculateRenderingPath() const;
    Vector3f GetPosition() const;

    // --- conversions
    // A world point in screen pixels (origin at the bottom-left), z its distance in front of the camera.
    Vector3f WorldToScreenPoint(const Vector3f& point, bool* ok = nullptr) const;
    // The world point at a screen position, z world units in front of the camera.
    Vector3f ScreenToWorldPoint(const Vector3f& point, bool* ok = nullptr) const;
    Ray ScreenPointToRay(const Vector2f& point) const;
    Vector3f WorldToViewportPoint(const Vector3f& point) const;
    Vector3f ViewportToWorldPoint(const Vector3f& point) const;
    Vector3f ScreenToViewportPoint(const Vector3f& point) const;
    Vector3f ViewportToScreenPoint(const Vector3f& point) const;
    Vector3f ViewportToCameraPoint(const Vector3f& point) const;
    float CalculateFarPlaneWorldWidth() const;

    // --- target buffers
    int GetTargetTexture() const { return m_TargetTexture; }
    // The texture's surfaces, or the back buffer's when none.
    void SetTargetTexture(int renderTextureInstanceID);
    void SetTargetBuffers(int texture, int colorCount, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                          int buffersTexture);
    // Display layer form: draws into these surfaces (none: the back buffer).
    void SetTargetBuffers(RenderSurfaceHandle color, RenderSurfaceHandle depth);
    // Back to the back buffer (the display whose surfaces the camera drew into went away).
    void ResetTargetBuffers() { SetTargetTexture(0); }
    RenderSurfaceHandle GetTargetColorBuffer() const { return m_TargetColorBuffers[0]; }
    RenderSurfaceHandle GetTargetDepthBuffer() const { return m_TargetDepthBuffer; }
    // True when the target texture resolves (the camera is on the off-screen list).
    bool HasResolvedTargetTexture() const;
    int GetCurrentTargetTexture() const { return m_CurrentTargetTexture; }
    void SetCurrentTargetTexture(int texture) { m_CurrentTargetTexture = texture; }

    // --- culling
    void SetupCullingParameters(CullingParameters& parameters, const CullingPlane* planes, int planeCount) const;
    void CalculateCullingParameters(CullingParameters& parameters) const;
    void CalculateFrustumPlanes(CullingPlane planes[kCullPlaneFrustumCount], const Matrix4x4f& worldToClip) const;
    void CustomCull(const CameraCullingSettings& settings, CullResults& results);
    void Cull(int replacementShader, const std::string& replacementTag, CullResults& results);
    void CullForRenderManager(CullResults& results);

    // --- rendering
    void Render(CullResults& results, int renderFlags);
    void StandaloneRender(int renderFlags, int replacementShader, const std::string& replacementTag);
    // Viewport, matrices and shader globals for drawing this camera.
    void SetupRender(int setupFlags = 0);
    void Clear(bool colorOnly = false);
    // The built-in shader values of this camera: position, world and clip planes, time, projection, screen and
    // depth-buffer parameters.
    void SetupShaderGlobals();
    bool IsRendering() const { return m_IsRendering; }

    RenderLoopContext* GetRenderLoopContext();
    IntermediateRenderers& GetIntermediateRenderers();

    // --- image filters (scripts with "OnRenderImage" on the camera's game object)
    void AddImageFilter(const ImageFilter& filter);
    void RemoveImageFilter(const ImageFilter& filter);
    bool HasImageFilters() const;

private:
    void DirtyProjection();
    void DirtyWorldToCamera();
    void ReAddToManagerIfRegistered();

    int m_ClearFlags = kCameraClearSkybox;
    ColorRGBAf m_BackGroundColor;
    Rectf m_NormalizedViewPortRect;
    float m_NearClip = 0.3f;
    float m_FarClip = 1000.0f;
    float m_FieldOfView = 60.0f;
    bool m_Orthographic = false;
    float m_OrthographicSize = 5.0f;
    float m_Depth = 0.0f;
    uint32_t m_CullingMask = 0xFFFFFFFFu;
    int m_RenderingPath = -1;
    int m_TargetTexture = 0;
    bool m_HDR = false;
    bool m_OcclusionCulling = true;

    mutable Matrix4x4f m_WorldToCamera;
    mutable Matrix4x4f m_Projection;
    mutable Matrix4x4f m_WorldToClip;
    mutable bool m_DirtyWorldToCamera = true;
    mutable bool m_DirtyProjection = true;
    mutable bool m_DirtyWorldToClip = true;
    bool m_ImplicitWorldToCamera = true;
    bool m_ImplicitProjection = true;
    float m_Aspect = 1.0f;
    bool m_ImplicitAspect = true;
    uint32_t m_EventMask = 0xFFFFFFFFu;
    float m_LayerCullDistances[32] = {};
    bool m_LayerCullSpherical = false;
    int m_SortMode = 0;
    int m_DepthTextureMode = 0;
    RenderSurfaceHandle m_TargetColorBuffers[4] = {};
    int m_TargetColorBufferCount = 1;
    RenderSurfaceHandle m_TargetDepthBuffer = nullptr;
    int m_TargetBuffersTexture = 0;
    int m_CurrentTargetTexture = 0;
    int m_ReplacementShader = 0;
    std::string m_ReplacementTag;
    IntermediateRenderers* m_IntermediateRenderers = nullptr;
    RenderLoopContext* m_RenderLoop = nullptr;
    Vector3f m_LastPosition = Vector3f(0, 0, 0);
    Vector3f m_Velocity = Vector3f(0, 0, 0);
    bool m_IsRendering = false;
};
