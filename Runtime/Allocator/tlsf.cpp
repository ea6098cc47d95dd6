#include "Runtime/Allocator/tlsf.h"

#include "Runtime/Allocator/AllocatorSanitizer.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstdint>
#include <cstring>

// Two-Level Segregated Fit (Masmano, Ripoll, Crespo, Real). Free blocks are kept in lists indexed by a first level
// (power of two of the size) and a second level (a linear subdivision of that power); two bitmaps find a non-empty
// list that is large enough in constant time.
//
// Block layout: the header's first word is the previous physical block pointer, which is only valid while that
// previous block is free and then lies in its last word. The size word follows; its low bits hold this block's free
// flag and the previous block's free flag. The free-list links occupy the first words of a free block's payload.
namespace
{
    constexpr int kAlignSizeLog2 = sizeof(void*) == 8 ? 3 : 2;
    constexpr size_t kAlignSize = size_t(1) << kAlignSizeLog2;

    constexpr int kSlIndexCountLog2 = 5;
    constexpr int kSlIndexCount = 1 << kSlIndexCountLog2;
    constexpr int kFlIndexMax = 30;
    constexpr int kFlIndexShift = kSlIndexCountLog2 + kAlignSizeLog2;
    constexpr int kFlIndexCount = kFlIndexMax - kFlIndexShift + 1;
    constexpr size_t kSmallBlockSize = size_t(1) << kFlIndexShift;

    struct BlockHeader
    {
        BlockHeader* prevPhysBlock;
        size_t size;
        BlockHeader* nextFree;
        BlockHeader* prevFree;
    };

    constexpr size_t kBlockHeaderFreeBit = 1;
    constexpr size_t kBlockHeaderPrevFreeBit = 2;
    // Only the size word is overhead of a used block: the previous-block pointer lives in the previous block.
    constexpr size_t kBlockHeaderOverhead = sizeof(size_t);
    constexpr size_t kBlockStartOffset = offsetof(BlockHeader, size) + sizeof(size_t);
    constexpr size_t kBlockSizeMin = sizeof(BlockHeader) - sizeof(BlockHeader*);
    constexpr size_t kBlockSizeMax = size_t(1) << kFlIndexMax;

    struct Control
    {
        BlockHeader nullBlock; // empty lists point here
        unsigned int flBitmap;
        unsigned int slBitmap[kFlIndexCount];
        BlockHeader* blocks[kFlIndexCount][kSlIndexCount];
    };

    static_assert(sizeof(unsigned int) * 8 >= kSlIndexCount, "second-level bitmap too small");
    static_assert(sizeof(unsigned int) * 8 >= kFlIndexCount, "first-level bitmap too small");

    inline int Ffs(unsigned int word) { return word ? __builtin_ctz(word) : -1; }
    inline int FlsSizeT(size_t size) { return size ? int(sizeof(size_t) * 8 - 1 - __builtin_clzl(size)) : -1; }

    inline size_t TlsfAlignUp(size_t x, size_t align) { return (x + (align - 1)) & ~(align - 1); }
    inline size_t AlignDown(size_t x, size_t align) { return x - (x & (align - 1)); }

    VEXIL_NO_SANITIZE_ADDRESS inline size_t BlockSize(const BlockHeader* block)
    {
        return block->size & ~(kBlockHeaderFreeBit | kBlockHeaderPrevFreeBit);
    }
    VEXIL_NO_SANITIZE_ADDRESS inline void BlockSetSize(BlockHeader* block, size_t size)
    {
        block->size = size | (block->size & (kBlockHeaderFreeBit | kBlockHeaderPrevFreeBit));
    }
    VEXIL_NO_SANITIZE_ADDRESS inline bool BlockIsLast(const BlockHeader* block) { return BlockSize(block) == 0; }
    VEXIL_NO_SANITIZE_ADDRESS inline bool BlockIsFree(const BlockHeader* block)
    {
        return (block->size & kBlockHeaderFreeBit) != 0;
    }
    VEXIL_NO_SANITIZE_ADDRESS inline void BlockSetFree(BlockHeader* block) { block->size |= kBlockHeaderFreeBit; }
    VEXIL_NO_SANITIZE_ADDRESS inline void BlockSetUsed(BlockHeader* block) { block->size &= ~kBlockHeaderFreeBit; }
    VEXIL_NO_SANITIZE_ADDRESS inline bool BlockIsPrevFree(const BlockHeader* block)
    {
        return (block->size & kBlockHeaderPrevFreeBit) != 0;
    }
    VEXIL_NO_SANITIZE_ADDRESS inline void BlockSetPrevFree(BlockHeader* block)
    {
        block->size |= kBlockHeaderPrevFreeBit;
    }
    VEXIL_NO_SANITIZE_ADDRESS inline void BlockSetPrevUsed(BlockHeader* block)
    {
        block->size &= ~kBlockHeaderPrevFreeBit;
    }

