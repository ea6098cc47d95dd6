#include "Runtime/Allocator/TLSAllocator.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Utilities/LogAssert.h"

#include <atomic>

namespace
{
    // The calling thread's stack. A plain thread-local of the executable: reading it never allocates.
    thread_local StackAllocator* t_ThreadStack = nullptr;
    std::atomic<int> g_TLSAllocatorInstances{0};
}

template<class UnderlyingAllocator>
TLSAllocator<UnderlyingAllocator>::TLSAllocator(const char* name) : BaseAllocator(name), m_Stacks()
{
    if (g_TLSAllocatorInstances.fetch_add(1) != 0)
        ErrorString("Only one instance of the TLS allocator is allowed because of TLS implementation");
}

template<class UnderlyingAllocator>
TLSAllocator<UnderlyingAllocator>::~TLSAllocator()
{
    g_TLSAllocatorInstances.fetch_sub(1);
}

template<class UnderlyingAllocator>
UnderlyingAllocator* TLSAllocator<UnderlyingAllocator>::GetCurrentAllocator()
{
    return t_ThreadStack;
}

template<class UnderlyingAllocator>
void* TLSAllocator<UnderlyingAllocator>::Allocate(size_t size, size_t alignment)
{
    UnderlyingAllocator* stack = t_ThreadStack;
    return stack != nullptr ? stack->StackAllocator::Allocate(size, alignment) : nullptr;
}

template<class UnderlyingAllocator>
void* TLSAllocator<UnderlyingAllocator>::Reallocate(void* ptr, size_t size, size_t alignment)
{
    UnderlyingAllocator* stack = t_ThreadStack;
    if (stack == nullptr || !stack->Contains(ptr))
        return nullptr;
    return stack->Reallocate(ptr, size, alignment);
}

template<class UnderlyingAllocator>
void TLSAllocator<UnderlyingAllocator>::Deallocate(void* ptr)
{
    UnderlyingAllocator* stack = t_ThreadStack;
    if (stack != nullptr)
        stack->Deallocate(ptr);
}

template<class UnderlyingAllocator>
bool TLSAllocator<UnderlyingAllocator>::TryDeallocate(void* ptr)
{
    UnderlyingAllocator* stack = t_ThreadStack;
    if (stack == nullptr || !stack->StackAllocator::Contains(ptr))
        return false;
    stack->StackAllocator::Deallocate(ptr);
    return true;
}

template<class UnderlyingAllocator>
bool TLSAllocator<UnderlyingAllocator>::InAnotherThreadsStack(const void* ptr) const
{
    Mutex::AutoLock lock(m_TableMutex);
    for (UnderlyingAllocator* stack : m_Stacks)
        if (stack != nullptr && stack != t_ThreadStack && stack->InBuffer(ptr))
            return true;
    return false;
}

template<class UnderlyingAllocator>
bool TLSAllocator<UnderlyingAllocator>::Contains(const void* ptr)
{
    UnderlyingAllocator* stack = t_ThreadStack;
    return stack != nullptr && stack->Contains(ptr);
}

template<class UnderlyingAllocator>
bool TLSAllocator<UnderlyingAllocator>::IsAvailable()
{
    return t_ThreadStack != nullptr;
}

template<class UnderlyingAllocator>
size_t TLSAllocator<UnderlyingAllocator>::GetBlockSize(const void* ptr)
{
    UnderlyingAllocator* stack = t_ThreadStack;
    return stack != nullptr ? stack->GetBlockSize(ptr) : 0;
}

template<class UnderlyingAllocator>
void TLSAllocator<UnderlyingAllocator>::ThreadInitialize(StackAllocator* stack)
{
    t_ThreadStack = stack;
    Mutex::AutoLock lock(m_TableMutex);
    for (UnderlyingAllocator*& entry : m_Stacks)
        if (entry == nullptr)
        {
            entry = stack;
            break;
        }
}

template<class UnderlyingAllocator>
void TLSAllocator<UnderlyingAllocator>::ThreadCleanup()
{
    UnderlyingAllocator* stack = t_ThreadStack;
    if (stack == nullptr)
        return;
    t_ThreadStack = nullptr;
    {
        Mutex::AutoLock lock(m_TableMutex);
        for (UnderlyingAllocator*& entry : m_Stacks)
            if (entry == stack)
            {
                entry = nullptr;
                break;
            }
    }
    stack->~UnderlyingAllocator();
    FreeForLabel(stack, kMemManager);
}

#define VEXIL_SUM_STACKS(getter)                                  \
    size_t total = 0;                                              \
    Mutex::AutoLock lock(m_TableMutex);                            \
    for (UnderlyingAllocator* stack : m_Stacks)                    \
        if (stack != nullptr)                                      \
            total += stack->getter();                              \
    return total;

template<class UnderlyingAllocator>
size_t TLSAllocator<UnderlyingAllocator>::GetUsedBytes() const
{
    VEXIL_SUM_STACKS(GetUsedBytes)
}

template<class UnderlyingAllocator>
size_t TLSAllocator<UnderlyingAllocator>::GetUsedAndOverheadBytes() const
{
    VEXIL_SUM_STACKS(GetUsedAndOverheadBytes)
}

template<class UnderlyingAllocator>
size_t TLSAllocator<UnderlyingAllocator>::GetReservedBytes() const
{
    VEXIL_SUM_STACKS(GetReservedBytes)
}

template<class UnderlyingAllocator>
size_t TLSAllocator<UnderlyingAllocator>::GetPeakBytes() const
{
    VEXIL_SUM_STACKS(GetPeakBytes)
}

#undef VEXIL_SUM_STACKS

template class TLSAllocator<StackAllocator>;
