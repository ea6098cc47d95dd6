#include "Runtime/BaseClasses/AwakeQueue.h"

#include <algorithm>

#include "Runtime/BaseClasses/BaseObject.h"

namespace
{
ScriptExecutionOrderFunc gExecutionOrderFunc;
}

void SetScriptExecutionOrderFunc(ScriptExecutionOrderFunc func)
{
    gExecutionOrderFunc = func;
}

int GetScriptExecutionOrder(Object* behaviour)
{
    if (behaviour == nullptr || gExecutionOrderFunc == nullptr)
        return 0;
    return gExecutionOrderFunc(behaviour);
}

AwakeQueue::AwakeQueue(MemoryLabel label)
{
    for (int i = 0; i < kMaxQueues; ++i)
        m_Buckets[i].set_memory_label(label);
}

int AwakeQueue::BucketForClass(int classID)
{
    if (classID == kClassAnimator)
        return kAnimatorQueue;
    if (classID == kClassMonoBehaviour)
        return kMonoBehaviourQueue;
    if (classID == kClassTerrainData)
        return kTerrainsQueue;
    if (classID == kClassGameObject)
        return kGameObjectAndComponentQueue;
    if (classID == kClassRigidbody2D || classID == kClassRigidbody)
        return kRigidbodyQueue;
    if (IsDerivedFrom(classID, kClassComponent))
        return kGameObjectAndComponentQueue;
    if (IsDerivedFrom(classID, kClassGameManager))
        return kManagersQueue;
    return kAssetQueue;
}

void AwakeQueue::Reserve(size_t count)
{
    for (int i = 1; i < kMaxQueues; ++i)
        m_Buckets[i].reserve(count);
}

void AwakeQueue::Add(Object& object)
{
    Item item;
    item.object = &object;
    item.instanceID = object.GetInstanceID();
    item.classID = object.GetCachedClassID();
    dynamic_array<Item>& bucket = m_Buckets[BucketForClass(item.classID)];
    if (bucket.size() == bucket.capacity())
        bucket.reserve(bucket.capacity() == 0 ? 1 : bucket.capacity() * 2);
    bucket.push_back(item);
}

void AwakeQueue::RegisterAllInLoadedMap()
{
    LockObjectCreation();
    for (int i = 0; i < kMaxQueues; ++i)
        for (const Item& item : m_Buckets[i])
            SetupLoadedObject(item.object);
    UnlockObjectCreation();
}

void AwakeQueue::CheckConsistencyInBucket(int bucket)
{
    for (size_t i = 0; i < m_Buckets[bucket].size(); ++i)
        if (Object* object = ResolveObjectPPtr(m_Buckets[bucket][i].instanceID))
            object->CheckConsistency();
}

void AwakeQueue::CheckConsistencyAll()
{
    for (int i = 0; i < kMaxQueues; ++i)
        CheckConsistencyInBucket(i);
}

void AwakeQueue::AwakeBucket(int bucket, AwakeFromLoadMode mode)
{
    // Awake may destroy later items, so each item's ID is resolved again right before its call.
    for (size_t i = 0; i < m_Buckets[bucket].size(); ++i)
    {
        const int instanceID = m_Buckets[bucket][i].instanceID;
        Object* object = ResolveObjectPPtr(instanceID);
        if (object != nullptr)
            object->Awake(mode);
    }
}

void AwakeQueue::AwakeAllInActivationOrder(AwakeFromLoadMode mode)
{
    for (int i = 0; i < kMaxQueues; ++i)
    {
        if (i == kMonoBehaviourQueue)
        {
            dynamic_array<Item>& bucket = m_Buckets[i];
            std::vector<std::pair<int, Item>> keyed;
            keyed.reserve(bucket.size());
            for (const Item& item : bucket)
                keyed.push_back(std::make_pair(GetScriptExecutionOrder(ResolveObjectPPtr(item.instanceID)), item));
            std::sort(keyed.begin(), keyed.end(), [](const std::pair<int, Item>& a, const std::pair<int, Item>& b) {
                if (a.first != b.first)
                    return a.first < b.first;
                return a.second.instanceID > b.second.instanceID;
            });
            for (size_t k = 0; k < keyed.size(); ++k)
                bucket[k] = keyed[k].second;
        }
        AwakeBucket(i, mode);
    }
}

void AwakeQueue::AwakeBucketSortedByInstanceID(int bucket, AwakeFromLoadMode mode)
{
    std::sort(m_Buckets[bucket].begin(), m_Buckets[bucket].end(),
              [](const Item& a, const Item& b) { return a.instanceID < b.instanceID; });
    AwakeBucket(bucket, mode);
    Clear(bucket);
}

void AwakeQueue::AwakeAllSortedByInstanceID(AwakeFromLoadMode mode)
{
    for (int i = 0; i < kMaxQueues; ++i)
    {
        std::sort(m_Buckets[i].begin(), m_Buckets[i].end(),
                  [](const Item& a, const Item& b) { return a.instanceID < b.instanceID; });
        AwakeBucket(i, mode);
    }
}

void AwakeQueue::AwakeSingle(Object& object, AwakeFromLoadMode mode)
{
    object.Awake(mode);
}

void AwakeQueue::Clear(int bucket)
{
    if (bucket >= 0 && bucket < kMaxQueues)
        m_Buckets[bucket].clear_dealloc();
}

void AwakeQueue::ClearAll()
{
    for (int i = 0; i < kMaxQueues; ++i)
        m_Buckets[i].clear_dealloc();
}
