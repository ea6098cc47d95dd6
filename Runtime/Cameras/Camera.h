#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"

#include <cstdint>
#include "Runtime/Scene/Behaviour.h"

struct RenderSurfaceBase;
typedef RenderSurfaceBase* RenderSurfaceHandle;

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
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size) { m_OrthographicSize = size; }
    // The layers the camera sees, one bit per layer (all at construction).
    uint32_t GetCullingMask() const { return m_CullingMask; }
    void SetCullingMask(uint32_t mask) { m_CullingMask = mask; }
    // World to camera space: the inverse of the camera's unscaled transform with z negated (the camera looks along
    // its +z, camera space along -z).
    Matrix4x4f GetWorldToCameraMatrix() const;
    // A world point in screen pixels (origin at the bottom-left of the window), z its distance in front of the camera.
    Vector3f WorldToScreenPoint(const Vector3f& point) const;
    // The world point at a screen position, z world units in front of the camera.
    Vector3f ScreenToWorldPoint(const Vector3f& point) const;
    // Whether the camera renders in high dynamic range (grab textures take the HDR format).
    bool GetHDR() const { return m_HDR; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    float GetDepth() const { return m_Depth; }
    void SetDepth(float depth) { m_Depth = depth; }
    // Renders this camera (nothing to draw until the render loops exist).
    void Render() {}

    // The colour and depth surfaces the camera draws into when it has no target texture; none means the device's
    // back buffer. Displays other than the main one hand their engine surfaces to the cameras that draw on them.
    RenderSurfaceHandle GetTargetColorBuffer() const { return m_TargetColorBuffer; }
    RenderSurfaceHandle GetTargetDepthBuffer() const { return m_TargetDepthBuffer; }
    void SetTargetBuffers(RenderSurfaceHandle color, RenderSurfaceHandle depth);
    // Back to the back buffer (used when the display whose surfaces the camera drew into goes away).
    void ResetTargetBuffers();

private:
    Rectf m_NormalizedViewPortRect;
    float m_FieldOfView;
    float m_NearClip;
    float m_FarClip;
    float m_OrthographicSize;
    float m_Depth;
    uint32_t m_CullingMask;
    bool m_Orthographic;
    bool m_HDR = false;
    bool m_ImplicitProjection;
    bool m_ImplicitWorldToCamera;
    bool m_ImplicitAspect;
    Matrix4x4f m_ProjectionMatrix;
    RenderSurfaceHandle m_TargetColorBuffer = nullptr;
    RenderSurfaceHandle m_TargetDepthBuffer = nullptr;
};
