#include "Runtime/Math/Matrix3x3.h"

#include "Runtime/Math/Matrix4x4.h"

Matrix3x3f::Matrix3x3f(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
                       float m22)
{
    Get(0, 0) = m00;
    Get(0, 1) = m01;
    Get(0, 2) = m02;
    Get(1, 0) = m10;
    Get(1, 1) = m11;
    Get(1, 2) = m12;
    Get(2, 0) = m20;
    Get(2, 1) = m21;
    Get(2, 2) = m22;
}

Matrix3x3f::Matrix3x3f(const Matrix4x4f& m)
{
    FromMatrix4x4(m);
}

void Matrix3x3f::SetColumn(int column, const Vector3f& v)
{
    m_Data[column * 3 + 0] = v.x;
    m_Data[column * 3 + 1] = v.y;
    m_Data[column * 3 + 2] = v.z;
}

Matrix3x3f& Matrix3x3f::SetIdentity()
{
    return SetScale(Vector3f(1.0f, 1.0f, 1.0f));
}

Matrix3x3f& Matrix3x3f::SetZero()
{
    for (float& e : m_Data)
        e = 0.0f;
    return *this;
}

Matrix3x3f& Matrix3x3f::FromMatrix4x4(const Matrix4x4f& m)
{
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            Get(r, c) = m.Get(r, c);
    return *this;
}

