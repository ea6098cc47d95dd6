#include <cstring>

#include <gtest/gtest.h>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Math/Tests/MathTestUtility.h"

using namespace mathtest;

namespace
{
Matrix4x4f FromRows(std::initializer_list<float> rowMajor)
{
    Matrix4x4f m;
    int i = 0;
    for (float v : rowMajor)
    {
        m.Get(i / 4, i % 4) = v;
        ++i;
    }
    return m;
}
} // namespace

TEST(Matrix4x4, StorageIsColumnMajorWithTranslationIn12To14)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(7, 8, 9));
    const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1};
    EXPECT_EQ(std::memcmp(m.m_Data, expected, sizeof(expected)), 0);
    EXPECT_EQ(&m.Get(1, 3), &m.m_Data[13]);
    EXPECT_TRUE(NearVec(m.MultiplyPoint3(Vector3f(1, 2, 3)), Vector3f(8, 10, 12)));
    EXPECT_TRUE(NearVec(m.MultiplyVector3(Vector3f(1, 2, 3)), Vector3f(1, 2, 3)));

    // SetTRS: rotation columns scaled by the matching scale component, then translated.
    const float h = 0.70710678f;
    m.SetTRS(Vector3f(1, 2, 3), Quaternionf(0, h, 0, h), Vector3f(2, 3, 4));
    const Matrix4x4f trs = FromRows({0, 0, 4, 1, 0, 3, 0, 2, -2, 0, 0, 3, 0, 0, 0, 1});
    EXPECT_TRUE(NearMatrix(m, trs));
    EXPECT_TRUE(NearVec(m.MultiplyPoint3(Vector3f(1, 0, 0)), Vector3f(1, 2, 1)));
}

TEST(Matrix4x4, ProductsMatchRowByColumnAndMayAlias)
{
    const Matrix4x4f a = SampleMatrix(0.3f);
    const Matrix4x4f b = SampleMatrix(2.1f);
    const Matrix4x4f expected = NaiveProduct(a, b);

    Matrix4x4f out;
    MultiplyMatrices4x4f(a, b, out);
    EXPECT_TRUE(NearMatrix(out, expected, 1e-4f));

    Matrix4x4f aliasA = a;
    MultiplyMatrices4x4f(aliasA, b, aliasA);
    EXPECT_TRUE(NearMatrix(aliasA, expected, 1e-4f));
    Matrix4x4f aliasB = b;
    MultiplyMatrices4x4f(a, aliasB, aliasB);
    EXPECT_TRUE(NearMatrix(aliasB, expected, 1e-4f));

    Matrix4x4f self = a;
    self.MultiplyInPlace(self);
    EXPECT_TRUE(NearMatrix(self, NaiveProduct(a, a), 1e-4f));

    // Affine product: upper three rows as the full product of affine inputs, row 3 forced to (0, 0, 0, 1).
    Matrix4x4f ta, tb, affine;
    ta.SetTRS(Vector3f(1, -2, 3), Normalize(Quaternionf(0.2f, 0.4f, 0.1f, 0.9f)), Vector3f(1, 2, 3));
    tb.SetTRS(Vector3f(-4, 5, 0.5f), Normalize(Quaternionf(-0.3f, 0.1f, 0.5f, 0.8f)), Vector3f(0.5f, 0.5f, 2));
    ta.m_Data[3] = 5.0f; // garbage in row 3 is ignored
    MultiplyMatrices3x4(ta, tb, affine);
    ta.m_Data[3] = 0.0f;
    EXPECT_TRUE(NearMatrix(affine, NaiveProduct(ta, tb), 1e-4f));
    EXPECT_EQ(affine.GetRow(3), Vector4f(0, 0, 0, 1));
    MultiplyMatrices3x4(ta, tb, tb);
    EXPECT_TRUE(NearMatrix(tb, affine));
}

TEST(Matrix4x4, ScaleAndTranslateMultiplyOnTheRight)
{
    const Matrix4x4f a = SampleMatrix(1.1f);
    Matrix4x4f s, t;
    s.SetScale(Vector3f(2, -3, 0.5f));
    t.SetTranslate(Vector3f(1, 2, -3));

    Matrix4x4f scaled = a;
    scaled.Scale(Vector3f(2, -3, 0.5f));
    EXPECT_TRUE(NearMatrix(scaled, NaiveProduct(a, s), 1e-5f));

    Matrix4x4f translated = a;
    translated.Translate(Vector3f(1, 2, -3));
    EXPECT_TRUE(NearMatrix(translated, NaiveProduct(a, t), 1e-4f));

    // SetTR is translation x rotation.
    Quaternionf q = Normalize(Quaternionf(0.1f, 0.2f, 0.3f, 0.9f));
    Matrix4x4f r, tr;
    QuaternionToMatrix(q, r);
    tr.SetTR(Vector3f(1, 2, -3), q);
    EXPECT_TRUE(NearMatrix(tr, NaiveProduct(t, r)));
}

