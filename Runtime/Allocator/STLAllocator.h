#pragma once

#include "Runtime/Allocator/MemoryManager.h"

#include <cstddef>
#include <new>

// A standard-container allocator that takes its memory from the router under a fixed label.
//   std::vector<int, stl_allocator<int, kMemSerialization>> values;
template<typename T, MemoryLabel label = kMemSTL, size_t alignment = kDefaultMemoryAlignment>
class stl_allocator
{
public:
    typedef T value_type;
    typedef T* pointer;
    typedef const T* const_pointer;
    typedef T& reference;
    typedef const T& const_reference;
    typedef size_t size_type;
    typedef ptrdiff_t difference_type;

    template<typename U>
    struct rebind
    {
        typedef stl_allocator<U, label, alignment> other;
    };

    stl_allocator() noexcept {}
    template<typename U>
    stl_allocator(const stl_allocator<U, label, alignment>&) noexcept {}

    T* allocate(size_t count, const void* hint = nullptr)
    {
        if (count > max_size())
            throw std::bad_array_new_length();
        size_t align = alignof(T) > alignment ? alignof(T) : alignment;
        void* p = AllocForLabel(count * sizeof(T), label, align, "", __LINE__);
        if (p == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }

    void deallocate(T* p, size_t) noexcept { FreeForLabel(p, label); }

    size_t max_size() const noexcept { return size_t(-1) / 2 / sizeof(T); }

    static MemoryLabel get_label() { return label; }

    template<typename U>
    bool operator==(const stl_allocator<U, label, alignment>&) const noexcept { return true; }
    template<typename U>
    bool operator!=(const stl_allocator<U, label, alignment>&) const noexcept { return false; }
};
