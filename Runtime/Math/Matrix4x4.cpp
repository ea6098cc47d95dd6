#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/MatrixKernels.h"

#include <cstring>

#include "Runtime/Math/Matrix3x3.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

Matrix4x4f::Matrix4x4f(const float data[16])
{
    std::memcpy(m_Data, data, sizeof(m_Data));
}

Matrix4x4f::Matrix4x4f(const Matrix3x3f& m)
{
    SetFromMatrix3x3(m);
}

void Matrix4x4f::SetColumn(int column, const Vector4f& v)
{
    float* c = &m_Data[column * 4];
    c[0] = v.x;
    c[1] = v.y;
    c[2] = v.z;
    c[3] = v.w;
}

void Matrix4x4f::SetRow(int row, const Vector4f& v)
{
    Get(row, 0) = v.x;
    Get(row, 1) = v.y;
    Get(row, 2) = v.z;
    Get(row, 3) = v.w;
}

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    SetZero();
    m_Data[0] = m_Data[5] = m_Data[10] = m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetZero()
{
    for (float& e : m_Data)
        e = 0.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& t)
{
    SetIdentity();
    SetPosition(t);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& s)
{
    SetZero();
    m_Data[0] = s.x;
    m_Data[5] = s.y;
    m_Data[10] = s.z;
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& t, const Quaternionf& q)
{
    QuaternionToMatrix(q, *this);
    SetPosition(t);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& t, const Quaternionf& q, const Vector3f& s)
{
    QuaternionToMatrix(q, *this);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            Get(r, c) *= s[c];
    SetPosition(t);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& t, const Quaternionf& q)
{
    QuaternionToMatrix(q, *this);
    // Transpose the rotation in place, then translate by -R^T t.
    float tmp;
    tmp = m_Data[1], m_Data[1] = m_Data[4], m_Data[4] = tmp;
    tmp = m_Data[2], m_Data[2] = m_Data[8], m_Data[8] = tmp;
    tmp = m_Data[6], m_Data[6] = m_Data[9], m_Data[9] = tmp;
    SetPosition(-MultiplyVector3(t));
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPositionAndOrthoNormalBasis(const Vector3f& p, const Vector3f& x, const Vector3f& y,
                                                       const Vector3f& z)
{
    SetColumn(0, Vector4f(x, 0.0f));
    SetColumn(1, Vector4f(y, 0.0f));
    SetColumn(2, Vector4f(z, 0.0f));
    SetColumn(3, Vector4f(p, 1.0f));
    return *this;
}

Matrix4x4f& Matrix4x4f::SetOrthoNormalBasisInverse(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    SetRow(0, Vector4f(x, 0.0f));
    SetRow(1, Vector4f(y, 0.0f));
    SetRow(2, Vector4f(z, 0.0f));
    SetRow(3, Vector4f(0.0f, 0.0f, 0.0f, 1.0f));
    return *this;
}

Matrix4x4f& Matrix4x4f::SetFromMatrix3x3(const Matrix3x3f& m)
{
    SetIdentity();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            Get(r, c) = m.Get(r, c);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fovy, float aspect, float zNear, float zFar)
{
    float halfAngle = fovy * 0.5f / 360.0f * 2.0f * kPI;
    float cotangent = std::cos(halfAngle) / std::sin(halfAngle);
    SetPerspectiveCotan(cotangent, zNear, zFar);
    m_Data[0] = cotangent / aspect;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotangent, float zNear, float zFar)
{
    float depth = zNear - zFar;
    SetZero();
    m_Data[0] = cotangent;
    m_Data[5] = cotangent;
    m_Data[10] = (zNear + zFar) / depth;
    m_Data[11] = -1.0f;
    m_Data[14] = 2.0f * zNear * zFar / depth;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    SetZero();
    m_Data[0] = 2.0f / (right - left);
    m_Data[5] = 2.0f / (top - bottom);
    m_Data[10] = -2.0f / (zFar - zNear);
    m_Data[12] = -(right + left) / (right - left);
    m_Data[13] = -(top + bottom) / (top - bottom);
    m_Data[14] = -(zFar + zNear) / (zFar - zNear);
    m_Data[15] = 1.0f;
    return *this;
}

void MultiplyMatrices4x4f(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    const float* pa = a.m_Data;
    const float* pb = b.m_Data;
    float* po = out.m_Data;
#if defined(__SSE__)
    // Column j of the product is the sum over k of column k of a times b(k, j). Every input is loaded before the
    // first store, so out may alias a or b.
    __m128 a0 = _mm_loadu_ps(pa + 0);
    __m128 a1 = _mm_loadu_ps(pa + 4);
    __m128 a2 = _mm_loadu_ps(pa + 8);
    __m128 a3 = _mm_loadu_ps(pa + 12);
    __m128 b0 = _mm_loadu_ps(pb + 0);
    __m128 b1 = _mm_loadu_ps(pb + 4);
    __m128 b2 = _mm_loadu_ps(pb + 8);
    __m128 b3 = _mm_loadu_ps(pb + 12);
#define VEXIL_MUL_COLUMN(bc)                                                                                           \
    _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(a0, _mm_shuffle_ps(bc, bc, _MM_SHUFFLE(0, 0, 0, 0))),                  \
                                     _mm_mul_ps(a1, _mm_shuffle_ps(bc, bc, _MM_SHUFFLE(1, 1, 1, 1)))),                 \
                          _mm_mul_ps(a2, _mm_shuffle_ps(bc, bc, _MM_SHUFFLE(2, 2, 2, 2)))),                            \
               _mm_mul_ps(a3, _mm_shuffle_ps(bc, bc, _MM_SHUFFLE(3, 3, 3, 3))))
    __m128 r0 = VEXIL_MUL_COLUMN(b0);
    __m128 r1 = VEXIL_MUL_COLUMN(b1);
    __m128 r2 = VEXIL_MUL_COLUMN(b2);
    __m128 r3 = VEXIL_MUL_COLUMN(b3);
