#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"

#include "Runtime/BaseClasses/RootMotionRecord.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Meshes/Renderers/MeshFilter.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/MeshCooking.h"

using namespace physicstest;

namespace
{
class MeshColliders : public PhysicsTest
{
protected:
    void TearDown() override
    {
        PhysicsTest::TearDown();
        for (int id : m_Meshes)
            if (Object* mesh = FindLoadedObject(id))
                DeleteObjectNow(mesh);
        m_Meshes.clear();
    }

    // A square floor of two triangles in the y = 0 plane, `half` from the centre to each side; with `lift` its
    // vertices sit that high.
    Mesh* FloorMesh(float half = 10.0f, float lift = 0.0f)
    {
        Mesh* mesh = CreateObjectFromCode<Mesh>(kMemGeometry);
        mesh->Reset();
        mesh->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
        const Vector3f vertices[] = {Vector3f(-half, lift, -half), Vector3f(half, lift, -half),
                                     Vector3f(half, lift, half), Vector3f(-half, lift, half)};
        const uint32_t indices[] = {0, 2, 1, 0, 3, 2};
        mesh->SetVertices(vertices, 4);
        mesh->SetSubMeshCount(1);
        mesh->SetIndices(indices, 6, 0, kPrimitiveTriangles);
        mesh->RecalculateBounds();
        m_Meshes.push_back(mesh->GetInstanceID());
        return mesh;
    }
    Mesh* CubeMesh()
    {
        Mesh* mesh = CreateObjectFromCode<Mesh>(kMemGeometry);
        mesh->Reset();
        mesh->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
        Vector3f vertices[8];
        for (int i = 0; i < 8; ++i)
            vertices[i] = Vector3f(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
        const uint32_t indices[] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                    2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
        mesh->SetVertices(vertices, 8);
        mesh->SetSubMeshCount(1);
        mesh->SetIndices(indices, 36, 0, kPrimitiveTriangles);
        m_Meshes.push_back(mesh->GetInstanceID());
        return mesh;
    }
    Mesh* EmptyMesh()
    {
        Mesh* mesh = CreateObjectFromCode<Mesh>(kMemGeometry);
        mesh->Reset();
        mesh->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
        m_Meshes.push_back(mesh->GetInstanceID());
        return mesh;
    }
    GameObject* MeshFloor(Mesh* mesh, const Vector3f& position = Vector3f(0, 0, 0))
    {
        GameObject* go = Make("MeshFloor", {}, position);
        AddComponentByName(*go, "MeshCollider");
        go->GetComponent<MeshCollider>().SetSharedMesh(mesh ? mesh->GetInstanceID() : 0);
        return go;
    }

    std::vector<int> m_Meshes;
};

MeshCollider& MeshOf(GameObject* go)
{
    return go->GetComponent<MeshCollider>();
}
} // namespace

TEST_F(MeshColliders, UnscaledCollidersShareTheMeshesKitMeshAndScaledOnesCookTheirOwn)
{
    Mesh* mesh = FloorMesh();
    GameObject* a = MeshFloor(mesh);
    GameObject* b = MeshFloor(mesh, Vector3f(30, 0, 0));
    ASSERT_NE(MeshOf(a).GetShape(), nullptr);
    EXPECT_TRUE(MeshOf(a).UsesSharedKitMesh());
    EXPECT_EQ(MeshOf(a).GetKitMesh(), mesh->GetCollisionTriangleMesh());
    EXPECT_EQ(MeshOf(b).GetKitMesh(), MeshOf(a).GetKitMesh());
    auto* shared = static_cast<PhysicsKit::TriangleMesh*>(MeshOf(a).GetKitMesh());
    EXPECT_EQ(shared->references, 3); // the mesh and two shapes

    // Destroying one leaves the shared kit mesh to the other.
    DestroyObjectImmediate(b);
    EXPECT_EQ(shared->references, 2);
    EXPECT_EQ(mesh->GetCollisionTriangleMesh(), shared);

    // Scale 2: a private kit mesh with the scale built in; a body dropped on it rests on the scaled surface.
    a->GetTransform().SetLocalScale(Vector3f(2, 2, 2));
    ASSERT_NE(MeshOf(a).GetShape(), nullptr);
    EXPECT_FALSE(MeshOf(a).UsesSharedKitMesh());
    auto* own = static_cast<PhysicsKit::TriangleMesh*>(MeshOf(a).GetKitMesh());
    ASSERT_NE(own, shared);
    EXPECT_EQ(own->vertices[3], 20.0f); // x of the second corner
    EXPECT_EQ(shared->references, 1);
    PhysicsKit::RaycastHit hit;
    ASSERT_TRUE(GetMainPhysicsScene()->RaycastClosest(Vector3f(15, 5, 15), Vector3f(0, -1, 0), 10, ~0u, hit));
    EXPECT_EQ(hit.shape, MeshOf(a).GetShape());

    // Back to scale 1: shared again.
    a->GetTransform().SetLocalScale(Vector3f(1, 1, 1));
    EXPECT_TRUE(MeshOf(a).UsesSharedKitMesh());
    EXPECT_EQ(MeshOf(a).GetKitMesh(), shared);
    EXPECT_FALSE(GetMainPhysicsScene()->RaycastClosest(Vector3f(15, 5, 15), Vector3f(0, -1, 0), 10, ~0u, hit));

    // A ball falls onto the mesh and rests on it.
    GameObject* ball = Make("Ball", {"Rigidbody", "SphereCollider"}, Vector3f(0, 3, 0));
    Step(150);
    EXPECT_NEAR(ball->GetTransform().GetPosition().y, 0.5f, 0.03f);
}

TEST_F(MeshColliders, EmptyDeletedAndChangedMeshes)
{
    // No mesh, or a mesh without vertices or primitives: no shape and no error.
    {
        ErrorCapture errors;
        GameObject* none = MeshFloor(nullptr);
        EXPECT_EQ(MeshOf(none).GetShape(), nullptr);
        GameObject* empty = MeshFloor(EmptyMesh());
        EXPECT_EQ(MeshOf(empty).GetShape(), nullptr);
        Mesh* noIndices = EmptyMesh();
        const Vector3f points[] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1)};
        noIndices->SetVertices(points, 3);
        GameObject* pointsOnly = MeshFloor(noIndices);
        EXPECT_EQ(MeshOf(pointsOnly).GetShape(), nullptr);
        EXPECT_TRUE(errors.texts().empty());
    }

    // Editing the vertices does not rebuild; deleting the mesh drops the shape; another mesh builds it again.
    Mesh* mesh = FloorMesh();
    GameObject* floor = MeshFloor(mesh);
    PhysicsKit::Shape* shape = MeshOf(floor).GetShape();
    ASSERT_NE(shape, nullptr);
    const Vector3f raised[] = {Vector3f(-10, 3, -10), Vector3f(10, 3, -10), Vector3f(10, 3, 10),
                               Vector3f(-10, 3, 10)};
    mesh->SetVertices(raised, 4);
    EXPECT_EQ(MeshOf(floor).GetShape(), shape);
    DeleteObjectNow(mesh);
    EXPECT_EQ(MeshOf(floor).GetShape(), nullptr);
    Mesh* other = FloorMesh(5.0f, 1.0f);
    MeshOf(floor).SetSharedMesh(other->GetInstanceID());
    ASSERT_NE(MeshOf(floor).GetShape(), nullptr);
    PhysicsKit::RaycastHit hit;
    ASSERT_TRUE(GetMainPhysicsScene()->RaycastClosest(Vector3f(0, 5, 0), Vector3f(0, -1, 0), 10, ~0u, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
}

TEST_F(MeshColliders, ConvexTogglesAtTheNextLoadAndHullsFallOnBodies)
{
    Mesh* mesh = CubeMesh();
    GameObject* floor = MeshFloor(FloorMesh());
    GameObject* tile = MeshFloor(mesh, Vector3f(0, 2, 0));
    EXPECT_EQ(MeshOf(tile).GetShape()->GetType(), PhysicsKit::kShapeTriangleMesh);
    MeshOf(tile).SetConvex(true);
    MeshOf(tile).Awake(kDefaultAwakeFromLoad);
    ASSERT_NE(MeshOf(tile).GetShape(), nullptr);
    EXPECT_EQ(MeshOf(tile).GetShape()->GetType(), PhysicsKit::kShapeConvexMesh);
    EXPECT_EQ(MeshOf(tile).GetKitMesh(), mesh->GetCollisionConvexMesh());

    // A body added above moves the convex shape onto its actor without cooking again; it falls onto the floor.
    void* hull = MeshOf(tile).GetKitMesh();
    AddComponentByName(*tile, "Rigidbody");
    EXPECT_EQ(MeshOf(tile).GetAttachedRigidbody(), &tile->GetComponent<Rigidbody>());
    EXPECT_EQ(MeshOf(tile).GetKitMesh(), hull);
    Step(100);
    EXPECT_NEAR(tile->GetTransform().GetPosition().y, 0.5f, 0.05f);
    (void)floor;
}

TEST_F(MeshColliders, ResetTakesTheMeshFilterMesh)
{
    Mesh* mesh = FloorMesh();
    GameObject* go = Make("Filtered", {"MeshFilter"}, Vector3f(0, 0, 0));
    go->GetComponent<MeshFilter>().SetSharedMesh(mesh->GetInstanceID());
    AddComponentByName(*go, "MeshCollider");
    EXPECT_EQ(MeshOf(go).GetSharedMesh(), mesh->GetInstanceID());
    EXPECT_NE(MeshOf(go).GetShape(), nullptr);
    EXPECT_FALSE(MeshOf(go).GetConvex());
}

// Colliders added from code fit the bounds of what their game object draws.
TEST_F(MeshColliders, PrimitivesFitTheMeshBoundsWhenAddedFromCode)
{
    Mesh* mesh = FloorMesh(2.0f, 1.0f); // x and z from -2 to 2, flat at y = 1
    GameObject* drawn = Make("Drawn", {"MeshFilter"}, Vector3f(0, 0, 0));
    drawn->GetComponent<MeshFilter>().SetSharedMesh(mesh->GetInstanceID());
    AddComponentByName(*drawn, "BoxCollider");
    EXPECT_EQ(drawn->GetComponent<BoxCollider>().GetSize(), Vector3f(4, 0, 4));
    EXPECT_EQ(drawn->GetComponent<BoxCollider>().GetCenter(), Vector3f(0, 1, 0));
    AddComponentByName(*drawn, "SphereCollider");
    EXPECT_EQ(drawn->GetComponent<SphereCollider>().GetRadius(), 2.0f);
    EXPECT_EQ(drawn->GetComponent<SphereCollider>().GetCenter(), Vector3f(0, 1, 0));
    AddComponentByName(*drawn, "CapsuleCollider");
    EXPECT_EQ(drawn->GetComponent<CapsuleCollider>().GetRadius(), 2.0f);
    EXPECT_EQ(drawn->GetComponent<CapsuleCollider>().GetHeight(), 0.0f);
    EXPECT_EQ(drawn->GetComponent<CapsuleCollider>().GetDirection(), 1);

    GameObject* bare = Make("Bare", {"BoxCollider", "SphereCollider", "CapsuleCollider", "CharacterController"},
                            Vector3f(0, 0, 0));
    EXPECT_EQ(bare->GetComponent<BoxCollider>().GetSize(), Vector3f(1, 1, 1));
    EXPECT_EQ(bare->GetComponent<SphereCollider>().GetRadius(), 0.5f);
    EXPECT_EQ(bare->GetComponent<CapsuleCollider>().GetHeight(), 1.0f);
    EXPECT_EQ(bare->GetComponent<CharacterController>().GetRadius(), 0.5f);
    EXPECT_EQ(bare->GetComponent<CharacterController>().GetHeight(), 2.0f);

    // A joint's anchor starts at the middle of the top face.
    GameObject* hinged = Make("Hinged", {"MeshFilter", "Rigidbody"}, Vector3f(0, 20, 0));
    hinged->GetComponent<MeshFilter>().SetSharedMesh(FloorMesh(1.0f, 0.5f)->GetInstanceID());
    AddComponentByName(*hinged, "HingeJoint");
    EXPECT_EQ(hinged->GetComponent<Vexil::HingeJoint>().GetAnchor(), Vector3f(0, 0.5f, 0));
    EXPECT_EQ(bare->GetComponent<BoxCollider>().GetCenter(), Vector3f(0, 0, 0));

    AddComponentByName(*drawn, "CharacterController");
    EXPECT_EQ(drawn->GetComponent<CharacterController>().GetRadius(), 2.0f);
    EXPECT_EQ(drawn->GetComponent<CharacterController>().GetHeight(), 2.0f); // 2 × (centre 1 + extent 0)
}

namespace
{
RootMotionRecord Motion(const Vector3f& delta, const Quaternionf& rotation, float gravityWeight)
{
    RootMotionRecord record = {{delta.x, delta.y, delta.z}, {rotation.x, rotation.y, rotation.z, rotation.w},
                               gravityWeight, 0};
    return record;
}

void SendRootMotion(GameObject& go, RootMotionRecord& record)
{
    MessageData data;
    data.SetPointer(&record, kMessageParamRootMotion);
    go.SendMessageToComponents(kOnAnimatorMoveBuiltin, data);
}
} // namespace

TEST_F(MeshColliders, RootMotionDrivesBodiesAndControllers)
{
    if (GetTimeManagerPtr() == nullptr)
    {
        TimeManager* time = CreateObjectFromCode<TimeManager>();
        SetManagerSlot(kTimeManager, time);
    }
    const float dt = GetTimeManager().GetDeltaTime();
    ASSERT_GT(dt, 0.0f);
    const Quaternionf turned = AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.5707964f);

    // Dynamic, weight 1: horizontal velocity from the motion (in the body's frame), its own fall kept.
    GameObject* body = Make("Body", {"Rigidbody", "SphereCollider"}, Vector3f(0, 10, 0));
    Rigidbody& rb = body->GetComponent<Rigidbody>();
    rb.SetVelocity(Vector3f(0, -3, 0));
    RootMotionRecord record = Motion(Vector3f(dt, dt, 0), turned, 1.0f);
    SendRootMotion(*body, record);
    EXPECT_EQ(record.handled, 1);
    EXPECT_NEAR(rb.GetVelocity().x, 1.0f, 1e-4f);
    EXPECT_NEAR(rb.GetVelocity().y, -3.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(rb.GetRotation().y), std::fabs(turned.y), 1e-4f);
    // Weight 0: the animation drives the vertical speed too; already handled: nothing.
    record = Motion(Vector3f(0, 2 * dt, 0), turned, 0.0f);
    SendRootMotion(*body, record);
    EXPECT_NEAR(rb.GetVelocity().y, 2.0f, 1e-4f);
    rb.SetVelocity(Vector3f(0, 0, 0));
    SendRootMotion(*body, record);
    EXPECT_EQ(rb.GetVelocity(), Vector3f(0, 0, 0));

    // Kinematic: moved there in the next step.
    GameObject* moved = Make("Kinematic", {"Rigidbody", "SphereCollider"}, Vector3f(5, 10, 0));
    moved->GetComponent<Rigidbody>().SetIsKinematic(true);
    record = Motion(Vector3f(1, 0, 0), Quaternionf::identity(), 1.0f);
    SendRootMotion(*moved, record);
    Step();
    EXPECT_NEAR(moved->GetComponent<Rigidbody>().GetPosition().x, 6.0f, 1e-4f);

    // Controller: weight 1 falls with the gravity speed it builds up and lands; the rotation is taken.
    Ground();
    GameObject* walker = Make("Walker", {"CharacterController"}, Vector3f(20, 1.1f, 0));
    walker->GetTransform().SetPosition(Vector3f(0, 1.1f, 5));
    for (int i = 0; i < 50; ++i)
    {
        record = Motion(Vector3f(0.01f, 0.5f, 0), turned, 1.0f);
        SendRootMotion(*walker, record);
        EXPECT_EQ(record.handled, 1);
    }
    EXPECT_NEAR(walker->GetTransform().GetPosition().x, 0.5f, 1e-3f);
    EXPECT_NEAR(walker->GetTransform().GetPosition().y, 1.0f, 0.1f); // on the ground, capsule half height 1
    EXPECT_NEAR(std::fabs(walker->GetTransform().GetRotation().y), std::fabs(turned.y), 1e-4f);
    // Landing resets the speed; the last frame's gravity may remain.
    EXPECT_GE(walker->GetComponent<CharacterController>().GetVerticalSpeed(), -0.2f);
    // Weight 0: the motion's own vertical part.
    record = Motion(Vector3f(0, 0.5f, 0), turned, 0.0f);
    SendRootMotion(*walker, record);
    EXPECT_NEAR(walker->GetTransform().GetPosition().y, 1.5f, 0.1f);
    // A disabled controller leaves the motion to others.
    walker->GetComponent<CharacterController>().SetEnabled(false);
    record = Motion(Vector3f(1, 0, 0), turned, 0.0f);
    SendRootMotion(*walker, record);
    EXPECT_EQ(record.handled, 0);
}