    inline BlockHeader* BlockFromPtr(const void* ptr)
    {
        return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(ptr)) - kBlockStartOffset);
    }
    inline void* BlockToPtr(const BlockHeader* block)
    {
        return const_cast<char*>(reinterpret_cast<const char*>(block) + kBlockStartOffset);
    }
    inline BlockHeader* OffsetToBlock(const void* ptr, ptrdiff_t offset)
    {
        return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(ptr)) + offset);
    }

    VEXIL_NO_SANITIZE_ADDRESS inline BlockHeader* BlockPrev(const BlockHeader* block) { return block->prevPhysBlock; }
    VEXIL_NO_SANITIZE_ADDRESS inline BlockHeader* BlockNext(const BlockHeader* block)
    {
        return OffsetToBlock(BlockToPtr(block), ptrdiff_t(BlockSize(block) - kBlockHeaderOverhead));
    }
    VEXIL_NO_SANITIZE_ADDRESS inline BlockHeader* BlockLinkNext(BlockHeader* block)
    {
        BlockHeader* next = BlockNext(block);
        next->prevPhysBlock = block;
        return next;
    }
    VEXIL_NO_SANITIZE_ADDRESS inline void BlockMarkAsFree(BlockHeader* block)
    {
        BlockHeader* next = BlockLinkNext(block);
        BlockSetPrevFree(next);
        BlockSetFree(block);
    }
    VEXIL_NO_SANITIZE_ADDRESS inline void BlockMarkAsUsed(BlockHeader* block)
    {
        BlockHeader* next = BlockNext(block);
        BlockSetPrevUsed(next);
        BlockSetUsed(block);
    }

    // Rounds a request up to the block granularity; 0 when it cannot be served.
    inline size_t AdjustRequestSize(size_t size)
    {
        if (size == 0 || size >= kBlockSizeMax)
            return 0;
        size_t aligned = TlsfAlignUp(size, kAlignSize);
        return aligned < kBlockSizeMin ? kBlockSizeMin : aligned;
    }

    inline void MappingInsert(size_t size, int* fli, int* sli)
    {
        int fl, sl;
        if (size < kSmallBlockSize)
        {
            fl = 0;
            sl = int(size) / int(kSmallBlockSize / kSlIndexCount);
        }
        else
        {
            fl = FlsSizeT(size);
            sl = int(size >> (fl - kSlIndexCountLog2)) ^ (1 << kSlIndexCountLog2);
            fl -= (kFlIndexShift - 1);
        }
        *fli = fl;
        *sli = sl;
    }

    // Rounds the size up to the next list so that any block found there is large enough.
    inline void MappingSearch(size_t size, int* fli, int* sli)
    {
        if (size >= kSmallBlockSize)
        {
            size_t round = (size_t(1) << (FlsSizeT(size) - kSlIndexCountLog2)) - 1;
            size += round;
        }
        MappingInsert(size, fli, sli);
    }

    BlockHeader* SearchSuitableBlock(Control* control, int* fli, int* sli)
    {
        int fl = *fli;
        int sl = *sli;
        if (fl >= kFlIndexCount)
            return nullptr;
        unsigned int slMap = control->slBitmap[fl] & (~0u << sl);
        if (!slMap)
        {
            unsigned int flMap = fl + 1 < 32 ? control->flBitmap & (~0u << (fl + 1)) : 0;
            if (!flMap)
                return nullptr;
            fl = Ffs(flMap);
            *fli = fl;
            slMap = control->slBitmap[fl];
        }
        sl = Ffs(slMap);
        *sli = sl;
        return control->blocks[fl][sl];
    }

    VEXIL_NO_SANITIZE_ADDRESS void RemoveFreeBlock(Control* control, BlockHeader* block, int fl, int sl)
    {
        BlockHeader* prev = block->prevFree;
        BlockHeader* next = block->nextFree;
        next->prevFree = prev;
        prev->nextFree = next;
        if (control->blocks[fl][sl] == block)
        {
            control->blocks[fl][sl] = next;
            if (next == &control->nullBlock)
            {
                control->slBitmap[fl] &= ~(1u << sl);
                if (!control->slBitmap[fl])
                    control->flBitmap &= ~(1u << fl);
            }
        }
    }

    VEXIL_NO_SANITIZE_ADDRESS void InsertFreeBlock(Control* control, BlockHeader* block, int fl, int sl)
    {
        BlockHeader* current = control->blocks[fl][sl];
        block->nextFree = current;
        block->prevFree = &control->nullBlock;
        current->prevFree = block;
        control->blocks[fl][sl] = block;
        control->flBitmap |= (1u << fl);
        control->slBitmap[fl] |= (1u << sl);
    }

    VEXIL_NO_SANITIZE_ADDRESS void BlockRemove(Control* control, BlockHeader* block)
    {
        int fl, sl;
        MappingInsert(BlockSize(block), &fl, &sl);
        RemoveFreeBlock(control, block, fl, sl);
    }

    VEXIL_NO_SANITIZE_ADDRESS void BlockInsert(Control* control, BlockHeader* block)
    {
        int fl, sl;
        MappingInsert(BlockSize(block), &fl, &sl);
        InsertFreeBlock(control, block, fl, sl);
        // Free payload is off limits to the program; the free-list links in it are only touched from here.
        VEXIL_POISON_MEMORY(BlockToPtr(block), BlockSize(block));
    }

    VEXIL_NO_SANITIZE_ADDRESS bool BlockCanSplit(BlockHeader* block, size_t size)
    {
        return BlockSize(block) >= sizeof(BlockHeader) + size;
    }

    VEXIL_NO_SANITIZE_ADDRESS BlockHeader* BlockSplit(BlockHeader* block, size_t size)
    {
        BlockHeader* remaining = OffsetToBlock(BlockToPtr(block), ptrdiff_t(size - kBlockHeaderOverhead));
        size_t remainSize = BlockSize(block) - (size + kBlockHeaderOverhead);
        // A new header: nothing at that address is kept, so it is written without being read first (the read is a
        // cache miss in the middle of the former free block). Both callers set its previous-free flag.
        remaining->size = remainSize;
        BlockSetSize(block, size);
        BlockMarkAsFree(remaining);
        return remaining;
    }

    VEXIL_NO_SANITIZE_ADDRESS BlockHeader* BlockAbsorb(BlockHeader* prev, BlockHeader* block)
    {
        prev->size += BlockSize(block) + kBlockHeaderOverhead;
        BlockLinkNext(prev);
        return prev;
    }

    VEXIL_NO_SANITIZE_ADDRESS BlockHeader* BlockMergePrev(Control* control, BlockHeader* block)
    {
        if (BlockIsPrevFree(block))
        {
            BlockHeader* prev = BlockPrev(block);
            BlockRemove(control, prev);
            block = BlockAbsorb(prev, block);
        }
        return block;
    }

    VEXIL_NO_SANITIZE_ADDRESS BlockHeader* BlockMergeNext(Control* control, BlockHeader* block)
    {
        BlockHeader* next = BlockNext(block);
        if (BlockIsFree(next))
        {
            BlockRemove(control, next);
            block = BlockAbsorb(block, next);
        }
        return block;
    }

    VEXIL_NO_SANITIZE_ADDRESS void BlockTrimFree(Control* control, BlockHeader* block, size_t size)
    {
        if (BlockCanSplit(block, size))
        {
            BlockHeader* remaining = BlockSplit(block, size);
            BlockLinkNext(block);
            BlockSetPrevFree(remaining);
            BlockInsert(control, remaining);
        }
    }

    VEXIL_NO_SANITIZE_ADDRESS void BlockTrimUsed(Control* control, BlockHeader* block, size_t size)
    {
        if (BlockCanSplit(block, size))
        {
            BlockHeader* remaining = BlockSplit(block, size);
            BlockSetPrevUsed(remaining);
            remaining = BlockMergeNext(control, remaining);
            BlockInsert(control, remaining);
        }
    }

    VEXIL_NO_SANITIZE_ADDRESS BlockHeader* BlockLocateFree(Control* control, size_t size)
    {
        int fl = 0, sl = 0;
        BlockHeader* block = nullptr;
        if (size)
        {
            MappingSearch(size, &fl, &sl);
            if (fl < kFlIndexCount)
                block = SearchSuitableBlock(control, &fl, &sl);
        }
        if (block)
            RemoveFreeBlock(control, block, fl, sl);
        return block;
    }

    VEXIL_NO_SANITIZE_ADDRESS void* BlockPrepareUsed(Control* control, BlockHeader* block, size_t size)
    {
        if (!block)
            return nullptr;
        BlockTrimFree(control, block, size);
        BlockMarkAsUsed(block);
        return BlockToPtr(block);
    }

    void ControlConstruct(Control* control)
    {
        control->nullBlock.nextFree = &control->nullBlock;
        control->nullBlock.prevFree = &control->nullBlock;
        control->flBitmap = 0;
        for (int i = 0; i < kFlIndexCount; ++i)
        {
            control->slBitmap[i] = 0;
            for (int j = 0; j < kSlIndexCount; ++j)
                control->blocks[i][j] = &control->nullBlock;
        }
    }

    VEXIL_NO_SANITIZE_ADDRESS pool_t AddPool(Control* control, void* mem, size_t bytes)
    {
        size_t poolBytes = AlignDown(bytes - tlsf_pool_overhead(), kAlignSize);
        // The first block's previous-block pointer would lie before the pool: it is never read, because the first
        // block's previous-free flag is clear.
        BlockHeader* block = OffsetToBlock(mem, -ptrdiff_t(kBlockHeaderOverhead));
        block->size = 0;
        BlockSetSize(block, poolBytes);
        BlockSetFree(block);
        BlockSetPrevUsed(block);
        // The zero-sized sentinel that ends the pool.
        BlockHeader* next = BlockLinkNext(block);
        next->size = 0;
        BlockSetUsed(next);
        BlockSetPrevFree(next);
        BlockInsert(control, block);
        return mem;
    }

    VEXIL_NO_SANITIZE_ADDRESS void DefaultWalker(void* ptr, size_t size, int used, void* user)
    {
        LogPrintf("\t%p %s size: %x (%p)\n", ptr, used ? "used" : "free", unsigned(size),
                  static_cast<void*>(BlockFromPtr(ptr)));
    }

    struct IntegrityState
    {
        size_t prevStatus;
        int status;
    };

    VEXIL_NO_SANITIZE_ADDRESS void IntegrityWalker(void* ptr, size_t size, int used, void* user)
    {
        BlockHeader* block = BlockFromPtr(ptr);
        IntegrityState* state = static_cast<IntegrityState*>(user);
        size_t thisPrevStatus = BlockIsPrevFree(block) ? 1 : 0;
        size_t thisStatus = BlockIsFree(block) ? 1 : 0;
        if (thisPrevStatus != state->prevStatus)
            --state->status;
        if (size != BlockSize(block))
            --state->status;
        state->prevStatus = thisStatus;
    }
}

