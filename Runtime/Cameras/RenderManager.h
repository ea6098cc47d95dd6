#pragma once

#include <vector>

#include "Runtime/Cameras/Camera.h"
#include "Runtime/Math/AABB.h"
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

class BaseRenderer;

// One renderer's place in the scene that culling walks.
struct SceneNode
{
    BaseRenderer* renderer = nullptr;
    uint32_t layer = 0;
    int lodGroupIndex = 0;
    uint32_t lodMask = 0;
    bool isStatic = false;
    bool queued = false; // its handle is on the dirty list
};

// The renderers culling walks: nodes and their world bounds in parallel arrays indexed by handle. Removing a node
// moves the last one into its place (the moved renderer is told its new handle).
class RendererScene
{
public:
    // The new node's handle, or -1 while additions are refused.
    int AddRenderer(BaseRenderer* renderer, uint32_t layer, const AABB& bounds);
    BaseRenderer* RemoveRenderer(int handle);
    void SetAdditionsRefused(bool refused) { m_RefuseAdditions = refused; }
    bool AreAdditionsRefused() const { return m_RefuseAdditions; }

    int GetCount() const { return (int)m_Nodes.size(); }
    SceneNode& GetNode(int handle) { return m_Nodes[(size_t)handle]; }
    AABB& GetBounds(int handle) { return m_Bounds[(size_t)handle]; }
    // Handles whose bounds changed since the culling data was last refreshed, each once.
    std::vector<int>& GetDirtyList() { return m_Dirty; }

    void ApplyPendingChanges() {}
    void EndFrame() { m_Dirty.clear(); }

private:
    std::vector<SceneNode> m_Nodes;
    std::vector<AABB> m_Bounds;
    std::vector<int> m_Dirty;
    bool m_RefuseAdditions = false;
};
RendererScene& GetRendererScene();
// Waits for the particle jobs and moves the renderers queued for insertion into their lists.
void ApplyRendererListChanges();
