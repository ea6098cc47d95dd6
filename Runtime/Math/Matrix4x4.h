#pragma once

#include <type_traits>

#include <cstddef>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/TransformScaleKind.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class Matrix3x3f;

// 4x4 float matrix, column-major: element (row r, column c) is m_Data[4 * c + r]. Points and directions are column
// vectors multiplied on the right (M * v). An affine matrix has its translation in elements 12, 13, 14, zeros in
// elements 3, 7, 11 and 1 in element 15. The default constructor leaves the elements uninitialised.
class Matrix4x4f
{
public:
    float m_Data[16];

    Matrix4x4f() = default;
    explicit Matrix4x4f(const float data[16]);
    explicit Matrix4x4f(const Matrix3x3f& m);

    float& Get(int row, int column) { return m_Data[row + column * 4]; }
    const float& Get(int row, int column) const { return m_Data[row + column * 4]; }
    float& operator[](int index) { return m_Data[index]; }
    const float& operator[](int index) const { return m_Data[index]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Vector4f GetColumn(int column) const
    {
        const float* c = &m_Data[column * 4];
        return Vector4f(c[0], c[1], c[2], c[3]);
    }
    Vector4f GetRow(int row) const { return Vector4f(Get(row, 0), Get(row, 1), Get(row, 2), Get(row, 3)); }
    void SetColumn(int column, const Vector4f& v);
    void SetRow(int row, const Vector4f& v);

    Vector3f GetAxisX() const { return Vector3f(m_Data[0], m_Data[1], m_Data[2]); }
    Vector3f GetAxisY() const { return Vector3f(m_Data[4], m_Data[5], m_Data[6]); }
    Vector3f GetAxisZ() const { return Vector3f(m_Data[8], m_Data[9], m_Data[10]); }
    Vector3f GetPosition() const { return Vector3f(m_Data[12], m_Data[13], m_Data[14]); }
    void SetPosition(const Vector3f& p)
    {
        m_Data[12] = p.x;
        m_Data[13] = p.y;
        m_Data[14] = p.z;
    }

    Matrix4x4f& SetIdentity();
    Matrix4x4f& SetZero();
    // Identity with translation t.
    Matrix4x4f& SetTranslate(const Vector3f& t);
    // Diagonal s.x, s.y, s.z, 1.
    Matrix4x4f& SetScale(const Vector3f& s);
    // Rotation matrix of q in the upper 3x3, translation t.
    Matrix4x4f& SetTR(const Vector3f& t, const Quaternionf& q);
    // As SetTR, with column c of the rotation multiplied by component c of s.
    Matrix4x4f& SetTRS(const Vector3f& t, const Quaternionf& q, const Vector3f& s);
    // The inverse of SetTR(t, q): the transposed rotation and the translation -R^T t.
    Matrix4x4f& SetTRInverse(const Vector3f& t, const Quaternionf& q);
    // Columns x, y, z and translation p.
    Matrix4x4f& SetPositionAndOrthoNormalBasis(const Vector3f& p, const Vector3f& x, const Vector3f& y,
                                               const Vector3f& z);
    // Rows 0..2 of the upper 3x3 are x, y, z; no translation.
    Matrix4x4f& SetOrthoNormalBasisInverse(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    // Upper 3x3 from m, the rest identity.
    Matrix4x4f& SetFromMatrix3x3(const Matrix3x3f& m);

    // Projection with a vertical field of view in degrees; the view looks down -Z of the camera space and depth
    // maps to -1..1.
    Matrix4x4f& SetPerspective(float fovy, float aspect, float zNear, float zFar);
    // As SetPerspective with elements 0 and 5 both the given cotangent of the half angle.
    Matrix4x4f& SetPerspectiveCotan(float cotangent, float zNear, float zFar);
    Matrix4x4f& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);

    // this = this x other; other may be this matrix.
    Matrix4x4f& MultiplyInPlace(const Matrix4x4f& other);
    Matrix4x4f& operator*=(const Matrix4x4f& other) { return MultiplyInPlace(other); }
    // this = this x scale(s): columns 0..2 multiplied by s.x, s.y, s.z.
    Matrix4x4f& Scale(const Vector3f& s);
    // this = this x translation(t).
    Matrix4x4f& Translate(const Vector3f& t);
    Matrix4x4f& Transpose();

    // Full inverse by Gauss-Jordan elimination with partial pivoting. A zero pivot gives false and an all-zero out.
    // out may be this matrix.
    bool Invert(Matrix4x4f& out) const;
    // Inverse of an affine matrix. A 3x3 determinant whose square is below 1e-25 gives false and an all-zero out.
    // out may be this matrix.
    bool InvertAffine(Matrix4x4f& out) const;
    // Determinant of the full 4x4, computed in double precision.
    double GetDeterminant() const;

    // Upper 3x4 applied to (v, 1); no perspective divide.
    Vector3f MultiplyPoint3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z + m_Data[12],
                        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z + m_Data[13],
                        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z + m_Data[14]);
    }
    // Upper 3x3 applied to v.
    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z,
                        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z,
                        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z);
    }
    // Full 4x4 applied to (v, 1), divided by the resulting w; false (and out zero) when w is 0.
    bool PerspectiveMultiplyPoint3(const Vector3f& v, Vector3f& out) const;
    Vector4f MultiplyVector4(const Vector4f& v) const;

    static Matrix4x4f Identity();
};

// Stored, serialized and handed to managed code as 16 packed floats.
static_assert(sizeof(Matrix4x4f) == 16 * sizeof(float) && std::is_standard_layout<Matrix4x4f>::value &&
                  std::is_trivially_copyable<Matrix4x4f>::value,
              "Matrix4x4f must stay 16 packed floats");

// out = a x b. All of a and b are read before out is written, so out may be a or b.
void MultiplyMatrices4x4f(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);

// out = a x b for affine a and b: the upper three rows are computed, row 3 becomes (0, 0, 0, 1). out may be a or b.
void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);

inline Matrix4x4f operator*(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    MultiplyMatrices4x4f(a, b, out);
    return out;
}

// The free form of Matrix4x4f::Invert.
inline bool InvertMatrix4x4(const Matrix4x4f& in, Matrix4x4f& out)
{
    return in.Invert(out);
}

// True when all 16 elements differ by less than epsilon.
bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon = kEpsilon);

// Scale kind of the upper 3x3 from the lengths of its columns: kScaleNone when all lie within epsilon of 1,
// kScaleUniform (outUniformScale = the smallest length) when they agree within a factor of 1 + epsilon, else
// kScaleNonUniform. outUniformScale is 1 unless the kind is uniform.
TransformScaleKind ComputeTransformType(const Matrix4x4f& m, float& outUniformScale, float epsilon);

// out[i] = upper 3x4 of m applied to (in[i], 1); no perspective divide. in and out may be the same array.
void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count);
// out[i] = upper 3x3 of m times in[i]. in and out may be the same array.
void TransformVectors3x3(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count);
// The same over vertex streams: element i is read at in + i * inStride and written at out + i * outStride (bytes).
void TransformPoints3x4(const Matrix4x4f& m, const void* in, std::size_t inStride, void* out, std::size_t outStride,
                        int count);
void TransformVectors3x3(const Matrix4x4f& m, const void* in, std::size_t inStride, void* out, std::size_t outStride,
                         int count);
