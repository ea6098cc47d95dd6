#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Graphics/GeometryHelpers.h"

namespace
{
const float kInf = std::numeric_limits<float>::infinity();

void ExpectNear(const Vector3f& want, const Vector3f& got, float tolerance = 1e-5f)
{
    EXPECT_NEAR(want.x, got.x, tolerance);
    EXPECT_NEAR(want.y, got.y, tolerance);
    EXPECT_NEAR(want.z, got.z, tolerance);
}
} // namespace

TEST(GeometryHelpers, BoxesTouchOverlapAndMeasureDistances)
{
    const AABB unit(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    struct Case
    {
        AABB other;
        bool overlap;
        bool touch;
    };
    const Case cases[] = {
        {AABB(Vector3f(2, 0, 0), Vector3f(1, 1, 1)), false, true}, // face to face
        {AABB(Vector3f(1.5f, 0, 0), Vector3f(1, 1, 1)), true, true},
        {AABB(Vector3f(3, 0, 0), Vector3f(0.5f, 1, 1)), false, false},
        {AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)), true, true}, // a point inside
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.overlap, AABBsOverlap(unit, c.other)) << c.other.m_Center.x;
        EXPECT_EQ(c.touch, AABBsTouch(unit, c.other)) << c.other.m_Center.x;
    }
    EXPECT_EQ(0.0f, SqrDistancePointAABB(Vector3f(1, 0.5f, 0), unit));
    EXPECT_EQ(9.0f + 4.0f, SqrDistancePointAABB(Vector3f(4, -3, 0), unit));
    EXPECT_TRUE(AABBIntersectsSphere(unit, Sphere{Vector3f(2.5f, 0, 0), 1.6f}));
    EXPECT_FALSE(AABBIntersectsSphere(unit, Sphere{Vector3f(2.5f, 0, 0), 1.5f}));

    // Empty boxes unite to nothing; an empty and a valid box give the valid one.
    const MinMaxAABB empty;
    const MinMaxAABB box(Vector3f(-1, 0, 2), Vector3f(1, 2, 3));
    const MinMaxAABB both = UniteMinMaxBoxes(empty, empty);
    EXPECT_EQ(kInf, both.m_Min.x);
    EXPECT_EQ(-kInf, both.m_Max.z);
    const MinMaxAABB one = UniteMinMaxBoxes(empty, box);
    ExpectNear(box.m_Min, one.m_Min);
    ExpectNear(box.m_Max, one.m_Max);
}

TEST(GeometryHelpers, TransformedBoxesMatchTheirTransformedCorners)
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, 2, 3), AxisAngleToQuaternion(Normalize(Vector3f(1, 1, 0)), 0.7f), Vector3f(2, 1, 0.5f));
    const AABB box(Vector3f(0.5f, -1, 2), Vector3f(1, 2, 3));
    const AABB fast = TransformAABB(box, m);
    const AABB corners = TransformAABBByCorners(box, m);
    ExpectNear(corners.m_Center, fast.m_Center, 1e-4f);
    ExpectNear(corners.m_Extent, fast.m_Extent, 1e-4f);
    const AABB point = TransformAABB(AABB(Vector3f(1, 1, 1), Vector3f(0, 0, 0)), m);
    ExpectNear(Vector3f(0, 0, 0), point.m_Extent);

    const Quaternionf q = AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.2f);
    const AABB rotated = TransformAABBByRotation(box, Vector3f(4, 5, 6), q);
    const AABB back = InverseTransformAABBByRotation(rotated, Vector3f(4, 5, 6), q);
    ExpectNear(box.m_Center, back.m_Center, 1e-4f);
}

