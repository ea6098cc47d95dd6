#include "Runtime/Cameras/WindZone.h"

#include <cmath>

#include "Runtime/Scene/Transform.h"

WindZone::WindZone() = default;

WindZone::~WindZone()
{
    WindZoneList::Remove(*this);
}

WindZoneList::WindZoneList()
{
    m_Root.prev = m_Root.next = &m_Root;
}

WindZoneList::~WindZoneList()
{
    while (!Empty())
        Remove(*m_Root.next);
    m_Root.prev = m_Root.next = nullptr;
}

void WindZoneList::Add(WindZone& zone)
{
    Remove(zone);
    zone.prev = m_Root.prev;
    zone.next = &m_Root;
    m_Root.prev->next = &zone;
    m_Root.prev = &zone;
}

void WindZoneList::Remove(WindZone& zone)
{
    if (zone.next == nullptr)
        return;
    zone.prev->next = zone.next;
    zone.next->prev = zone.prev;
    zone.prev = zone.next = nullptr;
}

WindZoneList& GetWindZoneList()
{
    static WindZoneList list;
    return list;
}

Vector4f ComputeWindForce(const WindZone& zone, const AABB& bounds, float time)
{
    const Vector3f& c = bounds.m_Center;
    const Vector3f& e = bounds.m_Extent;
    const float phase = time * 3.14159265f * zone.windPulseFrequency + 0.1f * c.x + 0.1f * c.z;
    const float m =
        1.0f + zone.windPulseMagnitude * 0.333f * (std::cos(phase) + std::cos(0.375f * phase) + std::cos(0.05f * phase));
    if (zone.mode == 0)
    {
        Vector3f dir = zone.transform ? zone.transform->TransformDirection(Vector3f(0, 0, 1)) : Vector3f(0, 0, 1);
        const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
        if (len > 0.0f)
            dir = dir * (1.0f / len);
        const Vector3f force = dir * (zone.windMain * m);
        return Vector4f(force, zone.windTurbulence * m);
    }
    const Vector3f p = zone.transform ? zone.transform->GetPosition() : Vector3f(0, 0, 0);
    float d2 = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float outside = std::fabs(p[i] - c[i]) - e[i];
        if (outside > 0.0f)
            d2 += outside * outside;
    }
    const float f = zone.radius != 0.0f ? 1.0f - d2 / (zone.radius * zone.radius) : 0.0f;
    if (!(f > 0.0f))
        return Vector4f(0, 0, 0, 0);
    Vector3f dir(c.x - p.x, c.y + e.y * 0.5f - p.y, c.z - p.z);
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
    if (len > 0.0f)
        dir = dir * (1.0f / len);
    const Vector3f force = dir * (zone.windMain * m * f);
    return Vector4f(force, zone.windTurbulence * m * f);
}

Vector4f ComputeTotalWindForce(WindZoneList& list, const AABB& bounds, float time)
{
    Vector4f total(0, 0, 0, 0);
    for (WindZone* zone = list.Begin(); zone != list.End(); zone = zone->next)
    {
        const Vector4f w = ComputeWindForce(*zone, bounds, time);
        total = Vector4f(total.x + w.x, total.y + w.y, total.z + w.z, total.w + w.w);
    }
    return total;
}
