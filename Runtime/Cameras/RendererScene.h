#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/AABB.h"

class BaseRenderer;
class IntermediateRenderers;
class OcclusionData;
class OcclusionQuery;
struct CullResults;

// One renderer's place in the scene that culling walks.
struct SceneNode
{
    BaseRenderer* renderer = nullptr;
    uint32_t layer = 0;
    // Index of the object in the static occlusion data, -1 for dynamic nodes.
    int staticIndex = -1;
    int lodGroupIndex = 0;
    // The LOD levels the renderer belongs to (0: not in an LOD group).
    uint32_t lodMask = 0;
    bool wantsWillRender = false;
    bool isStatic = false;
    // Its handle is on the dirty-bounds list.
    bool queued = false;
    bool pendingRemoval = false;
};

// What the renderer scene needs of the level's occlusion data (the scene settings install it).
struct StaticOcclusionSource
{
    const OcclusionData* data = nullptr;
    // Renderer behind the user index of a static object, or null.
    BaseRenderer* (*resolveRenderer)(int userIndex) = nullptr;
    // The scene handle of a renderer (-1 when not in the scene).
    int (*getHandle)(BaseRenderer* renderer) = nullptr;
};

// The renderers culling walks: nodes and their world bounds in parallel arrays indexed by handle, the static
// occlusion objects first (in the occlusion data's order), then the dynamic nodes. Removing a dynamic node moves the
// last one into its place (the moved renderer is told its new handle). While locked, removals wait and additions are
// refused.
class RendererScene
{
public:
    RendererScene();
    ~RendererScene();

    // The new node's handle, or -1 while additions are refused.
    int AddRenderer(BaseRenderer* renderer, uint32_t layer, const AABB& bounds);
    int AddRenderer(BaseRenderer* renderer);
    // The renderer that was there; null for an invalid handle ("Invalid SceneHandle") or a deferred removal.
    BaseRenderer* RemoveRenderer(int handle);
    void SetAdditionsRefused(bool refused) { m_RefuseAdditions = refused; }
    bool AreAdditionsRefused() const { return m_RefuseAdditions || m_LockCount > 0; }

    void Lock() { ++m_LockCount; }
    void Unlock() { --m_LockCount; }
    bool IsLocked() const { return m_LockCount > 0; }
    void ApplyDeferredRemovals();
    int GetDeferredRemovalCount() const { return (int)m_DeferredRemovals.size(); }

    int GetCount() const { return (int)m_Nodes.size(); }
    int GetStaticNodeCount() const { return m_StaticCount; }
    int GetDynamicNodeCount() const { return (int)m_Nodes.size() - m_StaticCount; }
    SceneNode& GetNode(int handle) { return m_Nodes[(size_t)handle]; }
    AABB& GetBounds(int handle) { return m_Bounds[(size_t)handle]; }
    const SceneNode* GetNodes() const { return m_Nodes.data(); }
    const AABB* GetBoundsArray() const { return m_Bounds.data(); }
    uint8_t GetVisibility(int handle) const { return m_Visibility[(size_t)handle]; }
    // Handles whose bounds changed since the culling data was last refreshed, each once.
    std::vector<int>& GetDirtyList() { return m_Dirty; }
    // Every queued node takes its renderer's current world bounds.
    void ApplyDirtyBounds();

    // Sets bit 0 of every visible scene node and tells the newly seen renderers.
    void MarkVisible(const CullResults& results);
    // Tells the renderers seen last frame and not this frame, then ages every visibility byte.
    void EndFrameVisibility();

    // The intermediate renderers drawn by every camera this frame.
    IntermediateRenderers& GetIntermediateRenderers() { return *m_Intermediate; }
    void ClearIntermediateRenderers();

    // Static occlusion: the source is taken at the next rebuild.
    void SetStaticOcclusionSource(const StaticOcclusionSource& source) { m_Source = source; }
    const StaticOcclusionSource& GetStaticOcclusionSource() const { return m_Source; }
    void SetStaticDataDirty();
    void RebuildStaticDataIfDirty();
    void ClearStaticData();
    const OcclusionData* GetOcclusionData() const { return m_OcclusionData; }
    OcclusionQuery* GetOcclusionQuery() const { return m_Query; }

    // The player loop's names for the frame's start and end.
    void ApplyPendingChanges() { ClearIntermediateRenderers(); }
    void EndFrame();

private:
    void SwapNodes(int a, int b);

    std::vector<SceneNode> m_Nodes;
    std::vector<AABB> m_Bounds;
    std::vector<uint8_t> m_Visibility;
    std::vector<int> m_Dirty;
    std::vector<int> m_DeferredRemovals;
    IntermediateRenderers* m_Intermediate;
    StaticOcclusionSource m_Source;
    const OcclusionData* m_OcclusionData = nullptr;
    OcclusionQuery* m_Query = nullptr;
    int m_StaticCount = 0;
    int m_LockCount = 0;
    bool m_RefuseAdditions = false;
    bool m_StaticDirty = false;
};
RendererScene& GetRendererScene();
