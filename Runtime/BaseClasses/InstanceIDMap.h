#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/MemoryLabels.h"

class Object;

// Open-addressing map from instance ID to object. The empty key is -1 and the deleted key -2; the bucket count
// is a power of two of at least 32. It grows when an insertion would fill more than half of the buckets and,
// on the first insertion after an erasure, shrinks while fewer than a fifth of the buckets are live.
// Keys are hashed with Robert Jenkins' 32-bit integer hash and probed quadratically.
class InstanceIDMap
{
public:
    static const int kEmptyKey = -1;
    static const int kDeletedKey = -2;
    static const size_t kMinBuckets = 32;

    struct Bucket
    {
        int key;
        Object* value;
    };

    InstanceIDMap(size_t initialBuckets, MemoryLabel label);
    ~InstanceIDMap();
    InstanceIDMap(const InstanceIDMap&) = delete;
    InstanceIDMap& operator=(const InstanceIDMap&) = delete;

    // Inserts or replaces. Keys -1 and -2 are refused.
    void Insert(int key, Object* value);
    // True when the key was present.
    bool Erase(int key);
    Object* Find(int key) const
    {
        if (key == kEmptyKey || key == kDeletedKey)
            return nullptr;
        const size_t mask = m_BucketCount - 1;
        size_t index = Hash(key) & mask;
        for (size_t probe = 1;; ++probe)
        {
            const Bucket& bucket = m_Buckets[index];
            if (bucket.key == key)
                return bucket.value;
            if (bucket.key == kEmptyKey)
                return nullptr;
            index = (index + probe) & mask;
        }
    }
    bool Contains(int key) const;

    size_t size() const { return m_Live; }
    size_t bucket_count() const { return m_BucketCount; }

    // Visits every live bucket.
    template<class F>
    void ForEach(F&& f) const
    {
        for (size_t i = 0; i < m_BucketCount; ++i)
        {
            const Bucket& bucket = m_Buckets[i];
            if (bucket.key != kEmptyKey && bucket.key != kDeletedKey)
                f(bucket.key, bucket.value);
        }
    }

    static inline uint32_t Hash(int key)
    {
        uint32_t a = (uint32_t)key;
        a = (a + 0x7ed55d16u) + (a << 12);
        a = (a ^ 0xc761c23cu) ^ (a >> 19);
        a = (a + 0x165667b1u) + (a << 5);
        a = (a + 0xd3a2646cu) ^ (a << 9);
        a = (a + 0xfd7046c5u) + (a << 3);
        a = (a ^ 0xb55a4f09u) ^ (a >> 16);
        return a;
    }

private:
    void PrepareInsert();
    void Rehash(size_t newBucketCount);
    Bucket* Allocate(size_t count);

    Bucket* m_Buckets;
    size_t m_BucketCount;
    size_t m_Live;
    size_t m_Deleted;
    bool m_ConsiderShrink;
    MemoryLabel m_Label;
};
