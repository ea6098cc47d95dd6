#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Cameras/BaseRenderer.h"
#include "Runtime/Serialize/SerializeMacros.h"

class Renderer;
class Transform;

// What the materials module gives renderers (installed when it registers its classes; without it a renderer's
// instanced material is the shared one).
struct RendererMaterialHooks
{
    // The material to keep in a renderer's slot when scripts ask for it: the source when it already belongs to the
    // renderer, else a private copy (a source of 0 stands for the default material). Instance IDs.
    int (*instantiateForRenderer)(int materialID, Renderer* renderer, bool quiet);
};
void SetRendererMaterialHooks(const RendererMaterialHooks* hooks);
const RendererMaterialHooks* GetRendererMaterialHooks();

// The base of every renderer component: its materials (with an optional sub-mesh mapping), shadow and lightmap
// settings, light-probe settings, the sorting key, and its membership in the renderer scene that culling walks.
// The renderer is in the scene while it is enabled, its visibility switch is on and its game object is active;
// changes are applied once per frame by UpdatePendingRenderers.
class Renderer : public Component, public BaseRenderer
{
    VEXIL_DECLARE_OBJECT(Renderer, Component, kClassRenderer)
public:
    enum
    {
        kNoLightmap = 255,
        kReservedLightmap = 254
    };

    Renderer(MemoryLabel label, ObjectCreationMode mode, RendererKind kind = kRendererMesh);
    ~Renderer() override;

    static void InitializeClass();
    static void CleanupClass();
    DECLARE_OBJECT_SERIALIZE()

    void Awake(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;

    // BaseRenderer
    void UpdateTransformInfo() override;
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    int GetLayer() const override;
    int GetMaterialCount() const override { return (int)m_Materials.size(); }
    // The instance ID in the slot; 0 for a slot beyond the count.
    int GetMaterialID(int index) const override;
    int GetSubsetIndex(int slot) const override;
    void SetSceneHandle(int handle) override { m_SceneHandle = handle; }
    void SendWillRenderObject() override;

    // The local bounds of what the renderer kind draws (nothing here).
    virtual void UpdateLocalAABB() {}
    // Fills an empty sub-mesh list with the identity for the material count first; bounds dirty.
    virtual void SetSubsetIndex(int slot, int value);
    // Joins or leaves the renderer scene as ShouldBeInScene says now.
    virtual void UpdateRenderer();

    int GetLightmapIndex() const { return m_LightmapIndex; }
    // -1 stores none; values above 255 are reported and store none.
    void SetLightmapIndex(int index);
    bool IsLightmapped() const { return m_LightmapIndex < kReservedLightmap; }

    // Material references as instance IDs.
    const std::vector<int>& GetMaterials() const { return m_Materials; }
    // Nothing when n is the count; otherwise new slots are empty and the sub-mesh list follows.
    void SetMaterialCount(int count);
    // Stores the reference when the index lies within the material list.
    void SetMaterial(int materialInstanceID, int index);
    // The material of the slot through the materials module's instancing (the default material beyond the
    // count); a new instance is stored in the slot, the list growing to hold it.
    int GetInstancedMaterial(int index, bool quiet = false);
    // Scripts' material setters: at least one slot, the material stored in slot 0 as it is.
    void SetSharedMaterialSlot0(int materialInstanceID);

    const std::vector<uint32_t>& GetSubsetIndices() const { return m_SubsetIndices; }
    void SetSubsetIndices(const std::vector<uint32_t>& indices);
    void ClearSubsetIndices();
    void FixSubsetIndexCount();
    int GetStaticBatchRoot() const { return m_StaticBatchRoot; }
    void SetStaticBatchRoot(int transformInstanceID) { m_StaticBatchRoot = transformInstanceID; }

    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool GetVisibilitySwitch() const { return m_VisibilitySwitch; }
    void SetVisibilitySwitch(bool on);
    bool ShouldBeInScene() const;
    int GetSceneHandle() const override { return m_SceneHandle; }
    bool IsInScene() const { return m_SceneHandle != -1; }
    bool IsVisibleInScene() const { return m_IsVisibleInScene; }

    bool GetUseLightProbes() const { return m_UseLightProbes; }
    void SetUseLightProbes(bool on) { m_UseLightProbes = on; }
    int GetLightProbeAnchor() const { return m_LightProbeAnchor; }
    void SetLightProbeAnchor(int instanceID) { m_LightProbeAnchor = instanceID; }
    Vector3f GetLightProbePosition(const Vector3f& defaultPosition) const;
    int GetLightProbeCache() const { return m_LightProbeCache; }
    void SetLightProbeCache(int cell) { m_LightProbeCache = cell; }
    int16_t GetSortingLayer() const { return m_SortingLayer; }
    int16_t GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingLayer(int16_t layer);
    void SetSortingOrder(int16_t order);

    // The LOD group listing this renderer (set and cleared by the group), with its index and level mask.
    int GetLODGroup() const { return m_LODGroup; }
    void SetLODGroup(int lodGroupInstanceID, int groupIndex, uint32_t mask);

    void SetTransformDirty();
    // Bounds dirty; a renderer in the scene queues its handle on the scene's dirty list once.
    void SetBoundsDirty();

    // Takes every pending renderer off the list, in list order, and updates it.
    static void UpdatePendingRenderers();
    bool IsPending() const { return m_PendingPrev != nullptr || s_PendingHead == this; }

protected:
    void RemoveFromScene();
    void UpdateSceneNode();
    void JoinPendingList();
    void LeavePendingList();
    // The transform the world matrix comes from: the game object's, or for statically batched renderers the batch
    // root (null when it does not resolve: the identity).
    Transform* GetRenderTransform() const;

    int m_SceneHandle = -1;
    Renderer* m_PendingPrev = nullptr;
    Renderer* m_PendingNext = nullptr;
    std::vector<int> m_Materials;
    std::vector<uint32_t> m_SubsetIndices;
    int m_StaticBatchRoot = 0;
    int m_LODGroup = 0;
    int m_LODGroupIndex = 0;
    uint32_t m_LODMask = 0;
    bool m_Enabled = true;
    bool m_VisibilitySwitch = true;
    bool m_UseLightProbes = false;
    int m_LightProbeAnchor = 0;
    int m_LightProbeCache = -1;
    int16_t m_SortingLayer = 0;
    int16_t m_SortingOrder = 0;

private:
    static Renderer* s_PendingHead;
    static Renderer* s_PendingTail;
};

// The world bounds of what a game object draws: an active renderer's, else its mesh filter's mesh bounds through
// the transform, else a zero box and false.
bool CalculateWorldBounds(GameObject& gameObject, AABB& out);
// The same in the game object's local space.
bool CalculateLocalBounds(GameObject& gameObject, AABB& out);

// Mesh bounds for the bounds helpers (installed by the mesh module); false when the object has no mesh.
typedef bool (*MeshFilterBoundsFunc)(Component* meshFilter, AABB& out);
void SetMeshFilterBoundsFunc(MeshFilterBoundsFunc func);
