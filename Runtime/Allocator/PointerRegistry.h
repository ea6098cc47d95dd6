#pragma once

#include <cstddef>
#include <cstdint>

// A set of 16-byte-aligned addresses as a four-level radix tree: three levels of tables over the significant bits of
// a 48-bit address and leaves of 512 bits, one per 16-byte granule of an 8 KB range. A lookup is four table reads
// and never touches the block itself. A leaf counts its addresses and a table its children in use, so recording an
// address in a leaf that exists writes that leaf only; a node is released when its count returns to zero, which is
// when the last address beneath it goes (one emptied node per level is kept for reuse). Not thread-safe: the owner
// locks.
class PointerRegistry
{
public:
    static constexpr int kGranuleBits = 4;
    static constexpr int kLeafBits = 9;    // 512 granules per leaf
    static constexpr int kLevel3Bits = 11; // 16 MB per level-3 table
    static constexpr int kLevel2Bits = 12; // 64 GB per level-2 table
    static constexpr int kLevel1Bits = 12; // 256 TB in all
    static constexpr int kAddressBits = kGranuleBits + kLeafBits + kLevel3Bits + kLevel2Bits + kLevel1Bits;
    static_assert(kAddressBits == 48, "the registry covers 48-bit addresses");

    PointerRegistry();
    ~PointerRegistry();
    PointerRegistry(const PointerRegistry&) = delete;
    PointerRegistry& operator=(const PointerRegistry&) = delete;

    // False when the address cannot be recorded (not 16-byte aligned, beyond 48 bits, or no memory for a node).
    bool Register(const void* ptr);
    // False (nothing changes) when the address was not recorded.
    bool Unregister(const void* ptr);
    bool Contains(const void* ptr) const;

    // Bytes held by the nodes.
    size_t GetOverheadBytes() const { return m_OverheadBytes; }
    // Nodes held: those in the tree and the spares.
    size_t GetNodeCount() const { return m_NodeCount; }

private:
    struct Leaf;
    struct Level3;
    struct Level2;
    struct Level1;

    // An emptied node is kept as the spare of its level (it is all zeros again), so that a register/unregister cycle
    // at the edge of a range does not allocate and clear a table every time.
    enum { kLevelLeaf, kLevel3, kLevel2, kLevel1, kLevelCount };
    void* NewNode(int level, size_t size);
    void FreeNode(int level, void* node, size_t size);

    void* m_Spare[kLevelCount];
    Level1* m_Root;
    size_t m_OverheadBytes;
    size_t m_NodeCount;
};
