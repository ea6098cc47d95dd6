#include "Runtime/Cameras/RendererScene.h"

#include <algorithm>

#include "Platform/OcclusionKit/OcclusionKit.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Cameras/BaseRenderer.h"
#include "Runtime/Cameras/CullResults.h"
#include "Runtime/Cameras/IntermediateRenderers.h"
#include "Runtime/Utilities/LogAssert.h"

RendererScene::RendererScene() : m_Intermediate(VEXIL_NEW(IntermediateRenderers, kMemRenderer)()) {}

RendererScene::~RendererScene()
{
    VEXIL_DELETE(m_Query, kMemRenderer);
    VEXIL_DELETE(m_Intermediate, kMemRenderer);
}

RendererScene& GetRendererScene()
{
    static RendererScene scene;
    return scene;
}

int RendererScene::AddRenderer(BaseRenderer* renderer)
{
    if (AreAdditionsRefused())
        return -1;
    return AddRenderer(renderer, (uint32_t)renderer->GetLayer(), renderer->GetWorldAABB());
}

int RendererScene::AddRenderer(BaseRenderer* renderer, uint32_t layer, const AABB& bounds)
{
    if (AreAdditionsRefused())
        return -1;
    SceneNode node;
    node.renderer = renderer;
    node.layer = layer;
    m_Nodes.push_back(node);
    m_Bounds.push_back(bounds);
    m_Visibility.push_back(0);
    return (int)m_Nodes.size() - 1;
}

void RendererScene::SwapNodes(int a, int b)
{
    std::swap(m_Nodes[(size_t)a], m_Nodes[(size_t)b]);
    std::swap(m_Bounds[(size_t)a], m_Bounds[(size_t)b]);
    std::swap(m_Visibility[(size_t)a], m_Visibility[(size_t)b]);
}

BaseRenderer* RendererScene::RemoveRenderer(int handle)
{
    if (handle < 0 || handle >= (int)m_Nodes.size())
    {
        ErrorString("Invalid SceneHandle");
        return nullptr;
    }
    SceneNode& node = m_Nodes[(size_t)handle];
    BaseRenderer* removed = node.renderer;
    if (m_LockCount > 0)
    {
        if (!node.pendingRemoval)
            m_DeferredRemovals.push_back(handle);
        node.pendingRemoval = true;
        return removed;
    }
    if (handle < m_StaticCount)
    {
        // Static nodes keep their place in the occlusion data's order.
        node.renderer = nullptr;
        node.pendingRemoval = false;
        node.queued = false;
        m_Visibility[(size_t)handle] = 0;
        return removed;
    }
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
        m_Visibility[(size_t)handle] = m_Visibility[(size_t)last];
        if (m_Nodes[(size_t)handle].renderer)
            m_Nodes[(size_t)handle].renderer->SetSceneHandle(handle);
    }
    m_Nodes.pop_back();
    m_Bounds.pop_back();
    m_Visibility.pop_back();
    return removed;
}

void RendererScene::ApplyDeferredRemovals()
{
    if (m_LockCount > 0 || m_DeferredRemovals.empty())
        return;
    std::vector<int> removals;
    removals.swap(m_DeferredRemovals);
    // Highest first, so that moving the last node into a freed slot never disturbs a handle still to go.
    std::sort(removals.begin(), removals.end());
    for (size_t i = removals.size(); i-- > 0;)
    {
        const int handle = removals[i];
        if (handle < (int)m_Nodes.size())
        {
            m_Nodes[(size_t)handle].pendingRemoval = false;
            RemoveRenderer(handle);
        }
    }
}

void RendererScene::ApplyDirtyBounds()
{
    for (int handle : m_Dirty)
    {
        if (handle < 0 || handle >= (int)m_Nodes.size())
            continue;
        SceneNode& node = m_Nodes[(size_t)handle];
        if (!node.queued)
            continue;
        node.queued = false;
        if (node.renderer && !node.pendingRemoval)
            m_Bounds[(size_t)handle] = node.renderer->GetWorldAABB();
    }
    m_Dirty.clear();
}

