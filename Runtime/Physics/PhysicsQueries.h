#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Vector2.h"

class Collider;

// A hit of the scene queries, in the order scripts receive it: point, normal, face index, distance, barycentric
// coordinate, collider.
struct RaycastHit
{
    Vector3f point;
    Vector3f normal;
    uint32_t faceID;
    float distance;
    Vector2f barycentric;
    Collider* collider;
};

// The default mask: every layer but "Ignore Raycast" (2).
const uint32_t kDefaultRaycastLayers = ~(1u << 2);

// Queries against the main scene, filtered by layer mask. A direction shorter than 1e-5 finds nothing without
// asking the kit; an infinite distance reaches 1 000 000.
bool RaycastClosest(const Ray& ray, float maxDistance, RaycastHit& hit, uint32_t layerMask);
// The colliders overlapping the sphere; the list is refilled by each call.
const std::vector<Collider*>& OverlapSphere(const Vector3f& center, float radius, uint32_t layerMask);
// Every hit of a capsule swept along the direction; the list is refilled by each call.
const std::vector<RaycastHit>& CapsuleCastAll(const Vector3f& p1, const Vector3f& p2, float radius,
                                              const Vector3f& direction, float distance, uint32_t layerMask);

// The IRaycast service over the main scene.
IRaycast* CreateRaycastService();
void DestroyRaycastService(IRaycast* service);
