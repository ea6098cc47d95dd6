// Native bodies of VexilEngine.Camera, as far as the camera keeps the state: the main and all-cameras queries, the
// viewport rectangle, the pixel rectangle, the projection kind and orthographic size, the culling mask and the
// conversions between world and screen points.

#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Mono/ScriptingBinding.h"
#include "Runtime/Mono/ScriptingManager.h"

#include <vector>

static_assert(sizeof(Rectf) == 4 * sizeof(float), "Rect crosses as four floats");
static_assert(sizeof(Matrix4x4f) == 16 * sizeof(float), "Matrix4x4 crosses as sixteen floats");
static_assert(sizeof(Ray) == 6 * sizeof(float), "Ray crosses as six floats");

namespace
{
    Camera* Self(ScriptingObjectPtr& self) { return ScriptingToNativeOrRaise<Camera>(&self); }
}

static ScriptingObjectPtr Camera_CUSTOM_get_main()
{
    Camera* found = nullptr;
    GameObject::ForEachActive(0, [&](GameObject& go) {
        if (found != nullptr || go.GetTag() != kMainCameraTag)
            return;
        Camera* camera = static_cast<Camera*>(go.FindComponentByClass(kClassCamera));
        if (camera != nullptr && camera->GetEnabled())
            found = camera;
    });
    return GetScriptingWrapper(found);
}

static ScriptingArrayPtr Camera_CUSTOM_get_allCameras()
{
    std::vector<Camera*> cameras;
    if (RenderManager* manager = GetRenderManagerPtr())
    {
        cameras = manager->GetOnscreenCameras();
        cameras.insert(cameras.end(), manager->GetOffscreenCameras().begin(), manager->GetOffscreenCameras().end());
    }
    ScriptingArrayPtr array = CreateScriptingArray(GetScriptingManager().GetCommonClasses().camera, cameras.size());
    for (size_t i = 0; i < cameras.size(); ++i)
        SetScriptingArrayObjectElement(array, i, GetScriptingWrapper(cameras[i]));
    return array;
}

static void Camera_CUSTOM_INTERNAL_get_rect(ScriptingObjectPtr self, Rectf* value)
{
    if (Camera* camera = Self(self))
        *value = camera->GetNormalizedViewportRect();
}

static void Camera_CUSTOM_INTERNAL_set_rect(ScriptingObjectPtr self, const Rectf* value)
{
    if (Camera* camera = Self(self))
        camera->SetNormalizedViewportRect(*value);
}

static void Camera_CUSTOM_INTERNAL_get_pixelRect(ScriptingObjectPtr self, Rectf* value)
{
    if (Camera* camera = Self(self))
        *value = camera->GetPixelRect();
}

static float Camera_CUSTOM_get_pixelWidth(ScriptingObjectPtr self)
{
    Camera* camera = Self(self);
    return camera ? camera->GetPixelRect().width : 0.0f;
}

static float Camera_CUSTOM_get_pixelHeight(ScriptingObjectPtr self)
{
    Camera* camera = Self(self);
    return camera ? camera->GetPixelRect().height : 0.0f;
}

static void Camera_CUSTOM_set_orthographic(ScriptingObjectPtr self, ScriptingBool value)
{
    if (Camera* camera = Self(self))
        camera->SetOrthographic(value != 0);
}

static int Camera_CUSTOM_get_cullingMask(ScriptingObjectPtr self)
{
    Camera* camera = Self(self);
    return camera ? static_cast<int>(camera->GetCullingMask()) : 0;
}

static void Camera_CUSTOM_set_cullingMask(ScriptingObjectPtr self, int value)
{
    if (Camera* camera = Self(self))
        camera->SetCullingMask(static_cast<uint32_t>(value));
}

static float Camera_CUSTOM_get_orthographicSize(ScriptingObjectPtr self)
{
    Camera* camera = Self(self);
    return camera ? camera->GetOrthographicSize() : 0.0f;
}

static void Camera_CUSTOM_set_orthographicSize(ScriptingObjectPtr self, float value)
{
    if (Camera* camera = Self(self))
        camera->SetOrthographicSize(value);
}

static void Camera_CUSTOM_INTERNAL_CALL_WorldToScreenPoint(ScriptingObjectPtr self, const Vector3f* position,
                                                           Vector3f* value)
{
    if (Camera* camera = Self(self))
        *value = camera->WorldToScreenPoint(*position);
}

