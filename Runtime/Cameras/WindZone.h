#pragma once

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Vector4.h"

class Transform;

// A source of wind as the wind readers see it. Nothing in the player makes one yet: the list stays empty.
struct WindZone
{
    WindZone();
    ~WindZone();
    WindZone(const WindZone&) = delete;
    WindZone& operator=(const WindZone&) = delete;

    Transform* transform = nullptr;
    int mode = 0; // 0 directional, otherwise spherical
    float radius = 20.0f;
    float windMain = 1.0f;
    float windTurbulence = 1.0f;
    float windPulseMagnitude = 0.5f;
    float windPulseFrequency = 0.01f;

    // Links of the circular zone list (the zone is its own node; unlinked: both null).
    WindZone* prev = nullptr;
    WindZone* next = nullptr;
};

// The wind zones: a circular doubly-linked list with a sentinel node.
class WindZoneList
{
public:
    WindZoneList();
    ~WindZoneList();
    void Add(WindZone& zone);
    static void Remove(WindZone& zone);
    bool Empty() const { return m_Root.next == &m_Root; }
    WindZone* Begin() { return m_Root.next; }
    WindZone* End() { return &m_Root; }

private:
    WindZone m_Root;
};

WindZoneList& GetWindZoneList();
// The sum of every zone's wind on the box: (force, turbulence); zero with no zones.
Vector4f ComputeTotalWindForce(WindZoneList& list, const AABB& bounds, float time);
Vector4f ComputeWindForce(const WindZone& zone, const AABB& bounds, float time);