size_t tlsf_size() { return TlsfAlignUp(sizeof(Control), kAlignSize); }
size_t tlsf_pool_overhead() { return 2 * kBlockHeaderOverhead; }
size_t tlsf_alloc_overhead() { return kBlockHeaderOverhead; }
size_t tlsf_block_size_min() { return kBlockSizeMin; }
size_t tlsf_block_size_max() { return kBlockSizeMax; }

tlsf_t tlsf_create_with_pool(void* mem, size_t bytes)
{
    size_t minBytes = tlsf_size() + tlsf_pool_overhead() + kBlockSizeMin;
    size_t maxBytes = tlsf_size() + tlsf_pool_overhead() + kBlockSizeMax - kAlignSize;
    if (mem == nullptr || reinterpret_cast<uintptr_t>(mem) % kAlignSize != 0 || bytes < minBytes ||
        bytes > maxBytes)
    {
        LogPrintf("tlsf_create: Pool size must be between %u and %u bytes.", unsigned(minBytes), unsigned(maxBytes));
        return nullptr;
    }
    Control* control = static_cast<Control*>(mem);
    ControlConstruct(control);
    AddPool(control, static_cast<char*>(mem) + tlsf_size(), bytes - tlsf_size());
    return control;
}

void tlsf_destroy(tlsf_t tlsf)
{
    // Nothing to release: the control structure lives in the caller's block.
}

