#include "Runtime/Allocator/MemoryManager.h"

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/DynamicHeapAllocator.h"
#include "Runtime/Allocator/IphoneNewLabelAllocator.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/MemoryRouter.h"
#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Allocator/TLSAllocator.h"
#include "Runtime/Allocator/VexilDefaultAllocator.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#if defined(VEXIL_SANITIZE)
#include <sanitizer/lsan_interface.h>
#endif

namespace
{
    typedef DynamicHeapAllocator<LowLevelAllocator> FallbackAllocator;
    typedef VexilDefaultAllocator<LowLevelAllocator> DefaultAllocator;
    typedef TLSAllocator<StackAllocator> TempAllocator;

    // The router and every allocator it creates live in this arena: the memory system never asks itself for memory
    // while it starts. Nothing in it is ever given back.
    constexpr size_t kArenaAlignment = 64;
    constexpr size_t ArenaSlot(size_t size)
    {
        return (size + kArenaAlignment - 1) / kArenaAlignment * kArenaAlignment;
    }
    constexpr size_t kArenaSize = ArenaSlot(sizeof(MemoryRouter)) + ArenaSlot(sizeof(FallbackAllocator)) +
                                  ArenaSlot(sizeof(TempAllocator)) + 4 * ArenaSlot(sizeof(DefaultAllocator)) +
                                  ArenaSlot(sizeof(IphoneNewLabelAllocator));

    alignas(kArenaAlignment) char g_Arena[kArenaSize];
    size_t g_ArenaUsed = 0;

    template<typename T, typename... Args>
    T* ArenaNew(Args&&... args)
    {
        static_assert(alignof(T) <= kArenaAlignment, "arena alignment");
        size_t slot = ArenaSlot(sizeof(T));
        if (g_ArenaUsed + slot > kArenaSize)
            return nullptr;
        void* memory = g_Arena + g_ArenaUsed;
        g_ArenaUsed += slot;
        return new (memory) T(std::forward<Args>(args)...);
    }

    std::atomic<MemoryRouter*> g_Router{nullptr};
    std::atomic<int> g_RouterCreation{0};

    thread_local bool t_ReportingOutOfMemory = false;
}

namespace
{
    __attribute__((noinline)) MemoryRouter* CreateMemoryRouter()
    {
        // The first call is the process's first allocation, on the main thread during static initialisation; a
        // racing thread waits for it.
        int expected = 0;
        if (g_RouterCreation.compare_exchange_strong(expected, 1))
        {
            InitializeMemoryLabelVariables();
            MemoryRouter* router = ArenaNew<MemoryRouter>();
            g_Router.store(router, std::memory_order_release);
            // Every engine thread gets its temporary stack allocator for the duration of its entry function.
            SetThreadEntryHooks({[] { ThreadInitializeTempAllocator(0); }, &ThreadCleanupTempAllocator});
            return router;
        }
        MemoryRouter* router;
        while ((router = g_Router.load(std::memory_order_acquire)) == nullptr)
        {
        }
        return router;
    }

    inline MemoryRouter* Router()
    {
        MemoryRouter* router = g_Router.load(std::memory_order_acquire);
        return router != nullptr ? router : CreateMemoryRouter();
    }

    // The calling thread's stack allocator while the router is active (the router would send label TempAlloc
    // there), else null. The entry points serve the common temporary requests (a block that fits the stack's
    // buffer, the freeing of its top block) through it directly, with the results and counters the router's path
    // gives; everything else takes that path.
    inline StackAllocator* ActiveTempStack()
    {
        MemoryRouter* router = g_Router.load(std::memory_order_acquire);
        if (router == nullptr || !router->IsActive())
            return nullptr;
        TempAllocator* temp = static_cast<TempAllocator*>(router->GetTempAllocator());
        return temp != nullptr ? temp->GetCurrentAllocator() : nullptr;
    }

    inline void* TempAllocateInBuffer(size_t size, size_t alignment)
    {
        StackAllocator* stack = ActiveTempStack();
        if (stack == nullptr)
            return nullptr;
        // Nearly every request asks for 16 or less: that case is compiled with the alignment as a constant.
        return alignment <= 16 ? stack->AllocateInBuffer(size, 16)
                               : stack->AllocateInBuffer(size, RoundAllocationAlignment(alignment));
    }

