#include <algorithm>
#include <cstring>

#include <LinearMath/btConvexHullComputer.h>

#include "Platform/PhysicsKit/KitInternal.h"
#include "Runtime/Allocator/MemoryManager.h"

namespace PhysicsKit
{
namespace
{
// Stream tags ("VXTM", "VXCM") and the format version.
const uint32_t kTriangleTag = 0x4D545856u;
const uint32_t kConvexTag = 0x4D435856u;
const uint32_t kVersion = 1;

void StorePoints(Stream& stream, const void* points, uint32_t count, uint32_t stride)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(points);
    for (uint32_t i = 0; i < count; ++i)
    {
        float p[3];
        std::memcpy(p, bytes + (size_t)i * stride, sizeof(p));
        stream.StoreFloat(p[0]).StoreFloat(p[1]).StoreFloat(p[2]);
    }
}

// Finite and within a range the kit's arithmetic (hulls, trees) handles.
bool FinitePoints(const std::vector<float>& values)
{
    for (float v : values)
        if (!std::isfinite(v) || std::fabs(v) > 1e15f)
            return false;
    return true;
}

std::vector<float> GatherPoints(const void* points, uint32_t count, uint32_t stride)
{
    std::vector<float> out;
    out.reserve((size_t)count * 3);
    const uint8_t* bytes = static_cast<const uint8_t*>(points);
    for (uint32_t i = 0; i < count; ++i)
    {
        float p[3];
        std::memcpy(p, bytes + (size_t)i * stride, sizeof(p));
        out.insert(out.end(), p, p + 3);
    }
    return out;
}
} // namespace

bool CookTriangleMesh(const TriangleMeshDesc& desc, Stream& stream)
{
    if (desc.vertexCount == 0 || desc.triangleCount == 0 || desc.points == nullptr || desc.triangles == nullptr ||
        desc.pointStride < 12 || (desc.flags & kMesh16BitIndices) == 0 || desc.triangleStride < 6 ||
        desc.vertexCount > 65536)
        return false;
    if (!FinitePoints(GatherPoints(desc.points, desc.vertexCount, desc.pointStride)))
        return false;
    const uint8_t* triangles = static_cast<const uint8_t*>(desc.triangles);
    for (uint32_t t = 0; t < desc.triangleCount; ++t)
        for (int k = 0; k < 3; ++k)
        {
            uint16_t index;
            std::memcpy(&index, triangles + (size_t)t * desc.triangleStride + k * 2, 2);
            if (index >= desc.vertexCount)
                return false;
        }
    stream.StoreDword(kTriangleTag).StoreDword(kVersion).StoreDword(desc.flags & kMeshFlipNormals);
    stream.StoreDword(desc.vertexCount);
    StorePoints(stream, desc.points, desc.vertexCount, desc.pointStride);
    stream.StoreDword(desc.triangleCount);
    for (uint32_t t = 0; t < desc.triangleCount; ++t)
        for (int k = 0; k < 3; ++k)
        {
            uint16_t index;
            std::memcpy(&index, triangles + (size_t)t * desc.triangleStride + k * 2, 2);
            stream.StoreWord(index);
        }
    return true;
}

bool CookConvexMesh(const ConvexMeshDesc& desc, Stream& stream)
{
    if (desc.vertexCount == 0 || desc.points == nullptr || desc.pointStride < 12)
        return false;
    const std::vector<float> input = GatherPoints(desc.points, desc.vertexCount, desc.pointStride);
    if (!FinitePoints(input))
        return false;
    std::vector<float> points;
    if (desc.flags & kConvexComputeHull)
    {
        btConvexHullComputer hull;
        if (hull.compute(input.data(), 3 * sizeof(float), (int)desc.vertexCount, 0, 0) < 0 ||
            hull.vertices.size() == 0)
            return false;
        for (int i = 0; i < hull.vertices.size(); ++i)
        {
            points.push_back(hull.vertices[i].x());
            points.push_back(hull.vertices[i].y());
            points.push_back(hull.vertices[i].z());
        }
    }
    else
    {
        points = input;
    }
    const uint32_t count = (uint32_t)points.size() / 3;
    if (count > kMaxHullVertices || !FinitePoints(points))
        return false;
    stream.StoreDword(kConvexTag).StoreDword(kVersion).StoreDword(count);
    StorePoints(stream, points.data(), count, 12);
    return true;
}

