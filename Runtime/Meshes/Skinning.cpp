#include "Runtime/Meshes/SkinJob.h"

#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Meshes/BlendShapeData.h"
#include "Runtime/Meshes/Kernels/SkinKernels.h"

void InitSkinJob(SkinJob& job)
{
    std::memset(&job, 0, sizeof(job));
}

void AllocateSkinJobMemory(SkinJob& job)
{
    const size_t matrices = job.boneCount > 0 ? size_t(job.boneCount) * sizeof(Matrix4x4f) : 0;
    const size_t weights = job.blendShapeCount > 0 ? size_t(job.blendShapeCount) * sizeof(float) : 0;
    job.memoryBlock = nullptr;
    job.boneMatrices = nullptr;
    job.blendShapeWeights = nullptr;
    if (matrices + weights == 0)
        return;
    uint8_t* block = static_cast<uint8_t*>(VEXIL_MALLOC_ALIGNED(kMemSkinning, matrices + weights, 64));
    job.memoryBlock = block;
    if (matrices)
        job.boneMatrices = reinterpret_cast<Matrix4x4f*>(block);
    if (weights)
        job.blendShapeWeights = reinterpret_cast<float*>(block + matrices);
}

void FreeSkinJobMemory(SkinJob& job)
{
    if (job.memoryBlock)
        VEXIL_FREE(kMemSkinning, job.memoryBlock);
    job.memoryBlock = nullptr;
    job.boneMatrices = nullptr;
    job.blendShapeWeights = nullptr;
}

bool SkinVerticesNeon(const SkinJob& job)
{
    if (job.skinTangents && !job.skinNormals)
        return false;
    // The vector kernels step by the packed size of their channels: any other layout is the portable kernels'.
    const int packed = job.skinTangents ? 40 : (job.skinNormals ? 24 : 12);
    if (job.inStride != packed || job.outStride != packed || (job.skinNormals && job.normalOffset != 12) ||
        (job.skinTangents && job.tangentOffset != 24))
        return false;
    if (job.vertexCount <= 0)
        return true;
    const uint8_t* matrices = reinterpret_cast<const uint8_t*>(job.boneMatrices);
    for (int i = 0; i < job.boneCount * 64 && i < 4096; i += 32)
        __builtin_prefetch(matrices + i);
    const uint8_t* in = static_cast<const uint8_t*>(job.inVertices);
    for (int i = 0; i < (job.vertexCount - 1) * job.inStride && i < 512; i += 32)
        __builtin_prefetch(in + job.inStride + i);
    const void* end = in + size_t(job.vertexCount) * size_t(job.inStride);
    typedef void (*Kernel)(const Matrix4x4f*, const void*, const void*, const void*, void*);
    static const Kernel kKernels[3][3] = {
        {SkinNeon1Pos, SkinNeon1PosNormal, SkinNeon1PosNormalTangent},
        {SkinNeon2Pos, SkinNeon2PosNormal, SkinNeon2PosNormalTangent},
        {SkinNeon4Pos, SkinNeon4PosNormal, SkinNeon4PosNormalTangent},
    };
    const int row = job.bonesPerVertex == 1 ? 0 : job.bonesPerVertex == 2 ? 1 : job.bonesPerVertex == 4 ? 2 : -1;
    if (row < 0)
        return true;
    const int column = job.skinTangents ? 2 : (job.skinNormals ? 1 : 0);
    kKernels[row][column](job.boneMatrices, in, end, job.boneInfluences, job.outVertices);
    return true;
}

void SkinVerticesGeneric(const SkinJob& job)
{
    typedef void (*Kernel)(const SkinJob&);
    static const Kernel kKernels[3][3] = {
        {SkinGeneric1Pos, SkinGeneric1PosNormal, SkinGeneric1PosNormalTangent},
        {SkinGeneric2Pos, SkinGeneric2PosNormal, SkinGeneric2PosNormalTangent},
        {SkinGeneric4Pos, SkinGeneric4PosNormal, SkinGeneric4PosNormalTangent},
    };
    const int row = job.bonesPerVertex == 1 ? 0 : job.bonesPerVertex == 2 ? 1 : job.bonesPerVertex == 4 ? 2 : -1;
    if (row < 0)
        return;
    const int column = !job.skinNormals ? 0 : (job.skinTangents ? 2 : 1);
    kKernels[row][column](job);
}

void RunSkinJob(SkinJob& job)
{
    if (job.vertexCount <= 0)
        return;
    const size_t bytes = size_t(job.inStride) * size_t(job.vertexCount);
    if (job.boneCount == 0 && job.blendShapeCount == 0)
    {
        std::memcpy(job.outVertices, job.inVertices, bytes);
        return;
    }
    void* buffer = nullptr;
    const void* originalInput = job.inVertices;
    if (job.blendShapeCount > 0 && job.blendShapes)
    {
        buffer = VEXIL_MALLOC_ALIGNED(kMemSkinning, bytes, 16);
        ApplyBlendShapes(job, buffer);
        if (job.boneCount == 0)
        {
            std::memcpy(job.outVertices, buffer, bytes);
            VEXIL_FREE(kMemSkinning, buffer);
            return;
        }
        job.inVertices = buffer;
    }
    if (job.boneCount > 0 && !SkinVerticesNeon(job))
        SkinVerticesGeneric(job);
    else if (job.boneCount == 0)
        std::memcpy(job.outVertices, job.inVertices, bytes);
    job.inVertices = originalInput;
    if (buffer)
        VEXIL_FREE(kMemSkinning, buffer);
}

void* SkinJobFunc(void* job)
{
    RunSkinJob(*static_cast<SkinJob*>(job));
    return nullptr;
}
