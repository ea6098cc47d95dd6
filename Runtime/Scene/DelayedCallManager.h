#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <set>

#include "Runtime/BaseClasses/GameManager.h"

// Passes of the player loop in which a delayed call may run, plus the next-frame flag.
enum DelayedCallMode
{
    kDelayedCallFixedStep = 1,
    kDelayedCallAfterUpdate = 2,
    kDelayedCallFrameStart = 4,
    kDelayedCallNextFrame = 8,
    kDelayedCallAfterLevelLoad = 16,
    kDelayedCallEndOfFrame = 32
};

typedef void (*DelayedCallFunc)(Object* object, void* userData);
typedef void (*DelayedCallCleanupFunc)(void* userData);
typedef bool (*ShouldCancelDelayedCallFunc)(void* callUserData, void* cancelUserData);

// The clock delayed calls run on: the time manager's active current time and frame count. The time manager
// installs it; until then the time and the frame count are 0.
struct DelayedCallClock
{
    double (*currentTime)();
    int (*frameCount)();
};
void SetDelayedCallClock(const DelayedCallClock* clock);

// Set nodes come one at a time from a fixed-block pool ("mempoolalloc", 32,768-byte bubbles) that lives as long as
// the process; larger requests go to the general heap.
void* AllocateDelayedCallNode(size_t size);
void FreeDelayedCallNode(void* node, size_t size);

template<class T>
struct DelayedCallNodeAllocator
{
    typedef T value_type;
    DelayedCallNodeAllocator() = default;
    template<class U>
    DelayedCallNodeAllocator(const DelayedCallNodeAllocator<U>&)
    {
    }
    T* allocate(size_t count) { return static_cast<T*>(AllocateDelayedCallNode(count * sizeof(T))); }
    void deallocate(T* pointer, size_t count) { FreeDelayedCallNode(pointer, count * sizeof(T)); }
    template<class U>
    bool operator==(const DelayedCallNodeAllocator<U>&) const
    {
        return true;
    }
    template<class U>
    bool operator!=(const DelayedCallNodeAllocator<U>&) const
    {
        return false;
    }
};

// Every deferred call of the engine: calls due at a time, bound to an object by instance ID, limited to some passes.
class DelayedCallManager : public GlobalGameManager
{
    VEXIL_DECLARE_OBJECT(DelayedCallManager, GlobalGameManager, kClassDelayedCallManager)
public:
    struct Entry
    {
        float time;
        int frame;
        float repeatRate;
        bool repeat;
        void* userData;
        DelayedCallFunc callback;
        DelayedCallCleanupFunc cleanup;
        int object;
        int mode;
        int passStamp;
    };

    DelayedCallManager(MemoryLabel label, ObjectCreationMode mode);
    DECLARE_OBJECT_SERIALIZE()
    ~DelayedCallManager() override;

    void Schedule(DelayedCallFunc callback, int objectInstanceID, float delay, void* userData, float repeatRate,
                  DelayedCallCleanupFunc cleanup, int mode);
    void Cancel(int objectInstanceID, DelayedCallFunc callback, ShouldCancelDelayedCallFunc predicate,
                void* cancelUserData);
    void CancelEither(int objectInstanceID, DelayedCallFunc callback, DelayedCallFunc otherCallback);
    void Update(int modeMask);
    void ClearAll();

    int GetEntryCount() const { return (int)m_Entries.size(); }
    bool HasDelayedCall(int objectInstanceID, DelayedCallFunc callback) const;

private:
    struct ByTime
    {
        static float Key(float time) { return time != time ? __builtin_inff() : time; }
        bool operator()(const Entry& a, const Entry& b) const { return Key(a.time) < Key(b.time); }
    };
    typedef std::multiset<Entry, ByTime, DelayedCallNodeAllocator<Entry>> Container;

    void Remove(Container::iterator it, bool runCleanup);

    Container m_Entries;
    Container::iterator m_PassCursor;
    uint32_t m_PassCounter;
};

DelayedCallManager& GetDelayedCallManager();
DelayedCallManager* GetDelayedCallManagerPtr();

void ScheduleDelayedCall(DelayedCallFunc callback, PPtr<Object> object, float delay = 0.0f, void* userData = nullptr,
                         float repeatRate = 0.0f, DelayedCallCleanupFunc cleanup = nullptr,
                         int mode = kDelayedCallFixedStep | kDelayedCallAfterUpdate);
void CancelDelayedCalls(PPtr<Object> object, DelayedCallFunc callback,
                        ShouldCancelDelayedCallFunc predicate = nullptr, void* cancelUserData = nullptr);
void CancelDelayedCallsOfEither(PPtr<Object> object, DelayedCallFunc callback, DelayedCallFunc otherCallback);