static void Camera_CUSTOM_INTERNAL_CALL_ScreenToWorldPoint(ScriptingObjectPtr self, const Vector3f* position,
                                                           Vector3f* value)
{
    if (Camera* camera = Self(self))
        *value = camera->ScreenToWorldPoint(*position);
}

static ScriptingBool Camera_CUSTOM_get_orthographic(ScriptingObjectPtr self)
{
    Camera* camera = Self(self);
    return camera != nullptr && camera->GetOrthographic();
}

static float Camera_CUSTOM_get_fieldOfView(ScriptingObjectPtr self)
{
    Camera* camera = Self(self);
    return camera ? camera->GetFov() : 0.0f;
}

static void Camera_CUSTOM_set_fieldOfView(ScriptingObjectPtr self, float value)
{
    if (Camera* camera = Self(self))
        camera->SetFov(value);
}

static float Camera_CUSTOM_get_farClipPlane(ScriptingObjectPtr self)
{
    Camera* camera = Self(self);
    return camera ? camera->GetFar() : 0.0f;
}

static int Camera_CUSTOM_get_eventMask(ScriptingObjectPtr self)
{
    Camera* camera = Self(self);
    return camera ? (int)camera->GetEventMask() : 0;
}

static int Camera_CUSTOM_get_clearFlags(ScriptingObjectPtr self)
{
    Camera* camera = Self(self);
    return camera ? camera->GetClearFlags() : 0;
}

static ScriptingObjectPtr Camera_CUSTOM_get_targetTexture(ScriptingObjectPtr self)
{
    Camera* camera = Self(self);
    if (camera == nullptr || camera->GetTargetTexture() == 0)
        return SCRIPTING_NULL;
    return GetScriptingWrapper(ResolveObjectPPtr(camera->GetTargetTexture()));
}

static void Camera_CUSTOM_INTERNAL_get_cameraToWorldMatrix(ScriptingObjectPtr self, Matrix4x4f* value)
{
    if (Camera* camera = Self(self))
        *value = camera->GetCameraToWorldMatrix();
}

static void Camera_CUSTOM_INTERNAL_get_worldToCameraMatrix(ScriptingObjectPtr self, Matrix4x4f* value)
{
    if (Camera* camera = Self(self))
        *value = camera->GetWorldToCameraMatrix();
}

static void Camera_CUSTOM_INTERNAL_CALL_ScreenPointToRay(ScriptingObjectPtr self, const Vector3f* position, Ray* value)
{
    if (Camera* camera = Self(self))
        *value = camera->ScreenPointToRay(Vector2f(position->x, position->y));
}

void Register_VexilEngine_Camera_get_orthographic()
{
    ScriptingAddInternalCall("VexilEngine.Camera::get_orthographic", (const void*)&Camera_CUSTOM_get_orthographic);
}

void Register_VexilEngine_Camera_INTERNAL_get_rect()
{
    ScriptingAddInternalCall("VexilEngine.Camera::INTERNAL_get_rect", (const void*)&Camera_CUSTOM_INTERNAL_get_rect);
}

void Register_VexilEngine_Camera_INTERNAL_set_rect()
{
    ScriptingAddInternalCall("VexilEngine.Camera::INTERNAL_set_rect", (const void*)&Camera_CUSTOM_INTERNAL_set_rect);
}

void Register_VexilEngine_Camera_INTERNAL_get_pixelRect()
{
    ScriptingAddInternalCall("VexilEngine.Camera::INTERNAL_get_pixelRect",
                             (const void*)&Camera_CUSTOM_INTERNAL_get_pixelRect);
}

void Register_VexilEngine_Camera_get_pixelWidth()
{
    ScriptingAddInternalCall("VexilEngine.Camera::get_pixelWidth", (const void*)&Camera_CUSTOM_get_pixelWidth);
}

void Register_VexilEngine_Camera_get_pixelHeight()
{
    ScriptingAddInternalCall("VexilEngine.Camera::get_pixelHeight", (const void*)&Camera_CUSTOM_get_pixelHeight);
}

void Register_VexilEngine_Camera_get_main()
{
    ScriptingAddInternalCall("VexilEngine.Camera::get_main", (const void*)&Camera_CUSTOM_get_main);
}

