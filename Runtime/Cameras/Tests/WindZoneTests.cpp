#include <gtest/gtest.h>

#include "Runtime/Cameras/WindZone.h"

TEST(WindZone, NoZonesNoWind)
{
    const Vector4f w = ComputeTotalWindForce(GetWindZoneList(), AABB(Vector3f(3, 4, 5), Vector3f(1, 1, 1)), 12.5f);
    EXPECT_EQ(0.0f, w.x);
    EXPECT_EQ(0.0f, w.y);
    EXPECT_EQ(0.0f, w.z);
    EXPECT_EQ(0.0f, w.w);
}

TEST(WindZone, DirectionalAndSphericalZones)
{
    WindZoneList list;
    WindZone directional;
    directional.windMain = 2.0f;
    directional.windTurbulence = 0.5f;
    directional.windPulseMagnitude = 0.0f; // no pulse: m = 1 at any time
    list.Add(directional);
    Vector4f w = ComputeTotalWindForce(list, AABB(Vector3f(7, 0, -3), Vector3f(1, 1, 1)), 99.0f);
    EXPECT_FLOAT_EQ(2.0f, w.z);
    EXPECT_FLOAT_EQ(0.5f, w.w);
    WindZoneList::Remove(directional);

    WindZone sphere;
    sphere.mode = 1;
    sphere.radius = 4.0f;
    sphere.windMain = 3.0f;
    sphere.windTurbulence = 1.0f;
    sphere.windPulseMagnitude = 0.0f;
    list.Add(sphere);
    // A box whose face lies exactly on the radius: falloff 0, no wind.
    w = ComputeTotalWindForce(list, AABB(Vector3f(5, 0, 0), Vector3f(1, 1, 1)), 0.0f);
    EXPECT_EQ(0.0f, w.x);
    EXPECT_EQ(0.0f, w.w);
    // A box holding the zone: full strength towards the box's raised centre (0, 1, 0) + (0, 0.5 * 2, 0).
    w = ComputeTotalWindForce(list, AABB(Vector3f(0, 1, 0), Vector3f(2, 2, 2)), 0.0f);
    EXPECT_NEAR(0.0f, w.x, 1e-6f);
    EXPECT_FLOAT_EQ(3.0f, w.y);
    EXPECT_FLOAT_EQ(1.0f, w.w);
}
