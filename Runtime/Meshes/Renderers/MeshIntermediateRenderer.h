#pragma once

#include "Runtime/Cameras/IntermediateRenderers.h"

class Camera;
class Mesh;

// An intermediate renderer that draws one sub-mesh of a mesh. The mesh is held by instance ID, so a mesh destroyed
// meanwhile leaves the renderer drawing nothing.
class MeshIntermediateRenderer : public IntermediateRenderer
{
public:
    // The sub-mesh becomes 0 when it is negative or past the mesh's sub-meshes.
    MeshIntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds, int materialID, int layer,
                             bool castShadows, bool receiveShadows, int subMesh);

    void Render(int subsetIndex, const ShaderChannelBindings* channels) override;
    int GetSubMesh() const { return m_SubMesh; }
    Mesh* GetMesh() const;

private:
    int m_MeshID;
    int m_SubMesh;
};

// Makes a renderer drawing the mesh (may be null) for this frame and adds it to the camera's list, or to the scene's
// list when there is no camera.
MeshIntermediateRenderer* CreateMeshIntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, int materialID,
                                                         int layer, bool castShadows, bool receiveShadows,
                                                         int subMesh, Camera* camera);
