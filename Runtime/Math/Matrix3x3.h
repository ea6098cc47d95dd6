#pragma once

#include <type_traits>

#include "Runtime/Math/Vector3.h"

class Matrix4x4f;

// 3x3 float matrix, column-major: element (row r, column c) is m_Data[3 * c + r]. Vectors are columns multiplied
// on the right. A rotation matrix holds the rotated X, Y and Z axes as its columns 0, 1 and 2.
// The default constructor leaves the elements uninitialised.
class Matrix3x3f
{
public:
    float m_Data[9];

    Matrix3x3f() = default;
    // Elements given row by row.
    Matrix3x3f(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22);
    explicit Matrix3x3f(const Matrix4x4f& m);

    float& Get(int row, int column) { return m_Data[row + column * 3]; }
    const float& Get(int row, int column) const { return m_Data[row + column * 3]; }
    float& operator[](int index) { return m_Data[index]; }
    const float& operator[](int index) const { return m_Data[index]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Vector3f GetColumn(int column) const { return Vector3f(&m_Data[column * 3]); }
    Vector3f GetRow(int row) const { return Vector3f(Get(row, 0), Get(row, 1), Get(row, 2)); }
    void SetColumn(int column, const Vector3f& v);

    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetZero();
    // The upper-left 3x3 of m.
    Matrix3x3f& FromMatrix4x4(const Matrix4x4f& m);
    // Diagonal s.
    Matrix3x3f& SetScale(const Vector3f& s);
    // Columns 0..2 are x, y, z.
    Matrix3x3f& SetAxes(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    // Rows 0..2 are x, y, z: the inverse of SetAxes for an orthonormal basis.
    Matrix3x3f& SetAxesInverse(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    // Rotation by angle radians about a unit axis.
    Matrix3x3f& SetAxisAngle(const Vector3f& axis, float angle);
    // Rotation taking the unit vector from to the unit vector to.
    Matrix3x3f& SetFromToRotation(const Vector3f& from, const Vector3f& to);

    // this = this x other.
    Matrix3x3f& MultiplyInPlace(const Matrix3x3f& other);
    Matrix3x3f& operator*=(const Matrix3x3f& other) { return MultiplyInPlace(other); }
    // this = this x diag(s): columns multiplied by s.x, s.y, s.z.
    Matrix3x3f& Scale(const Vector3f& s);

    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
                        m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
                        m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z);
    }
    Vector3f MultiplyPoint3(const Vector3f& v) const { return MultiplyVector3(v); }

    Matrix3x3f& Transpose();
    // Inverse through the full 4x4 inverse of the matrix widened with the identity. On failure the matrix becomes
    // zero and the result is false.
    bool Invert();
    // Invert, then transpose; answers the success of the inverse.
    bool InvertTranspose();
    float GetDeterminant() const;

    static Matrix3x3f Identity();
};

// Stored, serialized and handed to managed code as 9 packed floats.
static_assert(sizeof(Matrix3x3f) == 9 * sizeof(float) && std::is_standard_layout<Matrix3x3f>::value &&
                  std::is_trivially_copyable<Matrix3x3f>::value,
              "Matrix3x3f must stay 9 packed floats");

inline Vector3f operator*(const Matrix3x3f& m, const Vector3f& v)
{
    return m.MultiplyVector3(v);
}

// out = a x b; out may be a or b.
void MultiplyMatrices3x3(const Matrix3x3f& a, const Matrix3x3f& b, Matrix3x3f& out);

inline Matrix3x3f operator*(const Matrix3x3f& a, const Matrix3x3f& b)
{
    Matrix3x3f out;
    MultiplyMatrices3x3(a, b, out);
    return out;
}

bool CompareApproximately(const Matrix3x3f& a, const Matrix3x3f& b, float epsilon = kEpsilon);

// Euler angles (radians, Z then X then Y) of a rotation matrix, each in [-0.0001, 2pi - 0.0001]. False when the
// pitch is at a pole: the yaw then absorbs the roll and z is 0.
bool MatrixToEuler(const Matrix3x3f& m, Vector3f& outEuler);
// The rotation matrix of the Euler angles (radians): Ry x Rx x Rz.
void EulerToMatrix(const Vector3f& euler, Matrix3x3f& out);

// Rotation whose Z axis is forward and whose Y axis lies in the plane of forward and up. A forward or right vector
// shorter than 1e-5 gives the identity and false; a basis that fails the orthonormality test gives false and leaves
// out untouched.
bool LookRotationToMatrix(const Vector3f& forward, const Vector3f& up, Matrix3x3f& out);
