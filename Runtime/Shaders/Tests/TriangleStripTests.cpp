#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "Runtime/Shaders/TriangleStripBuilder.h"

namespace
{
// The triangles of a list, each rotated so that its smallest index comes first (winding kept), sorted.
std::vector<std::array<uint32_t, 3>> Canonical(const std::vector<uint32_t>& list)
{
    std::vector<std::array<uint32_t, 3>> out;
    for (size_t t = 0; t + 2 < list.size(); t += 3)
    {
        std::array<uint32_t, 3> tri = {list[t], list[t + 1], list[t + 2]};
        while (tri[0] != std::min({tri[0], tri[1], tri[2]}))
            std::rotate(tri.begin(), tri.begin() + 1, tri.end());
        out.push_back(tri);
    }
    std::sort(out.begin(), out.end());
    return out;
}
} // namespace

TEST(TriangleStrips, BuilderCases)
{
    struct Case
    {
        std::vector<uint32_t> triangles;
        std::vector<uint32_t> strip;
    } cases[] = {
        {{0, 1, 2}, {2, 0, 1}},
        {{0, 1, 2, 2, 1, 3}, {3, 2, 1, 0}},
        {{0, 1, 2, 3, 4, 5}, {2, 0, 1, 1, 5, 5, 5, 3, 4}},
        {{0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4}, {5, 4, 3, 2, 1, 0}},
    };
    for (const Case& c : cases)
    {
        std::vector<uint32_t> strip;
        ASSERT_TRUE(StripifyTriangles(c.triangles.data(), uint32_t(c.triangles.size()), strip));
        EXPECT_EQ(strip, c.strip);
    }
}

TEST(TriangleStrips, EdgeOfThreeTrianglesAndEmptyListsFail)
{
    const uint32_t fan[] = {0, 1, 2, 1, 0, 3, 0, 1, 4};
    TriangleStripBuilder builder;
    EXPECT_FALSE(builder.Init(3, nullptr, fan));
    TriangleStripBuilder::Result result;
    EXPECT_FALSE(builder.Compute(result));
    std::vector<uint32_t> strip = {7};
    EXPECT_FALSE(StripifyTriangles(fan, 9, strip));
    EXPECT_TRUE(strip.empty());
    EXPECT_FALSE(StripifyTriangles(fan, 0, strip));
    // A count that is not a multiple of three is rounded down.
    ASSERT_TRUE(StripifyTriangles(fan, 4, strip));
    EXPECT_EQ(strip, (std::vector<uint32_t>{2, 0, 1}));
}

TEST(TriangleStrips, EveryTriangleOnceWithItsWindingOnAGrid)
{
    // A 7 x 5 grid of quads, two triangles each, with a pseudo-random choice of diagonal.
    std::vector<uint32_t> list;
    uint32_t seed = 99;
    for (uint32_t y = 0; y < 5; ++y)
        for (uint32_t x = 0; x < 7; ++x)
        {
            const uint32_t a = y * 8 + x, b = a + 1, c = a + 8, d = a + 9;
            seed = seed * 1103515245u + 12345u;
            if (seed & 0x10000)
                list.insert(list.end(), {a, b, d, a, d, c});
            else
                list.insert(list.end(), {a, b, c, b, d, c});
        }
    std::vector<uint32_t> strip;
    ASSERT_TRUE(StripifyTriangles(list.data(), uint32_t(list.size()), strip));
    std::vector<uint32_t> back;
    AppendStripTriangles32(strip.data(), int(strip.size()), back);
    EXPECT_EQ(Canonical(back), Canonical(list));
    EXPECT_LT(strip.size(), list.size());
}

TEST(TriangleStrips, StripsToLists)
{
    const uint16_t simple[] = {0, 1, 2, 3};
    const uint16_t joined[] = {0, 1, 2, 2, 5, 5, 6, 7};
    EXPECT_EQ(CountStripTriangles16(simple, 4), 2);
    EXPECT_EQ(CountStripTriangles16(joined, 8), 2);
    EXPECT_EQ(CountStripTriangles16(simple, 2), 0);
    uint16_t out16[6];
    StripToTriangles16(simple, 4, out16);
    EXPECT_EQ(std::vector<uint16_t>(out16, out16 + 6), (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
    uint32_t out32[6];
    StripToTriangles16To32(joined, 8, out32);
    EXPECT_EQ(std::vector<uint32_t>(out32, out32 + 6), (std::vector<uint32_t>{0, 1, 2, 6, 5, 7}));
    const uint32_t joined32[] = {0, 1, 2, 2, 5, 5, 6, 7};
    EXPECT_EQ(CountStripTriangles32(joined32, 8), 2);
    StripToTriangles32(joined32, 8, out32);
    EXPECT_EQ(out32[3], 6u);
    std::vector<uint32_t> appended = {9};
    AppendStripTriangles16(joined, 8, appended);
    EXPECT_EQ(appended, (std::vector<uint32_t>{9, 0, 1, 2, 6, 5, 7}));
    AppendStripTriangles16(simple, 1, appended);
    EXPECT_EQ(appended.size(), 7u);
}
