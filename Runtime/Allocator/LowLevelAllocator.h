#pragma once

#include <cstddef>

// The engine's source of system memory. Every block carries a 16-byte prefix that holds its size, so the blocks stay
// 16-byte aligned. Requests above kMaxRequest are refused with null before the system is asked.
class LowLevelAllocator
{
public:
    static constexpr size_t kPrefixSize = 16;
    static constexpr size_t kMaxRequest = size_t(1) << 40;

    static void* Malloc(size_t size);
    static void* Calloc(size_t count, size_t size);
    static void* Realloc(void* ptr, size_t size);
    static void Free(void* ptr);
    // The size the block was requested with.
    static size_t GetSize(const void* ptr);

    // Test hook: when set and it answers true for a size, the request fails as if the system were out of memory.
    typedef bool (*FailureHook)(size_t size);
    static void SetFailureHook(FailureHook hook);
};
