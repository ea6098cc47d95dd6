#include "Runtime/Meshes/Asset/Mesh.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"

namespace
{
template<class T>
void CopyChannel(const std::vector<T>& source, int vertexCount, uint8_t* destination, int offset, int stride)
{
    if ((int)source.size() != vertexCount)
        return;
    for (int i = 0; i < vertexCount; ++i)
        std::memcpy(destination + (size_t)i * stride + offset, &source[(size_t)i], sizeof(T));
}
} // namespace

Mesh::~Mesh()
{
    DestroyVBO();
}

void Mesh::DestroyVBO()
{
    if (m_VBO)
        if (GfxDevice* device = GetGfxDevicePtr())
            device->DeleteVBO(m_VBO);
    m_VBO = nullptr;
    m_VBOChannels = 0;
}

void Mesh::SetVertices(const std::vector<Vector3f>& positions)
{
    m_Positions = positions;
    const size_t n = positions.size();
    if (m_Normals.size() != n)
        m_Normals.clear();
    if (m_Colors.size() != n)
        m_Colors.clear();
    for (auto& uv : m_UV)
        if (uv.size() != n)
            uv.clear();
    if (m_Tangents.size() != n)
        m_Tangents.clear();
    Changed();
}

void Mesh::SetNormals(const std::vector<Vector3f>& normals)
{
    m_Normals = normals;
    Changed();
}

void Mesh::SetColors(const std::vector<ColorRGBA32>& colors)
{
    m_Colors = colors;
    Changed();
}

void Mesh::SetUV(int set, const std::vector<Vector2f>& uv)
{
    if (set == 0 || set == 1)
        m_UV[set] = uv;
    Changed();
}

void Mesh::SetTangents(const std::vector<Vector4f>& tangents)
{
    m_Tangents = tangents;
    Changed();
}

void Mesh::AddSubMesh(const std::vector<uint16_t>& indices, int topology)
{
    SubMesh sub;
    sub.firstByte = (uint32_t)(m_Indices.size() * sizeof(uint16_t));
    sub.indexCount = (uint32_t)indices.size();
    sub.topology = topology;
    if (!indices.empty())
    {
        const auto range = std::minmax_element(indices.begin(), indices.end());
        sub.firstVertex = *range.first;
        sub.vertexCount = (uint32_t)(*range.second - *range.first + 1);
        Vector3f low(1e30f, 1e30f, 1e30f), high(-1e30f, -1e30f, -1e30f);
        for (uint16_t index : indices)
        {
            if (index >= m_Positions.size())
                continue;
            const Vector3f& p = m_Positions[index];
            low = Vector3f(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
            high = Vector3f(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
        }
        if (low.x <= high.x)
            sub.localAABB.SetMinMax(low, high);
    }
    m_Indices.insert(m_Indices.end(), indices.begin(), indices.end());
    m_SubMeshes.push_back(sub);
    Changed();
}

void Mesh::ClearSubMeshes()
{
    m_Indices.clear();
    m_SubMeshes.clear();
    Changed();
}

uint32_t Mesh::GetAvailableChannels() const
{
    const size_t n = m_Positions.size();
    if (n == 0)
        return 0;
    uint32_t mask = 1u << kShaderChannelVertex;
    if (m_Normals.size() == n)
        mask |= 1u << kShaderChannelNormal;
    if (m_Colors.size() == n)
        mask |= 1u << kShaderChannelColor;
    if (m_UV[0].size() == n)
        mask |= 1u << kShaderChannelTexCoord0;
    if (m_UV[1].size() == n)
        mask |= 1u << kShaderChannelTexCoord1;
    if (m_Tangents.size() == n)
        mask |= 1u << kShaderChannelTangent;
    return mask;
}

AABB Mesh::GetLocalAABB() const
{
    AABB bounds(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    if (m_SubMeshes.empty())
        return bounds;
    Vector3f low = m_SubMeshes[0].localAABB.GetMin(), high = m_SubMeshes[0].localAABB.GetMax();
    for (const SubMesh& sub : m_SubMeshes)
    {
        const Vector3f a = sub.localAABB.GetMin(), b = sub.localAABB.GetMax();
        low = Vector3f(std::min(low.x, a.x), std::min(low.y, a.y), std::min(low.z, a.z));
        high = Vector3f(std::max(high.x, b.x), std::max(high.y, b.y), std::max(high.z, b.z));
    }
    bounds.SetMinMax(low, high);
    return bounds;
}

VBO* Mesh::GetSharedVBO(uint32_t channelMask)
{
    if (m_Positions.empty())
    {
        DestroyVBO();
        return nullptr;
    }
    GfxDevice* device = GetGfxDevicePtr();
    if (!device)
        return nullptr;
    if (channelMask == 0)
        channelMask = 1u << kShaderChannelVertex;
    const uint32_t available = GetAvailableChannels();
    if (!m_VBO)
    {
        m_VBO = device->CreateVBO();
        m_VBOChannels = 0;
        m_Dirty = true;
        if (!m_VBO)
            return nullptr;
    }
    const bool missing = (channelMask & available & ~m_VBOChannels) != 0;
    if (!m_Dirty && !missing && !m_VBO->VertexBufferNeedsRestore() && !m_VBO->IndexBufferNeedsRestore())
        return m_VBO;

    // One interleaved stream of the requested and the present channels.
    const uint32_t channels = (channelMask | m_VBOChannels | (1u << kShaderChannelVertex)) & available;
    VertexData data;
    int stride = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if (!(channels & (1u << c)))
            continue;
        data.channels[c].stream = 0;
        data.channels[c].offset = (uint8_t)stride;
        data.channels[c].format = (uint8_t)VertexChannelFormat(c);
        data.channels[c].dimension = (uint8_t)VertexChannelComponents(c);
        stride += VertexChannelSize(c);
    }
    const int count = GetVertexCount();
    std::vector<uint8_t> bytes((size_t)stride * count, 0);
    CopyChannel(m_Positions, count, bytes.data(), data.channels[kShaderChannelVertex].offset, stride);
    if (channels & (1u << kShaderChannelNormal))
        CopyChannel(m_Normals, count, bytes.data(), data.channels[kShaderChannelNormal].offset, stride);
    if (channels & (1u << kShaderChannelColor))
        CopyChannel(m_Colors, count, bytes.data(), data.channels[kShaderChannelColor].offset, stride);
    if (channels & (1u << kShaderChannelTexCoord0))
        CopyChannel(m_UV[0], count, bytes.data(), data.channels[kShaderChannelTexCoord0].offset, stride);
    if (channels & (1u << kShaderChannelTexCoord1))
        CopyChannel(m_UV[1], count, bytes.data(), data.channels[kShaderChannelTexCoord1].offset, stride);
    if (channels & (1u << kShaderChannelTangent))
        CopyChannel(m_Tangents, count, bytes.data(), data.channels[kShaderChannelTangent].offset, stride);
    data.streams[0].channelMask = channels;
    data.streams[0].stride = (uint8_t)stride;
    data.vertexCount = count;
    data.data = bytes.data();
    data.dataSize = bytes.size();
    m_VBO->UploadVertexData(data);
    m_VBO->UploadIndexData(m_Indices.data(), (int)m_Indices.size());
    m_VBOChannels = channels;
    m_Dirty = false;
    return m_VBO;
}
