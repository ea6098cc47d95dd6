#include "Runtime/Cameras/RenderManager.h"

#include <algorithm>
#include <memory>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Cameras/Camera.h"

namespace
{
RenderManager* s_RenderManager = nullptr;
void (*s_OnRenderObject)() = nullptr;
void (*s_RendererListChanges)() = nullptr;

void Erase(RenderManager::CameraContainer& list, Camera* camera)
{
    list.erase(std::remove(list.begin(), list.end(), camera), list.end());
}
} // namespace

void RenderManager::SetOnRenderObjectHook(void (*invoke)())
{
    s_OnRenderObject = invoke;
}

void SetRendererListChangesHook(void (*apply)())
{
    s_RendererListChanges = apply;
}

void ApplyRendererListChanges()
{
    RenderManager::UpdateAllRenderers();
}

void RenderManager::UpdateAllRenderers()
{
    if (s_RendererListChanges)
        s_RendererListChanges();
}

void RenderManager::RenderList(CameraContainer& list, bool onscreen)
{
    m_InsideRender = true;
    RendererScene& scene = GetRendererScene();
    // The list does not change while it is walked (changes wait in the pending lists), but scripts may destroy a
    // camera: entries are resolved by instance ID.
    std::vector<int> ids;
    for (Camera* camera : list)
        ids.push_back(camera->GetInstanceID());
    for (int id : ids)
    {
        if (onscreen)
            scene.RebuildStaticDataIfDirty();
        CullResults results;
        Camera* camera = dynamic_pptr_cast<Camera>(ResolveObjectPPtr(id));
        SetCurrentCamera(camera);
        if (camera && camera->GetEnabled())
        {
            camera->CullForRenderManager(results);
            // "OnPreCull" scripts may have disabled it.
            if (camera->GetEnabled())
                camera->Render(results, kRenderFlagSetRenderTarget);
        }
        if (onscreen)
            scene.ApplyDeferredRemovals();
    }
    m_InsideRender = false;
    ApplyPendingChanges();
}

void RenderManager::RenderOffscreenCameras()
{
    const RectInt viewport = m_CurrentViewport;
    RenderList(m_OffscreenCameras, false);
    m_CurrentViewport = viewport;
}

void RenderManager::RenderCameras()
{
    RenderList(m_Cameras, true);
    ++m_RenderedFrames;
}

void RenderManager::ApplyPendingChanges()
{
    // Removed cameras may be gone by now: they are only compared, never used.
    CameraContainer removals;
    removals.swap(m_PendingRemove);
    for (Camera* camera : removals)
    {
        Erase(m_Cameras, camera);
        Erase(m_OffscreenCameras, camera);
    }
    CameraContainer additions;
    additions.swap(m_PendingAdd);
    for (Camera* camera : additions)
        AddCamera(camera);
}

void RenderManager::AddCamera(Camera* camera)
{
    if (m_InsideRender)
    {
        Erase(m_PendingRemove, camera);
        Erase(m_PendingAdd, camera);
        m_PendingAdd.push_back(camera);
        return;
    }
    Erase(m_PendingAdd, camera);
    Erase(m_PendingRemove, camera);
    Erase(m_Cameras, camera);
    Erase(m_OffscreenCameras, camera);
    CameraContainer& list = camera->HasResolvedTargetTexture() ? m_OffscreenCameras : m_Cameras;
    auto at = std::find_if(list.begin(), list.end(), [&](Camera* c) { return c->GetDepth() > camera->GetDepth(); });
    list.insert(at, camera);
}

void RenderManager::RemoveCamera(Camera* camera)
{
    Erase(m_PendingAdd, camera);
    Erase(m_PendingRemove, camera);
    if (m_InsideRender)
        m_PendingRemove.push_back(camera);
    else
    {
        Erase(m_Cameras, camera);
        Erase(m_OffscreenCameras, camera);
    }
    if (camera && m_CurrentCamera == camera->GetInstanceID())
        m_CurrentCamera = m_Cameras.empty() || m_Cameras.front() == camera ? 0 : m_Cameras.front()->GetInstanceID();
}

void RenderManager::SetWindowRect(const Rectf& rect)
{
    m_WindowRect = rect;
    for (Camera* camera : m_Cameras)
        camera->SetNormalizedViewportRect(camera->GetNormalizedViewportRect());
}

Camera* RenderManager::GetCurrentCamera() const
{
    return dynamic_pptr_cast<Camera>(ResolveObjectPPtr(m_CurrentCamera));
}

void RenderManager::AddRenderQueueCallback(int queue, RenderQueueCallback* callback)
{
    m_QueueCallbacks.insert(std::make_pair(queue, callback));
}

void RenderManager::RemoveRenderQueueCallback(RenderQueueCallback* callback)
{
    for (auto it = m_QueueCallbacks.begin(); it != m_QueueCallbacks.end();)
        it = it->second == callback ? m_QueueCallbacks.erase(it) : std::next(it);
}

void RenderManager::InvokeOnRenderObjectCallbacks()
{
    if (s_OnRenderObject)
        s_OnRenderObject();
}

void CreateRenderManager()
{
    if (s_RenderManager == nullptr)
        s_RenderManager = VEXIL_NEW(RenderManager, kMemRenderer)();
}

void DestroyRenderManager()
{
    VEXIL_DELETE(s_RenderManager, kMemRenderer);
    s_RenderManager = nullptr;
}

RenderManager& GetRenderManager()
{
    return *s_RenderManager;
}

RenderManager* GetRenderManagerPtr()
{
    return s_RenderManager;
}
