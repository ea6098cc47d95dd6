#include "Runtime/Allocator/StackAllocator.h"

#include "Runtime/Allocator/AllocatorSanitizer.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstring>

StackAllocator::StackAllocator(size_t bufferSize, const char* name)
    : BaseAllocator(name), m_Buffer(static_cast<char*>(LowLevelAllocator::Malloc(bufferSize))),
      m_BufferSize(m_Buffer != nullptr ? bufferSize : 0), m_Top(nullptr)
{
    m_ReservedBytes = m_BufferSize;
    VEXIL_POISON_MEMORY(m_Buffer, m_BufferSize);
}

StackAllocator::~StackAllocator()
{
    while (m_Top != nullptr)
    {
        if (!IsFreed(m_Top))
            UncountAllocation(SizeOf(m_Top), 0);
        PopTop();
    }
    VEXIL_UNPOISON_MEMORY(m_Buffer, m_BufferSize);
    LowLevelAllocator::Free(m_Buffer);
}

void* StackAllocator::Allocate(size_t size, size_t alignment)
{
    if (void* ptr = AllocateInBuffer(size, alignment))
        return ptr;
    char* topEnd = m_Top != nullptr ? m_Top + SizeOf(m_Top) : m_Buffer;
    size_t headerSpace = AlignUp(sizeof(Header), alignment);
    if (size > SIZE_MAX / 4)
        return nullptr;
    size_t total = AlignUp(size + headerSpace, alignment);
    char* start = reinterpret_cast<char*>(AlignUp(reinterpret_cast<uintptr_t>(topEnd), alignment));

    char* space;
    char* ptr;
    if (m_Buffer == nullptr || start < m_Buffer || start >= m_Buffer + m_BufferSize ||
        total >= size_t(m_Buffer + m_BufferSize - start))
    {
        // Asked with "may fail": when even this fails, the router serves the request from label Default's allocator
        // and reports there according to the caller's options.
        space = static_cast<char*>(AllocForLabelEx(total, alignment, kMemTempOverflow,
                                                   kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__));
        if (space == nullptr)
            return nullptr;
        ptr = space + headerSpace;
    }
    else
    {
        space = topEnd;
        ptr = start + headerSpace;
        VEXIL_UNPOISON_MEMORY(ptr - sizeof(Header), sizeof(Header) + size);
    }
    Push(ptr, space, size);
    return ptr;
}

void StackAllocator::FreeOverflowSpace(void* space)
{
    FreeForLabel(space, kMemTempOverflow);
}

void StackAllocator::PopFreedBlocks()
{
    while (m_Top != nullptr && IsFreed(m_Top))
        PopTop();
}

void StackAllocator::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    if (IsFreed(ptr))
        return;
    UncountAllocation(SizeOf(ptr), 0);
    if (ptr != m_Top)
    {
        HeaderOf(ptr)->sizeAndFreed |= 1;
        return;
    }
    PopTop();
    PopFreedBlocks();
}

void* StackAllocator::Reallocate(void* ptr, size_t size, size_t alignment)
{
    if (ptr == nullptr)
        return Allocate(size, alignment);
    char* block = static_cast<char*>(ptr);
    size_t oldSize = SizeOf(ptr);
    bool inBuffer = InBuffer(ptr);
    bool aligned = reinterpret_cast<uintptr_t>(ptr) % alignment == 0;
    if (size > SIZE_MAX / 4)
        return nullptr;

    if (inBuffer && aligned &&
        (size <= oldSize || (block == m_Top && size <= size_t(m_Buffer + m_BufferSize - block))))
    {
        Header* header = HeaderOf(ptr);
        header->sizeAndFreed = (size << 1) | (header->sizeAndFreed & 1);
        if (size > oldSize)
            VEXIL_UNPOISON_MEMORY(block + oldSize, size - oldSize);
        else
            VEXIL_POISON_MEMORY(block + size, oldSize - size);
        m_UsedBytes = m_UsedBytes - oldSize + size;
        if (m_UsedBytes > m_PeakBytes)
            m_PeakBytes = m_UsedBytes;
        return ptr;
    }

    if (!inBuffer)
    {
        Header* header = HeaderOf(ptr);
        size_t headerSpace = size_t(block - header->spaceStart);
        if (headerSpace % alignment == 0)
        {
            char* space = static_cast<char*>(
                ReallocForLabel(header->spaceStart, size + headerSpace, alignment, kMemTempOverflow,
                                kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__));
            if (space == nullptr)
                return nullptr;
            char* fresh = space + headerSpace;
            Header* freshHeader = HeaderOf(fresh);
            freshHeader->spaceStart = space;
            freshHeader->sizeAndFreed = (size << 1) | (freshHeader->sizeAndFreed & 1);
            m_UsedBytes = m_UsedBytes - oldSize + size;
            if (m_UsedBytes > m_PeakBytes)
                m_PeakBytes = m_UsedBytes;
            if (m_Top == block)
            {
                m_Top = fresh;
                return fresh;
            }
            for (char* above = m_Top; above != nullptr; above = HeaderOf(above)->prevTop)
            {
                if (HeaderOf(above)->prevTop == block)
                {
                    HeaderOf(above)->prevTop = fresh;
                    return fresh;
                }
            }
            ReportMessage("Allocation no found in temp allocation list", 0, "", __LINE__, kReportOutOfMemory);
            return fresh;
        }
    }

    void* fresh = Allocate(size, alignment);
    if (fresh == nullptr)
        return nullptr;
    std::memcpy(fresh, ptr, oldSize < size ? oldSize : size);
    Deallocate(ptr);
    return fresh;
}

bool StackAllocator::Contains(const void* ptr)
{
    if (m_Top == nullptr)
        return false;
    if (ptr == m_Top || InBuffer(ptr))
        return true;
    // Blocks outside the buffer always form one run at the top of the stack.
    for (char* block = m_Top; block != nullptr && !InBuffer(block); block = HeaderOf(block)->prevTop)
        if (block == ptr)
            return true;
    return false;
}

size_t StackAllocator::GetUsedAndOverheadBytes() const
{
    return m_UsedBytes + m_LiveAllocations * sizeof(Header);
}

size_t StackAllocator::GetBlockSize(const void* ptr)
{
    return SizeOf(ptr);
}
