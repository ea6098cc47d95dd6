#include "Runtime/Serialize/TransferFunctions/RemapTransfer.h"

RemapTransfer::RemapTransfer(uint32_t flags, bool readPPtrs)
    : m_Flags(flags), m_UserData(nullptr), m_GenerateIDFunctor(nullptr), m_CachedMetaMaskStackTop(0),
      m_ReadPPtrs(readPPtrs)
{
    m_MetaMaskStack.reserve(4);
    m_MetaMaskStack.push_back(0);
}

void RemapTransfer::PushTransferMetaFlags(uint32_t flags)
{
    m_CachedMetaMaskStackTop = flags | m_CachedMetaMaskStackTop;
    m_MetaMaskStack.push_back(m_CachedMetaMaskStackTop);
}

void RemapTransfer::PopTransferMetaFlags()
{
    if (m_MetaMaskStack.size() > 1)
        m_MetaMaskStack.pop_back();
    m_CachedMetaMaskStackTop = m_MetaMaskStack.back();
}

void RemapTransfer::TransferPPtr(int32_t& instanceID, const std::string&, uint32_t metaFlags)
{
    if (m_GenerateIDFunctor == nullptr)
        return;
    if (metaFlags != 0)
        PushTransferMetaFlags(metaFlags);
    int32_t result = m_GenerateIDFunctor->GenerateInstanceID(instanceID, m_CachedMetaMaskStackTop);
    if (m_ReadPPtrs)
        instanceID = result;
    if (metaFlags != 0)
        PopTransferMetaFlags();
}
