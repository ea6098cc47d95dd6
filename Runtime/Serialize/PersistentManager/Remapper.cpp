// The remapper: instance IDs of objects in serialized files, to and from (file, local identifier) pairs.

#include "Runtime/Serialize/PersistentManager/PersistentManager.h"

#include <algorithm>
#include <iterator>

#include "Runtime/Utilities/LogAssert.h"

Remapper::Remapper()
    : m_Pool("Remapper pool", kMapNodePoolBlockSize, kMemSerialization),
      m_RefToInstanceID(std::less<GlobalObjectRef>(), RefMap::allocator_type(m_Pool.Get())),
      m_InstanceIDToRef(std::less<int32_t>(), InstanceIDMap::allocator_type(m_Pool.Get())), m_HighestInstanceID(0),
      m_LastFound(m_InstanceIDToRef.end()), m_ActiveRangeStart(0), m_ActiveRangeEnd(0), m_ActiveFileIndex(-1)
{
}

int32_t Remapper::GlobalRefToInstanceID(const GlobalObjectRef& ref)
{
    if (ref.serializedFileIndex == -1)
        return 0;
    if (m_ActiveFileIndex != -1 && ref.serializedFileIndex == m_ActiveFileIndex)
        return m_ActiveRangeStart + 2 * ref.pathID;
    // A pair above every stored one (path IDs asked for in order in the newest file) goes to the end without a
    // search; otherwise one search answers a known pair without touching the pool, or tells where a new one goes.
    auto it = m_RefToInstanceID.end();
    if (!m_RefToInstanceID.empty() && !(m_RefToInstanceID.rbegin()->first < ref))
    {
        it = m_RefToInstanceID.lower_bound(ref);
        if (it != m_RefToInstanceID.end() && it->first == ref)
            return it->second;
    }
    const int32_t id = m_HighestInstanceID + 2;
    m_HighestInstanceID = id;
    m_RefToInstanceID.emplace_hint(it, ref, id);
    // A new ID is normally above every stored one (the highest only grows) and goes straight to the end of the
    // reverse map; after the highest was set lower, the ordinary insert still lands it right.
    if (m_InstanceIDToRef.empty() || m_InstanceIDToRef.rbegin()->first < id)
        m_InstanceIDToRef.emplace_hint(m_InstanceIDToRef.end(), id, ref);
    else
        m_InstanceIDToRef[id] = ref;
    return id;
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

bool Remapper::FindGlobalRef(int32_t instanceID, GlobalObjectRef& ref)
{
    if (IsInActiveRange(instanceID))
    {
        ref.serializedFileIndex = m_ActiveFileIndex;
        ref.pathID = (instanceID - m_ActiveRangeStart) / 2;
        return true;
    }
    // The objects of a file are mostly loaded in the order their IDs were handed out: try the entry after the last
    // one found before searching the whole map.
    auto it = m_InstanceIDToRef.end();
    if (m_LastFound != m_InstanceIDToRef.end())
    {
        if (m_LastFound->first == instanceID)
            it = m_LastFound;
        else if (m_LastFound->first < instanceID)
        {
            auto next = std::next(m_LastFound);
            if (next != m_InstanceIDToRef.end() && next->first == instanceID)
                it = next;
        }
    }
    if (it == m_InstanceIDToRef.end())
    {
        it = m_InstanceIDToRef.find(instanceID);
        if (it == m_InstanceIDToRef.end())
            return false;
    }
    m_LastFound = it;
    ref = it->second;
    return true;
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
    m_LastFound = m_InstanceIDToRef.end();
    m_RefToInstanceID.erase(it->second);
    m_InstanceIDToRef.erase(it);
}

void Remapper::RemoveFile(int32_t fileIndex, std::vector<int32_t>* removed)
{
    GlobalObjectRef lowest;
    lowest.serializedFileIndex = fileIndex;
    lowest.pathID = INT32_MIN;
    m_LastFound = m_InstanceIDToRef.end();
    auto end = m_RefToInstanceID.lower_bound(lowest);
    size_t count = 0;
    while (end != m_RefToInstanceID.end() && end->first.serializedFileIndex == fileIndex)
    {
        if (end->first.serializedFileIndex != fileIndex)
            ErrorString("i->first.serializedFileIndex != serializedFileIndex");
        ++count;
        ++end;
    }
    // Erased from the last entry back, each pair's reverse node before its forward node: the pool's free list then
    // hands the nodes out again in the order they were handed out before, so a file that is loaded again the same
    // way walks its nodes through memory in order instead of all over the pool.
    const size_t firstRemoved = removed ? removed->size() : 0;
    for (; count > 0; --count)
    {
        auto entry = std::prev(end);
        m_InstanceIDToRef.erase(entry->second);
        if (removed)
            removed->push_back(entry->second);
        m_RefToInstanceID.erase(entry);
    }
    if (removed)
        std::reverse(removed->begin() + std::ptrdiff_t(firstRemoved), removed->end());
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
