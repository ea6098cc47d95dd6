#include "Runtime/Physics/ClothRenderer.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/GeometryHelpers.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeTransfer.h"

VEXIL_IMPLEMENT_OBJECT(ClothRenderer)
IMPLEMENT_OBJECT_SERIALIZE(ClothRenderer)

namespace
{
// Interleaving order and layout of the six channels: position, normal, colour, UV0, UV1, tangent.
struct ClothChannel
{
    int channel;
    int format;
    int dimension;
    int bytes;
};
const ClothChannel kClothChannels[] = {
    {kShaderChannelVertex, kChannelFormatFloat, 3, 12},    {kShaderChannelNormal, kChannelFormatFloat, 3, 12},
    {kShaderChannelColor, kChannelFormatColor, 1, 4},      {kShaderChannelTexCoord0, kChannelFormatFloat, 2, 8},
    {kShaderChannelTexCoord1, kChannelFormatFloat, 2, 8}, {kShaderChannelTangent, kChannelFormatFloat, 4, 16},
};
} // namespace

ClothRenderer::ClothRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(label, mode, kRendererCloth), m_PauseWhenNotVisible(true), m_VBO(nullptr), m_BufferChannels(0),
      m_MissingChannels(0), m_ClothBounds(Vector3f(0, 0, 0), Vector3f(0, 0, 0)), m_PausedByInvisibility(false),
      m_FirstUpdate(true), m_FillCount(0)
{
}

ClothRenderer::~ClothRenderer()
{
    if (m_VBO != nullptr)
        if (GfxDevice* device = GetGfxDevicePtr())
            device->DeleteVBO(m_VBO);
    m_VBO = nullptr;
}

template<class TransferFunction>
void ClothRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_PauseWhenNotVisible, "m_PauseWhenNotVisible");
}

void ClothRenderer::Reset()
{
    Super::Reset();
    m_PauseWhenNotVisible = true;
}

void ClothRenderer::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    if (m_VBO == nullptr)
        CreateVertexBuffer();
}

Vexil::InteractiveCloth* ClothRenderer::Cloth() const
{
    return GetGameObjectPtr() != nullptr
               ? dynamic_cast<Vexil::InteractiveCloth*>(GetGameObject().FindComponentDerivedFrom(kClassInteractiveCloth))
               : nullptr;
}

void ClothRenderer::CreateVertexBuffer()
{
    GfxDevice* device = GetGfxDevicePtr();
    m_VBO = device != nullptr ? device->CreateVBO() : nullptr;
    if (m_VBO != nullptr)
    {
        m_VBO->SetStreamMode(0, kStreamModeChanging);
        m_VBO->SetIndicesDynamic(true);
    }
    m_BufferChannels = m_MissingChannels = 0;
}

void ClothRenderer::UpdateClothData()
{
    Vexil::InteractiveCloth* cloth = Cloth();
    if (cloth == nullptr)
        return;
    cloth->UpdateRenderData();
    // The simulation writes the count again after its next step: that marks new data.
    cloth->m_KitVertexCount = 0;
    UpdateBounds();
}

void ClothRenderer::UpdateBounds()
{
    Vexil::InteractiveCloth* cloth = Cloth();
    const uint32_t k = cloth != nullptr ? cloth->m_SimulatedVertexCount : 0;
    if (k > 0)
    {
        const std::vector<Vector3f>& positions = cloth->RenderPositions();
        Vector3f lo = positions[0], hi = positions[0];
        for (uint32_t i = 1; i < k && i < positions.size(); ++i)
        {
            lo = Vector3f(std::min(lo.x, positions[i].x), std::min(lo.y, positions[i].y),
                          std::min(lo.z, positions[i].z));
            hi = Vector3f(std::max(hi.x, positions[i].x), std::max(hi.y, positions[i].y),
                          std::max(hi.z, positions[i].z));
        }
        m_ClothBounds = AABB((lo + hi) * 0.5f, (hi - lo) * 0.5f);
    }
    else
        m_ClothBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    SetBoundsDirty();
    m_FirstUpdate = false;
}

