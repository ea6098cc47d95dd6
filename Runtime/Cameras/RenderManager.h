#pragma once

#include <vector>

#include "Runtime/Cameras/Camera.h"
#include "Runtime/Math/Rect.h"


// Keeps the cameras to render, off-screen ones apart from on-screen ones, each list ordered by depth.
class RenderManager
{
public:
    typedef std::vector<Camera*> CameraContainer;

    void RenderOffscreenCameras();
    void RenderCameras();

    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    const CameraContainer& GetOnscreenCameras() const { return m_Cameras; }
    const CameraContainer& GetOffscreenCameras() const { return m_OffscreenCameras; }

    const Rectf& GetWindowRect() const { return m_WindowRect; }
    void SetWindowRect(const Rectf& rect) { m_WindowRect = rect; }

    int GetRenderedFrameCount() const { return m_RenderedFrames; }

    // The camera that renders now (null between cameras); grab passes and temporary textures follow it.
    Camera* GetCurrentCamera() const;
    void SetCurrentCamera(Camera* camera) { m_CurrentCamera = camera ? camera->GetInstanceID() : 0; }

private:
    int m_CurrentCamera = 0;
    CameraContainer m_Cameras;
    CameraContainer m_OffscreenCameras;
    Rectf m_WindowRect;
    int m_RenderedFrames = 0;
};

void CreateRenderManager();
void DestroyRenderManager();
RenderManager& GetRenderManager();
RenderManager* GetRenderManagerPtr();

// The renderer scene's per-frame steps.
class RendererScene
{
public:
    void ApplyPendingChanges() {}
    void EndFrame() {}
};
RendererScene& GetRendererScene();
// Waits for the particle jobs and moves the renderers queued for insertion into their lists.
void ApplyRendererListChanges();
