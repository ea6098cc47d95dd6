#include "Runtime/Graphics/Procedural/SubstanceArchive.h"

#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

VEXIL_IMPLEMENT_OBJECT(SubstanceArchive)
IMPLEMENT_OBJECT_SERIALIZE(SubstanceArchive)

SubstanceArchive::SubstanceArchive(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
}

SubstanceArchive::~SubstanceArchive()
{
    for (auto& entry : m_LinkedData)
        VEXIL_FREE(kMemSubstance, entry.second.data);
    m_LinkedData.clear();
}

template<class TransferFunction>
void SubstanceArchive::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_PackageData, "m_PackageData");
    transfer.Align();
}

bool SubstanceArchive::SaveLinkedData(const std::string& prototype, const void* data, size_t size)
{
    if (HasLinkedData(prototype))
    {
        WarningStringObject("Trying to save linked substance data to a package that already has it", GetInstanceID());
        return false;
    }
    uint8_t* copy = static_cast<uint8_t*>(VEXIL_MALLOC_ALIGNED(kMemSubstance, size ? size : 1, 32));
    if (copy == nullptr)
    {
        WarningStringObject("Could not allocate memory for a Substance package linked data", GetInstanceID());
        return false;
    }
    if (size)
        std::memcpy(copy, data, size);
    m_LinkedData[prototype] = StoredLinkedData{copy, size};
    return true;
}

const uint8_t* SubstanceArchive::GetLinkedData(const std::string& prototype) const
{
    auto it = m_LinkedData.find(prototype);
    return it == m_LinkedData.end() ? nullptr : it->second.data;
}

size_t SubstanceArchive::GetLinkedDataSize(const std::string& prototype) const
{
    auto it = m_LinkedData.find(prototype);
    return it == m_LinkedData.end() ? 0 : it->second.size;
}
