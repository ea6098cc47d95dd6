#pragma once

#include "Runtime/Allocator/MemoryLabels.h"

#include <cstddef>
#include <pthread.h>

class BaseAllocator;

// The process-wide router from labels to allocators. It is created on the process's first allocation, in static
// storage, and never destroyed. Until the main thread creates the allocators every request goes to the fallback
// allocator; after the main thread's cleanup at exit they go there again.
class MemoryRouter
{
public:
    static constexpr int kMaxAllocators = 16;

    MemoryRouter();

    void* Allocate(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line);
    void* Reallocate(void* ptr, size_t size, size_t alignment, MemoryLabel label, int options, const char* file,
                     int line);
    void Free(void* ptr, MemoryLabel label);

    void ThreadInitializeTempAllocator(size_t size);
    void ThreadCleanupTempAllocator();
    void FrameMaintenance(bool cleanup);

    BaseAllocator* GetAllocatorForLabel(MemoryLabel label) const;
    BaseAllocator* GetAllocatorContainingPtr(const void* ptr) const;
    BaseAllocator* GetFallbackAllocator() const { return m_FallbackAllocator; }
    BaseAllocator* GetTempAllocator() const { return m_TempAllocator; }
    int GetAllocatorCount() const { return m_NumAllocators; }
    BaseAllocator* GetAllocator(int index) const { return m_Allocators[index]; }
    bool IsActive() const { return m_Active; }

    // Writes the memory overview into text after length characters; returns the new length.
    size_t AppendMemoryOverview(char* text, size_t capacity, size_t length) const;

private:
    void CreateAllocators();
    void RegisterAllocator(BaseAllocator* allocator);
    void ShutDown();
    BaseAllocator* RouteLabel(MemoryLabel label) const;
    void FreeInAnyAllocator(void* ptr);

    BaseAllocator* m_TempAllocator;
    BaseAllocator* m_FallbackAllocator;
    BaseAllocator* m_Allocators[kMaxAllocators];
    int m_NumAllocators;
    bool m_AllocatorsCreated;
    bool m_Active;
    BaseAllocator* m_LabelAllocators[kMemLabelCount];
    pthread_t m_CreatorThread; // the main thread that created the allocators
};

MemoryRouter* GetMemoryRouter();