TEST(Matrix4x4, TransposeAndBases)
{
    Matrix4x4f m = SampleMatrix(0.7f);
    Matrix4x4f t = m;
    t.Transpose();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(t.Get(r, c), m.Get(c, r));

    // An orthonormal basis and its inverse basis multiply to the identity (rotation part).
    Quaternionf q = Normalize(Quaternionf(-0.3f, 0.5f, 0.2f, 0.7f));
    Matrix3x3f rot;
    QuaternionToMatrix(q, rot);
    Vector3f x = rot.GetColumn(0), y = rot.GetColumn(1), z = rot.GetColumn(2);
    Matrix4x4f basis, inverse;
    basis.SetPositionAndOrthoNormalBasis(Vector3f(4, 5, 6), x, y, z);
    inverse.SetOrthoNormalBasisInverse(x, y, z);
    EXPECT_TRUE(NearVec(basis.GetPosition(), Vector3f(4, 5, 6)));
    EXPECT_EQ(basis.GetAxisY(), y);
    EXPECT_EQ(inverse.GetRow(2), Vector4f(z, 0));
    EXPECT_EQ(inverse.GetColumn(3), Vector4f(0, 0, 0, 1));
    Matrix4x4f product = NaiveProduct(inverse, basis);
    product.SetPosition(Vector3f(0, 0, 0));
    EXPECT_TRUE(NearMatrix(product, Matrix4x4f::Identity()));

    Matrix4x4f from3, unmoved = basis;
    from3.SetFromMatrix3x3(rot);
    unmoved.SetPosition(Vector3f(0, 0, 0));
    EXPECT_TRUE(NearMatrix(from3, unmoved));
}

TEST(Matrix4x4, TRInverseInvertsTR)
{
    const Vector3f t(3, -1, 2);
    const Quaternionf q = Normalize(Quaternionf(0.4f, -0.1f, 0.3f, 0.8f));
    Matrix4x4f tr, inv;
    tr.SetTR(t, q);
    inv.SetTRInverse(t, q);
    EXPECT_TRUE(NearMatrix(NaiveProduct(inv, tr), Matrix4x4f::Identity()));
    EXPECT_TRUE(NearVec(inv.MultiplyPoint3(t), Vector3f(0, 0, 0)));
}

TEST(Matrix4x4, InvertFull)
{
    const Matrix4x4f matrices[] = {
        SampleMatrix(0.3f),
        // Zero on the diagonal: needs row swaps.
        FromRows({0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1}),
        FromRows({0, 2, 0, 1, 3, 0, 0, 0, 0, 0, 0, 4, 0, 0, 5, 0}),
        // A projection.
        Matrix4x4f().SetPerspective(60.0f, 1.5f, 0.3f, 1000.0f),
    };
    for (const Matrix4x4f& m : matrices)
    {
        Matrix4x4f inv;
        ASSERT_TRUE(m.Invert(inv));
        EXPECT_TRUE(NearMatrix(NaiveProduct(m, inv), Matrix4x4f::Identity(), 1e-4f));
        Matrix4x4f inPlace = m;
        ASSERT_TRUE(inPlace.Invert(inPlace));
        EXPECT_TRUE(NearMatrix(inPlace, inv, 0.0f));
    }

    // Singular matrices: false and all zeros.
    const Matrix4x4f singular[] = {
        Matrix4x4f().SetZero(),
        Matrix4x4f().SetScale(Vector3f(1, 0, 1)),
        FromRows({1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1}),
    };
    for (const Matrix4x4f& m : singular)
    {
        Matrix4x4f out = SampleMatrix(9.0f);
        EXPECT_FALSE(m.Invert(out));
        EXPECT_TRUE(NearMatrix(out, Matrix4x4f().SetZero(), 0.0f));
    }
}

