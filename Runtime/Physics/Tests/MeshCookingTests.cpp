#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"

#include <cstring>

#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Physics/MeshCooking.h"

using namespace physicstest;

namespace
{
// A square of two triangles in the y = 0 plane, 20 wide.
CollisionMeshSource Floor()
{
    CollisionMeshSource mesh;
    mesh.vertices = {Vector3f(-10, 0, -10), Vector3f(10, 0, -10), Vector3f(10, 0, 10), Vector3f(-10, 0, 10)};
    mesh.submeshes.resize(1);
    mesh.submeshes[0].indices = {0, 2, 1, 0, 3, 2};
    return mesh;
}

CollisionMeshSource Cube()
{
    CollisionMeshSource mesh;
    for (int i = 0; i < 8; ++i)
        mesh.vertices.push_back(Vector3f(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
    // An inner point the hull drops.
    mesh.vertices.push_back(Vector3f(0, 0, 0));
    mesh.submeshes.resize(1);
    mesh.submeshes[0].indices = {0, 1, 2};
    return mesh;
}

Matrix4x4f Identity()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

class Cooking : public PhysicsTest
{
};
} // namespace

TEST_F(Cooking, StreamGrowsByTheRuleAndReadsStopAtTheBytesWritten)
{
    MemoryStream stream;
    EXPECT_EQ(stream.GetCapacity(), 0u);
    std::vector<uint8_t> bytes(5000, 7);
    stream.StoreBuffer(bytes.data(), bytes.size());
    EXPECT_EQ(stream.GetCapacity(), 10000u);
    MemoryStream small;
    small.StoreDword(0x01020304u);
    EXPECT_EQ(small.GetCapacity(), 4096u);
    EXPECT_EQ(small.ReadDword(), 0x01020304u);
    // The capacity is far larger, but nothing more was written: no read, position kept.
    EXPECT_EQ(small.ReadDword(), 0u);
    EXPECT_EQ(small.ReadDouble(), 0.0);
    small.StoreWord(0x0506);
    EXPECT_EQ(small.ReadWord(), 0x0506);
    small.StoreFloat(1.5f).StoreDouble(2.5).StoreByte(9);
    EXPECT_EQ(small.ReadFloat(), 1.5f);
    EXPECT_EQ(small.ReadDouble(), 2.5);
    EXPECT_EQ(small.ReadByte(), 9);
}

TEST_F(Cooking, ExtractionMergesRefusesAndConvertsStrips)
{
    std::vector<Vector3f> vertices;
    std::vector<uint16_t> indices;
    struct Case
    {
        const char* what;
        CollisionMeshSource mesh;
        bool ok;
        const char* error;
    };
    CollisionMeshSource duplicate = Floor();
    duplicate.vertices.push_back(Vector3f(-10, 0, -10));
    duplicate.submeshes[0].indices.insert(duplicate.submeshes[0].indices.end(), {4, 1, 2});
    CollisionMeshSource lines = Floor();
    lines.submeshes.push_back({{0, 1}, 3});
    CollisionMeshSource hidden = Floor();
    hidden.readable = false;
    CollisionMeshSource pastEnd = Floor();
    pastEnd.submeshes[0].indices[4] = 4;
    CollisionMeshSource strip = Floor();
    strip.submeshes[0] = {{0, 1, 3, 2, 2, 2}, 1};
    std::vector<Case> cases = {
        {"equal positions merged", duplicate, true, nullptr},
        {"line submesh", lines, false, "Failed to extract collision data: non-triangle mesh."},
        {"not readable", hidden, false,
         "CollisionMeshData couldn't be created because the mesh has been marked as non-accessible"},
        {"index past the vertices", pastEnd, false, "Failed to extract collision data: non-triangle mesh."},
        {"strip", strip, true, nullptr},
        {"no vertices", CollisionMeshSource(), false, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ErrorCapture errors;
        EXPECT_EQ(ExtractCollisionData(c.mesh, vertices, indices), c.ok);
        EXPECT_EQ(errors.texts().size(), c.error != nullptr ? 1u : 0u);
        if (c.error != nullptr)
            EXPECT_EQ(errors.Count(c.error), 1u);
        if (c.ok)
            EXPECT_EQ(vertices.size(), 4u);
    }
    // The strip's windows: (0 1 3), then (1 3 2) turned to (3 1 2); the degenerate rest dropped.
    ExtractCollisionData(strip, vertices, indices);
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 3, 3, 1, 2}));
}