    // The router's general path, kept out of the entry points so that their direct temporary path saves and
    // restores nothing.
    __attribute__((noinline)) void* RouteAllocation(size_t size, size_t alignment, MemoryLabel label, int options,
                                                    const char* file, int line)
    {
        return Router()->Allocate(size, alignment, label, options, file, line);
    }

    __attribute__((noinline)) void RouteFree(void* ptr, MemoryLabel label)
    {
        Router()->Free(ptr, label);
    }
}

MemoryRouter* GetMemoryRouter()
{
    return Router();
}

MemoryRouter::MemoryRouter()
    : m_TempAllocator(nullptr), m_FallbackAllocator(nullptr), m_Allocators(), m_NumAllocators(0),
      m_AllocatorsCreated(false), m_Active(false), m_LabelAllocators(), m_CreatorThread()
{
    m_FallbackAllocator = ArenaNew<FallbackAllocator>(1024 * 1024, 0, true, "ALLOC_FALLBACK");
    for (BaseAllocator*& entry : m_LabelAllocators)
        entry = m_FallbackAllocator;
}

void MemoryRouter::RegisterAllocator(BaseAllocator* allocator)
{
    if (allocator != nullptr && m_NumAllocators < kMaxAllocators)
        m_Allocators[m_NumAllocators++] = allocator;
}

void MemoryRouter::CreateAllocators()
{
    TempAllocator* temp = ArenaNew<TempAllocator>("ALLOC_TEMP_THREAD");
    m_TempAllocator = temp;

    BaseAllocator* defaultAllocator = ArenaNew<DefaultAllocator>("ALLOC_DEFAULT");
    RegisterAllocator(defaultAllocator);
    for (BaseAllocator*& entry : m_LabelAllocators)
        entry = defaultAllocator;
    m_LabelAllocators[kMemTempAlloc] = temp;
    m_LabelAllocators[kMemStaticString] = m_FallbackAllocator;

    BaseAllocator* newDelete = ArenaNew<IphoneNewLabelAllocator>();
    RegisterAllocator(newDelete);
    m_LabelAllocators[kMemNewDelete] = newDelete;

    BaseAllocator* gameObject = ArenaNew<DefaultAllocator>("ALLOC_GAMEOBJECT");
    BaseAllocator* gfx = ArenaNew<DefaultAllocator>("ALLOC_GFX");
    BaseAllocator* profiler = ArenaNew<DefaultAllocator>("ALLOC_PROFILER");
    RegisterAllocator(gameObject);
    RegisterAllocator(gfx);
    RegisterAllocator(profiler);

    m_LabelAllocators[kMemBaseObject] = gameObject;
    for (MemoryLabel label : {kMemDynamicGeometry, kMemVertexData, kMemImmediateGeometry, kMemGeometry,
                              kMemBatchedGeometry, kMemTexture})
        m_LabelAllocators[label] = gfx;
    for (MemoryLabel label : {kMemProfiler, kMemMemoryProfiler, kMemMemoryProfilerString})
        m_LabelAllocators[label] = profiler;

    m_CreatorThread = pthread_self();
    m_AllocatorsCreated = true;
    m_Active = true;
}

void MemoryRouter::ShutDown()
{
    m_TempAllocator = nullptr;
    m_Active = false;
    for (int i = 0; i < m_NumAllocators; ++i)
    {
        m_Allocators[i]->~BaseAllocator();
        m_Allocators[i] = nullptr;
    }
    m_NumAllocators = 0;
    for (BaseAllocator*& entry : m_LabelAllocators)
        entry = m_FallbackAllocator;
}

BaseAllocator* MemoryRouter::GetAllocatorForLabel(MemoryLabel label) const
{
    if (label < 0 || label >= kMemLabelCount)
        return nullptr;
    return m_LabelAllocators[label];
}

