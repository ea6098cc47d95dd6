#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

class Collider2D;

// One hit of a 2D query.
struct RaycastHit2DRecord
{
    Vector2f point;
    Vector2f normal;
    float fraction;
    Collider2D* collider;
};

// The colliders containing the point, whose transforms' z lies in [minDepth, maxDepth], by z ascending.
int OverlapPoint2D(const Vector2f& point, uint32_t layerMask, float minDepth, float maxDepth,
                   std::vector<Collider2D*>& colliders);
// Every collider along the segment once, with its nearest hit, by fraction; colliders at the start first.
int Linecast2D(const Vector2f& start, const Vector2f& end, uint32_t layerMask, float minDepth, float maxDepth,
               std::vector<RaycastHit2DRecord>& hits);
// The colliders a 3D ray meets, each in the plane of its own z, nearest plane first.
int GetRayIntersection2D(const Vector3f& origin, const Vector3f& direction, float distance, uint32_t layerMask,
                         std::vector<RaycastHit2DRecord>& hits);
// As GetRayIntersection2D, writing at most capacity hits.
int GetRayIntersectionNonAlloc2D(const Vector3f& origin, const Vector3f& direction, float distance,
                                 uint32_t layerMask, RaycastHit2DRecord* hits, int capacity);
