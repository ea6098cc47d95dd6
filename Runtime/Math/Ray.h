#pragma once

#include "Runtime/Math/Vector3.h"

// A ray: an origin and a direction (unit length wherever a ray is handed to a query).
struct Ray
{
    Vector3f origin;
    Vector3f direction;

    Ray() = default;
    Ray(const Vector3f& o, const Vector3f& d) : origin(o), direction(d) {}
    Vector3f GetPoint(float distance) const { return origin + direction * distance; }
};
