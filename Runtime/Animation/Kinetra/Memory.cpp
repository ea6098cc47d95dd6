#include "Runtime/Animation/Kinetra/Memory.h"

#include "Runtime/Allocator/MemoryManager.h"

namespace kinetra
{
namespace memory
{
namespace
{
// The block header is three words; data start at the first multiple of 16 after it.
const size_t kHeaderSize = sizeof(void*) * 2 + sizeof(size_t);
const size_t kSlack = 15;

uintptr_t AlignUp(uintptr_t value, size_t alignment)
{
    return (value + alignment - 1) & ~uintptr_t(alignment - 1);
}
} // namespace

ChainedAllocator::Block* ChainedAllocator::NewBlock(size_t capacity)
{
    if (capacity > SIZE_MAX - kHeaderSize - kSlack)
        return nullptr;
    void* memory = AllocForLabelEx(capacity + kHeaderSize + kSlack, 16, kMemAnimation,
                                   kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    Block* block = static_cast<Block*>(memory);
    block->next = nullptr;
    block->data = reinterpret_cast<uint8_t*>(AlignUp(reinterpret_cast<uintptr_t>(memory) + kHeaderSize, 16));
    block->capacity = capacity;
    return block;
}

void ChainedAllocator::EnsureFirstBlock()
{
    if (m_First != nullptr)
        return;
    Block* block = NewBlock(m_BlockSize);
    if (block == nullptr)
        return;
    m_First = m_Current = block;
    m_Position = block->data;
}

void* ChainedAllocator::Allocate(size_t size, size_t alignment)
{
    if (alignment == 0)
        alignment = 1;
    EnsureFirstBlock();
    if (m_First == nullptr)
        return nullptr;
    const uintptr_t end = reinterpret_cast<uintptr_t>(m_Current->data) + m_Current->capacity;
    const uintptr_t position = reinterpret_cast<uintptr_t>(m_Position);
    // Unsigned and overflow-safe form of "end < position + size + alignment - 1".
    if (size > end - position || end - position - size < alignment - 1)
    {
        Block* block = NewBlock(size > m_BlockSize ? size : m_BlockSize);
        if (block == nullptr)
            return nullptr;
        m_Current->next = block;
        m_Current = block;
        m_Position = block->data;
    }
    uint8_t* result = reinterpret_cast<uint8_t*>(AlignUp(reinterpret_cast<uintptr_t>(m_Position), alignment));
    m_Position = result + size;
    return result;
}

void ChainedAllocator::Reserve(size_t size)
{
    if (size == 0)
        return;
    if (m_First == nullptr)
    {
        Block* block = NewBlock(size);
        if (block == nullptr)
            return;
        m_First = m_Current = block;
        m_Position = block->data;
        return;
    }
    Block* block = NewBlock(size > m_BlockSize ? size : m_BlockSize);
    if (block == nullptr)
        return;
    m_Current->next = block;
    m_Current = block;
    m_Position = block->data;
}

void ChainedAllocator::Reset()
{
    Block* block = m_First;
    while (block != nullptr)
    {
        Block* next = block->next;
        FreeForLabel(block, kMemAnimation);
        block = next;
    }
    m_First = m_Current = nullptr;
    m_Position = nullptr;
}

int ChainedAllocator::GetBlockCount() const
{
    int count = 0;
    for (Block* block = m_First; block != nullptr; block = block->next)
        ++count;
    return count;
}

size_t ChainedAllocator::GetBlockCapacity(int index) const
{
    Block* block = m_First;
    for (int i = 0; block != nullptr && i < index; ++i)
        block = block->next;
    return block ? block->capacity : 0;
}

void* InPlaceAllocator::Allocate(size_t size, size_t alignment)
{
    if (alignment == 0)
        alignment = 1;
    const uintptr_t p = AlignUp(reinterpret_cast<uintptr_t>(m_Position), alignment);
    const uintptr_t end = reinterpret_cast<uintptr_t>(m_Start) + m_Size;
    if (p > end || size > end - p)
        return nullptr;
    m_Position = reinterpret_cast<uint8_t*>(p + size);
    return reinterpret_cast<void*>(p);
}

void* KinetraAllocator::Allocate(size_t size, size_t alignment)
{
    return AllocForLabelEx(size, alignment < 16 ? 16 : alignment, m_Label, kAllocateOptionReturnNullIfOutOfMemory,
                           __FILE__, __LINE__);
}

void KinetraAllocator::Deallocate(void* pointer)
{
    FreeForLabel(pointer, m_Label);
}
} // namespace memory
} // namespace kinetra