pool_t tlsf_get_pool(tlsf_t tlsf)
{
    return static_cast<char*>(tlsf) + tlsf_size();
}

VEXIL_NO_SANITIZE_ADDRESS void* tlsf_malloc(tlsf_t tlsf, size_t size)
{
    Control* control = static_cast<Control*>(tlsf);
    size_t adjust = AdjustRequestSize(size);
    if (adjust == 0)
        return nullptr;
    BlockHeader* block = BlockLocateFree(control, adjust);
    return BlockPrepareUsed(control, block, adjust);
}

VEXIL_NO_SANITIZE_ADDRESS void tlsf_free(tlsf_t tlsf, void* ptr)
{
    if (ptr == nullptr)
        return;
    Control* control = static_cast<Control*>(tlsf);
    BlockHeader* block = BlockFromPtr(ptr);
    BlockMarkAsFree(block);
    block = BlockMergePrev(control, block);
    block = BlockMergeNext(control, block);
    BlockInsert(control, block);
}

VEXIL_NO_SANITIZE_ADDRESS bool tlsf_resize_in_place(tlsf_t tlsf, void* ptr, size_t size)
{
    Control* control = static_cast<Control*>(tlsf);
    BlockHeader* block = BlockFromPtr(ptr);
    BlockHeader* next = BlockNext(block);
    size_t current = BlockSize(block);
    size_t combined = current + BlockSize(next) + kBlockHeaderOverhead;
    size_t adjust = AdjustRequestSize(size);
    if (adjust == 0)
        return false;
    if (adjust > current && (!BlockIsFree(next) || adjust > combined))
        return false;
    if (adjust > current)
    {
        BlockMergeNext(control, block);
        BlockMarkAsUsed(block);
    }
    BlockTrimUsed(control, block, adjust);
    return true;
}