void RendererScene::MarkVisible(const CullResults& results)
{
    for (int index : results.visible[kStaticSceneGroup].indices)
        m_Visibility[(size_t)index] |= 1;
    for (int index : results.visible[kDynamicSceneGroup].indices)
        m_Visibility[(size_t)(m_StaticCount + index)] |= 1;
    Lock();
    for (size_t i = 0; i < m_Nodes.size(); ++i)
    {
        if (m_Visibility[i] != 1)
            continue;
        m_Visibility[i] |= 4;
        SceneNode& node = m_Nodes[i];
        if (node.renderer && !node.pendingRemoval)
            node.renderer->RendererBecameVisible();
    }
    Unlock();
}

void RendererScene::EndFrameVisibility()
{
    ApplyDeferredRemovals();
    Lock();
    for (size_t i = 0; i < m_Nodes.size(); ++i)
    {
        if (m_Visibility[i] == 2 && m_Nodes[i].renderer && !m_Nodes[i].pendingRemoval)
            m_Nodes[i].renderer->RendererBecameInvisible();
        m_Visibility[i] = (uint8_t)((m_Visibility[i] << 1) & 2);
    }
    Unlock();
    ApplyDeferredRemovals();
}

void RendererScene::EndFrame()
{
    EndFrameVisibility();
}

void RendererScene::ClearIntermediateRenderers()
{
    m_Intermediate->Clear();
}

void RendererScene::SetStaticDataDirty()
{
    ClearStaticData();
    m_StaticDirty = true;
}

void RendererScene::ClearStaticData()
{
    m_OcclusionData = nullptr;
    VEXIL_DELETE(m_Query, kMemRenderer);
    m_Query = nullptr;
    for (SceneNode& node : m_Nodes)
        node.staticIndex = -1;
    m_StaticCount = 0;
    // Placeholders of missing static objects go.
    for (int i = (int)m_Nodes.size() - 1; i >= 0; --i)
        if (m_Nodes[(size_t)i].renderer == nullptr)
        {
            const int last = (int)m_Nodes.size() - 1;
            if (i != last)
            {
                SwapNodes(i, last);
                if (m_Nodes[(size_t)i].renderer)
                    m_Nodes[(size_t)i].renderer->SetSceneHandle(i);
            }
            m_Nodes.pop_back();
            m_Bounds.pop_back();
            m_Visibility.pop_back();
        }
    m_Dirty.erase(std::remove_if(m_Dirty.begin(), m_Dirty.end(), [&](int h) { return h >= (int)m_Nodes.size(); }),
                  m_Dirty.end());
}

void RendererScene::RebuildStaticDataIfDirty()
{
    if (!m_StaticDirty)
        return;
    m_StaticDirty = false;
    ApplyDirtyBounds();
    ClearStaticData();
    const OcclusionData* data = m_Source.data;
    if (data == nullptr)
        return;
    const int count = data->GetObjectCount();
    for (int i = 0; i < count; ++i)
    {
        BaseRenderer* renderer = m_Source.resolveRenderer ? m_Source.resolveRenderer(data->GetObjectUserIndex(i)) : nullptr;
        const int handle = renderer && m_Source.getHandle ? m_Source.getHandle(renderer) : -1;
        if (handle >= 0 && handle < (int)m_Nodes.size() && m_Nodes[(size_t)handle].staticIndex == -1)
            m_Nodes[(size_t)handle].staticIndex = i;
        else
        {
            SceneNode placeholder;
            placeholder.staticIndex = i;
            m_Nodes.push_back(placeholder);
            m_Bounds.push_back(AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)));
            m_Visibility.push_back(0);
        }
    }
    // Every static object sits at its own index.
    for (int pos = 0; pos < (int)m_Nodes.size(); ++pos)
        while (m_Nodes[(size_t)pos].staticIndex != -1 && m_Nodes[(size_t)pos].staticIndex != pos)
            SwapNodes(pos, m_Nodes[(size_t)pos].staticIndex);
    for (int pos = 0; pos < (int)m_Nodes.size(); ++pos)
        if (m_Nodes[(size_t)pos].renderer)
            m_Nodes[(size_t)pos].renderer->SetSceneHandle(pos);
    // Dirty entries name handles that may have moved: queue every node that still waits.
    m_Dirty.clear();
    for (int pos = 0; pos < (int)m_Nodes.size(); ++pos)
        if (m_Nodes[(size_t)pos].queued)
            m_Dirty.push_back(pos);
    m_StaticCount = count;
    m_OcclusionData = data;
    m_Query = VEXIL_NEW(OcclusionQuery, kMemRenderer)(*data);
}
