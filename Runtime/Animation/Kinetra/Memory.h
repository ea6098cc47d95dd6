#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/MemoryLabels.h"

namespace kinetra
{
namespace memory
{
// Where every record of a constant blob and of the run-time memory comes from. Deallocate of the bump allocators
// does nothing: their owners free everything at once.
class Allocator
{
public:
    virtual void* Allocate(size_t size, size_t alignment) = 0;
    virtual void Deallocate(void* pointer) = 0;

    template<class T>
    T* Construct()
    {
        void* memory = Allocate(sizeof(T), alignof(T));
        return memory ? new (memory) T() : nullptr;
    }
    // count default-constructed elements; null for count 0 or when no memory is left.
    template<class T>
    T* ConstructArray(size_t count)
    {
        if (count == 0 || count > SIZE_MAX / sizeof(T))
            return nullptr;
        T* memory = static_cast<T*>(Allocate(sizeof(T) * count, alignof(T)));
        if (memory != nullptr)
            for (size_t i = 0; i < count; ++i)
                new (memory + i) T();
        return memory;
    }

protected:
    ~Allocator() = default;
};

// A chain of blocks from the engine's memory router, handed out by bumping a position. Records taken from it are
// plain data: they are never freed one by one but all together by Reset, which the owner calls from its destructor.
class ChainedAllocator : public Allocator
{
public:
    explicit ChainedAllocator(size_t blockSize = 4096) : m_BlockSize(blockSize) {}
    ~ChainedAllocator() { Reset(); }
    ChainedAllocator(const ChainedAllocator&) = delete;
    ChainedAllocator& operator=(const ChainedAllocator&) = delete;

    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void*) override {}
    // One block that holds size bytes, so that a constant of known size lands in a single block.
    void Reserve(size_t size);
    void Reset();

    size_t GetBlockSize() const { return m_BlockSize; }
    // The chain as tests and owners inspect it.
    int GetBlockCount() const;
    size_t GetBlockCapacity(int index) const;
    bool IsEmpty() const { return m_First == nullptr; }

private:
    struct Block
    {
        Block* next;
        uint8_t* data;
        size_t capacity;
    };
    Block* NewBlock(size_t capacity);
    void EnsureFirstBlock();

    Block* m_First = nullptr;
    Block* m_Current = nullptr;
    uint8_t* m_Position = nullptr;
    size_t m_BlockSize;
};

// Bumps through a buffer the caller owns; nothing is ever freed.
class InPlaceAllocator : public Allocator
{
public:
    InPlaceAllocator(void* buffer, size_t size)
        : m_Position(static_cast<uint8_t*>(buffer)), m_Start(static_cast<uint8_t*>(buffer)), m_Size(size)
    {
    }
    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void*) override {}
    size_t GetUsed() const { return size_t(m_Position - m_Start); }

private:
    uint8_t* m_Position;
    uint8_t* m_Start;
    size_t m_Size;
};

// Forwards to the engine's memory router under one label.
class KinetraAllocator : public Allocator
{
public:
    explicit KinetraAllocator(MemoryLabel label = kMemAnimation) : m_Label(label) {}
    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;

private:
    MemoryLabel m_Label;
};
} // namespace memory
} // namespace kinetra
