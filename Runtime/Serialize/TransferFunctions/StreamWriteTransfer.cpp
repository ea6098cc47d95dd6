#include "Runtime/Serialize/TransferFunctions/StreamWriteTransfer.h"

#include "Runtime/Serialize/PPtrConversion.h"

void StreamWriteTransfer::TransferPPtr(int32_t& instanceID, const std::string&, uint32_t)
{
    if (m_Flags & kReadWriteFromSerializedFile)
    {
        LocalObjectRef ref = InstanceIDToLocalObjectRef(instanceID);
        m_Cache.Write(ref.fileID);
        m_Cache.Write(ref.pathID);
    }
    else
    {
        int32_t zero = 0;
        m_Cache.Write(instanceID);
        m_Cache.Write(zero);
    }
}
