#include "Runtime/Animation/Kinetra/ClipSampling.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace kinetra
{
namespace
{
const uint32_t kFrameHeaderWords = 2;
const uint32_t kKeyWords = 5;

inline float WordAsFloat(uint32_t word)
{
    float value;
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

inline float EvaluateKey(const float* key, float time)
{
    const float x = time - key[0];
    return ((key[1] * x + key[2]) * x + key[3]) * x + key[4];
}

// Frames i0 and i1 of the dense samples and the fraction between them.
inline void FindDenseClipFrames(const DenseClip& dense, float time, const float*& frame0, const float*& frame1,
                                float& fraction)
{
    float f = (time - dense.m_BeginTime) * dense.m_SampleRate;
    const float last = float(dense.m_FrameCount);
    // Outside [-2, frames + 1] every time reads the first or last frame alone; the clamp keeps the integer part
    // representable (and NaN reads frame 0).
    if (!(f >= -2.0f))
        f = -2.0f;
    else if (f > last + 1.0f)
        f = last + 1.0f;
    const int32_t i = int32_t(f);
    fraction = f - float(i);
    const int32_t lastFrame = dense.m_FrameCount - 1;
    const int32_t i0 = std::min(std::max(i, 0), lastFrame);
    const int32_t i1 = std::min(std::max(i + 1, 0), lastFrame);
    const float* samples = dense.m_SampleArray.Get();
    frame0 = samples + size_t(i0) * dense.m_CurveCount;
    frame1 = samples + size_t(i1) * dense.m_CurveCount;
}
} // namespace

uint32_t GetClipCurveCount(const Clip& clip)
{
    return clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount + clip.m_ConstantClip.m_DataCount;
}

uint32_t GetClipCurveCount(const ClipMuscleConstant& muscleClip)
{
    const Clip* clip = muscleClip.m_Clip.Get();
    return clip ? GetClipCurveCount(*clip) : 0;
}

ClipMemory* CreateClipMemory(const Clip& clip, uint32_t curveCount, memory::Allocator& allocator)
{
    ClipMemory* memory = allocator.Construct<ClipMemory>();
    StreamedClipCache& cache = memory->m_StreamedCache;
    cache.m_CurveCount = clip.m_StreamedClip.curveCount;
    cache.m_Keys = allocator.ConstructArray<float>(size_t(cache.m_CurveCount) * kKeyWords);
    if (cache.m_Keys == nullptr)
        cache.m_CurveCount = 0;
    cache.m_LastTime = -std::numeric_limits<float>::infinity();
    cache.m_Position = 0;
    const uint64_t sampled = uint64_t(clip.m_StreamedClip.curveCount) + clip.m_DenseClip.m_CurveCount;
    const uint64_t constants = curveCount > sampled ? curveCount - sampled : 0;
    memory->m_ConstantCount = uint32_t(std::min<uint64_t>(constants, clip.m_ConstantClip.m_DataCount));
    return memory;
}

void DestroyClipMemory(ClipMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    if (memory->m_StreamedCache.m_Keys != nullptr)
        allocator.Deallocate(memory->m_StreamedCache.m_Keys);
    allocator.Deallocate(memory);
}

ClipOutput* CreateClipOutput(uint32_t curveCount, memory::Allocator& allocator)
{
    ClipOutput* output = allocator.Construct<ClipOutput>();
    output->m_Values = allocator.ConstructArray<float>(curveCount);
    return output;
}

void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    if (output->m_Values != nullptr)
        allocator.Deallocate(output->m_Values);
    allocator.Deallocate(output);
}

void SeekStreamedClip(const StreamedClip& stream, StreamedClipCache& cache, float time)
{
    if (time == cache.m_LastTime)
        return;
    if (time < cache.m_LastTime)
    {
        cache.m_LastTime = -std::numeric_limits<float>::infinity();
        cache.m_Position = 0;
    }
    const uint32_t* words = stream.data.Get();
    const uint32_t end = words ? stream.m_DataCount : 0;
    uint32_t position = cache.m_Position;
    while (position <= end && end - position >= kFrameHeaderWords)
    {
        const float frameTime = WordAsFloat(words[position]);
        if (!(frameTime <= time))
            break;
        const uint32_t keyCount = words[position + 1];
        const uint64_t frameEnd = uint64_t(position) + kFrameHeaderWords + uint64_t(keyCount) * kKeyWords;
        if (frameEnd > end)
        {
            position = end;
            break;
        }
        const uint32_t* key = words + position + kFrameHeaderWords;
        for (uint32_t k = 0; k < keyCount; ++k, key += kKeyWords)
        {
            const uint32_t curve = key[0];
            if (curve >= cache.m_CurveCount)
                continue;
            float* entry = cache.m_Keys + size_t(curve) * kKeyWords;
            entry[0] = frameTime;
            std::memcpy(entry + 1, key + 1, 4 * sizeof(float));
        }
        position = uint32_t(frameEnd);
    }
    cache.m_Position = position;
    cache.m_LastTime = time;
}

void SampleClip(const Clip& clip, float time, ClipMemory& memory, ClipOutput& output)
{
    float* out = output.m_Values;
    StreamedClipCache& cache = memory.m_StreamedCache;
    const uint32_t streamed = std::min(clip.m_StreamedClip.curveCount, cache.m_CurveCount);
    if (streamed != 0)
    {
        SeekStreamedClip(clip.m_StreamedClip, cache, time);
        const float* keys = cache.m_Keys;
        uint32_t c = 0;
        for (; c + 4 <= streamed; c += 4, keys += 4 * kKeyWords)
        {
            out[c + 0] = EvaluateKey(keys + 0 * kKeyWords, time);
            out[c + 1] = EvaluateKey(keys + 1 * kKeyWords, time);
            out[c + 2] = EvaluateKey(keys + 2 * kKeyWords, time);
            out[c + 3] = EvaluateKey(keys + 3 * kKeyWords, time);
        }
        for (; c < streamed; ++c, keys += kKeyWords)
            out[c] = EvaluateKey(keys, time);
    }
    out += clip.m_StreamedClip.curveCount;

    const DenseClip& dense = clip.m_DenseClip;
    if (dense.m_CurveCount != 0 && dense.m_FrameCount > 0)
    {
        const float* s0;
        const float* s1;
        float u;
        FindDenseClipFrames(dense, time, s0, s1, u);
        for (uint32_t c = 0; c < dense.m_CurveCount; ++c)
            out[c] = s0[c] + (s1[c] - s0[c]) * u;
    }
    out += dense.m_CurveCount;

    if (memory.m_ConstantCount != 0)
        std::memcpy(out, clip.m_ConstantClip.data.Get(), sizeof(float) * memory.m_ConstantCount);
}

float SampleClipCurve(const Clip& clip, float time, ClipMemory& memory, uint32_t curveIndex)
{
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    if (curveIndex < streamed)
    {
        StreamedClipCache& cache = memory.m_StreamedCache;
        if (curveIndex >= cache.m_CurveCount)
            return 0.0f;
        SeekStreamedClip(clip.m_StreamedClip, cache, time);
        return EvaluateKey(cache.m_Keys + size_t(curveIndex) * kKeyWords, time);
    }
    curveIndex -= streamed;
    const DenseClip& dense = clip.m_DenseClip;
    if (curveIndex < dense.m_CurveCount)
    {
        if (dense.m_FrameCount <= 0)
            return 0.0f;
        const float* s0;
        const float* s1;
        float u;
        FindDenseClipFrames(dense, time, s0, s1, u);
        return s0[curveIndex] + (s1[curveIndex] - s0[curveIndex]) * u;
    }
    curveIndex -= dense.m_CurveCount;
    if (curveIndex < clip.m_ConstantClip.m_DataCount)
        return clip.m_ConstantClip.data[curveIndex];
    return 0.0f;
}

bool CheckClipMuscleConstant(const ClipMuscleConstant& muscleClip, uint32_t bindingCurveCount, std::string& error)
{
    const Clip* clip = muscleClip.m_Clip.Get();
    if (clip == nullptr)
    {
        error = "the muscle clip holds no clip";
        return false;
    }
    const StreamedClip& stream = clip->m_StreamedClip;
    const uint32_t* words = stream.data.Get();
    const uint32_t end = words ? stream.m_DataCount : 0;
    uint32_t position = 0;
    float previous = -std::numeric_limits<float>::infinity();
    uint64_t keysInStream = 0;
    while (position < end)
    {
        if (end - position < kFrameHeaderWords)
        {
            error = "a streamed frame runs past the end of the stream";
            return false;
        }
        const float frameTime = WordAsFloat(words[position]);
        if (!(frameTime >= previous))
        {
            error = "streamed frames are not in ascending time";
            return false;
        }
        previous = frameTime;
        const uint32_t keyCount = words[position + 1];
        const uint64_t frameEnd = uint64_t(position) + kFrameHeaderWords + uint64_t(keyCount) * kKeyWords;
        if (frameEnd > end)
        {
            error = "a streamed frame runs past the end of the stream";
            return false;
        }
        for (uint32_t k = 0; k < keyCount; ++k)
            if (words[position + kFrameHeaderWords + k * kKeyWords] >= stream.curveCount)
            {
                error = "a streamed key names a curve beyond the streamed curves";
                return false;
            }
        keysInStream += keyCount;
        position = uint32_t(frameEnd);
    }
    // Every streamed curve is keyed before it is sampled: a count beyond the stream's keys cannot be played.
    if (stream.curveCount > keysInStream)
    {
        error = "the stream keys fewer curves than it counts";
        return false;
    }

    const DenseClip& dense = clip->m_DenseClip;
    if (dense.m_FrameCount < 0 || uint64_t(uint32_t(dense.m_FrameCount)) * dense.m_CurveCount !=
                                      uint64_t(dense.m_SampleArray.IsNull() ? 0 : dense.m_SampleArraySize))
    {
        error = "the dense samples are not frames times curves";
        return false;
    }
    if (dense.m_CurveCount != 0 && dense.m_FrameCount == 0)
    {
        error = "dense curves without frames";
        return false;
    }
    if (clip->m_ConstantClip.data.IsNull() && clip->m_ConstantClip.m_DataCount != 0)
    {
        error = "constant values are missing";
        return false;
    }

    const uint64_t curveCount =
        uint64_t(stream.curveCount) + dense.m_CurveCount + uint64_t(clip->m_ConstantClip.m_DataCount);
    for (size_t i = 0; i < muscleClip.m_IndexArray.size(); ++i)
    {
        const int32_t index = muscleClip.m_IndexArray[i];
        if (index < -1 || (index >= 0 && uint64_t(index) >= curveCount))
        {
            error = "the index array names a curve the clip does not have";
            return false;
        }
    }
    if (bindingCurveCount > curveCount)
    {
        error = "the bindings cover more curves than the clip has";
        return false;
    }
    return true;
}
} // namespace kinetra
