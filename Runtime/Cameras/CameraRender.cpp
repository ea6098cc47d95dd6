// Culling and rendering one camera.

#include <cmath>
#include <memory>
#include <string>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/Culling.h"
#include "Runtime/Cameras/GUILayer.h"
#include "Runtime/Cameras/ImageBlit.h"
#include "Runtime/Cameras/IntermediateRenderers.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Cameras/RendererScene.h"
#include "Runtime/Cameras/ShadowCulling.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
float CameraInverseDeltaTime()
{
    const CameraServiceHooks* services = GetCameraServiceHooks();
    const float dt = services && services->deltaTime ? services->deltaTime() : 0.0f;
    return dt > 0.00001f ? 1.0f / dt : 1.0f;
}

// A camera value goes to the device's built-in values (fixed-function programs read them there) and to the global
// sheet (shader programs look their parameters up in the sheets).
void SetCameraBuiltinVector(GfxDevice& device, const char* name, const Vector4f& value)
{
    const FastPropertyName id = PropertyNameToId(name);
    if ((id & kPropertyKindMask) == kBuiltinVectorTag)
        device.GetBuiltinParamValues().SetVector(id & kPropertyIndexMask, value);
    GetGlobalPropertySheet().SetVector(id, value);
}

void SetCameraBuiltinMatrix(GfxDevice& device, const char* name, const Matrix4x4f& value)
{
    const FastPropertyName id = PropertyNameToId(name);
    if ((id & kPropertyKindMask) == kBuiltinMatrixTag)
        device.GetBuiltinParamValues().SetMatrix(id & kPropertyIndexMask, value);
    GetGlobalPropertySheet().SetMatrix(id, value);
}

// The transform's rotation and position without scale, and its inverse.
void CameraRigidMatrices(Camera& camera, Matrix4x4f& localToWorld, Matrix4x4f& worldToLocal)
{
    localToWorld = Matrix4x4f::Identity();
    worldToLocal = Matrix4x4f::Identity();
    Transform* transform = camera.GetGameObjectPtr() ? camera.QueryTransform() : nullptr;
    if (!transform)
        return;
    localToWorld.SetTR(transform->GetPosition(), transform->GetRotation());
    worldToLocal.SetTRInverse(transform->GetPosition(), transform->GetRotation());
}

float ClampShaderDeltaTime(float dt)
{
    return dt < 0.005f ? 0.005f : (dt > 0.2f ? 0.2f : dt);
}

void SendCameraMessage(Camera& camera, const EngineMessage& message)
{
    if (camera.GetGameObjectPtr())
    {
        MessageData data;
        camera.SendMessageToGameObject(message, data);
    }
}

void (*s_CameraFlareHook)() = nullptr;

