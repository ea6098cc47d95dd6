#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Tests/MathTestUtility.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

using namespace mathtest;

TEST(Vector3, CrossIsLeftHandedRightFromUpAndForward)
{
    EXPECT_EQ(Cross(Vector3f(0, 1, 0), Vector3f(0, 0, 1)), Vector3f(1, 0, 0));
    EXPECT_EQ(Cross(Vector3f(0, 0, 1), Vector3f(1, 0, 0)), Vector3f(0, 1, 0));
    EXPECT_EQ(Cross(Vector3f(1, 0, 0), Vector3f(0, 1, 0)), Vector3f(0, 0, 1));
}

TEST(Vector3, NormalizeRobust)
{
    const float big = 1e30f;
    struct Case
    {
        const char* what;
        Vector3f in, expected;
        float reciprocal;
    };
    const Case cases[] = {
        {"below threshold everywhere", Vector3f(0, 0, 1e-6f), Vector3f(0, 1, 0), 0.0f},
        {"zero", Vector3f(0, 0, 0), Vector3f(0, 1, 0), 0.0f},
        {"3-4-5", Vector3f(3, 4, 0), Vector3f(0.6f, 0.8f, 0), 0.2f},
        {"negative largest", Vector3f(0, 0, -5), Vector3f(0, 0, -1), 0.2f},
        {"tiny components count as zero", Vector3f(1e-6f, -3, 2e-6f), Vector3f(0, -1, 0), 1.0f / 3.0f},
        {"just above threshold", Vector3f(2e-5f, 0, 0), Vector3f(1, 0, 0), 50000.0f},
        {"would overflow when squared", Vector3f(big, -big, 0), Vector3f(0.70710678f, -0.70710678f, 0),
         0.70710678f / big},
        {"tie goes to x", Vector3f(-2, 2, 1), Vector3f(-2.0f / 3, 2.0f / 3, 1.0f / 3), 1.0f / 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        float reciprocal = -1.0f;
        Vector3f out = NormalizeRobust(c.in, reciprocal);
        EXPECT_TRUE(NearVec(out, c.expected, 1e-6f));
        EXPECT_FLOAT_EQ(reciprocal, c.reciprocal);
    }
}

TEST(Vector3, OrthoNormalize)
{
    struct Case
    {
        const char* what;
        Vector3f normal, tangent, expectedNormal, expectedTangent;
    };
    const Case cases[] = {
        {"projection", Vector3f(0, 0, 2), Vector3f(3, 0, 5), Vector3f(0, 0, 1), Vector3f(1, 0, 0)},
        {"zero normal", Vector3f(0, 0, 0), Vector3f(1, 4, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)},
        {"tangent along normal (z branch)", Vector3f(0, 0, 3), Vector3f(0, 0, -1), Vector3f(0, 0, 1),
         Vector3f(0, -1, 0)},
        {"tangent along normal (xy branch)", Vector3f(2, 0, 0), Vector3f(5, 0, 0), Vector3f(1, 0, 0),
         Vector3f(0, 1, 0)},
        {"zero tangent", Vector3f(0, 1, 0), Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(-1, 0, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Vector3f n = c.normal, t = c.tangent;
        OrthoNormalize(n, t);
        EXPECT_TRUE(NearVec(n, c.expectedNormal));
        EXPECT_TRUE(NearVec(t, c.expectedTangent));
    }

    // A general pair ends up unit length and perpendicular.
    Vector3f n(1, 2, 3), t(-2, 0.5f, 4);
    OrthoNormalize(n, t);
    EXPECT_NEAR(Magnitude(n), 1.0f, 1e-6f);
    EXPECT_NEAR(Magnitude(t), 1.0f, 1e-6f);
    EXPECT_NEAR(Dot(n, t), 0.0f, 1e-6f);

    for (const Vector3f& v : {Vector3f(0.1f, 0.2f, 0.9f), Vector3f(0.9f, -0.3f, 0.1f), Vector3f(0, 0, -1)})
    {
        Vector3f p = OrthoNormalVectorFast(Normalize(v));
        EXPECT_NEAR(Magnitude(p), 1.0f, 1e-6f);
        EXPECT_NEAR(Dot(p, v), 0.0f, 1e-6f);
    }
}

TEST(Vector3, NormalizeSafeAndConstants)
{
    EXPECT_EQ(NormalizeSafe(Vector3f(0, 0, 9e-6f)), Vector3f::zero);
    EXPECT_EQ(NormalizeSafe(Vector3f(0, 0, 0), Vector3f::yAxis), Vector3f(0, 1, 0));
    EXPECT_TRUE(NearVec(NormalizeSafe(Vector3f(0, -4, 0)), Vector3f(0, -1, 0)));
    EXPECT_FALSE(IsFinite(Vector3f::infinityVec));
    EXPECT_FALSE(IsFinite(Vector3f(0, std::nanf(""), 0)));
    EXPECT_TRUE(IsFinite(Vector3f::one));
}

TEST(SmallTypes, ColorsBoxesAndRects)
{
    // Bytes in R, G, B, A order; float colours clamp and round.
    ColorRGBA32 c(ColorRGBAf(1.5f, 0.5f, -1.0f, std::nanf("")));
    EXPECT_EQ(c, ColorRGBA32(255, 128, 0, 0));
    EXPECT_EQ(ColorRGBA32(1, 2, 3, 4).GetUInt32(), 0x04030201u);
    EXPECT_EQ(ColorRGBA32::FromUInt32(0x04030201u), ColorRGBA32(1, 2, 3, 4));

    AABB box(Vector3f(1, 1, 1), Vector3f(1, 2, 3));
    box.Encapsulate(Vector3f(0.5f, 4, -3));
    EXPECT_EQ(box.GetMin(), Vector3f(0, -1, -3));
    EXPECT_EQ(box.GetMax(), Vector3f(2, 4, 4));

    MinMaxAABB empty;
    EXPECT_FALSE(empty.IsValid());
    empty.Encapsulate(Vector3f(1, 2, 3));
    EXPECT_TRUE(empty.IsValid());
    EXPECT_EQ(empty.ToAABB(), AABB(Vector3f(1, 2, 3), Vector3f(0, 0, 0)));

    Rectf r(1, 2, 3, 4);
    EXPECT_TRUE(r.Contains(1, 2));
    EXPECT_FALSE(r.Contains(4, 2));
    EXPECT_EQ(r.GetYMax(), 6.0f);
    EXPECT_TRUE(Rectf(0, 0, 0, 1).IsEmpty());
}