TEST(Matrix4x4, InvertAffine)
{
    Matrix4x4f trs;
    trs.SetTRS(Vector3f(1, 2, 3), Normalize(Quaternionf(0.3f, 0.2f, -0.5f, 0.7f)), Vector3f(2, -0.5f, 4));
    Matrix4x4f inv;
    ASSERT_TRUE(trs.InvertAffine(inv));
    EXPECT_TRUE(NearMatrix(NaiveProduct(trs, inv), Matrix4x4f::Identity(), 1e-5f));
    EXPECT_EQ(inv.GetRow(3), Vector4f(0, 0, 0, 1));
    Matrix4x4f full;
    ASSERT_TRUE(trs.Invert(full));
    EXPECT_TRUE(NearMatrix(inv, full, 1e-5f));
    ASSERT_TRUE(trs.InvertAffine(trs));
    EXPECT_TRUE(NearMatrix(trs, inv, 0.0f));

    struct Case
    {
        const char* what;
        Vector3f scale;
        bool ok;
    };
    const Case cases[] = {
        {"zero scale axis", Vector3f(1, 0, 1), false},
        // det = 1e-13: det squared 1e-26 is below 1e-25.
        {"tiny determinant", Vector3f(1e-5f, 1e-4f, 1e-4f), false},
        // det = 1e-12: det squared 1e-24 is above 1e-25.
        {"small but invertible", Vector3f(1e-4f, 1e-4f, 1e-4f), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Matrix4x4f m, out = SampleMatrix(1.0f);
        m.SetTRS(Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), c.scale);
        EXPECT_EQ(m.InvertAffine(out), c.ok);
        if (!c.ok)
            EXPECT_TRUE(NearMatrix(out, Matrix4x4f().SetZero(), 0.0f));
        else
            EXPECT_TRUE(NearVec(out.MultiplyPoint3(m.MultiplyPoint3(Vector3f(0.5f, 2, 3))), Vector3f(0.5f, 2, 3), 1e-3f));
    }
}

