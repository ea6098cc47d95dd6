#include "Runtime/Cameras/Camera.h"

#include <cmath>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Cameras/Culling.h"
#include "Runtime/Cameras/IntermediateRenderers.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeMathTraits.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

VEXIL_IMPLEMENT_OBJECT(Camera)
IMPLEMENT_OBJECT_SERIALIZE(Camera)
INSTANTIATE_TEMPLATE_TRANSFER(Camera)

namespace
{
const CameraRenderLoopHooks* s_LoopHooks = nullptr;
const CameraTextureHooks* s_TextureHooks = nullptr;

const ColorRGBAf kDefaultBackground(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f);

void OnCameraTransformChanged(Object* receiver, int, MessageData&)
{
    if (Camera* camera = dynamic_cast<Camera*>(receiver))
        camera->SetAllMatricesImplicit();
}

// The culling mask as the stored form keeps it: a "BitField" of one "m_Bits" word.
struct CameraBitField
{
    uint32_t& bits;
    static const char* GetTypeString() { return "BitField"; }
    template<class T>
    void Transfer(T& t)
    {
        t.Transfer(bits, "m_Bits");
    }
};

// The target texture as a "PPtr<RenderTexture>".
struct CameraTextureReference
{
    int32_t& instanceID;
    static const char* GetTypeString() { return "PPtr<RenderTexture>"; }
    template<class T>
    void Transfer(T& t)
    {
        t.TransferPPtr(instanceID, GetTypeString());
    }
};
} // namespace

void SetCameraRenderLoopHooks(const CameraRenderLoopHooks* hooks)
{
    s_LoopHooks = hooks;
}

const CameraRenderLoopHooks* GetCameraRenderLoopHooks()
{
    return s_LoopHooks;
}

void SetCameraTextureHooks(const CameraTextureHooks* hooks)
{
    s_TextureHooks = hooks;
}

const CameraTextureHooks* GetCameraTextureHooks()
{
    return s_TextureHooks;
}

Camera::Camera(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_BackGroundColor(kDefaultBackground), m_NormalizedViewPortRect(0, 0, 1, 1)
{
    m_WorldToCamera.SetIdentity();
    m_Projection.SetIdentity();
    m_WorldToClip.SetIdentity();
    // Target surfaces of none stand for the device's back buffer.
    if (s_LoopHooks)
        m_RenderLoop = s_LoopHooks->createContext(*this);
}

Camera::~Camera()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCamera(this);
    VEXIL_DELETE(m_IntermediateRenderers, kMemRenderer);
    if (m_RenderLoop && s_LoopHooks)
        s_LoopHooks->destroyContext(m_RenderLoop);
}

void Camera::InitializeClass()
{
    AddClassMessageHandler(kClassCamera, kOnTransformChanged, &OnCameraTransformChanged, kMessageParamInt);
    RegisterFieldNameConversion("Camera", "is ortho graphic", "orthographic");
}

template<class TransferFunction>
void Camera::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    uint32_t clearFlags = (uint32_t)m_ClearFlags;
    transfer.Transfer(clearFlags, "m_ClearFlags", 2048);
    m_ClearFlags = (int)clearFlags;
    transfer.Transfer(m_BackGroundColor, "m_BackGroundColor", 2048);
    transfer.Transfer(m_NormalizedViewPortRect, "m_NormalizedViewPortRect");
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view", 2048);
    transfer.Transfer(m_Orthographic, "orthographic");
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    transfer.Transfer(m_Depth, "m_Depth");
    CameraBitField mask{m_CullingMask};
    transfer.Transfer(mask, "m_CullingMask");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    int32_t target = m_TargetTexture;
    CameraTextureReference targetReference{target};
    transfer.Transfer(targetReference, "m_TargetTexture");
    m_TargetTexture = target;
    transfer.Transfer(m_HDR, "m_HDR");
    transfer.Transfer(m_OcclusionCulling, "m_OcclusionCulling");
    transfer.Align();
}

