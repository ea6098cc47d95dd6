#include "Runtime/Animation/Kinetra/ClipBuilding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace kinetra
{
namespace
{
uint32_t BitsOf(float value)
{
    uint32_t word;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

template<class T>
void SetBlob(OffsetPtr<T>& pointer, uint32_t& count, const std::vector<T>& values, memory::Allocator& allocator)
{
    T* array = allocator.ConstructArray<T>(values.size());
    if (array != nullptr)
        std::memcpy(array, values.data(), sizeof(T) * values.size());
    pointer.Set(array);
    count = array ? uint32_t(values.size()) : 0;
}
} // namespace

void HermiteSegmentCoefficients(const ClipBuildKey& from, const ClipBuildKey& to, float coefficients[4])
{
    const float d = to.time - from.time;
    if (!(d > 0.0f) || !std::isfinite(from.outSlope) || !std::isfinite(to.inSlope))
    {
        // A stepped or empty segment holds the first key's value.
        coefficients[0] = coefficients[1] = coefficients[2] = 0.0f;
        coefficients[3] = from.value;
        return;
    }
    const float p0 = from.value, p1 = to.value, m0 = from.outSlope * d, m1 = to.inSlope * d;
    const float A = 2 * p0 + m0 - 2 * p1 + m1;
    const float B = -3 * p0 - 2 * m0 + 3 * p1 - m1;
    coefficients[0] = A / (d * d * d);
    coefficients[1] = B / (d * d);
    coefficients[2] = m0 / d;
    coefficients[3] = p0;
}

float EvaluateClipBuildCurve(const ClipBuildCurve& curve, float time)
{
    if (curve.empty())
        return 0.0f;
    if (time <= curve.front().time)
        return curve.front().value;
    if (time >= curve.back().time)
        return curve.back().value;
    size_t hi = size_t(std::upper_bound(curve.begin(), curve.end(), time,
                                        [](float t, const ClipBuildKey& key) { return t < key.time; }) -
                       curve.begin());
    const ClipBuildKey& a = curve[hi - 1];
    const ClipBuildKey& b = curve[hi];
    float c[4];
    HermiteSegmentCoefficients(a, b, c);
    const float x = time - a.time;
    return ((c[0] * x + c[1]) * x + c[2]) * x + c[3];
}

std::vector<uint32_t> BuildStreamedClipData(const std::vector<ClipBuildCurve>& curves)
{
    std::vector<float> times;
    for (const ClipBuildCurve& curve : curves)
        for (const ClipBuildKey& key : curve)
            times.push_back(key.time);
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());

    std::vector<size_t> next(curves.size(), 0);
    std::vector<uint32_t> words;
    for (size_t f = 0; f < times.size(); ++f)
    {
        const float time = times[f];
        words.push_back(BitsOf(time));
        const size_t countSlot = words.size();
        words.push_back(0);
        uint32_t keys = 0;
        for (size_t c = 0; c < curves.size(); ++c)
        {
            const ClipBuildCurve& curve = curves[c];
            size_t& k = next[c];
            if (k >= curve.size() || curve[k].time != time)
            {
                // A curve whose first key comes later starts at the first frame with its first value.
                if (f == 0 && !curve.empty())
                {
                    words.push_back(uint32_t(c));
                    for (float value : {0.0f, 0.0f, 0.0f, curve.front().value})
                        words.push_back(BitsOf(value));
                    ++keys;
                }
                continue;
            }
            float coefficients[4] = {0, 0, 0, curve[k].value};
            if (k + 1 < curve.size())
                HermiteSegmentCoefficients(curve[k], curve[k + 1], coefficients);
            words.push_back(uint32_t(c));
            for (float value : coefficients)
                words.push_back(BitsOf(value));
            ++keys;
            ++k;
        }
        words[countSlot] = keys;
    }
    // Nothing is sampled after +infinity: the reader always stops before this frame.
    words.push_back(BitsOf(std::numeric_limits<float>::infinity()));
    words.push_back(0);
    return words;
}

void BuildClipStores(Clip& clip, const std::vector<ClipBuildCurve>& streamed, const std::vector<ClipBuildCurve>& dense,
                     float sampleRate, float begin, float end, const std::vector<float>& constants,
                     memory::Allocator& allocator)
{
    const std::vector<uint32_t> words = streamed.empty() ? std::vector<uint32_t>() : BuildStreamedClipData(streamed);
    SetBlob(clip.m_StreamedClip.data, clip.m_StreamedClip.m_DataCount, words, allocator);
    clip.m_StreamedClip.curveCount = uint32_t(streamed.size());

    DenseClip& denseClip = clip.m_DenseClip;
    denseClip.m_CurveCount = uint32_t(dense.size());
    denseClip.m_SampleRate = sampleRate;
    denseClip.m_BeginTime = begin;
    std::vector<float> samples;
    int32_t frames = 0;
    if (!dense.empty() && sampleRate > 0.0f)
    {
        frames = int32_t(std::floor((end - begin) * sampleRate + 0.5f)) + 1;
        for (int32_t f = 0; f < frames; ++f)
            for (const ClipBuildCurve& curve : dense)
                samples.push_back(EvaluateClipBuildCurve(curve, begin + float(f) / sampleRate));
    }
    denseClip.m_FrameCount = frames;
    if (frames == 0)
        denseClip.m_CurveCount = 0;
    SetBlob(denseClip.m_SampleArray, denseClip.m_SampleArraySize, samples, allocator);
    SetBlob(clip.m_ConstantClip.data, clip.m_ConstantClip.m_DataCount, constants, allocator);
}
} // namespace kinetra
