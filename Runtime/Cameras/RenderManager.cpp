#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Allocator/MemoryManager.h"

#include <algorithm>

#include "Runtime/Cameras/Camera.h"

namespace
{
RenderManager* s_RenderManager = nullptr;

bool ByDepth(const Camera* a, const Camera* b)
{
    return a->GetDepth() < b->GetDepth();
}
} // namespace

void RenderManager::RenderOffscreenCameras()
{
    for (Camera* camera : m_OffscreenCameras)
        camera->Render();
}

void RenderManager::RenderCameras()
{
    for (Camera* camera : m_Cameras)
        camera->Render();
    ++m_RenderedFrames;
}

void RenderManager::AddCamera(Camera* camera)
{
    RemoveCamera(camera);
    m_Cameras.insert(std::upper_bound(m_Cameras.begin(), m_Cameras.end(), camera, &ByDepth), camera);
}

void RenderManager::RemoveCamera(Camera* camera)
{
    m_Cameras.erase(std::remove(m_Cameras.begin(), m_Cameras.end(), camera), m_Cameras.end());
    m_OffscreenCameras.erase(std::remove(m_OffscreenCameras.begin(), m_OffscreenCameras.end(), camera),
                             m_OffscreenCameras.end());
}

Camera* RenderManager::GetCurrentCamera() const
{
    return dynamic_pptr_cast<Camera>(ResolveObjectPPtr(m_CurrentCamera));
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

RendererScene& GetRendererScene()
{
    static RendererScene scene;
    return scene;
}

void ApplyRendererListChanges()
{
}