#undef VEXIL_MUL_COLUMN
    _mm_storeu_ps(po + 0, r0);
    _mm_storeu_ps(po + 4, r1);
    _mm_storeu_ps(po + 8, r2);
    _mm_storeu_ps(po + 12, r3);
#else
    float result[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            result[c * 4 + r] = pa[r] * pb[c * 4] + pa[4 + r] * pb[c * 4 + 1] + pa[8 + r] * pb[c * 4 + 2] +
                                pa[12 + r] * pb[c * 4 + 3];
    std::memcpy(po, result, sizeof(result));
#endif
}

void CopyMatrix4x4f(const float* source, float* destination)
{
    std::memmove(destination, source, 16 * sizeof(float));
}

void TransposeMatrix4x4f(const float* source, float* destination)
{
    float result[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            result[c * 4 + r] = source[r * 4 + c];
    std::memcpy(destination, result, sizeof(result));
}

void MultiplyMatrixArrayWithBase4x4f(const Matrix4x4f& base, const Matrix4x4f* a, const Matrix4x4f* b,
                                     Matrix4x4f* out, int count)
{
    for (int i = 0; i < count; ++i)
    {
        Matrix4x4f product;
        MultiplyMatrices4x4f(a[i], b[i], product);
        MultiplyMatrices4x4f(base, product, out[i]);
    }
}

void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    float result[16];
    for (int c = 0; c < 4; ++c)
    {
        for (int r = 0; r < 3; ++r)
            result[c * 4 + r] =
                a.Get(r, 0) * b.Get(0, c) + a.Get(r, 1) * b.Get(1, c) + a.Get(r, 2) * b.Get(2, c);
        result[c * 4 + 3] = 0.0f;
    }
    for (int r = 0; r < 3; ++r)
        result[12 + r] += a.Get(r, 3);
    result[15] = 1.0f;
    std::memcpy(out.m_Data, result, sizeof(result));
}

Matrix4x4f& Matrix4x4f::MultiplyInPlace(const Matrix4x4f& other)
{
    MultiplyMatrices4x4f(*this, other, *this);
    return *this;
}

