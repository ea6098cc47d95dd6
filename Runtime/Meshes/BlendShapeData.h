#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Math/Vector3.h"

struct SkinJob;

// One offset record of a blend-shape frame.
struct BlendShapeVertex
{
    Vector3f vertex = Vector3f(0, 0, 0);
    Vector3f normal = Vector3f(0, 0, 0);
    Vector3f tangent = Vector3f(0, 0, 0);
    uint32_t index = 0;

    static const char* GetTypeString() { return "BlendShapeVertex"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(vertex, "vertex", 0x200000);
        transfer.Transfer(normal, "normal", 0x200000);
        transfer.Transfer(tangent, "tangent", 0x200000);
        transfer.Transfer(index, "index");
    }
};

// One frame: a run of records.
struct MeshBlendShape
{
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    bool hasNormals = false;
    bool hasTangents = false;

    static const char* GetTypeString() { return "MeshBlendShape"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.Transfer(hasNormals, "hasNormals");
        transfer.Transfer(hasTangents, "hasTangents");
        transfer.Align();
    }
};

// One named channel: a run of frames.
struct MeshBlendShapeChannel
{
    std::string name;
    uint32_t nameHash = 0;
    int32_t frameIndex = 0;
    int32_t frameCount = 0;

    static const char* GetTypeString() { return "MeshBlendShapeChannel"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Transfer(nameHash, "nameHash");
        transfer.Transfer(frameIndex, "frameIndex");
        transfer.Transfer(frameCount, "frameCount");
    }
};

// A mesh's blend shapes: named channels of frames of sparse per-vertex offsets.
struct BlendShapeData
{
    std::vector<BlendShapeVertex> vertices;
    std::vector<MeshBlendShape> shapes;
    std::vector<MeshBlendShapeChannel> channels;
    std::vector<float> fullWeights;

    int GetChannelCount() const { return int(channels.size()); }
    // "" past the channel count.
    const char* GetChannelName(int index) const;
    int GetChannelIndexByName(const char* name) const;
    int GetChannelIndexByNameHash(uint32_t hash) const;
    void Clear();
    // Appends a channel of frames (each frame's records, full weights ascending).
    void AddChannel(const std::string& name, const std::vector<std::vector<BlendShapeVertex>>& frames,
                    const std::vector<float>& frameWeights, bool hasNormals, bool hasTangents);
    // True when every frame's records, every channel's frames and every record's vertex index lie inside their
    // arrays (stored data is checked before use).
    bool IsValid(uint32_t vertexCount) const;

    static const char* GetTypeString() { return "BlendShapeData"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(vertices, "vertices");
        transfer.Transfer(shapes, "shapes");
        transfer.Transfer(channels, "channels");
        transfer.Transfer(fullWeights, "fullWeights");
    }
};

// CRC-32 of a text (zlib's).
uint32_t BlendShapeNameHash(const char* text);

// Writes the job's input vertices plus the weighted offsets of its active channels into destination.
void ApplyBlendShapes(const SkinJob& job, void* destination);
void ApplyBlendShapeFrame(const MeshBlendShape& frame, const BlendShapeData& data, float weight, const SkinJob& job,
                          void* destination);
