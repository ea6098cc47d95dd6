#include "Runtime/Meshes/Renderers/MeshIntermediateRenderer.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/RendererScene.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/Meshes/Asset/Mesh.h"

namespace
{
int ClampedSubMesh(Mesh* mesh, int subMesh)
{
    if (!mesh || subMesh < 0 || subMesh >= mesh->GetSubMeshCount())
        return 0;
    return subMesh;
}
} // namespace

MeshIntermediateRenderer::MeshIntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds,
                                                   int materialID, int layer, bool castShadows, bool receiveShadows,
                                                   int subMesh)
    : IntermediateRenderer(matrix, localBounds, materialID, layer, castShadows, receiveShadows),
      m_MeshID(mesh ? mesh->GetInstanceID() : 0), m_SubMesh(ClampedSubMesh(mesh, subMesh))
{
}

Mesh* MeshIntermediateRenderer::GetMesh() const
{
    return m_MeshID ? dynamic_pptr_cast<Mesh>(FindLoadedObject(m_MeshID)) : nullptr;
}

void MeshIntermediateRenderer::Render(int, const ShaderChannelBindings* channels)
{
    Mesh* mesh = GetMesh();
    if (!mesh || !channels)
        return;
    if (const PropertyOverrideList* overrides = GetPropertyOverridesPtr())
        GetGfxDevice().SetMaterialProperties(*overrides);
    DrawMesh(*channels, *mesh, m_SubMesh);
}

MeshIntermediateRenderer* CreateMeshIntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, int materialID,
                                                         int layer, bool castShadows, bool receiveShadows,
                                                         int subMesh, Camera* camera)
{
    const AABB bounds = mesh ? mesh->GetBounds() : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    MeshIntermediateRenderer* renderer = VEXIL_NEW(MeshIntermediateRenderer, kMemRenderer)(matrix, mesh, bounds, materialID, layer,
                                                                      castShadows, receiveShadows, subMesh);
    IntermediateRenderers& list = camera ? camera->GetIntermediateRenderers()
                                         : GetRendererScene().GetIntermediateRenderers();
    list.Add(renderer);
    return renderer;
}
