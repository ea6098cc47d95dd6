#include "Runtime/Cameras/RenderManager.h"

#include "Runtime/Cameras/BaseRenderer.h"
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

int RendererScene::AddRenderer(BaseRenderer* renderer, uint32_t layer, const AABB& bounds)
{
    if (m_RefuseAdditions)
        return -1;
    SceneNode node;
    node.renderer = renderer;
    node.layer = layer;
    m_Nodes.push_back(node);
    m_Bounds.push_back(bounds);
    return (int)m_Nodes.size() - 1;
}

BaseRenderer* RendererScene::RemoveRenderer(int handle)
{
    if (handle < 0 || handle >= (int)m_Nodes.size())
        return nullptr;
    BaseRenderer* removed = m_Nodes[(size_t)handle].renderer;
    const int last = (int)m_Nodes.size() - 1;
    // The dirty list never names a removed node; the moved node keeps its entry under its new handle.
    for (size_t i = 0; i < m_Dirty.size();)
    {
        if (m_Dirty[i] == handle)
            m_Dirty.erase(m_Dirty.begin() + (long)i);
        else
        {
            if (m_Dirty[i] == last)
                m_Dirty[i] = handle;
            ++i;
        }
    }
    if (handle != last)
    {
        m_Nodes[(size_t)handle] = m_Nodes[(size_t)last];
        m_Bounds[(size_t)handle] = m_Bounds[(size_t)last];
        m_Nodes[(size_t)handle].renderer->SetSceneHandle(handle);
    }
    m_Nodes.pop_back();
    m_Bounds.pop_back();
    return removed;
}