void Camera::Reset()
{
    Super::Reset();
    m_ClearFlags = kCameraClearSkybox;
    m_BackGroundColor = kDefaultBackground;
    m_NormalizedViewPortRect = Rectf(0, 0, 1, 1);
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_FieldOfView = 60.0f;
    m_Orthographic = false;
    m_OrthographicSize = 5.0f;
    m_Depth = 0.0f;
    m_CullingMask = 0xFFFFFFFFu;
    m_RenderingPath = -1;
    m_TargetTexture = 0;
    m_HDR = false;
    m_Aspect = 1.0f;
    m_SortMode = 0;
    m_DirtyWorldToCamera = m_DirtyProjection = m_DirtyWorldToClip = true;
}

void Camera::CheckConsistency()
{
    Super::CheckConsistency();
    m_RenderingPath = m_RenderingPath < -1 ? -1 : (m_RenderingPath > 2 ? 2 : m_RenderingPath);
    // NaN clip planes would poison every matrix: they take the defaults.
    if (!(m_NearClip == m_NearClip))
        m_NearClip = 0.3f;
    if (!(m_FarClip == m_FarClip))
        m_FarClip = 1000.0f;
    if (!m_Orthographic && m_NearClip < 0.01f)
        m_NearClip = 0.01f;
    if (m_FarClip < m_NearClip + 0.01f)
        m_FarClip = m_NearClip + 0.01f;
}

void Camera::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    if (IsAddedToManager() && (mode & 1) == 0)
        ReAddToManagerIfRegistered();
    m_DirtyWorldToCamera = m_DirtyProjection = m_DirtyWorldToClip = true;
    if (m_ImplicitAspect)
        ResetAspect();
}

void Camera::AddToManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->AddCamera(this);
    if (m_ImplicitAspect)
        ResetAspect();
    m_Velocity = Vector3f(0, 0, 0);
    m_LastPosition = GetPosition();
}

void Camera::RemoveFromManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCamera(this);
}

void Camera::ReAddToManagerIfRegistered()
{
    RenderManager* manager = GetRenderManagerPtr();
    if (manager && IsAddedToManager())
    {
        manager->RemoveCamera(this);
        manager->AddCamera(this);
    }
}

// --- properties

void Camera::DirtyProjection()
{
    m_DirtyProjection = true;
    m_DirtyWorldToClip = true;
}

void Camera::DirtyWorldToCamera()
{
    m_DirtyWorldToCamera = true;
    m_DirtyWorldToClip = true;
}

void Camera::SetNear(float value)
{
    m_NearClip = value;
    DirtyProjection();
}

void Camera::SetFar(float value)
{
    m_FarClip = value;
    DirtyProjection();
}

void Camera::SetFov(float degrees)
{
    m_FieldOfView = degrees;
    DirtyProjection();
}

void Camera::SetOrthographic(bool orthographic)
{
    m_Orthographic = orthographic;
    DirtyProjection();
}

void Camera::SetOrthographicSize(float size)
{
    m_OrthographicSize = size;
    DirtyProjection();
}

void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    m_ImplicitAspect = false;
    DirtyProjection();
}

void Camera::ResetAspect()
{
    const Rectf r = GetPixelRect(true);
    m_Aspect = r.height != 0.0f ? r.width / r.height : 1.0f;
    m_ImplicitAspect = true;
    DirtyProjection();
}

void Camera::SetLayerCullDistances(const float distances[32])
{
    for (int i = 0; i < 32; ++i)
        m_LayerCullDistances[i] = distances[i];
}

void Camera::SetReplacementShader(int shaderInstanceID, const std::string& tag)
{
    m_ReplacementShader = shaderInstanceID;
    m_ReplacementTag = tag;
}

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    if (m_ImplicitAspect)
        ResetAspect();
    DirtyProjection();
}

// --- matrices

Matrix4x4f Camera::GetWorldToCameraMatrix() const
{
    if (m_ImplicitWorldToCamera && m_DirtyWorldToCamera)
    {
        Matrix4x4f flip;
        flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        Transform* transform = QueryTransform();
        m_WorldToCamera = transform ? flip * transform->GetWorldToLocalMatrixNoScale() : flip;
        m_DirtyWorldToCamera = false;
    }
    return m_WorldToCamera;
}

