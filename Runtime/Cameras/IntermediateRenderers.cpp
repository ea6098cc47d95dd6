#include "Runtime/Cameras/IntermediateRenderers.h"

#include "Runtime/Allocator/MemoryManager.h"

#include <algorithm>
#include <cmath>

IntermediateRenderer::IntermediateRenderer(const Matrix4x4f& matrix, const AABB& localBounds, int materialID,
                                           int layer, bool castShadows, bool receiveShadows)
    : BaseRenderer(kRendererIntermediate), m_MaterialID(materialID), m_Layer(layer >= 0 && layer < 32 ? layer : 0)
{
    m_WorldMatrix = matrix;
    // Transform type: 0 without scale, 1 uniform scale (with its inverse), 2 non-uniform.
    float lengths[3];
    for (int c = 0; c < 3; ++c)
        lengths[c] = std::sqrt(matrix.Get(0, c) * matrix.Get(0, c) + matrix.Get(1, c) * matrix.Get(1, c) +
                               matrix.Get(2, c) * matrix.Get(2, c));
    const float lo = std::min(lengths[0], std::min(lengths[1], lengths[2]));
    const float hi = std::max(lengths[0], std::max(lengths[1], lengths[2]));
    if (std::fabs(lengths[0] - 1) <= 1e-5f && std::fabs(lengths[1] - 1) <= 1e-5f && std::fabs(lengths[2] - 1) <= 1e-5f)
        m_TransformType = 0;
    else if (lo > 0 && hi / lo < 1.0f + 1e-5f)
    {
        m_TransformType = 1;
        m_InverseScale = 1.0f / lo;
    }
    else
        m_TransformType = 2;
    m_LocalAABB = localBounds;
    m_CastShadows = castShadows;
    m_ReceiveShadows = receiveShadows;
    UpdateTransformInfo();
    RendererBecameVisible();
    m_TransformDirty = false;
    m_BoundsDirty = false;
}

IntermediateRenderer::~IntermediateRenderer() = default;

void IntermediateRenderer::UpdateTransformInfo()
{
    // The transform is fixed at creation: only the world box follows the local one.
    // World box of the transformed local box.
    const Vector3f c = m_WorldMatrix.MultiplyPoint3(m_LocalAABB.m_Center);
    Vector3f e(0, 0, 0);
    for (int row = 0; row < 3; ++row)
        e[row] = std::abs(m_WorldMatrix.Get(row, 0)) * m_LocalAABB.m_Extent.x +
                 std::abs(m_WorldMatrix.Get(row, 1)) * m_LocalAABB.m_Extent.y +
                 std::abs(m_WorldMatrix.Get(row, 2)) * m_LocalAABB.m_Extent.z;
    m_WorldAABB = AABB(c, e);
}

void IntermediateRenderers::Add(IntermediateRenderer* renderer)
{
    SceneNode node;
    node.renderer = renderer;
    node.layer = (uint32_t)renderer->GetLayer();
    m_Nodes.push_back(node);
    m_Bounds.push_back(renderer->GetWorldAABB());
}

void IntermediateRenderers::Clear()
{
    for (SceneNode& node : m_Nodes)
        VEXIL_DELETE(node.renderer, kMemRenderer);
    m_Nodes.clear();
    m_Bounds.clear();
}
