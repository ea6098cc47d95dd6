#include "Runtime/Allocator/PointerRegistry.h"

#include "Runtime/Allocator/LowLevelAllocator.h"

struct PointerRegistry::Leaf
{
    uint32_t count; // addresses set
    uint32_t bits[(1 << kLeafBits) / 32];
};

struct PointerRegistry::Level3
{
    size_t count; // children in use
    Leaf* children[1 << kLevel3Bits];
};

struct PointerRegistry::Level2
{
    size_t count; // children in use
    Level3* children[1 << kLevel2Bits];
};

struct PointerRegistry::Level1
{
    size_t count; // children in use
    Level2* children[1 << kLevel1Bits];
};

namespace
{
    struct Index
    {
        unsigned l1, l2, l3, word, bit;
    };

    constexpr int kShift3 = PointerRegistry::kGranuleBits + PointerRegistry::kLeafBits;
    constexpr int kShift2 = kShift3 + PointerRegistry::kLevel3Bits;
    constexpr int kShift1 = kShift2 + PointerRegistry::kLevel2Bits;

    bool Decompose(const void* ptr, Index& index)
    {
        uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
        if ((address & ((uintptr_t(1) << PointerRegistry::kGranuleBits) - 1)) != 0)
            return false;
        if ((address >> PointerRegistry::kAddressBits) != 0)
            return false;
        unsigned granule = unsigned(address >> PointerRegistry::kGranuleBits) & ((1u << PointerRegistry::kLeafBits) - 1);
        index.word = granule >> 5;
        index.bit = granule & 31;
        index.l3 = unsigned(address >> kShift3) & ((1u << PointerRegistry::kLevel3Bits) - 1);
        index.l2 = unsigned(address >> kShift2) & ((1u << PointerRegistry::kLevel2Bits) - 1);
        index.l1 = unsigned(address >> kShift1) & ((1u << PointerRegistry::kLevel1Bits) - 1);
        return true;
    }
}

PointerRegistry::PointerRegistry() : m_Spare(), m_Root(nullptr), m_OverheadBytes(0), m_NodeCount(0)
{
}

PointerRegistry::~PointerRegistry()
{
    if (m_Root != nullptr)
    {
        for (Level2* l2 : m_Root->children)
        {
            if (l2 == nullptr)
                continue;
            for (Level3* l3 : l2->children)
            {
                if (l3 == nullptr)
                    continue;
                for (Leaf* leaf : l3->children)
                    LowLevelAllocator::Free(leaf);
                LowLevelAllocator::Free(l3);
            }
            LowLevelAllocator::Free(l2);
        }
        LowLevelAllocator::Free(m_Root);
        m_Root = nullptr;
    }
    for (void*& spare : m_Spare)
    {
        LowLevelAllocator::Free(spare);
        spare = nullptr;
    }
    m_OverheadBytes = 0;
    m_NodeCount = 0;
}

void* PointerRegistry::NewNode(int level, size_t size)
{
    if (m_Spare[level] != nullptr)
    {
        void* node = m_Spare[level];
        m_Spare[level] = nullptr;
        return node;
    }
    void* node = LowLevelAllocator::Calloc(1, size);
    if (node != nullptr)
    {
        m_OverheadBytes += size;
        ++m_NodeCount;
    }
    return node;
}

void PointerRegistry::FreeNode(int level, void* node, size_t size)
{
    if (m_Spare[level] == nullptr)
    {
        m_Spare[level] = node;
        return;
    }
    LowLevelAllocator::Free(node);
    m_OverheadBytes -= size;
    --m_NodeCount;
}

bool PointerRegistry::Register(const void* ptr)
{
    Index index;
    if (!Decompose(ptr, index))
        return false;
    if (m_Root == nullptr && (m_Root = static_cast<Level1*>(NewNode(kLevel1, sizeof(Level1)))) == nullptr)
        return false;
    Level2*& l2 = m_Root->children[index.l1];
    if (l2 == nullptr)
    {
        if ((l2 = static_cast<Level2*>(NewNode(kLevel2, sizeof(Level2)))) == nullptr)
            return false;
        ++m_Root->count;
    }
    Level3*& l3 = l2->children[index.l2];
    if (l3 == nullptr)
    {
        if ((l3 = static_cast<Level3*>(NewNode(kLevel3, sizeof(Level3)))) == nullptr)
        {
            if (l2->count == 0)
            {
                FreeNode(kLevel2, l2, sizeof(Level2));
                l2 = nullptr;
                --m_Root->count;
            }
            return false;
        }
        ++l2->count;
    }
    Leaf*& leaf = l3->children[index.l3];
    if (leaf == nullptr)
    {
        if ((leaf = static_cast<Leaf*>(NewNode(kLevelLeaf, sizeof(Leaf)))) == nullptr)
        {
            if (l3->count == 0)
            {
                FreeNode(kLevel3, l3, sizeof(Level3));
                l3 = nullptr;
                if (--l2->count == 0)
                {
                    FreeNode(kLevel2, l2, sizeof(Level2));
                    l2 = nullptr;
                    --m_Root->count;
                }
            }
            return false;
        }
        ++l3->count;
    }
    uint32_t mask = 1u << index.bit;
    if ((leaf->bits[index.word] & mask) != 0)
        return true;
    leaf->bits[index.word] |= mask;
    ++leaf->count;
    return true;
}

bool PointerRegistry::Unregister(const void* ptr)
{
    Index index;
    if (m_Root == nullptr || !Decompose(ptr, index))
        return false;
    Level2*& l2 = m_Root->children[index.l1];
    if (l2 == nullptr)
        return false;
    Level3*& l3 = l2->children[index.l2];
    if (l3 == nullptr)
        return false;
    Leaf*& leaf = l3->children[index.l3];
    if (leaf == nullptr)
        return false;
    uint32_t mask = 1u << index.bit;
    if ((leaf->bits[index.word] & mask) == 0)
        return false;
    leaf->bits[index.word] &= ~mask;
    // A node goes when its last address (a leaf) or its last child (a table) goes.
    if (--leaf->count == 0)
    {
        FreeNode(kLevelLeaf, leaf, sizeof(Leaf));
        leaf = nullptr;
        if (--l3->count == 0)
        {
            FreeNode(kLevel3, l3, sizeof(Level3));
            l3 = nullptr;
            if (--l2->count == 0)
            {
                FreeNode(kLevel2, l2, sizeof(Level2));
                l2 = nullptr;
                if (--m_Root->count == 0)
                {
                    FreeNode(kLevel1, m_Root, sizeof(Level1));
                    m_Root = nullptr;
                }
            }
        }
    }
    return true;
}

bool PointerRegistry::Contains(const void* ptr) const
{
    Index index;
    if (m_Root == nullptr || !Decompose(ptr, index))
        return false;
    const Level2* l2 = m_Root->children[index.l1];
    if (l2 == nullptr)
        return false;
    const Level3* l3 = l2->children[index.l2];
    if (l3 == nullptr)
        return false;
    const Leaf* leaf = l3->children[index.l3];
    if (leaf == nullptr)
        return false;
    return (leaf->bits[index.word] & (1u << index.bit)) != 0;
}
