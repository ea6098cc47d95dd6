#include "Runtime/Meshes/Asset/CombineMeshes.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
bool IsUsable(const CombineInstance& input)
{
    return input.mesh && input.mesh->GetVertexData().GetDataPtr() && input.subMeshIndex >= 0 &&
           input.subMeshIndex < input.mesh->GetSubMeshCount();
}

bool DefaultScaleOffset(const Vector4f& v)
{
    return v.x == 1.0f && v.y == 1.0f && v.z == 0.0f && v.w == 0.0f;
}

struct NormalTransform
{
    Matrix3x3f matrix;
    bool renormalize = false;
};

NormalTransform MakeNormalTransform(const Matrix4x4f& m)
{
    NormalTransform out;
    float scale = 1.0f;
    const TransformScaleKind kind = ComputeTransformType(m, scale, 1e-5f);
    if (kind == kScaleNonUniform)
    {
        Matrix4x4f inverse;
        InvertMatrix4x4(m, inverse);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                out.matrix.Get(r, c) = inverse.Get(c, r);
        out.renormalize = true;
    }
    else
    {
        const float inverse = scale != 0.0f ? 1.0f / scale : 1.0f;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                out.matrix.Get(r, c) = m.Get(r, c) * inverse;
    }
    return out;
}

Vector3f ApplyNormal(const NormalTransform& t, const Vector3f& v)
{
    Vector3f r = t.matrix.MultiplyVector3(v);
    if (t.renormalize)
    {
        const float length = Magnitude(r);
        if (length > 0.0f)
            r = r / length;
    }
    return r;
}
} // namespace

