#pragma once

#include <map>
#include <vector>

#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/RendererScene.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Rect.h"

// Something that draws itself when a render loop reaches its render queue.
class RenderQueueCallback
{
public:
    virtual ~RenderQueueCallback() = default;
    virtual void RenderAtQueue(int queue) = 0;
};

// Keeps the enabled cameras, off-screen ones (with a target texture) apart from on-screen ones, each list ordered
// by depth, and renders each list once a frame. Changes asked for while a list renders wait until it is done
// (removals first).
class RenderManager
{
public:
    typedef std::vector<Camera*> CameraContainer;
    typedef std::multimap<int, RenderQueueCallback*> RenderQueueCallbacks;

    void RenderOffscreenCameras();
    void RenderCameras();

    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    const CameraContainer& GetOnscreenCameras() const { return m_Cameras; }
    const CameraContainer& GetOffscreenCameras() const { return m_OffscreenCameras; }
    bool IsRenderingList() const { return m_InsideRender; }

    const Rectf& GetWindowRect() const { return m_WindowRect; }
    // Stores the rectangle; on-screen cameras with an implicit aspect take their aspect again.
    void SetWindowRect(const Rectf& rect);
    const RectInt& GetCurrentViewport() const { return m_CurrentViewport; }
    void SetCurrentViewport(const RectInt& viewport) { m_CurrentViewport = viewport; }

    int GetRenderedFrameCount() const { return m_RenderedFrames; }

    // The camera that renders now; grab passes and temporary textures follow it.
    Camera* GetCurrentCamera() const;
    void SetCurrentCamera(Camera* camera) { m_CurrentCamera = camera ? camera->GetInstanceID() : 0; }

    void AddRenderQueueCallback(int queue, RenderQueueCallback* callback);
    void RemoveRenderQueueCallback(RenderQueueCallback* callback);
    const RenderQueueCallbacks& GetRenderQueueCallbacks() const { return m_QueueCallbacks; }

    // Runs the scripts' "OnRenderObject" (through the installed hook).
    void InvokeOnRenderObjectCallbacks();
    static void SetOnRenderObjectHook(void (*invoke)());

    // Pending renderer updates and scene registrations.
    static void UpdateAllRenderers();

private:
    void RenderList(CameraContainer& list, bool onscreen);
    void ApplyPendingChanges();

    int m_CurrentCamera = 0;
    CameraContainer m_Cameras;
    CameraContainer m_OffscreenCameras;
    CameraContainer m_PendingAdd;
    CameraContainer m_PendingRemove;
    bool m_InsideRender = false;
    Rectf m_WindowRect = Rectf(0, 0, 128, 128);
    RectInt m_CurrentViewport = RectInt(0, 0, 128, 128);
    RenderQueueCallbacks m_QueueCallbacks;
    int m_RenderedFrames = 0;
};

void CreateRenderManager();
void DestroyRenderManager();
RenderManager& GetRenderManager();
RenderManager* GetRenderManagerPtr();

// Waits for the particle jobs and moves the renderers queued for insertion into their lists.
void ApplyRendererListChanges();
// What ApplyRendererListChanges runs (installed by the graphics module).
void SetRendererListChangesHook(void (*apply)());
