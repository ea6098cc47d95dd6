#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/SerializeMacros.h"

// One named quality level: the rendering-quality knobs its users read while they work.
struct QualitySetting
{
    DECLARE_SERIALIZE(QualitySetting)
    std::string name = "Fastest";
    int32_t pixelLightCount = 0;
    int32_t shadows = 0;
    int32_t shadowResolution = 0;
    int32_t shadowProjection = 1;
    int32_t shadowCascades = 1;
    float shadowDistance = 15;
    int32_t blendWeights = 1;
    int32_t textureQuality = 1;
    int32_t anisotropicTextures = 0;
    int32_t antiAliasing = 0;
    bool softParticles = false;
    bool softVegetation = false;
    int32_t vSyncCount = 0;
    float lodBias = 0.3f;
    int32_t maximumLODLevel = 0;
    int32_t particleRaycastBudget = 4;
};

// What applying a quality level touches elsewhere (textures and level-of-detail groups); installed by those
// subsystems. Each may be null.
struct QualityApplyHooks
{
    void (*setAnisotropicMode)(int mode) = nullptr;
    void (*reloadTexturesWithMipLimit)(int mipLimit) = nullptr;
    // Called only when the level-of-detail group manager exists.
    void (*setLODParameters)(float bias, int maximumLevel) = nullptr;
};
void SetQualityApplyHooks(const QualityApplyHooks& hooks);

// Named quality levels and the index of the current one.
class QualitySettings : public GlobalGameManager
{
    VEXIL_DECLARE_OBJECT(QualitySettings, GlobalGameManager, 47)
public:
    QualitySettings(MemoryLabel label, ObjectCreationMode mode);
    DECLARE_OBJECT_SERIALIZE()

    void Awake(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;

    void ApplySettings();
    const QualitySetting& GetCurrent() const { return m_QualitySettings[m_CurrentQuality]; }
    float GetShadowDistance() const { return GetCurrent().shadowDistance; }
    int GetCurrentIndex() const { return m_CurrentQuality; }
    void SetCurrentIndexRaw(int index) { m_CurrentQuality = index; }

    std::vector<QualitySetting> m_QualitySettings;
    int32_t m_StrippedMaximumLODLevel;
    int32_t m_CurrentQuality;
};

QualitySettings& GetQualitySettings();
QualitySettings* GetQualitySettingsPtr();
// The global values the last ApplySettings set (-1 before any).
int GetGlobalTextureMipLimit();
int GetGlobalAnisotropicMode();
