#pragma once
// The engine's random numbers: xorshift-128 on four 32-bit words, one global instance shared by every caller on
// the main thread.

#include <cstdint>

class RandomGenerator
{
public:
    explicit RandomGenerator(uint32_t seed = 0) { SetSeed(seed); }

    void SetSeed(uint32_t seed)
    {
        x = seed;
        y = x * 1812433253u + 1u;
        z = y * 1812433253u + 1u;
        w = z * 1812433253u + 1u;
    }

    void Set(uint32_t inX, uint32_t inY, uint32_t inZ, uint32_t inW)
    {
        x = inX;
        y = inY;
        z = inZ;
        w = inW;
    }

    // One step; the new w.
    uint32_t Get()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }

    // One step scaled into [0, 1], both ends included: the low 23 bits times one unit in the last place above
    // 2^-23, so that 2^23 - 1 gives exactly 1.
    float GetFloat() { return float(Get() & 0x007FFFFFu) * 0x1.000002p-23f; }

    // min * t + max * (1 - t) for one float step t, so max comes back for t = 0.
    float Range(float min, float max)
    {
        const float t = GetFloat();
        return min * t + max * (1.0f - t);
    }

    // [min, max) when min < max; min without a step when they are equal; (max, min] when min > max.
    int32_t Range(int32_t min, int32_t max)
    {
        if (min < max)
            return int32_t(uint32_t(min) + Get() % (uint32_t(max) - uint32_t(min)));
        if (min > max)
            return int32_t(uint32_t(min) - Get() % (uint32_t(min) - uint32_t(max)));
        return min;
    }

    uint32_t x, y, z, w;
};

// The global generator, seeded from the calendar time at start-up.
RandomGenerator& GetScriptingRandom();
