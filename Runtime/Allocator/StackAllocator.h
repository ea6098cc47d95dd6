#pragma once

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
    void PopTop();

    char* m_Buffer;
    size_t m_BufferSize;
    char* m_Top;
};
