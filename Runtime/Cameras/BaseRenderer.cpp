#include "Runtime/Cameras/BaseRenderer.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/PropertyOverrideList.h"
#include "Runtime/Utilities/LogAssert.h"

BaseRenderer::BaseRenderer(RendererKind kind)
    : m_RendererKind((uint8_t)kind), m_WorldAABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)),
      m_LocalAABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0))
{
}

BaseRenderer::~BaseRenderer()
{
    VEXIL_DELETE(m_Overrides, kMemRenderer);
}

const AABB& BaseRenderer::GetWorldAABB()
{
    if (m_TransformDirty || m_BoundsDirty)
    {
        UpdateTransformInfo();
        m_TransformDirty = false;
        m_BoundsDirty = false;
    }
    return m_WorldAABB;
}

const Matrix4x4f& BaseRenderer::GetWorldMatrix()
{
    GetWorldAABB();
    return m_WorldMatrix;
}

void BaseRenderer::SetLightmapIndexIntNoDirty(int index)
{
    if (index == -1)
        m_LightmapIndex = 255;
    else if (index >= 0 && index < 256)
        m_LightmapIndex = (uint8_t)index;
    else
    {
        ErrorString("Lightmap index must be less than 256");
        m_LightmapIndex = 255;
    }
}

void BaseRenderer::SetLightmapST(const float st[4])
{
    for (int i = 0; i < 4; ++i)
        m_LightmapST[i] = st[i];
}

PropertyOverrideList& BaseRenderer::GetPropertyOverrides()
{
    if (!m_Overrides)
        m_Overrides = VEXIL_NEW(PropertyOverrideList, kMemRenderer)();
    return *m_Overrides;
}

void BaseRenderer::ComputeCustomPropertiesHash()
{
    m_OverridesHash = m_Overrides ? m_Overrides->ComputeHash() : 0;
}

void BaseRenderer::ApplyWorldMatrix()
{
    if (GfxDevice* device = GetGfxDevicePtr())
        device->SetWorldMatrixAndType(GetWorldMatrix().GetPtr(), m_TransformType);
}
