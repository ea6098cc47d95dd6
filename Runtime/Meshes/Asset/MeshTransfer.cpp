// The stored form of meshes: raw geometry, or its quantized copy when the mesh has a compression level.
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Meshes/Asset/MeshCompression.h"
#include "Runtime/Serialize/SerializeGeometryTraits.h"
#include "Runtime/Serialize/SerializeTransfer.h"

template<class TransferFunction> void Mesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(8);
    transfer.Transfer(m_SubMeshes, "m_SubMeshes");
    transfer.Transfer(m_Shapes, "m_Shapes");
    transfer.Transfer(m_BindPose, "m_BindPose");
    transfer.Transfer(m_BoneNameHashes, "m_BoneNameHashes");
    transfer.Transfer(m_RootBoneNameHash, "m_RootBoneNameHash");
    transfer.Transfer(m_MeshCompression, "m_MeshCompression");
    transfer.Transfer(m_StreamCompression, "m_StreamCompression");
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_KeepVertices, "m_KeepVertices");
    transfer.Transfer(m_KeepIndices, "m_KeepIndices");
    transfer.Align();

    // Duplication (the owner-link skip flag) always copies the raw geometry.
    const bool raw = m_MeshCompression == 0 || (transfer.GetFlags() & kSkipOwnerLink) != 0;
    CompressedMesh compressed;
    if (raw)
    {
        transfer.Transfer(m_IndexBuffer, "m_IndexBuffer");
        transfer.Align();
        transfer.Transfer(m_Skin, "m_Skin");
        transfer.Transfer(m_VertexData, "m_VertexData");
    }
    else
    {
        std::vector<uint8_t> indexBuffer;
        std::vector<BoneInfluence> skin;
        VertexData vertexData;
        transfer.Transfer(indexBuffer, "m_IndexBuffer");
        transfer.Align();
        transfer.Transfer(skin, "m_Skin");
        transfer.Transfer(vertexData, "m_VertexData");
        if constexpr (TransferFunction::IsWriting())
            EncodeCompressedMesh(compressed, *this, m_MeshCompression);
    }
    transfer.Align();
    transfer.Transfer(compressed, "m_CompressedMesh");
    transfer.Transfer(m_LocalAABB, "m_LocalAABB");
    transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags");

    if constexpr (TransferFunction::IsReading())
    {
        DropSkinCaches();
        m_VerticesDirty = m_IndicesDirty = true;
        const char* reason = nullptr;
        if (transfer.HasFailed())
            DropGeometryAfterBadRead("its stored data is cut short");
        else if (!raw && !DecodeCompressedMesh(compressed, *this, reason))
            DropGeometryAfterBadRead(reason);
        else if (!ValidateStoredGeometry(reason))
            DropGeometryAfterBadRead(reason);
    }
}

IMPLEMENT_OBJECT_SERIALIZE(Mesh)
INSTANTIATE_TEMPLATE_TRANSFER(Mesh)
