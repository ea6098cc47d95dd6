#pragma once

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Threads/Mutex.h"

// The per-thread front of the stack allocators: each thread's requests go to its own stack, found through a
// thread-local slot. Only one instance may exist. The table of live stacks serves the statistics.
template<class UnderlyingAllocator>
class TLSAllocator : public BaseAllocator
{
public:
    static constexpr int kMaxThreads = 128;

    explicit TLSAllocator(const char* name);
    ~TLSAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) override;
    bool IsAvailable() override;
    size_t GetUsedBytes() const override;
    size_t GetUsedAndOverheadBytes() const override;
    size_t GetReservedBytes() const override;
    size_t GetPeakBytes() const override;
    size_t GetBlockSize(const void* ptr) override;

    // Binds the stack to the calling thread.
    void ThreadInitialize(StackAllocator* stack) override;
    // Destroys the calling thread's stack and frees its object (label Manager).
    void ThreadCleanup() override;

    // If the calling thread's stack owns the block, frees it there and answers true.
    bool TryDeallocate(void* ptr) override;
    // True when the block lies in the buffer of another live thread's stack.
    bool InAnotherThreadsStack(const void* ptr) const;
    UnderlyingAllocator* GetCurrentAllocator();

private:
    UnderlyingAllocator* m_Stacks[kMaxThreads];
    mutable Mutex m_TableMutex;
};
