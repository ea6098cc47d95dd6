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
        std::lock_guard<std::mutex> lock(m_Mutex);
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
        std::lock_guard<std::mutex> lock(m_Mutex);
        // One walk of the registry both answers whether the block is ours and takes it out.
        if (!m_Registry.Unregister(ptr))
            return false;
        size = AllocationHeader::GetSize(ptr);
        block = AllocationHeader::GetBlockStart(ptr);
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
    if (AllocationHeader::RequiredSize(size, alignment) == 0)
        return nullptr;
    const size_t oldSize = AllocationHeader::GetSize(ptr);
    const uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    const bool aligned = alignment == 0 || address % alignment == 0;

    // A block that shrinks by at most half, at an alignment it already meets, stays where it is.
    if (size <= oldSize && size >= oldSize / 2 && aligned)
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            AllocationHeader::SetSize(ptr, size);
            m_UsedBytes -= oldSize - size;
            m_ReservedBytes -= oldSize - size;
        }
        VEXIL_POISON_MEMORY(static_cast<char*>(ptr) + size, oldSize - size);
        return ptr;
    }

    // Anything else moves to a new block, made and registered exactly as Allocate does before the old block is let go:
    // a block the registry cannot record is refused with null while the old one stays valid. (The system's resize
    // would have freed the old block before the new address could be recorded.)
    void* fresh = Allocate(size, alignment);
    if (fresh == nullptr)
        return nullptr;
    std::memcpy(fresh, ptr, oldSize < size ? oldSize : size);
    Deallocate(ptr);
    return fresh;
}

template<class LLAllocator>
bool VexilDefaultAllocator<LLAllocator>::Contains(const void* ptr)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Registry.Contains(ptr);
}

template<class LLAllocator>
size_t VexilDefaultAllocator<LLAllocator>::GetBlockSize(const void* ptr)
{
    return AllocationHeader::GetSize(ptr);
}

template class VexilDefaultAllocator<LowLevelAllocator>;
