// The stored forms of the scene classes.
#include <vector>

#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeMathTraits.h"
#include "Runtime/Serialize/SerializeTransfer.h"

namespace
{
const uint32_t kChildrenMetaFlags = 65601;
const uint32_t kFatherMetaFlags = 65537;
const uint32_t kLocalValueMetaFlags = 2048;
// Node flag the type tree gives the rotation and vector fields.
const uint32_t kVectorNodeFlag = 1u << 21;
} // namespace

template<class TransferFunction>
void Behaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if (transfer.IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Enabled, "m_Enabled", 257);
    transfer.Align();
}
IMPLEMENT_OBJECT_SERIALIZE(Behaviour)
INSTANTIATE_TEMPLATE_TRANSFER(Behaviour)

template<class TransferFunction>
void Transform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    const uint32_t valueFlags = kLocalValueMetaFlags | (transfer.IsTypeTreeTransfer() ? kVectorNodeFlag : 0u);
    transfer.Transfer(m_LocalRotation, "m_LocalRotation", valueFlags);
    transfer.Transfer(m_LocalPosition, "m_LocalPosition", valueFlags);
    transfer.Transfer(m_LocalScale, "m_LocalScale", valueFlags);
    if (transfer.IsReading())
        UpdateLocalScaleKind();
    if (transfer.GetFlags() & kSkipOwnerLink)
        return;

    std::vector<PPtr<Transform>> children;
    if (!transfer.IsReading())
    {
        children.reserve(m_Children.size());
        for (size_t i = 0; i < m_Children.size(); ++i)
            children.push_back(PPtr<Transform>::FromInstanceID(m_Children[i].GetInstanceID()));
    }
    transfer.Transfer(children, "m_Children", kChildrenMetaFlags);
    const int oldFather = m_Father.GetInstanceID();
    PPtr<Transform> father = PPtr<Transform>::FromInstanceID(oldFather);
    transfer.Transfer(father, "m_Father", kFatherMetaFlags);

    if (transfer.IsReading())
    {
        m_Children.clear();
        m_Children.reserve(children.size());
        for (const PPtr<Transform>& child : children)
            m_Children.push_back(TaggedObjectRef<Transform>::FromInstanceID(child.GetInstanceID()));
        m_Father.SetInstanceID(father.GetInstanceID());
    }
    else if (transfer.IsRemapPPtrTransfer())
    {
        for (size_t i = 0; i < m_Children.size() && i < children.size(); ++i)
            if (children[i].GetInstanceID() != m_Children[i].GetInstanceID())
                m_Children[i].SetInstanceID(children[i].GetInstanceID());
        if (father.GetInstanceID() != oldFather)
            m_Father.SetInstanceID(father.GetInstanceID());
    }
}
IMPLEMENT_OBJECT_SERIALIZE(Transform)
INSTANTIATE_TEMPLATE_TRANSFER(Transform)

template<class TransferFunction>
void DelayedCallManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
IMPLEMENT_OBJECT_SERIALIZE(DelayedCallManager)
