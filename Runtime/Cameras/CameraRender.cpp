// Culling and rendering one camera.

#include <cmath>
#include <memory>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/Culling.h"
#include "Runtime/Cameras/ImageBlit.h"
#include "Runtime/Cameras/IntermediateRenderers.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Cameras/RendererScene.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
float CameraInverseDeltaTime()
{
    const CameraServiceHooks* services = GetCameraServiceHooks();
    const float dt = services && services->deltaTime ? services->deltaTime() : 0.0f;
    return dt > 0.00001f ? 1.0f / dt : 1.0f;
}

void SendCameraMessage(Camera& camera, const EngineMessage& message)
{
    if (camera.GetGameObjectPtr())
    {
        MessageData data;
        camera.SendMessageToGameObject(message, data);
    }
}
} // namespace

void Camera::CalculateFrustumPlanes(CullingPlane planes[kCullPlaneFrustumCount], const Matrix4x4f& worldToClip) const
{
    ExtractFrustumPlanes(worldToClip, planes);
    if (!m_ImplicitWorldToCamera)
        return;
    // Near and far planes from the view axis, exact whatever the projection's precision.
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    Vector3f forward(-cameraToWorld.Get(0, 2), -cameraToWorld.Get(1, 2), -cameraToWorld.Get(2, 2));
    const float len = std::sqrt(forward.x * forward.x + forward.y * forward.y + forward.z * forward.z);
    if (len <= 0.0f)
        return;
    forward = forward * (1.0f / len);
    const Vector3f p = GetPosition();
    const float along = forward.x * p.x + forward.y * p.y + forward.z * p.z;
    planes[kCullPlaneNear] = CullingPlane(forward.x, forward.y, forward.z, -(along + GetProjectionNear()));
    planes[kCullPlaneFar] = CullingPlane(-forward.x, -forward.y, -forward.z, along + GetProjectionFar());
}

void Camera::SetupCullingParameters(CullingParameters& p, const CullingPlane* planes, int planeCount) const
{
    p.cameraPosition = GetPosition();
    p.fieldOfView = m_FieldOfView;
    p.orthographicSize = m_OrthographicSize;
    p.cameraPixelHeight = GetPixelRect(true).height;
    if (planeCount > kMaxCullingPlanes)
        planeCount = kMaxCullingPlanes;
    for (int i = 0; i < planeCount; ++i)
        p.planes[i] = planes[i];
    p.planeCount = planeCount;
    p.cullingMask = m_CullingMask;
    p.layerCullMode = kLayerCullNone;
    p.isOrthographic = m_Orthographic ? 1 : 0;
    p.worldToClip = GetWorldToClipMatrix();
    p.lodPosition = p.cameraPosition;
}

void Camera::CalculateCullingParameters(CullingParameters& p) const
{
    CullingPlane planes[kCullPlaneFrustumCount];
    CalculateFrustumPlanes(planes, GetWorldToClipMatrix());
    SetupCullingParameters(p, planes, kCullPlaneFrustumCount);
    if (m_LayerCullSpherical)
    {
        for (int i = 0; i < 32; ++i)
            p.layerCullDistances[i] = m_LayerCullDistances[i];
        p.layerCullMode = kLayerCullSpherical;
    }
    else
    {
        // The far plane's offset with the camera's far distance taken out, plus each layer's own distance.
        const float offset = planes[kCullPlaneFar].w - GetProjectionFar();
        for (int i = 0; i < 32; ++i)
            p.layerCullDistances[i] = offset + (m_LayerCullDistances[i] != 0.0f ? m_LayerCullDistances[i] : GetProjectionFar());
        p.layerCullMode = kLayerCullPlanar;
    }
}

void Camera::CustomCull(const CameraCullingSettings& settings, CullResults& results)
{
    if (!IsValidToRender())
        return;
    SendCameraMessage(*this, kOnPreCull);
    if ((settings.flags & kCullFlagForceEvenIfCameraIsNotActive) == 0)
    {
        GameObject* go = GetGameObjectPtr();
        if (go == nullptr || !go->IsActive() || !GetEnabled())
            return;
    }
    RendererScene& scene = GetRendererScene();
    scene.ApplyDirtyBounds();
    PrepareSceneCulling(*this, settings, CalculateRenderingPath(), results);
    if (settings.replacementShader != 0)
    {
        results.replacementShader = settings.replacementShader;
        results.replacementTagSet = !settings.replacementTag.empty();
    }
    else if (m_ReplacementShader != 0)
    {
        results.replacementShader = m_ReplacementShader;
        results.replacementTagSet = !m_ReplacementTag.empty();
    }
    CullScene(results);
}

void Camera::Cull(int replacementShader, const std::string& replacementTag, CullResults& results)
{
    CameraCullingSettings settings;
    settings.flags = kCullFlagForceEvenIfCameraIsNotActive | kCullFlagNeedsLighting |
                     (m_OcclusionCulling ? kCullFlagOcclusionCull : 0);
    settings.replacementShader = replacementShader;
    settings.replacementTag = replacementTag;
    CustomCull(settings, results);
}

void Camera::CullForRenderManager(CullResults& results)
{
    CameraCullingSettings settings;
    settings.flags = kCullFlagNeedsLighting | (m_OcclusionCulling ? kCullFlagOcclusionCull : 0);
    CustomCull(settings, results);
}

