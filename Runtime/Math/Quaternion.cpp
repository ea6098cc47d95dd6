#include "Runtime/Math/Quaternion.h"

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"

Quaternionf EulerToQuaternion(const Vector3f& euler)
{
    float hx = euler.x * 0.5f, hy = euler.y * 0.5f, hz = euler.z * 0.5f;
    Quaternionf qx(std::sin(hx), 0.0f, 0.0f, std::cos(hx));
    Quaternionf qy(0.0f, std::sin(hy), 0.0f, std::cos(hy));
    Quaternionf qz(0.0f, 0.0f, std::sin(hz), std::cos(hz));
    return qy * qx * qz;
}

bool QuaternionToEuler(const Quaternionf& q, Vector3f& outEuler)
{
    Matrix3x3f m;
    QuaternionToMatrix(q, m);
    return MatrixToEuler(m, outEuler);
}

Vector3f QuaternionToEuler(const Quaternionf& q)
{
    Vector3f euler;
    QuaternionToEuler(q, euler);
    return euler;
}

namespace
{
// The rotation matrix of a unit quaternion, written into a column-major array with the given column stride.
void WriteRotation(const Quaternionf& q, float* m, int stride)
{
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;

    m[0 * stride + 0] = 1.0f - (yy + zz);
    m[0 * stride + 1] = xy + wz;
    m[0 * stride + 2] = xz - wy;

    m[1 * stride + 0] = xy - wz;
    m[1 * stride + 1] = 1.0f - (xx + zz);
    m[1 * stride + 2] = yz + wx;

    m[2 * stride + 0] = xz + wy;
    m[2 * stride + 1] = yz - wx;
    m[2 * stride + 2] = 1.0f - (xx + yy);
}

// Element (row, column) of a column-major rotation held with the given column stride.
struct RotationView
{
    const float* data;
    int stride;
    float operator()(int row, int column) const { return data[column * stride + row]; }
};

Quaternionf RotationToQuaternion(const RotationView& m)
{
    Quaternionf q;
    float trace = m(0, 0) + m(1, 1) + m(2, 2);
    if (trace > 0.0f)
    {
        float s = Sqrt(trace + 1.0f);
        q.w = s * 0.5f;
        float f = 0.5f / s;
        q.x = (m(2, 1) - m(1, 2)) * f;
        q.y = (m(0, 2) - m(2, 0)) * f;
        q.z = (m(1, 0) - m(0, 1)) * f;
    }
    else
    {
        static const int kNext[3] = {1, 2, 0};
        int i = 0;
        if (m(1, 1) > m(0, 0))
            i = 1;
        if (m(2, 2) > m(i, i))
            i = 2;
        int j = kNext[i];
        int k = kNext[j];

        float s = Sqrt(m(i, i) - m(j, j) - m(k, k) + 1.0f);
        q[i] = s * 0.5f;
        float f = 0.5f / s;
        q.w = (m(k, j) - m(j, k)) * f;
        q[j] = (m(j, i) + m(i, j)) * f;
        q[k] = (m(k, i) + m(i, k)) * f;
    }
    return Normalize(q);
}
} // namespace

void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& m)
{
    WriteRotation(q, m.m_Data, 3);
}

void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& m)
{
    WriteRotation(q, m.m_Data, 4);
    m.m_Data[3] = m.m_Data[7] = m.m_Data[11] = 0.0f;
    m.m_Data[12] = m.m_Data[13] = m.m_Data[14] = 0.0f;
    m.m_Data[15] = 1.0f;
}

Quaternionf MatrixToQuaternion(const Matrix3x3f& m)
{
    return RotationToQuaternion(RotationView{m.m_Data, 3});
}

Quaternionf MatrixToQuaternion(const Matrix4x4f& m)
{
    return RotationToQuaternion(RotationView{m.m_Data, 4});
}

Quaternionf Slerp(const Quaternionf& q1, const Quaternionf& q2, float t)
{
    float d = Dot(q1, q2);
    Quaternionf target = q2;
    if (d < 0.0f)
    {
        target = -q2;
        d = -d;
    }

    if (d < 0.95f)
    {
        float angle = std::acos(d);
        float sinAngle = std::sin(angle);
        return (q1 * std::sin((1.0f - t) * angle) + target * std::sin(t * angle)) / sinAngle;
    }

    // Close rotations: normalised linear interpolation avoids dividing by a vanishing sine.
    return Normalize(q1 + (target - q1) * t);
}

bool LookRotationToQuaternion(const Vector3f& forward, const Vector3f& up, Quaternionf& out)
{
    Matrix3x3f m;
    if (!LookRotationToMatrix(forward, up, m))
        return false;
    out = MatrixToQuaternion(m);
    return true;
}

Quaternionf FromToQuaternion(const Vector3f& from, const Vector3f& to)
{
    float fromMag = Magnitude(from);
    float toMag = Magnitude(to);
    if (fromMag < kEpsilon || toMag < kEpsilon)
        return Quaternionf::identity();

    Matrix3x3f m;
    m.SetFromToRotation(from / fromMag, to / toMag);
    return MatrixToQuaternion(m);
}
