#pragma once

#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Math/Matrix4x4.h"

class Mesh;
struct DrawBatchEntry;

// A private copy of a renderer's mesh with the transform's residual non-uniform scale baked in.
struct ScaledMeshCopy
{
    Matrix4x4f scaleMatrix;
    Mesh* mesh;
};

// Draws the mesh its game object's mesh filter names, one sub-mesh per material slot.
class MeshRenderer : public Renderer
{
    VEXIL_DECLARE_OBJECT(MeshRenderer, Renderer, kClassMeshRenderer)
public:
    MeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~MeshRenderer() override;

    static void InitializeClass();
    static void CleanupClass() {}
    void Awake(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;
    void SetSubsetIndex(int slot, int value) override;
    void UpdateLocalAABB() override { RecomputeLocalBounds(); }
    void Render(int subsetIndex, const ShaderChannelBindings* channels) override;
    // Draws collected entries of mesh renderers: runs of one static-batch mesh with one draw each, runs of small
    // meshes through the device's dynamic batches, the rest one by one.
    static void DrawBatchRun(const DrawBatchEntry* entries, int count, const ShaderChannelBindings& channels);

    // The mesh reference; setting it resolves the mesh and joins its user list.
    void SetSharedMesh(int meshInstanceID);
    int GetSharedMesh() const { return m_Mesh; }
    // The resolved mesh (null when the reference resolves to nothing or the mesh was deleted).
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    // The mesh actually drawn: the cached one, or its scaled copy under a non-uniformly scaled transform.
    Mesh* GetDrawMesh();
    void RecomputeLocalBounds();
    // The instance ID of the combined mesh for statically batched renderers, else 0.
    int GetStaticBatchKey() const override;
    int GetMeshKey() const override;
    bool HasScaledMesh() const { return m_ScaledMesh != nullptr; }

    // Message handlers.
    void OnTransformChanged(int changes);
    void OnMeshBoundsChanged();
    void OnMeshDeleted();
    void OnMeshChanged();

private:
    void RefreshMeshPointer();
    void DropScaledMesh();

    Mesh* m_CachedMesh = nullptr;
    int m_Mesh = 0;
    ScaledMeshCopy* m_ScaledMesh = nullptr;
    bool m_ScaledMeshDirty = true;
    bool m_MeshChanged = false;
};
