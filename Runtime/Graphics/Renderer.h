#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"

// The base of every renderer component: the lightmap it uses, its materials and its light-probe anchor.
class Renderer : public Component
{
    VEXIL_DECLARE_OBJECT(Renderer, Component, kClassRenderer)
public:
    enum
    {
        kNoLightmap = 255,
        kReservedLightmap = 254
    };

    Renderer(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    int GetLightmapIndex() const { return m_LightmapIndex; }
    // Indices above 255 are refused with an error.
    void SetLightmapIndex(int index);
    bool IsLightmapped() const { return m_LightmapIndex < kReservedLightmap; }

    // Material references as instance IDs.
    std::vector<int>& GetMaterials() { return m_Materials; }
    // Stores the reference at the index when it lies within the material array.
    void SetMaterial(int materialInstanceID, int index);
    int GetLightProbeAnchor() const { return m_LightProbeAnchor; }
    void SetLightProbeAnchor(int instanceID) { m_LightProbeAnchor = instanceID; }

protected:
    uint8_t m_LightmapIndex = kNoLightmap;
    std::vector<int> m_Materials;
    int m_LightProbeAnchor = 0;
};
