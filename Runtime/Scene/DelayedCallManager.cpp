#include "Runtime/Scene/DelayedCallManager.h"

#include "Runtime/Allocator/MemoryPool.h"

namespace
{
const DelayedCallClock* gClock;

double CurrentTime()
{
    return gClock && gClock->currentTime ? gClock->currentTime() : 0.0;
}

int CurrentFrame()
{
    return gClock && gClock->frameCount ? gClock->frameCount() : 0;
}
} // namespace

namespace
{
// Every node of the set has the same size; the pool is made for the first node size asked for.
MemoryPool* gNodePool;
size_t gNodeSize;
} // namespace

void* AllocateDelayedCallNode(size_t size)
{
    if (gNodePool == nullptr)
    {
        gNodePool = VEXIL_NEW(MemoryPool, kMemPoolAlloc)();
        MemoryPoolInit(gNodePool, true, "mempoolalloc", size, 32768, kMemPoolAlloc);
        gNodeSize = size;
    }
    if (size == gNodeSize)
        return MemoryPoolAllocateBlock(gNodePool);
    return VEXIL_MALLOC(kMemManager, size);
}

void FreeDelayedCallNode(void* node, size_t size)
{
    if (node == nullptr)
        return;
    if (gNodePool != nullptr && size == gNodeSize)
        MemoryPoolFree(gNodePool, node);
    else
        VEXIL_FREE(kMemManager, node);
}

void SetDelayedCallClock(const DelayedCallClock* clock)
{
    gClock = clock;
}

VEXIL_IMPLEMENT_OBJECT(DelayedCallManager)

DelayedCallManager::DelayedCallManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_PassCounter(0)
{
    m_PassCursor = m_Entries.end();
}

DelayedCallManager::~DelayedCallManager()
{
    ClearAll();
}

void DelayedCallManager::Remove(Container::iterator it, bool runCleanup)
{
    if (it == m_PassCursor)
        ++m_PassCursor;
    const DelayedCallCleanupFunc cleanup = it->cleanup;
    void* userData = it->userData;
    m_Entries.erase(it);
    if (runCleanup && cleanup != nullptr && userData != nullptr)
        cleanup(userData);
}

void DelayedCallManager::Schedule(DelayedCallFunc callback, int objectInstanceID, float delay, void* userData,
                                  float repeatRate, DelayedCallCleanupFunc cleanup, int mode)
{
    if (delay == 0.0f)
        delay = -1.0f;
    Entry entry;
    entry.time = (float)(CurrentTime() + (double)delay);
    entry.frame = (mode & kDelayedCallNextFrame) ? CurrentFrame() + 1 : -1;
    entry.repeatRate = repeatRate;
    entry.repeat = repeatRate != 0.0f;
    entry.userData = userData;
    entry.callback = callback;
    entry.cleanup = cleanup;
    entry.object = objectInstanceID;
    entry.mode = mode;
    entry.passStamp = (int)m_PassCounter;
    m_Entries.insert(entry);
}

namespace
{
template<class Container, class Match, class RemoveFunc>
void CancelMatching(Container& entries, Match match, RemoveFunc remove)
{
    for (auto it = entries.begin(); it != entries.end();)
    {
        if (!match(*it))
        {
            ++it;
            continue;
        }
        auto next = std::next(it);
        const DelayedCallCleanupFunc cleanup = it->cleanup;
        void* userData = it->userData;
        remove(it);
        if (cleanup != nullptr && userData != nullptr)
        {
            // A clean-up may cancel or schedule other entries: start over.
            cleanup(userData);
            it = entries.begin();
        }
        else
            it = next;
    }
}
} // namespace

void DelayedCallManager::Cancel(int objectInstanceID, DelayedCallFunc callback, ShouldCancelDelayedCallFunc predicate,
                                void* cancelUserData)
{
    CancelMatching(
        m_Entries,
        [&](const Entry& entry) {
            return entry.object == objectInstanceID && entry.callback == callback &&
                   (predicate == nullptr || predicate(entry.userData, cancelUserData));
        },
        [this](Container::iterator it) { Remove(it, false); });
}

