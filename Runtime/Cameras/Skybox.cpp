#include "Runtime/Cameras/Skybox.h"

#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

VEXIL_IMPLEMENT_OBJECT(Skybox)

namespace
{
struct SkyboxMaterialReference
{
    int32_t instanceID = 0;
    static const char* GetTypeString() { return "PPtr<Material>"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(instanceID, "PPtr<Material>");
    }
};
} // namespace

template<class TransferFunction> void Skybox::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    SkyboxMaterialReference material;
    material.instanceID = m_Material;
    transfer.Transfer(material, "m_Material", 0x800);
    m_Material = material.instanceID;
}

IMPLEMENT_OBJECT_SERIALIZE(Skybox)
INSTANTIATE_TEMPLATE_TRANSFER(Skybox)
