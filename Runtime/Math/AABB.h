#pragma once

#include "Runtime/Math/Vector3.h"

// Axis-aligned box as centre and extent (half size).
struct AABB
{
    Vector3f m_Center;
    Vector3f m_Extent;

    AABB() = default;
    AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}

    Vector3f GetMin() const { return m_Center - m_Extent; }
    Vector3f GetMax() const { return m_Center + m_Extent; }

    void SetMinMax(const Vector3f& minPoint, const Vector3f& maxPoint)
    {
        m_Extent = (maxPoint - minPoint) * 0.5f;
        m_Center = minPoint + m_Extent;
    }

    // Grows the box to hold the point; an axis changes only when the point is strictly outside on it.
    void Encapsulate(const Vector3f& p)
    {
        Vector3f lo = GetMin();
        Vector3f hi = GetMax();
        for (int i = 0; i < 3; ++i)
        {
            if (p[i] < lo[i])
                lo[i] = p[i];
            if (p[i] > hi[i])
                hi[i] = p[i];
        }
        SetMinMax(lo, hi);
    }

    bool operator==(const AABB& b) const { return m_Center == b.m_Center && m_Extent == b.m_Extent; }
    bool operator!=(const AABB& b) const { return !(*this == b); }
};

// Axis-aligned box as minimum and maximum; the empty box has minimum +infinity and maximum -infinity.
struct MinMaxAABB
{
    Vector3f m_Min = Vector3f::infinityVec;
    Vector3f m_Max = -Vector3f::infinityVec;

    MinMaxAABB() = default;
    MinMaxAABB(const Vector3f& minPoint, const Vector3f& maxPoint) : m_Min(minPoint), m_Max(maxPoint) {}
    explicit MinMaxAABB(const AABB& box) : m_Min(box.GetMin()), m_Max(box.GetMax()) {}

    bool IsValid() const { return !(m_Min == Vector3f::infinityVec || m_Max == -Vector3f::infinityVec); }

    void Encapsulate(const Vector3f& p)
    {
        m_Min = Min(m_Min, p);
        m_Max = Max(m_Max, p);
    }

    AABB ToAABB() const
    {
        AABB box;
        box.SetMinMax(m_Min, m_Max);
        return box;
    }
};
