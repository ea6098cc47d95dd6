// The stored forms of the object-model classes.
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/SerializeTransfer.h"

namespace
{
// "m_Component" and "m_GameObject" are owner links: hidden, strong references.
const uint32_t kOwnerLinkMetaFlags = 0x10041;
} // namespace

template<class TransferFunction>
void EditorExtension::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
IMPLEMENT_OBJECT_SERIALIZE(EditorExtension)
INSTANTIATE_TEMPLATE_TRANSFER(EditorExtension)

template<class TransferFunction>
void NamedObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    std::string name = m_Name.Text();
    transfer.Transfer(name, "m_Name");
    if (transfer.IsReading())
    {
        transfer.Align();
        m_Name.Assign(name.c_str(), GetMemoryLabel());
    }
}
IMPLEMENT_OBJECT_SERIALIZE(NamedObject)
INSTANTIATE_TEMPLATE_TRANSFER(NamedObject)

namespace Vexil
{
template<class TransferFunction>
void Component::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if (transfer.GetFlags() & kSkipOwnerLink)
        return;
    const int oldID = m_GameObject.GetInstanceID();
    PPtr<GameObject> owner = PPtr<GameObject>::FromInstanceID(oldID);
    transfer.Transfer(owner, "m_GameObject", kOwnerLinkMetaFlags);
    // A read reference stays unresolved until first use; a remap writes back only what it changed.
    if (transfer.IsReading() || (transfer.IsRemapPPtrTransfer() && owner.GetInstanceID() != oldID))
        m_GameObject.SetInstanceID(owner.GetInstanceID());
}
IMPLEMENT_OBJECT_SERIALIZE(Component)
INSTANTIATE_TEMPLATE_TRANSFER(Component)

template<class TransferFunction>
void GameObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    if (!(transfer.GetFlags() & kSkipOwnerLink))
    {
        std::vector<std::pair<int32_t, PPtr<Component>>> components;
        if (!transfer.IsReading())
        {
            components.reserve(m_Component.size());
            for (size_t i = 0; i < m_Component.size(); ++i)
                components.push_back(std::make_pair(
                    (int32_t)m_Component[i].classID,
                    PPtr<Component>::FromInstanceID(m_Component[i].component.GetInstanceID())));
        }
        transfer.Transfer(components, "m_Component", kOwnerLinkMetaFlags);
        if (transfer.IsReading())
        {
            m_Component.clear();
            m_Component.reserve(components.size());
            for (const auto& entry : components)
            {
                ComponentPair pair;
                pair.classID = entry.first;
                pair.component.SetInstanceID(entry.second.GetInstanceID());
                m_Component.push_back(pair);
            }
        }
        else if (transfer.IsRemapPPtrTransfer())
        {
            for (size_t i = 0; i < m_Component.size() && i < components.size(); ++i)
                if (components[i].second.GetInstanceID() != m_Component[i].component.GetInstanceID())
                    m_Component[i].component.SetInstanceID(components[i].second.GetInstanceID());
        }
    }

    transfer.Transfer(m_Layer, "m_Layer");
    std::string name = m_Name.Text();
    transfer.Transfer(name, "m_Name");
    if (transfer.IsReading())
        SetName(name.c_str());
    transfer.Transfer(m_Tag, "m_Tag");
    bool active = (m_IsActive & 1) != 0;
    transfer.Transfer(active, "m_IsActive");
    if (transfer.IsReading())
        m_IsActive = active ? 1 : 0;
}
IMPLEMENT_OBJECT_SERIALIZE(GameObject)
INSTANTIATE_TEMPLATE_TRANSFER(GameObject)
} // namespace Vexil
