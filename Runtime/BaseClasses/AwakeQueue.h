#pragma once

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Allocator/dynamic_array.h"

class Object;

// Collects a batch of read objects into seven buckets by class and runs their Awake bucket by bucket: managers,
// assets, physics bodies, game objects and components, animators, terrain data, then script behaviours.
class AwakeQueue
{
public:
    enum
    {
        kManagersQueue = 0,
        kAssetQueue = 1,
        kRigidbodyQueue = 2,
        kGameObjectAndComponentQueue = 3,
        kAnimatorQueue = 4,
        kTerrainsQueue = 5,
        kMonoBehaviourQueue = 6,
        kMaxQueues = 7
    };

    struct Item
    {
        Object* object;
        int instanceID;
        int classID;
    };

    explicit AwakeQueue(MemoryLabel label = kMemTempAlloc);

    void Reserve(size_t count);
    void Add(Object& object);
    void RegisterAllInLoadedMap();
    void AwakeAllInActivationOrder(AwakeFromLoadMode mode);
    void AwakeAllSortedByInstanceID(AwakeFromLoadMode mode);
    static void AwakeSingle(Object& object, AwakeFromLoadMode mode);
    void Clear(int bucket);
    void ClearAll();

    static int BucketForClass(int classID);
    const dynamic_array<Item>& GetBucket(int bucket) const { return m_Buckets[bucket]; }
    // Runs the consistency checks of the objects read on the loading thread, all in the loaded map by then;
    // called before they are awoken.
    void CheckConsistencyInBucket(int bucket);
    void CheckConsistencyAll();
    // Sorts one bucket by instance ID, awakes every item in it and empties it.
    void AwakeBucketSortedByInstanceID(int bucket, AwakeFromLoadMode mode);

private:
    void AwakeBucket(int bucket, AwakeFromLoadMode mode);
    dynamic_array<Item> m_Buckets[kMaxQueues];
};

// The execution order of a script behaviour's script; the scripting module installs it (0 for every object
// until then).
typedef int (*ScriptExecutionOrderFunc)(Object* behaviour);
void SetScriptExecutionOrderFunc(ScriptExecutionOrderFunc func);
int GetScriptExecutionOrder(Object* behaviour);