void CombineMeshVertices(const std::vector<CombineInstance>& inputs, Mesh& target, bool useMatrices)
{
    uint32_t vertexCount = 0;
    size_t bindPoses = 0;
    uint32_t channels = 1u << kShaderChannelVertex;
    bool skin = false;
    for (const CombineInstance& input : inputs)
    {
        if (!IsUsable(input))
            continue;
        const Mesh& m = *input.mesh;
        vertexCount += uint32_t(m.GetVertexCount());
        bindPoses += m.GetBindposes().size();
        channels |= m.GetAvailableChannels() & ((1u << kShaderChannelNormal) | (1u << kShaderChannelColor) |
                                                (1u << kShaderChannelTexCoord0) | (1u << kShaderChannelTangent) |
                                                (1u << kShaderChannelTexCoord1));
        if (!DefaultScaleOffset(input.lightmapScaleOffset))
            channels |= 1u << kShaderChannelTexCoord1;
        skin |= !m.GetBindposes().empty() && !m.GetSkin().empty();
    }
    const std::string name = target.GetName();
    target.Clear(false);
    target.ResizeVertices(vertexCount, channels);
    target.SetName(name.c_str());

    std::vector<NormalTransform> normalTransforms(inputs.size());
    if (channels & ((1u << kShaderChannelNormal) | (1u << kShaderChannelTangent)))
        for (size_t i = 0; i < inputs.size(); ++i)
            normalTransforms[i] = MakeNormalTransform(inputs[i].transform);

    VertexData& out = target.GetVertexDataForWriting();
    // The target may hold half channels on a device with them: write floats into a float copy, then lay it out.
    VertexData floats;
    floats.Resize(vertexCount, channels, kSingleStreamLayout, kFloatChannelsLayout);
    uint32_t offset = 0;
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        const CombineInstance& input = inputs[i];
        if (!IsUsable(input))
            continue;
        VertexData source = input.mesh->GetVertexData();
        const uint32_t n = source.GetVertexCount(), mask = source.GetChannelMask();
        if (!source.ConformsToChannelsLayout(kFloatChannelsLayout))
            source.Resize(n, mask, kSingleStreamLayout, kFloatChannelsLayout);
        const NormalTransform& nt = normalTransforms[i];
        StrideIterator<Vector3f> positions = floats.GetVector3fChannel(kShaderChannelVertex);
        StrideIterator<Vector3f> inPositions = source.GetVector3fChannel(kShaderChannelVertex);
        for (uint32_t v = 0; v < n; ++v)
            positions[offset + v] = inPositions.IsNull() ? Vector3f(0, 0, 0)
                                    : useMatrices        ? input.transform.MultiplyPoint3(inPositions[v])
                                                         : inPositions[v];
        if (floats.HasChannel(kShaderChannelNormal))
        {
            StrideIterator<Vector3f> normals = floats.GetVector3fChannel(kShaderChannelNormal);
            StrideIterator<Vector3f> in = source.GetVector3fChannel(kShaderChannelNormal);
            for (uint32_t v = 0; v < n; ++v)
                normals[offset + v] = in.IsNull()    ? Vector3f(0, 1, 0)
                                      : useMatrices ? ApplyNormal(nt, in[v])
                                                    : in[v];
        }
        if (floats.HasChannel(kShaderChannelTangent))
        {
            StrideIterator<Vector4f> tangents = floats.GetVector4fChannel(kShaderChannelTangent);
            StrideIterator<Vector4f> in = source.GetVector4fChannel(kShaderChannelTangent);
            for (uint32_t v = 0; v < n; ++v)
            {
                if (in.IsNull())
                {
                    tangents[offset + v] = Vector4f(1, 0, 0, 1);
                    continue;
                }
                const Vector4f t = in[v];
                const Vector3f d = useMatrices ? ApplyNormal(nt, Vector3f(t.x, t.y, t.z)) : Vector3f(t.x, t.y, t.z);
                tangents[offset + v] = Vector4f(d.x, d.y, d.z, t.w);
            }
        }
        if (floats.HasChannel(kShaderChannelTexCoord0))
        {
            StrideIterator<Vector2f> uv = floats.GetVector2fChannel(kShaderChannelTexCoord0);
            StrideIterator<Vector2f> in = source.GetVector2fChannel(kShaderChannelTexCoord0);
            for (uint32_t v = 0; v < n; ++v)
                uv[offset + v] = in.IsNull() ? Vector2f(0, 0) : in[v];
        }
        if (floats.HasChannel(kShaderChannelTexCoord1))
        {
            StrideIterator<Vector2f> uv = floats.GetVector2fChannel(kShaderChannelTexCoord1);
            StrideIterator<Vector2f> in = source.GetVector2fChannel(kShaderChannelTexCoord1);
            if (in.IsNull())
                in = source.GetVector2fChannel(kShaderChannelTexCoord0);
            const Vector4f& so = input.lightmapScaleOffset;
            const bool plain = DefaultScaleOffset(so);
            for (uint32_t v = 0; v < n; ++v)
            {
                const Vector2f value = in.IsNull() ? Vector2f(0, 0) : in[v];
                uv[offset + v] = plain ? value : Vector2f(so.z + so.x * value.x, so.w + so.y * value.y);
            }
        }
        if (floats.HasChannel(kShaderChannelColor))
        {
            StrideIterator<ColorRGBA32> colors = floats.GetColorChannel(kShaderChannelColor);
            StrideIterator<ColorRGBA32> in = source.GetColorChannel(kShaderChannelColor);
            for (uint32_t v = 0; v < n; ++v)
                colors[offset + v] = in.IsNull() ? ColorRGBA32(255, 255, 255, 255) : in[v];
        }
        offset += n;
    }
    CopyVertexDataChannels(vertexCount, channels, floats, out);

    if (skin)
    {
        std::vector<BoneInfluence> influences(vertexCount);
        std::vector<Matrix4x4f> poses;
        std::vector<uint32_t> hashes;
        uint32_t at = 0;
        for (const CombineInstance& input : inputs)
        {
            if (!IsUsable(input))
                continue;
            const Mesh& m = *input.mesh;
            const int32_t k = int32_t(poses.size());
            const std::vector<BoneInfluence>& s = m.GetSkin();
            for (uint32_t v = 0; v < uint32_t(m.GetVertexCount()); ++v)
            {
                if (v < s.size())
                {
                    influences[at + v] = s[v];
                    for (int32_t& index : influences[at + v].boneIndex)
                        index += k;
                }
            }
            at += uint32_t(m.GetVertexCount());
            poses.insert(poses.end(), m.GetBindposes().begin(), m.GetBindposes().end());
            if (m.GetBoneNameHashes().size() == m.GetBindposes().size())
                hashes.insert(hashes.end(), m.GetBoneNameHashes().begin(), m.GetBoneNameHashes().end());
            else
                hashes.insert(hashes.end(), m.GetBindposes().size(), 0u);
        }
        target.SetBindposes(poses.data(), poses.size());
        target.SetBoneNameHashes(hashes);
        target.SetBoneWeights(influences.data(), influences.size());
        if (!inputs.empty() && inputs[0].mesh)
            target.SetRootBoneNameHash(inputs[0].mesh->GetRootBoneNameHash());
    }
    (void)bindPoses;
}

