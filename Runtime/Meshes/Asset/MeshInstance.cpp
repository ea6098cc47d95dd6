// Per-owner copies of meshes.
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeByteArray.h"
#include "Runtime/Serialize/SerializeTransfer.h"

#include <string>

namespace
{
// Copies the stored state of source into destination; the owner-link skip makes the mesh copy raw geometry.
void DuplicateMeshData(Mesh& source, Mesh& destination)
{
    SerializeByteArray data(kMemTempAlloc);
    {
        MemoryCacheWriter writer(data);
        StreamWriteTransfer transfer(kSkipOwnerLink);
        transfer.GetCachedWriter().InitWrite(writer);
        source.TransferWrite(transfer);
        transfer.GetCachedWriter().CompleteWriting();
    }
    MemoryCacheReader reader(data);
    StreamReadTransfer transfer(kSkipOwnerLink);
    transfer.GetCachedReader().InitRead(reader, 0, data.size());
    destination.TransferRead(transfer);
    transfer.GetCachedReader().End();
    destination.Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
}
} // namespace

Mesh* Mesh::GetInstanceForOwner(Mesh* shared, Object* owner)
{
    const int ownerID = owner ? owner->GetInstanceID() : 0;
    if (shared && shared->GetOwnerID() == ownerID)
        return shared;

    if (shared && shared->GetVertexData().GetDataPtr() != nullptr)
    {
        Mesh* copy = CreateObjectFromCode<Mesh>(kMemGeometry);
        if (!copy)
            return shared;
        DuplicateMeshData(*shared, *copy);
        const std::string name = std::string(shared->GetName()) + " Instance";
        copy->SetName(name.c_str());
        copy->SetOwnerID(ownerID);
        return copy;
    }

    Mesh* mesh = shared ? shared : CreateObjectFromCode<Mesh>(kMemGeometry);
    if (!mesh)
        return nullptr;
    mesh->Reset();
    mesh->SetName(owner ? owner->GetName() : "");
    mesh->SetOwnerID(ownerID);
    mesh->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return mesh;
}
