// The stored 3D physics classes read from untrusted bytes (the first byte picks the class) on a game object with
// a body, awakened and stepped ten times (a cloth over the mesh the bytes give, else a small grid); and the cooked-mesh stream reader and the mesh cooking fed untrusted
// bytes, the resulting kit mesh used as a static shape under a falling sphere for ten steps.

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/NativeClassList.h"
#include "Runtime/Misc/PlayerClassRegistration.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeByteArray.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tools/fuzz/FuzzObjectSupport.h"
#include "Tools/fuzz/FuzzSeeds.h"

namespace
{
PhysicsManager* gManager = nullptr;

void Initialize()
{
    InitializeObjectFuzzing(FuzzClasses::kWithPlayerModules);
    gManager = CreateObjectFromCode<PhysicsManager>();
    SetManagerSlot(kPhysicsManager, gManager);
    gManager->Awake(kDefaultAwakeFromLoad);
}

void Step()
{
    for (int i = 0; i < 10; ++i)
    {
        GetFixedBehaviourManager().Update();
        gManager->Simulate(0.02f);
    }
}

// A static shape of the kit mesh (consumed) with a sphere dropped onto it.
void DropOnto(void* mesh, bool convex)
{
    if (mesh == nullptr)
        return;
    PhysicsKit::Scene* scene = GetMainPhysicsScene();
    PhysicsKit::Pose origin;
    PhysicsKit::Actor* ground = scene->CreateActor(nullptr, origin);
    PhysicsKit::ShapeDesc desc;
    desc.type = convex ? PhysicsKit::kShapeConvexMesh : PhysicsKit::kShapeTriangleMesh;
    desc.convexMesh = convex ? static_cast<PhysicsKit::ConvexMesh*>(mesh) : nullptr;
    desc.triangleMesh = convex ? nullptr : static_cast<PhysicsKit::TriangleMesh*>(mesh);
    ground->CreateShape(desc);
    if (convex)
        ReleaseKitConvexMesh(mesh);
    else
        ReleaseKitTriangleMesh(mesh);
    PhysicsKit::BodyDesc body;
    PhysicsKit::Pose high;
    high.position = Vector3f(0, 2, 0);
    PhysicsKit::Actor* ball = scene->CreateActor(&body, high);
    PhysicsKit::ShapeDesc sphere;
    ball->CreateShape(sphere);
    for (int i = 0; i < 10; ++i)
        scene->Simulate(0.02f);
    PhysicsKit::RaycastHit hit;
    scene->RaycastClosest(Vector3f(0, 10, 0), Vector3f(0, -1, 0), 20, ~0u, hit);
    scene->ReleaseActor(ball);
    scene->ReleaseActor(ground);
}

// A mesh of untrusted vertices and submeshes: a vertex count, vertices, then submeshes of (topology, count, indices).
CollisionMeshSource MeshFromBytes(const uint8_t* data, size_t size)
{
    CollisionMeshSource mesh;
    size_t at = 0;
    auto word = [&](uint32_t& out) {
        if (at + 4 > size)
            return false;
        std::memcpy(&out, data + at, 4);
        at += 4;
        return true;
    };
    uint32_t count = 0;
    if (!word(count))
        return mesh;
    count = count % 512;
    for (uint32_t i = 0; i < count && at + 12 <= size; ++i)
    {
        float v[3];
        std::memcpy(v, data + at, 12);
        at += 12;
        mesh.vertices.push_back(Vector3f(v[0], v[1], v[2]));
    }
    uint32_t topology = 0, indices = 0;
    while (word(topology) && word(indices))
    {
        CollisionMeshSource::Submesh submesh;
        submesh.topology = (int)(topology % 6);
        uint32_t index = 0;
        for (uint32_t i = 0; i < indices % 1024 && word(index); ++i)
            submesh.indices.push_back(index % 1024);
        mesh.submeshes.push_back(submesh);
    }
    mesh.readable = (size & 7) != 7;
    return mesh;
}

const char* const kComponents[] = {"Rigidbody",      "BoxCollider",    "SphereCollider",   "CapsuleCollider",
                                   "CharacterController", "ConstantForce", "MeshCollider", "HingeJoint",
                                   "FixedJoint",     "SpringJoint",    "CharacterJoint",   "ConfigurableJoint",
                                   "WheelCollider",  "RaycastCollider", "InteractiveCloth"};
const size_t kClothPick = 14;

// A mesh asset with the vertices and sub-meshes read from the bytes (nothing when they give none).
Mesh* MeshAssetFromBytes(const uint8_t* data, size_t size)
{
    const CollisionMeshSource source = MeshFromBytes(data, size);
    Mesh* mesh = CreateObjectFromCode<Mesh>(kMemGeometry);
    mesh->Reset();
    mesh->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
    if (!source.vertices.empty())
        mesh->SetVertices(source.vertices.data(), source.vertices.size());
    mesh->SetSubMeshCount(std::max<int>(1, (int)source.submeshes.size()));
    for (size_t i = 0; i < source.submeshes.size(); ++i)
    {
        const CollisionMeshSource::Submesh& sub = source.submeshes[i];
        std::vector<uint32_t> indices;
        for (uint32_t index : sub.indices)
            if (index < source.vertices.size())
                indices.push_back(index);
        mesh->SetIndices(indices.data(), indices.size(), (int)i, sub.topology);
    }
    mesh->SetIsReadable(source.readable);
    return mesh;
}

// A square of 3 × 3 cells in the XZ plane.
Mesh* GridMesh()
{
    std::vector<Vector3f> vertices;
    std::vector<uint32_t> indices;
    for (int z = 0; z < 4; ++z)
        for (int x = 0; x < 4; ++x)
            vertices.push_back(Vector3f(x * 0.3f, 0, z * 0.3f));
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 3; ++x)
        {
            const uint32_t a = z * 4 + x;
            indices.insert(indices.end(), {a, a + 4, a + 1, a + 1, a + 4, a + 5});
        }
    Mesh* mesh = CreateObjectFromCode<Mesh>(kMemGeometry);
    mesh->Reset();
    mesh->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
    mesh->SetVertices(vertices.data(), vertices.size());
    mesh->SetNormals(std::vector<Vector3f>(vertices.size(), Vector3f(0, 1, 0)).data(), vertices.size());
    mesh->SetSubMeshCount(1);
    mesh->SetIndices(indices.data(), indices.size(), 0, 0);
    return mesh;
}