Matrix4x4f Camera::GetCameraToWorldMatrix() const
{
    Matrix4x4f inverse;
    if (!GetWorldToCameraMatrix().Invert(inverse))
        inverse.SetIdentity();
    return inverse;
}

Matrix4x4f Camera::GetImplicitProjectionMatrix(float overrideNear, float overrideFar) const
{
    Matrix4x4f m;
    if (!m_Orthographic)
        m.SetPerspective(m_FieldOfView, m_Aspect, overrideNear, overrideFar);
    else
    {
        const float h = m_OrthographicSize, w = h * m_Aspect;
        for (int i = 0; i < 16; ++i)
            m[i] = 0.0f;
        m.Get(0, 0) = 1.0f / w;
        m.Get(1, 1) = 1.0f / h;
        m.Get(2, 2) = -2.0f / (overrideFar - overrideNear);
        m.Get(2, 3) = -(overrideFar + overrideNear) / (overrideFar - overrideNear);
        m.Get(3, 3) = 1.0f;
    }
    return m;
}

Matrix4x4f Camera::GetImplicitProjectionMatrix(float overrideNear) const
{
    return GetImplicitProjectionMatrix(overrideNear, m_FarClip);
}

Matrix4x4f Camera::GetProjectionMatrix() const
{
    if (m_ImplicitAspect)
    {
        // The window may have changed size without this camera being in the render manager's lists.
        const Rectf r = GetPixelRect(true);
        const float aspect = r.height != 0.0f ? r.width / r.height : 1.0f;
        if (aspect != m_Aspect)
        {
            const_cast<Camera*>(this)->m_Aspect = aspect;
            m_DirtyProjection = m_DirtyWorldToClip = true;
        }
    }
    if (m_ImplicitProjection && m_DirtyProjection)
    {
        m_Projection = GetImplicitProjectionMatrix(m_NearClip, m_FarClip);
        m_DirtyProjection = false;
    }
    return m_Projection;
}

Matrix4x4f Camera::GetWorldToClipMatrix() const
{
    GetProjectionMatrix();
    if (m_DirtyWorldToClip || (m_ImplicitProjection && m_DirtyProjection) ||
        (m_ImplicitWorldToCamera && m_DirtyWorldToCamera))
    {
        m_WorldToClip = GetProjectionMatrix() * GetWorldToCameraMatrix();
        m_DirtyWorldToClip = false;
    }
    return m_WorldToClip;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_Projection = matrix;
    m_ImplicitProjection = false;
    m_DirtyWorldToClip = true;
}

void Camera::ResetProjectionMatrix()
{
    m_ImplicitProjection = true;
    DirtyProjection();
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix)
{
    m_WorldToCamera = matrix;
    m_ImplicitWorldToCamera = false;
    m_DirtyWorldToClip = true;
}

void Camera::ResetWorldToCameraMatrix()
{
    m_ImplicitWorldToCamera = true;
    DirtyWorldToCamera();
}

void Camera::SetAllMatricesImplicit()
{
    m_ImplicitProjection = true;
    m_ImplicitWorldToCamera = true;
    DirtyProjection();
    DirtyWorldToCamera();
    if (!m_ImplicitAspect)
    {
        m_ImplicitAspect = true;
        ResetAspect();
    }
}

float Camera::GetProjectionNear() const
{
    const Matrix4x4f m = GetProjectionMatrix();
    if (m_ImplicitProjection || m.Get(0, 1) != 0 || m.Get(0, 2) != 0 || m.Get(1, 0) != 0 || m.Get(1, 2) != 0 ||
        m.Get(2, 0) != 0 || m.Get(2, 1) != 0)
        return m_NearClip;
    const Vector4f r2 = m.GetRow(2), r3 = m.GetRow(3);
    const Vector4f p(r3.x + r2.x, r3.y + r2.y, r3.z + r2.z, r3.w + r2.w);
    const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    return len > 0 ? -p.w / len : m_NearClip;
}

