#include <gtest/gtest.h>

#include "Runtime/IMGUI/Gradient.h"

#include <cmath>
#include <limits>

namespace
{
uint32_t Rgba(const Gradient::Key32& k)
{
    return uint32_t(k.r) << 24 | uint32_t(k.g) << 16 | uint32_t(k.b) << 8 | k.a;
}

Gradient BlackToWhite()
{
    Gradient g;
    Gradient::ColorKey colors[2];
    colors[0].time = 0.0f;
    colors[1].r = colors[1].g = colors[1].b = 1.0f;
    colors[1].time = 1.0f;
    Gradient::AlphaKey alphas[2] = {{1.0f, 0.0f}, {1.0f, 1.0f}};
    g.SetKeys(colors, 2, alphas, 2);
    return g;
}
} // namespace

TEST(Gradient, EvaluatesTheDefaultAndATwoKeyBlend)
{
    Gradient plain;
    EXPECT_EQ(0xffffffffu, Rgba(plain.Evaluate(0.5f)));
    const Gradient g = BlackToWhite();
    EXPECT_EQ(0x7f7f7fffu, Rgba(g.Evaluate(0.5f)));
    EXPECT_EQ(0x000000ffu, Rgba(g.Evaluate(0.0f)));
    EXPECT_EQ(0xffffffffu, Rgba(g.Evaluate(1.0f)));
}

TEST(Gradient, TimesOutsideTheRangeAreClamped)
{
    const Gradient g = BlackToWhite();
    EXPECT_EQ(Rgba(g.Evaluate(1.0f)), Rgba(g.Evaluate(2.0f)));
    EXPECT_EQ(Rgba(g.Evaluate(0.0f)), Rgba(g.Evaluate(-1.0f)));
    EXPECT_EQ(Rgba(g.Evaluate(0.0f)), Rgba(g.Evaluate(std::numeric_limits<float>::quiet_NaN())));
}

TEST(Gradient, KeySetting)
{
    Gradient g;
    Gradient::ColorKey one;
    one.r = 0.2f;
    one.g = 0.4f;
    one.b = 1.5f;
    one.time = 0.3f;
    g.SetColorKeys(&one, 1);
    EXPECT_EQ(2, g.numColorKeys);
    EXPECT_EQ(0, g.colorTimes[0]);
    EXPECT_EQ(65535, g.colorTimes[1]);
    EXPECT_EQ(51, g.keys[1].r);
    EXPECT_EQ(102, g.keys[1].g);
    EXPECT_EQ(255, g.keys[1].b);

    // Out of order, one time above 1 and one below 0, and two at the same time keep their given order.
    Gradient::ColorKey keys[4];
    keys[0].r = 1.0f / 255.0f, keys[0].time = 1.2f;
    keys[1].r = 2.0f / 255.0f, keys[1].time = 0.5f;
    keys[2].r = 3.0f / 255.0f, keys[2].time = -0.1f;
    keys[3].r = 4.0f / 255.0f, keys[3].time = 0.5f;
    g.SetColorKeys(keys, 4);
    ASSERT_EQ(4, g.numColorKeys);
    const uint16_t times[] = {0, 32768, 32768, 65535};
    const uint8_t reds[] = {3, 2, 4, 1};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(times[i], g.colorTimes[i]) << i;
        EXPECT_EQ(reds[i], g.keys[i].r) << i;
    }

    // Alpha keys move only their own bytes; more than 8 keys use the first 8.
    Gradient::AlphaKey alphas[10];
    for (int i = 0; i < 10; ++i)
        alphas[i] = {float(i) / 10.0f, 1.0f - float(i) / 10.0f};
    g.SetAlphaKeys(alphas, 10);
    EXPECT_EQ(8, g.numAlphaKeys);
    EXPECT_EQ(179, g.keys[0].a); // 0.7, the latest of the first eight, comes first
    EXPECT_EQ(3, g.keys[0].r);
}

TEST(Gradient, BakesEveryKeyTimeOnce)
{
    Gradient g = BlackToWhite();
    Gradient::AlphaKey alphas[3] = {{1.0f, 0.0f}, {0.0f, 0.5f}, {1.0f, 1.0f}};
    g.SetAlphaKeys(alphas, 3);
    BakedGradient baked;
    BakeGradient(g, baked);
    ASSERT_EQ(3, baked.count);
    EXPECT_EQ(0u, baked.times[0]);
    EXPECT_EQ(32768u, baked.times[1]);
    EXPECT_EQ(65535u, baked.times[2]);
    EXPECT_EQ(16777216u / 32768u + 1u, baked.reciprocalLengths[1]);
    EXPECT_EQ(16777216u / 32767u + 1u, baked.reciprocalLengths[2]);
    EXPECT_EQ(Rgba(g.Evaluate(0.5f)), Rgba(baked.colors[1]));
    EXPECT_EQ(0, baked.colors[1].a);
}