BaseAllocator* MemoryRouter::RouteLabel(MemoryLabel label) const
{
    // Labels outside the table have no allocator of their own: they are served like Default.
    if (label < 0 || label >= kMemLabelCount)
        label = kMemDefault;
    return m_LabelAllocators[label];
}

BaseAllocator* MemoryRouter::GetAllocatorContainingPtr(const void* ptr) const
{
    if (m_TempAllocator != nullptr && m_TempAllocator->Contains(ptr))
        return m_TempAllocator;
    for (int i = 0; i < m_NumAllocators; ++i)
    {
        BaseAllocator* allocator = m_Allocators[i];
        if (allocator->IsAvailable() && allocator->Contains(ptr))
            return allocator;
    }
    if (m_FallbackAllocator->Contains(ptr))
        return m_FallbackAllocator;
    return nullptr;
}

void* MemoryRouter::Allocate(size_t size, size_t alignment, MemoryLabel label, int options, const char* file,
                             int line)
{
    alignment = RoundAllocationAlignment(alignment);
    if (!m_Active)
        return m_FallbackAllocator->Allocate(size, alignment);
    if (label == kMemTempAlloc)
    {
        if (void* ptr = static_cast<TempAllocator*>(m_TempAllocator)->TempAllocator::Allocate(size, alignment))
            return ptr;
        label = kMemDefault; // a thread without a stack
    }
    void* ptr = RouteLabel(label)->Allocate(size, alignment);
    if (ptr == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
        ReportOutOfMemory(size, alignment, label, line, file);
    return ptr;
}

void MemoryRouter::FreeInAnyAllocator(void* ptr)
{
    if (BaseAllocator* owner = GetAllocatorContainingPtr(ptr))
    {
        owner->Deallocate(ptr);
        return;
    }
    if (m_Active)
    {
        // Temporary memory belongs to the thread that allocated it; another thread cannot give it back.
        if (static_cast<TempAllocator*>(m_TempAllocator)->InAnotherThreadsStack(ptr))
        {
            ErrorString("Temporary memory can only be freed by the thread that allocated it");
            return;
        }
        // Memory the engine was handed by the system or a library.
        std::free(ptr);
        return;
    }
    // After shutdown: blocks of the global operators are still released; blocks of the destroyed allocators stay
    // where they are.
    if (IphoneNewLabelAllocator::IsTaggedBlock(ptr))
    {
        IphoneNewLabelAllocator::FreeTaggedBlock(ptr);
        return;
    }
#if defined(VEXIL_SANITIZE)
    __lsan_ignore_object(ptr);
#endif
}

void MemoryRouter::Free(void* ptr, MemoryLabel label)
{
    if (ptr == nullptr)
        return;
    if (m_Active)
    {
        if (label == kMemTempAlloc)
        {
            if (static_cast<TempAllocator*>(m_TempAllocator)->TempAllocator::TryDeallocate(ptr))
                return;
        }
        else
        {
            if (RouteLabel(label)->TryDeallocate(ptr))
                return;
        }
    }
    FreeInAnyAllocator(ptr);
}

void* MemoryRouter::Reallocate(void* ptr, size_t size, size_t alignment, MemoryLabel label, int options,
                               const char* file, int line)
{
    if (ptr == nullptr)
        return Allocate(size, alignment, label, options, file, line);
    alignment = RoundAllocationAlignment(alignment);
    if (!m_Active)
    {
        if (m_FallbackAllocator->Contains(ptr))
            return m_FallbackAllocator->Reallocate(ptr, size, alignment);
        // A block of an allocator that has been shut down: only a block of the global operators has a known size.
        if (!IphoneNewLabelAllocator::IsTaggedBlock(ptr))
        {
            ErrorString("Reallocating a block whose allocator has been shut down");
            return nullptr;
        }
        void* fresh = m_FallbackAllocator->Allocate(size, alignment);
        if (fresh == nullptr)
            return nullptr;
        size_t oldSize = IphoneNewLabelAllocator::GetTaggedBlockSize(ptr);
        std::memcpy(fresh, ptr, oldSize < size ? oldSize : size);
        IphoneNewLabelAllocator::FreeTaggedBlock(ptr);
        return fresh;
    }
    if (label == kMemTempAlloc)
    {
        if (void* fresh = m_TempAllocator->Reallocate(ptr, size, alignment))
            return fresh;
        label = kMemDefault;
    }
    BaseAllocator* allocator = RouteLabel(label);
    if (allocator->Contains(ptr))
    {
        void* fresh = allocator->Reallocate(ptr, size, alignment);
        if (fresh == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
            ReportOutOfMemory(size, alignment, label, line, file);
        return fresh;
    }
    // The block belongs to another allocator: move it.
    void* fresh = Allocate(size, alignment, label, options, file, line);
    if (fresh == nullptr)
        return nullptr;
    BaseAllocator* owner = GetAllocatorContainingPtr(ptr);
    size_t oldSize = owner != nullptr ? owner->GetBlockSize(ptr) : 0;
    std::memcpy(fresh, ptr, oldSize < size ? oldSize : size);
    if (owner != nullptr)
        owner->Deallocate(ptr);
    else
        FreeInAnyAllocator(ptr);
    return fresh;
}

void MemoryRouter::ThreadInitializeTempAllocator(size_t size)
{
    size_t stackSize = 64 * 1024;
    if (IsMainThread() && !m_AllocatorsCreated)
    {
        // Until a program marks its main thread every thread counts as the main one, so the first threads a
        // program starts may get here together: the allocators are made exactly once.
        static std::once_flag s_AllocatorsOnce;
        std::call_once(s_AllocatorsOnce, [this] { CreateAllocators(); });
        stackSize = 128 * 1024;
    }
    TempAllocator* temp = static_cast<TempAllocator*>(m_TempAllocator);
    if (temp == nullptr || temp->GetCurrentAllocator() != nullptr)
        return; // not active yet (or any more), or this thread already has its stack
    void* memory = AllocForLabel(sizeof(StackAllocator), kMemManager, alignof(StackAllocator), "", __LINE__);
    if (memory == nullptr)
        return;
    StackAllocator* stack = new (memory) StackAllocator(size != 0 ? size : stackSize, "ALLOC_TEMP_THREAD");
    temp->ThreadInitialize(stack);
}

void MemoryRouter::ThreadCleanupTempAllocator()
{
    for (int i = 0; i < m_NumAllocators; ++i)
        m_Allocators[i]->ThreadCleanup();
    if (m_TempAllocator != nullptr)
        m_TempAllocator->ThreadCleanup();
    // Only the recorded main thread that created the allocators shuts them down: a worker's cleanup in a program
    // that never recorded its main thread must not take the allocators away from everyone else.
    bool mainThreadRecorded = !pthread_equal(GetMainThreadId(), pthread_t());
    if (m_Active && mainThreadRecorded && IsMainThread() && pthread_equal(m_CreatorThread, pthread_self()))
        ShutDown();
}

void MemoryRouter::FrameMaintenance(bool cleanup)
{
    if (m_TempAllocator != nullptr)
        m_TempAllocator->FrameMaintenance(cleanup);
    for (int i = 0; i < m_NumAllocators; ++i)
        m_Allocators[i]->FrameMaintenance(cleanup);
}

size_t MemoryRouter::AppendMemoryOverview(char* text, size_t capacity, size_t length) const
{
    auto append = [&](const char* format, auto... args) {
        if (length + 1 >= capacity)
            return;
        int written = std::snprintf(text + length, capacity - length, format, args...);
        if (written > 0)
            length += size_t(written) < capacity - length ? size_t(written) : capacity - length - 1;
    };
    append("%s", "Memory overview\n\n");
    for (int i = 0; i < m_NumAllocators; ++i)
    {
        BaseAllocator* allocator = m_Allocators[i];
        append("\n[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", allocator->GetName(),
               allocator->GetUsedBytes(), allocator->GetPeakBytes(), allocator->GetReservedBytes());
    }
    return length;
}

// Entry points

void* AllocForLabel(size_t size, MemoryLabel label, size_t alignment, const char* file, int line)
{
    if (label == kMemTempAlloc)
        if (void* ptr = TempAllocateInBuffer(size, alignment))
            return ptr;
    return RouteAllocation(size, alignment, label, kAllocateOptionNone, file, line);
}

void* AllocForLabelEx(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line)
{
    if (label == kMemTempAlloc)
        if (void* ptr = TempAllocateInBuffer(size, alignment))
            return ptr;
    return RouteAllocation(size, alignment, label, options, file, line);
}

void* ReallocForLabel(void* ptr, size_t size, size_t alignment, MemoryLabel label, int options, const char* file,
                      int line)
{
    return Router()->Reallocate(ptr, size, alignment, label, options, file, line);
}

void FreeForLabel(void* ptr, MemoryLabel label)
{
    if (ptr == nullptr)
        return;
    if (label == kMemTempAlloc)
        if (StackAllocator* stack = ActiveTempStack())
            if (stack->DeallocateTopInBuffer(ptr))
                return;
    RouteFree(ptr, label);
}

void* GlobalNew(size_t size)
{
    return Router()->Allocate(size != 0 ? size : 4, 16, kMemNewDelete, kAllocateOptionNone,
                                       "Overloaded New", 0);
}

void* GlobalNewArray(size_t size)
{
    return Router()->Allocate(size != 0 ? size : 4, 16, kMemNewDelete, kAllocateOptionNone,
                                       "Overloaded New[]", 0);
}

void* GlobalNewAligned(size_t size, size_t alignment)
{
    return Router()->Allocate(size != 0 ? size : 4, alignment, kMemNewDelete, kAllocateOptionNone,
                                       "Overloaded New", 0);
}

void GlobalDelete(void* ptr)
{
    FreeForLabel(ptr, kMemNewDelete);
}

void GlobalDeleteArray(void* ptr)
{
    FreeForLabel(ptr, kMemNewDelete);
}

void ThreadInitializeTempAllocator(size_t size)
{
    Router()->ThreadInitializeTempAllocator(size);
}

void ThreadCleanupTempAllocator()
{
    Router()->ThreadCleanupTempAllocator();
}

void MemoryManagerFrameMaintenance(bool cleanup)
{
    Router()->FrameMaintenance(cleanup);
}

void ReportOutOfMemory(size_t size, size_t alignment, MemoryLabel label, int line, const char* file)
{
    // Reporting allocates; a failure inside the report is not reported again.
    if (t_ReportingOutOfMemory)
        return;
    t_ReportingOutOfMemory = true;
    constexpr size_t kCapacity = 30 * 1024;
    char* text = static_cast<char*>(std::malloc(kCapacity));
    if (text != nullptr)
    {
        int head = std::snprintf(text, kCapacity,
                                 "Could not allocate memory: System out of memory!\n"
                                 "Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n"
                                 "Allocation happend at: Line:%d in %s\n",
                                 size, int(alignment), GetMemoryLabelName(label), line, file != nullptr ? file : "");
        size_t length = head > 0 ? (size_t(head) < kCapacity ? size_t(head) : kCapacity - 1) : 0;
        Router()->AppendMemoryOverview(text, kCapacity, length);
        LogPrintf("%s", text);
        ReportMessage(text, 0, "", 793, kReportOutOfMemory, 0, 0);
        std::free(text);
    }
    t_ReportingOutOfMemory = false;
}

void PrintMemoryOverview(std::string& text)
{
    constexpr size_t kCapacity = 30 * 1024;
    char* buffer = static_cast<char*>(std::malloc(kCapacity));
    if (buffer == nullptr)
        return;
    buffer[0] = '\0';
    Router()->AppendMemoryOverview(buffer, kCapacity, 0);
    text += buffer;
    std::free(buffer);
}

BaseAllocator* GetAllocatorForLabel(MemoryLabel label)
{
    return Router()->GetAllocatorForLabel(label);
}

BaseAllocator* GetAllocatorContainingPtr(const void* ptr)
{
    return Router()->GetAllocatorContainingPtr(ptr);
}

bool IsMemoryRouterActive()
{
    return Router()->IsActive();
}
