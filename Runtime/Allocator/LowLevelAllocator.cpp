#include "Runtime/Allocator/LowLevelAllocator.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace
{
    std::atomic<LowLevelAllocator::FailureHook> g_FailureHook{nullptr};

    bool Refused(size_t size)
    {
        if (size > LowLevelAllocator::kMaxRequest)
            return true;
        LowLevelAllocator::FailureHook hook = g_FailureHook.load(std::memory_order_relaxed);
        return hook != nullptr && hook(size);
    }

    void* FromSystem(void* block, size_t size)
    {
        if (block == nullptr)
            return nullptr;
        std::memcpy(block, &size, sizeof(size));
        return static_cast<char*>(block) + LowLevelAllocator::kPrefixSize;
    }
}

void* LowLevelAllocator::Malloc(size_t size)
{
    if (Refused(size))
        return nullptr;
    return FromSystem(std::malloc(size + kPrefixSize), size);
}

void* LowLevelAllocator::Calloc(size_t count, size_t size)
{
    if (size != 0 && count > kMaxRequest / size)
        return nullptr;
    size_t total = count * size;
    if (Refused(total))
        return nullptr;
    return FromSystem(std::calloc(1, total + kPrefixSize), total);
}

void* LowLevelAllocator::Realloc(void* ptr, size_t size)
{
    if (ptr == nullptr)
        return Malloc(size);
    if (Refused(size))
        return nullptr;
    return FromSystem(std::realloc(static_cast<char*>(ptr) - kPrefixSize, size + kPrefixSize), size);
}

void LowLevelAllocator::Free(void* ptr)
{
    if (ptr != nullptr)
        std::free(static_cast<char*>(ptr) - kPrefixSize);
}

size_t LowLevelAllocator::GetSize(const void* ptr)
{
    size_t size;
    std::memcpy(&size, static_cast<const char*>(ptr) - kPrefixSize, sizeof(size));
    return size;
}

void LowLevelAllocator::SetFailureHook(FailureHook hook)
{
    g_FailureHook.store(hook, std::memory_order_relaxed);
}
