#include "Runtime/Allocator/VexilDefaultAllocator.h"

#include "Runtime/Allocator/AllocationHeader.h"
#include "Runtime/Allocator/AllocatorSanitizer.h"
#include "Runtime/Allocator/LowLevelAllocator.h"

#include <cstring>

template<class LLAllocator>
VexilDefaultAllocator<LLAllocator>::VexilDefaultAllocator(const char* name)
    : BaseAllocator(name), m_RegistryOverhead(0)
{
}

template<class LLAllocator>
VexilDefaultAllocator<LLAllocator>::~VexilDefaultAllocator()
{
    // Blocks still alive stay with their owners; only the registry goes.
}

template<class LLAllocator>
size_t VexilDefaultAllocator<LLAllocator>::BlockOverhead()
{
    return LowLevelAllocator::kPrefixSize + AllocationHeader::kHeaderSize - 1;
}

template<class LLAllocator>
void VexilDefaultAllocator<LLAllocator>::SyncRegistryOverhead()
{
    size_t now = m_Registry.GetOverheadBytes();
    m_OverheadBytes = m_OverheadBytes - m_RegistryOverhead + now;
    m_RegistryOverhead = now;
}

template<class LLAllocator>
void* VexilDefaultAllocator<LLAllocator>::Allocate(size_t size, size_t alignment)
{
    size_t request = AllocationHeader::RequiredSize(size, alignment);
    if (request == 0)
        return nullptr;
    void* block = LLAllocator::Malloc(request);
    if (block == nullptr)
        return nullptr;
    void* ptr = AllocationHeader::Place(block, size, alignment);
    {
        Mutex::AutoLock lock(m_Mutex);
        if (!m_Registry.Register(ptr))
        {
            SyncRegistryOverhead();
            LLAllocator::Free(block);
            return nullptr;
        }
        CountAllocation(size, BlockOverhead());
        m_ReservedBytes += size + BlockOverhead();
        SyncRegistryOverhead();
    }
    // The slack behind the block is not the program's.
    VEXIL_POISON_MEMORY(static_cast<char*>(ptr) + size, static_cast<char*>(block) + request - (static_cast<char*>(ptr) + size));
    return ptr;
}

template<class LLAllocator>
void VexilDefaultAllocator<LLAllocator>::Deallocate(void* ptr)
{
    if (ptr != nullptr)
        TryDeallocate(ptr);
}

template<class LLAllocator>
bool VexilDefaultAllocator<LLAllocator>::TryDeallocate(void* ptr)
{
    size_t size;
    void* block;
    {
        Mutex::AutoLock lock(m_Mutex);
        if (!m_Registry.Contains(ptr))
            return false;
        size = AllocationHeader::GetSize(ptr);
        block = AllocationHeader::GetBlockStart(ptr);
        m_Registry.Unregister(ptr);
        UncountAllocation(size, BlockOverhead());
        m_ReservedBytes -= size + BlockOverhead();
        SyncRegistryOverhead();
    }
    VEXIL_UNPOISON_MEMORY(block, LowLevelAllocator::GetSize(block));
    LLAllocator::Free(block);
    return true;
}

template<class LLAllocator>
void* VexilDefaultAllocator<LLAllocator>::Reallocate(void* ptr, size_t size, size_t alignment)
{
    if (ptr == nullptr)
        return Allocate(size, alignment);
    size_t request = AllocationHeader::RequiredSize(size, alignment);
    if (request == 0)
        return nullptr;
    size_t oldSize = AllocationHeader::GetSize(ptr);
    size_t oldPad = AllocationHeader::GetPad(ptr);
    void* oldBlock = AllocationHeader::GetBlockStart(ptr);

    // The data keeps its offset through the system's resize; the block must still hold it there before it moves to
    // the new pad.
    size_t keep = oldSize < size ? oldSize : size;
    if (request < oldPad + AllocationHeader::kHeaderSize + keep)
        request = oldPad + AllocationHeader::kHeaderSize + keep;

    Mutex::AutoLock lock(m_Mutex);
    VEXIL_UNPOISON_MEMORY(oldBlock, LowLevelAllocator::GetSize(oldBlock));
    void* block = LLAllocator::Realloc(oldBlock, request);
    if (block == nullptr)
    {
        VEXIL_POISON_MEMORY(static_cast<char*>(ptr) + oldSize,
                            static_cast<char*>(oldBlock) + LowLevelAllocator::GetSize(oldBlock) -
                                (static_cast<char*>(ptr) + oldSize));
        return nullptr;
    }
    size_t newPad = AllocationHeader::PadFor(block, alignment);
    char* oldData = static_cast<char*>(block) + oldPad + AllocationHeader::kHeaderSize;
    char* newData = static_cast<char*>(block) + newPad + AllocationHeader::kHeaderSize;
    if (newPad != oldPad)
        std::memmove(newData, oldData, keep);
    void* fresh = AllocationHeader::Place(block, size, alignment);

    m_Registry.Unregister(ptr);
    m_Registry.Register(fresh); // only a 48-bit address can come back on this platform
    m_UsedBytes = m_UsedBytes - oldSize + size;
    m_ReservedBytes = m_ReservedBytes - oldSize + size;
    if (m_UsedBytes > m_PeakBytes)
        m_PeakBytes = m_UsedBytes;
    SyncRegistryOverhead();
    VEXIL_POISON_MEMORY(static_cast<char*>(fresh) + size,
                        static_cast<char*>(block) + request - (static_cast<char*>(fresh) + size));
    return fresh;
}

template<class LLAllocator>
bool VexilDefaultAllocator<LLAllocator>::Contains(const void* ptr)
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Registry.Contains(ptr);
}

template<class LLAllocator>
size_t VexilDefaultAllocator<LLAllocator>::GetBlockSize(const void* ptr)
{
    return AllocationHeader::GetSize(ptr);
}

template class VexilDefaultAllocator<LowLevelAllocator>;
