#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"

namespace
{
TEST(ModuleInterfaces, AbsentModulesAreNull)
{
    EXPECT_EQ(GetIPhysics(), nullptr);
    EXPECT_EQ(GetIRaycast(), nullptr);
    EXPECT_EQ(GetIAudio(), nullptr);
    EXPECT_EQ(GetIAnimation(), nullptr);
    EXPECT_EQ(GetITerrainManager(), nullptr);
}

TEST(ModuleInterfaces, ActiveColorSpaceNeedsPlayerSettingsAndLinearSupport)
{
    // No player settings manager: -1.
    SetManagerSlot(kPlayerSettings, nullptr);
    EXPECT_EQ(GetActiveColorSpace(), -1);

    // Any non-null slot stands for the player settings here; the answer never reads it.
    alignas(16) static unsigned char storage[64];
    struct Sources
    {
        static int Linear() { return 1; }
        static bool Supported() { return true; }
        static bool Unsupported() { return false; }
    };
    Object* marker = reinterpret_cast<Object*>(&storage);
    SetManagerSlot(kPlayerSettings, marker);
    SetActiveColorSpaceSources(&Sources::Linear, &Sources::Unsupported);
    EXPECT_EQ(GetActiveColorSpace(), 0);
    SetActiveColorSpaceSources(&Sources::Linear, &Sources::Supported);
    EXPECT_EQ(GetActiveColorSpace(), 1);
    SetActiveColorSpaceSources(nullptr, nullptr);
    SetManagerSlot(kPlayerSettings, nullptr);
}

TEST(SegmentGeometry, BoundsAndOverlap)
{
    const float inf = std::numeric_limits<float>::infinity();
    MinMaxAABB empty = SegmentListBounds(nullptr, 0);
    EXPECT_EQ(empty.m_Min.x, inf);
    EXPECT_EQ(empty.m_Max.y, -inf);

    CollisionSegment segments[] = {{0, Vector3f(1, 2, 3), Vector3f(-1, 5, 3)}, {1, Vector3f(0, 0, 7), Vector3f(2, 1, -2)}};
    MinMaxAABB bounds = SegmentListBounds(segments, 2);
    EXPECT_EQ(bounds.m_Min, Vector3f(-1, 0, -2));
    EXPECT_EQ(bounds.m_Max, Vector3f(2, 5, 7));

    struct Case
    {
        CollisionSegment segment;
        AABB box;
        bool overlaps;
    } cases[] = {
        // A zero-length segment overlaps a box containing its point.
        {{0, Vector3f(1, 1, 1), Vector3f(1, 1, 1)}, AABB(Vector3f(0, 0, 0), Vector3f(2, 2, 2)), true},
        // Touching counts.
        {{0, Vector3f(0, 0, 0), Vector3f(2, 0, 0)}, AABB(Vector3f(3, 0, 0), Vector3f(1, 1, 1)), true},
        {{0, Vector3f(0, 0, 0), Vector3f(2, 0, 0)}, AABB(Vector3f(3.5f, 0, 0), Vector3f(1, 1, 1)), false},
        // A reversed segment has the same box.
        {{0, Vector3f(2, 0, 0), Vector3f(0, 0, 0)}, AABB(Vector3f(3, 0, 0), Vector3f(1, 1, 1)), true},
        {{0, Vector3f(0, 0, 0), Vector3f(2, 0, 0)}, AABB(Vector3f(1, 3, 0), Vector3f(1, 1, 1)), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentOverlapsAnyBox(c.segment, &c.box, 1), c.overlaps);
    EXPECT_FALSE(SegmentOverlapsAnyBox(cases[0].segment, &cases[0].box, 0));
}
} // namespace
