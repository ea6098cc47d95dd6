#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// A plane n.p + d = 0; a point is inside (in front) when n.p + d >= 0.
struct Plane
{
    Vector3f normal;
    float distance;

    Plane() = default;
    Plane(float a, float b, float c, float d) : normal(a, b, c), distance(d) {}
    float GetDistanceToPoint(const Vector3f& p) const { return Dot(normal, p) + distance; }
};

struct Sphere
{
    Vector3f center;
    float radius;
};

// A box with zero centre and extent.
extern const AABB kZeroAABB;

// A small fixed-depth stack of matrices.
struct MatrixStack
{
    Matrix4x4f matrices[16];
    int depth = 1;
    // Depth 1 with the identity on top.
    void Reset();
};

float SqrDistancePointAABB(const Vector3f& point, const AABB& box);
// Corner i takes +extent on x for bit 0 of i, on y for bit 1, on z for bit 2.
void AABBCorners(const AABB& box, Vector3f out[8]);
// Corners in frustum order: (-,-,-), (+,-,-), (+,+,-), (-,+,-), then the same with +z.
void MinMaxBoxCorners(const MinMaxAABB& box, Vector3f out[8]);
MinMaxAABB UniteMinMaxBoxes(const MinMaxAABB& a, const MinMaxAABB& b);

AABB TransformAABB(const AABB& box, const Matrix4x4f& matrix);
AABB TransformAABBByRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation);
AABB InverseTransformAABBByRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation);
// Transforms the eight corners (affine part only) and boxes them.
AABB TransformAABBByCorners(const AABB& box, const Matrix4x4f& matrix);

// The clip cube's corners through an inverse view-projection, in frustum order; a corner whose w is within
// +-1e-7 becomes the origin.
void FrustumCornersFromMatrix(const Matrix4x4f& inverseViewProjection, Vector3f out[8]);
void SliceFrustumCorners(const Vector3f corners[8], float nearFraction, float farFraction, Vector3f out[8]);

// Sutherland-Hodgman against one plane. Crossing points are also appended to the cut list (its count grows and is
// never reset here). False when nothing is left.
bool ClipPolygonByPlane(int count, const Vector3f* vertices, const Plane& plane, uint8_t& outCount,
                        Vector3f* outVertices, uint8_t& cutCount, Vector3f* cutVertices);
// Clips every polygon by the plane, projects what is left and grows the box; x and y end clamped to [-1, 1].
void ClippedPolygonsScreenRect(const Vector3f* vertices, const uint8_t* counts, int polygonCount, const Plane& plane,
                               const Matrix4x4f& matrix, MinMaxAABB& box);
// The frustum clipped to the box, each remaining point with its exit point from the box along -direction.
void FrustumBoxExtrudedPoints(const Vector3f corners[8], const Vector3f& direction, const MinMaxAABB& box,
                              std::vector<Vector3f>& out);
void FrustumSliceBoundingSphere(const Vector3f corners[8], Vector3f& center, float& radius);
void CircumscribedSphere(const Vector3f points[4], Vector3f& center, float& radius);
void PyramidPoints(float height, float divisor, const Matrix4x4f& matrix, Vector3f out[5]);
float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c);

bool AABBsOverlap(const AABB& a, const AABB& b);
bool AABBsTouch(const AABB& a, const AABB& b);
bool AABBIntersectsSphere(const AABB& box, const Sphere& sphere);
bool TestPlanesAABB(const AABB& box, const Plane* planes, int count);
inline bool TestFrustumAABB(const AABB& box, const Plane planes[6])
{
    return TestPlanesAABB(box, planes, 6);
}
bool TestPlanesAABBMasked(const AABB& box, const Plane* planes, uint32_t mask);
// The smallest distance behind any plane; 0 when the point is in front of them all.
float SmallestOutsideDistance(const Vector3f& point, const Plane* planes, int count);
// t is written whenever the ray is not parallel; true when it is positive.
bool IntersectRayPlane(const Vector3f& origin, const Vector3f& direction, const Plane& plane, float& t);
bool IntersectSegmentPlane(const Vector3f& p0, const Vector3f& p1, const Plane& plane, Vector3f& point);
