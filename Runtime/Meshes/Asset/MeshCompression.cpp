#include "Runtime/Meshes/Asset/MeshCompression.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
struct LevelBits
{
    int vertices, uv, normals, tangents;
};
const LevelBits kLevelBits[4] = {{20, 16, 8, 8}, {20, 16, 8, 8}, {16, 10, 8, 8}, {10, 8, 6, 6}};
} // namespace

void EncodeCompressedMesh(CompressedMesh& compressed, const Mesh& mesh, int level)
{
    compressed = CompressedMesh();
    const LevelBits bits = kLevelBits[level >= 1 && level <= 3 ? level : 1];
    const uint32_t n = uint32_t(mesh.GetVertexCount());
    // The quantizer reads floats: a mesh kept in half or byte channels is expanded first.
    VertexData floats = mesh.GetVertexData();
    const uint32_t mask = floats.GetChannelMask();
    if (!floats.ConformsToChannelsLayout(kFloatChannelsLayout))
        floats.Resize(n, mask, kSingleStreamLayout, kFloatChannelsLayout);

    if (floats.HasChannel(kShaderChannelVertex))
        PackBitsFloat(compressed.m_Vertices, floats.GetChannelDataPtr(kShaderChannelVertex), 3,
                      floats.GetChannelStride(kShaderChannelVertex), int(n), bits.vertices, false);

    const std::vector<uint8_t>& indexBytes = mesh.GetIndexBuffer();
    std::vector<uint16_t> indices(indexBytes.size() / 2);
    if (!indices.empty())
        std::memcpy(indices.data(), indexBytes.data(), indices.size() * 2);
    PackBitsIndex16(compressed.m_Triangles, indices.data(), indices.size());

    const bool uv0 = floats.HasChannel(kShaderChannelTexCoord0), uv1 = floats.HasChannel(kShaderChannelTexCoord1);
    if (uv0 && uv1)
    {
        std::vector<float> pairs(size_t(n) * 4);
        StrideIterator<Vector2f> a = floats.GetVector2fChannel(kShaderChannelTexCoord0);
        StrideIterator<Vector2f> b = floats.GetVector2fChannel(kShaderChannelTexCoord1);
        for (uint32_t i = 0; i < n; ++i)
        {
            pairs[2 * i] = a[i].x;
            pairs[2 * i + 1] = a[i].y;
            pairs[2 * (size_t(n) + i)] = b[i].x;
            pairs[2 * (size_t(n) + i) + 1] = b[i].y;
        }
        PackBitsFloat(compressed.m_UV, pairs.data(), 2, 8, int(2 * n), bits.uv, true);
    }
    else if (uv0)
        PackBitsFloat(compressed.m_UV, floats.GetChannelDataPtr(kShaderChannelTexCoord0), 2,
                      floats.GetChannelStride(kShaderChannelTexCoord0), int(n), bits.uv, true);
    else if (uv1)
        ErrorString("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 channel. UVs "
                    "will be dropped.");

    if (floats.HasChannel(kShaderChannelNormal))
    {
        std::vector<float> xy(size_t(n) * 2);
        std::vector<uint32_t> signs(n);
        StrideIterator<Vector3f> normals = floats.GetVector3fChannel(kShaderChannelNormal);
        for (uint32_t i = 0; i < n; ++i)
        {
            xy[2 * i] = normals[i].x;
            xy[2 * i + 1] = normals[i].y;
            signs[i] = normals[i].z > 0.0f ? 1 : 0;
        }
        PackBitsFloat(compressed.m_Normals, xy.data(), 2, 8, int(n), bits.normals, false);
        PackBitsInt(compressed.m_NormalSigns, signs.data(), signs.size());
    }
    if (floats.HasChannel(kShaderChannelTangent))
    {
        std::vector<float> xy(size_t(n) * 2);
        std::vector<uint32_t> signs(size_t(n) * 2);
        StrideIterator<Vector4f> tangents = floats.GetVector4fChannel(kShaderChannelTangent);
        for (uint32_t i = 0; i < n; ++i)
        {
            xy[2 * i] = tangents[i].x;
            xy[2 * i + 1] = tangents[i].y;
            signs[2 * i] = tangents[i].z > 0.0f ? 1 : 0;
            signs[2 * i + 1] = tangents[i].w > 0.0f ? 1 : 0;
        }
        PackBitsFloat(compressed.m_Tangents, xy.data(), 2, 8, int(n), bits.tangents, false);
        PackBitsInt(compressed.m_TangentSigns, signs.data(), signs.size());
    }
    if (floats.HasChannel(kShaderChannelColor))
    {
        std::vector<uint32_t> colors(n);
        StrideIterator<ColorRGBA32> in = floats.GetColorChannel(kShaderChannelColor);
        for (uint32_t i = 0; i < n; ++i)
            std::memcpy(&colors[i], &in[i], 4);
        PackBitsInt(compressed.m_Colors, colors.data(), colors.size());
    }

    const std::vector<BoneInfluence>& skin = mesh.GetSkin();
    if (!skin.empty())
    {
        std::vector<uint32_t> weights, boneIndices;
        for (const BoneInfluence& influence : skin)
        {
            int last = 0;
            for (int k = 1; k < 4; ++k)
                if (influence.weight[k] != 0.0f)
                    last = k;
            uint32_t sum = 0;
            for (int l = 0; l <= 2 && l <= last; ++l)
            {
                const float scaled = influence.weight[l] * 31.0f;
                const uint32_t q = scaled > 0.0f ? uint32_t(std::min(scaled, 31.0f)) : 0;
                weights.push_back(q);
                boneIndices.push_back(uint32_t(influence.boneIndex[l]));
                sum += q;
                if (sum >= 31)
                    break;
            }
            if (last == 3)
            {
                if (sum <= 30)
                    boneIndices.push_back(uint32_t(influence.boneIndex[3]));
            }
            else if (sum <= 30)
                weights.back() += 31 - sum;
        }
        PackBitsInt(compressed.m_Weights, weights.data(), weights.size());
        PackBitsInt(compressed.m_BoneIndices, boneIndices.data(), boneIndices.size());
    }
}