size_t AppendSubMeshIndices(std::vector<uint32_t>& scratch, const CombineInstance& input, bool offsetFromInput,
                            int& runningOffset, std::vector<uint32_t>& output)
{
    if (input.subMeshIndex < 0 || input.subMeshIndex >= input.mesh->GetSubMeshCount())
        return 0;
    const int offset = offsetFromInput ? input.vertexOffset : runningOffset;
    runningOffset += input.mesh->GetVertexCount();
    scratch.clear();
    input.mesh->AppendSubMeshTriangles(scratch, input.subMeshIndex);
    Matrix3x3f upper;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            upper.Get(r, c) = input.transform.Get(r, c);
    if (upper.GetDeterminant() >= 0.0f)
        for (uint32_t index : scratch)
            output.push_back(uint32_t(uint16_t(index + uint32_t(offset))));
    else
        for (auto it = scratch.rbegin(); it != scratch.rend(); ++it)
            output.push_back(uint32_t(uint16_t(*it + uint32_t(offset))));
    return scratch.size();
}

void CombineMeshIndices(const std::vector<CombineInstance>& inputs, Mesh& target, bool mergeSubMeshes,
                        bool offsetsFromInputs)
{
    std::vector<uint32_t> scratch, output;
    int running = 0;
    if (mergeSubMeshes)
    {
        target.SetSubMeshCount(1);
        for (const CombineInstance& input : inputs)
            if (input.mesh && input.mesh->GetVertexData().GetDataPtr())
                AppendSubMeshIndices(scratch, input, offsetsFromInputs, running, output);
        target.SetIndices(output.data(), output.size(), 0, kPrimitiveTriangles);
        return;
    }
    target.SetSubMeshCount(int(inputs.size()));
    for (size_t j = 0; j < inputs.size(); ++j)
    {
        const CombineInstance& input = inputs[j];
        if (!input.mesh || !input.mesh->GetVertexData().GetDataPtr())
            continue;
        output.clear();
        AppendSubMeshIndices(scratch, input, offsetsFromInputs, running, output);
        target.SetIndices(output.data(), output.size(), int(j), kPrimitiveTriangles);
    }
}

void CombineMeshes(const std::vector<CombineInstance>& inputs, Mesh& target, bool mergeSubMeshes, bool useMatrices)
{
    char message[512];
    if (!target.CanAccess())
    {
        std::snprintf(message, sizeof(message), "Cannot combine into mesh that does not allow access: %s",
                      target.GetName());
        ErrorString(message);
        return;
    }
    uint64_t total = 0;
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        const CombineInstance& input = inputs[i];
        if (!input.mesh)
        {
            std::snprintf(message, sizeof(message), "Combine mesh instance %zu is null.", i);
            WarningString(message);
            continue;
        }
        if (input.subMeshIndex < 0 || input.subMeshIndex >= input.mesh->GetSubMeshCount())
        {
            std::snprintf(message, sizeof(message), "Submesh index %d is invalid for mesh %s.", input.subMeshIndex,
                          input.mesh->GetName());
            WarningString(message);
        }
        if (!input.mesh->CanAccess())
        {
            std::snprintf(message, sizeof(message), "Cannot combine mesh that does not allow access: %s",
                          input.mesh->GetName());
            ErrorString(message);
            return;
        }
        if (input.mesh == &target)
        {
            std::snprintf(message, sizeof(message),
                          "Cannot combine into a mesh that is also in the CombineInstances input: %s",
                          input.mesh->GetName());
            ErrorString(message);
            return;
        }
        if (IsUsable(input))
            total += uint64_t(input.mesh->GetVertexCount());
    }
    // 16-bit indices cannot address more: refused before anything changes.
    if (total > 65535)
    {
        ErrorString("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.");
        return;
    }
    CombineMeshVertices(inputs, target, useMatrices);
    CombineMeshIndices(inputs, target, mergeSubMeshes, false);
    target.RecalculateBounds();
    target.UpdateVertexFormat();
}