TEST(Matrix4x4, Determinant)
{
    struct Case
    {
        const char* what;
        Matrix4x4f m;
        double expected;
    };
    const Case cases[] = {
        {"identity", Matrix4x4f::Identity(), 1.0},
        {"scale", Matrix4x4f().SetScale(Vector3f(2, 3, 4)), 24.0},
        {"row swap", FromRows({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), -1.0},
        {"singular", FromRows({1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1}), 0.0},
        // Cofactor expansion along the first row gives -1.
        {"dense", FromRows({2, 0, 1, 3, 1, 1, 0, 2, 0, 3, 1, 1, 1, 0, 2, 1}), -1.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.m.GetDeterminant(), c.expected) << c.what;
}

TEST(Matrix4x4, Projections)
{
    Matrix4x4f p;
    p.SetPerspective(90.0f, 2.0f, 1.0f, 3.0f);
    // cot(45 degrees) = 1; depth terms (n + f) / (n - f) = -2 and 2nf / (n - f) = -3.
    Matrix4x4f expected = FromRows({0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -3, 0, 0, -1, 0});
    EXPECT_TRUE(NearMatrix(p, expected));
    Vector3f ndc;
    ASSERT_TRUE(p.PerspectiveMultiplyPoint3(Vector3f(0, 0, -1), ndc));
    EXPECT_TRUE(NearVec(ndc, Vector3f(0, 0, -1)));
    ASSERT_TRUE(p.PerspectiveMultiplyPoint3(Vector3f(3, 3, -3), ndc));
    EXPECT_TRUE(NearVec(ndc, Vector3f(0.5f, 1, 1)));
    EXPECT_FALSE(p.PerspectiveMultiplyPoint3(Vector3f(1, 1, 0), ndc));

    Matrix4x4f cot;
    cot.SetPerspectiveCotan(2.5f, 1.0f, 3.0f);
    EXPECT_EQ(cot[0], 2.5f);
    EXPECT_EQ(cot[5], 2.5f);
    EXPECT_EQ(cot[10], -2.0f);

    Matrix4x4f o;
    o.SetOrtho(-1, 3, -2, 2, 1, 5);
    expected = FromRows({0.5f, 0, 0, -0.5f, 0, 0.5f, 0, 0, 0, 0, -0.5f, -1.5f, 0, 0, 0, 1});
    EXPECT_TRUE(NearMatrix(o, expected));
    EXPECT_TRUE(NearVec(o.MultiplyPoint3(Vector3f(3, 2, -5)), Vector3f(1, 1, 1)));
}

TEST(Matrix4x4, ComputeTransformType)
{
    struct Case
    {
        const char* what;
        Vector3f scale;
        Quaternionf rotation;
        float epsilon;
        TransformScaleKind kind;
        float uniform;
    };
    const Quaternionf id(0, 0, 0, 1);
    const Quaternionf turned = Normalize(Quaternionf(0.3f, 0.4f, -0.2f, 0.8f));
    const Case cases[] = {
        {"unit", Vector3f(1, 1, 1), turned, 1e-5f, kScaleNone, 1.0f},
        {"within epsilon of 1", Vector3f(1, 1.000001f, 0.999999f), id, 1e-5f, kScaleNone, 1.0f},
        {"uniform 2 with float noise", Vector3f(2, 2, 2.0000001f), id, 1e-5f, kScaleUniform, 2.0f},
        {"uniform 3 rotated", Vector3f(3, 3, 3), turned, 1e-5f, kScaleUniform, 3.0f},
        {"mirrored axis keeps its length", Vector3f(-2, 2, 2), id, 1e-5f, kScaleUniform, 2.0f},
        {"non-uniform", Vector3f(1, 2, 1), id, 1e-5f, kScaleNonUniform, 1.0f},
        {"zero axis", Vector3f(0, 0, 0), id, 1e-5f, kScaleNonUniform, 1.0f},
        {"wider epsilon", Vector3f(2, 2.01f, 2), id, 0.01f, kScaleUniform, 2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Matrix4x4f m;
        m.SetTRS(Vector3f(5, 6, 7), c.rotation, c.scale);
        float uniform = -1.0f;
        EXPECT_EQ(ComputeTransformType(m, uniform, c.epsilon), c.kind);
        EXPECT_NEAR(uniform, c.uniform, 1e-5f);
    }
}

TEST(Matrix4x4, BatchTransformsContiguousAndStrided)
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, 2, 3), Normalize(Quaternionf(0.1f, 0.5f, 0.2f, 0.8f)), Vector3f(2, 1, 0.5f));
    const Vector3f in[3] = {Vector3f(1, 0, 0), Vector3f(0, 2, -1), Vector3f(-3, 4, 5)};

    Vector3f points[3], vectors[3];
    TransformPoints3x4(m, in, points, 3);
    TransformVectors3x3(m, in, vectors, 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(NearVec(points[i], m.MultiplyPoint3(in[i])));
        EXPECT_TRUE(NearVec(vectors[i], points[i] - m.GetPosition()));
    }

    // In place over an interleaved vertex stream (position then two texture coordinates); the rest is untouched.
    struct Vertex
    {
        float position[3];
        float uv[2];
    };
    Vertex stream[3];
    for (int i = 0; i < 3; ++i)
    {
        std::memcpy(stream[i].position, in[i].GetPtr(), sizeof(stream[i].position));
        stream[i].uv[0] = float(i);
        stream[i].uv[1] = -float(i);
    }
    TransformPoints3x4(m, stream, sizeof(Vertex), stream, sizeof(Vertex), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(NearVec(Vector3f(stream[i].position), points[i]));
        EXPECT_EQ(stream[i].uv[0], float(i));
        EXPECT_EQ(stream[i].uv[1], -float(i));
    }

    // Strided input into a packed output.
    Vertex source[3];
    for (int i = 0; i < 3; ++i)
        std::memcpy(source[i].position, in[i].GetPtr(), sizeof(source[i].position));
    Vector3f packed[3];
    TransformVectors3x3(m, source, sizeof(Vertex), packed, sizeof(Vector3f), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(NearVec(packed[i], vectors[i]));
}

TEST(Matrix4x4, CompareApproximatelyIsStrict)
{
    Matrix4x4f a = Matrix4x4f::Identity();
    Matrix4x4f b = a;
    b[14] = 0.25f;
    EXPECT_FALSE(CompareApproximately(a, b, 0.25f));
    EXPECT_TRUE(CompareApproximately(a, b, 0.2500001f));
    EXPECT_TRUE(CompareApproximately(a, a, 1e-30f));
}

TEST(Matrix4x4, KernelsCopyTransposeAndBatchInPlace)
{
    const Matrix4x4f a = SampleMatrix(0.7f);
    Matrix4x4f copy;
    CopyMatrix4x4f(a.m_Data, copy.m_Data);
    EXPECT_EQ(0, std::memcmp(copy.m_Data, a.m_Data, sizeof(a.m_Data)));

    Matrix4x4f t = a;
    TransposeMatrix4x4f(t.m_Data, t.m_Data);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(t.Get(r, c), a.Get(c, r));

    // The batched product with base, into a separate array and in place over a: the same bits.
    const Matrix4x4f base = SampleMatrix(1.3f);
    Matrix4x4f as[3] = {SampleMatrix(0.1f), SampleMatrix(0.2f), SampleMatrix(0.3f)};
    const Matrix4x4f bs[3] = {SampleMatrix(1.1f), SampleMatrix(1.2f), SampleMatrix(-0.4f)};
    Matrix4x4f separate[3];
    MultiplyMatrixArrayWithBase4x4f(base, as, bs, separate, 3);
    for (int i = 0; i < 3; ++i)
    {
        Matrix4x4f product, expected;
        MultiplyMatrices4x4f(as[i], bs[i], product);
        MultiplyMatrices4x4f(base, product, expected);
        EXPECT_EQ(0, std::memcmp(separate[i].m_Data, expected.m_Data, sizeof(expected.m_Data))) << i;
    }
    MultiplyMatrixArrayWithBase4x4f(base, as, bs, as, 3);
    EXPECT_EQ(0, std::memcmp(as, separate, sizeof(separate)));
}
