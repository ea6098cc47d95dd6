#include "Runtime/Physics/MeshCollider.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Meshes/Renderers/MeshFilter.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeTransfer.h"

VEXIL_IMPLEMENT_OBJECT(MeshCollider)
IMPLEMENT_OBJECT_SERIALIZE(MeshCollider)

namespace
{
// A mesh reference stored under its class name.
struct MeshColliderMeshReference
{
    int32_t instanceID = 0;
    static const char* GetTypeString() { return "PPtr<Mesh>"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(instanceID, "PPtr<Mesh>");
    }
};

void MeshColliderMeshDeleted(Object* receiver, int, MessageData&)
{
    if (MeshCollider* collider = dynamic_cast<MeshCollider*>(receiver))
        collider->DestroyShape();
}

Mesh* ResolveMesh(int instanceID)
{
    return instanceID != 0 ? dynamic_cast<Mesh*>(ResolveObjectPPtr(instanceID)) : nullptr;
}
} // namespace

MeshCollider::MeshCollider(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_SmoothSphereCollisions(false), m_Convex(false), m_Shared(false), m_Mesh(0),
      m_BuiltFromMesh(0), m_LinkedMesh(0)
{
}

MeshCollider::~MeshCollider()
{
    // A shape left over goes with its private kit mesh.
    MeshCollider::DestroyShape();
}

void MeshCollider::InitializeClass()
{
    AddClassMessageHandler(kClassMeshCollider, kOnDidModifyMeshDelete, &MeshColliderMeshDeleted, 0);
}

template<class TransferFunction>
void MeshCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_SmoothSphereCollisions, "m_SmoothSphereCollisions");
    transfer.Transfer(m_Convex, "m_Convex");
    transfer.Align();
    MeshColliderMeshReference mesh;
    mesh.instanceID = m_Mesh;
    transfer.Transfer(mesh, "m_Mesh");
    m_Mesh = mesh.instanceID;
}

void MeshCollider::Unlink()
{
    if (m_LinkedMesh == 0)
        return;
    if (Mesh* mesh = ResolveMesh(m_LinkedMesh))
        mesh->RemoveUser(this);
    m_LinkedMesh = 0;
}

void* MeshCollider::GetKitMesh() const
{
    if (m_Shape == nullptr)
        return nullptr;
    if (m_Shape->GetType() == PhysicsKit::kShapeConvexMesh)
        return m_Shape->GetConvexMesh();
    return m_Shape->GetTriangleMesh();
}

void MeshCollider::Reset()
{
    Super::Reset();
    if (GetGameObjectPtr() != nullptr && m_Mesh == 0)
        if (MeshFilter* filter = dynamic_cast<MeshFilter*>(GetGameObject().FindComponentDerivedFrom(kClassMeshFilter)))
        {
            const int before = m_Mesh;
            m_Mesh = filter->GetSharedMesh();
            if (m_Mesh != before && IsActive())
                CreateShape(nullptr);
        }
    m_SmoothSphereCollisions = false;
    m_Convex = false;
}

void MeshCollider::Awake(AwakeFromLoadMode mode)
{
    if (m_Shape != nullptr)
    {
        if (m_Convex != (m_Shape->GetType() == PhysicsKit::kShapeConvexMesh))
            CreateShape(nullptr);
        if (m_Shape != nullptr && ((m_Shape->GetMeshFlags() & 1) != 0) != m_SmoothSphereCollisions)
            CreateShape(nullptr);
        SetSharedMesh(m_Mesh);
    }
    Super::Awake(mode);
}

void MeshCollider::SetSharedMesh(int meshInstanceID)
{
    if (meshInstanceID == m_BuiltFromMesh)
        return;
    m_Mesh = meshInstanceID;
    if (GetGameObjectPtr() != nullptr && IsActive())
        CreateShape(nullptr);
}

