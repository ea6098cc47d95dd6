#include "Runtime/IMGUI/Gradient.h"

#include <algorithm>
#include <cmath>

namespace
{
float Clamp01(float v)
{
    if (!(v > 0.0f)) // NaN and negatives
        return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

uint8_t ToByte(float v) { return uint8_t(Clamp01(v) * 255.0f + 0.5f); }
uint16_t ToTime16(float t) { return uint16_t(Clamp01(t) * 65535.0f + 0.5f); }

uint32_t Pack(const Gradient::Key32& k)
{
    return uint32_t(k.r) | uint32_t(k.g) << 8 | uint32_t(k.b) << 16 | uint32_t(k.a) << 24;
}

Gradient::Key32 Unpack(uint32_t v)
{
    Gradient::Key32 k;
    k.r = uint8_t(v);
    k.g = uint8_t(v >> 8);
    k.b = uint8_t(v >> 16);
    k.a = uint8_t(v >> 24);
    return k;
}

// The segment of the sorted times that holds t (already clamped to the first and last time): its index i (from 1)
// and the blend factor f (0 to 256). False when no key lies at or after t.
bool FindSegment(const uint16_t* times, int count, uint32_t t, int& segment, uint32_t& f)
{
    for (int i = 1; i < count; ++i)
    {
        if (times[i] < t)
            continue;
        uint32_t d = uint32_t(times[i]) - times[i - 1];
        if (d == 0)
            d = 1;
        f = ((t - times[i - 1]) * 65536u / d) >> 8;
        segment = i;
        return true;
    }
    return false;
}

uint32_t ClampTime(uint32_t t, const uint16_t* times, int count)
{
    return std::min<uint32_t>(std::max<uint32_t>(t, times[0]), times[count - 1]);
}
} // namespace

uint32_t BlendPackedColors(uint32_t a, uint32_t b, uint32_t f)
{
    const uint32_t rb0 = a & 0x00FF00FFu, rb1 = b & 0x00FF00FFu;
    const uint32_t rb = (rb0 + (((rb1 - rb0) * f) >> 8)) & 0x00FF00FFu;
    const uint32_t ga0 = (a >> 8) & 0x00FF00FFu, ga1 = (b >> 8) & 0x00FF00FFu;
    const uint32_t ga = ((ga1 - ga0) * f + (a & 0xFF00FF00u)) & 0xFF00FF00u;
    return rb | ga;
}

void Gradient::SetColorKeys(const ColorKey* colorKeys, int count)
{
    count = std::max(0, std::min(count, int(kMaxKeys)));
    for (int i = 0; i < count; ++i)
    {
        keys[i].r = ToByte(colorKeys[i].r);
        keys[i].g = ToByte(colorKeys[i].g);
        keys[i].b = ToByte(colorKeys[i].b);
        colorTimes[i] = ToTime16(colorKeys[i].time);
    }
    numColorKeys = uint8_t(count);
    if (count >= 2)
    {
        // Insertion sort: only the red, green and blue bytes travel with their time.
        for (int i = 1; i < count; ++i)
        {
            const uint16_t time = colorTimes[i];
            const Key32 key = keys[i];
            int j = i - 1;
            for (; j >= 0 && colorTimes[j] > time; --j)
            {
                colorTimes[j + 1] = colorTimes[j];
                keys[j + 1].r = keys[j].r;
                keys[j + 1].g = keys[j].g;
                keys[j + 1].b = keys[j].b;
            }
            colorTimes[j + 1] = time;
            keys[j + 1].r = key.r;
            keys[j + 1].g = key.g;
            keys[j + 1].b = key.b;
        }
        return;
    }
    numColorKeys = 2;
    keys[1].r = keys[0].r;
    keys[1].g = keys[0].g;
    keys[1].b = keys[0].b;
    colorTimes[0] = 0;
    colorTimes[1] = 65535;
}

void Gradient::SetAlphaKeys(const AlphaKey* alphaKeys, int count)
{
    count = std::max(0, std::min(count, int(kMaxKeys)));
    for (int i = 0; i < count; ++i)
    {
        keys[i].a = ToByte(alphaKeys[i].alpha);
        alphaTimes[i] = ToTime16(alphaKeys[i].time);
    }
    numAlphaKeys = uint8_t(count);
    if (count >= 2)
    {
        for (int i = 1; i < count; ++i)
        {
            const uint16_t time = alphaTimes[i];
            const uint8_t alpha = keys[i].a;
            int j = i - 1;
            for (; j >= 0 && alphaTimes[j] > time; --j)
            {
                alphaTimes[j + 1] = alphaTimes[j];
                keys[j + 1].a = keys[j].a;
            }
            alphaTimes[j + 1] = time;
            keys[j + 1].a = alpha;
        }
        return;
    }
    numAlphaKeys = 2;
    keys[1].a = keys[0].a;
    alphaTimes[0] = 0;
    alphaTimes[1] = 65535;
}

Gradient::Key32 Gradient::Evaluate(float time) const
{
    const uint32_t t = uint32_t(Clamp01(time) * 65535.0f + 0.5f);
    uint32_t result = 0xFFFFFFFFu;
    const int colorCount = std::max(1, std::min<int>(numColorKeys, kMaxKeys));
    const int alphaCount = std::max(1, std::min<int>(numAlphaKeys, kMaxKeys));

    int i = 0;
    uint32_t f = 0;
    if (FindSegment(colorTimes, colorCount, ClampTime(t, colorTimes, colorCount), i, f))
        result = BlendPackedColors(Pack(keys[i - 1]), Pack(keys[i]), f);
    if (FindSegment(alphaTimes, alphaCount, ClampTime(t, alphaTimes, alphaCount), i, f))
    {
        const uint32_t a0 = keys[i - 1].a, a1 = keys[i].a;
        const uint32_t alpha = (a0 + (((a1 - a0) * f) >> 8)) & 0xFF;
        result = (result & 0x00FFFFFFu) | alpha << 24;
    }
    return Unpack(result);
}

void BakeGradient(const Gradient& gradient, BakedGradient& out)
{
    const int colorCount = std::min<int>(gradient.numColorKeys, Gradient::kMaxKeys);
    const int alphaCount = std::min<int>(gradient.numAlphaKeys, Gradient::kMaxKeys);
    uint32_t times[BakedGradient::kMaxEntries];
    int count = 0;
    for (int i = 0; i < colorCount; ++i)
        times[count++] = gradient.colorTimes[i];
    for (int i = 0; i < alphaCount; ++i)
        times[count++] = gradient.alphaTimes[i];
    // A duplicate is replaced by the last entry and the list shortened.
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count;)
        {
            if (times[j] == times[i])
                times[j] = times[--count];
            else
                ++j;
        }
    std::sort(times, times + count);
    for (int j = 0; j < count; ++j)
    {
        out.times[j] = times[j];
        out.colors[j] = gradient.Evaluate(float(times[j] / 65535.0));
        out.reciprocalLengths[j] = 0;
        if (j > 0)
        {
            uint32_t d = times[j] - times[j - 1];
            out.reciprocalLengths[j] = 16777216u / (d == 0 ? 1 : d) + 1;
        }
    }
    out.count = count;
}
