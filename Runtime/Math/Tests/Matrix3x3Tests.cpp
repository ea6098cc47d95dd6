#include <gtest/gtest.h>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Tests/MathTestUtility.h"

using namespace mathtest;

namespace
{
Matrix3x3f operator*(const Matrix3x3f& m, float s)
{
    Matrix3x3f r = m;
    for (float& e : r.m_Data)
        e *= s;
    return r;
}
} // namespace

TEST(Matrix3x3, StorageAxesAndProducts)
{
    Matrix3x3f m(1, 2, 3, 4, 5, 6, 7, 8, 9); // rows
    EXPECT_EQ(m[1], 4.0f);                   // element (1, 0)
    EXPECT_EQ(m[3], 2.0f);                   // element (0, 1)
    EXPECT_EQ(m.GetRow(2), Vector3f(7, 8, 9));
    EXPECT_EQ(m.GetColumn(2), Vector3f(3, 6, 9));
    EXPECT_EQ(m.MultiplyVector3(Vector3f(1, 0, -1)), Vector3f(-2, -2, -2));

    Matrix3x3f axes, inverseAxes;
    axes.SetAxes(Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9));
    inverseAxes.SetAxesInverse(Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9));
    EXPECT_TRUE(CompareApproximately(inverseAxes, m, 0.0f + 1e-30f));
    EXPECT_EQ(axes.GetColumn(1), Vector3f(4, 5, 6));

    // this x other, with the right operand the matrix itself.
    Matrix3x3f a(1, 2, 0, 0, 1, 3, 4, 0, 1);
    Matrix3x3f b(2, 0, 1, 1, 1, 0, 0, 3, 1);
    Matrix3x3f product = a;
    product.MultiplyInPlace(b);
    EXPECT_TRUE(CompareApproximately(product, Matrix3x3f(4, 2, 1, 1, 10, 3, 8, 3, 5)));
    Matrix3x3f square = a;
    square *= square;
    EXPECT_TRUE(CompareApproximately(square, Matrix3x3f(1, 4, 6, 12, 1, 6, 8, 8, 1)));

    Matrix3x3f scaled = a;
    scaled.Scale(Vector3f(2, 3, 4));
    EXPECT_TRUE(CompareApproximately(scaled, a * Matrix3x3f().SetScale(Vector3f(2, 3, 4))));

    Matrix4x4f wide = SampleMatrix(0.5f);
    Matrix3x3f upper(wide);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(upper.Get(r, c), wide.Get(r, c));
}

TEST(Matrix3x3, InvertAndInvertTranspose)
{
    Matrix3x3f a(1, 2, 0, 0, 1, 3, 4, 0, 1); // determinant 25
    Matrix3x3f inv = a;
    ASSERT_TRUE(inv.Invert());
    EXPECT_TRUE(CompareApproximately(a * inv, Matrix3x3f::Identity()));
    EXPECT_TRUE(CompareApproximately(inv, Matrix3x3f(1, -2, 6, 12, 1, -3, -4, 8, 1) * (1.0f / 25.0f)));

    Matrix3x3f invT = a;
    ASSERT_TRUE(invT.InvertTranspose());
    EXPECT_TRUE(CompareApproximately(invT, Matrix3x3f(inv).Transpose()));

    const Matrix3x3f singular[] = {Matrix3x3f(0, 0, 0, 0, 0, 0, 0, 0, 0), Matrix3x3f(1, 2, 3, 2, 4, 6, 0, 1, 0)};
    for (Matrix3x3f m : singular)
    {
        EXPECT_FALSE(m.Invert());
        EXPECT_TRUE(CompareApproximately(m, Matrix3x3f(0, 0, 0, 0, 0, 0, 0, 0, 0), 1e-30f));
        Matrix3x3f t = singular[1];
        EXPECT_FALSE(t.InvertTranspose());
    }
}

