#include "Runtime/Allocator/MemoryManager.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Interim router: every label is served by the system heap.
namespace
{
    struct Prefix
    {
        void* base;
        size_t size;
    };

    size_t RoundAlignment(size_t alignment)
    {
        if (alignment < 16)
            return 16;
        return (alignment + 15) & ~size_t(15);
    }
}

void* AllocForLabelEx(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line)
{
    alignment = RoundAlignment(alignment);
    if (size > (size_t(1) << 40))
        return nullptr;
    char* base = static_cast<char*>(std::malloc(size + alignment + sizeof(Prefix)));
    if (base == nullptr)
        return nullptr;
    uintptr_t user = (reinterpret_cast<uintptr_t>(base) + sizeof(Prefix) + alignment - 1) / alignment * alignment;
    Prefix* prefix = reinterpret_cast<Prefix*>(user) - 1;
    prefix->base = base;
    prefix->size = size;
    return reinterpret_cast<void*>(user);
}

void* AllocForLabel(size_t size, MemoryLabel label, size_t alignment, const char* file, int line)
{
    return AllocForLabelEx(size, alignment, label, 0, file, line);
}

void* ReallocForLabel(void* ptr, size_t size, size_t alignment, MemoryLabel label, int options, const char* file,
                      int line)
{
    void* fresh = AllocForLabelEx(size, alignment, label, options, file, line);
    if (ptr == nullptr || fresh == nullptr)
        return fresh;
    Prefix* prefix = static_cast<Prefix*>(ptr) - 1;
    std::memcpy(fresh, ptr, prefix->size < size ? prefix->size : size);
    FreeForLabel(ptr, label);
    return fresh;
}

void FreeForLabel(void* ptr, MemoryLabel label)
{
    if (ptr == nullptr)
        return;
    std::free((static_cast<Prefix*>(ptr) - 1)->base);
}

void* GlobalNew(size_t size) { return std::malloc(size ? size : 4); }
void* GlobalNewArray(size_t size) { return std::malloc(size ? size : 4); }
void* GlobalNewAligned(size_t size, size_t alignment) { return AllocForLabel(size, kMemNewDelete, alignment, "", 0); }
void GlobalDelete(void* ptr) { std::free(ptr); }
void GlobalDeleteArray(void* ptr) { std::free(ptr); }
void ThreadInitializeTempAllocator(size_t) {}
void ThreadCleanupTempAllocator() {}
void MemoryManagerFrameMaintenance(bool) {}
void ReportOutOfMemory(size_t, size_t, MemoryLabel, int, const char*) {}
void PrintMemoryOverview(std::string&) {}
BaseAllocator* GetAllocatorForLabel(MemoryLabel) { return nullptr; }
BaseAllocator* GetAllocatorContainingPtr(const void*) { return nullptr; }
bool IsMemoryRouterActive() { return false; }
void RegisterExternalAllocation(void*, size_t, void*, const char*, int) {}
void UnregisterExternalAllocation(void*) {}
