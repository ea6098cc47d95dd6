#pragma once

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/PointerRegistry.h"

#include <mutex>

// A general allocator over the system heap: one system block per request, with an allocation header in front of the
// block and the block's address in a pointer registry, so that Contains answers without touching memory.
// Thread-safe: a plain mutex guards the registry and the counters (nothing done under it comes back here).
template<class LLAllocator>
class VexilDefaultAllocator : public BaseAllocator
{
public:
    explicit VexilDefaultAllocator(const char* name);
    ~VexilDefaultAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) override;
    bool TryDeallocate(void* ptr) override;
    size_t GetBlockSize(const void* ptr) override;
    void* GetBlockAddress(void* ptr) override { return ptr; }

    // Bytes added to the overhead for every block.
    static size_t BlockOverhead();

private:
    void SyncRegistryOverhead();

    PointerRegistry m_Registry;
    size_t m_RegistryOverhead;
    std::mutex m_Mutex;
};