TEST(GeometryHelpers, ClippingKeepsTouchingPolygonsAndDropsHiddenOnes)
{
    const Plane floor(0, 1, 0, 0); // inside above y = 0
    const Vector3f quad[4] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)};
    Vector3f out[16], cuts[16];
    uint8_t count = 0, cutCount = 0;
    EXPECT_TRUE(ClipPolygonByPlane(4, quad, floor, count, out, cutCount, cuts));
    EXPECT_EQ(4, count);
    EXPECT_EQ(0, cutCount);

    const Vector3f below[3] = {Vector3f(0, -1, 0), Vector3f(1, -1, 0), Vector3f(0, -2, 0)};
    EXPECT_FALSE(ClipPolygonByPlane(3, below, floor, count, out, cutCount, cuts));
    EXPECT_EQ(0, count);

    const Vector3f straddle[3] = {Vector3f(0, -1, 0), Vector3f(2, 1, 0), Vector3f(-2, 1, 0)};
    EXPECT_TRUE(ClipPolygonByPlane(3, straddle, floor, count, out, cutCount, cuts));
    EXPECT_EQ(4, count);
    EXPECT_EQ(2, cutCount);

    Vector3f hit;
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(0, 0, 0), Vector3f(1, 0, 0), floor, hit)); // in the plane
    EXPECT_TRUE(IntersectSegmentPlane(Vector3f(0, -1, 0), Vector3f(0, 3, 0), floor, hit));
    ExpectNear(Vector3f(0, 0, 0), hit);
    float t = -5.0f;
    EXPECT_FALSE(IntersectRayPlane(Vector3f(0, 1, 0), Vector3f(1, 0, 0), floor, t));
    EXPECT_EQ(-5.0f, t);
    EXPECT_TRUE(IntersectRayPlane(Vector3f(0, 2, 0), Vector3f(0, -1, 0), floor, t));
    EXPECT_EQ(2.0f, t);

    const Plane planes[2] = {floor, Plane(1, 0, 0, 0)};
    EXPECT_EQ(0.0f, SmallestOutsideDistance(Vector3f(1, 1, 0), planes, 2));
    EXPECT_EQ(0.5f, SmallestOutsideDistance(Vector3f(-0.5f, -3, 0), planes, 2));
    const AABB box(Vector3f(-3, 2, 0), Vector3f(1, 1, 1));
    EXPECT_FALSE(TestPlanesAABB(box, planes, 2));
    EXPECT_TRUE(TestPlanesAABBMasked(box, planes, 1u));
}

TEST(GeometryHelpers, FrustumCornersSlicesAndSpheres)
{
    // The identity maps the clip cube onto itself; a zero matrix puts every corner at the origin.
    Vector3f corners[8];
    FrustumCornersFromMatrix(Matrix4x4f::Identity(), corners);
    ExpectNear(Vector3f(-1, -1, -1), corners[0]);
    ExpectNear(Vector3f(1, 1, -1), corners[2]);
    ExpectNear(Vector3f(-1, 1, 1), corners[7]);
    Matrix4x4f zero = Matrix4x4f::Identity();
    zero.Get(3, 3) = 0.0f;
    Vector3f flat[8];
    FrustumCornersFromMatrix(zero, flat);
    ExpectNear(Vector3f(0, 0, 0), flat[5]);

    Vector3f slice[8];
    SliceFrustumCorners(corners, 0.25f, 0.5f, slice);
    EXPECT_NEAR(-0.5f, slice[0].z, 1e-6f);
    EXPECT_NEAR(0.0f, slice[4].z, 1e-6f);

    Vector3f center;
    float radius = 0;
    FrustumSliceBoundingSphere(corners, center, radius);
    for (const Vector3f& corner : {corners[0], corners[3], corners[5], corners[7]})
        EXPECT_LE(Magnitude(corner - center), radius + 1e-4f);

    const Vector3f tetra[4] = {Vector3f(1, 0, 0), Vector3f(-1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    CircumscribedSphere(tetra, center, radius);
    ExpectNear(Vector3f(0, 0, 0), center);
    EXPECT_NEAR(1.0f, radius, 1e-5f);
    const Vector3f coplanar[4] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0)};
    CircumscribedSphere(coplanar, center, radius);
    EXPECT_FALSE(std::isfinite(center.x) && std::isfinite(radius));

    // A frustum entirely outside the box extrudes nothing; one inside extrudes every clipped point.
    std::vector<Vector3f> points;
    FrustumBoxExtrudedPoints(corners, Vector3f(0, 0, 1), MinMaxAABB(Vector3f(5, 5, 5), Vector3f(6, 6, 6)), points);
    EXPECT_TRUE(points.empty());
    FrustumBoxExtrudedPoints(corners, Vector3f(0, 0, 1), MinMaxAABB(Vector3f(-2, -2, -2), Vector3f(2, 2, 2)), points);
    EXPECT_FALSE(points.empty());
    EXPECT_EQ(0u, points.size() % 2);

    Vector3f pyramid[5];
    PyramidPoints(2.0f, 4.0f, Matrix4x4f::Identity(), pyramid);
    ExpectNear(Vector3f(0.5f, 0.5f, 2.0f), pyramid[3]);
    EXPECT_NEAR(0.5f, TriangleArea(Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)), 1e-6f);
    MatrixStack stack;
    stack.depth = 7;
    stack.Reset();
    EXPECT_EQ(1, stack.depth);
}
