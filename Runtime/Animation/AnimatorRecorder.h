#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Animation/Kinetra/Memory.h"

namespace kinetra
{
struct AvatarMemory;
}

// Frames of an animator's persistent animation state (its avatar memory with the whole controller memory), so that a
// recorded moment can be restored and the animation continue from there. A capacity of 0 appends frames without
// limit; a positive one keeps a ring of that many, dropping the oldest.
class AnimatorRecorder
{
public:
    struct Frame
    {
        // The snapshot's records, all in its own allocator (null when the copy could not be made).
        std::shared_ptr<kinetra::memory::ChainedAllocator> storage;
        kinetra::AvatarMemory* snapshot = nullptr;
        float time = 0;
    };

    // -1 before a frame table exists: recording then records nothing.
    void Allocate(int32_t capacity);
    void Clear();
    int32_t GetCapacity() const { return m_Capacity; }

    void RecordFrame(float scaledDeltaTime, const kinetra::AvatarMemory& memory);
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

    std::vector<Frame> m_Frames;
    int32_t m_Capacity = -1;
    int32_t m_StartIndex = -1;
    int32_t m_StopIndex = -1;
    int32_t m_CurrentIndex = -1;
};

// A copy of an avatar memory and everything it reaches, in the allocator; null when a record could not be had.
kinetra::AvatarMemory* CopyAvatarMemory(const kinetra::AvatarMemory& source, kinetra::memory::Allocator& allocator);
// Writes a copy's values back into live records of the same shape; false (nothing guaranteed) when shapes differ.
bool RestoreAvatarMemory(const kinetra::AvatarMemory& snapshot, kinetra::AvatarMemory& destination);
