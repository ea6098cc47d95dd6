#pragma once

#include <vector>

#include "Runtime/Cameras/BaseRenderer.h"
#include "Runtime/Cameras/RendererScene.h"

// A renderer made by code for one frame (or one camera's render): a world matrix, bounds, a layer and one
// material; what it draws comes from the concrete kind.
class IntermediateRenderer : public BaseRenderer
{
public:
    IntermediateRenderer(const Matrix4x4f& matrix, const AABB& localBounds, int materialID, int layer,
                         bool castShadows, bool receiveShadows);
    ~IntermediateRenderer() override;

    void UpdateTransformInfo() override;
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 1; }
    int GetMaterialID(int index) const override { return index == 0 ? m_MaterialID : 0; }

private:
    int m_MaterialID;
    int m_Layer;
};

// A list of intermediate renderers with their nodes and world bounds side by side, as culling reads them. Owns
// the renderers (made with VEXIL_NEW in kMemRenderer): Clear frees them.
class IntermediateRenderers
{
public:
    IntermediateRenderers() = default;
    ~IntermediateRenderers() { Clear(); }
    IntermediateRenderers(const IntermediateRenderers&) = delete;
    IntermediateRenderers& operator=(const IntermediateRenderers&) = delete;

    // Takes ownership of the renderer.
    void Add(IntermediateRenderer* renderer);
    void Clear();
    int Count() const { return (int)m_Nodes.size(); }
    const SceneNode* GetNodes() const { return m_Nodes.data(); }
    const AABB* GetBounds() const { return m_Bounds.data(); }

private:
    std::vector<SceneNode> m_Nodes;
    std::vector<AABB> m_Bounds;
};
