#pragma once

#include "Runtime/Allocator/AllocatorSanitizer.h"
#include "Runtime/Allocator/BaseAllocator.h"

// A bump allocator for short-lived memory of one thread. Blocks are freed in stack order in constant time; a block
// freed out of order is only flagged and released when the blocks above it are gone. Requests that do not fit the
// buffer are served by the memory router (label TempOverflow) and chained into the stack like the others. No lock:
// one thread uses it.
class StackAllocator : public BaseAllocator
{
public:
    StackAllocator(size_t bufferSize, const char* name);
    ~StackAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) override;
    size_t GetUsedAndOverheadBytes() const override;
    size_t GetBlockSize(const void* ptr) override;

    bool IsEmpty() const { return m_Top == nullptr; }
    bool InBuffer(const void* ptr) const
    {
        return static_cast<const char*>(ptr) >= m_Buffer && static_cast<const char*>(ptr) < m_Buffer + m_BufferSize;
    }
    void* GetTopBlock() const { return m_Top; }

    // The common cases of Allocate and Deallocate, small enough to inline into the router's entry points: a block
    // that fits the buffer (null when it does not: Allocate then serves it outside), and freeing the top block when
    // it lies in the buffer (false, nothing done, for any other block). Results and counters are those of Allocate
    // and Deallocate.
    void* AllocateInBuffer(size_t size, size_t alignment)
    {
        // Power-of-two alignments (nearly all); Allocate does the arithmetic for the others.
        if ((alignment & (alignment - 1)) != 0 || size > SIZE_MAX / 4)
            return nullptr;
        const uintptr_t mask = alignment - 1;
        char* topEnd = m_Top != nullptr ? m_Top + SizeOf(m_Top) : m_Buffer;
        size_t headerSpace = (sizeof(Header) + mask) & ~mask;
        size_t total = (size + headerSpace + mask) & ~mask;
        char* start = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(topEnd) + mask) & ~mask);
        // (Without a buffer the size is 0 and nothing fits.)
        if (start < m_Buffer || start >= m_Buffer + m_BufferSize || total >= size_t(m_Buffer + m_BufferSize - start))
            return nullptr;
        char* ptr = start + headerSpace;
        VEXIL_UNPOISON_MEMORY(ptr - sizeof(Header), sizeof(Header) + size);
        Push(ptr, topEnd, size);
        return ptr;
    }
    bool DeallocateTopInBuffer(void* ptr)
    {
        if (ptr != m_Top || ptr == nullptr || !InBuffer(ptr))
            return false;
        if (!IsFreed(ptr))
        {
            UncountAllocation(SizeOf(ptr), 0);
            PopTop();
            if (m_Top != nullptr && IsFreed(m_Top))
                PopFreedBlocks();
        }
        return true;
    }

    struct Header
    {
        char* prevTop;       // the block below this one, null for the bottom block
        size_t sizeAndFreed; // requested size << 1, bit 0 set when freed out of order
        char* spaceStart;    // start of the block's space, where the alignment gap before the header begins
    };

private:
    static Header* HeaderOf(const void* ptr)
    {
        return reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(ptr)) - sizeof(Header));
    }
    static size_t SizeOf(const void* ptr) { return HeaderOf(ptr)->sizeAndFreed >> 1; }
    static bool IsFreed(const void* ptr) { return (HeaderOf(ptr)->sizeAndFreed & 1) != 0; }
    void Push(char* ptr, char* space, size_t size)
    {
        Header* header = HeaderOf(ptr);
        header->prevTop = m_Top;
        header->sizeAndFreed = size << 1;
        header->spaceStart = space;
        m_Top = ptr;
        CountAllocation(size, 0);
    }
    void PopTop()
    {
        Header* header = HeaderOf(m_Top);
        char* below = header->prevTop;
        if (!InBuffer(m_Top))
            FreeOverflowSpace(header->spaceStart);
        else
            VEXIL_POISON_MEMORY(header->spaceStart, m_Top + SizeOf(m_Top) - header->spaceStart);
        m_Top = below;
    }
    static void FreeOverflowSpace(void* space);
    // Pops the blocks flagged as freed from the top down.
    void PopFreedBlocks();

    char* m_Buffer;
    size_t m_BufferSize;
    char* m_Top;
};
