#include "Runtime/Particles/SpatialHash.h"

#include "Runtime/Utilities/Hash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    struct SpatialHashTest : ::testing::Test
    {
        SpatialHashMap* map = SpatialHashCreate();
        ~SpatialHashTest() override { SpatialHashDestroy(map); }
    };

    TEST_F(SpatialHashTest, DirectionsSplitACellAndTheDominantAxisPicksTheEntry)
    {
        EXPECT_EQ(32u, map->bucket_count());
        const Vector4f first(0, 1, 0, 2), second(1, 0, 0, 3), third(0, 0, 1, 4);
        EXPECT_TRUE(SpatialHashInsert(*map, Vector3f(0.1f, 0.2f, 0.3f), Vector3f(1, 0, 0), first, 10, 11, 1.0f));
        EXPECT_TRUE(SpatialHashInsert(*map, Vector3f(0.9f, 3.9f, 0.5f), Vector3f(-1, 0, 0), second, 20, 21, 1.0f));
        EXPECT_EQ(2u, map->size());
        // Same cell, x dominant and positive: replaces the first entry. (Cell 0,0,0 with direction 0 is an
        // ordinary key here.)
        EXPECT_TRUE(SpatialHashInsert(*map, Vector3f(0.5f, 1.0f, 0.5f), Vector3f(2, 0.5f, 0), third, 30, 31, 1.0f));
        EXPECT_EQ(2u, map->size());

        Vector4f value;
        int a = 0, b = 0;
        ASSERT_TRUE(SpatialHashFind(*map, Vector3f(0, 0, 0), Vector3f(1, 1, 0), value, a, b, 1.0f));
        EXPECT_EQ(third, value);
        EXPECT_EQ(30, a);
        EXPECT_EQ(31, b);
        ASSERT_TRUE(SpatialHashFind(*map, Vector3f(0, 0, 0), Vector3f(-3, 0, 2), value, a, b, 1.0f));
        EXPECT_EQ(second, value);
        EXPECT_FALSE(SpatialHashFind(*map, Vector3f(0, 0, 0), Vector3f(0, 1, 0), value, a, b, 1.0f));
        EXPECT_FALSE(SpatialHashFind(*map, Vector3f(-0.1f, 0, 0), Vector3f(1, 0, 0), value, a, b, 1.0f));
        // y cells are four times as tall.
        EXPECT_FALSE(SpatialHashFind(*map, Vector3f(0, 4.0f, 0), Vector3f(1, 0, 0), value, a, b, 1.0f));
    }

    TEST(SpatialHash, DirectionIndexAndKey)
    {
        struct Case
        {
            Vector3f direction;
            int index;
        };
        const Case cases[] = {
            {{1, 0, 0}, 0},  {{-1, 0, 0}, 1}, {{0, 1, 0}, 2},   {{0, -1, 0}, 3}, {{0, 0, 1}, 4},
            {{0, 0, -1}, 5}, {{1, 1, 1}, 0},  {{0, -1, -1}, 3}, {{0, 0, 0}, 1},  {{0.5f, -2, 2}, 3},
        };
        for (const Case& c : cases)
            EXPECT_EQ(c.index, SpatialHashDirectionIndex(c.direction))
                << c.direction.x << "," << c.direction.y << "," << c.direction.z;

        const int32_t cell[3] = {-1, 0, 3};
        const uint64_t expected = MurmurHash64A(cell, 12, 0xDEADBEEF186726FEull) ^ 5u;
        EXPECT_EQ(expected, SpatialHashKey(Vector3f(-1.5f, 7.9f, 6.0f), Vector3f(0, 0, -1), 2.0f));
    }

    TEST_F(SpatialHashTest, GrowsPastHalfFullAndClearReturnsToTheMinimum)
    {
        const Vector4f v(1, 2, 3, 4);
        for (int i = 0; i < 16; ++i)
            SpatialHashInsert(*map, Vector3f(float(i), 0, 0), Vector3f(1, 0, 0), v, i, 0, 1.0f);
        EXPECT_EQ(32u, map->bucket_count());
        SpatialHashInsert(*map, Vector3f(16.0f, 0, 0), Vector3f(1, 0, 0), v, 16, 0, 1.0f);
        EXPECT_EQ(64u, map->bucket_count());
        EXPECT_EQ(17u, map->size());

        SpatialHashClear(*map);
        EXPECT_EQ(0u, map->size());
        EXPECT_EQ(32u, map->bucket_count());
        Vector4f value;
        int a, b;
        EXPECT_FALSE(SpatialHashFind(*map, Vector3f(3.0f, 0, 0), Vector3f(1, 0, 0), value, a, b, 1.0f));
        EXPECT_TRUE(SpatialHashInsert(*map, Vector3f(3.0f, 0, 0), Vector3f(1, 0, 0), v, 3, 0, 1.0f));
    }

    TEST_F(SpatialHashTest, OutlandishPositionsAndCellSizesStayUsable)
    {
        const float inf = std::numeric_limits<float>::infinity();
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const Vector4f v(1, 2, 3, 4);
        const Vector3f positions[] = {Vector3f(1e30f, -1e30f, 0), Vector3f(nan, 0, 0), Vector3f(inf, inf, inf)};
        for (const Vector3f& p : positions)
        {
            // Every call stays defined; the cell of the empty marker (all coordinates at the maximum, direction 0)
            // is the one that cannot be cached.
            const bool inserted = SpatialHashInsert(*map, p, Vector3f(1, 0, 0), v, 1, 2, 1.0f);
            Vector4f value;
            int a, b;
            EXPECT_EQ(inserted, SpatialHashFind(*map, p, Vector3f(1, 0, 0), value, a, b, 1.0f));
        }
        EXPECT_FALSE(SpatialHashInsert(*map, Vector3f(inf, inf, inf), Vector3f(1, 0, 0), v, 1, 2, 1.0f));
        EXPECT_TRUE(SpatialHashInsert(*map, Vector3f(inf, inf, inf), Vector3f(0, 0, 1), v, 1, 2, 1.0f));
        // A zero cell size sends x and z to the outermost cells and y (0 / 0) to cell 0.
        EXPECT_TRUE(SpatialHashInsert(*map, Vector3f(-1, 0, 1), Vector3f(1, 0, 0), v, 1, 2, 0.0f));
    }
}
