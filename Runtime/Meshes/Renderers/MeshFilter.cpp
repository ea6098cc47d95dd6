#include "Runtime/Meshes/Renderers/MeshFilter.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Meshes/Renderers/MeshRenderer.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

VEXIL_IMPLEMENT_OBJECT(MeshFilter)

namespace
{
const MeshParticleEmitterHooks* s_EmitterHooks = nullptr;

// A mesh reference stored under its class name.
struct StoredMeshReference
{
    int32_t instanceID = 0;
    static const char* GetTypeString() { return "PPtr<Mesh>"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(instanceID, "PPtr<Mesh>");
    }
};

void FilterDidAddComponent(Object* receiver, int, MessageData&)
{
    static_cast<MeshFilter*>(receiver)->PushMeshToRenderers();
}

Component* FindEmitter(GameObject& go)
{
    return s_EmitterHooks ? go.FindComponentDerivedFrom(kClassMeshParticleEmitter) : nullptr;
}
} // namespace

void SetMeshParticleEmitterHooks(const MeshParticleEmitterHooks* hooks)
{
    s_EmitterHooks = hooks;
}

void MeshFilter::InitializeClass()
{
    RegisterFieldNameConversion("MeshFilter", "m_LodMesh", "m_Mesh");
    RegisterAllowTypeNameConversion("PPtr<LodMesh>", "PPtr<Mesh>");
    AddClassMessageHandler(kClassMeshFilter, kOnDidAddComponent, &FilterDidAddComponent, 0);
}

template<class TransferFunction> void MeshFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    StoredMeshReference mesh;
    mesh.instanceID = m_Mesh;
    transfer.Transfer(mesh, "m_Mesh", 2048);
    m_Mesh = mesh.instanceID;
}

IMPLEMENT_OBJECT_SERIALIZE(MeshFilter)
INSTANTIATE_TEMPLATE_TRANSFER(MeshFilter)

void MeshFilter::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    PushMeshToRenderers();
}

void MeshFilter::SetSharedMesh(int meshInstanceID)
{
    m_Mesh = meshInstanceID;
    GameObject* go = GetGameObjectPtr();
    if (!go)
        return;
    if (MeshRenderer* renderer = static_cast<MeshRenderer*>(go->FindComponentByClass(kClassMeshRenderer)))
        renderer->SetSharedMesh(m_Mesh);
    if (Component* emitter = FindEmitter(*go))
        s_EmitterHooks->setMesh(emitter, m_Mesh);
}

void MeshFilter::SetOwnMesh(Mesh* mesh)
{
    SetSharedMesh(mesh ? mesh->GetInstanceID() : 0);
}

Mesh* MeshFilter::GetOwnMesh()
{
    Mesh* shared = PPtr<Mesh>::FromInstanceID(m_Mesh).Get();
    Mesh* own = Mesh::GetInstanceForOwner(shared, this);
    if (own && own->GetInstanceID() != m_Mesh)
        SetSharedMesh(own->GetInstanceID());
    return own;
}

void MeshFilter::PushMeshToRenderers()
{
    GameObject* go = GetGameObjectPtr();
    if (!go)
        return;
    MeshRenderer* renderer = static_cast<MeshRenderer*>(go->FindComponentByClass(kClassMeshRenderer));
    if (renderer && renderer->GetSharedMesh() != m_Mesh)
        renderer->SetSharedMesh(m_Mesh);
    Component* emitter = FindEmitter(*go);
    if (emitter && s_EmitterHooks->getMesh(emitter) != m_Mesh)
        s_EmitterHooks->setMesh(emitter, m_Mesh);
}
