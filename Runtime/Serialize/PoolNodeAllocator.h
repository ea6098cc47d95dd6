#pragma once

#include <cstddef>
#include <new>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/MemoryPool.h"

// A fixed-block pool of 16 KB bubbles that lives as long as its owner.
class OwnedMemoryPool
{
public:
    OwnedMemoryPool(const char* name, size_t blockSize, MemoryLabel label)
    {
        MemoryPoolInit(&m_Pool, true, name, blockSize, 16384, label);
        m_Pool.allocateNewBubbles = true;
    }
    ~OwnedMemoryPool() { MemoryPoolDestroy(&m_Pool); }
    OwnedMemoryPool(const OwnedMemoryPool&) = delete;
    OwnedMemoryPool& operator=(const OwnedMemoryPool&) = delete;
    MemoryPool* Get() { return &m_Pool; }

private:
    MemoryPool m_Pool;
};

// Container nodes from a fixed-block pool: single-node allocations that fit a block come from the pool, anything
// else from the router. Node-based containers (map, set, list) only ever ask for single nodes.
template <class T> class PoolNodeAllocator
{
public:
    typedef T value_type;
    template <class U> struct rebind
    {
        typedef PoolNodeAllocator<U> other;
    };

    explicit PoolNodeAllocator(MemoryPool* pool) noexcept : m_Pool(pool) {}
    template <class U> PoolNodeAllocator(const PoolNodeAllocator<U>& other) noexcept : m_Pool(other.GetPool()) {}

    T* allocate(size_t count)
    {
        void* p;
        if (count == 1 && sizeof(T) <= m_Pool->blockSize && alignof(T) <= 16)
            p = MemoryPoolAllocateBlock(m_Pool);
        else
            p = AllocForLabel(count * sizeof(T), m_Pool->label, alignof(T) > 16 ? alignof(T) : 16, "", __LINE__);
        if (p == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t count) noexcept
    {
        if (count == 1 && sizeof(T) <= m_Pool->blockSize && alignof(T) <= 16)
            MemoryPoolFree(m_Pool, p);
        else
            FreeForLabel(p, m_Pool->label);
    }

    MemoryPool* GetPool() const { return m_Pool; }
    template <class U> bool operator==(const PoolNodeAllocator<U>& o) const { return m_Pool == o.GetPool(); }
    template <class U> bool operator!=(const PoolNodeAllocator<U>& o) const { return m_Pool != o.GetPool(); }

private:
    MemoryPool* m_Pool;
};

// Block size that holds one node of the engine's ordered maps of small keys and values.
enum
{
    kMapNodePoolBlockSize = 64
};