namespace
{
bool AllValid(const CompressedMesh& c)
{
    const PackedBitVector* vectors[] = {&c.m_Vertices, &c.m_UV,          &c.m_BindPoses,    &c.m_Normals,
                                        &c.m_Tangents, &c.m_Weights,     &c.m_NormalSigns,  &c.m_TangentSigns,
                                        &c.m_BoneIndices, &c.m_Triangles, &c.m_Colors};
    for (const PackedBitVector* v : vectors)
        if (!v->IsValid())
            return false;
    return true;
}
} // namespace

bool DecodeCompressedMesh(const CompressedMesh& c, Mesh& mesh, const char*& reason)
{
    if (!AllValid(c))
    {
        reason = "a packed bit vector is above 32 bits or shorter than its items";
        return false;
    }
    const uint64_t v = c.m_Vertices.m_NumItems / 3;
    const bool uv1 = !c.m_UV.IsEmpty() && uint64_t(c.m_UV.m_NumItems) == 4 * v;
    if (c.m_Vertices.m_NumItems % 3 || v >= 65536 ||
        (!c.m_UV.IsEmpty() && uint64_t(c.m_UV.m_NumItems) != 2 * v && !uv1) ||
        (!c.m_Normals.IsEmpty() && (c.m_Normals.m_NumItems != 2 * v || c.m_NormalSigns.m_NumItems != v)) ||
        (!c.m_Tangents.IsEmpty() && (c.m_Tangents.m_NumItems != 2 * v || c.m_TangentSigns.m_NumItems != 2 * v)) ||
        (!c.m_Colors.IsEmpty() && c.m_Colors.m_NumItems != v) || c.m_BindPoses.m_NumItems % 16)
    {
        reason = "its compressed channel counts disagree";
        return false;
    }
    std::vector<uint16_t> indices(c.m_Triangles.m_NumItems);
    UnpackBitsIndex16(c.m_Triangles, indices.data());
    for (uint16_t index : indices)
        if (index >= v)
        {
            reason = "an index is at or above its vertex count";
            return false;
        }
    // The skin first: a weight stream that runs out of indices is refused before anything changes.
    std::vector<BoneInfluence> skin;
    if (!c.m_Weights.IsEmpty())
    {
        std::vector<uint32_t> weights(c.m_Weights.m_NumItems), boneIndices(c.m_BoneIndices.m_NumItems);
        UnpackBitsInt(c.m_Weights, weights.data());
        UnpackBitsInt(c.m_BoneIndices, boneIndices.data());
        skin.resize(size_t(v));
        size_t w = 0, b = 0;
        for (uint64_t vertex = 0; vertex < v && w < weights.size(); ++vertex)
        {
            BoneInfluence& out = skin[size_t(vertex)];
            uint32_t sum = 0;
            for (int slot = 0; slot < 4 && w < weights.size(); ++slot)
            {
                if (b >= boneIndices.size())
                {
                    reason = "its compressed channel counts disagree";
                    return false;
                }
                out.weight[slot] = float(weights[w]) / 31.0f;
                out.boneIndex[slot] = int32_t(boneIndices[b++]);
                sum += weights[w++];
                if (sum > 30)
                    break;
                if (slot == 2)
                {
                    if (b >= boneIndices.size())
                    {
                        reason = "its compressed channel counts disagree";
                        return false;
                    }
                    out.weight[3] = float(31 - sum) / 31.0f;
                    out.boneIndex[3] = int32_t(boneIndices[b++]);
                    break;
                }
            }
        }
    }

    uint32_t mask = 0;
    if (!c.m_Vertices.IsEmpty())
        mask |= 1u << kShaderChannelVertex;
    if (!c.m_Normals.IsEmpty())
        mask |= 1u << kShaderChannelNormal;
    if (!c.m_UV.IsEmpty())
        mask |= 1u << kShaderChannelTexCoord0;
    if (uv1)
        mask |= 1u << kShaderChannelTexCoord1;
    if (!c.m_Tangents.IsEmpty())
        mask |= 1u << kShaderChannelTangent;
    if (!c.m_Colors.IsEmpty())
        mask |= 1u << kShaderChannelColor;

    const uint32_t n = uint32_t(v);
    mesh.m_Skin = std::move(skin);
    mesh.m_IndexBuffer.resize(indices.size() * 2);
    if (!indices.empty())
        std::memcpy(mesh.m_IndexBuffer.data(), indices.data(), indices.size() * 2);
    VertexData& data = mesh.m_VertexData;
    data.Clear();
    data.Resize(n, mask, mesh.SelectStreamsLayout(), kFloatChannelsLayout);
    if (mask & (1u << kShaderChannelVertex))
        UnpackBitsFloat(c.m_Vertices, data.GetChannelDataPtr(kShaderChannelVertex), 3,
                        data.GetChannelStride(kShaderChannelVertex), 0, int(n));
    if (mask & (1u << kShaderChannelTexCoord0))
        UnpackBitsFloat(c.m_UV, data.GetChannelDataPtr(kShaderChannelTexCoord0), 2,
                        data.GetChannelStride(kShaderChannelTexCoord0), 0, int(n));
    if (uv1)
        UnpackBitsFloat(c.m_UV, data.GetChannelDataPtr(kShaderChannelTexCoord1), 2,
                        data.GetChannelStride(kShaderChannelTexCoord1), int(2 * n), int(n));
    if (!c.m_BindPoses.IsEmpty())
    {
        mesh.m_BindPose.resize(c.m_BindPoses.m_NumItems / 16);
        UnpackBitsFloat(c.m_BindPoses, mesh.m_BindPose.data(), 16, sizeof(Matrix4x4f));
    }
    auto restoreZ = [](float& x, float& y, float& z, bool positive) {
        const float zz = 1.0f - x * x - y * y;
        if (zz >= 0.0f)
            z = std::sqrt(zz);
        else
        {
            const float length = std::sqrt(x * x + y * y);
            if (length > 0.0f)
            {
                x /= length;
                y /= length;
            }
            z = 0.0f;
        }
        if (!positive)
            z = -z;
    };
    if (mask & (1u << kShaderChannelNormal))
    {
        std::vector<float> xy(size_t(n) * 2);
        std::vector<uint32_t> signs(n);
        UnpackBitsFloat(c.m_Normals, xy.data(), 2, 8);
        UnpackBitsInt(c.m_NormalSigns, signs.data());
        StrideIterator<Vector3f> out = data.GetVector3fChannel(kShaderChannelNormal);
        for (uint32_t i = 0; i < n; ++i)
        {
            Vector3f normal(xy[2 * i], xy[2 * i + 1], 0);
            restoreZ(normal.x, normal.y, normal.z, signs[i] != 0);
            out[i] = normal;
        }
    }
    if (mask & (1u << kShaderChannelTangent))
    {
        std::vector<float> xy(size_t(n) * 2);
        std::vector<uint32_t> signs(size_t(n) * 2);
        UnpackBitsFloat(c.m_Tangents, xy.data(), 2, 8);
        UnpackBitsInt(c.m_TangentSigns, signs.data());
        StrideIterator<Vector4f> out = data.GetVector4fChannel(kShaderChannelTangent);
        for (uint32_t i = 0; i < n; ++i)
        {
            Vector4f tangent(xy[2 * i], xy[2 * i + 1], 0, signs[2 * i + 1] ? 1.0f : -1.0f);
            restoreZ(tangent.x, tangent.y, tangent.z, signs[2 * i] != 0);
            out[i] = tangent;
        }
    }
    if (mask & (1u << kShaderChannelColor))
    {
        std::vector<uint32_t> colors(n);
        UnpackBitsInt(c.m_Colors, colors.data());
        StrideIterator<ColorRGBA32> out = data.GetColorChannel(kShaderChannelColor);
        for (uint32_t i = 0; i < n; ++i)
            std::memcpy(static_cast<void*>(&out[i]), &colors[i], 4);
    }
    return true;
}
