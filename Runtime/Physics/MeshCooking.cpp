#include "Runtime/Physics/MeshCooking.h"

#include <cstring>
#include <map>
#include <tuple>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const MemoryLabel kStreamLabel = kMemIO;
const size_t kStreamGrowth = 4096;
} // namespace

MemoryStream::~MemoryStream()
{
    if (m_Buffer != nullptr)
        VEXIL_FREE(kStreamLabel, m_Buffer);
}

bool MemoryStream::Read(void* out, size_t size)
{
    // Bounded by what was written, not by the capacity: the bytes past the end were never stored.
    if (size > m_WritePosition - m_ReadPosition)
        return false;
    if (size > 0)
        std::memcpy(out, m_Buffer + m_ReadPosition, size);
    m_ReadPosition += size;
    return true;
}

uint8_t MemoryStream::ReadByte()
{
    uint8_t value = 0;
    return Read(&value, sizeof(value)) ? value : 0;
}
uint16_t MemoryStream::ReadWord()
{
    uint16_t value = 0;
    return Read(&value, sizeof(value)) ? value : 0;
}
uint32_t MemoryStream::ReadDword()
{
    uint32_t value = 0;
    return Read(&value, sizeof(value)) ? value : 0;
}
float MemoryStream::ReadFloat()
{
    float value = 0;
    return Read(&value, sizeof(value)) ? value : 0.0f;
}
double MemoryStream::ReadDouble()
{
    double value = 0;
    return Read(&value, sizeof(value)) ? value : 0.0;
}
void MemoryStream::ReadBuffer(void* buffer, size_t size)
{
    Read(buffer, size);
}

PhysicsKit::Stream& MemoryStream::StoreBuffer(const void* buffer, size_t size)
{
    if (m_WritePosition + size >= m_Capacity)
    {
        const size_t capacity = m_Capacity + (size <= kStreamGrowth ? kStreamGrowth : 2 * size);
        uint8_t* grown = static_cast<uint8_t*>(VEXIL_MALLOC_ALIGNED(kStreamLabel, capacity, 16));
        if (m_WritePosition > 0)
            std::memcpy(grown, m_Buffer, m_WritePosition);
        if (m_Buffer != nullptr)
            VEXIL_FREE(kStreamLabel, m_Buffer);
        m_Buffer = grown;
        m_Capacity = capacity;
    }
    if (size > 0)
        std::memcpy(m_Buffer + m_WritePosition, buffer, size);
    m_WritePosition += size;
    return *this;
}
PhysicsKit::Stream& MemoryStream::StoreByte(uint8_t value)
{
    return StoreBuffer(&value, sizeof(value));
}
PhysicsKit::Stream& MemoryStream::StoreWord(uint16_t value)
{
    return StoreBuffer(&value, sizeof(value));
}
PhysicsKit::Stream& MemoryStream::StoreDword(uint32_t value)
{
    return StoreBuffer(&value, sizeof(value));
}
PhysicsKit::Stream& MemoryStream::StoreFloat(float value)
{
    return StoreBuffer(&value, sizeof(value));
}
PhysicsKit::Stream& MemoryStream::StoreDouble(double value)
{
    return StoreBuffer(&value, sizeof(value));
}

