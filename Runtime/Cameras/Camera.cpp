#include "Runtime/Cameras/Camera.h"

#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Scene/Transform.h"

VEXIL_IMPLEMENT_OBJECT(Camera)

Camera::Camera(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_NormalizedViewPortRect(0, 0, 1, 1), m_FieldOfView(60.0f), m_NearClip(0.3f),
      m_FarClip(1000.0f), m_OrthographicSize(5.0f), m_Depth(0.0f), m_CullingMask(0xFFFFFFFFu), m_Orthographic(false), m_ImplicitProjection(true),
      m_ImplicitWorldToCamera(true), m_ImplicitAspect(true)
{
    m_ProjectionMatrix.SetIdentity();
}

Camera::~Camera()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCamera(this);
}

void Camera::AddToManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->AddCamera(this);
}

void Camera::RemoveFromManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCamera(this);
}

Rectf Camera::GetPixelRect() const
{
    Rectf screen(0, 0, 0, 0);
    if (RenderManager* manager = GetRenderManagerPtr())
        screen = manager->GetWindowRect();
    const Rectf& n = m_NormalizedViewPortRect;
    return Rectf(screen.x + n.x * screen.width, screen.y + n.y * screen.height, n.width * screen.width,
                 n.height * screen.height);
}

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    SetAllMatricesImplicit();
}

Matrix4x4f Camera::GetProjectionMatrix() const
{
    if (!m_ImplicitProjection)
        return m_ProjectionMatrix;
    Matrix4x4f matrix;
    const Rectf pixels = GetPixelRect();
    const float aspect = pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
    if (m_Orthographic)
        matrix.SetOrtho(-m_OrthographicSize * aspect, m_OrthographicSize * aspect, -m_OrthographicSize,
                        m_OrthographicSize, m_NearClip, m_FarClip);
    else
        matrix.SetPerspective(m_FieldOfView, aspect, m_NearClip, m_FarClip);
    return matrix;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ProjectionMatrix = matrix;
    m_ImplicitProjection = false;
}

void Camera::ResetProjectionMatrix()
{
    m_ImplicitProjection = true;
}

void Camera::SetAllMatricesImplicit()
{
    m_ImplicitProjection = true;
    m_ImplicitWorldToCamera = true;
    m_ImplicitAspect = true;
}

Matrix4x4f Camera::GetWorldToCameraMatrix() const
{
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    Transform* transform = QueryTransform();
    if (transform == nullptr)
        return flip;
    return flip * transform->GetWorldToLocalMatrixNoScale();
}

Vector3f Camera::WorldToScreenPoint(const Vector3f& point) const
{
    const Matrix4x4f view = GetWorldToCameraMatrix();
    const Vector3f inCamera = view.MultiplyPoint3(point);
    Vector3f ndc;
    if (!GetProjectionMatrix().PerspectiveMultiplyPoint3(inCamera, ndc))
        return Vector3f(0.0f, 0.0f, -inCamera.z);
    const Rectf pixels = GetPixelRect();
    return Vector3f(pixels.x + (ndc.x + 1.0f) * 0.5f * pixels.width, pixels.y + (ndc.y + 1.0f) * 0.5f * pixels.height,
                    -inCamera.z);
}

Vector3f Camera::ScreenToWorldPoint(const Vector3f& point) const
{
    const Rectf pixels = GetPixelRect();
    const float nx = pixels.width > 0.0f ? (point.x - pixels.x) / pixels.width * 2.0f - 1.0f : 0.0f;
    const float ny = pixels.height > 0.0f ? (point.y - pixels.y) / pixels.height * 2.0f - 1.0f : 0.0f;
    const Matrix4x4f projection = GetProjectionMatrix();
    Matrix4x4f inverse;
    Vector3f nearPoint(0.0f, 0.0f, -1.0f);
    if (!projection.Invert(inverse) || !inverse.PerspectiveMultiplyPoint3(Vector3f(nx, ny, -1.0f), nearPoint))
        nearPoint = Vector3f(0.0f, 0.0f, -1.0f);
    // Camera space looks along -z: an orthographic projection keeps x and y at every depth, a perspective one scales
    // them with the depth.
    const bool orthographic = projection.Get(3, 3) == 1.0f && projection.Get(3, 2) == 0.0f;
    Vector3f local(nearPoint.x, nearPoint.y, point.z);
    if (!orthographic && nearPoint.z != 0.0f)
    {
        const float k = point.z / -nearPoint.z;
        local = Vector3f(nearPoint.x * k, nearPoint.y * k, point.z);
    }
    Transform* transform = QueryTransform();
    if (transform == nullptr)
        return local;
    return transform->GetLocalToWorldMatrixNoScale().MultiplyPoint3(local);
}

void Camera::SetTargetBuffers(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    m_TargetColorBuffer = color;
    m_TargetDepthBuffer = depth;
}

void Camera::ResetTargetBuffers()
{
    m_TargetColorBuffer = nullptr;
    m_TargetDepthBuffer = nullptr;
}
