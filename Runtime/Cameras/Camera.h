#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Scene/Behaviour.h"

// A camera: its normalized viewport, projection parameters and an optional explicit projection matrix. While it is
// enabled and active it is in the render manager's list.
class Camera : public Behaviour
{
    VEXIL_DECLARE_OBJECT(Camera, Behaviour, kClassCamera)
public:
    Camera(MemoryLabel label, ObjectCreationMode mode);
    ~Camera() override;

    void AddToManager() override;
    void RemoveFromManager() override;

    // The viewport in pixels: the normalized rectangle scaled by the render manager's screen rectangle.
    Rectf GetPixelRect() const;
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    // Sets the rectangle; the matrices are derived again from the parameters.
    void SetNormalizedViewportRect(const Rectf& rect);

    // The explicit matrix when one was set, else the one derived from the parameters.
    Matrix4x4f GetProjectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    // Returns the camera to its automatic projection.
    void ResetProjectionMatrix();
    bool IsProjectionImplicit() const { return m_ImplicitProjection; }
    // All three implicit-matrix flags (projection, world-to-camera, aspect) set again.
    void SetAllMatricesImplicit();

    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool orthographic) { m_Orthographic = orthographic; }
    float GetDepth() const { return m_Depth; }
    void SetDepth(float depth) { m_Depth = depth; }
    // Renders this camera (nothing to draw until the render loops exist).
    void Render() {}

private:
    Rectf m_NormalizedViewPortRect;
    float m_FieldOfView;
    float m_NearClip;
    float m_FarClip;
    float m_OrthographicSize;
    float m_Depth;
    bool m_Orthographic;
    bool m_ImplicitProjection;
    bool m_ImplicitWorldToCamera;
    bool m_ImplicitAspect;
    Matrix4x4f m_ProjectionMatrix;
};