TriangleMesh* CreateTriangleMesh(Stream& stream)
{
    if (stream.GetRemaining() < 16 || stream.ReadDword() != kTriangleTag || stream.ReadDword() != kVersion)
        return nullptr;
    const uint32_t flags = stream.ReadDword();
    const uint32_t vertexCount = stream.ReadDword();
    if (vertexCount == 0 || vertexCount > 65536 || (uint64_t)vertexCount * 12 + 4 > stream.GetRemaining())
        return nullptr;
    std::vector<float> vertices((size_t)vertexCount * 3);
    stream.ReadBuffer(vertices.data(), vertices.size() * sizeof(float));
    const uint32_t triangleCount = stream.ReadDword();
    if (triangleCount == 0 || (uint64_t)triangleCount * 6 > stream.GetRemaining() || !FinitePoints(vertices))
        return nullptr;
    std::vector<int> indices((size_t)triangleCount * 3);
    for (int& index : indices)
    {
        index = stream.ReadWord();
        // An index past the vertices is refused like a mesh that is not made of triangles.
        if ((uint32_t)index >= vertexCount)
            return nullptr;
    }
    TriangleMesh* mesh = VEXIL_NEW(TriangleMesh, kMemPhysics)();
    mesh->vertices.swap(vertices);
    mesh->indices.swap(indices);
    mesh->flipped = (flags & kMeshFlipNormals) != 0;
    if (mesh->flipped)
        for (size_t t = 0; t < mesh->indices.size(); t += 3)
            std::swap(mesh->indices[t + 1], mesh->indices[t + 2]);
    mesh->impl = VEXIL_NEW(TriangleMesh::Impl, kMemPhysics)();
    btIndexedMesh part;
    part.m_numTriangles = (int)triangleCount;
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = (int)vertexCount;
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
    part.m_vertexStride = 3 * sizeof(float);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    mesh->impl->array.addIndexedMesh(part, PHY_INTEGER);
    mesh->impl->tree = new btBvhTriangleMeshShape(&mesh->impl->array, true);
    return mesh;
}

ConvexMesh* CreateConvexMesh(Stream& stream)
{
    if (stream.GetRemaining() < 12 || stream.ReadDword() != kConvexTag || stream.ReadDword() != kVersion)
        return nullptr;
    const uint32_t count = stream.ReadDword();
    if (count == 0 || count > kMaxHullVertices || (uint64_t)count * 12 > stream.GetRemaining())
        return nullptr;
    std::vector<float> vertices((size_t)count * 3);
    stream.ReadBuffer(vertices.data(), vertices.size() * sizeof(float));
    if (!FinitePoints(vertices))
        return nullptr;
    ConvexMesh* mesh = VEXIL_NEW(ConvexMesh, kMemPhysics)();
    mesh->vertices.swap(vertices);
    return mesh;
}

void ReleaseTriangleMesh(TriangleMesh* mesh)
{
    if (mesh == nullptr || --mesh->references > 0)
        return;
    if (mesh->impl != nullptr)
    {
        delete mesh->impl->tree;
        VEXIL_DELETE(mesh->impl, kMemPhysics);
    }
    VEXIL_DELETE(mesh, kMemPhysics);
}

void ReleaseConvexMesh(ConvexMesh* mesh)
{
    if (mesh == nullptr || --mesh->references > 0)
        return;
    VEXIL_DELETE(mesh, kMemPhysics);
}
} // namespace PhysicsKit