TEST_F(Cooking, LoneTriangleIsCookedTwiceAndTheMatrixMovesVertices)
{
    CollisionMeshSource triangle;
    triangle.vertices = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1)};
    triangle.submeshes.resize(1);
    triangle.submeshes[0].indices = {0, 1, 2};
    Matrix4x4f moved;
    moved.SetTranslate(Vector3f(0, 5, 0));
    MemoryStream stream;
    ASSERT_TRUE(CookMesh(triangle, false, moved, 1, stream));
    PhysicsKit::TriangleMesh* mesh = static_cast<PhysicsKit::TriangleMesh*>(CreateKitMeshFromStream(false, stream));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetTriangleCount(), 2u);
    EXPECT_EQ(mesh->GetVertexCount(), 3u);
    EXPECT_EQ(mesh->vertices[1], 5.0f);
    EXPECT_EQ(std::vector<int>(mesh->indices.begin(), mesh->indices.begin() + 3),
              std::vector<int>(mesh->indices.begin() + 3, mesh->indices.end()));
    ReleaseKitTriangleMesh(mesh);
    // flags 0: the matrix is not applied.
    MemoryStream plain;
    ASSERT_TRUE(CookMesh(triangle, false, moved, 0, plain));
    mesh = static_cast<PhysicsKit::TriangleMesh*>(CreateKitMeshFromStream(false, plain));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertices[1], 0.0f);
    ReleaseKitTriangleMesh(mesh);
}

TEST_F(Cooking, DamagedStreamsMakeNoMesh)
{
    MemoryStream good;
    ASSERT_TRUE(CookMesh(Floor(), false, Identity(), 0, good));
    const std::vector<uint8_t> bytes(good.GetData(), good.GetData() + good.GetSize());
    struct Case
    {
        const char* what;
        size_t offset; // the byte changed (or the length cut to, for cut)
        uint32_t value;
        bool cut;
    };
    const Case cases[] = {
        {"cut short", bytes.size() - 1, 0, true},
        {"vertex count huge", 12, 0xFFFFFFFFu, false},
        {"triangle count huge", 16 + 4 * 12, 0x7FFFFFFFu, false},
        {"index past the vertices", 16 + 4 * 12 + 4, 9, false},
        {"wrong tag", 0, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> damaged = bytes;
        if (c.cut)
            damaged.resize(c.offset);
        else if (c.what == std::string("index past the vertices"))
            damaged[c.offset] = (uint8_t)c.value;
        else
            std::memcpy(&damaged[c.offset], &c.value, 4);
        MemoryStream stream;
        stream.StoreBuffer(damaged.data(), damaged.size());
        EXPECT_EQ(CreateKitMeshFromStream(false, stream), nullptr);
    }
    MemoryStream convexFromTriangles;
    convexFromTriangles.StoreBuffer(bytes.data(), bytes.size());
    EXPECT_EQ(CreateKitMeshFromStream(true, convexFromTriangles), nullptr);
}

TEST_F(Cooking, BodiesRestOnTriangleMeshesAndConvexHullsFall)
{
    PhysicsKit::Scene* scene = GetMainPhysicsScene();
    PhysicsKit::TriangleMesh* floor =
        static_cast<PhysicsKit::TriangleMesh*>(CreateKitMeshFromMesh(Floor(), false, Identity(), 0));
    PhysicsKit::ConvexMesh* cube =
        static_cast<PhysicsKit::ConvexMesh*>(CreateKitMeshFromMesh(Cube(), true, Identity(), 0));
    ASSERT_NE(floor, nullptr);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetVertexCount(), 8u);

    PhysicsKit::Pose origin;
    PhysicsKit::Actor* ground = scene->CreateActor(nullptr, origin);
    PhysicsKit::ShapeDesc floorShape;
    floorShape.type = PhysicsKit::kShapeTriangleMesh;
    floorShape.triangleMesh = floor;
    ASSERT_NE(ground->CreateShape(floorShape), nullptr);
    // Shared: the creator lets go, the shape keeps it.
    ReleaseKitTriangleMesh(floor);

    PhysicsKit::BodyDesc body;
    PhysicsKit::Pose high;
    high.position = Vector3f(0, 3, 0);
    PhysicsKit::Actor* box = scene->CreateActor(&body, high);
    PhysicsKit::ShapeDesc cubeShape;
    cubeShape.type = PhysicsKit::kShapeConvexMesh;
    cubeShape.convexMesh = cube;
    ASSERT_NE(box->CreateShape(cubeShape), nullptr);
    ReleaseKitConvexMesh(cube);
    for (int i = 0; i < 150; ++i)
        scene->Simulate(0.02f);
    EXPECT_NEAR(box->GetGlobalPose().position.y, 0.5f, 0.05f);
    PhysicsKit::RaycastHit hit;
    ASSERT_TRUE(scene->RaycastClosest(Vector3f(5, 5, 5), Vector3f(0, -1, 0), 10, ~0u, hit));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    scene->ReleaseActor(box);
    scene->ReleaseActor(ground);
}

