#pragma once

#include <vector>

#include "Runtime/Graphics/Polygon2D.h"
#include "Runtime/Physics2D/Collider2D.h"

class b2PolygonShape;

// The polygon colliders' abstract base is known only to this module (no stored object has it as its own class).
const int kClassPolygonColliderBase2D = 69;

// A collider built from closed outlines: the paths are tessellated with the odd winding rule (holes and overlaps are
// empty) into convex pieces Box2D accepts, one fixture each. Subclasses supply the polygon.
class PolygonColliderBase2D : public Collider2D
{
    VEXIL_DECLARE_OBJECT(PolygonColliderBase2D, Collider2D, kClassPolygonColliderBase2D)
public:
    PolygonColliderBase2D(MemoryLabel label, ObjectCreationMode mode);

    void Create() override;
    virtual const Polygon2D& GetPolygon() const = 0;
};

// The polygon collider with its outline stored in "m_Poly".
class PolygonCollider2D : public PolygonColliderBase2D
{
    VEXIL_DECLARE_OBJECT(PolygonCollider2D, PolygonColliderBase2D, kClassPolygonCollider2D)
public:
    DECLARE_OBJECT_SERIALIZE()

    PolygonCollider2D(MemoryLabel label, ObjectCreationMode mode);

    // A regular pentagon of radius 1 around the origin.
    void Reset() override;
    // Added from code: the pentagon around the drawn bounds' centre, as large as their larger extent.
    void ApplyDefaults() override;

    const Polygon2D& GetPolygon() const override { return m_Poly; }
    // Replaces the outline and rebuilds the fixtures.
    void SetPolygon(const Polygon2D& polygon);

private:
    Polygon2D m_Poly;
};

// The convex pieces of the polygon's paths (scaled, then through colliderToBody) as Box2D polygon shapes in storage,
// with shapes pointing at them; false when no piece is left. Paths under 3 points are skipped; a path with a point
// that is not finite or lies beyond 1e6 units contributes nothing; pieces Box2D cannot take are dropped, and on a
// moving body (dynamic) also pieces too small to be weighed.
bool BuildConvexPolygonShapes(const Polygon2D& polygon, const Matrix4x4f& colliderToBody, const Vector2f& scale,
                              bool dynamicBody, std::vector<b2PolygonShape>& storage, std::vector<b2Shape*>& shapes);
// Whether Box2D makes a proper convex polygon of these points: 3 to 8 of them, a hull of at least 3 after welding
// points closer than half its slop, no hull edge of (near) zero length, an area above float epsilon. area receives it.
bool IsValidConvexPolygon(const Vector2f* points, int count, float* area = nullptr);
// One path of count points on the ellipse of radii (rx, ry) around (cx, cy), the first straight up, running clockwise.
void SetRegularPolygonPath(int count, float rx, float ry, float cx, float cy, Polygon2D& polygon);