Matrix4x4f& Matrix4x4f::Scale(const Vector3f& s)
{
    for (int r = 0; r < 4; ++r)
    {
        Get(r, 0) *= s.x;
        Get(r, 1) *= s.y;
        Get(r, 2) *= s.z;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::Translate(const Vector3f& t)
{
    for (int r = 0; r < 4; ++r)
        Get(r, 3) += Get(r, 0) * t.x + Get(r, 1) * t.y + Get(r, 2) * t.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    for (int r = 0; r < 4; ++r)
    {
        for (int c = r + 1; c < 4; ++c)
        {
            float t = Get(r, c);
            Get(r, c) = Get(c, r);
            Get(c, r) = t;
        }
    }
    return *this;
}

bool Matrix4x4f::Invert(Matrix4x4f& out) const
{
    // Gauss-Jordan on [M | I], one row of eight floats per matrix row.
    float rows[4][8];
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            rows[r][c] = Get(r, c);
            rows[r][4 + c] = r == c ? 1.0f : 0.0f;
        }
    }

    for (int col = 0; col < 4; ++col)
    {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (Abs(rows[r][col]) > Abs(rows[pivot][col]))
                pivot = r;
        if (rows[pivot][col] == 0.0f)
        {
            out.SetZero();
            return false;
        }
        if (pivot != col)
        {
            for (int k = 0; k < 8; ++k)
            {
                float t = rows[pivot][k];
                rows[pivot][k] = rows[col][k];
                rows[col][k] = t;
            }
        }

        float scale = 1.0f / rows[col][col];
        for (int k = 0; k < 8; ++k)
            rows[col][k] *= scale;

        for (int r = 0; r < 4; ++r)
        {
            if (r == col)
                continue;
            float factor = rows[r][col];
            if (factor == 0.0f)
                continue;
            for (int k = 0; k < 8; ++k)
                rows[r][k] -= factor * rows[col][k];
        }
    }

    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.Get(r, c) = rows[r][4 + c];
    return true;
}

bool Matrix4x4f::InvertAffine(Matrix4x4f& out) const
{
    const float m00 = Get(0, 0), m01 = Get(0, 1), m02 = Get(0, 2);
    const float m10 = Get(1, 0), m11 = Get(1, 1), m12 = Get(1, 2);
    const float m20 = Get(2, 0), m21 = Get(2, 1), m22 = Get(2, 2);
    const Vector3f t = GetPosition();

    // Determinant of the upper 3x3 with its products split into a positive and a negative sum.
    float positive = 0.0f;
    float negative = 0.0f;
    float term;
    term = m00 * m11 * m22;
    (term >= 0.0f ? positive : negative) += term;
    term = m10 * m21 * m02;
    (term >= 0.0f ? positive : negative) += term;
    term = m20 * m01 * m12;
    (term >= 0.0f ? positive : negative) += term;
    term = -m20 * m11 * m02;
    (term >= 0.0f ? positive : negative) += term;
    term = -m10 * m01 * m22;
    (term >= 0.0f ? positive : negative) += term;
    term = -m00 * m21 * m12;
    (term >= 0.0f ? positive : negative) += term;
    float det = positive + negative;

    float detSquared = det * det;
    if (double(detSquared) < 1e-25)
    {
        out.SetZero();
        return false;
    }

    // The adjugate divided by the determinant.
    Matrix3x3f inv((m11 * m22 - m21 * m12) / det, -(m01 * m22 - m21 * m02) / det, (m01 * m12 - m11 * m02) / det,
                   -(m10 * m22 - m20 * m12) / det, (m00 * m22 - m20 * m02) / det, -(m00 * m12 - m10 * m02) / det,
                   (m10 * m21 - m20 * m11) / det, -(m00 * m21 - m20 * m01) / det, (m00 * m11 - m10 * m01) / det);

    out.SetFromMatrix3x3(inv);
    out.SetPosition(-inv.MultiplyVector3(t));
    return true;
}

