#pragma once

#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/SerializeMacros.h"

class Texture2D;

// One baked lightmap: the lightmap and its indirect lightmap (texture references by instance ID).
struct LightmapData
{
    DECLARE_SERIALIZE(LightmapData)
    int lightmap = 0;
    int indirectLightmap = 0;
};

// The level's baked lightmaps and its lightmaps mode. Level manager slot 20.
class LightmapSettings : public LevelGameManager
{
    VEXIL_DECLARE_OBJECT(LightmapSettings, LevelGameManager, kClassLightmapSettings)
public:
    DECLARE_OBJECT_SERIALIZE()

    enum
    {
        kMaxLightmaps = 254
    };

    LightmapSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}

    void Awake(AwakeFromLoadMode mode) override;

    const std::vector<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    void SetLightmaps(const std::vector<LightmapData>& lightmaps)
    {
        m_Lightmaps = lightmaps;
        RebuildTextureIds();
    }
    // Three device texture IDs per lightmap entry (lightmap, indirect lightmap, an unused third slot), 0 for a
    // reference that does not resolve.
    const std::vector<int>& GetTextureIds() const { return m_TextureIds; }
    void RebuildTextureIds();
    // The light probes object (instance ID), 0 when unset.
    int GetLightProbes() const { return m_LightProbes; }
    void SetLightProbes(int instanceID) { m_LightProbes = instanceID; }
    bool UseDualLightmapsInForward() const { return m_LightmapsMode == 1 && m_UseDualLightmapsInForward; }
    void SetUseDualLightmapsInForward(bool on) { m_UseDualLightmapsInForward = on; }
    // Appends up to the 254-lightmap limit, reporting what does not fit.
    void AppendLightmaps(const std::vector<LightmapData>& lightmaps);
    int GetLightmapsMode() const { return m_LightmapsMode; }
    void SetLightmapsMode(int mode) { m_LightmapsMode = mode; }

private:
    std::vector<int> m_TextureIds;
    int m_LightProbes = 0;
    std::vector<LightmapData> m_Lightmaps;
    int m_LightmapsMode = 1;
    int m_BakedColorSpace = 0;
    bool m_UseDualLightmapsInForward = false;
};

// The current level's lightmap settings, or null.
LightmapSettings* GetLightmapSettingsPtr();
// "Single Lightmaps", "Dual Lightmaps", "Directional Lightmaps", "RNM"; "" for other values.
const char* LightmapsModeName(int mode);