// Seeds: stored cloths that tear, hold pressure, collide two-way and pin themselves to a missing collider.
std::string ClothSeed(float tearFactor, float pressure, int attachments)
{
    Vexil::InteractiveCloth* cloth = CreateObjectFromCode<Vexil::InteractiveCloth>();
    cloth->Reset();
    cloth->SetTearFactor(tearFactor);
    cloth->SetPressure(pressure);
    cloth->SetCollisionResponse(0.5f);
    cloth->SetSelfCollision(true);
    cloth->SetRandomAcceleration(Vector3f(1, 2, 3));
    for (int i = 0; i < attachments; ++i)
    {
        Vexil::ClothAttachment attachment;
        attachment.collider = 12345 + i;
        attachment.twoWayInteraction = true;
        attachment.tearable = (i & 1) != 0;
        cloth->m_AttachedColliders.push_back(attachment);
    }
    SerializeByteArray bytes;
    MemoryCacheWriter sink(bytes);
    StreamWriteTransfer writer;
    writer.GetCachedWriter().InitWrite(sink);
    cloth->TransferWrite(writer);
    writer.GetCachedWriter().CompleteWriting();
    DeleteObjectNow(cloth);
    return std::string(1, char(kClothPick)) + std::string(bytes.begin(), bytes.end());
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Initialize();
    WriteFuzzSeeds(*argc, *argv, {{"cloth-tearing", ClothSeed(1.0f, 1.0f, 2)}, {"cloth-plain", ClothSeed(0, 0, 0)}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t kinds = sizeof(kComponents) / sizeof(kComponents[0]);
    const size_t pick = data[0] % (kinds + 4);
    if (pick >= kinds)
    {
        const bool convex = (pick - kinds) & 1;
        if (pick - kinds < 2)
        {
            // The cooked stream, as stored.
            MemoryStream stream;
            stream.StoreBuffer(data + 1, size - 1);
            DropOnto(CreateKitMeshFromStream(convex, stream), convex);
        }
        else
        {
            Matrix4x4f matrix;
            matrix.SetIdentity();
            DropOnto(CreateKitMeshFromMesh(MeshFromBytes(data + 1, size - 1), convex, matrix, 0), convex);
        }
        return 0;
    }

    // The component read from the bytes on a game object that also has a body and a sphere (the body itself read
    // when it is the pick), above a static box.
    GameObject* floor = CreateGameObjectWithComponents("Floor", true, 0, {"Transform", "BoxCollider"});
    GameObject* go = CreateGameObjectWithComponents("Fuzz", true, 0, {"Transform"});
    go->GetTransform().SetPosition(Vector3f(0, 2, 0));
    std::string error;
    if (pick != 4)
        AddComponentByName(*go, "Rigidbody", &error);
    if (pick != 0 && pick != 4)
        AddComponentByName(*go, kComponents[pick], &error);
    else if (pick == 4)
        AddComponentByName(*go, "CharacterController", &error);
    AddComponentByName(*go, "SphereCollider", &error);
    Mesh* mesh = nullptr;
    Component* component = nullptr;
    for (int i = 0; i < go->GetComponentCount(); ++i)
        if (go->GetComponentAtIndex(i).GetClassName() == std::string(kComponents[pick]))
            component = &go->GetComponentAtIndex(i);
    if (component != nullptr)
    {
        // The component's own fields come from the bytes; its link to the game object stays as the loader's
        // consistency checks leave it.
        ReadObjectFromBytes(*component, data + 1, size - 1);
        component->SetGameObjectInternal(go);
        component->CheckConsistency();
        if (Vexil::InteractiveCloth* cloth = dynamic_cast<Vexil::InteractiveCloth*>(component))
        {
            mesh = MeshAssetFromBytes(data + 1, size - 1);
            if (mesh->GetVertexCount() < 3)
            {
                DeleteObjectNow(mesh);
                mesh = GridMesh();
            }
            cloth->SetMesh(mesh->GetInstanceID());
        }
        else if (MeshCollider* collider = dynamic_cast<MeshCollider*>(component))
        {
            // The collider's own reference is meaningless here: it collides with a mesh read from the bytes.
            mesh = MeshAssetFromBytes(data + 1, size - 1);
            collider->SetSharedMesh(0);
            collider->SetSharedMesh(mesh->GetInstanceID());
        }
        component->Awake(kDidLoadFromDisk);
    }
    Step();
    if (CharacterController* controller = go->QueryComponent<CharacterController>())
        controller->Move(Vector3f(0.1f, -0.2f, 0.05f));
    DestroyObjectImmediate(go);
    DestroyObjectImmediate(floor);
    if (mesh != nullptr)
        DeleteObjectNow(mesh);
    return 0;
}