VEXIL_NO_SANITIZE_ADDRESS void* tlsf_realloc(tlsf_t tlsf, void* ptr, size_t size)
{
    if (ptr != nullptr && size == 0)
    {
        tlsf_free(tlsf, ptr);
        return nullptr;
    }
    if (ptr == nullptr)
        return tlsf_malloc(tlsf, size);
    if (tlsf_resize_in_place(tlsf, ptr, size))
        return ptr;
    void* fresh = tlsf_malloc(tlsf, size);
    if (fresh == nullptr)
        return nullptr;
    size_t current = BlockSize(BlockFromPtr(ptr));
    size_t copy = current < size ? current : size;
    // Both ranges may be partly poisoned in the sanitizer build; the caller re-poisons what it does not hand out.
    VEXIL_UNPOISON_MEMORY(ptr, copy);
    VEXIL_UNPOISON_MEMORY(fresh, copy);
    std::memcpy(fresh, ptr, copy);
    tlsf_free(tlsf, ptr);
    return fresh;
}

VEXIL_NO_SANITIZE_ADDRESS size_t tlsf_block_size(void* ptr)
{
    return ptr ? BlockSize(BlockFromPtr(ptr)) : 0;
}

VEXIL_NO_SANITIZE_ADDRESS void tlsf_walk_pool(pool_t pool, tlsf_walker walker, void* user)
{
    tlsf_walker w = walker ? walker : DefaultWalker;
    BlockHeader* block = OffsetToBlock(pool, -ptrdiff_t(kBlockHeaderOverhead));
    while (block && !BlockIsLast(block))
    {
        w(BlockToPtr(block), BlockSize(block), !BlockIsFree(block), user);
        block = BlockNext(block);
    }
}

VEXIL_NO_SANITIZE_ADDRESS int tlsf_check_pool(pool_t pool)
{
    IntegrityState state = {0, 0};
    tlsf_walk_pool(pool, IntegrityWalker, &state);
    return -state.status;
}

VEXIL_NO_SANITIZE_ADDRESS int tlsf_check(tlsf_t tlsf)
{
    Control* control = static_cast<Control*>(tlsf);
    int problems = 0;
    for (int i = 0; i < kFlIndexCount; ++i)
    {
        for (int j = 0; j < kSlIndexCount; ++j)
        {
            bool flMap = (control->flBitmap & (1u << i)) != 0;
            bool slList = (control->slBitmap[i] & (1u << j)) != 0;
            BlockHeader* block = control->blocks[i][j];
            if (!control->slBitmap[i] && flMap)
                ++problems;
            if (!slList)
            {
                if (block != &control->nullBlock)
                    ++problems;
                continue;
            }
            if (block == &control->nullBlock)
                ++problems;
            while (block != &control->nullBlock)
            {
                int fli, sli;
                if (!BlockIsFree(block))
                    ++problems;
                if (BlockIsPrevFree(block))
                    ++problems; // neighbours should have been merged
                if (BlockIsFree(BlockNext(block)))
                    ++problems;
                if (!BlockIsPrevFree(BlockNext(block)))
                    ++problems;
                if (BlockSize(block) < kBlockSizeMin)
                    ++problems;
                MappingInsert(BlockSize(block), &fli, &sli);
                if (fli != i || sli != j)
                    ++problems;
                block = block->nextFree;
            }
        }
    }
    return problems;
}
