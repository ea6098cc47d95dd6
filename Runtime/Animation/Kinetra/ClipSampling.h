#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Animation/Kinetra/ClipConstant.h"
#include "Runtime/Animation/Kinetra/Memory.h"

// Sampling of a muscle clip's curves: streamed cubic segments read forward through a key cache, dense samples at a
// fixed rate, constant values. Curves are numbered streamed first, then dense, then constant.
namespace kinetra
{
// Per curve of the stream: the time of its last key read, then the cubic's coefficients a, b, c, d.
struct StreamedClipCache
{
    uint32_t m_CurveCount = 0;
    float* m_Keys = nullptr;
    float m_LastTime = 0;
    uint32_t m_Position = 0;
};

struct ClipMemory
{
    StreamedClipCache m_StreamedCache;
    uint32_t m_ConstantCount = 0;
};

struct ClipOutput
{
    float* m_Values = nullptr;
};

uint32_t GetClipCurveCount(const ClipMuscleConstant& muscleClip);
uint32_t GetClipCurveCount(const Clip& clip);

// The key cache starts zeroed (a curve the stream has not keyed yet reads 0). curveCount below the streamed and dense
// curves copies no constant values; above the clip's total it copies all of them.
ClipMemory* CreateClipMemory(const Clip& clip, uint32_t curveCount, memory::Allocator& allocator);
void DestroyClipMemory(ClipMemory* memory, memory::Allocator& allocator);
ClipOutput* CreateClipOutput(uint32_t curveCount, memory::Allocator& allocator);
void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator);

// Reads the stream's frames up to time into the cache; an earlier time than the last one rewinds first. The reader
// stops at the end of the stream's data.
void SeekStreamedClip(const StreamedClip& stream, StreamedClipCache& cache, float time);

// Writes the streamed values, then the dense values, then the memory's constant count of constant values.
void SampleClip(const Clip& clip, float time, ClipMemory& memory, ClipOutput& output);
float SampleClipCurve(const Clip& clip, float time, ClipMemory& memory, uint32_t curveIndex);

// Checks a muscle clip read from outside before anything samples it: streamed frames ascend inside the data, keys
// name streamed curves, dense samples are frames times curves (at least one frame when there are curves), the index
// array names existing curves, and the clip's bindings cover no more curves than it has (bindingCurveCount). Returns
// false with a reason in error.
bool CheckClipMuscleConstant(const ClipMuscleConstant& muscleClip, uint32_t bindingCurveCount, std::string& error);
} // namespace kinetra
