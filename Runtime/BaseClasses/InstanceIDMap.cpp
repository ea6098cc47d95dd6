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
    : m_Buckets(nullptr), m_BucketCount(RoundUpPowerOfTwo(initialBuckets)), m_Live(0), m_Deleted(0),
      m_ConsiderShrink(false), m_Label(label)
{
    m_Buckets = Allocate(m_BucketCount);
}

InstanceIDMap::~InstanceIDMap()
{
    VEXIL_FREE(m_Label, m_Buckets);
}

InstanceIDMap::Bucket* InstanceIDMap::Allocate(size_t count)
{
    Bucket* buckets = static_cast<Bucket*>(VEXIL_MALLOC(m_Label, count * sizeof(Bucket)));
    for (size_t i = 0; i < count; ++i)
    {
        buckets[i].key = kEmptyKey;
        buckets[i].value = nullptr;
    }
    return buckets;
}

void InstanceIDMap::Rehash(size_t newBucketCount)
{
    Bucket* old = m_Buckets;
    const size_t oldCount = m_BucketCount;
    m_Buckets = Allocate(newBucketCount);
    m_BucketCount = newBucketCount;
    m_Deleted = 0;
    const size_t mask = m_BucketCount - 1;
    for (size_t i = 0; i < oldCount; ++i)
    {
        if (old[i].key == kEmptyKey || old[i].key == kDeletedKey)
            continue;
        size_t index = Hash(old[i].key) & mask;
        for (size_t probe = 1; m_Buckets[index].key != kEmptyKey; ++probe)
            index = (index + probe) & mask;
        m_Buckets[index] = old[i];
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
    // out by a rehash as well once live and deleted keys together would fill three quarters, so that probing always
    // finds an empty bucket.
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

    const size_t mask0 = m_BucketCount - 1;
    size_t index = Hash(key) & mask0;
    for (size_t probe = 1;; ++probe)
    {
        Bucket& bucket = m_Buckets[index];
        if (bucket.key == key)
        {
            bucket.value = value;
            return;
        }
        if (bucket.key == kEmptyKey)
            break;
        index = (index + probe) & mask0;
    }

    PrepareInsert();

    const size_t mask = m_BucketCount - 1;
    index = Hash(key) & mask;
    for (size_t probe = 1;; ++probe)
    {
        Bucket& bucket = m_Buckets[index];
        if (bucket.key == kEmptyKey || bucket.key == kDeletedKey)
        {
            if (bucket.key == kDeletedKey)
                --m_Deleted;
            bucket.key = key;
            bucket.value = value;
            ++m_Live;
            return;
        }
        index = (index + probe) & mask;
    }
}

bool InstanceIDMap::Erase(int key)
{
    if (key == kEmptyKey || key == kDeletedKey)
        return false;
    const size_t mask = m_BucketCount - 1;
    size_t index = Hash(key) & mask;
    for (size_t probe = 1;; ++probe)
    {
        Bucket& bucket = m_Buckets[index];
        if (bucket.key == key)
        {
            bucket.key = kDeletedKey;
            bucket.value = nullptr;
            --m_Live;
            ++m_Deleted;
            m_ConsiderShrink = true;
            return true;
        }
        if (bucket.key == kEmptyKey)
            return false;
        index = (index + probe) & mask;
    }
}

bool InstanceIDMap::Contains(int key) const
{
    if (key == kEmptyKey || key == kDeletedKey)
        return false;
    const size_t mask = m_BucketCount - 1;
    size_t index = Hash(key) & mask;
    for (size_t probe = 1;; ++probe)
    {
        const Bucket& bucket = m_Buckets[index];
        if (bucket.key == key)
            return true;
        if (bucket.key == kEmptyKey)
            return false;
        index = (index + probe) & mask;
    }
}
