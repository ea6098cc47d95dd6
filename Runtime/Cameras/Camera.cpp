#include "Runtime/Cameras/Camera.h"

#include "Runtime/Cameras/RenderManager.h"

VEXIL_IMPLEMENT_OBJECT(Camera)

Camera::Camera(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_NormalizedViewPortRect(0, 0, 1, 1), m_FieldOfView(60.0f), m_NearClip(0.3f),
      m_FarClip(1000.0f), m_OrthographicSize(5.0f), m_Depth(0.0f), m_Orthographic(false), m_ImplicitProjection(true),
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
