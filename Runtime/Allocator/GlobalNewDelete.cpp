// The process's global allocation operators, routed through the memory router under label NewDelete. Memory the
// operators handed out before the router's allocators existed came from the fallback allocator, which the router
// still finds when it is freed.
//
// This file is kept in every executable that links the module: the module's link options mark the anchor below as
// undefined, so the linker takes this object from the archive even when nothing else refers to it.
#include "Runtime/Allocator/MemoryManager.h"

#include <new>

extern "C" {
int VexilGlobalNewDeleteAnchor = 0;
}

namespace
{
    void* NewOrThrow(void* ptr)
    {
        if (ptr == nullptr)
            throw std::bad_alloc();
        return ptr;
    }

    void* NewNoThrow(size_t size, size_t alignment)
    {
        return AllocForLabelEx(size != 0 ? size : 4, alignment, kMemNewDelete, kAllocateOptionReturnNullIfOutOfMemory,
                               "Overloaded New", 0);
    }
}

void* operator new(size_t size)
{
    return NewOrThrow(GlobalNew(size));
}

void* operator new[](size_t size)
{
    return NewOrThrow(GlobalNewArray(size));
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return NewNoThrow(size, 16);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return NewNoThrow(size, 16);
}

void* operator new(size_t size, std::align_val_t alignment)
{
    return NewOrThrow(GlobalNewAligned(size, static_cast<size_t>(alignment)));
}

void* operator new[](size_t size, std::align_val_t alignment)
{
    return NewOrThrow(GlobalNewAligned(size, static_cast<size_t>(alignment)));
}

void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return NewNoThrow(size, static_cast<size_t>(alignment));
}

void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return NewNoThrow(size, static_cast<size_t>(alignment));
}

void operator delete(void* ptr) noexcept
{
    GlobalDelete(ptr);
}

void operator delete[](void* ptr) noexcept
{
    GlobalDeleteArray(ptr);
}

void operator delete(void* ptr, size_t) noexcept
{
    GlobalDelete(ptr);
}

void operator delete[](void* ptr, size_t) noexcept
{
    GlobalDeleteArray(ptr);
}

void operator delete(void* ptr, const std::nothrow_t&) noexcept
{
    GlobalDelete(ptr);
}

void operator delete[](void* ptr, const std::nothrow_t&) noexcept
{
    GlobalDeleteArray(ptr);
}

void operator delete(void* ptr, std::align_val_t) noexcept
{
    GlobalDelete(ptr);
}

void operator delete[](void* ptr, std::align_val_t) noexcept
{
    GlobalDeleteArray(ptr);
}

void operator delete(void* ptr, size_t, std::align_val_t) noexcept
{
    GlobalDelete(ptr);
}

void operator delete[](void* ptr, size_t, std::align_val_t) noexcept
{
    GlobalDeleteArray(ptr);
}

void operator delete(void* ptr, std::align_val_t, const std::nothrow_t&) noexcept
{
    GlobalDelete(ptr);
}

void operator delete[](void* ptr, std::align_val_t, const std::nothrow_t&) noexcept
{
    GlobalDeleteArray(ptr);
}