TEST(Matrix3x3, FromToRotation)
{
    struct Case
    {
        const char* what;
        Vector3f from, to;
    };
    const Case cases[] = {
        {"same direction", Vector3f(0, 1, 0), Vector3f(0, 1, 0)},
        {"X to Y", Vector3f(1, 0, 0), Vector3f(0, 1, 0)},
        {"oblique", Normalize(Vector3f(1, 2, 3)), Normalize(Vector3f(-2, 0.5f, 1))},
        {"opposite along X", Vector3f(1, 0, 0), Vector3f(-1, 0, 0)},
        {"opposite oblique", Normalize(Vector3f(1, 1, 1)), Normalize(Vector3f(-1, -1, -1))},
        {"nearly opposite", Normalize(Vector3f(0.0001f, 0, 1)), Vector3f(0, 0, -1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Matrix3x3f m;
        m.SetFromToRotation(c.from, c.to);
        EXPECT_TRUE(NearVec(m.MultiplyVector3(c.from), c.to, 1e-4f));
        EXPECT_NEAR(m.GetDeterminant(), 1.0f, 1e-4f);
        Matrix3x3f t = m;
        t.Transpose();
        EXPECT_TRUE(CompareApproximately(t * m, Matrix3x3f::Identity(), 1e-4f));
    }

    // X to Y is +90 degrees about Z; X to -X is the half turn diag(-1, 1, -1).
    Matrix3x3f m;
    m.SetFromToRotation(Vector3f(1, 0, 0), Vector3f(0, 1, 0));
    EXPECT_TRUE(Near3x3(m, RefRotZ(kHalfPI)));
    m.SetFromToRotation(Vector3f(1, 0, 0), Vector3f(-1, 0, 0));
    EXPECT_TRUE(Near3x3(m, RefRotY(kPI)));
}

TEST(Matrix3x3, MatrixToEulerBranches)
{
    // Pitch poles: yaw from the first row, roll 0, result false.
    Vector3f e;
    EXPECT_FALSE(MatrixToEuler(Matrix3x3f(1, 0, 0, 0, 0, -1, 0, 1, 0), e)); // +90 about X
    EXPECT_TRUE(NearVec(e, Vector3f(kHalfPI, 0, 0)));
    EXPECT_FALSE(MatrixToEuler(Matrix3x3f(1, 0, 0, 0, 0, 1, 0, -1, 0), e)); // -90 about X
    EXPECT_TRUE(NearVec(e, Vector3f(4.712389f, 0, 0)));
    // Just inside the pole threshold the general branch is used.
    Matrix3x3f m;
    EulerToMatrix(Vector3f(1.5f, 0.2f, 0.3f), m);
    ASSERT_LT(-m.Get(1, 2), 0.999f);
    EXPECT_TRUE(MatrixToEuler(m, e));
    EXPECT_TRUE(NearVec(e, Vector3f(1.5f, 0.2f, 0.3f), 1e-4f));
}

TEST(Matrix3x3, AxisAngleMatchesElementaryRotations)
{
    struct Case
    {
        Vector3f axis;
        float angle;
        Ref3 expected;
    };
    const Case cases[] = {
        {Vector3f(1, 0, 0), 0.7f, RefRotX(0.7f)},
        {Vector3f(0, 1, 0), -1.9f, RefRotY(-1.9f)},
        {Vector3f(0, 0, 1), 2.5f, RefRotZ(2.5f)},
    };
    for (const Case& c : cases)
    {
        Matrix3x3f m;
        m.SetAxisAngle(c.axis, c.angle);
        EXPECT_TRUE(Near3x3(m, c.expected));
        Matrix3x3f fromQuaternion;
        QuaternionToMatrix(AxisAngleToQuaternion(c.axis, c.angle), fromQuaternion);
        EXPECT_TRUE(Near3x3(fromQuaternion, c.expected));
    }
    // An oblique axis agrees with the quaternion form.
    Vector3f axis = Normalize(Vector3f(1, -2, 0.5f));
    Matrix3x3f m, q;
    m.SetAxisAngle(axis, 1.1f);
    QuaternionToMatrix(AxisAngleToQuaternion(axis, 1.1f), q);
    EXPECT_TRUE(CompareApproximately(m, q));
}