// The lens flares, when the camera's game object has an enabled flare layer.
void RenderCameraFlares(Camera& camera)
{
    if (!s_CameraFlareHook || !camera.GetGameObjectPtr())
        return;
    Behaviour* layer = dynamic_cast<Behaviour*>(camera.GetGameObject().FindComponentByClass(kClassFlareLayer));
    if (layer && layer->GetEnabled())
        s_CameraFlareHook();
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
    if (results.parameters.needsLighting)
    {
        if (!results.ownedShadowCullData)
            results.ownedShadowCullData.reset(new ShadowCullData());
        results.shadowCullData = results.ownedShadowCullData.get();
        PrepareShadowCullData(*this, GetPosition(), results.replacementShader, results.replacementTag,
                              results.replacementTagSet, results, *results.shadowCullData);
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
    // With image filters the camera draws into their texture (prepared here with flag 4), else into its target.
    int current = m_TargetTexture;
    const CameraRenderLoopHooks* loops = GetCameraRenderLoopHooks();
    if (m_RenderLoop && loops && loops->setupImageFilters)
        if (const int filterTarget = loops->setupImageFilters(*m_RenderLoop, setupFlags))
            current = filterTarget;
    m_CurrentTargetTexture = current;
    if (setupFlags & kRenderFlagSetRenderTarget)
    {
        int w = 0, h = 0;
        RenderSurfaceHandle color = nullptr, depth = nullptr;
        RenderSurfaceHandle colors[4];
        for (int i = 0; i < 4; ++i)
            colors[i] = m_TargetColorBuffers[i];
        const CameraTextureHooks* textures = GetCameraTextureHooks();
        if (current != m_TargetTexture && textures && textures->describe(current, w, h, color, depth))
            device->SetRenderTargets(1, &color, depth, 0, -1);
        // None stands for the back buffer: bound again when another target is active.
        else if (colors[0])
            device->SetRenderTargets(m_TargetColorBufferCount > 0 ? m_TargetColorBufferCount : 1, colors,
                                     m_TargetDepthBuffer, 0, -1);
        else if (device->GetBackBufferColorSurface() &&
                 device->GetActiveRenderColorSurface(0) != device->GetBackBufferColorSurface())
            device->SetRenderTarget(device->GetBackBufferColorSurface(), device->GetBackBufferDepthSurface());
    }
    const RectInt viewport = RectToViewport(GetRenderRectangle());
    device->SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetCurrentViewport(viewport);
    device->SetProjectionMatrix(GetProjectionMatrix());
    device->SetViewMatrix(GetWorldToCameraMatrix().GetPtr());
    SetupShaderGlobals();
}

void Camera::SetupShaderGlobals()
{
    GfxDevice* device = GetGfxDevicePtr();
    if (device == nullptr)
        return;
    const Vector3f position = GetPosition();
    SetCameraBuiltinVector(*device, "_WorldSpaceCameraPos", Vector4f(position.x, position.y, position.z, 0.0f));
    Matrix4x4f localToWorld, worldToLocal;
    CameraRigidMatrices(*this, localToWorld, worldToLocal);
    SetCameraBuiltinMatrix(*device, "_WorldToCamera", worldToLocal);
    SetCameraBuiltinMatrix(*device, "_CameraToWorld", localToWorld);
    Matrix4x4f rotation = worldToLocal;
    rotation.Get(0, 3) = rotation.Get(1, 3) = rotation.Get(2, 3) = 0.0f;
    Matrix4x4f flipY;
    flipY.SetScale(Vector3f(1.0f, -1.0f, 1.0f));
    Matrix4x4f reflection;
    MultiplyMatrices4x4f(rotation, flipY, reflection);
    GetGlobalPropertySheet().SetMatrix(PropertyNameToId("_Reflection"), reflection);

    CullingPlane planes[kCullPlaneFrustumCount];
    ExtractFrustumPlanes(GetProjectionMatrix() * GetWorldToCameraMatrix(), planes);
    for (int i = 0; i < kCullPlaneFrustumCount; ++i)
    {
        const std::string name = "vexil_CameraWorldClipPlanes" + std::to_string(i);
        SetCameraBuiltinVector(*device, name.c_str(), planes[i]);
    }

    const CameraServiceHooks* services = GetCameraServiceHooks();
    const float t = services && services->frameTime ? (float)services->frameTime() : 0.0f;
    SetCameraBuiltinVector(*device, "_Time", Vector4f(t / 20.0f, t, 2.0f * t, 3.0f * t));
    SetCameraBuiltinVector(*device, "_SinTime",
                           Vector4f(std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t)));
    SetCameraBuiltinVector(*device, "_CosTime",
                           Vector4f(std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t)));
    const float pi = 3.14159265358979f;
    SetCameraBuiltinVector(*device, "_PiTime", Vector4f(std::fmod(t, pi), std::fmod(2.0f * t, pi),
                                                        std::fmod(3.0f * t, pi), std::fmod(4.0f * t, pi)));
    const float d = ClampShaderDeltaTime(services && services->deltaTime ? services->deltaTime() : 0.0f);
    const float sd =
        ClampShaderDeltaTime(services && services->smoothDeltaTime ? services->smoothDeltaTime() : 0.0f);
    SetCameraBuiltinVector(*device, "vexil_DeltaTime", Vector4f(d, 1.0f / d, sd, 1.0f / sd));

    const float n = GetProjectionNear(), f = GetProjectionFar();
    SetCameraBuiltinVector(*device, "_ProjectionParams", Vector4f(1.0f, n, f, 1.0f / f));
    const Rectf pixels = GetPixelRect(true);
    const float w = pixels.width, h = pixels.height;
    SetCameraBuiltinVector(*device, "_ScreenParams",
                           Vector4f(w, h, w > 0.0f ? 1.0f + 1.0f / w : 1.0f, h > 0.0f ? 1.0f + 1.0f / h : 1.0f));
    const float ratio = f / n;
    const float first = (float)(1.0 - (double)f / (double)n);
    SetCameraBuiltinVector(*device, "_ZBufferParams", Vector4f(first, ratio, first / f, ratio / f));
    SetCameraBuiltinVector(*device, "vexil_ColorSpaceGrey", Vector4f(0.5f, 0.5f, 0.5f, 0.5f));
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

void SetCameraFlareHook(void (*renderFlares)())
{
    s_CameraFlareHook = renderFlares;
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
    const CameraRenderLoopHooks* loops = GetCameraRenderLoopHooks();
    RenderLoopContext* context = GetRenderLoopContext();
    if (context && loops && loops->updateDepthTextures)
        loops->updateDepthTextures(*context, results);

    SetupRender(renderFlags | 4);
    const bool scripts = (renderFlags & kRenderFlagExplicitShaderReplace) == 0;
    if (scripts)
        SendCameraMessage(*this, kOnPreRender);
    if (context && loops)
        loops->dispatch(*context, results.parameters.renderPath, results, 0);
    else
        Clear();
    if (scripts)
        SendCameraMessage(*this, kOnPostRender);
    if (GfxDevice* device = GetGfxDevicePtr())
        device->SetNormalizationBackface(0, false);

    if ((renderFlags & kRenderFlagStandalone) || GetEnabled())
    {
        if (results.replacementShader == 0)
        {
            RenderCameraFlares(*this);
            if (manager)
                manager->InvokeOnRenderObjectCallbacks();
        }
        if (context && loops && loops->renderFinalImageFilters)
            loops->renderFinalImageFilters(*context);
    }
    m_CurrentTargetTexture = m_TargetTexture;
    m_IsRendering = false;

    if (scripts && ((renderFlags & kRenderFlagStandalone) || GetEnabled()))
        if (GameObject* go = GetGameObjectPtr())
            if (GUILayer* layer = static_cast<GUILayer*>(go->FindComponentByClass(kClassGUILayer)))
                if (layer->GetEnabled())
                    layer->Render();

    if (m_IntermediateRenderers)
        m_IntermediateRenderers->Clear();
    if (context && loops)
        loops->releaseTemporaries(*context);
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
