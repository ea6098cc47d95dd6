#include "Runtime/Allocator/IphoneNewLabelAllocator.h"

#include "Runtime/Allocator/AllocatorSanitizer.h"
#include "Runtime/Allocator/LowLevelAllocator.h"

#include <cstdlib>
#include <cstring>

// Layout: [system block start ... optional offset word] [size word] [tag] [block handed out]
// The size word holds the requested size shifted left by one, bit 0 set when the handed-out block does not start
// kPrefixSize bytes into the system block; then the word before the size word holds that offset.
namespace
{
    constexpr uintptr_t kTagSeed = 0x5a17c0de9e3779b9ull;
    constexpr size_t kPrefixSize = 16;
    static_assert(2 * sizeof(size_t) <= kPrefixSize, "prefix holds the size word and the tag");

    uintptr_t TagFor(const void* ptr)
    {
        return kTagSeed ^ reinterpret_cast<uintptr_t>(ptr);
    }

    size_t* SizeWord(const void* ptr)
    {
        return reinterpret_cast<size_t*>(const_cast<char*>(static_cast<const char*>(ptr)) - 2 * sizeof(size_t));
    }

    uintptr_t* TagWord(const void* ptr)
    {
        return reinterpret_cast<uintptr_t*>(const_cast<char*>(static_cast<const char*>(ptr)) - sizeof(uintptr_t));
    }

    size_t OffsetOf(const void* ptr)
    {
        if ((*SizeWord(ptr) & 1) == 0)
            return kPrefixSize;
        return *(SizeWord(ptr) - 1);
    }

    void* SystemBlock(const void* ptr)
    {
        return const_cast<char*>(static_cast<const char*>(ptr)) - OffsetOf(ptr);
    }

    void* Tag(void* block, size_t offset, size_t size)
    {
        char* ptr = static_cast<char*>(block) + offset;
        *SizeWord(ptr) = (size << 1) | (offset != kPrefixSize ? 1 : 0);
        if (offset != kPrefixSize)
            *(SizeWord(ptr) - 1) = offset;
        *TagWord(ptr) = TagFor(ptr);
        return ptr;
    }
}

IphoneNewLabelAllocator::IphoneNewLabelAllocator() : BaseAllocator("IOS new_delete")
{
}

VEXIL_NO_SANITIZE_ADDRESS bool IphoneNewLabelAllocator::IsTaggedBlock(const void* ptr)
{
    // Every engine block is at least 16-byte aligned and has at least a word of bookkeeping in front of it.
    if (ptr == nullptr || (reinterpret_cast<uintptr_t>(ptr) & 15) != 0)
        return false;
    return *TagWord(ptr) == TagFor(ptr);
}

void* IphoneNewLabelAllocator::Allocate(size_t size, size_t alignment)
{
    // The system gives 16-byte-aligned blocks; a larger alignment takes a larger block and an offset.
    size_t extra = alignment > 16 ? alignment : 0;
    if (size > LowLevelAllocator::kMaxRequest)
        return nullptr;
    void* block = std::malloc(size + kPrefixSize + extra);
    if (block == nullptr)
        return nullptr;
    size_t offset = kPrefixSize;
    if (extra != 0)
        offset = AlignUp(reinterpret_cast<uintptr_t>(block) + kPrefixSize, alignment) -
                 reinterpret_cast<uintptr_t>(block);
    return Tag(block, offset, size);
}

void* IphoneNewLabelAllocator::Reallocate(void* ptr, size_t size, size_t alignment)
{
    if (ptr == nullptr)
        return Allocate(size, alignment);
    if (size > LowLevelAllocator::kMaxRequest)
        return nullptr;
    size_t oldSize = GetBlockSize(ptr);
    if (alignment <= 16 && OffsetOf(ptr) == kPrefixSize)
    {
        *TagWord(ptr) = 0;
        void* block = std::realloc(SystemBlock(ptr), size + kPrefixSize);
        if (block == nullptr)
        {
            *TagWord(ptr) = TagFor(ptr);
            return nullptr;
        }
        return Tag(block, kPrefixSize, size);
    }
    void* fresh = Allocate(size, alignment);
    if (fresh == nullptr)
        return nullptr;
    std::memcpy(fresh, ptr, oldSize < size ? oldSize : size);
    Deallocate(ptr);
    return fresh;
}

void IphoneNewLabelAllocator::Deallocate(void* ptr)
{
    FreeTaggedBlock(ptr);
}

void IphoneNewLabelAllocator::FreeTaggedBlock(void* ptr)
{
    if (ptr == nullptr)
        return;
    *TagWord(ptr) = 0;
    std::free(SystemBlock(ptr));
}

size_t IphoneNewLabelAllocator::GetTaggedBlockSize(const void* ptr)
{
    return *SizeWord(ptr) >> 1;
}

size_t IphoneNewLabelAllocator::GetMallocSize(const void* ptr)
{
    return GetBlockSize(ptr) + OffsetOf(ptr);
}
