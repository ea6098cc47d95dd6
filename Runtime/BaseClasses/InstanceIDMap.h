#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/MemoryLabels.h"

class Object;

// Open-addressing map from instance ID to object. Buckets are (key, value) pairs; the empty key is -1 and the
// deleted key -2; the bucket count is a power of two of at least 32. It grows when an insertion would bring the
// live count above half of the buckets and, on the first insertion after an erasure, shrinks while fewer than a
// fifth of the buckets are live.
//
// Probing works on groups of four buckets, one 64-byte cache line each: a key's home group comes from a
// multiplicative (Fibonacci) hash of the ID, and groups are visited in triangular (quadratic) order. A lookup is
// nearly always decided by its home group: a matching key, or an empty key that ends the search. Run-time and
// file IDs are dense even numbers, which the multiplicative hash spreads evenly at the cost of one multiply.
class InstanceIDMap
{
public:
    static const int kEmptyKey = -1;
    static const int kDeletedKey = -2;
    static const size_t kMinBuckets = 32;
    static const size_t kGroupSize = 4;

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
        const Bucket* bucket = FindBucket(key);
        return bucket ? bucket->value : nullptr;
    }
    bool Contains(int key) const { return FindBucket(key) != nullptr; }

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

private:
    // Bit i set when the key of bucket i of the group equals value.
    static inline unsigned MatchGroup(const Bucket* group, int value)
    {
        return (unsigned)(group[0].key == value) | ((unsigned)(group[1].key == value) << 1) |
               ((unsigned)(group[2].key == value) << 2) | ((unsigned)(group[3].key == value) << 3);
    }

    size_t HomeGroup(int key) const
    {
        return (size_t)(((uint64_t)(uint32_t)key * 0x9E3779B97F4A7C15ull) >> m_GroupShift);
    }

    const Bucket* FindBucket(int key) const
    {
        if (key == kEmptyKey || key == kDeletedKey)
            return nullptr;
        const size_t groupMask = m_GroupCount - 1;
        size_t group = HomeGroup(key);
        for (size_t probe = 1;; ++probe)
        {
            const Bucket* buckets = m_Buckets + group * kGroupSize;
            const unsigned match = MatchGroup(buckets, key);
            if (match != 0)
                return buckets + __builtin_ctz(match);
            if (MatchGroup(buckets, kEmptyKey) != 0)
                return nullptr;
            group = (group + probe) & groupMask;
        }
    }

    void PrepareInsert();
    void Rehash(size_t newBucketCount);
    void Allocate(size_t count);
    // The first empty or deleted bucket along the key's probe sequence.
    Bucket* FindFreeBucket(int key);

    Bucket* m_Buckets;
    size_t m_BucketCount;
    size_t m_GroupCount;
    unsigned m_GroupShift;
    size_t m_Live;
    size_t m_Deleted;
    bool m_ConsiderShrink;
    MemoryLabel m_Label;
};