Matrix3x3f& Matrix3x3f::SetScale(const Vector3f& s)
{
    SetZero();
    m_Data[0] = s.x;
    m_Data[4] = s.y;
    m_Data[8] = s.z;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetAxes(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    SetColumn(0, x);
    SetColumn(1, y);
    SetColumn(2, z);
    return *this;
}

Matrix3x3f& Matrix3x3f::SetAxesInverse(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    SetAxes(x, y, z);
    return Transpose();
}

Matrix3x3f& Matrix3x3f::SetAxisAngle(const Vector3f& axis, float angle)
{
    float s = std::sin(angle);
    float c = std::cos(angle);
    float t = 1.0f - c;
    float x = axis.x, y = axis.y, z = axis.z;
    Get(0, 0) = t * x * x + c;
    Get(0, 1) = t * x * y - s * z;
    Get(0, 2) = t * x * z + s * y;
    Get(1, 0) = t * x * y + s * z;
    Get(1, 1) = t * y * y + c;
    Get(1, 2) = t * y * z - s * x;
    Get(2, 0) = t * x * z - s * y;
    Get(2, 1) = t * y * z + s * x;
    Get(2, 2) = t * z * z + c;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetFromToRotation(const Vector3f& from, const Vector3f& to)
{
    float e = Dot(from, to);
    if (double(e) > 0.999999)
        return SetIdentity();

    if (double(e) < -0.999999)
    {
        // A half turn about an axis perpendicular to from.
        double yz = double(from.y) * double(from.y) + double(from.z) * double(from.z);
        Vector3f n = Cross(from, yz < 1e-6 ? Vector3f(0.0f, 1.0f, 0.0f) : Vector3f(1.0f, 0.0f, 0.0f));
        n = Normalize(n);
        Vector3f w = Cross(n, from);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                Get(r, c) = w[r] * w[c] - from[r] * from[c] - n[r] * n[c];
        return *this;
    }

    Vector3f v = Cross(from, to);
    float h = (1.0f - e) / Dot(v, v);
    Get(0, 0) = e + h * v.x * v.x;
    Get(0, 1) = h * v.x * v.y - v.z;
    Get(0, 2) = h * v.x * v.z + v.y;
    Get(1, 0) = h * v.x * v.y + v.z;
    Get(1, 1) = e + h * v.y * v.y;
    Get(1, 2) = h * v.y * v.z - v.x;
    Get(2, 0) = h * v.x * v.z - v.y;
    Get(2, 1) = h * v.y * v.z + v.x;
    Get(2, 2) = e + h * v.z * v.z;
    return *this;
}

void MultiplyMatrices3x3(const Matrix3x3f& a, const Matrix3x3f& b, Matrix3x3f& out)
{
    float result[9];
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            result[c * 3 + r] = a.Get(r, 0) * b.Get(0, c) + a.Get(r, 1) * b.Get(1, c) + a.Get(r, 2) * b.Get(2, c);
    for (int i = 0; i < 9; ++i)
        out.m_Data[i] = result[i];
}

Matrix3x3f& Matrix3x3f::MultiplyInPlace(const Matrix3x3f& other)
{
    MultiplyMatrices3x3(*this, other, *this);
    return *this;
}

Matrix3x3f& Matrix3x3f::Scale(const Vector3f& s)
{
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            Get(r, c) *= s[c];
    return *this;
}

Matrix3x3f& Matrix3x3f::Transpose()
{
    float t;
    t = Get(0, 1), Get(0, 1) = Get(1, 0), Get(1, 0) = t;
    t = Get(0, 2), Get(0, 2) = Get(2, 0), Get(2, 0) = t;
    t = Get(1, 2), Get(1, 2) = Get(2, 1), Get(2, 1) = t;
    return *this;
}

bool Matrix3x3f::Invert()
{
    Matrix4x4f wide;
    wide.SetFromMatrix3x3(*this);
    bool success = wide.Invert(wide);
    FromMatrix4x4(wide);
    return success;
}

bool Matrix3x3f::InvertTranspose()
{
    bool success = Invert();
    Transpose();
    return success;
}

float Matrix3x3f::GetDeterminant() const
{
    return Get(0, 0) * (Get(1, 1) * Get(2, 2) - Get(1, 2) * Get(2, 1)) -
           Get(0, 1) * (Get(1, 0) * Get(2, 2) - Get(1, 2) * Get(2, 0)) +
           Get(0, 2) * (Get(1, 0) * Get(2, 1) - Get(1, 1) * Get(2, 0));
}

Matrix3x3f Matrix3x3f::Identity()
{
    Matrix3x3f m;
    m.SetIdentity();
    return m;
}

bool CompareApproximately(const Matrix3x3f& a, const Matrix3x3f& b, float epsilon)
{
    for (int i = 0; i < 9; ++i)
        if (!(Abs(a.m_Data[i] - b.m_Data[i]) < epsilon))
            return false;
    return true;
}

namespace
{
// Brings an angle computed by atan2, asin or a pole constant into [-0.0001, 2pi - 0.0001].
float WrapEulerAngle(float a)
{
    if (a < -0.0001f)
        a += 6.2831855f;
    else if (a > 6.2830853f)
        a -= 6.2831855f;
    return a;
}
} // namespace

bool MatrixToEuler(const Matrix3x3f& m, Vector3f& outEuler)
{
    float s = m.Get(1, 2);
    bool result;
    if (s > -0.999f && s < 0.999f)
    {
        outEuler.x = std::asin(-s);
        outEuler.y = std::atan2(m.Get(0, 2), m.Get(2, 2));
        outEuler.z = std::atan2(m.Get(1, 0), m.Get(1, 1));
        result = true;
    }
    else if (s <= -0.999f)
    {
        outEuler.x = kPI * 0.5f;
        outEuler.y = std::atan2(m.Get(0, 1), m.Get(0, 0));
        outEuler.z = 0.0f;
        result = false;
    }
    else
    {
        outEuler.x = 4.712389f;
        outEuler.y = std::atan2(-m.Get(0, 1), m.Get(0, 0));
        outEuler.z = 0.0f;
        result = false;
    }
    outEuler.x = WrapEulerAngle(outEuler.x);
    outEuler.y = WrapEulerAngle(outEuler.y);
    outEuler.z = WrapEulerAngle(outEuler.z);
    return result;
}

void EulerToMatrix(const Vector3f& euler, Matrix3x3f& out)
{
    float cx = std::cos(euler.x), sx = std::sin(euler.x);
    float cy = std::cos(euler.y), sy = std::sin(euler.y);
    float cz = std::cos(euler.z), sz = std::sin(euler.z);
    // Ry x Rx x Rz.
    out.Get(0, 0) = cy * cz + sx * sy * sz;
    out.Get(0, 1) = cz * sx * sy - cy * sz;
    out.Get(0, 2) = cx * sy;
    out.Get(1, 0) = cx * sz;
    out.Get(1, 1) = cx * cz;
    out.Get(1, 2) = -sx;
    out.Get(2, 0) = cy * sx * sz - cz * sy;
    out.Get(2, 1) = cy * cz * sx + sy * sz;
    out.Get(2, 2) = cx * cy;
}

bool LookRotationToMatrix(const Vector3f& forward, const Vector3f& up, Matrix3x3f& out)
{
    float forwardMag = Magnitude(forward);
    if (forwardMag < kEpsilon)
    {
        out.SetIdentity();
        return false;
    }
    Vector3f z = forward / forwardMag;

    Vector3f x = Cross(up, z);
    float xMag = Magnitude(x);
    if (xMag < kEpsilon)
    {
        out.SetIdentity();
        return false;
    }
    x /= xMag;

    Vector3f y = Cross(z, x);
    if (!(Abs(SqrMagnitude(y) - 1.0f) < 1e-6f))
        return false;

    out.SetAxes(x, y, z);
    return true;
}