void ClothRenderer::UpdateVertexBuffer(uint32_t wanted)
{
    Vexil::InteractiveCloth* cloth = Cloth();
    if (cloth == nullptr || m_VBO == nullptr)
        return;
    std::vector<Vector3f>& positions = cloth->RenderPositions();
    std::vector<Vector3f>& normals = cloth->RenderNormals();
    const size_t e = positions.size();
    if (cloth->m_Colors.size() != e)
        cloth->m_Colors.resize(e, 0xFFFFFFFFu);
    uint32_t available = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelColor);
    if (cloth->m_UV0.size() == e)
        available |= 1u << kShaderChannelTexCoord0;
    if (cloth->m_UV1.size() == e)
        available |= 1u << kShaderChannelTexCoord1;
    if (cloth->m_Tangents.size() == e)
        available |= 1u << kShaderChannelTangent;
    m_MissingChannels = wanted & ~available;
    const uint32_t used = wanted & available;

    VertexBufferData data;
    int stride = 0;
    for (const ClothChannel& c : kClothChannels)
        if (used & (1u << c.channel))
        {
            data.channels[c.channel].stream = 0;
            data.channels[c.channel].offset = (uint8_t)stride;
            data.channels[c.channel].format = (uint8_t)c.format;
            data.channels[c.channel].dimension = (uint8_t)c.dimension;
            stride += c.bytes;
        }
    const uint32_t rv = std::min<uint32_t>(cloth->m_RenderVertexCount, (uint32_t)e);
    data.streams[0].channelMask = used;
    data.streams[0].stride = (uint8_t)stride;
    m_Vertices.assign(size_t(stride) * rv, 0);
    uint8_t* out = m_Vertices.data();
    for (uint32_t i = 0; i < rv; ++i)
    {
        auto put = [&out](const void* from, int bytes) {
            std::memcpy(out, from, size_t(bytes));
            out += bytes;
        };
        if (used & (1u << kShaderChannelVertex))
            put(&positions[i], 12);
        if (used & (1u << kShaderChannelNormal))
            put(i < normals.size() ? &normals[i] : &positions[i], 12);
        if (used & (1u << kShaderChannelColor))
            put(&cloth->m_Colors[i], 4);
        if (used & (1u << kShaderChannelTexCoord0))
            put(&cloth->m_UV0[i], 8);
        if (used & (1u << kShaderChannelTexCoord1))
            put(&cloth->m_UV1[i], 8);
        if (used & (1u << kShaderChannelTangent))
            put(&cloth->m_Tangents[i], 16);
    }
    data.data = m_Vertices.data();
    data.dataSize = m_Vertices.size();
    data.vertexCount = (int)rv;
    m_VBO->SetStreamMode(0, kStreamModeDynamic);
    m_VBO->UploadVertexData(data);
    m_BufferChannels = used;
    std::vector<uint16_t>& indices = cloth->RenderIndices();
    m_VBO->UploadIndexData(indices.data(), (int)std::min<size_t>(cloth->m_RenderIndexCount, indices.size()));
    ++m_FillCount;
}

void ClothRenderer::Render(int subsetIndex, const ShaderChannelBindings* channels)
{
    (void)subsetIndex;
    Vexil::InteractiveCloth* cloth = Cloth();
    if (cloth == nullptr || channels == nullptr || m_VBO == nullptr)
        return;
    if (cloth->m_SimulatedVertexCount == 0 && cloth->m_KitVertexCount == 0)
        return;
    const uint32_t wanted = channels->GetSourceMask();
    if ((wanted & ~m_BufferChannels) != 0 || cloth->m_KitVertexCount != 0 || m_VBO->VertexBufferNeedsRestore())
    {
        if (cloth->m_KitVertexCount != 0)
            UpdateClothData();
        UpdateVertexBuffer(wanted);
    }
    if (const PropertyOverrideList* overrides = GetPropertyOverridesPtr())
        GetGfxDevice().SetMaterialProperties(*overrides);
    m_VBO->DrawWithOwnIndices(*channels, 0, (int)cloth->m_SimulatedIndexCount, kPrimitiveTriangles,
                              (int)cloth->m_RenderVertexCount);
}

void ClothRenderer::UpdateTransformInfo()
{
    m_WorldMatrix.SetIdentity();
    m_TransformType = 0;
    m_InverseScale = 1.0f;
    if (m_FirstUpdate)
        UpdateClothData();
    m_WorldAABB = m_ClothBounds;
    if (Transform* transform = QueryTransform())
        m_LocalAABB = TransformAABB(m_ClothBounds, transform->GetWorldToLocalMatrixNoScale());
    else
        m_LocalAABB = m_ClothBounds;
}

void ClothRenderer::RendererBecameInvisible()
{
    Super::RendererBecameInvisible();
    if (!m_PauseWhenNotVisible)
        return;
    m_PausedByInvisibility = true;
    if (Vexil::InteractiveCloth* cloth = Cloth())
        cloth->AddPauseRequest(true);
}

void ClothRenderer::RendererBecameVisible()
{
    Super::RendererBecameVisible();
    if (!m_PausedByInvisibility)
        return;
    m_PausedByInvisibility = false;
    if (Vexil::InteractiveCloth* cloth = Cloth())
        cloth->AddPauseRequest(false);
}
