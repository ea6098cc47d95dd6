#pragma once

#include "Runtime/Allocator/MemoryLabels.h"

#include <cstddef>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

class BaseAllocator;

// Options of the extended entry points.
enum AllocateOptions
{
    kAllocateOptionNone = 0,
    kAllocateOptionReturnNullIfOutOfMemory = 1, // a null result is acceptable: no out-of-memory report
};

constexpr size_t kDefaultMemoryAlignment = 16;

// Every request names its label, its alignment (raised to a multiple of 16, at least 16) and a source location used
// only in reports. Engine call sites pass "" and their line.
void* AllocForLabel(size_t size, MemoryLabel label, size_t alignment, const char* file, int line);
void* AllocForLabelEx(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line);
// A null pointer allocates. A block of another label's allocator moves to this label's allocator.
void* ReallocForLabel(void* ptr, size_t size, size_t alignment, MemoryLabel label, int options, const char* file,
                      int line);
// Frees in the allocator that owns the block, whatever label it was allocated with. Null does nothing.
void FreeForLabel(void* ptr, MemoryLabel label);

// The process's global allocation operators (label NewDelete).
void* GlobalNew(size_t size);
void* GlobalNewArray(size_t size);
void* GlobalNewAligned(size_t size, size_t alignment);
void GlobalDelete(void* ptr);
void GlobalDeleteArray(void* ptr);

// Every engine thread gives itself a temporary stack on entry (size 0: the default) and releases it on exit. The main
// thread's first call creates the allocators and activates the router; its cleanup returns the router to the
// fallback allocator for the rest of the process.
void ThreadInitializeTempAllocator(size_t size = 0);
void ThreadCleanupTempAllocator();

// Calls the frame maintenance of the allocators (false once per frame, true at exit).
void MemoryManagerFrameMaintenance(bool cleanup);

void ReportOutOfMemory(size_t size, size_t alignment, MemoryLabel label, int line, const char* file);
// Appends the overview of the registered allocators to a text.
void PrintMemoryOverview(std::string& text);

BaseAllocator* GetAllocatorForLabel(MemoryLabel label);
BaseAllocator* GetAllocatorContainingPtr(const void* ptr);
// True once the main thread has created the allocators, until its cleanup at exit.
bool IsMemoryRouterActive();

// Memory the engine holds outside its allocators (graphics buffers and the like); a pointer registered twice is
// reported. realPtr null means the pointer itself.
void RegisterExternalAllocation(void* ptr, size_t size, void* realPtr, const char* file, int line);
void UnregisterExternalAllocation(void* ptr);
// The entry registered for ptr; false when there is none. Out-parameters may be null.
bool GetExternalAllocation(void* ptr, size_t* size, void** realPtr, const char** file, int* line);

template<typename T>
inline void DeleteForLabel(T* ptr, MemoryLabel label)
{
    if (ptr == nullptr)
        return;
    void* block;
    if constexpr (std::is_polymorphic<T>::value)
        block = dynamic_cast<void*>(ptr);
    else
        block = static_cast<void*>(ptr);
    ptr->~T();
    FreeForLabel(block, label);
}

#define VEXIL_MALLOC(label, size) AllocForLabel((size), (label), kDefaultMemoryAlignment, "", __LINE__)
#define VEXIL_MALLOC_ALIGNED(label, size, align) AllocForLabel((size), (label), (align), "", __LINE__)
// Returns null quietly when the memory cannot be had.
#define VEXIL_MALLOC_NULL(label, size) \
    AllocForLabelEx((size), kDefaultMemoryAlignment, (label), kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__)
#define VEXIL_REALLOC(label, ptr, size) \
    ReallocForLabel((ptr), (size), kDefaultMemoryAlignment, (label), kAllocateOptionNone, "", __LINE__)
#define VEXIL_REALLOC_ALIGNED(label, ptr, size, align) \
    ReallocForLabel((ptr), (size), (align), (label), kAllocateOptionNone, "", __LINE__)
#define VEXIL_FREE(label, ptr) FreeForLabel((ptr), (label))
// Placement construction in label memory: VEXIL_NEW(Foo, kMemManager)(args). Null when out of memory.
#define VEXIL_NEW(type, label) \
    new (AllocForLabel(sizeof(type), (label), alignof(type) > 16 ? alignof(type) : 16, "", __LINE__)) type
#define VEXIL_DELETE(ptr, label) DeleteForLabel((ptr), (label))
