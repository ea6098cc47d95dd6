#pragma once

#include "Runtime/Meshes/PackedBitVector.h"

// A mesh's geometry quantized into packed bit vectors (the stored form of meshes with a compression level).
struct CompressedMesh
{
    PackedFloatVector m_Vertices;  // x, y, z per vertex
    PackedFloatVector m_UV;        // TexCoord0 pairs, then TexCoord1 pairs when present
    PackedFloatVector m_BindPoses; // 16 per matrix (read when present, never written)
    PackedFloatVector m_Normals;   // x, y per vertex
    PackedFloatVector m_Tangents;  // x, y per vertex
    PackedIntVector m_Weights;     // in units of 1/31
    PackedIntVector m_NormalSigns; // z > 0 per vertex
    PackedIntVector m_TangentSigns; // z > 0, w > 0 per vertex
    PackedIntVector m_BoneIndices;
    PackedIntVector m_Triangles;
    PackedIntVector m_Colors;

    static const char* GetTypeString() { return "CompressedMesh"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Vertices, "m_Vertices");
        transfer.Transfer(m_UV, "m_UV");
        transfer.Transfer(m_BindPoses, "m_BindPoses");
        transfer.Transfer(m_Normals, "m_Normals");
        transfer.Transfer(m_Tangents, "m_Tangents");
        transfer.Transfer(m_Weights, "m_Weights");
        transfer.Transfer(m_NormalSigns, "m_NormalSigns");
        transfer.Transfer(m_TangentSigns, "m_TangentSigns");
        transfer.Transfer(m_BoneIndices, "m_BoneIndices");
        transfer.Transfer(m_Triangles, "m_Triangles");
        transfer.Transfer(m_Colors, "m_Colors");
    }
};