void Register_VexilEngine_Camera_get_allCameras()
{
    ScriptingAddInternalCall("VexilEngine.Camera::get_allCameras", (const void*)&Camera_CUSTOM_get_allCameras);
}

void Register_VexilEngine_Camera_get_cullingMask()
{
    ScriptingAddInternalCall("VexilEngine.Camera::get_cullingMask", (const void*)&Camera_CUSTOM_get_cullingMask);
}

void Register_VexilEngine_Camera_set_cullingMask()
{
    ScriptingAddInternalCall("VexilEngine.Camera::set_cullingMask", (const void*)&Camera_CUSTOM_set_cullingMask);
}

void Register_VexilEngine_Camera_get_orthographicSize()
{
    ScriptingAddInternalCall("VexilEngine.Camera::get_orthographicSize",
                             (const void*)&Camera_CUSTOM_get_orthographicSize);
}

void Register_VexilEngine_Camera_set_orthographicSize()
{
    ScriptingAddInternalCall("VexilEngine.Camera::set_orthographicSize",
                             (const void*)&Camera_CUSTOM_set_orthographicSize);
}

void Register_VexilEngine_Camera_INTERNAL_CALL_WorldToScreenPoint()
{
    ScriptingAddInternalCall("VexilEngine.Camera::INTERNAL_CALL_WorldToScreenPoint",
                             (const void*)&Camera_CUSTOM_INTERNAL_CALL_WorldToScreenPoint);
}

void Register_VexilEngine_Camera_INTERNAL_CALL_ScreenToWorldPoint()
{
    ScriptingAddInternalCall("VexilEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint",
                             (const void*)&Camera_CUSTOM_INTERNAL_CALL_ScreenToWorldPoint);
}

void Register_VexilEngine_Camera_set_orthographic()
{
    ScriptingAddInternalCall("VexilEngine.Camera::set_orthographic", (const void*)&Camera_CUSTOM_set_orthographic);
}

void Register_VexilEngine_Camera_get_fieldOfView()
{
    ScriptingAddInternalCall("VexilEngine.Camera::get_fieldOfView", (const void*)&Camera_CUSTOM_get_fieldOfView);
}

void Register_VexilEngine_Camera_set_fieldOfView()
{
    ScriptingAddInternalCall("VexilEngine.Camera::set_fieldOfView", (const void*)&Camera_CUSTOM_set_fieldOfView);
}

void Register_VexilEngine_Camera_get_farClipPlane()
{
    ScriptingAddInternalCall("VexilEngine.Camera::get_farClipPlane", (const void*)&Camera_CUSTOM_get_farClipPlane);
}

void Register_VexilEngine_Camera_get_eventMask()
{
    ScriptingAddInternalCall("VexilEngine.Camera::get_eventMask", (const void*)&Camera_CUSTOM_get_eventMask);
}

void Register_VexilEngine_Camera_get_clearFlags()
{
    ScriptingAddInternalCall("VexilEngine.Camera::get_clearFlags", (const void*)&Camera_CUSTOM_get_clearFlags);
}

void Register_VexilEngine_Camera_get_targetTexture()
{
    ScriptingAddInternalCall("VexilEngine.Camera::get_targetTexture", (const void*)&Camera_CUSTOM_get_targetTexture);
}

void Register_VexilEngine_Camera_INTERNAL_get_cameraToWorldMatrix()
{
    ScriptingAddInternalCall("VexilEngine.Camera::INTERNAL_get_cameraToWorldMatrix",
                             (const void*)&Camera_CUSTOM_INTERNAL_get_cameraToWorldMatrix);
}

void Register_VexilEngine_Camera_INTERNAL_get_worldToCameraMatrix()
{
    ScriptingAddInternalCall("VexilEngine.Camera::INTERNAL_get_worldToCameraMatrix",
                             (const void*)&Camera_CUSTOM_INTERNAL_get_worldToCameraMatrix);
}

void Register_VexilEngine_Camera_INTERNAL_CALL_ScreenPointToRay()
{
    ScriptingAddInternalCall("VexilEngine.Camera::INTERNAL_CALL_ScreenPointToRay",
                             (const void*)&Camera_CUSTOM_INTERNAL_CALL_ScreenPointToRay);
}
