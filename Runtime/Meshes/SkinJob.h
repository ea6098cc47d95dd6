#pragma once

#include <cstdint>

struct BlendShapeData;
class Matrix4x4f;
class VBO;

// One CPU deformation of a mesh: blend shapes first, then linear blend skinning with 1, 2 or 4 bones per vertex.
// The stream holds positions (offset 0), normals at normalOffset and tangents at tangentOffset, all floats.
struct SkinJob
{
    int bonesPerVertex;
    const void* boneInfluences; // BoneInfluence, BoneInfluence2 or int per vertex
    int boneCount;              // 0: blend shapes only
    const void* inVertices;
    void* outVertices;
    int inStride;
    int outStride;
    int normalOffset;
    int tangentOffset;
    bool skinNormals;
    bool skinTangents;
    int vertexCount;
    void* memoryBlock; // owns boneMatrices and blendShapeWeights
    Matrix4x4f* boneMatrices;
    float* blendShapeWeights;
    int blendShapeCount;
    const BlendShapeData* blendShapes;
    bool skinOnDevice;
    VBO* deviceVBO;
};

void InitSkinJob(SkinJob& job);
// One 64-byte aligned block of boneCount matrices followed by blendShapeCount weights; nothing for two zero counts.
void AllocateSkinJobMemory(SkinJob& job);
void FreeSkinJobMemory(SkinJob& job);

// Runs the job on the calling thread.
void RunSkinJob(SkinJob& job);
// The job-scheduler entry: RunSkinJob, answers 0.
void* SkinJobFunc(void* job);

// The vector-unit kernels (SSE2 here); false when the job is not theirs: tangents without normals, or a stride
// other than the packed vertex size of its channels.
bool SkinVerticesNeon(const SkinJob& job);
// The portable kernels: any stride and offsets.
void SkinVerticesGeneric(const SkinJob& job);