void Camera::SetupRender(int setupFlags)
{
    GfxDevice* device = GetGfxDevicePtr();
    if (device == nullptr)
        return;
    if (setupFlags & kRenderFlagSetRenderTarget)
    {
        RenderSurfaceHandle colors[4];
        for (int i = 0; i < 4; ++i)
            colors[i] = m_TargetColorBuffers[i];
        // None stands for the back buffer: bound again when another target is active.
        if (colors[0])
            device->SetRenderTargets(m_TargetColorBufferCount > 0 ? m_TargetColorBufferCount : 1, colors,
                                     m_TargetDepthBuffer, 0, -1);
        else if (device->GetBackBufferColorSurface() &&
                 device->GetActiveRenderColorSurface(0) != device->GetBackBufferColorSurface())
            device->SetRenderTarget(device->GetBackBufferColorSurface(), device->GetBackBufferDepthSurface());
        m_CurrentTargetTexture = m_TargetTexture;
    }
    const RectInt viewport = RectToViewport(GetRenderRectangle());
    device->SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetCurrentViewport(viewport);
    device->SetProjectionMatrix(GetProjectionMatrix());
    device->SetViewMatrix(GetWorldToCameraMatrix().GetPtr());
}

void Camera::Clear(bool colorOnly)
{
    GfxDevice* device = GetGfxDevicePtr();
    if (device == nullptr)
        return;
    uint32_t flags = 0;
    switch (m_ClearFlags)
    {
    case kCameraClearSkybox:
    case kCameraClearSolidColor:
        flags = colorOnly ? kGfxClearColor : kGfxClearAll;
        break;
    case kCameraClearDepthOnly:
        flags = colorOnly ? 0 : (kGfxClearDepth | kGfxClearStencil);
        break;
    default:
        flags = 0;
    }
    if (flags == 0)
        return;
    const float color[4] = {m_BackGroundColor.r, m_BackGroundColor.g, m_BackGroundColor.b, m_BackGroundColor.a};
    device->Clear(flags, color, 1.0f, 0);
}

void Camera::Render(CullResults& results, int renderFlags)
{
    if (!IsValidToRender())
        return;
    if (m_IsRendering)
    {
        WarningStringObject("Attempting to render from a camera that is currently rendering. Create a copy of the "
                            "camera (Camear.CopyFrom) if you wish to do this.",
                            GetInstanceID());
        return;
    }
    m_IsRendering = true;
    const Vector3f position = GetPosition();
    m_Velocity = (position - m_LastPosition) * CameraInverseDeltaTime();
    m_LastPosition = position;
    RenderManager* manager = GetRenderManagerPtr();
    if (manager)
        manager->SetCurrentCamera(this);

    SetupRender(renderFlags | 4);
    const bool scripts = (renderFlags & kRenderFlagExplicitShaderReplace) == 0;
    if (scripts)
        SendCameraMessage(*this, kOnPreRender);
    RenderLoopContext* context = GetRenderLoopContext();
    if (context && s_LoopHooks)
        s_LoopHooks->dispatch(*context, results.parameters.renderPath, results, 0);
    else
        Clear();
    if (scripts)
        SendCameraMessage(*this, kOnPostRender);
    if (GfxDevice* device = GetGfxDevicePtr())
        device->SetNormalizationBackface(0, false);

    if ((renderFlags & kRenderFlagStandalone) || GetEnabled())
    {
        if (results.replacementShader == 0 && manager)
            manager->InvokeOnRenderObjectCallbacks();
    }
    m_CurrentTargetTexture = m_TargetTexture;
    m_IsRendering = false;

    if (scripts && ((renderFlags & kRenderFlagStandalone) || GetEnabled()))
        if (const CameraServiceHooks* services = GetCameraServiceHooks())
            if (services->renderGUILayer)
                services->renderGUILayer(*this);

    if (m_IntermediateRenderers)
        m_IntermediateRenderers->Clear();
    if (context && s_LoopHooks)
        s_LoopHooks->releaseTemporaries(*context);
}

void Camera::StandaloneRender(int renderFlags, int replacementShader, const std::string& replacementTag)
{
    ApplyRendererListChanges();
    RenderManager* manager = GetRenderManagerPtr();
    GfxDevice* device = GetGfxDevicePtr();
    const bool restore = (renderFlags & kRenderFlagDontRestoreRenderState) == 0;
    Camera* previous = manager ? manager->GetCurrentCamera() : nullptr;
    int savedViewport[4] = {0, 0, 0, 0};
    Matrix4x4f savedProjection, savedView, savedWorld;
    if (restore && device)
    {
        device->GetViewport(savedViewport);
        for (int i = 0; i < 16; ++i)
        {
            savedProjection[i] = device->GetProjectionMatrix()[i];
            savedView[i] = device->GetViewMatrix()[i];
            savedWorld[i] = device->GetWorldMatrix()[i];
        }
    }
    if (manager)
        manager->SetCurrentCamera(this);
    if (m_ImplicitAspect)
        ResetAspect();
    CullResults results;
    Cull(replacementShader, replacementTag, results);
    bool begunFrame = false;
    if (device && !device->IsInsideFrame())
    {
        device->BeginFrame();
        begunFrame = true;
    }
    Render(results, renderFlags | (replacementShader != 0 ? 33 : 1));
    if (restore && device)
    {
        if (manager)
            manager->SetCurrentCamera(previous);
        if (previous)
            previous->SetupRender(0);
        device->SetViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
        device->SetProjectionMatrix(savedProjection);
        device->SetWorldMatrix(savedWorld.GetPtr());
        device->SetViewMatrix(savedView.GetPtr());
    }
    if (begunFrame)
        device->EndFrame();
}
