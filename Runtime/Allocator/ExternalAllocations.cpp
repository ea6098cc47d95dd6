#include "Runtime/Allocator/MemoryManager.h"

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstdio>
#include <map>
#include <new>

namespace
{
    struct ExternalAllocationInfo
    {
        size_t size;
        void* realPtr;
        const char* file;
        int line;
    };

    typedef std::map<void*, ExternalAllocationInfo, std::less<void*>,
                     stl_allocator<std::pair<void* const, ExternalAllocationInfo>, kMemMemoryProfiler>>
        ExternalAllocationMap;

    ExternalAllocationMap* g_ExternalAllocations = nullptr;

    // Built on first use and never destroyed, so registrations from static destructors still find it.
    Mutex& ExternalAllocationMutex()
    {
        alignas(Mutex) static char storage[sizeof(Mutex)];
        static Mutex* mutex = new (storage) Mutex();
        return *mutex;
    }
}

void RegisterExternalAllocation(void* ptr, size_t size, void* realPtr, const char* file, int line)
{
    if (file == nullptr)
        file = "";
    Mutex::AutoLock lock(ExternalAllocationMutex());
    if (g_ExternalAllocations == nullptr)
        g_ExternalAllocations = VEXIL_NEW(ExternalAllocationMap, kMemNewDelete)();
    if (g_ExternalAllocations == nullptr)
        return;
    auto found = g_ExternalAllocations->find(ptr);
    if (found != g_ExternalAllocations->end())
    {
        const ExternalAllocationInfo& old = found->second;
        char message[1024];
        std::snprintf(message, sizeof(message),
                      "allocation 0x%p already registered @ %s:l%d size %d; now calling from %s:l%d size %d?", ptr,
                      old.file, old.line, int(old.size), file, line, int(size));
        ErrorString(message);
        return;
    }
    ExternalAllocationInfo info = {size, realPtr != nullptr ? realPtr : ptr, file, line};
    g_ExternalAllocations->emplace(ptr, info);
}

void UnregisterExternalAllocation(void* ptr)
{
    if (ptr == nullptr)
        return;
    Mutex::AutoLock lock(ExternalAllocationMutex());
    if (g_ExternalAllocations != nullptr)
        g_ExternalAllocations->erase(ptr);
}

bool GetExternalAllocation(void* ptr, size_t* size, void** realPtr, const char** file, int* line)
{
    Mutex::AutoLock lock(ExternalAllocationMutex());
    if (g_ExternalAllocations == nullptr)
        return false;
    auto found = g_ExternalAllocations->find(ptr);
    if (found == g_ExternalAllocations->end())
        return false;
    if (size)
        *size = found->second.size;
    if (realPtr)
        *realPtr = found->second.realPtr;
    if (file)
        *file = found->second.file;
    if (line)
        *line = found->second.line;
    return true;
}
