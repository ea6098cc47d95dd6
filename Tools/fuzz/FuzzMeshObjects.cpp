// A stored Mesh read from untrusted bytes (the first byte picks a plain read or one that re-stores the mesh
// compressed at a level and reads that back), awakened, and its vertices run through a skin job.

#include <cstdint>
#include <vector>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Meshes/SkinJob.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeByteArray.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}

void Read(Mesh& mesh, SerializeByteArray& bytes)
{
    MemoryCacheReader reader(bytes);
    StreamReadTransfer transfer(0);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    mesh.TransferRead(transfer);
}

SerializeByteArray Write(Mesh& mesh)
{
    SerializeByteArray bytes;
    MemoryCacheWriter writer(bytes);
    StreamWriteTransfer transfer(0);
    transfer.GetCachedWriter().InitWrite(writer);
    mesh.TransferWrite(transfer);
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}

void Skin(Mesh& mesh, int bonesPerVertex)
{
    const VertexData& data = mesh.GetVertexData();
    const uint8_t* positions = data.GetChannelDataPtr(kShaderChannelVertex);
    if (!positions || data.GetChannel(kShaderChannelVertex).format != kChannelFormatFloat)
        return;
    const std::vector<BoneInfluence>& skin = mesh.GetSkin();
    int boneCount = 1;
    for (const BoneInfluence& b : skin)
        for (int k = 0; k < 4; ++k)
        {
            if (b.boneIndex[k] < 0 || b.boneIndex[k] >= 256)
                return; // the renderer refuses such skin before it makes a job
            boneCount = std::max(boneCount, b.boneIndex[k] + 1);
        }
    SkinJob job;
    InitSkinJob(job);
    job.bonesPerVertex = bonesPerVertex;
    job.boneInfluences = mesh.GetBoneInfluences(bonesPerVertex);
    job.boneCount = job.boneInfluences ? boneCount : 0;
    job.inVertices = positions;
    job.inStride = job.outStride = data.GetChannelStride(kShaderChannelVertex);
    job.vertexCount = int(data.GetVertexCount());
    AllocateSkinJobMemory(job);
    for (int i = 0; i < job.boneCount; ++i)
        job.boneMatrices[i] = Matrix4x4f::Identity();
    std::vector<uint8_t> out(size_t(job.inStride) * size_t(job.vertexCount) + 16);
    job.outVertices = out.data();
    // Positions only: the stride may hold other channels the job leaves alone.
    // A job reads whole strides: the block's 16 spare bytes cover what the last vertex's stride reaches past it.
    const uint8_t* end = data.GetDataPtr() + data.GetDataSize() + 16;
    if (positions + size_t(job.inStride) * size_t(job.vertexCount) <= end)
        RunSkinJob(job);
    FreeSkinJobMemory(job);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (SetLogOutputHook(&Quiet), true);
    (void)quiet;
    if (size < 1)
        return 0;
    const int mode = data[0];
    SerializeByteArray bytes(data + 1, data + size);
    Mesh mesh(kMemGeometry, kCreateObjectDefault);
    Read(mesh, bytes);
    if (mode & 3)
    {
        mesh.SetMeshCompression(mode & 3);
        SerializeByteArray stored = Write(mesh);
        Mesh compressed(kMemGeometry, kCreateObjectDefault);
        Read(compressed, stored);
        compressed.AwakeFromLoad(1);
        Skin(compressed, (mode >> 2) & 1 ? 2 : 4);
    }
    mesh.AwakeFromLoad(1);
    mesh.GetBoneBounds();
    std::vector<uint32_t> triangles;
    mesh.GetTriangles(triangles);
    Skin(mesh, 1 << ((mode >> 3) % 3));
    return 0;
}
