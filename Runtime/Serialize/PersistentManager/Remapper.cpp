// The remapper: instance IDs of objects in serialized files, to and from (file, local identifier) pairs.

#include "Runtime/Serialize/PersistentManager/PersistentManager.h"

#include <algorithm>

#include "Runtime/Utilities/LogAssert.h"

Remapper::Remapper()
    : m_Pool("Remapper pool", kMapNodePoolBlockSize, kMemSerialization),
      m_RefToInstanceID(std::less<GlobalObjectRef>(), RefMap::allocator_type(m_Pool.Get())),
      m_InstanceIDToRef(std::less<int32_t>(), InstanceIDMap::allocator_type(m_Pool.Get())), m_HighestInstanceID(0),
      m_ActiveRangeStart(0), m_ActiveRangeEnd(0), m_ActiveFileIndex(-1)
{
}

int32_t Remapper::GlobalRefToInstanceID(const GlobalObjectRef& ref)
{
    if (ref.serializedFileIndex == -1)
        return 0;
    if (m_ActiveFileIndex != -1 && ref.serializedFileIndex == m_ActiveFileIndex)
        return m_ActiveRangeStart + 2 * ref.pathID;
    auto inserted = m_RefToInstanceID.emplace(ref, 0);
    if (inserted.second)
    {
        int32_t id = m_HighestInstanceID + 2;
        m_HighestInstanceID = id;
        inserted.first->second = id;
        m_InstanceIDToRef[id] = ref;
    }
    return inserted.first->second;
}

GlobalObjectRef Remapper::InstanceIDToGlobalRef(int32_t instanceID) const
{
    GlobalObjectRef ref;
    if (IsInActiveRange(instanceID))
    {
        ref.serializedFileIndex = m_ActiveFileIndex;
        ref.pathID = (instanceID - m_ActiveRangeStart) / 2;
        return ref;
    }
    auto it = m_InstanceIDToRef.find(instanceID);
    if (it != m_InstanceIDToRef.end())
        ref = it->second;
    return ref;
}

bool Remapper::IsKnown(int32_t instanceID) const
{
    return IsInActiveRange(instanceID) || m_InstanceIDToRef.count(instanceID) != 0;
}

void Remapper::RemoveInstanceID(int32_t instanceID)
{
    auto it = m_InstanceIDToRef.find(instanceID);
    if (it == m_InstanceIDToRef.end())
        return;
    m_RefToInstanceID.erase(it->second);
    m_InstanceIDToRef.erase(it);
}

void Remapper::RemoveFile(int32_t fileIndex, std::vector<int32_t>* removed)
{
    GlobalObjectRef lowest;
    lowest.serializedFileIndex = fileIndex;
    lowest.pathID = INT32_MIN;
    auto begin = m_RefToInstanceID.lower_bound(lowest);
    auto end = begin;
    while (end != m_RefToInstanceID.end() && end->first.serializedFileIndex == fileIndex)
    {
        if (end->first.serializedFileIndex != fileIndex)
            ErrorString("i->first.serializedFileIndex != serializedFileIndex");
        m_InstanceIDToRef.erase(end->second);
        if (removed)
            removed->push_back(end->second);
        ++end;
    }
    m_RefToInstanceID.erase(begin, end);
}

void Remapper::CollectInstanceIDsOfFile(int32_t fileIndex, std::vector<int32_t>& out) const
{
    GlobalObjectRef lowest;
    lowest.serializedFileIndex = fileIndex;
    lowest.pathID = INT32_MIN;
    for (auto it = m_RefToInstanceID.lower_bound(lowest);
         it != m_RefToInstanceID.end() && it->first.serializedFileIndex == fileIndex; ++it)
        out.push_back(it->second);
}

void Remapper::SetActivateRange(int32_t fileIndex, int32_t start, int32_t end)
{
    m_ActiveFileIndex = fileIndex;
    m_ActiveRangeStart = start;
    m_ActiveRangeEnd = end;
}
