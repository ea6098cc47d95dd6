#include <gtest/gtest.h>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Tests/MathTestUtility.h"

using namespace mathtest;

namespace
{
const float kHalfSqrt2 = 0.70710678f;

Quaternionf AboutX(float a)
{
    return Quaternionf(std::sin(a / 2), 0, 0, std::cos(a / 2));
}
Quaternionf AboutY(float a)
{
    return Quaternionf(0, std::sin(a / 2), 0, std::cos(a / 2));
}
Quaternionf AboutZ(float a)
{
    return Quaternionf(0, 0, std::sin(a / 2), std::cos(a / 2));
}
} // namespace

TEST(Quaternion, ProductAppliesRightOperandFirst)
{
    // 90 degrees about Z after 90 degrees about X, multiplied out by hand: a 120-degree turn about (1, 1, 1).
    Quaternionf q = AboutZ(kHalfPI) * AboutX(kHalfPI);
    EXPECT_TRUE(NearQuat(q, Quaternionf(0.5f, 0.5f, 0.5f, 0.5f)));

    struct Case
    {
        Quaternionf a, b;
        Vector3f v;
    };
    const Case cases[] = {
        {AboutZ(kHalfPI), AboutX(kHalfPI), Vector3f(0, 1, 0)},
        {AboutY(0.4f), AboutZ(-1.3f), Vector3f(1, 2, 3)},
        {Normalize(Quaternionf(0.1f, 0.7f, -0.2f, 0.5f)), Normalize(Quaternionf(-0.6f, 0.1f, 0.3f, 0.4f)),
         Vector3f(-2, 0.5f, 1)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(NearVec(RotateVectorByQuat(c.a * c.b, c.v), RotateVectorByQuat(c.a, RotateVectorByQuat(c.b, c.v))));
}

TEST(Quaternion, RotationMatrixIsLeftHandedWithAxesAsColumns)
{
    struct Case
    {
        const char* what;
        Quaternionf q;
        Vector3f in, expected;
    };
    const Case cases[] = {
        {"+90 about Y turns forward to right", AboutY(kHalfPI), Vector3f(0, 0, 1), Vector3f(1, 0, 0)},
        {"+90 about Y turns right to back", AboutY(kHalfPI), Vector3f(1, 0, 0), Vector3f(0, 0, -1)},
        {"+90 about X turns forward down", AboutX(kHalfPI), Vector3f(0, 0, 1), Vector3f(0, -1, 0)},
        {"+90 about X turns up to forward", AboutX(kHalfPI), Vector3f(0, 1, 0), Vector3f(0, 0, 1)},
        {"+90 about Z turns right up", AboutZ(kHalfPI), Vector3f(1, 0, 0), Vector3f(0, 1, 0)},
        {"180 about Y", AboutY(kPI), Vector3f(1, 2, 3), Vector3f(-1, 2, -3)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(NearVec(RotateVectorByQuat(c.q, c.in), c.expected));
        Matrix3x3f m;
        QuaternionToMatrix(c.q, m);
        EXPECT_TRUE(NearVec(m.MultiplyVector3(c.in), c.expected));
        // Column c of the matrix is the rotated axis c.
        EXPECT_TRUE(NearVec(m.GetColumn(0), RotateVectorByQuat(c.q, Vector3f(1, 0, 0))));
        EXPECT_TRUE(NearVec(m.GetColumn(2), RotateVectorByQuat(c.q, Vector3f(0, 0, 1))));
    }
}

TEST(Quaternion, EulerAppliesZThenXThenY)
{
    const Vector3f angles[] = {Vector3f(0.3f, 0.5f, 0.7f), Vector3f(1.0f, -0.4f, 2.0f), Vector3f(-1.2f, 2.9f, -0.1f),
                               Vector3f(kHalfPI, 0.3f, 0.2f), Vector3f(0, 0, 0)};
    for (const Vector3f& e : angles)
    {
        SCOPED_TRACE(::testing::Message() << "euler " << e.x << ", " << e.y << ", " << e.z);
        Quaternionf q = EulerToQuaternion(e);
        Matrix3x3f m;
        QuaternionToMatrix(q, m);
        EXPECT_TRUE(Near3x3(m, RefEuler(e.x, e.y, e.z)));

        Matrix3x3f direct;
        EulerToMatrix(e, direct);
        EXPECT_TRUE(Near3x3(direct, RefEuler(e.x, e.y, e.z)));

        // The same order step by step on a vector.
        Vector3f v(0.3f, -1.0f, 2.0f);
        Vector3f stepped = RotateVectorByQuat(AboutY(e.y), RotateVectorByQuat(AboutX(e.x), RotateVectorByQuat(AboutZ(e.z), v)));
        EXPECT_TRUE(NearVec(RotateVectorByQuat(q, v), stepped));
    }
}

TEST(Quaternion, EulerRoundTripWrapsIntoZeroToTwoPi)
{
    struct Case
    {
        Vector3f in, expected;
    };
    const Case cases[] = {
        {Vector3f(0.3f, 0.5f, 0.7f), Vector3f(0.3f, 0.5f, 0.7f)},
        {Vector3f(1.0f, -0.4f, 2.0f), Vector3f(1.0f, kTwoPI - 0.4f, 2.0f)},
        {Vector3f(-0.5f, 0.0f, -3.0f), Vector3f(kTwoPI - 0.5f, 0.0f, kTwoPI - 3.0f)},
        {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        Vector3f out;
        EXPECT_TRUE(QuaternionToEuler(EulerToQuaternion(c.in), out));
        EXPECT_TRUE(NearVec(out, c.expected, 2e-5f));
    }

    // Tiny negative angles stay below zero instead of jumping to 2pi.
    Vector3f out = QuaternionToEuler(EulerToQuaternion(Vector3f(0, -0.00005f, 0)));
    EXPECT_NEAR(out.y, -0.00005f, 1e-6f);
}

TEST(Quaternion, EulerAtPitchPoleReportsFalseAndYawAbsorbsRoll)
{
    struct Case
    {
        Vector3f in;
        float expectedX;
    };
    const Case cases[] = {
        {Vector3f(kHalfPI, 0.0f, 0.0f), kHalfPI},
        {Vector3f(kHalfPI, 0.3f, 0.2f), kHalfPI},
        {Vector3f(-kHalfPI, 0.3f, 0.2f), 4.712389f},
        {Vector3f(-kHalfPI, 1.0f, -0.5f), 4.712389f},
    };
    for (const Case& c : cases)
    {
        Vector3f out;
        EXPECT_FALSE(QuaternionToEuler(EulerToQuaternion(c.in), out));
        EXPECT_FLOAT_EQ(out.x, c.expectedX);
        EXPECT_EQ(out.z, 0.0f);
        // The angles still describe the same rotation.
        Matrix3x3f m;
        QuaternionToMatrix(EulerToQuaternion(out), m);
        EXPECT_TRUE(Near3x3(m, RefEuler(c.in.x, c.in.y, c.in.z), 1e-3));
    }
}

TEST(Quaternion, MatrixToQuaternionCoversEveryBranch)
{
    struct Case
    {
        const char* what;
        Matrix3x3f m;
        Quaternionf expected;
    };
    const Case cases[] = {
        {"identity, positive trace", Matrix3x3f(1, 0, 0, 0, 1, 0, 0, 0, 1), Quaternionf(0, 0, 0, 1)},
        {"half turn about X", Matrix3x3f(1, 0, 0, 0, -1, 0, 0, 0, -1), Quaternionf(1, 0, 0, 0)},
        {"half turn about Y", Matrix3x3f(-1, 0, 0, 0, 1, 0, 0, 0, -1), Quaternionf(0, 1, 0, 0)},
        {"half turn about Z", Matrix3x3f(-1, 0, 0, 0, -1, 0, 0, 0, 1), Quaternionf(0, 0, 1, 0)},
        {"+90 about Y", Matrix3x3f(0, 0, 1, 0, 1, 0, -1, 0, 0), Quaternionf(0, kHalfSqrt2, 0, kHalfSqrt2)},
        {"scaled rows are normalised away", Matrix3x3f(1.01f, 0, 0, 0, 0.99f, 0, 0, 0, 1), Quaternionf(0, 0, 0, 1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(SameRotation(MatrixToQuaternion(c.m), c.expected));
        Matrix4x4f wide;
        wide.SetFromMatrix3x3(c.m);
        EXPECT_TRUE(SameRotation(MatrixToQuaternion(wide), c.expected));
    }

    // Rotations near each branch (w small, x, y or z dominant) survive the round trip.
    const Quaternionf rotations[] = {Normalize(Quaternionf(0.9f, 0.2f, 0.1f, 0.05f)),
                                     Normalize(Quaternionf(0.1f, -0.9f, 0.3f, 0.1f)),
                                     Normalize(Quaternionf(0.2f, 0.3f, -0.9f, 0.02f)),
                                     Normalize(Quaternionf(0.3f, 0.1f, 0.2f, 0.9f))};
    for (const Quaternionf& q : rotations)
    {
        Matrix3x3f m;
        QuaternionToMatrix(q, m);
        EXPECT_TRUE(SameRotation(MatrixToQuaternion(m), q));
        EXPECT_NEAR(Magnitude(MatrixToQuaternion(m)), 1.0f, 1e-6f);
    }
}

TEST(Quaternion, Slerp)
{
    Quaternionf a = AboutY(0.0f);
    Quaternionf b = AboutY(kHalfPI);
    EXPECT_TRUE(NearQuat(Slerp(a, b, 0.0f), a));
    EXPECT_TRUE(NearQuat(Slerp(a, b, 1.0f), b));
    EXPECT_TRUE(NearQuat(Slerp(a, b, 0.5f), AboutY(kHalfPI / 2)));
    EXPECT_TRUE(NearQuat(Slerp(a, b, 0.25f), AboutY(kHalfPI / 4)));

    // Opposite signs: the shorter arc, and between q and -q the result is q for every t.
    EXPECT_TRUE(SameRotation(Slerp(a, -b, 0.5f), AboutY(kHalfPI / 2)));
    Quaternionf q = Normalize(Quaternionf(0.3f, -0.2f, 0.6f, 0.7f));
    for (float t : {0.0f, 0.3f, 0.5f, 1.0f})
        EXPECT_TRUE(NearQuat(Slerp(q, -q, t), q)) << "t = " << t;

    // Close rotations go through the normalised linear path and stay unit length.
    Quaternionf c = AboutX(0.1f), d = AboutX(0.2f);
    EXPECT_TRUE(NearQuat(Slerp(c, d, 0.5f), AboutX(0.15f), 1e-4f));
    EXPECT_NEAR(Magnitude(Slerp(c, d, 0.5f)), 1.0f, 1e-6f);
}

TEST(Quaternion, FromToQuaternion)
{
    // Opposite directions: a half turn about Y for the X axis (the axis comes from from x (0, 1, 0) when from lies
    // along X), about X for the Y axis (from from x (1, 0, 0)).
    EXPECT_TRUE(SameRotation(FromToQuaternion(Vector3f(1, 0, 0), Vector3f(-1, 0, 0)), Quaternionf(0, 1, 0, 0)));
    EXPECT_TRUE(SameRotation(FromToQuaternion(Vector3f(0, 1, 0), Vector3f(0, -1, 0)), Quaternionf(1, 0, 0, 0)));

    struct Case
    {
        Vector3f from, to;
    };
    const Case cases[] = {
        {Vector3f(1, 0, 0), Vector3f(0, 1, 0)},    {Vector3f(0, 0, 5), Vector3f(3, 0, 0)},
        {Vector3f(1, 2, 3), Vector3f(-3, 1, 0.5f)}, {Vector3f(0, 0, 1), Vector3f(0.01f, 0, -1)},
        {Vector3f(2, 2, 2), Vector3f(-1, -1, -1)},  {Vector3f(0, 3, 0), Vector3f(0, 3, 0)},
    };
    for (const Case& c : cases)
    {
        Quaternionf q = FromToQuaternion(c.from, c.to);
        EXPECT_NEAR(Magnitude(q), 1.0f, 1e-5f);
        EXPECT_TRUE(NearVec(RotateVectorByQuat(q, Normalize(c.from)), Normalize(c.to), 1e-4f));
    }

    EXPECT_EQ(FromToQuaternion(Vector3f(0, 0, 0), Vector3f(1, 0, 0)), Quaternionf(0, 0, 0, 1));
    EXPECT_EQ(FromToQuaternion(Vector3f(1, 0, 0), Vector3f(0, 0, 9e-6f)), Quaternionf(0, 0, 0, 1));
}

TEST(Quaternion, LookRotation)
{
    Quaternionf q;
    ASSERT_TRUE(LookRotationToQuaternion(Vector3f(5, 0, 0), Vector3f(0, 1, 0), q));
    EXPECT_TRUE(SameRotation(q, AboutY(kHalfPI)));

    ASSERT_TRUE(LookRotationToQuaternion(Vector3f(1, -1, 2), Vector3f(0, 1, 0), q));
    EXPECT_TRUE(NearVec(RotateVectorByQuat(q, Vector3f(0, 0, 1)), Normalize(Vector3f(1, -1, 2))));
    Vector3f up = RotateVectorByQuat(q, Vector3f(0, 1, 0));
    EXPECT_GT(up.y, 0.0f);
    EXPECT_NEAR(RotateVectorByQuat(q, Vector3f(1, 0, 0)).y, 0.0f, 1e-6f); // right stays horizontal

    // Failures leave the output as it was.
    const Quaternionf sentinel(0.1f, 0.2f, 0.3f, 0.4f);
    struct Failure
    {
        const char* what;
        Vector3f forward, up;
    };
    const Failure failures[] = {
        {"forward parallel to up", Vector3f(0, 2, 0), Vector3f(0, 1, 0)},
        {"zero forward", Vector3f(0, 0, 0), Vector3f(0, 1, 0)},
        {"zero up", Vector3f(0, 0, 1), Vector3f(0, 0, 0)},
    };
    for (const Failure& f : failures)
    {
        SCOPED_TRACE(f.what);
        q = sentinel;
        EXPECT_FALSE(LookRotationToQuaternion(f.forward, f.up, q));
        EXPECT_EQ(q, sentinel);

        Matrix3x3f m(9, 9, 9, 9, 9, 9, 9, 9, 9);
        EXPECT_FALSE(LookRotationToMatrix(f.forward, f.up, m));
        EXPECT_TRUE(CompareApproximately(m, Matrix3x3f::Identity()));
    }
}

TEST(Quaternion, NormalizeSafeAndInverse)
{
    EXPECT_EQ(NormalizeSafe(Quaternionf(0, 0, 0, 0)), Quaternionf(0, 0, 0, 1));
    EXPECT_EQ(NormalizeSafe(Quaternionf(0, 0, 0, 9e-6f)), Quaternionf(0, 0, 0, 1));
    EXPECT_TRUE(NearQuat(NormalizeSafe(Quaternionf(0, 0, 0, -2)), Quaternionf(0, 0, 0, -1)));

    Quaternionf q = Quaternionf(1, 2, 3, 4);
    EXPECT_TRUE(NearQuat(q * Inverse(q), Quaternionf(0, 0, 0, 1)));
    Quaternionf u = Normalize(q);
    EXPECT_TRUE(NearVec(RotateVectorByQuat(Conjugate(u), RotateVectorByQuat(u, Vector3f(1, 2, 3))), Vector3f(1, 2, 3)));
}
