#pragma once

#include <cstdint>
#include <vector>

#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Math/Matrix4x4.h"

// The in-memory stream the kit cooks into and reads meshes from. Stores grow the buffer (by 4096 bytes for stores
// up to that size, else by twice the store); reads stop at the bytes written and then give 0, the position kept.
class MemoryStream : public PhysicsKit::Stream
{
public:
    MemoryStream() = default;
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    uint8_t ReadByte() override;
    uint16_t ReadWord() override;
    uint32_t ReadDword() override;
    float ReadFloat() override;
    double ReadDouble() override;
    void ReadBuffer(void* buffer, size_t size) override;
    PhysicsKit::Stream& StoreByte(uint8_t value) override;
    PhysicsKit::Stream& StoreWord(uint16_t value) override;
    PhysicsKit::Stream& StoreDword(uint32_t value) override;
    PhysicsKit::Stream& StoreFloat(float value) override;
    PhysicsKit::Stream& StoreDouble(double value) override;
    PhysicsKit::Stream& StoreBuffer(const void* buffer, size_t size) override;
    size_t GetRemaining() const override { return m_WritePosition - m_ReadPosition; }

    size_t GetCapacity() const { return m_Capacity; }
    size_t GetSize() const { return m_WritePosition; }
    const uint8_t* GetData() const { return m_Buffer; }
    void Rewind() { m_ReadPosition = 0; }

private:
    bool Read(void* out, size_t size);

    uint8_t* m_Buffer = nullptr;
    size_t m_ReadPosition = 0;
    size_t m_WritePosition = 0;
    size_t m_Capacity = 0;
};

// What cooking reads of a mesh: its positions, whether they are still readable, and its submeshes (indices with a
// topology: 0 triangles, 1 strip, other values lines, quads or points). The mesh's instance ID is the context of the
// errors.
struct CollisionMeshSource
{
    struct Submesh
    {
        std::vector<uint32_t> indices;
        int topology = 0;
    };
    std::vector<Vector3f> vertices;
    std::vector<Submesh> submeshes;
    bool readable = true;
    int instanceID = 0;
};

// Vertices (exactly equal positions merged) and triangle indices of a mesh; false with the reported error when the
// mesh is empty, not readable or not made of triangles, or has an index past its vertices.
// With remap, also the merged vertex of every source vertex.
bool ExtractCollisionData(const CollisionMeshSource& mesh, std::vector<Vector3f>& vertices,
                          std::vector<uint16_t>& indices, std::vector<uint32_t>* remap = nullptr);

// Cooks a mesh into the stream: the vertices moved by the matrix when flags is not 0, a lone triangle doubled, a
// convex hull of the points or a triangle mesh with 16-bit indices (flipped normals with flags bit 4).
bool CookMesh(const CollisionMeshSource& mesh, bool convex, const Matrix4x4f& matrix, int flags, MemoryStream& stream);
// The kit's mesh of that kind from a cooked stream (null when the stream holds none): a TriangleMesh or ConvexMesh.
void* CreateKitMeshFromStream(bool convex, MemoryStream& stream);
// Cooks into a temporary stream and creates the kit mesh; null when cooking fails.
void* CreateKitMeshFromMesh(const CollisionMeshSource& mesh, bool convex, const Matrix4x4f& matrix, int flags);
void ReleaseKitTriangleMesh(void* mesh);
void ReleaseKitConvexMesh(void* mesh);

class Mesh;
// The cooking source of a mesh asset: its positions (none when it is not readable) and every sub-mesh's indices.
CollisionMeshSource MakeCollisionMeshSource(const Mesh& mesh);
// Installs the meshes' collision services over the kit (the physics module's start-up), or removes them.
void InstallMeshCollisionServices();
void RemoveMeshCollisionServices();
