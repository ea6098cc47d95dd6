#pragma once

// Scalar helpers and constants shared by the vector, quaternion and matrix types.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

const float kPI = 3.14159265358979323846f;
const float kTwoPI = 6.2831855f;
const float kHalfPI = kPI * 0.5f;
const float kEpsilon = 0.00001f;
const float kInfinity = std::numeric_limits<float>::infinity();

inline float Deg2Rad(float degrees)
{
    return degrees * (kPI / 180.0f);
}

inline float Rad2Deg(float radians)
{
    return radians * (180.0f / kPI);
}

inline float Abs(float v)
{
    return std::fabs(v);
}

inline float Sqrt(float v)
{
    return std::sqrt(v);
}

inline bool CompareApproximately(float a, float b, float epsilon = kEpsilon)
{
    return std::fabs(a - b) < epsilon;
}

inline float Lerp(float from, float to, float t)
{
    return from + (to - from) * t;
}

inline float clamp(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

inline int clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

inline float clamp01(float v)
{
    return clamp(v, 0.0f, 1.0f);
}

inline float Sign(float v)
{
    return v < 0.0f ? -1.0f : 1.0f;
}

// True for every value whose exponent bits are not all ones (neither infinity nor NaN).
inline bool IsFinite(float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof(bits));
    return (bits & 0x7f800000u) != 0x7f800000u;
}

inline bool IsNAN(float v)
{
    return v != v;
}

inline std::uint32_t FloatBits(float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof(bits));
    return bits;
}
