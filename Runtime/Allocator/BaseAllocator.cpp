#include "Runtime/Allocator/BaseAllocator.h"

#include <atomic>

namespace
{
    std::atomic<int> g_NextAllocatorIndex{0};
}

BaseAllocator::BaseAllocator(const char* name)
    : m_Name(name), m_AllocatorIndex(g_NextAllocatorIndex.fetch_add(1)), m_UsedBytes(0), m_ReservedBytes(0),
      m_OverheadBytes(0), m_PeakBytes(0), m_LiveAllocations(0)
{
}

