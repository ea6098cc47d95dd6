#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// The word the default and heap allocators place in front of every block they hand out: the requested size shifted
// left by one, bit 0 set when a pad precedes the header. When there is a pad, the word just before the header holds
// its length, so the start of the underlying block is at pointer - header - pad.
//
// Underlying blocks start on a multiple of the word size, so every pad is 0 or at least one word long.
struct AllocationHeader
{
    static constexpr size_t kHeaderSize = sizeof(size_t);

    // Bytes to request for a block of size bytes at the given alignment; 0 when that does not fit in a size_t.
    static size_t RequiredSize(size_t size, size_t alignment)
    {
        size_t extra = alignment + kHeaderSize - 1;
        if (size > SIZE_MAX / 4 - extra)
            return 0;
        return size + extra;
    }

    static size_t PadFor(const void* start, size_t alignment)
    {
        uintptr_t first = reinterpret_cast<uintptr_t>(start) + kHeaderSize;
        uintptr_t aligned = (alignment & (alignment - 1)) == 0 ? (first + alignment - 1) & ~uintptr_t(alignment - 1)
                                                               : (first + alignment - 1) / alignment * alignment;
        return static_cast<size_t>(aligned - first);
    }

    // Writes the header (and pad word) into the block at start and returns the pointer to hand out.
    static void* Place(void* start, size_t size, size_t alignment)
    {
        size_t pad = PadFor(start, alignment);
        char* header = static_cast<char*>(start) + pad;
        size_t word = (size << 1) | (pad != 0 ? 1 : 0);
        std::memcpy(header, &word, sizeof(word));
        if (pad != 0)
            std::memcpy(header - sizeof(size_t), &pad, sizeof(pad));
        return header + kHeaderSize;
    }

    static size_t Word(const void* ptr)
    {
        size_t word;
        std::memcpy(&word, static_cast<const char*>(ptr) - kHeaderSize, sizeof(word));
        return word;
    }

    static size_t GetSize(const void* ptr) { return Word(ptr) >> 1; }

    static size_t GetPad(const void* ptr)
    {
        if ((Word(ptr) & 1) == 0)
            return 0;
        size_t pad;
        std::memcpy(&pad, static_cast<const char*>(ptr) - kHeaderSize - sizeof(size_t), sizeof(pad));
        return pad;
    }

    static void* GetBlockStart(const void* ptr)
    {
        return const_cast<char*>(static_cast<const char*>(ptr)) - kHeaderSize - GetPad(ptr);
    }

    static void SetSize(void* ptr, size_t size)
    {
        size_t word = (size << 1) | (Word(ptr) & 1);
        std::memcpy(static_cast<char*>(ptr) - kHeaderSize, &word, sizeof(word));
    }
};
