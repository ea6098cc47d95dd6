#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Animation/Kinetra/Memory.h"

namespace kinetra
{
struct AvatarMemory;
}

// Frames of an animator's persistent animation state (its avatar memory with the whole controller memory), so that a
// recorded moment can be restored and the animation continue from there. A capacity of 0 appends frames without
// limit; a positive one keeps a ring of that many, dropping the oldest.
//
// A frame's snapshot is one block: the avatar memory at its start, then every record it reaches, each at its own
// alignment, linked by offset pointers (8-byte offset words relative to the word itself, each followed by its cache
// word). The block holds no absolute address, so its bytes can be copied anywhere and used there.
class AnimatorRecorder
{
public:
    struct Frame
    {
        // The snapshot block, from the recorder's allocator (null when it could not be allocated).
        kinetra::AvatarMemory* snapshot = nullptr;
        uint32_t size = 0;
        float time = 0;
    };

    AnimatorRecorder() = default;
    ~AnimatorRecorder() { Clear(); }
    AnimatorRecorder(const AnimatorRecorder&) = delete;
    AnimatorRecorder& operator=(const AnimatorRecorder&) = delete;

    // -1 before a frame table exists: recording then records nothing.
    void Allocate(int32_t capacity);
    void Clear();
    int32_t GetCapacity() const { return m_Capacity; }

    // flattenedSize is the size of memory's block when memory is already one snapshot-shaped block (then the frame
    // is a copy of those bytes), 0 when memory is a tree of separate records.
    void RecordFrame(float scaledDeltaTime, const kinetra::AvatarMemory& memory, uint32_t flattenedSize = 0);
    // The frame whose time is the last one not after time (the oldest when all are later), which becomes current;
    // null when nothing is recorded.
    const Frame* FindFrameAt(float time);
    float CurrentFrameTime() const;
    float StartTime() const;
    float StopTime() const;
    int32_t GetFrameCount() const;
    // The recorded frames from the oldest to the newest.
    std::vector<const Frame*> GetFrames() const;

private:
    const Frame& Slot(int32_t index) const { return m_Frames[size_t(index)]; }
    int32_t Next(int32_t index) const { return m_Capacity > 0 ? (index + 1) % m_Capacity : index + 1; }
    void Free(Frame& frame);

    std::vector<Frame> m_Frames;
    int32_t m_Capacity = -1;
    int32_t m_StartIndex = -1;
    int32_t m_StopIndex = -1;
    int32_t m_CurrentIndex = -1;
    kinetra::memory::KinetraAllocator m_Allocator;
};

// Snapshot blocks.
// The byte size of source laid out as one block (0 when it cannot be measured).
size_t MeasureAvatarMemory(const kinetra::AvatarMemory& source);
// Lays source out as one block at block (16-byte aligned, size bytes from MeasureAvatarMemory); the avatar memory at
// the block's start, or null when it does not fit.
kinetra::AvatarMemory* WriteAvatarMemory(const kinetra::AvatarMemory& source, void* block, size_t size);
// Copies a snapshot block of size bytes to destination (16-byte aligned, at least size bytes; it may be the block
// itself or overlap it) as raw bytes, then relocates the copy (every offset pointer resolved, its cache word
// refreshed). Null, with destination untouched, when an offset of the snapshot leads outside it.
kinetra::AvatarMemory* CopyAvatarMemoryBlock(const kinetra::AvatarMemory& snapshot, size_t size, void* destination);
// Whether every offset pointer of the block of size bytes at memory leads, with all its elements, inside the block;
// the cache words are refreshed on the way.
bool RelocateAvatarMemory(const kinetra::AvatarMemory& memory, size_t size);
// Whether two avatar memories have the same records and counts, so that the state of one fits the other.
bool SameAvatarMemoryShape(const kinetra::AvatarMemory& a, const kinetra::AvatarMemory& b);
