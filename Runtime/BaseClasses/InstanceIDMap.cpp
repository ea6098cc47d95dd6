#include "Runtime/BaseClasses/InstanceIDMap.h"

#include "Runtime/Allocator/MemoryManager.h"

namespace
{
size_t RoundUpPowerOfTwo(size_t n)
{
    size_t size = InstanceIDMap::kMinBuckets;
    while (size < n)
        size <<= 1;
    return size;
}
} // namespace

InstanceIDMap::InstanceIDMap(size_t initialBuckets, MemoryLabel label)
    : m_Buckets(nullptr), m_BucketCount(0), m_GroupCount(0), m_GroupShift(64), m_Live(0), m_Deleted(0),
      m_ConsiderShrink(false), m_Label(label)
{
    Allocate(RoundUpPowerOfTwo(initialBuckets));
}

InstanceIDMap::~InstanceIDMap()
{
    VEXIL_FREE(m_Label, m_Buckets);
}

void InstanceIDMap::Allocate(size_t count)
{
    m_Buckets = static_cast<Bucket*>(VEXIL_MALLOC_ALIGNED(m_Label, count * sizeof(Bucket), 64));
    for (size_t i = 0; i < count; ++i)
    {
        m_Buckets[i].key = kEmptyKey;
        m_Buckets[i].value = nullptr;
    }
    m_BucketCount = count;
    m_GroupCount = count / kGroupSize;
    unsigned bits = 0;
    while (((size_t)1 << bits) < m_GroupCount)
        ++bits;
    m_GroupShift = 64 - bits;
}

InstanceIDMap::Bucket* InstanceIDMap::FindFreeBucket(int key)
{
    const size_t groupMask = m_GroupCount - 1;
    size_t group = HomeGroup(key);
    for (size_t probe = 1;; ++probe)
    {
        Bucket* buckets = m_Buckets + group * kGroupSize;
        const unsigned free = MatchGroup(buckets, kEmptyKey) | MatchGroup(buckets, kDeletedKey);
        if (free != 0)
            return buckets + __builtin_ctz(free);
        group = (group + probe) & groupMask;
    }
}

void InstanceIDMap::Rehash(size_t newBucketCount)
{
    Bucket* old = m_Buckets;
    const size_t oldCount = m_BucketCount;
    Allocate(newBucketCount);
    m_Deleted = 0;
    for (size_t i = 0; i < oldCount; ++i)
    {
        if (old[i].key == kEmptyKey || old[i].key == kDeletedKey)
            continue;
        *FindFreeBucket(old[i].key) = old[i];
    }
    VEXIL_FREE(m_Label, old);
}

void InstanceIDMap::PrepareInsert()
{
    // Shrink on the first insertion after an erasure.
    if (m_ConsiderShrink)
    {
        m_ConsiderShrink = false;
        if (m_BucketCount > kMinBuckets && m_Live * 5 < m_BucketCount)
        {
            size_t size = m_BucketCount / 2;
            while (size > kMinBuckets && m_Live * 5 < size)
                size /= 2;
            Rehash(size);
        }
    }

    // Grow when this insertion would bring the live count above half of the buckets. Deleted keys are cleared
    // out by a rehash as well once live and deleted keys together would fill three quarters, so that every probe
    // sequence keeps meeting empty keys.
    const bool grow = (m_Live + 1) * 2 > m_BucketCount;
    const bool purge = (m_Live + m_Deleted + 1) * 4 > m_BucketCount * 3;
    if (!grow && !purge)
        return;
    size_t size = kMinBuckets;
    while (size / 2 < m_Live + 1)
        size <<= 1;
    Rehash(size);
}

void InstanceIDMap::Insert(int key, Object* value)
{
    if (key == kEmptyKey || key == kDeletedKey)
        return;
    if (Bucket* existing = const_cast<Bucket*>(FindBucket(key)))
    {
        existing->value = value;
        return;
    }
    PrepareInsert();
    Bucket* bucket = FindFreeBucket(key);
    if (bucket->key == kDeletedKey)
        --m_Deleted;
    bucket->key = key;
    bucket->value = value;
    ++m_Live;
}

bool InstanceIDMap::Erase(int key)
{
    Bucket* bucket = const_cast<Bucket*>(FindBucket(key));
    if (bucket == nullptr)
        return false;
    bucket->key = kDeletedKey;
    bucket->value = nullptr;
    --m_Live;
    ++m_Deleted;
    m_ConsiderShrink = true;
    return true;
}