void MeshCollider::CreateShape(Rigidbody* ignoredRigidbody)
{
    DestroyShape();
    Mesh* mesh = ResolveMesh(m_Mesh);
    if (mesh == nullptr)
    {
        m_BuiltFromMesh = 0;
        return;
    }
    m_BuiltFromMesh = mesh->GetInstanceID();
    if (mesh->GetVertexCount() == 0 || mesh->GetPrimitiveCount() == 0)
        return;
    if (GetGameObjectPtr() == nullptr || GetGameObject().QueryTransform() == nullptr)
        return;
    Matrix4x4f scale;
    const TransformScaleKindBits kind = GetGameObject().GetTransform().GetWorldScaleMatrix(scale);
    void* kitMesh = nullptr;
    // A mesh whose geometry changed cooks its shared kit meshes again on request.
    if ((kind & (kScaleUniform | kScaleNonUniform)) != 0)
    {
        m_Shared = false;
        kitMesh = CreateKitMeshFromMesh(MakeCollisionMeshSource(*mesh), m_Convex, scale, int(kind) | 1);
    }
    else
    {
        m_Shared = true;
        kitMesh = m_Convex ? mesh->GetCollisionConvexMesh() : mesh->GetCollisionTriangleMesh();
    }
    if (kitMesh == nullptr)
        return;
    Unlink();
    mesh->AddUser(this);
    m_LinkedMesh = mesh->GetInstanceID();
    CreateFromKitMesh(kitMesh, ignoredRigidbody);
    // A private kit mesh that made no shape is not kept.
    if (m_Shape == nullptr && !m_Shared)
    {
        if (m_Convex)
            ReleaseKitConvexMesh(kitMesh);
        else
            ReleaseKitTriangleMesh(kitMesh);
    }
}

void MeshCollider::CreateFromKitMesh(void* kitMesh, Rigidbody* ignoredRigidbody)
{
    if (kitMesh == nullptr)
        return;
    PhysicsKit::ShapeDesc desc;
    if (m_Convex)
    {
        desc.type = PhysicsKit::kShapeConvexMesh;
        desc.convexMesh = static_cast<PhysicsKit::ConvexMesh*>(kitMesh);
    }
    else
    {
        desc.type = PhysicsKit::kShapeTriangleMesh;
        desc.triangleMesh = static_cast<PhysicsKit::TriangleMesh*>(kitMesh);
    }
    desc.meshFlags = m_SmoothSphereCollisions ? 1u : 0u;
    FinishCreate(desc, true, ignoredRigidbody);
}

void MeshCollider::DestroyShape()
{
    Unlink();
    if (m_Shape == nullptr)
        return;
    const bool convex = m_Shape->GetType() == PhysicsKit::kShapeConvexMesh;
    void* kitMesh = GetKitMesh();
    Collider::DestroyShape();
    if (!m_Shared && kitMesh != nullptr)
    {
        if (convex)
            ReleaseKitConvexMesh(kitMesh);
        else
            ReleaseKitTriangleMesh(kitMesh);
    }
    m_Shared = false;
}

void MeshCollider::RecreateShape()
{
    if (m_Shape == nullptr)
        return;
    void* kitMesh = GetKitMesh();
    const bool convex = m_Shape->GetType() == PhysicsKit::kShapeConvexMesh;
    // The kit mesh outlives the old shape: hold it across the rebuild.
    if (convex)
        ++static_cast<PhysicsKit::ConvexMesh*>(kitMesh)->references;
    else
        ++static_cast<PhysicsKit::TriangleMesh*>(kitMesh)->references;
    Collider::DestroyShape();
    const bool wasConvex = m_Convex;
    m_Convex = convex;
    CreateFromKitMesh(kitMesh, nullptr);
    m_Convex = wasConvex;
    if (convex)
        ReleaseKitConvexMesh(kitMesh);
    else
        ReleaseKitTriangleMesh(kitMesh);
}

void MeshCollider::ScaleChanged()
{
    CreateShape(nullptr);
}

void MeshCollider::TransformChanged(int changeMask)
{
    Collider::TransformChanged(changeMask);
    if (m_Shape == nullptr)
    {
        if (IsActiveAndEnabled())
            CreateShape(nullptr);
        return;
    }
    if (Rigidbody* body = static_cast<Rigidbody*>(m_Shape->GetActor().GetUserData()))
    {
        if (body->GetGameObjectPtr() == nullptr)
            return;
        Matrix4x4f pose;
        if (GetPoseRelativeTo(GetGameObject().GetTransform(), body->GetGameObject().GetTransform(), pose))
            m_Shape->SetLocalPose(PoseFromMatrix(pose));
        if (body->GetGameObjectPtr() != GetGameObjectPtr() || (changeMask & 0x8))
            UpdateRigidbodyMass();
    }
    else
    {
        PlaceStaticShape();
    }
    if (changeMask & 0x8)
        ScaleChanged();
}
