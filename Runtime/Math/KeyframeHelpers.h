#pragma once

// Helpers that the keyframed curves share.
//
// Stepped segments. A component of the segment between two keys is stepped when the left key's
// out slope or the right key's in slope of that component is +infinity: the segment then holds the left key's value.
//
// Key is any keyframe type with the members value, inSlope and outSlope (float, Vector3f or Quaternionf). Cubic
// coefficients are passed as an array of four values: cubic, quadratic, linear, constant. Every helper answers
// whether any component was stepped and leaves the non-stepped components as they were.

#include <cstddef>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

inline bool IsSteppedComponent(float leftOutSlope, float rightInSlope)
{
    return leftOutSlope == kInfinity || rightInSlope == kInfinity;
}

// float segments: the value is the left value and the derivative +infinity.
template <class Key>
bool HandleSteppedCurve(const Key& lhs, const Key& rhs, float& value)
{
    if (!IsSteppedComponent(lhs.outSlope, rhs.inSlope))
        return false;
    value = lhs.value;
    return true;
}

template <class Key>
bool HandleSteppedTangent(const Key& lhs, const Key& rhs, float& tangent)
{
    if (!IsSteppedComponent(lhs.outSlope, rhs.inSlope))
        return false;
    tangent = kInfinity;
    return true;
}

template <class Key>
bool HandleSteppedCoefficients(const Key& lhs, const Key& rhs, float coefficients[4])
{
    if (!IsSteppedComponent(lhs.outSlope, rhs.inSlope))
        return false;
    coefficients[0] = coefficients[1] = coefficients[2] = 0.0f;
    coefficients[3] = lhs.value;
    return true;
}

// Vector segments: each stepped component on its own.
template <class Key>
bool HandleSteppedCurve(const Key& lhs, const Key& rhs, Vector3f& value)
{
    bool stepped = false;
    for (int i = 0; i < 3; ++i)
    {
        if (IsSteppedComponent(lhs.outSlope[i], rhs.inSlope[i]))
        {
            value[i] = lhs.value[i];
            stepped = true;
        }
    }
    return stepped;
}

template <class Key>
bool HandleSteppedTangent(const Key& lhs, const Key& rhs, Vector3f& tangent)
{
    bool stepped = false;
    for (int i = 0; i < 3; ++i)
    {
        if (IsSteppedComponent(lhs.outSlope[i], rhs.inSlope[i]))
        {
            tangent[i] = kInfinity;
            stepped = true;
        }
    }
    return stepped;
}

template <class Key>
bool HandleSteppedCoefficients(const Key& lhs, const Key& rhs, Vector3f coefficients[4])
{
    bool stepped = false;
    for (int i = 0; i < 3; ++i)
    {
        if (IsSteppedComponent(lhs.outSlope[i], rhs.inSlope[i]))
        {
            coefficients[0][i] = coefficients[1][i] = coefficients[2][i] = 0.0f;
            coefficients[3][i] = lhs.value[i];
            stepped = true;
        }
    }
    return stepped;
}

// Quaternion segments: one stepped component holds the whole rotation at the left value (the four components of a
// rotation cannot be interpolated independently); the derivative is +infinity in the stepped components only.
template <class Key>
bool IsSteppedQuaternionSegment(const Key& lhs, const Key& rhs)
{
    for (int i = 0; i < 4; ++i)
        if (IsSteppedComponent(lhs.outSlope[i], rhs.inSlope[i]))
            return true;
    return false;
}

template <class Key>
bool HandleSteppedCurve(const Key& lhs, const Key& rhs, Quaternionf& value)
{
    if (!IsSteppedQuaternionSegment(lhs, rhs))
        return false;
    value = lhs.value;
    return true;
}

template <class Key>
bool HandleSteppedTangent(const Key& lhs, const Key& rhs, Quaternionf& tangent)
{
    bool stepped = false;
    for (int i = 0; i < 4; ++i)
    {
        if (IsSteppedComponent(lhs.outSlope[i], rhs.inSlope[i]))
        {
            tangent[i] = kInfinity;
            stepped = true;
        }
    }
    return stepped;
}

template <class Key>
bool HandleSteppedCoefficients(const Key& lhs, const Key& rhs, Quaternionf coefficients[4])
{
    if (!IsSteppedQuaternionSegment(lhs, rhs))
        return false;
    coefficients[0] = coefficients[1] = coefficients[2] = Quaternionf(0.0f, 0.0f, 0.0f, 0.0f);
    coefficients[3] = lhs.value;
    return true;
}

// Stretches a curve in time: every key's time is multiplied by factor and its slopes are divided by it. The curve
// that owns the keys invalidates its evaluation caches afterwards.
template <class Key>
void ScaleKeyframeTimes(Key* keys, std::size_t count, float factor)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        keys[i].time *= factor;
        keys[i].inSlope = keys[i].inSlope / factor;
        keys[i].outSlope = keys[i].outSlope / factor;
    }
}
