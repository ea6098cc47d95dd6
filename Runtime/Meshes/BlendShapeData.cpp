#include "Runtime/Meshes/BlendShapeData.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Meshes/SkinJob.h"
#include "Runtime/Utilities/CRC32.h"

uint32_t BlendShapeNameHash(const char* text)
{
    return ComputeCRC32(text);
}

const char* BlendShapeData::GetChannelName(int index) const
{
    if (index < 0 || index >= int(channels.size()))
        return "";
    return channels[size_t(index)].name.c_str();
}

int BlendShapeData::GetChannelIndexByName(const char* name) const
{
    for (size_t i = 0; i < channels.size(); ++i)
        if (channels[i].name == name)
            return int(i);
    return -1;
}

int BlendShapeData::GetChannelIndexByNameHash(uint32_t hash) const
{
    for (size_t i = 0; i < channels.size(); ++i)
        if (channels[i].nameHash == hash)
            return int(i);
    return -1;
}

void BlendShapeData::Clear()
{
    std::vector<BlendShapeVertex>().swap(vertices);
    std::vector<MeshBlendShape>().swap(shapes);
    std::vector<MeshBlendShapeChannel>().swap(channels);
    std::vector<float>().swap(fullWeights);
}

void BlendShapeData::AddChannel(const std::string& name, const std::vector<std::vector<BlendShapeVertex>>& frames,
                                const std::vector<float>& frameWeights, bool hasNormals, bool hasTangents)
{
    MeshBlendShapeChannel channel;
    channel.name = name;
    channel.nameHash = BlendShapeNameHash(name.c_str());
    channel.frameIndex = int32_t(shapes.size());
    channel.frameCount = int32_t(frames.size());
    for (size_t f = 0; f < frames.size(); ++f)
    {
        MeshBlendShape shape;
        shape.firstVertex = uint32_t(vertices.size());
        shape.vertexCount = uint32_t(frames[f].size());
        shape.hasNormals = hasNormals;
        shape.hasTangents = hasTangents;
        vertices.insert(vertices.end(), frames[f].begin(), frames[f].end());
        shapes.push_back(shape);
        fullWeights.push_back(f < frameWeights.size() ? frameWeights[f] : 100.0f);
    }
    channels.push_back(channel);
}

bool BlendShapeData::IsValid(uint32_t vertexCount) const
{
    if (fullWeights.size() != shapes.size())
        return false;
    for (const MeshBlendShape& shape : shapes)
        if (uint64_t(shape.firstVertex) + shape.vertexCount > vertices.size())
            return false;
    for (const MeshBlendShapeChannel& channel : channels)
        if (channel.frameIndex < 0 || channel.frameCount < 1 ||
            int64_t(channel.frameIndex) + channel.frameCount > int64_t(shapes.size()))
            return false;
    for (const BlendShapeVertex& v : vertices)
        if (v.index >= vertexCount)
            return false;
    return true;
}

void ApplyBlendShapeFrame(const MeshBlendShape& frame, const BlendShapeData& data, float weight, const SkinJob& job,
                          void* destination)
{
    if (!(weight > 1e-4f))
        return;
    weight = std::min(weight, 1.0f);
    const bool tangents = job.skinNormals && job.skinTangents && frame.hasNormals && frame.hasTangents;
    const bool normals = tangents || (job.skinNormals && frame.hasNormals);
    uint8_t* out = static_cast<uint8_t*>(destination);
    const BlendShapeVertex* records = data.vertices.data() + frame.firstVertex;
    for (uint32_t r = 0; r < frame.vertexCount; ++r)
    {
        const BlendShapeVertex& record = records[r];
        uint8_t* vertex = out + size_t(record.index) * size_t(job.inStride);
        float v[3];
        std::memcpy(v, vertex, sizeof(v));
        v[0] += weight * record.vertex.x;
        v[1] += weight * record.vertex.y;
        v[2] += weight * record.vertex.z;
        std::memcpy(vertex, v, sizeof(v));
        if (normals)
        {
            std::memcpy(v, vertex + job.normalOffset, sizeof(v));
            v[0] += weight * record.normal.x;
            v[1] += weight * record.normal.y;
            v[2] += weight * record.normal.z;
            std::memcpy(vertex + job.normalOffset, v, sizeof(v));
        }
        if (tangents)
        {
            std::memcpy(v, vertex + job.tangentOffset, sizeof(v));
            v[0] += weight * record.tangent.x;
            v[1] += weight * record.tangent.y;
            v[2] += weight * record.tangent.z;
            std::memcpy(vertex + job.tangentOffset, v, sizeof(v));
        }
    }
}

void ApplyBlendShapes(const SkinJob& job, void* destination)
{
    std::memcpy(destination, job.inVertices, size_t(job.inStride) * size_t(job.vertexCount));
    const BlendShapeData& data = *job.blendShapes;
    const int count = std::min(job.blendShapeCount, data.GetChannelCount());
    for (int i = 0; i < count; ++i)
    {
        const float w = job.blendShapeWeights[i];
        if (!(w > 1e-4f))
            continue;
        const MeshBlendShapeChannel& channel = data.channels[size_t(i)];
        const int f = channel.frameIndex, n = channel.frameCount;
        const float w0 = data.fullWeights[size_t(f)];
        if (w < w0 || n == 1)
        {
            ApplyBlendShapeFrame(data.shapes[size_t(f)], data, w / w0, job, destination);
            continue;
        }
        int k = f;
        while (k < f + n - 2 && data.fullWeights[size_t(k) + 1] < w)
            ++k;
        const float lower = data.fullWeights[size_t(k)], upper = data.fullWeights[size_t(k) + 1];
        // Equal full weights of two frames: the upper frame applies (no division by zero).
        const float t = upper > lower ? (w - lower) / (upper - lower) : 1.0f;
        ApplyBlendShapeFrame(data.shapes[size_t(k)], data, 1.0f - t, job, destination);
        ApplyBlendShapeFrame(data.shapes[size_t(k) + 1], data, t, job, destination);
    }
}
