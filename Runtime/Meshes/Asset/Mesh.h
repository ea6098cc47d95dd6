#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Meshes/VertexData.h"

class VBO;

// One index range of a mesh, drawn with one material.
struct SubMesh
{
    uint32_t firstByte = 0;  // of its first index in the index buffer
    uint32_t indexCount = 0;
    int topology = 0;        // the device's primitive codes: 0 triangles, 1 strip, 2 quads, 3 lines ...
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    AABB localAABB;
};

// Vertex channels (each optional but the positions), 16-bit indices and the sub-meshes over them. The device-side
// copy is one shared vertex buffer, made when a draw first asks for it.
class Mesh
{
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Replacing the positions drops channels of another length.
    void SetVertices(const std::vector<Vector3f>& positions);
    void SetNormals(const std::vector<Vector3f>& normals);
    void SetColors(const std::vector<ColorRGBA32>& colors);
    void SetUV(int set, const std::vector<Vector2f>& uv);
    void SetTangents(const std::vector<Vector4f>& tangents);
    // Appends a sub-mesh over the indices (their first vertex, count and bounds are computed).
    void AddSubMesh(const std::vector<uint16_t>& indices, int topology);
    void ClearSubMeshes();

    int GetVertexCount() const { return (int)m_Positions.size(); }
    int GetSubMeshCount() const { return (int)m_SubMeshes.size(); }
    const SubMesh& GetSubMesh(int index) const { return m_SubMeshes[(size_t)index]; }
    // The channels the mesh has (bit per ShaderChannel).
    uint32_t GetAvailableChannels() const;
    AABB GetLocalAABB() const;

    // The vertex buffer holding at least the channels of the mask (0 counts as position only) that the mesh has;
    // refilled when channels are missing or the device lost its data. Null for a mesh without vertices.
    VBO* GetSharedVBO(uint32_t channelMask);

private:
    void DestroyVBO();
    void Changed() { m_Dirty = true; }

    std::vector<Vector3f> m_Positions;
    std::vector<Vector3f> m_Normals;
    std::vector<ColorRGBA32> m_Colors;
    std::vector<Vector2f> m_UV[2];
    std::vector<Vector4f> m_Tangents;
    std::vector<uint16_t> m_Indices;
    std::vector<SubMesh> m_SubMeshes;
    VBO* m_VBO = nullptr;
    uint32_t m_VBOChannels = 0;
    bool m_Dirty = true;
};
