#include <gtest/gtest.h>

#include "Runtime/Math/KeyframeHelpers.h"

namespace
{
template <class T>
struct Key
{
    float time;
    T value, inSlope, outSlope;
};
const float inf = kInfinity;
} // namespace

TEST(KeyframeHelpers, FloatSegments)
{
    struct Case
    {
        float leftOut, rightIn;
        bool stepped;
    };
    const Case cases[] = {{0, 0, false}, {inf, 0, true}, {0, inf, true}, {-inf, 0, false}, {1e30f, 0, false}};
    for (const Case& c : cases)
    {
        Key<float> l{0, 2, 0, c.leftOut}, r{1, 5, c.rightIn, 0};
        float value = 9, tangent = 9, coefficients[4] = {1, 2, 3, 4};
        EXPECT_EQ(HandleSteppedCurve(l, r, value), c.stepped);
        EXPECT_EQ(HandleSteppedTangent(l, r, tangent), c.stepped);
        EXPECT_EQ(HandleSteppedCoefficients(l, r, coefficients), c.stepped);
        EXPECT_EQ(value, c.stepped ? 2.0f : 9.0f);
        EXPECT_EQ(tangent, c.stepped ? inf : 9.0f);
        EXPECT_EQ(coefficients[0], c.stepped ? 0.0f : 1.0f);
        EXPECT_EQ(coefficients[3], c.stepped ? 2.0f : 4.0f);
    }
}

TEST(KeyframeHelpers, VectorComponentsStepOnTheirOwn)
{
    Key<Vector3f> l{0, Vector3f(1, 2, 3), Vector3f(), Vector3f(inf, 0, 0)};
    Key<Vector3f> r{1, Vector3f(4, 5, 6), Vector3f(0, 0, inf), Vector3f()};
    Vector3f value(7, 8, 9), tangent(7, 8, 9);
    Vector3f coefficients[4] = {Vector3f(1, 1, 1), Vector3f(2, 2, 2), Vector3f(3, 3, 3), Vector3f(4, 4, 4)};
    EXPECT_TRUE(HandleSteppedCurve(l, r, value));
    EXPECT_TRUE(HandleSteppedTangent(l, r, tangent));
    EXPECT_TRUE(HandleSteppedCoefficients(l, r, coefficients));
    EXPECT_EQ(value, Vector3f(1, 8, 3));
    EXPECT_EQ(tangent, Vector3f(inf, 8, inf));
    EXPECT_EQ(coefficients[0], Vector3f(0, 1, 0));
    EXPECT_EQ(coefficients[2], Vector3f(0, 3, 0));
    EXPECT_EQ(coefficients[3], Vector3f(1, 4, 3));

    Key<Vector3f> smooth{0, Vector3f(1, 2, 3), Vector3f(), Vector3f()};
    EXPECT_FALSE(HandleSteppedCurve(smooth, smooth, value));
}

TEST(KeyframeHelpers, QuaternionStepsWhole)
{
    Key<Quaternionf> l{0, Quaternionf(0.1f, 0.2f, 0.3f, 0.9f), Quaternionf(0, 0, 0, 0), Quaternionf(0, inf, 0, 0)};
    Key<Quaternionf> r{1, Quaternionf(0, 0, 0, 1), Quaternionf(0, 0, 0, 0), Quaternionf(0, 0, 0, 0)};
    Quaternionf value(5, 5, 5, 5), tangent(5, 5, 5, 5);
    Quaternionf coefficients[4] = {Quaternionf(1, 1, 1, 1), Quaternionf(2, 2, 2, 2), Quaternionf(3, 3, 3, 3),
                                   Quaternionf(4, 4, 4, 4)};
    EXPECT_TRUE(HandleSteppedCurve(l, r, value));
    EXPECT_TRUE(HandleSteppedTangent(l, r, tangent));
    EXPECT_TRUE(HandleSteppedCoefficients(l, r, coefficients));
    EXPECT_EQ(value, l.value);
    EXPECT_EQ(tangent, Quaternionf(5, inf, 5, 5));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(coefficients[i], Quaternionf(0, 0, 0, 0));
    EXPECT_EQ(coefficients[3], l.value);

    Key<Quaternionf> smooth{0, Quaternionf(0, 0, 0, 1), Quaternionf(0, 0, 0, 0), Quaternionf(1, 1, 1, 1)};
    EXPECT_FALSE(HandleSteppedCurve(smooth, smooth, value));
    EXPECT_FALSE(HandleSteppedCoefficients(smooth, smooth, coefficients));
}

TEST(KeyframeHelpers, ScaleKeyframeTimesKeepsTheShape)
{
    // Twice as long: times double, slopes halve, so values at matching times stay the same.
    Key<float> keys[2] = {{1, 0, 4, 2}, {3, 1, -6, inf}};
    ScaleKeyframeTimes(keys, 2, 2.0f);
    EXPECT_EQ(keys[0].time, 2.0f);
    EXPECT_EQ(keys[0].inSlope, 2.0f);
    EXPECT_EQ(keys[0].outSlope, 1.0f);
    EXPECT_EQ(keys[1].time, 6.0f);
    EXPECT_EQ(keys[1].inSlope, -3.0f);
    EXPECT_EQ(keys[1].outSlope, inf); // a step stays a step
    EXPECT_EQ(keys[1].value, 1.0f);

    Key<Vector3f> vectorKey{1, Vector3f(1, 2, 3), Vector3f(2, 4, 6), Vector3f(-2, 0, inf)};
    ScaleKeyframeTimes(&vectorKey, 1, 0.5f);
    EXPECT_EQ(vectorKey.time, 0.5f);
    EXPECT_EQ(vectorKey.inSlope, Vector3f(4, 8, 12));
    EXPECT_EQ(vectorKey.outSlope, Vector3f(-4, 0, inf));
}