float Camera::GetProjectionFar() const
{
    const Matrix4x4f m = GetProjectionMatrix();
    if (m_ImplicitProjection || m.Get(0, 1) != 0 || m.Get(0, 2) != 0 || m.Get(1, 0) != 0 || m.Get(1, 2) != 0 ||
        m.Get(2, 0) != 0 || m.Get(2, 1) != 0)
        return m_FarClip;
    const Vector4f r2 = m.GetRow(2), r3 = m.GetRow(3);
    const Vector4f p(r3.x - r2.x, r3.y - r2.y, r3.z - r2.z, r3.w - r2.w);
    const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    return len > 0 ? p.w / len : m_FarClip;
}

// --- rectangles

bool Camera::HasResolvedTargetTexture() const
{
    int w, h;
    RenderSurfaceHandle c, d;
    return m_TargetTexture != 0 && s_TextureHooks && s_TextureHooks->describe(m_TargetTexture, w, h, c, d);
}

Rectf Camera::GetPixelRect(bool ignoreWindowOffset) const
{
    Rectf target(0, 0, 0, 0);
    int w = 0, h = 0;
    RenderSurfaceHandle c = nullptr, d = nullptr;
    if (m_TargetTexture != 0 && s_TextureHooks && s_TextureHooks->describe(m_TargetTexture, w, h, c, d))
        target = Rectf(0, 0, (float)w, (float)h);
    else if (m_TargetColorBuffers[0] && !m_TargetColorBuffers[0]->backBuffer)
        target = Rectf(0, 0, (float)m_TargetColorBuffers[0]->width, (float)m_TargetColorBuffers[0]->height);
    else if (RenderManager* manager = GetRenderManagerPtr())
    {
        target = manager->GetWindowRect();
        if (ignoreWindowOffset)
            target.x = target.y = 0.0f;
    }
    const Rectf& n = m_NormalizedViewPortRect;
    float x0 = target.x + n.x * target.width, y0 = target.y + n.y * target.height;
    float x1 = x0 + n.width * target.width, y1 = y0 + n.height * target.height;
    // Clipped to the target area.
    x0 = std::max(x0, target.x);
    y0 = std::max(y0, target.y);
    x1 = std::min(x1, target.x + target.width);
    y1 = std::min(y1, target.y + target.height);
    return Rectf(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

Rectf Camera::GetRenderRectangle() const
{
    int w = 0, h = 0;
    RenderSurfaceHandle c = nullptr, d = nullptr;
    if (m_CurrentTargetTexture != 0 && m_CurrentTargetTexture != m_TargetTexture && s_TextureHooks &&
        s_TextureHooks->describe(m_CurrentTargetTexture, w, h, c, d))
        return Rectf(0, 0, (float)w, (float)h);
    return GetPixelRect(false);
}

bool Camera::IsValidToRender() const
{
    const Rectf& r = m_NormalizedViewPortRect;
    if (!(r.width > 0.00001f) || !(r.height > 0.00001f))
        return false;
    if (!(r.x < 1.0f && r.x + r.width > 0.0f && r.y < 1.0f && r.y + r.height > 0.0f))
        return false;
    if (!(m_NearClip < m_FarClip))
        return false;
    if (!m_Orthographic)
        return m_NearClip > 0.0f && std::fabs(m_FieldOfView) >= 0.000001f;
    return std::fabs(m_OrthographicSize) >= 0.000001f;
}

namespace
{
const CameraServiceHooks* s_ServiceHooks = nullptr;
}

void SetCameraServiceHooks(const CameraServiceHooks* hooks)
{
    s_ServiceHooks = hooks;
}

const CameraServiceHooks* GetCameraServiceHooks()
{
    return s_ServiceHooks;
}

int Camera::CalculateRenderingPath() const
{
    int path = m_RenderingPath;
    if (path == -1)
        path = s_ServiceHooks && s_ServiceHooks->playerRenderingPath ? s_ServiceHooks->playerRenderingPath() : 1;
    const GraphicsCaps& caps = GetGraphicsCaps();
    // The light pre-pass needs the device's support (its first render-loop feature), a perspective camera and render
    // textures.
    if (path == 2 && (!caps.hasRenderLoopFeatureA || m_Orthographic || !caps.hasRenderToTexture))
        path = 1;
    if (path == 1 && caps.shaderCaps < 20)
        path = 0;
    return path;
}

Vector3f Camera::GetPosition() const
{
    Transform* transform = QueryTransform();
    return transform ? transform->GetPosition() : Vector3f(0, 0, 0);
}

// --- conversions

Vector3f Camera::WorldToScreenPoint(const Vector3f& q, bool* ok) const
{
    const Rectf v = GetPixelRect(true);
    const Vector4f c = GetWorldToClipMatrix().MultiplyVector4(Vector4f(q, 1.0f));
    if (std::fabs(c.w) <= 0.0000001f)
    {
        if (ok)
            *ok = false;
        return Vector3f(0, 0, 0);
    }
    if (ok)
        *ok = true;
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    const Vector3f back(cameraToWorld.Get(0, 2), cameraToWorld.Get(1, 2), cameraToWorld.Get(2, 2));
    const Vector3f p = GetPosition();
    const Vector3f d = q - p;
    return Vector3f(v.x + (c.x / c.w + 1.0f) * v.width * 0.5f, v.y + (c.y / c.w + 1.0f) * v.height * 0.5f,
                    -(back.x * d.x + back.y * d.y + back.z * d.z));
}

Vector3f Camera::ScreenToWorldPoint(const Vector3f& s, bool* ok) const
{
    if (ok)
        *ok = false;
    const Rectf v = GetPixelRect(true);
    if (v.width == 0.0f || v.height == 0.0f)
        return Vector3f(0, 0, 0);
    Matrix4x4f inverse;
    if (!GetWorldToClipMatrix().Invert(inverse))
        return Vector3f(0, 0, 0);
    const Vector4f n((s.x - v.x) * 2.0f / v.width - 1.0f, (s.y - v.y) * 2.0f / v.height - 1.0f, 0.95f, 1.0f);
    const Vector4f u4 = inverse.MultiplyVector4(n);
    if (std::fabs(u4.w) <= 0.0000001f)
        return Vector3f(0, 0, 0);
    const Vector3f u(u4.x / u4.w, u4.y / u4.w, u4.z / u4.w);
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    const Vector3f back(cameraToWorld.Get(0, 2), cameraToWorld.Get(1, 2), cameraToWorld.Get(2, 2));
    const Vector3f p = GetPosition();
    const Vector3f d = u - p;
    const float e = -(back.x * d.x + back.y * d.y + back.z * d.z);
    if (std::fabs(e) < 0.000001f)
        return Vector3f(0, 0, 0);
    if (ok)
        *ok = true;
    const Matrix4x4f projection = GetProjectionMatrix();
    const bool orthographic = projection.Get(3, 0) == 0 && projection.Get(3, 1) == 0 && projection.Get(3, 2) == 0 &&
                              projection.Get(3, 3) == 1;
    if (!orthographic)
        return p + d * (s.z / e);
    // Along the view axis to depth s.z.
    return u - back * (s.z - e);
}

Ray Camera::ScreenPointToRay(const Vector2f& s) const
{
    bool okA = false, okB = false;
    const float nearPlane = GetNear();
    const Vector3f a = ScreenToWorldPoint(Vector3f(s.x, s.y, nearPlane), &okA);
    const Vector3f b = ScreenToWorldPoint(Vector3f(s.x, s.y, nearPlane + 1.0f), &okB);
    if (!okA || !okB)
        return Ray(GetPosition(), Vector3f(0, 0, 1));
    Vector3f d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len <= 0.0f)
        return Ray(GetPosition(), Vector3f(0, 0, 1));
    return Ray(a, d * (1.0f / len));
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& q) const
{
    const Rectf r = GetPixelRect(true);
    const Vector3f k = WorldToScreenPoint(q);
    return Vector3f(r.width != 0 ? (k.x - r.x) / r.width : 0.0f, r.height != 0 ? (k.y - r.y) / r.height : 0.0f, k.z);
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& s) const
{
    const Rectf r = GetPixelRect(true);
    return Vector3f(r.width != 0 ? (s.x - r.x) / r.width : 0.0f, r.height != 0 ? (s.y - r.y) / r.height : 0.0f, s.z);
}

Vector3f Camera::ViewportToScreenPoint(const Vector3f& v) const
{
    const Rectf r = GetPixelRect(true);
    return Vector3f(r.width * v.x + r.x, r.height * v.y + r.y, v.z);
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& v) const
{
    return ScreenToWorldPoint(ViewportToScreenPoint(v));
}

Vector3f Camera::ViewportToCameraPoint(const Vector3f& v) const
{
    Matrix4x4f inverse;
    if (!GetProjectionMatrix().Invert(inverse))
        return Vector3f(0, 0, v.z);
    const Vector4f n(2 * v.x - 1, 2 * v.y - 1, 2 * (v.z - m_NearClip) / m_FarClip - 1, 1.0f);
    const Vector4f c = inverse.MultiplyVector4(n);
    if (std::fabs(c.w) <= 0.0000001f)
        return Vector3f(0, 0, v.z);
    return Vector3f(c.x / c.w, c.y / c.w, v.z);
}

float Camera::CalculateFarPlaneWorldWidth() const
{
    const Rectf r = GetPixelRect(true);
    const Vector3f a = ScreenToWorldPoint(Vector3f(r.x, r.y, m_FarClip));
    const Vector3f b = ScreenToWorldPoint(Vector3f(r.x + r.width, r.y, m_FarClip));
    const Vector3f d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// --- target buffers

void Camera::SetTargetTexture(int renderTextureInstanceID)
{
    int w = 0, h = 0;
    RenderSurfaceHandle color = nullptr, depth = nullptr;
    if (renderTextureInstanceID != 0 && s_TextureHooks &&
        s_TextureHooks->describe(renderTextureInstanceID, w, h, color, depth))
    {
        SetTargetBuffers(renderTextureInstanceID, 1, &color, depth, 0);
        return;
    }
    // The back buffer, as none.
    color = depth = nullptr;
    SetTargetBuffers(renderTextureInstanceID, 1, &color, depth, 0);
}

void Camera::SetTargetBuffers(int texture, int colorCount, const RenderSurfaceHandle* colors,
                              RenderSurfaceHandle depth, int buffersTexture)
{
    if (colorCount < 0)
        colorCount = 0;
    if (colorCount > 4)
        colorCount = 4;
    bool same = texture == m_TargetTexture && colorCount == m_TargetColorBufferCount && depth == m_TargetDepthBuffer;
    for (int i = 0; same && i < colorCount; ++i)
        same = colors[i] == m_TargetColorBuffers[i];
    if (same)
        return;
    m_TargetTexture = texture;
    m_TargetColorBufferCount = colorCount;
    for (int i = 0; i < 4; ++i)
        m_TargetColorBuffers[i] = i < colorCount ? colors[i] : nullptr;
    m_TargetDepthBuffer = depth;
    m_TargetBuffersTexture = buffersTexture;
    ReAddToManagerIfRegistered();
    if (m_ImplicitAspect)
        ResetAspect();
}

void Camera::SetTargetBuffers(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    SetTargetBuffers(0, 1, &color, depth, 0);
}

// --- owned parts

RenderLoopContext* Camera::GetRenderLoopContext()
{
    if (!m_RenderLoop && s_LoopHooks)
        m_RenderLoop = s_LoopHooks->createContext(*this);
    return m_RenderLoop;
}

IntermediateRenderers& Camera::GetIntermediateRenderers()
{
    if (!m_IntermediateRenderers)
        m_IntermediateRenderers = VEXIL_NEW(IntermediateRenderers, kMemRenderer)();
    return *m_IntermediateRenderers;
}

// --- image filters

void Camera::AddImageFilter(const ImageFilter& filter)
{
    RenderLoopContext* context = GetRenderLoopContext();
    if (context && s_LoopHooks->addImageFilter)
        s_LoopHooks->addImageFilter(*context, filter);
}

void Camera::RemoveImageFilter(const ImageFilter& filter)
{
    if (m_RenderLoop && s_LoopHooks && s_LoopHooks->removeImageFilter)
        s_LoopHooks->removeImageFilter(*m_RenderLoop, filter);
}

bool Camera::HasImageFilters() const
{
    return m_RenderLoop && s_LoopHooks && s_LoopHooks->hasImageFilters && s_LoopHooks->hasImageFilters(*m_RenderLoop);
}