double Matrix4x4f::GetDeterminant() const
{
    double m[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = Get(r, c);

    // Laplace expansion along row 0 with the 2x2 minors of rows 2 and 3.
    double s0 = m[2][0] * m[3][1] - m[2][1] * m[3][0];
    double s1 = m[2][0] * m[3][2] - m[2][2] * m[3][0];
    double s2 = m[2][0] * m[3][3] - m[2][3] * m[3][0];
    double s3 = m[2][1] * m[3][2] - m[2][2] * m[3][1];
    double s4 = m[2][1] * m[3][3] - m[2][3] * m[3][1];
    double s5 = m[2][2] * m[3][3] - m[2][3] * m[3][2];

    double c0 = m[1][1] * s5 - m[1][2] * s4 + m[1][3] * s3;
    double c1 = m[1][0] * s5 - m[1][2] * s2 + m[1][3] * s1;
    double c2 = m[1][0] * s4 - m[1][1] * s2 + m[1][3] * s0;
    double c3 = m[1][0] * s3 - m[1][1] * s1 + m[1][2] * s0;

    return m[0][0] * c0 - m[0][1] * c1 + m[0][2] * c2 - m[0][3] * c3;
}

bool Matrix4x4f::PerspectiveMultiplyPoint3(const Vector3f& v, Vector3f& out) const
{
    Vector4f r = MultiplyVector4(Vector4f(v, 1.0f));
    if (r.w == 0.0f)
    {
        out = Vector3f::zero;
        return false;
    }
    float invW = 1.0f / r.w;
    out = Vector3f(r.x * invW, r.y * invW, r.z * invW);
    return true;
}

Vector4f Matrix4x4f::MultiplyVector4(const Vector4f& v) const
{
    Vector4f r;
    for (int row = 0; row < 4; ++row)
        r[row] = Get(row, 0) * v.x + Get(row, 1) * v.y + Get(row, 2) * v.z + Get(row, 3) * v.w;
    return r;
}

Matrix4x4f Matrix4x4f::Identity()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon)
{
    for (int i = 0; i < 16; ++i)
        if (!(Abs(a.m_Data[i] - b.m_Data[i]) < epsilon))
            return false;
    return true;
}

TransformScaleKind ComputeTransformType(const Matrix4x4f& m, float& outUniformScale, float epsilon)
{
    float lengths[3];
    for (int c = 0; c < 3; ++c)
        lengths[c] = Magnitude(Vector3f(m.Get(0, c), m.Get(1, c), m.Get(2, c)));
    float minLength = lengths[0];
    float maxLength = lengths[0];
    for (int c = 1; c < 3; ++c)
    {
        if (lengths[c] < minLength)
            minLength = lengths[c];
        if (lengths[c] > maxLength)
            maxLength = lengths[c];
    }

    outUniformScale = 1.0f;
    if (double(minLength) >= 1.0 - double(epsilon) && double(maxLength) <= 1.0 + double(epsilon))
        return kScaleNone;
    if (minLength != 0.0f && maxLength / minLength < 1.0f + epsilon)
    {
        outUniformScale = minLength;
        return kScaleUniform;
    }
    return kScaleNonUniform;
}

void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = m.MultiplyPoint3(in[i]);
}

void TransformVectors3x3(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = m.MultiplyVector3(in[i]);
}

namespace
{
// Applies `transform` to `count` packed three-float elements read every `inStride` bytes of `in` and written every
// `outStride` bytes of `out` (the two may be the same stream).
template<class Transform>
void TransformStrided(const void* in, std::size_t inStride, void* out, std::size_t outStride, int count,
                      Transform transform)
{
    const unsigned char* src = static_cast<const unsigned char*>(in);
    unsigned char* dst = static_cast<unsigned char*>(out);
    for (int i = 0; i < count; ++i, src += inStride, dst += outStride)
    {
        float v[3];
        std::memcpy(v, src, sizeof(v));
        Vector3f r = transform(Vector3f(v));
        std::memcpy(dst, r.GetPtr(), sizeof(v));
    }
}
} // namespace

void TransformPoints3x4(const Matrix4x4f& m, const void* in, std::size_t inStride, void* out, std::size_t outStride,
                        int count)
{
    TransformStrided(in, inStride, out, outStride, count, [&m](const Vector3f& v) { return m.MultiplyPoint3(v); });
}

void TransformVectors3x3(const Matrix4x4f& m, const void* in, std::size_t inStride, void* out, std::size_t outStride,
                         int count)
{
    TransformStrided(in, inStride, out, outStride, count, [&m](const Vector3f& v) { return m.MultiplyVector3(v); });
}
