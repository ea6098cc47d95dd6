#pragma once

// Independent reference formulas for the math tests: plain row-major arrays and elementary rotations written out
// by hand, so that expectations do not come from the code under test.

#include <cmath>
#include <ostream>

#include <gtest/gtest.h>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"

namespace mathtest
{
struct Ref3
{
    double m[3][3];
};

inline Ref3 RefMul(const Ref3& a, const Ref3& b)
{
    Ref3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r.m[i][j] += a.m[i][k] * b.m[k][j];
    return r;
}

// Left-handed elementary rotations (Y up, Z forward): +Y turns Z towards X, +X turns Z towards -Y, +Z turns X
// towards Y.
inline Ref3 RefRotX(double a)
{
    return Ref3{{{1, 0, 0}, {0, std::cos(a), -std::sin(a)}, {0, std::sin(a), std::cos(a)}}};
}
inline Ref3 RefRotY(double a)
{
    return Ref3{{{std::cos(a), 0, std::sin(a)}, {0, 1, 0}, {-std::sin(a), 0, std::cos(a)}}};
}
inline Ref3 RefRotZ(double a)
{
    return Ref3{{{std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}}};
}

// Z applied first, then X, then Y.
inline Ref3 RefEuler(double x, double y, double z)
{
    return RefMul(RefRotY(y), RefMul(RefRotX(x), RefRotZ(z)));
}

inline ::testing::AssertionResult Near3x3(const Matrix3x3f& actual, const Ref3& expected, double eps = 1e-5)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (std::fabs(actual.Get(r, c) - expected.m[r][c]) > eps)
                return ::testing::AssertionFailure() << "element (" << r << ", " << c << ") is " << actual.Get(r, c)
                                                     << ", expected " << expected.m[r][c];
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult NearMatrix(const Matrix4x4f& actual, const Matrix4x4f& expected, float eps = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(actual[i] - expected[i]) <= eps))
            return ::testing::AssertionFailure() << "element " << i << " is " << actual[i] << ", expected "
                                                 << expected[i];
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult NearVec(const Vector3f& actual, const Vector3f& expected, float eps = 1e-5f)
{
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(actual[i] - expected[i]) <= eps))
            return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                                 << ") expected (" << expected.x << ", " << expected.y << ", "
                                                 << expected.z << ")";
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult NearQuat(const Quaternionf& actual, const Quaternionf& expected, float eps = 1e-5f)
{
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(actual[i] - expected[i]) <= eps))
            return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", "
                                                 << actual.w << ") expected (" << expected.x << ", " << expected.y
                                                 << ", " << expected.z << ", " << expected.w << ")";
    return ::testing::AssertionSuccess();
}

// Same rotation: q and -q are accepted alike.
inline ::testing::AssertionResult SameRotation(const Quaternionf& actual, const Quaternionf& expected,
                                               float eps = 1e-5f)
{
    if (NearQuat(actual, expected, eps) || NearQuat(actual, -expected, eps))
        return ::testing::AssertionSuccess();
    return NearQuat(actual, expected, eps);
}

// A deterministic, well-conditioned 4x4 matrix (no two equal elements).
inline Matrix4x4f SampleMatrix(float seed)
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m[i] = std::sin(seed + 1.7f * float(i)) * 3.0f + (i % 5 == 0 ? 4.0f : 0.0f);
    return m;
}

// Row-by-column product written out without the code under test.
inline Matrix4x4f NaiveProduct(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
        {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k)
                s += a.m_Data[k * 4 + row] * b.m_Data[col * 4 + k];
            r.m_Data[col * 4 + row] = s;
        }
    return r;
}
} // namespace mathtest