bool ExtractCollisionData(const CollisionMeshSource& mesh, std::vector<Vector3f>& vertices,
                          std::vector<uint16_t>& indices, std::vector<uint32_t>* remapOut)
{
    vertices.clear();
    indices.clear();
    if (mesh.vertices.empty())
        return false;
    if (!mesh.readable)
    {
        ErrorStringObject("CollisionMeshData couldn't be created because the mesh has been marked as non-accessible",
                          mesh.instanceID);
        return false;
    }
    std::vector<uint32_t> triangles;
    for (const CollisionMeshSource::Submesh& submesh : mesh.submeshes)
    {
        if (submesh.topology == 0)
        {
            triangles.insert(triangles.end(), submesh.indices.begin(),
                             submesh.indices.begin() + submesh.indices.size() / 3 * 3);
        }
        else if (submesh.topology == 1)
        {
            // A strip: every window of three, alternating the winding, without the degenerate ones.
            for (size_t i = 0; i + 2 < submesh.indices.size(); ++i)
            {
                uint32_t a = submesh.indices[i], b = submesh.indices[i + 1];
                const uint32_t c = submesh.indices[i + 2];
                if (a == b || b == c || a == c)
                    continue;
                if (i & 1)
                    std::swap(a, b);
                triangles.insert(triangles.end(), {a, b, c});
            }
        }
        else
        {
            ErrorStringObject("Failed to extract collision data: non-triangle mesh.", mesh.instanceID);
            return false;
        }
    }
    // Exactly equal positions become one vertex.
    std::map<std::tuple<float, float, float>, uint32_t> merged;
    std::vector<uint32_t> remap(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
    {
        const Vector3f& v = mesh.vertices[i];
        auto found = merged.emplace(std::make_tuple(v.x, v.y, v.z), (uint32_t)vertices.size());
        if (found.second)
            vertices.push_back(v);
        remap[i] = found.first->second;
    }
    if (vertices.size() > 65536)
    {
        ErrorStringObject("Failed to extract collision data: too many vertices.", mesh.instanceID);
        vertices.clear();
        return false;
    }
    indices.reserve(triangles.size());
    for (uint32_t index : triangles)
    {
        // An index past the vertices is refused like a mesh that is not made of triangles.
        if (index >= remap.size())
        {
            ErrorStringObject("Failed to extract collision data: non-triangle mesh.", mesh.instanceID);
            vertices.clear();
            indices.clear();
            return false;
        }
        indices.push_back((uint16_t)remap[index]);
    }
    if (remapOut != nullptr)
        *remapOut = remap;
    return true;
}

bool CookMesh(const CollisionMeshSource& mesh, bool convex, const Matrix4x4f& matrix, int flags, MemoryStream& stream)
{
    std::vector<Vector3f> vertices;
    std::vector<uint16_t> indices;
    if (!ExtractCollisionData(mesh, vertices, indices))
        return false;
    if (flags != 0)
        for (Vector3f& v : vertices)
            v = matrix.MultiplyPoint3(v);
    if (indices.size() == 3)
        indices.insert(indices.end(), {indices[0], indices[1], indices[2]});
    if (convex)
    {
        PhysicsKit::ConvexMeshDesc desc;
        desc.vertexCount = (uint32_t)vertices.size();
        desc.pointStride = sizeof(Vector3f);
        desc.points = vertices.data();
        desc.flags = PhysicsKit::kConvexComputeHull;
        return PhysicsKit::CookConvexMesh(desc, stream);
    }
    PhysicsKit::TriangleMeshDesc desc;
    desc.vertexCount = (uint32_t)vertices.size();
    desc.triangleCount = (uint32_t)(indices.size() / 3);
    desc.pointStride = sizeof(Vector3f);
    desc.triangleStride = 3 * sizeof(uint16_t);
    desc.points = vertices.data();
    desc.triangles = indices.data();
    desc.flags = PhysicsKit::kMesh16BitIndices | ((flags & 4) ? PhysicsKit::kMeshFlipNormals : 0);
    return PhysicsKit::CookTriangleMesh(desc, stream);
}

void* CreateKitMeshFromStream(bool convex, MemoryStream& stream)
{
    if (convex)
        return PhysicsKit::CreateConvexMesh(stream);
    return PhysicsKit::CreateTriangleMesh(stream);
}

void* CreateKitMeshFromMesh(const CollisionMeshSource& mesh, bool convex, const Matrix4x4f& matrix, int flags)
{
    MemoryStream stream;
    if (!CookMesh(mesh, convex, matrix, flags, stream))
        return nullptr;
    return CreateKitMeshFromStream(convex, stream);
}

void ReleaseKitTriangleMesh(void* mesh)
{
    PhysicsKit::ReleaseTriangleMesh(static_cast<PhysicsKit::TriangleMesh*>(mesh));
}

void ReleaseKitConvexMesh(void* mesh)
{
    PhysicsKit::ReleaseConvexMesh(static_cast<PhysicsKit::ConvexMesh*>(mesh));
}

CollisionMeshSource MakeCollisionMeshSource(const Mesh& mesh)
{
    CollisionMeshSource source;
    source.instanceID = mesh.GetInstanceID();
    source.readable = mesh.CanAccess();
    if (!source.readable)
        return source;
    source.vertices.resize(size_t(mesh.GetVertexCount()));
    if (!source.vertices.empty())
        mesh.ExtractVertices(source.vertices.data());
    source.submeshes.resize(size_t(mesh.GetSubMeshCount()));
    for (int i = 0; i < mesh.GetSubMeshCount(); ++i)
    {
        mesh.GetIndices(source.submeshes[size_t(i)].indices, i);
        source.submeshes[size_t(i)].topology = mesh.GetSubMesh(i).topology;
    }
    return source;
}

namespace
{
void* CollisionShapeOfMesh(Mesh& mesh, bool convex)
{
    return CreateKitMeshFromMesh(MakeCollisionMeshSource(mesh), convex, Matrix4x4f::Identity(), 0);
}

void* CollisionStreamOfMesh(Mesh& mesh, bool convex)
{
    MemoryStream* stream = VEXIL_NEW(MemoryStream, kMemPhysics)();
    if (!CookMesh(MakeCollisionMeshSource(mesh), convex, Matrix4x4f::Identity(), 0, *stream))
    {
        VEXIL_DELETE(stream, kMemPhysics);
        return nullptr;
    }
    return stream;
}

void* CollisionShapeOfStream(bool convex, void* stream)
{
    if (stream == nullptr)
        return nullptr;
    MemoryStream& cooked = *static_cast<MemoryStream*>(stream);
    cooked.Rewind();
    return CreateKitMeshFromStream(convex, cooked);
}

void DeleteCollisionStream(void* stream)
{
    if (stream != nullptr)
        VEXIL_DELETE(static_cast<MemoryStream*>(stream), kMemPhysics);
}
} // namespace

void InstallMeshCollisionServices()
{
    const MeshCollisionServices services = {&CollisionShapeOfMesh,  &CollisionStreamOfMesh, &CollisionShapeOfStream,
                                            &DeleteCollisionStream, &ReleaseKitTriangleMesh, &ReleaseKitConvexMesh};
    SetMeshCollisionServices(&services);
}

void RemoveMeshCollisionServices()
{
    SetMeshCollisionServices(nullptr);
}