void DelayedCallManager::CancelEither(int objectInstanceID, DelayedCallFunc callback, DelayedCallFunc otherCallback)
{
    CancelMatching(
        m_Entries,
        [&](const Entry& entry) {
            return entry.object == objectInstanceID &&
                   (entry.callback == callback || entry.callback == otherCallback);
        },
        [this](Container::iterator it) { Remove(it, false); });
}

bool DelayedCallManager::HasDelayedCall(int objectInstanceID, DelayedCallFunc callback) const
{
    for (const Entry& entry : m_Entries)
        if (entry.object == objectInstanceID && entry.callback == callback)
            return true;
    return false;
}

void DelayedCallManager::Update(int modeMask)
{
    const float now = (float)CurrentTime();
    const int frame = CurrentFrame();
    ++m_PassCounter;

    auto it = m_Entries.begin();
    while (it != m_Entries.end())
    {
        if (!(it->time <= now))
            break;
        m_PassCursor = std::next(it);
        if ((it->mode & modeMask) == 0 || it->passStamp == (int)m_PassCounter || it->frame > frame)
        {
            it = m_PassCursor;
            continue;
        }
        Object* object = FindLoadedObject(it->object);
        if (object == nullptr)
        {
            Remove(it, true);
            it = m_PassCursor;
            continue;
        }
        const DelayedCallFunc callback = it->callback;
        void* userData = it->userData;
        if (it->repeat)
        {
            Entry copy = *it;
            copy.time += copy.repeatRate;
            if (copy.mode & kDelayedCallNextFrame)
                copy.frame = CurrentFrame() + 1;
            m_Entries.insert(copy);
            Remove(it, false);
            callback(object, userData);
        }
        else
        {
            const DelayedCallCleanupFunc cleanup = it->cleanup;
            Remove(it, false);
            callback(object, userData);
            if (cleanup != nullptr && userData != nullptr)
                cleanup(userData);
        }
        it = m_PassCursor;
    }
    m_PassCursor = m_Entries.end();
}

void DelayedCallManager::ClearAll()
{
    // Clean-ups may not schedule again while the set is cleared.
    Container entries;
    entries.swap(m_Entries);
    m_PassCursor = m_Entries.end();
    for (const Entry& entry : entries)
        if (entry.cleanup != nullptr && entry.userData != nullptr)
            entry.cleanup(entry.userData);
}

DelayedCallManager* GetDelayedCallManagerPtr()
{
    return dynamic_pptr_cast<DelayedCallManager>(ManagerSlot(kDelayedCallManager));
}

DelayedCallManager& GetDelayedCallManager()
{
    return *GetDelayedCallManagerPtr();
}

void ScheduleDelayedCall(DelayedCallFunc callback, PPtr<Object> object, float delay, void* userData, float repeatRate,
                         DelayedCallCleanupFunc cleanup, int mode)
{
    if (DelayedCallManager* manager = GetDelayedCallManagerPtr())
        manager->Schedule(callback, object.GetInstanceID(), delay, userData, repeatRate, cleanup, mode);
    else if (cleanup != nullptr && userData != nullptr)
        cleanup(userData);
}

void CancelDelayedCalls(PPtr<Object> object, DelayedCallFunc callback, ShouldCancelDelayedCallFunc predicate,
                        void* cancelUserData)
{
    if (DelayedCallManager* manager = GetDelayedCallManagerPtr())
        manager->Cancel(object.GetInstanceID(), callback, predicate, cancelUserData);
}

void CancelDelayedCallsOfEither(PPtr<Object> object, DelayedCallFunc callback, DelayedCallFunc otherCallback)
{
    if (DelayedCallManager* manager = GetDelayedCallManagerPtr())
        manager->CancelEither(object.GetInstanceID(), callback, otherCallback);
}