TEST_F(Cooking, MeshesCookTheirShapesOnceUntilTheirGeometryChanges)
{
    ASSERT_NE(GetMeshCollisionServices(), nullptr); // the physics module is installed
    Mesh* mesh = CreateObjectFromCode<Mesh>(kMemGeometry);
    mesh->Reset();
    mesh->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
    const CollisionMeshSource floor = Floor();
    mesh->SetVertices(floor.vertices.data(), floor.vertices.size());
    mesh->SetSubMeshCount(1);
    mesh->SetIndices(floor.submeshes[0].indices.data(), floor.submeshes[0].indices.size(), 0, kPrimitiveTriangles);

    auto* triangles = static_cast<PhysicsKit::TriangleMesh*>(mesh->GetCollisionTriangleMesh());
    ASSERT_NE(triangles, nullptr);
    EXPECT_EQ(triangles->GetTriangleCount(), 2u);
    EXPECT_EQ(mesh->GetCollisionTriangleMesh(), triangles); // cached

    // Moved vertices: the next request cooks the new geometry.
    std::vector<Vector3f> raised = floor.vertices;
    for (Vector3f& v : raised)
        v.y = 3.0f;
    mesh->SetVertices(raised.data(), raised.size());
    EXPECT_TRUE(mesh->IsCollisionStale());
    triangles = static_cast<PhysicsKit::TriangleMesh*>(mesh->GetCollisionTriangleMesh());
    ASSERT_NE(triangles, nullptr);
    EXPECT_EQ(triangles->vertices[1], 3.0f);

    // A mesh scripts may not read cooks nothing.
    Mesh* locked = CreateObjectFromCode<Mesh>(kMemGeometry);
    locked->Reset();
    locked->SetVertices(floor.vertices.data(), floor.vertices.size());
    locked->SetIsReadable(false);
    {
        ErrorCapture errors;
        EXPECT_EQ(locked->GetCollisionTriangleMesh(), nullptr);
    }
    DeleteObjectNow(locked);
    DeleteObjectNow(mesh); // releases its shapes (checked by the instrumented build)
}

TEST_F(Cooking, AThreadedLoadTurnsTheCookedStreamsIntoShapes)
{
    Mesh* mesh = CreateObjectFromCode<Mesh>(kMemGeometry);
    mesh->Reset();
    const CollisionMeshSource cube = Cube();
    mesh->SetVertices(cube.vertices.data(), cube.vertices.size());
    mesh->SetSubMeshCount(1);
    mesh->SetIndices(cube.submeshes[0].indices.data(), cube.submeshes[0].indices.size(), 0, kPrimitiveTriangles);
    mesh->SetMeshUsageFlags(2 | 4);
    mesh->ThreadAwake();
    mesh->Awake(kDidLoadFromDiskThreaded);
    EXPECT_FALSE(mesh->IsCollisionStale());
    auto* hull = static_cast<PhysicsKit::ConvexMesh*>(mesh->GetCollisionConvexMesh());
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->GetVertexCount(), 8u);
    ASSERT_NE(mesh->GetCollisionTriangleMesh(), nullptr);
    DeleteObjectNow(mesh);
}
